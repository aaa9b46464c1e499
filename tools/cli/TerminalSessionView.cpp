/*
 * Shows a conversation's progress as a single status line that is rewritten in place. Each setter
 * stores its part and calls redraw. redraw rebuilds the whole line from the stored title, status,
 * packets text and percent, returns to the line's start and erases it before writing. When the
 * view is not shown, nothing is written. clearLine erases a drawn line so that a message can be
 * printed on its own line.
 */
#include "TerminalSessionView.h"

#include <unistd.h>

#include <algorithm>

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/Text.h"

namespace vantor::cli {

namespace {

// Back to the start of the line, and the rest of it cleared.
constexpr const char* kStartOfLine = "\r\033[K";

}  // namespace

TerminalSessionView TerminalSessionView::forStderr() {
    // The line is shown only when isatty reports stderr as a terminal, so output piped or sent to
    // a file gets no status line.
    return TerminalSessionView(stderr, ::isatty(STDERR_FILENO) == 1);
}

void TerminalSessionView::setTitle(std::string_view title) {
    title_ = title;
    redraw();
}

void TerminalSessionView::setItemText(int item, std::string_view text) {
    if (item == kItemStatus) {
        status_ = text;
    } else if (item == kItemPackets) {
        packets_ = text;
    } else {
        // Items other than status and packets are ignored and cause no redraw.
        return;
    }
    redraw();
}

void TerminalSessionView::setProgress(int percent) {
    // The percent is clamped, so 150 draws as 100 and -5 as 0. Because of the clamp, the starting
    // -1 cannot come back, and once progress has been set it stays on the line.
    percent_ = std::clamp(percent, 0, 100);
    redraw();
}

void TerminalSessionView::clearLine() {
    // Only a line that redraw actually wrote is erased, so calling this twice, or when the view is
    // not shown, writes nothing.
    if (!drawn_) return;
    std::fputs(kStartOfLine, out_);
    std::fflush(out_);
    drawn_ = false;
}

void TerminalSessionView::redraw() {
    if (!shown_) return;
    std::string line = title_;
    if (!status_.empty()) line += ": " + status_;
    line += packets_;  // its text starts with a blank
    if (percent_ >= 0) line += " " + formatString(str::ProgressPercent, {percent_});
    std::fputs(kStartOfLine, out_);
    std::fputs(latin1ToUtf8(line).c_str(), out_);
    std::fflush(out_);
    drawn_ = true;
}

}  // namespace vantor::cli
