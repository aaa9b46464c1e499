#pragma once

#include <string>

namespace vantor {

// The minutes between attempts at sending a waiting alarm after one more attempt
// failed: doubled while below an hour, an hour from then on (so 2 grows 4, 8, 16, 32,
// 64, 60, 60).
int NextAlarmSendPeriod(int minutes);

// Whether an attempt is due at `minute` (0-59) of the hour: a period of 0 at once,
// otherwise at the minutes it divides (periods of 60 and 64 at minute 0 only).
bool AlarmSendDue(int period, int minute);

// The "Alarms" window's title while an alarm waits: "Alarm will be sent soon..." for
// period 0, otherwise the minutes left until the next minute the period divides.
std::string AlarmSendCountdownTitle(int period, int minute);

}  // namespace vantor
