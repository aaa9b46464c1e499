/*
 * Builds the set-up image a collection unit receives. BuildSetupImage writes the clock, record
 * counts, unit code, data memory bounds and per-channel slots into the settings bytes through
 * SettingsWriter, which finds each variable's offset for the unit's model with
 * CuProtocol::VariableOffsetFor. PutSetupTexts then fills the text area from kTextStart with
 * NUL-terminated channel names followed by the unit texts and, only if all of them fit, the zone
 * byte of each slot. BuildSetupImage also sets a zero alarm delay of a sensor to 1.
 */
#include "comms/cu/CuSetupImage.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <string>
#include <string_view>

#include "base/IntegerMath.h"
#include "base/LocalTime.h"
#include "comms/cu/CuProtocol.h"
#include "comms/cu/CuUnitTexts.h"
#include "model/Logger.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

// A project name containing this marker supplies the unit code instead of the serial number.
constexpr std::string_view kNewSerial = "newserial";
// Digits are read from this position of the whole name, not from after the marker: "newserial1234"
// gives substr(9) = "1234", so the code is 1234.
constexpr std::size_t kNewSerialDigitsFrom = 9;
constexpr int kDataMemoryStart = 0x4000;
// The end address written is start plus size: 0x4000 + 32736.
constexpr int kDataMemoryBytes = 32736;
// What an empty slot of the channel table holds as serial number bytes a, b, c, d.
constexpr std::array<int, 4> kEmptySlotSerial{100, 252, 100, 100};

// Writes the variables of one unit model into the settings bytes.
class SettingsWriter {
public:
    SettingsWriter(CuSetupImage& image, CuModel model) : image_(image), model_(model) {}

    // Only the low byte is kept, so 300 is written as 44.
    void put8(int var, int value) { at(offset(var)) = static_cast<std::uint8_t>(value & 0xFF); }
    void put16(int var, int value) { put16At(offset(var), value); }
    // Entry `slot` of a per-channel array: bytes, or words for the limits of a
    // 100-series unit.
    void putSlot(int var, int slot, int value) {
        if (model_ == CuModel::Series100 && (var == 21 || var == 22))
            put16At(offset(var) + 2 * slot, value);
        else
            at(offset(var) + slot) = static_cast<std::uint8_t>(value & 0xFF);
    }

private:
    int offset(int var) const { return CuProtocol::VariableOffsetFor(var, model_); }
    std::uint8_t& at(int offset) { return image_.bytes[static_cast<std::size_t>(offset)]; }
    // Words are stored high byte first: 0x1234 becomes 12 34.
    void put16At(int offset, int value) {
        at(offset) = static_cast<std::uint8_t>((value >> 8) & 0xFF);
        at(offset + 1) = static_cast<std::uint8_t>(value & 0xFF);
    }

    CuSetupImage& image_;
    CuModel model_;
};

// The decimal number at the start of `text` as the unit's firmware reads it: leading
// blanks, a sign, then digits; 0 when there are none.
int leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min(value * 10 + (text[i] - '0'), 0x7FFFFFFFLL);
    return static_cast<int>(negative ? -value : value);
}

// A text the unit could not show (empty, or starting with a control character) is
// sent as "?".
std::string_view sendableText(const std::string& text) {
    if (text.empty()) return "?";
    const auto first = static_cast<unsigned char>(text.front());
    // DEL (127) counts as a control character here too.
    return first < 32 || first == 127 ? std::string_view("?") : std::string_view(text);
}

}  // namespace

int CuSetupLimit(SensorType type, int limit, CuModel model) {
    const int t = static_cast<int>(type);
    // 100-series units get a 16-bit value: types below 15 are scaled by ten, so limit 250 becomes
    // 22500, and other types just get 20000 added.
    if (model == CuModel::Series100) return (t < 15 ? limit * 10 + 20000 : limit + 20000) & 0xFFFF;
    if (type == SensorType::Door || t >= static_cast<int>(SensorType::Repeater))
        return limit & 0xFF;
    // The other models get one byte: limit 250 gives (1250 / 10) = 125, while doors and types from
    // Repeater on send the limit's low byte unchanged.
    return ((limit + 1000) / 10) & 0xFF;
}

int CuSetupCode(const Logger& unit) {
    if (unit.projectName.find(kNewSerial) == std::string::npos) return unit.serialNumber;
    const std::string_view text = unit.projectName;
    return leadingNumber(text.size() > kNewSerialDigitsFrom ? text.substr(kNewSerialDigitsFrom)
                                                            : std::string_view());
}

