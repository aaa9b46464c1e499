#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/Time.h"
#include "sensors/ReadingCode.h"
#include "sensors/SensorContext.h"
#include "sensors/SensorTypes.h"
#include "sensors/SensorUnit.h"

namespace vantor {

class ArchiveReader;
class ArchiveWriter;

// One measuring channel: a radio transmitter, one input of a multi-input
// transmitter, or one channel of a cable recorder. It carries the channel's
// identity, type, allocation, description, alarm settings, its latest readings and
// statistics, and owns every conversion from raw reading to code, value and text.
//
// Texts are Latin-1 bytes. Values are scaled integers in the type's resolution (see
// SensorTypes.h); the markers of ReadingCode.h stand for readings that are not
// measurements.
class Sensor {
public:
    static constexpr const char* kClassName = "Sensor";
    static constexpr std::uint16_t kSchema = 1;
    static constexpr std::uint16_t kRecordVersion = 2;
    static constexpr std::size_t kMaxNameLength = 22;
    static constexpr const char* kDefaultName = "N";

    Sensor() = default;

    // Copies follow the copy rule: identity, description, type, alarm settings,
    // calibration, codes, colour and record column, but not the channel number, the
    // owning unit, R6 or the statistics.
    Sensor(const Sensor& other);
    Sensor& operator=(const Sensor& other);

    // A move relocates the whole object, R6 and the statistics included.
    Sensor(Sensor&& other) noexcept = default;
    Sensor& operator=(Sensor&& other) noexcept = default;

    // A channel of a unit: takes its statistics times from the unit's start, its
    // colour from its channel, and is new style when serial byte b is above 9.
    Sensor(const SensorUnit* owner, int channel, std::uint32_t serial, SensorType sensorType,
           int high, int low, int delay);

    // Decodes a transmitter message (old style "?Q...", new style "qq..."). A
    // message that fails a check gives a default sensor (serial number 0, type 0).
    static Sensor Decode(std::string_view message);

    // --- identity -------------------------------------------------------------
    int serialByteA() const { return static_cast<int>((serialNumber >> 24) & 0xFF); }
    int serialByteB() const { return static_cast<int>((serialNumber >> 16) & 0xFF); }
    int serialByteC() const { return static_cast<int>((serialNumber >> 8) & 0xFF); }
    int serialByteD() const { return static_cast<int>(serialNumber & 0xFF); }
    static std::uint32_t PackSerial(int a, int b, int c, int d);

    void SetName(std::string_view text);  // keeps the first 22 characters
    void AssignColour();                  // colour of the channel, channels 0 and above

    // --- type properties ------------------------------------------------------
    int scale() const;
    int upperBound() const;  // displayed units
    int lowerBound() const;

    // --- texts ----------------------------------------------------------------
    std::string TypeName() const;
    std::string LongTypeName() const;  // with " XD" / " XE" for repeaters
    std::string UnitText() const;
    std::string SerialText() const;
    std::string CalibrationText() const;
    std::string ChannelText() const;
    std::string ZoneText() const;
    std::string DelayText() const;
    std::string ValueText(int value) const;
    std::string CodeText(ReadingCode code);
    std::string CurrentValueText();
    std::string HighLimitText() const;
    std::string LowLimitText() const;
    std::string FileMaxText() const;
    std::string FileMinText() const;
    std::string ViewMaxText() const;
    std::string ViewMinText() const;
    std::string FileMaxTimeText(const char* timeFormat) const;
    std::string FileMinTimeText(const char* timeFormat) const;
    std::string ViewMaxTimeText(const char* timeFormat) const;
    std::string ViewMinTimeText(const char* timeFormat) const;
    std::string FileAverageText() const;
    std::string ViewAverageText() const;
    std::string DumpText() const;  // diagnostic dump

    // --- conversions ----------------------------------------------------------
    // Code to value. A type below 1 is first set to 1.
    int Convert(ReadingCode code);

    // 8-bit cable-recorder readings.
    ReadingCode ByteToCode(int reading) const;
    int ByteToValue(int reading) const;
    int ValueToByte(int value) const;
    int RecorderCalibration(int code) const;

