#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Time.h"
#include "monitoring/station/StationHooks.h"

namespace vantor {

class Alarm;
class AppAlarmList;
class Clock;
class Logdata;
class User;
struct Settings;

// The station's single handler of alarm events: a document's "All signals lost", a
// collection unit's alarm call and a scheduled reading. An event without a document
// first gets one by reading its unit; the event is completed from that document and,
// when somebody is watching the station (automatic reading on, several documents
// open or the "Alarms" window open), logged in the station list and written to
// "vt.ala" at once.
//
// Not re-entrant: an event that arrives while one is handled (for example an alarm
// call during the reading of the unit) is dropped.
class AlarmEventHandler {
public:
    // The list, settings, user, clock and hooks must outlive the handler. The list is
    // saved into `appDirectory`.
    AlarmEventHandler(AppAlarmList& stationAlarms, std::string appDirectory,
                      const Settings& settings, User& user, const Clock& clock,
                      StationHooks& hooks);

    void HandleAlarmEvent(std::unique_ptr<Alarm> event);

    // The file name an alarm of a document shows: the title up to its first "." (a
    // leading "." does not count), then ".vtd".
    static std::string AlarmFileName(const std::string& documentTitle);

    // Minutes between attempts at sending a waiting alarm; 0 = nothing ever waited.
    // The documents' alarm pass and the sender share it.
    int alarmSendPeriod = 0;
    bool handlingEvent = false;
    std::uint32_t currentSerialNumber = 0;
    std::uint32_t lastEventSerialNumber = 0;
    Time lastEventTime = 0;
    // The port of the event's call, for the reading of its unit; 0 outside a reading.
    int portOverride = 0;

private:
    // Whether the station list takes the event: someone watches the station.
    bool stationWatched() const;
    void logInStation(std::unique_ptr<Alarm> record);

    AppAlarmList& stationAlarms_;
    std::string appDirectory_;
    const Settings& settings_;
    User& user_;
    const Clock& clock_;
    StationHooks& hooks_;
};

}  // namespace vantor
