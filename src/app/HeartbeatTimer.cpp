#include "app/HeartbeatTimer.h"

#include <QTimer>
#include <algorithm>
#include <deque>
#include <vector>

#include "app/CMonitorApp.h"
#include "base/Text.h"
#include "model/Logdata.h"
#include "platform/ServiceNotify.h"
#include "platform/WatchdogLink.h"

namespace vantor {

HeartbeatTimer::HeartbeatTimer(CMonitorApp& app, std::function<void(const QString&)> showStatus,
                               QObject* parent)
    : QObject(parent), app_(app), showStatus_(std::move(showStatus)), timer_(new QTimer(this)) {
    connect(timer_, &QTimer::timeout, this, &HeartbeatTimer::OnTimer);
    timer_->start(kPeriodMs);
}

void HeartbeatTimer::OnTimer() {
    // The application keeps its documents most recent first.
    const std::deque<Logdata*>& documents = app_.documents();
    const std::vector<Logdata*> oldestFirst(documents.rbegin(), documents.rend());
    // The heartbeat also takes what the companion sent, its identity among it.
    app_.WatchdogHeartbeat();
    app_.serviceNotify().WatchdogPing();
    Heartbeat::Watchdog watchdog;
    watchdog.enabled = app_.watchdog().watchdogEnabled();
    watchdog.windowKnown = app_.watchdog().watchdogWindow() != 0;
    const HeartbeatTick tick =
        heartbeat_.Tick(app_.clock().now(), app_.settings, app_.units, oldestFirst, watchdog);
    if (!tick.ran) return;

    for (const HeartbeatDocument& work : tick.documents) {
        // An alarm pass can read a unit into a new document or end in a closed one;
        // only documents still open are touched.
        const auto open = [&] {
            return std::find(documents.begin(), documents.end(), work.doc) != documents.end();
        };
        if (work.alarmPass && open()) work.doc->EvaluateAlarms();
        if (work.hint && open()) work.doc->UpdateAllViews(Hint{*work.hint});
    }
    if (showStatus_) showStatus_(QString::fromStdString(latin1ToUtf8(tick.status)));

    // Qt has no idle handler: a zero timer runs once the events waiting now are done.
    if (idlePending_) return;
    idlePending_ = true;
    QTimer::singleShot(0, this, &HeartbeatTimer::runIdle);
}

void HeartbeatTimer::runIdle() {
    idlePending_ = false;
    // A reading started here lets timers run; their ticks do not start another one.
    if (inIdle_) return;
    inIdle_ = true;
    app_.RunIdle();
    inIdle_ = false;
    emit idleDone();
}

}  // namespace vantor
