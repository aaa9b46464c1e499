#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace vantor {

// Word to the service manager when the program runs as a service of it (a unit of
// Type=notify): ready, stopping, a status line, and the keep-alive its watchdog
// expects. Outside a service manager every call does nothing.
class ServiceNotify {
public:
    using Clock = std::chrono::steady_clock;

    // Reads once whether the service manager asked for keep-alives, and how often.
    ServiceNotify();

    void Ready();
    void Stopping();
    void Status(std::string_view text);

    // May be called as often as the caller likes (every second, say): sends
    // "WATCHDOG=1" only when the service manager asked for keep-alives, and at most
    // once in half its interval.
    void WatchdogPing(Clock::time_point now = Clock::now());

    // The service manager's keep-alive interval; zero when it asked for none.
    std::chrono::microseconds watchdogInterval() const { return interval_; }

private:
    void notify(const char* state);

    std::chrono::microseconds interval_{0};
    std::optional<Clock::time_point> lastPing_;
};

}  // namespace vantor