    // Code of a PT100 transmitter from its reading bytes and corrections.
    ReadingCode PT100Code(int hi, int lo, int e, int f) const;

    // Takes the reading of the last decoded message (rawBytes) into currentCode and
    // latestCode. Returns 1 when a reading was taken, 0 when it was ignored.
    int UpdateReading();

    // Reception while recording live: each record written counts as an empty
    // interval when the channel heard nothing (code 8), otherwise as a received
    // reading. The counters belong to the channel's place in a recording, so the
    // copy rule leaves them out.
    void CountInterval(ReadingCode written);
    void ClearReceptionCounters();

    // The alarm state machine: feeds one reading (or, live, the latest one) and
    // returns 1 when an alarm was raised, -1 when one ended, else 0.
    int TestAlarm(bool liveCall, int reading);
    // The user acknowledges the alarm: alarm becomes acknowledged, ended becomes normal.
    void Acknowledge();
    int alarmState() const { return alarmStatus & kAlarmStateMask; }

    static constexpr std::uint8_t kAlarmStateMask = 0x3F;
    static constexpr std::uint8_t kAlarmAboveHigh = 0x40;  // last excursion above the high limit
    static constexpr std::uint8_t kAlarmNoSignal = 0x80;

    static double PT100Degrees(int index);
    static int PT100Index(double degrees);

    // --- the serialised record --------------------------------------------------
    void Serialize(ArchiveWriter& archive) const;
    void Serialize(ArchiveReader& archive);

    // --- fields ---------------------------------------------------------------
    std::array<std::uint8_t, 7> rawBytes{};
    std::uint32_t serialNumber = 0;
    int channelNumber = -1;
    int recordColumn = -1;
    int seenInSearch = 0;
    int valid = 1;
    int warningFlag = 0;
    SensorType type = SensorType::NotUsed;
    int newStyle = 1;
    int repeatedFlag = 0;
    int zone = 1;
    int criticalAlarm = 0;
    std::string name = kDefaultName;
    std::uint8_t doorCounterPrev = 0;
    std::uint8_t doorTotalPrev = 0;
    std::uint8_t doorState = 0;
    int loadedSchema = 0;
    const SensorUnit* unit = nullptr;
    std::shared_ptr<Sensor> secondChannel;  // external probe of the same transmitter
    std::shared_ptr<Sensor> eventChannel;   // door / count input of the same transmitter
    std::string extraText;
    ReadingCode currentCode = kCodeNoSignal;
    std::uint16_t doorOtherTotal = 0;
    ReadingCode latestCode = kCodeNoSignal;
    int calOffsetSpare = 0;
    int calOffsetA = 0;  // recorder readings 170..252, and the one offset of an XC
    int calOffsetB = 0;  // 85..169
    int calOffsetC = 0;  // 2..84
    std::array<int, 7> recorderCalValues{};
    std::array<std::uint8_t, 7> recorderCalCodes{};
    std::uint32_t colour = kColourUnassigned;
    int fileMax = ValueNoSignal;
    int fileMin = ValueNoSignal;
    int highLimit = 80;
    int lowLimit = 0;
    int alarmDelay = 10;
    Time fileMaxTime = 0;
    Time fileMinTime = 0;
    double fileAverage = 0.0;
    double viewAverage = 0.0;
    std::uint8_t alarmStatus = 0;
    int delayCount = 0;
    int peakValue = ValueNoSignal;
    int scaleStep = 0;
    int viewMaxScaled = 0;
    int viewMinScaled = 0;
    int viewMax = ValueNoSignal;
    int viewMin = ValueNoSignal;
    Time viewMaxTime = 0;
    Time viewMinTime = 0;
    std::uint32_t secondsSinceReading = 0;
    std::uint32_t receivedReadings = 0;
    std::uint32_t emptyIntervals = 0;

private:
    void copyFrom(const Sensor& other);
    int unitInterval() const;
};

}  // namespace vantor
