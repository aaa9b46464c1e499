#pragma once

#include <ctime>
#include <string>

#include "base/Time.h"

namespace vantor {

// Calendar fields of a time in the local time zone (TZ).
std::tm localCalendar(Time t);

// The time of local calendar fields (tm_isdst of -1 lets the zone decide).
Time fromLocalCalendar(std::tm fields);

// strftime of a time in local time, in the C locale's month and day names.
std::string formatLocalTime(const char* format, Time t);

}  // namespace vantor
