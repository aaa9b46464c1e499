#include "monitoring/Heartbeat.h"

#include "base/LocalTime.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "model/Hint.h"
#include "model/Logdata.h"
#include "model/LoggerGroup.h"
#include "model/TextExport.h"
#include "shell/Settings.h"

namespace vantor {

namespace {

// The first tick of a new minute, after a tick late in the last one: a program that
// only ticks in the first seconds of each minute never gets there.
constexpr int kFirstSeconds = 10;
constexpr int kLastFirstSecond = 50;
constexpr int kAlarmScrollEvery = 4;

// The first time on the schedule not earlier than now; a due second that passed
// unseen (the program was busy) is skipped.
Time catchUp(Time next, Time now, Time repeat) {
    if (next >= now) return next;
    const Time steps = (now - next + repeat - 1) / repeat;
    return next + steps * repeat;
}

}  // namespace

Time Heartbeat::RepeatSeconds(int hours) {
    return hours <= 0 ? kTestModeRepeat : static_cast<Time>(hours) * 3600;
}

HeartbeatTick Heartbeat::Tick(Time now, Settings& settings, LoggerGroup& units,
                              const std::vector<Logdata*>& documentsOldestFirst,
                              Watchdog watchdog) {
    HeartbeatTick tick;
    const int second = localCalendar(now).tm_sec;
    if (second == lastSecond_) return tick;
    lastSecond_ = second;
    tick.ran = true;

    tick.status = loadString(str::TimeNow) +
                  formatLocalTime(DateFormat(true, settings.shortDateFormat).c_str(), now) +
                  formatLocalTime("  %H:%M:%S", now) + "   ";

    const bool pcRequests = settings.autoReadEnabled == kModePcRequests;
    if (pcRequests) {
        const Time repeat = RepeatSeconds(settings.autoReadHours);
        settings.nextAutoReadTime = catchUp(settings.nextAutoReadTime, now, repeat);
        if (settings.nextAutoReadTime - now < 1) {
            for (std::size_t i = 0; i < units.size(); ++i) units.at(i).timerEvent = 1;
            tick.readingsDue = true;
            settings.nextAutoReadTime += repeat;
        }
        // Counted after the due second's step, so that the status names the reading
        // that is coming and not the one just started.
        secondsToNextReading_ = static_cast<long>(settings.nextAutoReadTime - now);
        tick.secondsToNextReading = secondsToNextReading_;
    }

    tick.minuteBoundary = second < kFirstSeconds && !pastFirstSeconds_;
    for (Logdata* doc : documentsOldestFirst) {
        for (std::size_t i = 0; i < doc->unit.size(); ++i) ++doc->unit.at(i).secondsSinceReading;
        HeartbeatDocument work;
        work.doc = doc;
        work.alarmPass = tick.minuteBoundary;
        if (doc->unit.live != 0) {
            work.hint =
                second % kAlarmScrollEvery == 0 ? HintKind::AlarmScroll : HintKind::RedrawValues;
        }
        tick.documents.push_back(work);
    }

    if (pcRequests) {
        Time due = now + secondsToNextReading_;
        if (localCalendar(due).tm_sec % 2 != 0) --due;
        tick.status = formatString(
            str::NextDueStatus,
            {formatLocalTime("%d%b%y %H:%M", due), static_cast<long long>(secondsToNextReading_)});
    }
    if (watchdog.enabled) tick.status += " w";
    if (watchdog.windowKnown) tick.status += " wd";

    pastFirstSeconds_ = second <= kLastFirstSecond;
    return tick;
}

}  // namespace vantor
