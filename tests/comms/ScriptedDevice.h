#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "emulators/Device.h"

namespace vantor::test {

using Bytes = std::vector<std::uint8_t>;

// A device for tests: it answers byte patterns with byte sequences after a delay, can
// be told to send bytes at a given time, and records every byte it heard and every
// change of the line. Its bytes go out one after another at its own baud rate
// (10 bits a byte).
//
//   ScriptedDevice cu;
//   cu.on({0x50, 0x50}, {0xF0, 0xF0, 0xAA, 0xAA, 'R', 'R', 0x12, 0x34});
class ScriptedDevice : public Device {
public:
    struct Rule {
        Bytes pattern;
        Bytes reply;
        Micros delay;
        int timesLeft;  // -1: every time
    };
    struct LineChange {
        LineState line;
        Micros at;
    };

    explicit ScriptedDevice(int baud = 9600) : baud_(baud) {}

    // When the bytes heard end with `pattern`, `reply` starts `delay` after the last
    // byte of the pattern arrived (behind anything still being sent). Rules are tried
    // in the order given; `times` -1 answers every time.
    ScriptedDevice& on(Bytes pattern, Bytes reply, Micros delay = Millis(5), int times = -1) {
        rules_.push_back({std::move(pattern), std::move(reply), delay, times});
        return *this;
    }

    // Sends `bytes` from `at` on (behind anything still being sent).
    void sendAt(Micros at, const Bytes& bytes) { queue(at, bytes); }

    // The device now talks at another rate.
    void setBaud(int baud) { baud_ = baud; }

    // --- Device ---
    void receive(std::span<const std::uint8_t> bytes, Micros now) override {
        for (const std::uint8_t b : bytes) {
            received.push_back(b);
            window_.push_back(b);
            receivedAt.push_back(now);
            match(now);
        }
    }
    void lineChanged(const LineState& line, Micros now) override {
        lineChanges.push_back({line, now});
    }
    std::vector<std::uint8_t> takeOutput(Micros now) override {
        Bytes out;
        while (!pending_.empty() && pending_.front().first <= now) {
            out.push_back(pending_.front().second);
            pending_.pop_front();
        }
        return out;
    }
    std::optional<Micros> nextOutputTime() const override {
        if (pending_.empty()) return std::nullopt;
        return pending_.front().first;
    }
    int baud() const override { return baud_; }

    // The time one of the device's bytes takes on the line.
    Micros byteTime() const { return Micros(10'000'000LL / baud_); }
    std::size_t pendingBytes() const { return pending_.size(); }
    const LineState& line() const {
        static const LineState none;
        return lineChanges.empty() ? none : lineChanges.back().line;
    }

    Bytes received;
    std::vector<Micros> receivedAt;
    std::vector<LineChange> lineChanges;

private:
    void match(Micros now) {
        for (Rule& rule : rules_) {
            if (rule.timesLeft == 0 || rule.pattern.empty()) continue;
            if (window_.size() < rule.pattern.size()) continue;
            if (!std::equal(rule.pattern.rbegin(), rule.pattern.rend(), window_.rbegin())) continue;
            if (rule.timesLeft > 0) --rule.timesLeft;
            window_.clear();  // a pattern answered once is not matched again by its tail
            queue(now + rule.delay, rule.reply);
            return;
        }
    }

    void queue(Micros at, const Bytes& bytes) {
        Micros t = std::max(at, pending_.empty() ? at : pending_.back().first);
        for (const std::uint8_t b : bytes) {
            t += byteTime();
            pending_.emplace_back(t, b);
        }
    }

    int baud_;
    std::vector<Rule> rules_;
    Bytes window_;  // bytes heard since the last answered pattern
    std::deque<std::pair<Micros, std::uint8_t>> pending_;
};

// Passes everything on to a device and keeps what it heard.
class Listener final : public Device {
public:
    explicit Listener(Device& inner) : inner_(inner) {}
    void receive(std::span<const std::uint8_t> bytes, Micros now) override {
        heard.insert(heard.end(), bytes.begin(), bytes.end());
        heardAt.insert(heardAt.end(), bytes.size(), now);
        inner_.receive(bytes, now);
    }
    void lineChanged(const LineState& line, Micros now) override { inner_.lineChanged(line, now); }
    std::vector<std::uint8_t> takeOutput(Micros now) override { return inner_.takeOutput(now); }
    std::optional<Micros> nextOutputTime() const override { return inner_.nextOutputTime(); }
    int baud() const override { return inner_.baud(); }
    std::optional<Micros> callTime() const override { return inner_.callTime(); }
    void callUnanswered(Micros now) override { inner_.callUnanswered(now); }

    Bytes heard;
    std::vector<Micros> heardAt;  // when each byte of `heard` came

private:
    Device& inner_;
};

}  // namespace vantor::test
