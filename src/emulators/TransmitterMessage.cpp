// Transmitter messages as a collection unit forwards them, built so that the PC's
// decoding gives back the transmitter's serial number, type, path and reading.
//
//   new style  "qq" N0..N17 + zeros   N0 the index of the last byte the checksum
//              covers, N1 kind, N2 path + 64, N3 N4 serial, N5 input flags, N6 the
//              count of reading bytes (and of the flags) with bit 7 set, the reading
//              bytes, then the checksum over N0..N(N0)
//   old style  "QQ" B0..B11 + zeros   readings B0..B2, path B3, kind B4, serial B5 B5
//              B7 B7, checksum B9 over B0..B8 without the repeat bit of B3

#include "emulators/TransmitterMessage.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "sensors/ConversionTables.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

constexpr std::size_t kNewStylePayload = 32;
constexpr std::size_t kNewStyleBytes = 18;
constexpr std::size_t kOldStylePayload = 14;
constexpr std::size_t kOldStyleBytes = 12;
constexpr int kPT100SelfConverting = 100;  // kinds above convert their own reading
constexpr int kInfraRedKind = 110;
constexpr int kBareInfraRedKind = 200;  // sends no reading bytes
constexpr int kRepeaterKinds = 20;      // counters below this kind are repeaters
constexpr int kMaxPath = 127;

// Input flags of a new-style transmitter below kind 100.
constexpr std::uint8_t kInternal = 0x01;
constexpr std::uint8_t kProbe = 0x02;
constexpr std::uint8_t kEvent = 0x04;
constexpr std::uint8_t kZeroTo90 = 0x08;  // with kInternal: the 0/+90 range; with kEvent: a counter

int byteA(std::uint32_t s) {
    return static_cast<int>(s >> 24 & 0xFF);
}
int byteB(std::uint32_t s) {
    return static_cast<int>(s >> 16 & 0xFF);
}
int byteC(std::uint32_t s) {
    return static_cast<int>(s >> 8 & 0xFF);
}
int byteD(std::uint32_t s) {
    return static_cast<int>(s & 0xFF);
}

std::uint8_t u8(int v) {
    return static_cast<std::uint8_t>(v & 0xFF);
}

// The 8-bit reading whose table value is nearest: thermistor types over the rows that
// are measurements, humidity over the ratios the PC takes as one.
int tableIndex(SensorType type, int value) {
    const bool humidity = type == SensorType::Humidity;
    const int first = humidity ? 40 : 10;
    const int last = humidity ? 202 : 250;
    int best = first;
    for (int i = first; i <= last; ++i)
        if (std::abs(thermistorValue(type, i) - value) <
            std::abs(thermistorValue(type, best) - value))
            best = i;
    return best;
}

// Counters and repeaters add the reading minus 10 to their count.
int countReading(int value) {
    return std::clamp(value + 10, 10, 255);
}

// The PT100 reading bytes (high, low) whose code is nearest to the value's.
std::pair<int, int> pt100Bytes(int kind, int value) {
    const int code = std::clamp(value + 20000, 10, 64999);
    if (kind > kPT100SelfConverting) return {code >> 8, code & 0xFF};
    Sensor sensor;
    sensor.serialNumber = Sensor::PackSerial(kind, 0, 0, 0);
    std::pair<int, int> best{1, 0};
    int bestDistance = -1;
    for (int hi = 1; hi < 255; ++hi) {
        for (int lo = 0; lo < 256; ++lo) {
            const int d = std::abs(sensor.PT100Code(hi, lo, 0, 0) - code);
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = {hi, lo};
            }
        }
    }
    return best;
}

// The infrared code is R1 x 2560 + R2 x 10 - 7320.
std::pair<int, int> infraRedBytes(int value) {
    const int t = std::clamp(value + 20000 + 7320, 0, 255 * 2560 + 2550);
    const int r1 = t / 2560;
    return {r1, std::min((t - r1 * 2560 + 5) / 10, 255)};
}

struct NewStyleReadings {
    std::uint8_t flags = 0;
    std::vector<std::uint8_t> bytes;  // in the order they are sent
};

NewStyleReadings newStyleReadings(const RadioTransmitter& t) {
    const int kind = byteA(t.serial);
    if (t.type == SensorType::PT100 || t.type == SensorType::InfraRed) {
        // R1, R2, R0, R4, R5, R6: the reading, then no corrections.
        const auto [hi, lo] =
            t.type == SensorType::PT100 ? pt100Bytes(kind, t.value) : infraRedBytes(t.value);
        return {0, {u8(hi), u8(lo), 0, 0, 0, 0}};
    }
    if (t.type == SensorType::InternalMinus40)
        return {kInternal, {u8(tableIndex(t.type, t.value))}};
    if (t.type == SensorType::Internal0)
        return {kInternal | kZeroTo90, {u8(tableIndex(t.type, t.value))}};
    if (isThermistor(t.type)) {
        const auto probe = static_cast<std::uint8_t>((storedNumber(t.type) - 1) << 4);
        return {static_cast<std::uint8_t>(probe | kProbe), {u8(tableIndex(t.type, t.value))}};
    }
    if (t.type == SensorType::Door) {
        // R2..R5: R3 with bit 6 clear (the door open), the counter and the total.
        return {kEvent, {0, 0, u8(t.value), u8(t.value)}};
    }
    // A counter, or a repeater: R2 is added to the count.
    return {kEvent | kZeroTo90, {u8(countReading(t.value)), 0, 0, 0}};
}

