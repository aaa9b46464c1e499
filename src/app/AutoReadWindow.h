#pragma once

#include <QWidget>
#include <memory>

#include "comms/CommContext.h"
#include "comms/CommResult.h"
#include "comms/SessionView.h"
#include "comms/cu/AutoCallWatcher.h"

class QLabel;
class QPushButton;
class QTimer;

namespace vantor {

class AlarmHooks;
class Clock;
class Logger;
class PortTable;
class User;
struct CommSettings;

// "Vantor AutoRead": the window of a link kept open for units that call in, with a
// status line and Cancel. The 1300 ms timer keeps the port (and the modem in answer
// mode); the 1500 ms poll hands each call to the station's alarm handling. The rules
// live in AutoCallWatcher; this only drives it.
class AutoReadWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kAutoTimerMs = 1300;

    // The ports, settings, user, clock and alarm handling must outlive the window;
    // the unit (whose connection is watched) is copied.
    AutoReadWindow(PortTable& ports, CommSettings& settings, User& user, const Clock& clock,
                   const Logger& unit, AlarmHooks& alarms, QWidget* parent = nullptr);
    ~AutoReadWindow() override;

    // Opens the port for calls and starts the timers; the window is of no use when
    // this fails (the program then drops it with its message).
    CommResult Open();
    // One tick of each timer (the timers call them; tests may too).
    void OnAutoTimer();
    int OnPollTimer();
    // Cancel: when the watcher agrees (asked, and the password), the window closes.
    bool Cancel();

    // The watcher's decisions (password check, switching automatic reading off) are
    // set on it by the program.
    AutoCallWatcher& watcher() { return *watcher_; }
    QLabel* statusLine() const { return status_; }
    QPushButton* cancelButton() const { return cancel_; }
    QTimer* autoTimer() const { return autoTimer_; }
    QTimer* pollTimer() const { return pollTimer_; }

signals:
    // Cancel was accepted: automatic reading is off and the port closed.
    void cancelled();

private:
    // What the conversation shows goes to the status line.
    class StatusLine final : public SessionView {
    public:
        explicit StatusLine(QLabel*& label) : label_(label) {}
        void setTitle(std::string_view) override {}
        void setItemText(int, std::string_view text) override;
        void setProgress(int) override {}
        void showRetryControls(bool) override {}
        void setPortStatus(std::string_view) override {}
        bool pollCancel() override { return false; }

    private:
        QLabel*& label_;
    };

    const Clock& clock_;
    QLabel* status_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QTimer* autoTimer_ = nullptr;
    QTimer* pollTimer_ = nullptr;
    StatusLine view_{status_};
    CommContext context_;
    std::unique_ptr<AutoCallWatcher> watcher_;
};

}  // namespace vantor
