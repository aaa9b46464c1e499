#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "comms/SessionView.h"

namespace vantor::cli {

// vantor-cli's window of a conversation. On a terminal it is one line on stderr with
// the title, the status, the count of packets or records and the progress, redrawn
// in place while the unit is read; anywhere else (a pipe, a file) nothing is written,
// so that what a script reads stays as it was. The conversation is cancelled when the
// test given to cancelWhen says so (a signal that came, for read-cu).
class TerminalSessionView final : public SessionView {
public:
    // `shown` false: nothing is written at all.
    TerminalSessionView(std::FILE* out, bool shown) : out_(out), shown_(shown) {}

    // On stderr, shown when stderr is a terminal.
    static TerminalSessionView forStderr();

    void setTitle(std::string_view title) override;
    void setItemText(int item, std::string_view text) override;
    void setProgress(int percent) override;
    void showRetryControls(bool) override {}
    void setPortStatus(std::string_view) override {}
    bool pollCancel() override { return cancelled_ && cancelled_(); }
    void sessionEnded() override { clearLine(); }

    void cancelWhen(std::function<bool()> cancelled) { cancelled_ = std::move(cancelled); }

    // Takes the line away, so that a message is written on a line of its own; the
    // next change draws it again.
    void clearLine();

private:
    void redraw();

    std::FILE* out_;
    bool shown_;
    bool drawn_ = false;
    std::string title_;
    std::string status_;
    std::string packets_;
    int percent_ = -1;
    std::function<bool()> cancelled_;
};

}  // namespace vantor::cli
