#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "emulators/CollectionUnit.h"
#include "emulators/HayesModem.h"
#include "emulators/MessageCentre.h"

namespace vantor::test {

inline constexpr const char* kCentreNumber = "0800";

// The telephone line of the PC's modem: the collection unit behind its own modem
// (which calls with an alarm a moment after the line is first used) and a message
// centre reached by its number.
class ModemLine final : public Device {
public:
    explicit ModemLine(CuConfig unit)
        : unit_(std::move(unit)),
          centre_(MessageCentre::Config{MessageCentre::Protocol::Ascii, false,
                                        std::chrono::milliseconds(50)}),
          modem_(unit_, modemConfig()) {
        modem_.addNumber(kCentreNumber, centre_);
    }

    void receive(std::span<const std::uint8_t> bytes, Micros now) override {
        modem_.receive(bytes, now);
    }
    void lineChanged(const LineState& line, Micros now) override { modem_.lineChanged(line, now); }
    std::vector<std::uint8_t> takeOutput(Micros now) override { return modem_.takeOutput(now); }
    std::optional<Micros> nextOutputTime() const override { return modem_.nextOutputTime(); }
    int baud() const override { return modem_.baud(); }

private:
    static HayesModem::Config modemConfig() {
        HayesModem::Config config;
        config.dialTime = std::chrono::milliseconds(200);
        config.ringInterval = std::chrono::milliseconds(300);
        return config;
    }

    CollectionUnit unit_;
    MessageCentre centre_;
    HayesModem modem_;
};

}  // namespace vantor::test
