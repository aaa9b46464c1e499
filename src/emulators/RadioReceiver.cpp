#include "emulators/RadioReceiver.h"

namespace vantor {

namespace {

constexpr std::size_t kMessageBytes = 18;
constexpr std::uint8_t kPath = 1;  // heard directly, not through a repeater

std::uint8_t reverseBits(std::uint8_t v) {
    v = static_cast<std::uint8_t>(((v & 0xF0u) >> 4) | ((v & 0x0Fu) << 4));
    v = static_cast<std::uint8_t>(((v & 0xCCu) >> 2) | ((v & 0x33u) << 2));
    v = static_cast<std::uint8_t>(((v & 0xAAu) >> 1) | ((v & 0x55u) << 1));
    return v;
}

// Ten bits a byte at 9600 baud.
constexpr Micros byteTime() { return Micros(10'000'000LL / RadioReceiver::kBaud); }

}  // namespace

RadioReceiver::Config RadioReceiver::demonstration() {
    Config c;
    c.transmitters = {{20, 11, 1, 0x01, 180}, {20, 11, 2, 0x01, 200}, {20, 11, 3, 0x01, 120},
                      {20, 11, 4, 0x01, 90}};
    return c;
}

RadioReceiver::RadioReceiver() : RadioReceiver(demonstration()) {}

RadioReceiver::RadioReceiver(Config config) : config_(std::move(config)) {
    if (config_.transmitters.empty()) config_.transmitters.push_back(Transmitter{});
}

std::vector<std::uint8_t> RadioReceiver::packet(const Transmitter& t, std::uint8_t reading) {
    // N0 (the index of the last byte the checksum covers), kind, path + 64, serial
    // bytes b and c, input flags, high-bit count, the reading, checksum.
    std::vector<std::uint8_t> n{0, t.kind, static_cast<std::uint8_t>(kPath + 64), t.serialB, t.serialC,
                                t.flags, 0, reading};
    int highBits = (t.flags & 0x80u) ? 1 : 0;
    if (reading & 0x80u) ++highBits;
    n[6] = static_cast<std::uint8_t>(highBits);
    n[0] = static_cast<std::uint8_t>(n.size() - 1);
    unsigned sum = 0;
    for (const std::uint8_t x : n) sum += x;
    n.push_back(static_cast<std::uint8_t>(sum & 0xFF));
    n.resize(kMessageBytes, 0);

    std::vector<std::uint8_t> out{'q', 'q'};
    for (const std::uint8_t x : n) out.push_back(reverseBits(x));
    out.resize(kPacketBytes, 0);
    return out;
}

std::uint8_t RadioReceiver::byteAt(std::uint64_t index) {
    const std::uint64_t p = index / kPacketBytes;
    if (p != packetIndex_) {
        const std::size_t count = config_.transmitters.size();
        const Transmitter& t = config_.transmitters[p % count];
        // A reading that wanders by up to two steps from one message to the next.
        const std::uint64_t z = (p + config_.seed) * 0x9E3779B97F4A7C15ULL;
        const int wander = static_cast<int>((z >> 33) % 5) - 2;
        packet_ = packet(t, static_cast<std::uint8_t>(t.reading + wander));
        packetIndex_ = p;
    }
    return packet_[index % kPacketBytes];
}

std::vector<std::uint8_t> RadioReceiver::takeOutput(Micros now) {
    if (now < byteTime()) return {};
    const auto due = static_cast<std::uint64_t>(now / byteTime());  // bytes complete by now
    if (due > sent_ + kMaxBacklog) sent_ = due - kMaxBacklog;
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(due > sent_ ? due - sent_ : 0));
    for (; sent_ < due; ++sent_) out.push_back(byteAt(sent_));
    return out;
}

std::optional<Micros> RadioReceiver::nextOutputTime() const {
    return byteTime() * static_cast<Micros::rep>(sent_ + 1);
}

}  // namespace vantor
