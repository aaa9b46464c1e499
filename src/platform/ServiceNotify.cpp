#include "platform/ServiceNotify.h"

#include <systemd/sd-daemon.h>

#include <cstdint>
#include <string>

namespace vantor {

ServiceNotify::ServiceNotify() {
    std::uint64_t usec = 0;
    if (sd_watchdog_enabled(0, &usec) > 0) interval_ = std::chrono::microseconds(usec);
}

void ServiceNotify::notify(const char* state) {
    // Failures are of no consequence to the program: it runs on without the manager.
    sd_notify(0, state);
}

void ServiceNotify::Ready() {
    notify("READY=1");
}

void ServiceNotify::Stopping() {
    notify("STOPPING=1");
}

void ServiceNotify::Status(std::string_view text) {
    notify(("STATUS=" + std::string(text)).c_str());
}

void ServiceNotify::WatchdogPing(Clock::time_point now) {
    if (interval_.count() <= 0) return;
    if (lastPing_ && now - *lastPing_ < interval_ / 2) return;
    lastPing_ = now;
    notify("WATCHDOG=1");
}

}  // namespace vantor