void BuildSetupImage(Logger& unit, SensorGroup& transmitters, Time now, CuSetupImage& image) {
    SettingsWriter w(image, unit.cuModel);
    const std::tm clock = localCalendar(now);
    // tm_year counts years since 1900 and tm_mon counts from 0, which matches the status header's
    // "year - 2000" and "month - 1": 2024 gives 124, which becomes 24.
    int year = clock.tm_year;  // years since 1900
    if (year > 99) year -= 100;
    w.put8(2, year);
    w.put8(3, clock.tm_mon);
    w.put8(4, clock.tm_mday);
    w.put8(5, clock.tm_hour);
    w.put8(6, clock.tm_min);
    w.put8(7, clock.tm_sec);

    const int channels = transmitters.ChannelCount();
    const int interval = unit.interval;
    // The printed span in records: 24 hours at 600 s gives 144, multiplied by the channel count
    // below. A zero interval gives 0 instead of dividing by zero.
    const long long printRecords =
        interval != 0 ? roundedMulDiv(unit.printHours, 3600, interval) : 0;
    w.put8(12, unit.asciiOutput);
    w.put16(15, static_cast<int>(printRecords * channels));
    w.put16(9, interval);
    w.put16(1, CuSetupCode(unit));
    w.put16(10, kDataMemoryStart);
    w.put16(11, kDataMemoryBytes + kDataMemoryStart);

    const int slots = CuChannelSlots(unit.cuModel);
    for (int slot = 0; slot < slots; ++slot) {
        Sensor* sensor = transmitters.FindChannel(slot);
        // An empty slot gets only the fixed serial bytes; its limits and delay are left as they
        // were.
        if (sensor == nullptr) {
            for (int k = 0; k < 4; ++k)
                w.putSlot(23 + k, slot, kEmptySlotSerial[static_cast<std::size_t>(k)]);
            continue;
        }
        w.putSlot(21, slot, CuSetupLimit(sensor->type, sensor->highLimit, unit.cuModel));
        w.putSlot(22, slot, CuSetupLimit(sensor->type, sensor->lowLimit, unit.cuModel));
        if (sensor->alarmDelay == 0) sensor->alarmDelay = 1;  // the unit cannot alarm at once
        w.putSlot(27, slot, sensor->alarmDelay);
        w.putSlot(23, slot, sensor->serialByteA());
        w.putSlot(24, slot, sensor->serialByteB());
        w.putSlot(25, slot, sensor->serialByteC());
        w.putSlot(26, slot, sensor->serialByteD());
    }

    const bool keep = unit.keepOldData != 0;
    w.put8(16, unit.beepOnAlarm);
    w.put8(30, static_cast<int>(unit.connection));
    w.put8(8, unit.callHour);
    w.put8(31, unit.callMode + (unit.oversightService != 0 ? 128 : 0));
    w.put8(18, unit.answerRings);
    w.put8(14, unit.serialNumber < 4000 ? 0x11 : 0x10);
    w.put8(19, 252);
    w.put8(20, channels);
    // These values depend on whether the unit keeps its old data.
    w.put8(33, keep ? unit.modeFlag : 0);
    w.put8(32, keep ? 85 : 34);
    w.put8(29, unit.plainModem);
    const int family = unit.serialNumber / 100;
    // Serial numbers 1100–1199 and 3100–3199 write 0 here; 3105 / 100 = 31.
    w.put8(34, family == 31 || family == 11 ? 0 : 1);
}

int PutSetupTexts(const Logger& unit, const SensorGroup& transmitters, CuSetupImage& image) {
    const int slots = CuChannelSlots(unit.cuModel);
    // Bytes from the text area to the end are reset first, so the zone bytes and any space left
    // after the texts hold kFill.
    std::fill(image.bytes.begin() + CuSetupImage::kTextStart, image.bytes.end(),
              CuSetupImage::kFill);

    // Every text is counted even after writing stops at kZoneStart, so the excess can be reported
    // without spilling into the zone bytes.
    int needed = 0;  // bytes of all texts with their terminators
    int pos = CuSetupImage::kTextStart;
    for (int i = 0; i < slots + static_cast<int>(kCuUnitTexts.size()); ++i) {
        std::string_view text;
        if (i < slots) {
            const Sensor* sensor = transmitters.FindChannel(i);
            text = sensor != nullptr ? sendableText(sensor->name) : std::string_view("?");
        } else {
            text = sendableText(unit.*kCuUnitTexts[static_cast<std::size_t>(i - slots)]);
        }
        needed += static_cast<int>(text.size()) + 1;
        for (const char c : text) {
            if (pos < CuSetupImage::kZoneStart)
                image.bytes[static_cast<std::size_t>(pos)] = static_cast<std::uint8_t>(c);
            ++pos;
        }
        if (pos < CuSetupImage::kZoneStart) image.bytes[static_cast<std::size_t>(pos)] = 0;
        ++pos;
    }
    // When the texts are too long, the excess is returned and the zone bytes keep kFill.
    if (needed > CuSetupImage::kTextSpace) return needed - CuSetupImage::kTextSpace;

    for (int slot = 0; slot < slots; ++slot) {
        const Sensor* sensor = transmitters.FindChannel(slot);
        int zone = 0;
        // A critical alarm sets the top bit: zone 3 becomes 0x83.
        if (sensor != nullptr) zone = sensor->zone + (sensor->criticalAlarm != 0 ? 0x80 : 0);
        image.bytes[static_cast<std::size_t>(CuSetupImage::kZoneStart + slot)] =
            static_cast<std::uint8_t>(zone);
    }
    return 0;
}

}  // namespace vantor
