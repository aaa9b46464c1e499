/*
 * Decides whether the station pages by modem and, only for such a station, writes the send
 * countdown into the "Alarms" window's title.
 */
#include "monitoring/station/StationHooks.h"

#include "base/LocalTime.h"
#include "monitoring/paging/AlarmSendPeriod.h"
#include "monitoring/paging/PageAlarm.h"
#include "shell/Settings.h"

namespace vantor {

bool PagesByModem(const Settings& settings) {
    return MessageServiceOf(settings.messageService).has_value();
}

void ShowSendCountdown(const Settings& settings, int alarmSendPeriod, Time now,
                       const StationHooks& hooks) {
    // A closed window or an empty hook ends it here; the title uses the current local minute.
    if (!PagesByModem(settings) || !hooks.windowOpen()) return;
    hooks.title(AlarmSendCountdownTitle(alarmSendPeriod, localCalendar(now).tm_min));
}

}  // namespace vantor
