#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "comms/Link.h"

namespace vantor {

// The bytes a device has put on its line, each with the time its last bit arrives:
// bytes follow one another at the device's baud rate (10 bits a byte), so a 256-byte
// block takes as long as it would on a wire.
class LineOutput {
public:
    explicit LineOutput(int baud = 9600) { setBaud(baud); }

    void setBaud(int baud) { byteTime_ = Micros(10'000'000LL / std::max(baud, 1)); }
    Micros byteTime() const { return byteTime_; }

    // The bytes start at `at`, or when the bytes before them have left.
    void send(std::span<const std::uint8_t> bytes, Micros at) {
        Micros t = std::max(at, lineFreeAt_);
        for (const std::uint8_t b : bytes) {
            t += byteTime_;
            queue_.emplace_back(t, b);
        }
        lineFreeAt_ = std::max(lineFreeAt_, t);
    }

    // Stops what would still be on the line after `at` (a byte cut in half is lost).
    void cancelAfter(Micros at) {
        while (!queue_.empty() && queue_.back().first > at) queue_.pop_back();
        lineFreeAt_ = queue_.empty() ? std::min(lineFreeAt_, at) : queue_.back().first;
    }

    std::vector<std::uint8_t> take(Micros now) {
        std::vector<std::uint8_t> out;
        while (!queue_.empty() && queue_.front().first <= now) {
            out.push_back(queue_.front().second);
            queue_.pop_front();
        }
        return out;
    }

    std::optional<Micros> next() const {
        if (queue_.empty()) return std::nullopt;
        return queue_.front().first;
    }

    bool empty() const { return queue_.empty(); }
    // When the last byte put on the line so far has arrived.
    Micros freeAt() const { return lineFreeAt_; }

private:
    std::deque<std::pair<Micros, std::uint8_t>> queue_;
    Micros byteTime_{1};
    Micros lineFreeAt_{0};
};

}  // namespace vantor
