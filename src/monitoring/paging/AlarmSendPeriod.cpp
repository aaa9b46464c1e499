/*
 * Times retries of a waiting alarm in minutes of the hour. The period doubles until it reaches an
 * hour, an attempt is due at minutes it divides, and the title counts down to the next one.
 */
#include "monitoring/paging/AlarmSendPeriod.h"

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"

namespace vantor {

namespace {
constexpr int kHour = 60;
}

int NextAlarmSendPeriod(int minutes) {
    return minutes >= kHour ? kHour : 2 * minutes;
}

bool AlarmSendDue(int period, int minute) {
    return period == 0 || minute % period == 0;
}

std::string AlarmSendCountdownTitle(int period, int minute) {
    if (period == 0) return loadString(str::AlarmSendSoon);
    // Period 8 at minute 13 leaves 8 − 5 = 3 minutes.
    return formatString(str::AlarmSendIn, {period - minute % period});
}

}  // namespace vantor
