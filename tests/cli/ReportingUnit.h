#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "emulators/CollectionUnit.h"
#include "sensors/TransmitterMessageBuilder.h"

namespace vantor::test {

// A forwarded transmitter message as the unit puts it on the line: the two letters
// and the message, filled up to the 32 bytes of a "q" "q" packet.
inline std::string ForwardedPacket(const NewStyleMessage& message) {
    std::string packet = message.text();
    packet.resize(2 + 32, '\0');
    return packet;
}

// The collection-unit stand-in with the transmitters it hears: once told to report,
// it forwards the packets given, each at its time after reporting was switched on,
// and none while reporting is off.
class ReportingUnit final : public Device {
public:
    explicit ReportingUnit(CollectionUnit& unit) : unit_(unit) {}

    // `packet` goes out `after` reporting was switched on.
    void forward(Micros after, std::string packet) { packets_.insert({after, std::move(packet)}); }

    void receive(std::span<const std::uint8_t> bytes, Micros now) override {
        unit_.receive(bytes, now);
        if (unit_.reporting() && !since_) since_ = now;
        if (!unit_.reporting()) {
            if (since_) ++reportingSessions;
            since_.reset();
        }
    }
    void lineChanged(const LineState& line, Micros now) override { unit_.lineChanged(line, now); }
    std::vector<std::uint8_t> takeOutput(Micros now) override {
        std::vector<std::uint8_t> out = unit_.takeOutput(now);
        if (!since_) return out;
        while (sent_ < packets_.size()) {
            const auto it = std::next(packets_.begin(), static_cast<std::ptrdiff_t>(sent_));
            if (*since_ + it->first > now) break;
            out.insert(out.end(), it->second.begin(), it->second.end());
            ++sent_;
        }
        return out;
    }
    std::optional<Micros> nextOutputTime() const override {
        std::optional<Micros> next = unit_.nextOutputTime();
        if (since_ && sent_ < packets_.size()) {
            const Micros due =
                *since_ + std::next(packets_.begin(), static_cast<std::ptrdiff_t>(sent_))->first;
            next = next ? std::min(*next, due) : due;
        }
        return next;
    }
    int baud() const override { return unit_.baud(); }

    bool reporting() const { return unit_.reporting(); }
    int reportingSessions = 0;  // times reporting was switched on and off again

private:
    CollectionUnit& unit_;
    std::multimap<Micros, std::string> packets_;
    std::size_t sent_ = 0;
    std::optional<Micros> since_;
};

}  // namespace vantor::test
