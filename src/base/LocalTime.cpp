#include "base/LocalTime.h"

#include <array>
#include <chrono>
#include <mutex>

#include "base/Clock.h"

namespace vantor {

namespace {
// std::localtime and std::mktime share static state; keep them to one thread at a time.
std::mutex& calendarMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

Time SystemClock::now() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::tm localCalendar(Time t) {
    const std::time_t tt = static_cast<std::time_t>(t);
    std::lock_guard lock(calendarMutex());
    const std::tm* fields = std::localtime(&tt);
    return fields ? *fields : std::tm{};
}

Time fromLocalCalendar(std::tm fields) {
    std::lock_guard lock(calendarMutex());
    return static_cast<Time>(std::mktime(&fields));
}

std::string formatLocalTime(const char* format, Time t) {
    const std::tm fields = localCalendar(t);
    std::array<char, 256> buffer{};
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
    // The formats are the program's own ("%H:%M", "%Y%b%d", the short date).
    const std::size_t n = std::strftime(buffer.data(), buffer.size(), format, &fields);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    return std::string(buffer.data(), n);
}

}  // namespace vantor
