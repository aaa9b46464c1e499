#pragma once

#include <functional>
#include <vector>

#include "base/Time.h"
#include "model/DocumentEnvironment.h"

namespace vantor {

class Logdata;
class Sensor;

// What the live collection window does for its documents, apart from the link: every
// transmitter reading reaches the open live recordings that hold the transmitter, and
// each recording appends one record per interval on the PC's clock. The window's
// timer and packet handler call in; everything here runs in the time it is given.
class LiveCollector {
public:
    // What the collector needs of the link.
    struct Link {
        // The collection unit is told again to report every transmitter message.
        std::function<void()> renewReporting;
        // The port is closed (live collection stopped by the user).
        std::function<void()> closePort;
    };

    explicit LiveCollector(Link link);

    // A recording joins: its next record is due at the time of the record after its
    // last one, so a resumed recording keeps the phase of its file.
    void Add(Logdata& doc);
    // A recording leaves (closed, or already gone: it is only compared); false when it
    // was not collected here.
    bool Remove(const Logdata* doc);
    const std::vector<Logdata*>& documents() const { return documents_; }
    // When the next record of a collected recording is due.
    Time NextDue(const Logdata& doc) const;

    // The window's timer. At second 30 of a minute the unit's reporting is renewed
    // (a minute in which no tick falls on second 30 is not made up). Each recording
    // that records appends every record whose time has come, saved, the next one due
    // one interval later, so a PC that was busy for a while catches up and keeps the
    // phase. A clock set back by more than a minute makes a record due at once, stored
    // as a gap, and the recording goes on at its interval from the new time. Returns
    // the records appended.
    int OnLiveTimer(Time now, const DocumentEnvironment& env);

    // A transmitter reading (a decoded message and its second and event channels):
    // every collected recording, newest first, whose unit holds a sensor with the same
    // serial number takes the reading into it. Returns the sensors updated.
    int OnLiveReading(const Sensor& reading, const DocumentEnvironment& env);

    // The user stopped collection: the port closes. True when the window may close
    // too, that is when no live recording is left.
    bool StopLive();
    bool stopped() const { return stopped_; }

private:
    struct Schedule {
        Logdata* doc;
        Time nextDue;
        Time lastCheck;
    };
    // Only compared: the document may be gone.
    Schedule* scheduleOf(const Logdata* doc);
    const Schedule* scheduleOf(const Logdata* doc) const;
    static int catchUp(Schedule& schedule, Time now, const DocumentEnvironment& env);
    int takeReading(const Sensor& reading, const DocumentEnvironment& env);

    Link link_;
    std::vector<Logdata*> documents_;  // in the order they joined
    std::vector<Schedule> schedules_;
    bool stopped_ = false;
};

}  // namespace vantor
