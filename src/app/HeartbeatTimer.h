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
// minute and the live recordings' current readings) is done by Heartbeat.
class HeartbeatTimer : public QObject {
    Q_OBJECT

public:
    static constexpr int kPeriodMs = 250;

    HeartbeatTimer(CMonitorApp& app, std::function<void(const QString&)> showStatus,
                   QObject* parent = nullptr);

    // One tick of the timer (the timer calls it; tests may too).
    void OnTimer();

    QTimer* timer() const { return timer_; }

private:
    CMonitorApp& app_;
    std::function<void(const QString&)> showStatus_;
    Heartbeat heartbeat_;
    QTimer* timer_ = nullptr;
};

}  // namespace vantor
