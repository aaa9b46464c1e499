#pragma once

#include <optional>
#include <string>

#include "base/Time.h"
#include "sensors/UnitType.h"

namespace vantor {

// The arithmetic of the General Settings page of the recorder set-up sheet: how long
// the memory lasts, how much the portable printer prints, and how the interval and
// start choices move. Each rule here is the same for the window and the command line.

// Readings the recorder's memory holds: (32 - first data block) x 256, the data
// starting at block 6 on an XB and 4 on other units; an XC holds 4096, or 8192 from
// model code 80.
int RecorderCapacity(UnitType type, int modelByte);

// Channels sharing the memory: the channels in use (at least 1), 3 on an XB of
// version 100 or above, 1 on an XC.
int RecordingChannels(UnitType type, int serialPrefix, int channelsInUse);

// Minutes until the memory is full: (capacity x seconds per reading + 30) /
// (channels x 60), 60 when that comes to 0.
int TotalPeriodMinutes(int capacity, int secondsPerReading, int channels);

// "Total period": "%d days" from 8 days, "%d days %d hrs" from 3 days, "%d hrs %d
// min" from an hour, else "%d mins".
std::string TotalPeriodText(int totalMinutes);

// The range of the printer bar: from its step (10 per channel on an XB, capacity /
// 256 on an XC) up to a quarter of the memory.
struct PrintReadingsBar {
    int lowest = 1;
    int highest = 1;
};
PrintReadingsBar PrintBarRange(UnitType type, int capacity, int channels);

// One step of the printer bar (step +1 or -1): by the bar's lowest value, without
// wrapping; a value of 0 counts as 1.
int StepPrintReadings(int printReadings, int step, const PrintReadingsBar& bar);

// What the printout covers, from its length in seconds: "%d days %d hrs" from a day,
// "%d hrs %d min" from an hour, else "%d mins %d secs".
std::string PrintedPeriodText(long long seconds);

// The progress bar's share of the memory the printer covers: printReadings x 100 /
// (capacity / 4), rounded; nothing above 100.
std::optional<int> PrintProgressPercent(int printReadings, int capacity);

// One step of the interval bar (step +1 line up, -1 line down). In seconds an odd
// value is first made even (an XB raises it, an XC lowers it) and then moves by 2
// within 4..60 on an XB, 2..60 on an XC; in minutes it moves by 1 within 1..180.
// Past either end the value wraps to the other.
int StepRecordingInterval(int value, bool secondsMode, UnitType type, int step);

// The interval when "Seconds" is chosen: even on an XC (at least 2), at least 4 on an
// XB, and 20 for a value of 60 or more.
int IntervalInSeconds(int value, UnitType type);

// Whether the start "&Now" and "&Later" may be chosen: not for an interval of more
// than an hour, which starts on the hour.
bool StartNowOrLaterAllowed(int intervalValue, bool secondsMode);

// "On the &Hour": the local time now less its minutes, plus one hour (the seconds stay).
Time OnTheHour(Time now);

// How far ahead a recording may be set to start: 4 hours 15 minutes on an XC, 31 days
// on an XB.
Time AllowedStartDelay(UnitType type);

}  // namespace vantor
