#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "base/Time.h"
#include "monitoring/AlarmRoute.h"
#include "monitoring/station/StationHooks.h"

namespace vantor {

class Clock;
class Logdata;
class SessionView;
struct CommContext;
struct Settings;

// Sends the waiting alarm of a document's unit out of the building: a page through
// the PC's modem ("COM port for Modem") when the "message service" is ASCII, TAP or
// UCP, and every extra route (e-mail, ...) added. An attempt tries each way that has
// not yet delivered this alarm; a way that delivered is not tried again on a retry,
// so nobody gets the same alarm twice. The unit's alarmToSend clears once every
// configured way delivered; until then the period between attempts doubles after an
// attempt in which a way failed (2, 4, ... 64, then an hour). A port that does not
// open is no failure of the page: that attempt leaves the period as it was. A station
// with neither a paging service nor a route sends nothing and the alarm keeps
// waiting.
class PendingAlarmSender {
public:
    // `context` gives the port table, settings, user and the program's callbacks; the
    // page's window is `view` ("Sending alarm"). `alarmSendPeriod` is the station's
    // period (AlarmEventHandler::alarmSendPeriod). All must outlive the sender.
    PendingAlarmSender(CommContext& context, SessionView& view, const Settings& settings,
                       int& alarmSendPeriod, const Clock& clock, StationHooks& hooks);

    // One more way out; not owned, must outlive the sender.
    void AddRoute(AlarmRoute& route) { routes_.push_back(&route); }

    // One attempt for the document's unit. Refused (false) while an attempt runs or
    // when there is no way to send; true when an attempt was made.
    bool SendPendingAlarm(Logdata& document);

    // What the routes are handed for the document: the page text, a subject, the
    // project and the recording's file name.
    static AlarmMessage MessageOf(Logdata& document);

    bool sendingAlarm = false;

private:
    // What has delivered the waiting alarm of one unit so far.
    struct Delivered {
        bool page = false;
        std::set<const AlarmRoute*> routes;
    };
    enum class Outcome { Delivered, Failed, NotTried };

    Outcome page(Logdata& document);
    bool everyWayDelivered(const Delivered& delivered) const;

    CommContext& context_;
    SessionView& view_;
    const Settings& settings_;
    int& alarmSendPeriod_;
    const Clock& clock_;
    StationHooks& hooks_;
    std::vector<AlarmRoute*> routes_;
    std::map<int, Delivered> delivered_;  // by the unit's serial number
};

}  // namespace vantor
