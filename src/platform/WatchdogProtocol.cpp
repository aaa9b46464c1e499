/*
 * Builds and checks the lines of the watchdog conversation and finds the socket both ends share.
 * Incoming bytes go into a LineBuffer; takeLines then hands over the whole lines, and
 * ParseIdentity or ParseValue checks each one through wholeNumber's strict reading.
 */
#include "platform/WatchdogProtocol.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <utility>

namespace vantor::watchdog {

namespace {

// A line longer than this is dropped whole at its '\n', not cut short.
constexpr std::size_t kLongestLine = 64;

template <typename T>
std::optional<T> wholeNumber(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12x", an empty text, or a leading space gives nothing,
    // and from_chars refuses a '+' sign and values outside T's range.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::string SocketPath() {
    if (const char* named = std::getenv(kSocketEnvironment); named && *named) return named;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/vantor-watchdog.socket";
    return "/tmp/vantor-watchdog-" + std::to_string(getuid()) + ".socket";
}

std::string IdentityLine(long id) {
    return std::string(kIdentityWord) + " " + std::to_string(id) + "\n";
}

std::optional<long> ParseIdentity(std::string_view line) {
    if (!line.starts_with(kIdentityWord) || line.size() <= kIdentityWord.size() + 1 ||
        line[kIdentityWord.size()] != ' ')
        return std::nullopt;
    const auto id = wholeNumber<long>(line.substr(kIdentityWord.size() + 1));
    if (!id || *id <= 0) return std::nullopt;
    return id;
}

std::string ValueLine(int value) {
    return std::to_string(value) + "\n";
}

std::optional<int> ParseValue(std::string_view line) {
    const auto v = wholeNumber<int>(line);
    if (!v) return std::nullopt;
    // A quiet heartbeat is checked on its beat without the flag: 10017 gives 17, which is in
    // range; 13277 gives 3277, which is refused; a negative value is refused too.
    const int beat = *v >= kQuietFlag ? *v - kQuietFlag : *v;
    if (*v == kStopNotice || (beat >= 1 && beat <= kMaxBeat)) return v;
    return std::nullopt;
}

void LineBuffer::add(std::string_view bytes) {
    for (const char c : bytes) {
        if (c == '\n') {
            if (!overlong_) lines_.push_back(pending_);
            pending_.clear();
            overlong_ = false;
        } else if (pending_.size() < kLongestLine) {
            pending_ += c;
        } else {
            overlong_ = true;
        }
    }
}

std::vector<std::string> LineBuffer::takeLines() {
    return std::exchange(lines_, {});
}

}  // namespace vantor::watchdog
