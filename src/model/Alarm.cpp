#include "model/Alarm.h"

#include <algorithm>

#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "base/LocalTime.h"
#include "base/Text.h"
#include "model/Logdata.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

constexpr const char* kEventTimeFormat = "%H:%M, %d %b";
constexpr Time kSecondsPerDay = 86400;
constexpr Time kSecondsPerHour = 3600;
constexpr Time kSecondsPerMinute = 60;

// Days, then hours and minutes each in two digits; the day and hour parts are left
// out when they are zero, keeping the column width with blanks.
std::string durationText(Time span) {
    const auto days = static_cast<long long>(span / kSecondsPerDay);
    const auto hours = static_cast<long long>(span % kSecondsPerDay / kSecondsPerHour);
    const auto minutes = static_cast<long long>(span % kSecondsPerHour / kSecondsPerMinute);
    if (days > 0) return format("%lldd %02lldhr:%02lldmin", days, hours, minutes);
    if (hours > 0) return format(" %02lldhr:%02lldmin", hours, minutes);
    return format("   %02lldmin", minutes);
}

}  // namespace

Alarm::Alarm(Time now) : raisedTime(now) {}

Alarm::Alarm(int port, int alarmKind, std::uint32_t serial, Sensor* sensor, Logdata* doc, Time now,
             const RecordCursor* at)
    : kind(alarmKind),
      channel(sensor != nullptr ? sensor->channelNumber : -1),
      serialNumber(serial),
      portNumber(port),
      document(doc),
      raisedTime(now) {
    if (doc != nullptr && doc->unit.live != 0) {
        // A live recording: the reading that just arrived, at the time it arrived.
        if (sensor != nullptr) value = sensor->Convert(sensor->latestCode);
    } else if (doc != nullptr) {
        // A recording being evaluated: the record being looked at.
        const RecordCursor record = at != nullptr ? *at : doc->viewCursor();
        raisedTime = record.time();
        if (sensor != nullptr) value = record.CurrentValue(*sensor);
    }
    // The sensor's flag is kept as it stands (a unit's set-up gives 128); every
    // reader takes any nonzero value as critical.
    if (kind == kAlarmKindAllSignalsLost) {
        critical = 1;
    } else if (sensor != nullptr) {
        critical = sensor->criticalAlarm;
    }
}

void Alarm::Serialize(ArchiveWriter& archive) const {
    archive.writeDword(serialNumber);
    archive.writeLong(channel);
    archive.writeLong(kind);
    archive.writeLong(value);
    archive.writeLong(reserved);
    archive.writeString(projectName);
    archive.writeString(fileName);
    archive.writeTime(raisedTime);
    archive.writeTime(endTime);
    archive.writeTime(acknowledgedTime);
    archive.writeLong(critical);
}

void Alarm::Serialize(ArchiveReader& archive) {
    serialNumber = archive.readDword();
    channel = archive.readLong();
    kind = archive.readLong();
    value = archive.readLong();
    reserved = archive.readLong();
    projectName = archive.readString();
    fileName = archive.readString();
    raisedTime = archive.readTime();
    endTime = archive.readTime();
    acknowledgedTime = archive.readTime();
    critical = archive.readLong();
}

// An open event is shown up to the reference time but stays open: reports are
// made again later, and the record's end is set only when its condition ends.
Alarm::EventTexts Alarm::FormatEvent(Time reference) const {
    const bool open = endTime == 0;
    const Time end = open ? reference : endTime;
    // A clock set back can put the end before the start; show no time rather than
    // a negative one.
    const Time span = std::max<Time>(0, end - raisedTime);

    EventTexts texts;
    texts.until = formatLocalTime(kEventTimeFormat, end);
    texts.duration = durationText(span);
    if (open) {
        texts.until += "->";
        texts.duration += "++";
    }
    texts.acknowledged =
        acknowledgedTime == 0 ? std::string("----") : formatLocalTime(kEventTimeFormat, acknowledgedTime);
    return texts;
}

}  // namespace vantor
