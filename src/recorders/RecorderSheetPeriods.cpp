/*
 * Holds the arithmetic of the recorder set-up sheet as stateless functions of unit type, model
 * byte, serial prefix and page values: memory capacity and the channels sharing it, the total and
 * printed periods and their texts, the printer bar's range and steps, interval stepping and
 * conversion, and the allowed start times. RecorderSheet feeds them its pages' values, and the
 * texts come from formatString.
 */
#include "recorders/RecorderSheetPeriods.h"

#include <algorithm>
#include <cstdlib>

#include "base/LocalTime.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"

namespace vantor {

namespace {

constexpr int kBlockSize = 256;
constexpr int kMemoryBlocks = 32;
constexpr int kMinutesPerDay = 1440;
constexpr long long kSecondsPerDay = 86400;

// a x b / c rounded half away from zero; -1 when c is 0 (as the progress control has
// always been fed).
long long mulDiv(long long a, long long b, long long c) {
    // Example: 1000 x 100 / 1664 is (100000 + 832) / 1664, which gives 60.
    if (c == 0) return -1;
    const long long product = a * b;
    const long long half = std::llabs(c) / 2;
    const bool negative = (product < 0) != (c < 0);
    return (std::llabs(product) + half) / std::llabs(c) * (negative ? -1 : 1);
}

int wrapped(int value, int lowest, int highest) {
    // Past either end the value jumps to the other end.
    if (value > highest) return lowest;
    if (value < lowest) return highest;
    return value;
}

}  // namespace

int RecorderCapacity(UnitType type, int modelByte) {
    // Data starts at block 6 on an XB, giving (32 - 6) x 256 = 6656 readings; on other non-XC
    // units 28 x 256 = 7168.
    if (type == UnitType::XC) return modelByte >= 80 ? 8192 : 4096;
    const int firstDataBlock = type == UnitType::XB ? 6 : 4;
    return (kMemoryBlocks - firstDataBlock) * kBlockSize;
}

int RecordingChannels(UnitType type, int serialPrefix, int channelsInUse) {
    if (type == UnitType::XC) return 1;
    // A serial prefix above 99 always shares memory among three channels; otherwise at least one
    // counts.
    if (serialPrefix > 99) return 3;
    return std::max(channelsInUse, 1);
}

int TotalPeriodMinutes(int capacity, int secondsPerReading, int channels) {
    // The 30 added seconds round to the nearest minute: 6656 readings at 600 s on one channel give
    // 66560 minutes; a zero result is shown as 60.
    const long long minutes = (static_cast<long long>(capacity) * secondsPerReading + 30) /
                              (std::max(channels, 1) * 60LL);
    return minutes == 0 ? 60 : static_cast<int>(minutes);
}

std::string TotalPeriodText(int totalMinutes) {
    const long long minutes = totalMinutes;
    const long long days = minutes / kMinutesPerDay;
    // 66560 minutes is 46 days, shown in days only; three to seven days add hours, and shorter
    // periods show hours and minutes or minutes.
    if (days >= 8) return formatString(str::DaysFormat, {days});
    if (days >= 3) return formatString(str::DaysHoursFormat, {days, minutes / 60 % 24});
    if (minutes / 60 > 0)
        return formatString(str::HoursMinutesFormat, {minutes / 60, minutes % 60});
    return formatString(str::MinutesFormat, {minutes});
}

PrintReadingsBar PrintBarRange(UnitType type, int capacity, int channels) {
    // An XC's step is capacity / 256, e.g. 8192 gives 32; other units step by 10 per channel; the
    // top is always a quarter of the memory.
    const int lowest = type == UnitType::XC ? capacity / kBlockSize : channels * 10;
    return {std::max(lowest, 1), capacity / 4};
}

int StepPrintReadings(int printReadings, int step, const PrintReadingsBar& bar) {
    // Steps by the bar's lowest value, e.g. 32 up one gives 64; a top below the lowest is raised
    // to it.
    const int value = std::max(printReadings, 1) + step * bar.lowest;
    return std::clamp(value, bar.lowest, std::max(bar.highest, bar.lowest));
}

std::string PrintedPeriodText(long long seconds) {
    if (seconds >= kSecondsPerDay) {
        return formatString(str::DaysHoursFormat,
                            {seconds / kSecondsPerDay, seconds % kSecondsPerDay / 3600});
    }
    if (seconds >= 3600)
        return formatString(str::HoursMinutesFormat, {seconds / 3600, seconds % 3600 / 60});
    return formatString(str::MinsSecsFormat, {seconds / 60, seconds % 60});
}

std::optional<int> PrintProgressPercent(int printReadings, int capacity) {
    // The share is of the quarter the count may fill; above 100 it gives nothing, and a capacity
    // under 4 gives -1.
    const long long percent = mulDiv(printReadings, 100, capacity / 4);
    if (percent > 100) return std::nullopt;
    return static_cast<int>(percent);
}

int StepRecordingInterval(int value, bool secondsMode, UnitType type, int step) {
    // Minutes wrap in 1..180, so 180 up one becomes 1.
    if (!secondsMode) return wrapped(value + step, 1, 180);
    const bool xc = type == UnitType::XC;
    // Seconds move in even steps: an odd value is rounded down on an XC and up elsewhere, e.g. XB
    // 5 up one gives 8, within 2..60 on an XC and 4..60 otherwise.
    if (value % 2 != 0) value += xc ? -1 : 1;
    return wrapped(value + 2 * step, xc ? 2 : 4, 60);
}

int IntervalInSeconds(int value, UnitType type) {
    if (type == UnitType::XC) {
        value = std::max(value - value % 2, 2);
    } else {
        value = std::max(value, 4);
    }
    // Sixty seconds or more falls back to 20.
    return value >= 60 ? 20 : value;
}

bool StartNowOrLaterAllowed(int intervalValue, bool secondsMode) {
    return secondsMode || intervalValue <= 60;
}

Time OnTheHour(Time now) {
    // Goes forward an hour less the local minutes past it: 10:25:00 gives 11:00:00.
    return now - localCalendar(now).tm_min * 60LL + 3600;
}

Time AllowedStartDelay(UnitType type) {
    // An XC may start up to 4 h 15 min (15300 s) ahead; other units up to 31 days.
    if (type == UnitType::XC) return (4 * 60 + 15) * 60;
    return 31 * kSecondsPerDay;
}

}  // namespace vantor
