#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Time.h"
#include "model/Hint.h"

namespace vantor {

class Logdata;
class LoggerGroup;
struct Settings;

// What one tick asks of the documents, oldest first.
struct HeartbeatDocument {
    Logdata* doc = nullptr;
    bool alarmPass = false;  // run the document's alarm pass now
    std::optional<HintKind> hint;  // for a live recording's views (14 or 15)
};

struct HeartbeatTick {
    bool ran = false;            // false: still the same clock second, nothing done
    std::string status;          // the text of the status bar's time pane
    long secondsToNextReading = 0;
    bool readingsDue = false;    // every collection unit was marked for reading
    bool minuteBoundary = false; // the once-a-minute work runs on this tick
    std::vector<HeartbeatDocument> documents;
};

// What the status text tells of the watchdog program.
struct HeartbeatWatchdog {
    bool enabled = false;      // " w"
    bool windowKnown = false;  // " wd"
};

// The once-a-second work of the main window's timer, without the timer: the time or
// the next scheduled reading for the status bar, the schedule of automatic readings
// (the PC requesting reads), the channels' seconds since their last reading, and
// which documents run their alarm pass or refresh their current readings.
class Heartbeat {
public:
    static constexpr int kModePcRequests = 2;
    static constexpr Time kTestModeRepeat = 300;

    // The repeat of the schedule: whole hours, or 300 s for an interval of 0.
    static Time RepeatSeconds(int hours);

    using Watchdog = HeartbeatWatchdog;

    // Called four times a second; does its work once per clock second. Moves the
    // settings' next reading time on and sets the units' timerEvent when a reading
    // falls due; counts a second on every channel of every document.
    HeartbeatTick Tick(Time now, Settings& settings, LoggerGroup& units,
                       const std::vector<Logdata*>& documentsOldestFirst, Watchdog watchdog = {});

    long secondsToNextReading() const { return secondsToNextReading_; }

private:
    int lastSecond_ = -1;
    // Starts true, so that the first alarm pass comes at the first minute boundary
    // actually seen, not on whichever tick happens to come first.
    bool pastFirstSeconds_ = true;
    long secondsToNextReading_ = 0;
};

}  // namespace vantor
