#pragma once

#include <QObject>

#include "comms/CommContext.h"
#include "comms/CommSettings.h"
#include "comms/SessionView.h"
#include "comms/cu/LiveLink.h"

class QTimer;

namespace vantor {

class CMonitorApp;
class Logdata;
class Sensor;

// The live collection window of the running program: it exists while a live recording
// is open. The first recording starts the link: the collection unit on the CU port is
// found and told to report. The 1500 ms poll hands the unit's packets to the
// recordings, and the 1300 ms timer keeps the port and makes each recording append its
// records on the PC's clock. The rules live in LiveLink; this only drives it.
class LiveCollectionWindow : public QObject {
    Q_OBJECT

public:
    static constexpr int kTimerMs = 1300;

    explicit LiveCollectionWindow(CMonitorApp& app, QObject* parent = nullptr);
    ~LiveCollectionWindow() override;

    // A recording joins the collection; the first one starts the link. False when the
    // collection was stopped or the link could not start (the recording is then not
    // collected).
    bool Open(Logdata& doc);
    // A recording stopped (its document closes, or is gone: it is only compared). True
    // when no live recording is left, so the window may go.
    bool Stopped(const Logdata* doc);
    // The user stopped live collection: the port is let go.
    void StopLive();
    // One tick of the timer (the timer calls it; tests may too). Returns the records
    // appended.
    int OnLiveTimer();
    // One poll of the port (the poll timer calls it; tests may too). Returns the
    // channels updated.
    int OnPollTimer();
    // A decoded transmitter message, with its second and event channels.
    int OnLiveReading(const Sensor& reading);

    const LiveCollector& collector() const { return link_.collector(); }
    LiveLink& link() { return link_; }
    QTimer* timer() const { return timer_; }
    QTimer* pollTimer() const { return pollTimer_; }

private:
    CMonitorApp& app_;
    CommSettings settings_;
    HiddenSessionView view_;
    CommContext context_;
    LiveLink link_;
    bool started_ = false;
    QTimer* timer_ = nullptr;
    QTimer* pollTimer_ = nullptr;
};

}  // namespace vantor
