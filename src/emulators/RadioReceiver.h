#pragma once

#include <cstdint>
#include <vector>

#include "emulators/Device.h"

namespace vantor {

// A radio receiver on the serial line: it forwards every transmitter message it
// hears, so bytes stream at 9600 baud without pause, and it answers nothing (the
// identify frame included). Each message goes out as a packet "q" "q" and 32 bytes:
// the 18 bytes of a new-style transmitter message, bit-reversed as on the radio,
// then zeros. The transmitters take turns; their readings wander a little.
class RadioReceiver final : public Device {
public:
    static constexpr int kBaud = 9600;
    static constexpr std::size_t kPacketBytes = 34;
    // Bytes nobody took for this long are gone, as from a full receive buffer.
    static constexpr std::size_t kMaxBacklog = 8192;

    struct Transmitter {
        std::uint8_t kind = 20;
        std::uint8_t serialB = 11;
        std::uint8_t serialC = 1;
        std::uint8_t flags = 0x01;  // the internal sensor only: one reading byte
        std::uint8_t reading = 100;
    };

    struct Config {
        std::vector<Transmitter> transmitters;
        std::uint32_t seed = 1;
    };

    // Transmitters of the demonstration unit's kind.
    static Config demonstration();

    RadioReceiver();
    explicit RadioReceiver(Config config);

    void receive(std::span<const std::uint8_t>, Micros) override {}
    void lineChanged(const LineState&, Micros) override {}
    std::vector<std::uint8_t> takeOutput(Micros now) override;
    std::optional<Micros> nextOutputTime() const override;
    int baud() const override { return kBaud; }

    // The packet of one message with this reading byte.
    static std::vector<std::uint8_t> packet(const Transmitter& transmitter, std::uint8_t reading);

private:
    std::uint8_t byteAt(std::uint64_t index);

    Config config_;
    std::uint64_t sent_ = 0;  // bytes put on the line so far
    std::uint64_t packetIndex_ = ~std::uint64_t{0};
    std::vector<std::uint8_t> packet_;
};

}  // namespace vantor
