#pragma once

#include <string>
#include <string_view>

namespace vantor {

// Items of the communications window that conversations write to.
inline constexpr int kItemStatus = 253;      // "Record %d", "Data %d", retries, progress
inline constexpr int kItemPortName = 254;    // "COM1"
inline constexpr int kItemConnection = 262;  // "Connection to "
inline constexpr int kItemPackets = 361;     // " %d Data Packets", " %d Records"

// The communications window as a conversation sees it: its title, status items,
// progress bar and retry controls, the main window's status-bar pane for the port,
// and the message pump that delivers a click on Cancel. The GUI shows a window;
// vantor-cli shows the progress on a terminal; tests record.
class SessionView {
public:
    virtual ~SessionView() = default;

    virtual void setTitle(std::string_view title) = 0;
    virtual void setItemText(int item, std::string_view text) = 0;
    virtual void setProgress(int percent) = 0;
    virtual void showRetryControls(bool shown) = 0;
    virtual void setPortStatus(std::string_view text) = 0;

    // Lets the window handle what is waiting (painting, the Cancel button); true when
    // the user asked to cancel since the last call.
    virtual bool pollCancel() = 0;

    // The conversation is over and its port closed: the window goes away.
    virtual void sessionEnded() {}

    // The information beep, `times` over: a recorder read whole is announced so
    // that someone who left the PC during a long read hears it.
    virtual void beep(int times) { (void)times; }
};

// A window nobody sees: nothing is shown and nothing cancels.
class HiddenSessionView final : public SessionView {
public:
    void setTitle(std::string_view) override {}
    void setItemText(int, std::string_view) override {}
    void setProgress(int) override {}
    void showRetryControls(bool) override {}
    void setPortStatus(std::string_view) override {}
    bool pollCancel() override { return false; }
};

}  // namespace vantor
