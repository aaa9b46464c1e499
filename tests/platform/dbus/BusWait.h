#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <functional>

namespace vantor::test {

// Runs the event loop until `done` holds, or gives up after a generous bound (the bus
// daemon is another process); whether `done` held.
inline bool RunEventsUntil(const std::function<bool()>& done) {
    QDeadlineTimer bound(10000);
    while (!done()) {
        if (bound.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    return true;
}

}  // namespace vantor::test
