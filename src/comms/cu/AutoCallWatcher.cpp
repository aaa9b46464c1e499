// A collection unit calling the automatic window through the modem:
//   modem "RING" "RING" "CONNECT 9600"       (answered after two rings)
//   CU    71 71 39 39 39 39 39 12 34 12 34 05 05 ...    channel 5 of unit 0x1234 in alarm

#include "comms/cu/AutoCallWatcher.h"

#include <ctime>
#include <string>

#include "base/LocalTime.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "comms/CommContext.h"
#include "comms/CommSettings.h"
#include "comms/Preamble.h"
#include "comms/cu/CuAlarmCall.h"
#include "comms/cu/CuReporting.h"
#include "model/Alarm.h"
#include "model/AlarmHooks.h"

namespace vantor {

// session_ is bound to unit_, the watcher's own copy, which is declared before it and so already
// exists; the copy is filled in here, so the session and the modem dialogue read the given unit's
// values.
AutoCallWatcher::AutoCallWatcher(CommContext& context, const Logger& unit, AlarmHooks& alarms)
    : context_(context), alarms_(alarms), session_(context, unit_), modem_(session_) {
    unit_.CopyFrom(unit);
}

CommResult AutoCallWatcher::OpenAutoWindow() {
    // A watcher cancelled earlier starts over, and the unit's connection kind becomes the link
    // kind that the opening, the preamble and the sync go by.
    session_.setCancelCode(CommResult::Ok);
    context_.settings.linkKind = unit_.connection;
    if (const CommResult opened = modem_.OpenLinkForCalls(); opened != CommResult::Ok)
        return opened;
    SendPreamble(session_);
    // Wait 0 readies the lines and purges receive without awaiting anything; the result is not
    // used.
    SyncWithUnit(session_, 0);
    return CommResult::Ok;
}

void AutoCallWatcher::OnAutoTimer(Time now) {
    if (!session_.portOk()) return;  // told once; the window stays idle
    if (modem_.OpenLinkForCalls() != CommResult::Ok) return;
    const std::tm at = localCalendar(now);
    // Only a tick whose local time is exactly minute 0, second 0 re-initialises the modem.
    if (session_.onModemPort() && at.tm_min == 0 && at.tm_sec == 0) modem_.InitModem();
}

int AutoCallWatcher::OnPollTimer(Time now) {
    if (session_.link() == nullptr) return 0;
    int raised = 0;
    // Each packet that parses as a call adds 1.
    for (const std::string& packet : PollPackets(session_)) raised += OnAlarmCall(packet, now);
    return raised;
}

bool AutoCallWatcher::OnAlarmCall(std::string_view packet, Time now) {
    const std::optional<CuAlarmCall> call = ParseAlarmCall(packet);
    if (!call) return false;
    alarms_.handleAlarmEvent(AlarmOf(*call, session_.comNumber(), now));
    return true;
}

bool AutoCallWatcher::CancelAuto() {
    if (!context_.user.askYesNo(loadString(str::CancelAutomaticReading))) return false;
    if (accessAllowed && !accessAllowed()) return false;
    // The cancel code is set before the port closes, so any wait running on the session ends as
    // Cancelled.
    session_.setCancelCode(CommResult::Cancelled);
    if (switchAutomaticReadingOff) switchAutomaticReadingOff();
    session_.ClosePort(true);
    return true;
}

}  // namespace vantor