std::vector<std::uint8_t> newStyle(const RadioTransmitter& t, bool spoil) {
    const NewStyleReadings r = newStyleReadings(t);
    const int path = (1 + t.repeaters) | (t.repeatBit ? 0x80 : 0);
    std::vector<std::uint8_t> n{
        0, u8(byteA(t.serial)), u8(path + 64), u8(byteB(t.serial)), u8(byteC(t.serial)), r.flags,
        0};
    int highBits = (r.flags & 0x80u) ? 1 : 0;
    const bool sixBytes = r.bytes.size() == 6;  // the last, R6, is not counted
    for (std::size_t i = 0; i < r.bytes.size(); ++i)
        if ((r.bytes[i] & 0x80u) && !(sixBytes && i == 5)) ++highBits;
    n[6] = u8(highBits);
    n.insert(n.end(), r.bytes.begin(), r.bytes.end());
    n[0] = u8(static_cast<int>(n.size()) - 1);
    unsigned sum = 0;
    for (const std::uint8_t x : n) sum += x;
    n.push_back(u8(static_cast<int>(sum) + (spoil ? 1 : 0)));
    n.resize(kNewStyleBytes, 0);

    std::vector<std::uint8_t> out{'q', 'q'};
    for (const std::uint8_t x : n) out.push_back(reversedBits(x));
    out.resize(2 + kNewStylePayload, 0);
    return out;
}

std::vector<std::uint8_t> oldStyle(const RadioTransmitter& t, bool spoil) {
    std::array<int, 3> r{};
    if (t.type == SensorType::Humidity) {
        // The PC takes R1 x 127 / ((R0 + R2) / 2): with 127 around it, R1 itself.
        r = {127, tableIndex(t.type, t.value), 127};
    } else if (isThermistor(t.type)) {
        const int index = tableIndex(t.type, t.value);
        r = {index, index, index};  // three readings that agree: no warning
    } else if (t.type == SensorType::Door) {
        r = {1, t.value, t.value};  // open, the counter, the total
    } else {
        r = {0, 0, countReading(t.value)};
    }
    const int path = (1 + t.repeaters) | (t.repeatBit ? 0x80 : 0);
    std::vector<std::uint8_t> b{u8(r[0]),
                                u8(r[1]),
                                u8(r[2]),
                                u8(path),
                                u8(byteB(t.serial)),
                                u8(byteC(t.serial)),
                                u8(byteC(t.serial)),
                                u8(byteD(t.serial)),
                                u8(byteD(t.serial))};
    unsigned sum = 0;
    for (const std::uint8_t x : b) sum += x;
    if (t.repeatBit) sum -= 128;
    b.push_back(u8(static_cast<int>(sum) + (spoil ? 1 : 0)));
    b.resize(kOldStyleBytes, 0);

    std::vector<std::uint8_t> out{'Q', 'Q'};
    for (const std::uint8_t x : b) out.push_back(reversedBits(x));
    out.resize(2 + kOldStylePayload, 0);
    return out;
}

}  // namespace

std::uint8_t reversedBits(std::uint8_t v) {
    v = static_cast<std::uint8_t>(((v & 0xF0u) >> 4) | ((v & 0x0Fu) << 4));
    v = static_cast<std::uint8_t>(((v & 0xCCu) >> 2) | ((v & 0x33u) << 2));
    v = static_cast<std::uint8_t>(((v & 0xAAu) >> 1) | ((v & 0x55u) << 1));
    return v;
}

std::string validateTransmitter(const RadioTransmitter& t) {
    if (t.repeaters < 0 || 1 + t.repeaters > kMaxPath) return "repeaters must be 0..126";
    const int kind = byteA(t.serial);
    const SensorType type = t.type;
    if (t.oldStyle) {
        if (kind != 1) return "an old-style serial number starts with 01";
        if (type == SensorType::NotUsed || OldStyleType(byteB(t.serial), byteC(t.serial)) != type)
            return "an old-style transmitter of kind " + std::to_string(byteB(t.serial)) +
                   " is not of type " + std::to_string(storedNumber(type));
        return {};
    }
    const bool fits = [&] {
        switch (type) {
            case SensorType::PT100:
                return kind >= kPT100SelfConverting && kind != kInfraRedKind &&
                       kind != kBareInfraRedKind;
            case SensorType::InfraRed:
                return kind == kInfraRedKind;
            case SensorType::Repeater:
                return kind < kRepeaterKinds;
            case SensorType::Count:
                return kind >= kRepeaterKinds && kind < kPT100SelfConverting;
            case SensorType::Door:
                return kind < kPT100SelfConverting;
            default:
                return isThermistor(type) && kind < kPT100SelfConverting;
        }
    }();
    if (!fits)
        return "a new-style transmitter of kind " + std::to_string(kind) + " cannot be of type " +
               std::to_string(storedNumber(type));
    return {};
}

std::vector<std::uint8_t> transmitterMessage(const RadioTransmitter& t, bool spoilChecksum) {
    return t.oldStyle ? oldStyle(t, spoilChecksum) : newStyle(t, spoilChecksum);
}

std::vector<std::uint8_t> alarmCallPacket(int code, int kind) {
    const std::uint8_t hi = u8(code >> 8);
    const std::uint8_t lo = u8(code);
    std::vector<std::uint8_t> out{'q', 'q', '9', '9', '9',      '9',     '9',
                                  hi,  lo,  hi,  lo,  u8(kind), u8(kind)};
    out.resize(2 + kNewStylePayload, 0);
    return out;
}

}  // namespace vantor
