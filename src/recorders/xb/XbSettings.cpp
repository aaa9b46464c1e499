/*
 * Decodes an XB recorder's 256-byte settings block into the document's unit and its three
 * channels, and turns the PT100 calibration blocks into calibration values. DecodeXbSettings takes
 * the version from the unit, rebuilds the channels with types from XbChannelTypes, and returns a
 * zero interval and repaired dates as findings. ApplyXbCalibrationTable uses the calibration codes
 * that DecodeXbSettings stored on the external channel, so it must run after it.
 */
#include "recorders/xb/XbSettings.h"

#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "model/Logdata.h"
#include "recorders/xb/XbFormat.h"
#include "sensors/ConversionTables.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

constexpr int kPt100LimitOffset = 20000;
constexpr int kPeriodWhenZero = 10;
constexpr int kCalibrationLimit = 1000;

// Reads the byte as two's complement, so 0xFE gives -2; the calibration offsets are signed.
int signedByte(std::uint8_t b) {
    return static_cast<std::int8_t>(b);
}

UnitTime unitTimeAt(std::span<const std::uint8_t> b, int at) {
    return UnitTime{b[at], b[at + 1], b[at + 2], b[at + 3], b[at + 4], b[at + 5]};
}

// Stops at a zero byte, at the end of the block or after kXbMaxText characters, so a bad position
// gives an empty or cut text.
std::string textAt(std::span<const std::uint8_t> b, int position) {
    std::string text;
    for (int i = position; i < static_cast<int>(b.size()) && b[i] != 0 && text.size() < kXbMaxText;
         ++i)
        text += static_cast<char>(b[i]);
    return text;
}

}  // namespace

// Bit 0 turns on the internal channel, bit 1 the external channel (its type is the high nibble
// plus 1), and bit 2 the door channel; bit 3 picks Count for the door, or Internal0 when the door
// is off. Example: 0x2B gives Internal0, the enumerator numbered 3, and NotUsed.
std::array<SensorType, 3> XbChannelTypes(int flags, int version) {
    using T = SensorType;
    if (version >= kXbFirstPt100Version) return {T::InternalMinus40, T::PT100, T::NotUsed};
    std::array<T, 3> types{T::NotUsed, T::NotUsed, T::NotUsed};
    const bool bit3 = (flags & 0x08) != 0;
    if ((flags & 0x01) != 0)
        types[0] = bit3 && (flags & 0x04) == 0 ? T::Internal0 : T::InternalMinus40;
    if ((flags & 0x02) != 0) types[1] = static_cast<T>((flags >> 4) + 1);
    if ((flags & 0x04) != 0) types[2] = bit3 ? T::Count : T::Door;
    return types;
}

Notices XbSettingsFindings::notices() const {
    Notices all;
    if (periodZero) all.push_back(loadString(str::PeriodZero));
    if (setupDate.repaired || startDate.repaired)
        all.push_back(loadString(str::RecorderTimeFaulty));
    return all;
}

