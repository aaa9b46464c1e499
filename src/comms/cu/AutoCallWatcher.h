#pragma once

#include <functional>
#include <string_view>

#include "base/Time.h"
#include "comms/CommResult.h"
#include "comms/ModemDialogue.h"
#include "comms/PortSession.h"
#include "model/Logger.h"

namespace vantor {

class AlarmHooks;
struct CommContext;

// The link of the automatic-modem window: a modem (in answer mode) or a radio link
// kept open for the automatic reading service, on which collection units call in.
// Each call becomes an alarm for the station's alarm handling. The window drives it
// from its two timers; everything here runs in the time it is given.
class AutoCallWatcher {
public:
    // The context and the alarm handling must outlive the watcher; the unit is copied.
    AutoCallWatcher(CommContext& context, const Logger& unit, AlarmHooks& alarms);

    // The port of the unit's connection is opened for calls (a modem on it put into
    // answer mode) and readied.
    CommResult OpenAutoWindow();
    // The 1300 ms timer: the port is reopened unless the window's first open failed,
    // and a modem is put into answer mode again at the start of every hour (the tick
    // that falls on minute 0, second 0).
    void OnAutoTimer(Time now);
    // The 1500 ms timer: every packet waiting on the port goes to OnAlarmCall. Returns
    // the alarms raised.
    int OnPollTimer(Time now);
    // A call validated and handed on as an alarm; false when the packet is no call.
    bool OnAlarmCall(std::string_view packet, Time now);
    // The user's Cancel: asked to confirm and checked for access; then automatic
    // reading is switched off and the port closed. True when the window may close.
    bool CancelAuto();

    // What the program decides: whether the user may stop automatic reading (the
    // password), and switching it off. Empty: allowed, nothing to switch.
    std::function<bool()> accessAllowed;
    std::function<void()> switchAutomaticReadingOff;

    PortSession& session() { return session_; }

private:
    CommContext& context_;
    AlarmHooks& alarms_;
    Logger unit_;
    PortSession session_;
    ModemDialogue modem_;
};

}  // namespace vantor
