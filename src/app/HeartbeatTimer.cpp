#include "app/HeartbeatTimer.h"

#include <QTimer>
#include <algorithm>
#include <deque>
#include <vector>

#include "app/CMonitorApp.h"
#include "base/Text.h"
#include "model/Logdata.h"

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
    Heartbeat::Watchdog watchdog;
    watchdog.enabled = app_.settings.watchdog != 0;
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
}

}  // namespace vantor
