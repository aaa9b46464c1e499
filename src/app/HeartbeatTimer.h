#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "monitoring/Heartbeat.h"

class QTimer;

namespace vantor {

class CMonitorApp;

// The main window's heartbeat: a 250 ms timer whose once-a-second work (the status
// bar's time, the schedule of automatic readings, the documents' alarm pass once a
// minute and the live recordings' current readings) is done by Heartbeat. Each tick
// also sends the watchdog's heartbeat and the service manager's keep-alive; after a
// tick that did its work, the application's idle work (the due readings) follows as
// soon as the event queue is empty.
class HeartbeatTimer : public QObject {
    Q_OBJECT

public:
    static constexpr int kPeriodMs = 250;

    HeartbeatTimer(CMonitorApp& app, std::function<void(const QString&)> showStatus,
                   QObject* parent = nullptr);

    // One tick of the timer (the timer calls it; tests may too).
    void OnTimer();

    QTimer* timer() const { return timer_; }
    // Whether the idle work of the last tick is still to come.
    bool idlePending() const { return idlePending_; }

signals:
    // The idle work after a tick ran.
    void idleDone();

private:
    void runIdle();

    CMonitorApp& app_;
    std::function<void(const QString&)> showStatus_;
    Heartbeat heartbeat_;
    QTimer* timer_ = nullptr;
    bool idlePending_ = false;
    bool inIdle_ = false;
};

}  // namespace vantor
