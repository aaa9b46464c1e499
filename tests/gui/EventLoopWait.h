#pragma once

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <functional>

namespace vantor::test {

// Runs the event loop until `done` or the deadline (the stand-ins answer through the
// program's timers, on real pseudo-terminals); true when it was done.
inline bool waitFor(const std::function<bool()>& done,
                    std::chrono::seconds deadline = std::chrono::seconds(90)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

}  // namespace vantor::test
