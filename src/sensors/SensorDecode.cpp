// Decoding of a radio transmitter message into a Sensor.
//
// A message is a character string; every byte used below is the character with its
// bit order reversed (bit 0 becomes bit 7). Two layouts exist:
//
//   old style  "?Q" B0..B11   readings B0..B2, path B3, kind B4, serial B5 (=B6) and
//                             B7 (=B8), checksum B9 over B0..B8
//   new style  "qq" N0..N17   length L, kind K, path P + 64, serial N3 N4, input
//                             flags F, status and high-bit count M, the reading bytes,
//                             then a checksum over N0..NL
//
// Byte arithmetic: every message byte and every sum over bytes is an 8-bit unsigned
// value, so sums are taken modulo 256 (the checksum "s -= 128" included) and the
// path P = N2 - 64 wraps modulo 256 as well. B3 -= 128 only happens when bit 7 of B3
// is set, so it merely clears that bit. A message never has a byte read past its end:
// one that is too short for the bytes its layout uses is rejected.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "sensors/BitReverse.h"
#include "sensors/Sensor.h"
#include "sensors/SensorContext.h"
#include "sensors/SensorTypes.h"

namespace vantor {
namespace {

constexpr std::size_t kOldStyleBytesUsed = 10;  // B0..B9; B10 and B11 carry nothing used
constexpr std::size_t kNewStyleBytes = 18;      // N0..N17
constexpr std::size_t kNewStyleHeader = 7;      // N0..N6; reading bytes start at N7

std::uint8_t reverseBits(char c) {
    return ReverseBits(static_cast<std::uint8_t>(c));
}

// The bytes of a message after its two prefix characters.
class MessageBytes {
public:
    explicit MessageBytes(std::string_view message) : text_(message.substr(2)) {}
    bool has(std::size_t count) const { return text_.size() >= count; }
    std::uint8_t operator[](std::size_t i) const { return reverseBits(text_[i]); }

private:
    std::string_view text_;
};

// The "Repeaters" choice of the Operational Mode, applied to the whole path byte with
// its repeat bit: an original message has path 1, a repeated one 2 and more.
bool pathAccepted(std::uint8_t path) {
    switch (sensorContext().repeaterFilter) {
        case RepeaterFilter::FirstRepeatOnly:
            return path == 2;
        case RepeaterFilter::RepeatsOnly:
            return path >= 2;
        case RepeaterFilter::OriginalOnly:
            return path == 1;
        case RepeaterFilter::AllRepeatsAndOriginal:
            break;
    }
    return true;
}

bool testMode() {
    return sensorContext().testMode != 0;
}

bool apart(std::uint8_t a, std::uint8_t b) {
    return (a > b ? a - b : b - a) > 1;
}

// Writes the sensor only when every check has passed, so a rejected message leaves
// it at its defaults.
bool decodeOldStyle(const MessageBytes& b, Sensor& sensor) {
    if (!b.has(kOldStyleBytesUsed)) return false;
    std::uint8_t path = b[3];
    if (!pathAccepted(path)) return false;
    if (b[7] != b[8] || b[5] != b[6]) return false;

    std::uint8_t sum = 0;
    for (std::size_t i = 0; i <= 8; ++i) sum = static_cast<std::uint8_t>(sum + b[i]);
    int repeated = 0;
    if (path & 0x80u) {  // the repeat bit is not part of the checksum
        repeated = 1;
        path = static_cast<std::uint8_t>(path - 128);
        sum = static_cast<std::uint8_t>(sum - 128);
    }
    if (b[9] != sum) return false;

    const std::uint8_t kind = b[4];
    SensorType type = OldStyleType(kind, b[5]);
    // In Test Mode a repeater is named after the path it was heard on; otherwise the
    // path does not belong to the identity.
    if (type == SensorType::Repeater && testMode()) type = repeaterType(path - 2);
    if (path > 1 && !testMode()) path = 1;

    sensor.newStyle = 0;
    sensor.repeatedFlag = repeated;
    sensor.rawBytes[0] = b[0];
    sensor.rawBytes[1] = b[1];
    sensor.rawBytes[2] = b[2];
    sensor.serialNumber = Sensor::PackSerial(path, kind, b[5], b[7]);
    sensor.type = type;
    if (type < SensorType::Humidity)
        sensor.warningFlag = apart(b[0], b[1]) || apart(b[0], b[2]) || apart(b[1], b[2]) ? 1 : 0;
    sensor.valid = 1;

    auto& counters = sensorContext().counters;
    ++counters.oldStyle;
    if (kind == 2) ++counters.oldStyleKind2;
    return true;
}

std::shared_ptr<Sensor> subChannel(const Sensor& sensor, SensorType type) {
    auto sub = std::make_shared<Sensor>(sensor);
    sub->type = type;
    return sub;
}

// The type of a new-style transmitter below kind 100 from its input flags. Beside the
// internal sensor (bit 0), an external probe (bit 1) and an event input (bit 2) become
// sub-sensors.
SensorType typeFromInputFlags(std::uint8_t flags, Sensor& sensor) {
    const SensorType result = InputFlagsType(flags);
    if (!(flags & 0x01u)) return result;
    if (flags & 0x02u) sensor.secondChannel = subChannel(sensor, InputFlagsType(flags & ~0x05u));
    if (flags & 0x04u) sensor.eventChannel = subChannel(sensor, InputFlagsType(flags & 0x0Cu));
    return result;
}

bool decodeNewStyle(const MessageBytes& n, Sensor& sensor) {
    if (!n.has(kNewStyleHeader)) return false;
    const std::uint8_t length = n[0];
    const std::uint8_t kind = n[1];
    const auto path = static_cast<std::uint8_t>(n[2] - 64);
    const std::uint8_t serialB = n[3];
    const std::uint8_t serialC = n[4];
    const std::uint8_t flags = n[5];
    const std::uint8_t status = n[6] & 0xC0u;
    const int expectedHighBits = n[6] & 0x3F;

    // Which of R0..R6 the reading bytes fill, in the order they are sent.
    std::array<std::size_t, 6> slots{};
    std::size_t count = 0;
    SensorType typeFlags = SensorType::NotUsed;
    if (kind == 200) {
        typeFlags = SensorType::InfraRed;
    } else if (kind < 100) {
        if (flags & 0x01u) slots[count++] = 0;
        if (flags & 0x02u) slots[count++] = 1;
        if (flags & 0x04u)
            for (std::size_t r = 2; r <= 5; ++r) slots[count++] = r;
    } else {
        typeFlags = kind == 110 ? SensorType::InfraRed : SensorType::PT100;
        slots = {1, 2, 0, 4, 5, 6};
        count = slots.size();
    }

    // The checksum covers N0..NL and follows the reading bytes; both must lie inside
    // the 18 message bytes and inside what was received.
    const std::size_t checksumAt = kNewStyleHeader + count;
    if (length >= kNewStyleBytes || !n.has(std::max<std::size_t>(checksumAt, length) + 1))
        return false;

    std::array<std::uint8_t, 7> r{};
    int highBits = (flags & 0x80u) ? 1 : 0;
    for (std::size_t i = 0; i < count; ++i) {
        r[slots[i]] = n[kNewStyleHeader + i];
        if (slots[i] != 6 && (r[slots[i]] & 0x80u)) ++highBits;  // R6 is not counted
    }

    std::uint8_t sum = 0;
    for (std::size_t i = 0; i <= length; ++i) sum = static_cast<std::uint8_t>(sum + n[i]);
    if (sum != n[checksumAt]) return false;
    if (kind >= 13 && highBits != expectedHighBits) return false;
    if (!pathAccepted(path)) return false;

    sensor.newStyle = 1;
    sensor.repeatedFlag = (path & 0x80u) ? 1 : 0;
    sensor.rawBytes = r;
    sensor.valid = 1;

    SensorType type = typeFlags;
    if (kind < 100)
        type = typeFromInputFlags(flags, sensor);
    else  // the transmitter's own temperature
        sensor.secondChannel = subChannel(sensor, SensorType::InternalMinus40);

    if (type != SensorType::NotUsed) {
        if (type == SensorType::Count && kind < 20) {  // a counter of the small kinds is a repeater
            type = testMode() ? repeaterType(path - 1) : SensorType::Repeater;
        }
        sensor.serialNumber = Sensor::PackSerial(kind, serialB, serialC, storedNumber(type));
        sensor.warningFlag = kind < 100 ? (status & 0x40) : r[6];
        if (auto& second = sensor.secondChannel) {
            second->serialNumber =
                Sensor::PackSerial(kind, serialB, serialC, storedNumber(second->type));
            if (kind < 100) second->warningFlag = status & 0x80;
        }
        if (auto& event = sensor.eventChannel)
            event->serialNumber =
                Sensor::PackSerial(kind, serialB, serialC, storedNumber(event->type));
    }
    sensor.type = type;

    auto& counters = sensorContext().counters;
    ++counters.newStyle;
    if (kind == 2) ++counters.newStyleKind2;
    return true;
}

}  // namespace

Sensor Sensor::Decode(std::string_view message) {
    // One named result returned from every path, so it is handed back in place: a
    // copy would follow the copy rule and lose R6 and the repeat flag.
    Sensor sensor;
    if (message.size() >= 2) {
        if (message[0] == 'q') {
            if (message[1] == 'q') decodeNewStyle(MessageBytes(message), sensor);
        } else if (message[1] == 'Q') {
            decodeOldStyle(MessageBytes(message), sensor);
        }
    }
    return sensor;
}

}  // namespace vantor
