/*
 * Implements the Sensor class: its copy rule, construction, serial packing, display texts and
 * archive record. Copy construction and copy assignment both go through copyFrom. Texts that
 * depend on the type read sensorTypeInfo with the owning unit's interval, or 60 when there is no
 * unit. Numbers are formatted by the type's scale, and the marker values become fixed marker
 * texts. The writer always emits record version 2, in the same field order that the reader
 * consumes, and the reader also accepts versions 0 and 1.
 */
#include "sensors/Sensor.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "base/LocalTime.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "sensors/SensorTypes.h"

namespace vantor {

namespace {

// These fixed texts replace a number for the ReadingCode.h markers, and for limits or extremes
// that reach the type's bounds.
constexpr const char* kTextNoSignal = " ****";
constexpr const char* kTextLow = " ----";
constexpr const char* kTextHigh = " ++++";
constexpr const char* kTextUnknown = " ????";
constexpr const char* kTextGap = " ::::";

// A channel or column word above this is the "not allocated" -1 written as 0xFFFF
// (or a damaged word); no unit has that many channels.
constexpr std::uint16_t kLargestStoredChannel = 30000;

// For example, 0xFFFF (65535) gives -1 and 5 gives 5, so a channel of -1 written through lowWord
// reads back as -1.
int storedChannel(std::uint16_t word) {
    return word > kLargestStoredChannel ? -1 : static_cast<int>(word);
}

// For example, 0xFFF6 gives -10, which restores negative limits that lowWord wrote.
int signExtended(std::uint16_t word) {
    return static_cast<std::int16_t>(word);
}

// Only the low 16 bits are kept, so -1 becomes 0xFFFF and -10 becomes 0xFFF6.
std::uint16_t lowWord(int value) {
    return static_cast<std::uint16_t>(value & 0xFFFF);
}

// An average truncated toward zero; a value no int can hold shows as no signal.
int averageValue(double average) {
    // The bounds are checked before the cast because converting NaN, an infinity or an
    // out-of-range double to int is undefined behaviour. For example, 12.7 gives 12 and -12.7
    // gives -12.
    if (!std::isfinite(average) || average >= 2147483647.0 || average <= -2147483648.0) {
        return ValueNoSignal;
    }
    return static_cast<int>(average);
}

// When criticalAlarm is set the text is wrapped in asterisks, so " 25.0" becomes "* 25.0*".
std::string critical(const Sensor& sensor, std::string text) {
    if (sensor.criticalAlarm == 0) return text;
    return "*" + text + "*";
}

}  // namespace

// Only the fields listed in copyFrom are set; the others keep their member defaults.
Sensor::Sensor(const Sensor& other) {
    copyFrom(other);
}

// The self-assignment check skips a needless field-by-field copy onto itself.
Sensor& Sensor::operator=(const Sensor& other) {
    if (this != &other) copyFrom(other);
    return *this;
}

// The statistics, alarm state and reception counters keep their member defaults.
Sensor::Sensor(const SensorUnit* owner, int channel, std::uint32_t serial, SensorType sensorType,
               int high, int low, int delay)
    : serialNumber(serial),
      channelNumber(channel),
      type(sensorType),
      unit(owner),
      highLimit(high),
      lowLimit(low),
      alarmDelay(delay) {
    // Without an owner, both statistics times stay 0.
    if (owner != nullptr) {
        fileMaxTime = owner->recordingStart;
        fileMinTime = owner->recordingStart;
    }
    // This must come after channelNumber is set, because the colour is looked up by channel. A
    // channel of -1 keeps kColourUnassigned.
    AssignColour();
    // For example, PackSerial(1, 12, 3, 4) has byte b equal to 12, so the sensor is new style;
    // with b equal to 9 it would be old style.
    newStyle = serialByteB() > 9 ? 1 : 0;
}

// The copy rule: the channel number, the owning unit, R6 and the statistics belong to
// the place the sensor sits in, not to the transmitter, and stay as they are.
void Sensor::copyFrom(const Sensor& other) {
    // Only the first six raw bytes are copied, so the seventh keeps this object's value.
    for (std::size_t i = 0; i < 6; ++i) rawBytes[i] = other.rawBytes[i];
    serialNumber = other.serialNumber;
    seenInSearch = other.seenInSearch;
    name = other.name;
    highLimit = other.highLimit;
    lowLimit = other.lowLimit;
    alarmDelay = other.alarmDelay;
    valid = other.valid;
    warningFlag = other.warningFlag;
    type = other.type;
    secondChannel = other.secondChannel;
    eventChannel = other.eventChannel;
    newStyle = other.newStyle;
    calOffsetSpare = other.calOffsetSpare;
    calOffsetA = other.calOffsetA;
    calOffsetB = other.calOffsetB;
    calOffsetC = other.calOffsetC;
    recorderCalValues = other.recorderCalValues;
    recorderCalCodes = other.recorderCalCodes;
    doorCounterPrev = other.doorCounterPrev;
    doorTotalPrev = other.doorTotalPrev;
    doorState = other.doorState;
    extraText = other.extraText;
    currentCode = other.currentCode;
    doorOtherTotal = other.doorOtherTotal;
    latestCode = other.latestCode;
    colour = other.colour;
    zone = other.zone;
    recordColumn = other.recordColumn;
    delayCount = other.delayCount;
    criticalAlarm = other.criticalAlarm;
}

// Byte a becomes the most significant byte, and each argument is masked to 8 bits. For example,
// (1, 2, 3, 4) gives 0x01020304, and an argument of 300 contributes 300 & 0xFF = 44.
std::uint32_t Sensor::PackSerial(int a, int b, int c, int d) {
    return (static_cast<std::uint32_t>(a & 0xFF) << 24) |
           (static_cast<std::uint32_t>(b & 0xFF) << 16) |
           (static_cast<std::uint32_t>(c & 0xFF) << 8) | static_cast<std::uint32_t>(d & 0xFF);
}

void Sensor::SetName(std::string_view text) {
    // substr takes the whole text when it is shorter than 22 characters.
    name = std::string(text.substr(0, kMaxNameLength));
}

void Sensor::AssignColour() {
    const auto& colours = sensorContext().channelColours;
    // Channels 0 to 31 get a table entry; negative or larger channels keep their current colour.
    if (channelNumber >= 0 && static_cast<std::size_t>(channelNumber) < colours.size()) {
        colour = colours[static_cast<std::size_t>(channelNumber)];
    }
}

// --- type properties ----------------------------------------------------------

int Sensor::unitInterval() const {
    // A sensor without a unit is treated as having a 60-second interval.
    return unit != nullptr ? unit->interval : 60;
}

int Sensor::scale() const {
    return sensorTypeScale(type);
}

// The bound is in displayed units, so callers multiply it by scale() before comparing it with
// scaled values.
int Sensor::upperBound() const {
    return sensorTypeInfo(type, unitInterval()).upper;
}

int Sensor::lowerBound() const {
    return sensorTypeInfo(type, unitInterval()).lower;
}

// --- texts --------------------------------------------------------------------

std::string Sensor::TypeName() const {
    return sensorTypeInfo(type, unitInterval()).name;
}

std::string Sensor::LongTypeName() const {
    std::string text = TypeName();
    // A new-style repeater gets " XE" and an old-style one gets " XD".
    if (isRepeater(type)) text += newStyle != 0 ? " XE" : " XD";
    return text;
}

std::string Sensor::UnitText() const {
    return sensorTypeInfo(type, unitInterval()).unit;
}

std::string Sensor::SerialText() const {
    // Old style shows all four serial bytes. New style shows three, plus the stored type number as
    // a fourth field in test mode.
    if (newStyle == 0) {
        return format("%02d.%02d.%02d.%02d", serialByteA(), serialByteB(), serialByteC(),
                      serialByteD());
    }
    if (sensorContext().testMode != 0) {
        return format("%02d.%02d.%02d.%02d", serialByteA(), serialByteB(), serialByteC(),
                      storedNumber(type));
    }
    return format("%02d.%02d.%02d", serialByteA(), serialByteB(), serialByteC());
}

std::string Sensor::CalibrationText() const {
    return format("%d,%d,%d", calOffsetA, calOffsetB, calOffsetC);
}

std::string Sensor::ChannelText() const {
    // The channel is shown 1-based, so channel 0 prints as "  1"; an unallocated channel prints
    // "---".
    return channelNumber >= 0 ? format("%3d", channelNumber + 1) : std::string("---");
}

std::string Sensor::ZoneText() const {
    // Zone 0 prints as "---".
    return zone != 0 ? format("%3d", zone) : std::string("---");
}

std::string Sensor::DelayText() const {
    return format("%d", alarmDelay);
}

std::string Sensor::ValueText(int value) const {
    // Markers are handled first so that they never reach the number formatting.
    switch (value) {
        case ValueNoSignal:
            return kTextNoSignal;
        case ValueLow:
            return kTextLow;
        case ValueHigh:
            return kTextHigh;
        case ValueUnknown:
            return kTextUnknown;
        case ValueGap:
            return kTextGap;
        default:
            break;
    }
    // 64 bits so that the magnitude of the most negative int is representable.
    const long long magnitude = std::llabs(static_cast<long long>(value));
    // The sign is written separately because dividing the magnitude alone would lose it for values
    // between -99 and -1. With scale 100, -1234 gives "-12.34" and 5 gives "  0.05". With scale
    // 10, 253 gives " 25.3". Any other scale prints the value with "%5d".
    switch (scale()) {
        case 100:
            return format(value < 0 ? "-%2lld.%02lld" : "%3lld.%02lld", magnitude / 100,
                          magnitude % 100);
        case 10:
            return format(value < 0 ? "-%2lld.%lld" : "%3lld.%lld", magnitude / 10, magnitude % 10);
        default:
            return format("%5d", value);
    }
}

std::string Sensor::CodeText(ReadingCode code) {
    return ValueText(Convert(code));
}

std::string Sensor::CurrentValueText() {
    // A live unit shows the latest received code, or the open or closed text for a door; otherwise
    // the current code is shown.
    if (unit != nullptr && unit->live != 0) {
        if (type == SensorType::Door)
            return loadString(doorState != 0 ? str::DoorOpen : str::DoorClosed);
        return ValueText(Convert(latestCode));
    }
    return ValueText(Convert(currentCode));
}

// An XB recorder alarms on one channel only; the others have no limits to show.
std::string Sensor::HighLimitText() const {
    if (unit != nullptr && unit->unitType == UnitType::XB &&
        unit->lastAlarmChannel != channelNumber) {
        return critical(*this, kTextLow);
    }
    // For example, with an upper bound of 100 and scale 10, a high limit of 1000 or more shows "
    // ++++".
    const bool inRange = highLimit < upperBound() * scale();
    return critical(*this, inRange ? ValueText(highLimit) : std::string(kTextHigh));
}

std::string Sensor::LowLimitText() const {
    if (unit != nullptr && unit->unitType == UnitType::XB &&
        unit->lastAlarmChannel != channelNumber) {
        return critical(*this, kTextLow);
    }
    // A low limit at or below the lower bound times the scale shows " ----".
    const bool inRange = lowLimit > lowerBound() * scale();
    return critical(*this, inRange ? ValueText(lowLimit) : std::string(kTextLow));
}

std::string Sensor::FileMaxText() const {
    // A maximum at or above the upper bound times the scale shows the high marker.
    return fileMax >= upperBound() * scale() ? std::string(kTextHigh) : ValueText(fileMax);
}

std::string Sensor::FileMinText() const {
    // A minimum at or below the lower bound times the scale shows the low marker.
    return lowerBound() * scale() >= fileMin ? std::string(kTextLow) : ValueText(fileMin);
}

std::string Sensor::ViewMaxText() const {
    return viewMax >= upperBound() * scale() ? std::string(kTextHigh) : ValueText(viewMax);
}

std::string Sensor::ViewMinText() const {
    return lowerBound() * scale() >= viewMin ? std::string(kTextLow) : ValueText(viewMin);
}

std::string Sensor::FileMaxTimeText(const char* timeFormat) const {
    return formatLocalTime(timeFormat, fileMaxTime);
}

std::string Sensor::FileMinTimeText(const char* timeFormat) const {
    return formatLocalTime(timeFormat, fileMinTime);
}

std::string Sensor::ViewMaxTimeText(const char* timeFormat) const {
    return formatLocalTime(timeFormat, viewMaxTime);
}

std::string Sensor::ViewMinTimeText(const char* timeFormat) const {
    return formatLocalTime(timeFormat, viewMinTime);
}

std::string Sensor::FileAverageText() const {
    // The average is truncated toward zero before it is formatted, so 123.9 is shown as 123 in the
    // type's resolution.
    return ValueText(averageValue(fileAverage));
}

std::string Sensor::ViewAverageText() const {
    return ValueText(averageValue(viewAverage));
}

std::string Sensor::DumpText() const {
    return format("%s %s Chan:%d Status:%d %d %d", SerialText().c_str(), name.c_str(),
                  channelNumber, storedNumber(type), highLimit, lowLimit);
}

// --- the serialised record ------------------------------------------------------

void Sensor::Serialize(ArchiveWriter& archive) const {
    // The order of these writes is the record layout, and the reader below must consume the fields
    // in the same order.
    archive.writeWord(kRecordVersion);
    archive.writeDword(serialNumber);
    archive.writeWord(lowWord(storedNumber(type)));
    // An unallocated channel of -1 is stored as 0xFFFF.
    archive.writeWord(lowWord(channelNumber));
    archive.writeWord(lowWord(highLimit));
    archive.writeWord(lowWord(lowLimit));
    archive.writeString(name);
    archive.writeWord(lowWord(alarmDelay));
    archive.writeWord(lowWord(newStyle));
    archive.writeWord(lowWord(recordColumn));
    archive.writeWord(lowWord(zone));
    archive.writeWord(lowWord(criticalAlarm));
    archive.writeDword(colour);
}

// Every older version is read; fields a version does not carry keep their values.
void Sensor::Serialize(ArchiveReader& archive) {
    const std::uint16_t version = archive.readWord();
    // The version read is kept in loadedSchema.
    loadedSchema = version;
    serialNumber = archive.readDword();
    type = fromStoredNumber<SensorType>(archive.readWord());
    channelNumber = storedChannel(archive.readWord());
    // Limits are sign-extended, so negative limits survive the round trip.
    highLimit = signExtended(archive.readWord());
    lowLimit = signExtended(archive.readWord());
    // A damaged or foreign file may hold a longer description than a sensor has.
    SetName(archive.readString());
    alarmDelay = archive.readWord();
    // A version 0 record carries no style word, so newStyle keeps its current value.
    if (version >= 1) {
        // Only the low byte of the word is kept.
        newStyle = archive.readWord() & 0xFF;
    }
    // Record column, zone, critical flag and colour exist only in version 2 and later records.
    if (version >= 2) {
        recordColumn = storedChannel(archive.readWord());
        zone = archive.readWord() & 0xFF;
        criticalAlarm = archive.readWord() & 0xFF;
        colour = archive.readDword();
    }
}

}  // namespace vantor
