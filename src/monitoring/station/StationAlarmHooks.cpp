/*
 * Connects a document's alarm pass to the station: each AlarmHooks call is passed straight on,
 * events to the event handler, beeps and the countdown to the program's StationHooks, and a
 * waiting alarm to the sender. The send period is the handler's own field, read and written
 * directly with no copy kept here.
 */
#include "monitoring/station/StationAlarmHooks.h"

#include <utility>

#include "base/Clock.h"
#include "model/Alarm.h"
#include "monitoring/station/AlarmEventHandler.h"
#include "monitoring/station/PendingAlarmSender.h"
#include "monitoring/station/StationHooks.h"

namespace vantor {

StationAlarmHooks::StationAlarmHooks(AlarmEventHandler& handler, PendingAlarmSender& sender,
                                     const Settings& settings, const Clock& clock,
                                     StationHooks& hooks)
    : handler_(handler), sender_(sender), settings_(settings), clock_(clock), hooks_(hooks) {}

void StationAlarmHooks::beepInformation() {
    // An empty beep hook is skipped, so a program without sound just does nothing.
    if (hooks_.beepInformation) hooks_.beepInformation();
}

void StationAlarmHooks::beepExclamation() {
    if (hooks_.beepExclamation) hooks_.beepExclamation();
}

void StationAlarmHooks::handleAlarmEvent(std::unique_ptr<Alarm> event) {
    handler_.HandleAlarmEvent(std::move(event));
}

int StationAlarmHooks::alarmSendPeriod() const {
    return handler_.alarmSendPeriod;
}

void StationAlarmHooks::setAlarmSendPeriod(int minutes) {
    handler_.alarmSendPeriod = minutes;
}

// The document is not looked at: the countdown depends only on the station's period and the
// current time.
void StationAlarmHooks::alarmWaiting(Logdata&) {
    ShowSendCountdown(settings_, handler_.alarmSendPeriod, clock_.now(), hooks_);
}

void StationAlarmHooks::startAlarmSend(Logdata& document) {
    // The sender's result is dropped, so a refused attempt leaves the alarm waiting without any
    // sign here.
    sender_.SendPendingAlarm(document);
}

}  // namespace vantor
