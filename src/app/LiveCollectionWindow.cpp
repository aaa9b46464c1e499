#include "app/LiveCollectionWindow.h"

#include <QTimer>

#include "app/CMonitorApp.h"

namespace vantor {

LiveCollectionWindow::LiveCollectionWindow(CMonitorApp& app, QObject* parent)
    : QObject(parent), app_(app), collector_(LiveCollector::Link{}), timer_(new QTimer(this)) {
    connect(timer_, &QTimer::timeout, this, [this] { OnLiveTimer(); });
    timer_->start(kTimerMs);
}

bool LiveCollectionWindow::Open(Logdata& doc) {
    if (collector_.stopped()) return false;
    collector_.Add(doc);
    return true;
}

bool LiveCollectionWindow::Stopped(const Logdata* doc) {
    collector_.Remove(doc);
    return collector_.documents().empty();
}

int LiveCollectionWindow::OnLiveTimer() {
    return collector_.OnLiveTimer(app_.clock().now(), app_.environment());
}

int LiveCollectionWindow::OnLiveReading(const Sensor& reading) {
    return collector_.OnLiveReading(reading, app_.environment());
}

}  // namespace vantor
