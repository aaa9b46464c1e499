#pragma once

#include <cstdint>
#include <string>

#include "base/StringId.h"
#include "base/Time.h"
#include "sensors/ReadingCode.h"

namespace vantor {

class ArchiveReader;
class ArchiveWriter;
class Logdata;
class RecordCursor;
class Sensor;

// Alarm kinds: the string-table number of the text shown for the alarm.
inline constexpr int kAlarmKindAlarm = str::ChannelAlarm;           // "Alarm : "
inline constexpr int kAlarmKindTimer = str::TimerEvent;             // "Timer : "
inline constexpr int kAlarmKindFailedReading = str::FailedReading;  // "Failed Reading"
inline constexpr int kAlarmKindAllSignalsLost = str::AllSignalsLost;
inline constexpr int kAlarmKindRepeaterLost = str::RepeaterLost;
inline constexpr int kAlarmKindTest = str::TestEvent;
inline constexpr int kAlarmKindCall252 = 5;  // a unit's call with code 252
inline constexpr int kAlarmKindEnd = 0;      // the list terminator only

// One alarm or event: a channel outside its limits, all signals of a unit lost, a
// unit that called in, a scheduled or failed reading.
class Alarm {
public:
    // The list terminator: kind 0, no channel, no value, raised now.
    explicit Alarm(Time now = 0);

    // An event of a unit (`serial`), of one of its channels or none, found in a
    // document or none. With a live document the value is the channel's latest
    // reading; with another document, the reading and time of the record `at` (the one
    // the document's views point at when none is given).
    Alarm(int port, int alarmKind, std::uint32_t serial, Sensor* sensor, Logdata* doc, Time now,
          const RecordCursor* at = nullptr);

    // The record: serial number, channel, kind, value, reserved, project name, file
    // name, raised, end and acknowledged times, critical.
    void Serialize(ArchiveWriter& archive) const;
    void Serialize(ArchiveReader& archive);

    // The texts of an event report: until, duration and acknowledgement. An open
    // event (endTime 0) is shown up to `reference` with "->" and "++"; the alarm itself
    // is not changed.
    struct EventTexts {
        std::string until;
        std::string duration;
        std::string acknowledged;
    };
    EventTexts FormatEvent(Time reference) const;

    std::int32_t kind = kAlarmKindEnd;
    std::int32_t channel = -1;
    std::int32_t critical = 0;
    std::int32_t value = ValueNoSignal;
    std::int32_t reserved = 0;
    std::uint32_t serialNumber = 0;
    int portNumber = 0;           // not stored
    Logdata* document = nullptr;  // not owned, not stored
    std::string fileName;
    std::string projectName;
    std::string valueText;    // not stored
    std::string description;  // not stored
    Time raisedTime = 0;
    Time endTime = 0;
    Time acknowledgedTime = 0;
};

}  // namespace vantor
