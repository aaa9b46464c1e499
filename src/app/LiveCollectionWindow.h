#pragma once

#include <QObject>

#include "model/LiveCollector.h"

class QTimer;

namespace vantor {

class CMonitorApp;
class Logdata;
class Sensor;

// The live collection window of the running program: it exists while a live recording
// is open, and its 1300 ms timer makes each recording append its records on the PC's
// clock. Transmitter readings forwarded by the collection unit come in through
// OnLiveReading. The collection unit's link itself (reporting on, the port) is not
// kept here.
class LiveCollectionWindow : public QObject {
    Q_OBJECT

public:
    static constexpr int kTimerMs = 1300;

    explicit LiveCollectionWindow(CMonitorApp& app, QObject* parent = nullptr);

    // A recording joins the collection; false when the collection was stopped.
    bool Open(Logdata& doc);
    // A recording stopped (its document closes, or is gone: it is only compared). True
    // when no live recording is left, so the window may go.
    bool Stopped(const Logdata* doc);
    // One tick of the timer (the timer calls it; tests may too). Returns the records
    // appended.
    int OnLiveTimer();
    // A decoded transmitter message, with its second and event channels.
    int OnLiveReading(const Sensor& reading);

    const LiveCollector& collector() const { return collector_; }
    QTimer* timer() const { return timer_; }

private:
    CMonitorApp& app_;
    LiveCollector collector_;
    QTimer* timer_ = nullptr;
};

}  // namespace vantor
