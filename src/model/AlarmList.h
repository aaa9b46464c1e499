#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Alarm.h"

namespace vantor {

class User;

// An ordered list of alarms, oldest first, owning its records. A list body is its
// records followed by a terminator record (kind 0) written in full.
class AlarmList {
public:
    static constexpr std::uint16_t kSchema = 1;

    virtual ~AlarmList() = default;

    Alarm& AddAlarm(std::unique_ptr<Alarm> alarm);
    void RemoveAllAlarms();

    // From the tail: the first alarm of `channel` raised at or before `time`.
    Alarm* FindLatest(std::int32_t channel, Time time);

    std::size_t size() const { return alarms_.size(); }
    bool empty() const { return alarms_.empty(); }
    Alarm& at(std::size_t i) { return *alarms_[i]; }
    const Alarm& at(std::size_t i) const { return *alarms_[i]; }

    // `now` is the raised time of the terminator record.
    void Serialize(ArchiveWriter& archive, Time now) const;
    void Serialize(ArchiveReader& archive);

private:
    std::vector<std::unique_ptr<Alarm>> alarms_;
};

// The alarms found in one recording's data; stored in its document file.
class DocAlarmList : public AlarmList {
public:
    static constexpr const char* kClassName = "DocAlarmList";
};

// The station-wide log of alarms and events, kept in the file "vt.ala" of the App
// Directory: a format word 31, then the list body.
class AppAlarmList : public AlarmList {
public:
    static constexpr const char* kClassName = "AppAlarmList";
    static constexpr const char* kFileName = "vt.ala";
    static constexpr std::uint16_t kFormatWord = 31;

    // Writes the file (atomically); "Cannot save file %s" with the path on failure.
    bool SaveToFile(const std::string& appDirectory, Time now, User& user) const;
    // Empties the list, then reads the file; a missing or unreadable file leaves the
    // list empty without a message. False when the file is there but unreadable.
    bool LoadFromFile(const std::string& appDirectory);
};

}  // namespace vantor