XbSettingsFindings DecodeXbSettings(std::span<const std::uint8_t> b, Logdata& doc) {
    XbSettingsFindings found;
    Logger& unit = doc.unit;
    const int version = unit.serialPrefix;
    const bool pt100 = version >= kXbFirstPt100Version;

    // Position 2 holds the alarm channel plus 1, so 3 selects channel 2; 0 or anything above 3
    // turns alarms off and chooses channel 0.
    const int alarm = b[2] - 1;
    const bool alarmValid = alarm >= 0 && alarm <= 2;
    unit.lastAlarmChannel = alarmValid ? alarm : 0;
    unit.showLimits = alarmValid ? 1 : 0;
    const std::array<SensorType, 3> types = XbChannelTypes(b[4], version);

    // Minutes, then seconds: 2 and 30 give 150 s.
    unit.interval = b[5] * 60 + b[6];
    if (unit.interval == 0) {
        found.periodZero = true;
        unit.interval = kPeriodWhenZero;
    }
    unit.answerRings = b[7];

    const int options = b[kXbOptionsByte];
    unit.statusBit0 = options & 0x01;
    unit.printoutOption = (options >> 1) & 0x01;
    unit.modeFlag = (options >> 2) & 0x01;
    unit.xbSetupBits = (options >> 3) & 0x03;
    unit.xbSetupFlag = (options >> 6) & 0x01;
    unit.printHours = b[33];
    unit.asciiOutput = b[35];
    if (!pt100) unit.oversightService = b[38] * 256 + b[39];

    found.setupDate = CheckSetupDate(unitTimeAt(b, 18));
    found.startDate = CheckSetupDate(unitTimeAt(b, 24));
    unit.setupTime = LocalTimeOf(found.setupDate.time);
    doc.startTime = LocalTimeOf(found.startDate.time);
    unit.recordingStart = doc.startTime;

    unit.operatorName = textAt(b, b[kXbStringTable]);
    // The old channels are removed before the three new ones are built. Position 17 goes to each
    // sensor's constructor; a set-up writes it from the limit channel's alarmDelay.
    unit.RemoveAll();
    std::array<Sensor*, 3> channels{};
    for (int i = 0; i < 3; ++i) {
        auto sensor = std::make_unique<Sensor>(
            &unit, i, static_cast<std::uint32_t>(unit.serialNumber), types[i], 0, 0, b[17]);
        sensor->SetName(textAt(b, b[kXbStringTable + 1 + i]));
        channels[i] = unit.AddChannel(std::move(sensor));
    }
    for (int i = 0; i < 2; ++i) {
        channels[i]->calOffsetB = signedByte(b[9 + i]);
        channels[i]->calOffsetC = signedByte(b[11 + i]);
        channels[i]->calOffsetA = signedByte(b[13 + i]);
    }
    if (pt100 && version >= kXbFirstCalibratedVersion) {
        for (int k = 0; k < 5; ++k) channels[1]->recorderCalCodes[k] = b[8 + k];
    }

    int high = 0;
    int low = 0;
    if (pt100) {
        // A PT100 limit is a two-byte word holding the value times 10 plus 20000, so 20250 gives
        // 25. Its high bytes sit at 38 and 39, which is why oversightService is not read for a
        // PT100.
        low = (b[38] * 256 + b[15] - kPt100LimitOffset) / 10;
        high = (b[39] * 256 + b[16] - kPt100LimitOffset) / 10;
    } else {
        // Other types keep one byte per limit, converted by the alarm channel's sensor; all three
        // channels get the same limits.
        const Sensor& by = *channels[alarmValid ? alarm : 0];
        low = by.ByteToValue(b[15]);
        high = by.ByteToValue(b[16]);
    }
    for (Sensor* s : channels) {
        s->lowLimit = low;
        s->highLimit = high;
    }
    return found;
}

bool ApplyXbCalibrationTable(std::span<const std::uint8_t> high, std::span<const std::uint8_t> low,
                             Sensor& external) {
    auto sound = [](std::span<const std::uint8_t> block) {
        // The low byte of the sum of bytes 0..254 must equal byte 255. The values are applied even
        // when this fails; only the return value reports it.
        return (std::accumulate(block.begin(), block.begin() + 255, 0) & 0xFF) == block[255];
    };
    const bool accurate = sound(high) && sound(low);
    for (int k = 0; k < 5; ++k) {
        // Example: a table word of 20016 against a nominal 20000 stores 16, while a difference of
        // more than 1000 in size stores 0.
        const int c = external.recorderCalCodes[k];
        const int difference = high[c] * 256 + low[c] - pt100Table(c);
        external.recorderCalValues[k] = std::abs(difference) > kCalibrationLimit ? 0 : difference;
    }
    return accurate;
}

}  // namespace vantor
