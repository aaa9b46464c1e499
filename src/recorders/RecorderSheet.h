#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "base/Time.h"

namespace vantor {

class Logger;
class Sensor;
class User;

// "General Settings": how and when the recorder records, and its printer.
struct GeneralSettingsPage {
    int printReadings = 0;  // how many of the latest readings the portable printer prints
    Time recordingStart = 0;
    int valueRecorded = -1;    // 0 at regular times, 1 the maximum, 2 the minimum of the period
    std::string operatorText;  // at most 23 characters
    bool printout = false;     // "Printout Required?" (an XC: a listing instead of a graph)
    int whenFull = -1;         // 0 stop recording, 1 overwrite the oldest data
    int startChoice = 0;       // kStartNow, kStartOnTheHour or kStartLater
    int secondsMode = -1;      // 0 minutes, 1 seconds
    int intervalValue = -1;    // the interval in the chosen unit
    bool internalUsed = false;
    bool externalUsed = false;
    bool doorUsed = false;
    std::string description;  // the XC's description, at most 22 characters
};

inline constexpr int kStartNow = 0;
inline constexpr int kStartOnTheHour = 1;
inline constexpr int kStartLater = 2;

// "Internal Sensor", "External Sensor", "Door / Event Sensor" (XB only).
struct SensorTypePage {
    int sensorType = 0;       // the type code; 0 not used
    std::string description;  // the channel's name, at most 22 characters
};

// "Alarms": one pair of limits for the alarm channel, on the limits thermometer (whose
// names the values keep), with a preset, the delay, and the channel they work with.
struct RecorderAlarmsPage {
    static constexpr int kFrozen = 0;
    static constexpr int kChilled = 1;
    static constexpr int kOther = 2;
    static constexpr int kNoAlarms = 3;

    bool highEdited = false;  // the high limit was typed
    int scaleTop = 100;
    int scaleBottom = -50;
    int highValue = 80;
    int lowValue = 20;
    bool decimalMode = false;
    int preset = kOther;
    int delayMinutes = 10;  // 0..240
    int sensorType = 0;     // the type of the alarm channel
    int alarmChannel = -1;  // 0 internal, 1 external, 2 door / event
    bool externalLeds = false;
};

// The values of the recorder set-up sheet and the rules that move them between the
// sheet and the unit, without any window: the window's pages show these values, and
// the command line uses them as they are. The unit's first three channels are the
// internal, external and door / event channels (the last two may be missing).
class RecorderSheet {
public:
    explicit RecorderSheet(Logger& unit) : unit_(unit) {}

    // The sheet from the unit. An external PT100 makes the external channel the alarm
    // channel of the unit as well.
    void Load();

    // The unit from the sheet; `setupChanged` is set when a value that reaches the
    // unit differs from what it held.
    void WriteBack();

    // The checks before the settings are sent: the access password (`passwordAccepted`,
    // none when empty), then, with at least one channel, "All settings correct to send
    // to recorder?"; without one "No channels set". True when the set-up may be sent.
    bool Finish(User& user, const std::function<bool()>& passwordAccepted = {}) const;

    // --- the General Settings page ------------------------------------------------
    // The interval bar: step +1 line up, -1 line down. Past an hour in minutes the
    // recording starts on the hour.
    void StepInterval(int step);
    // "Seconds" and "Minutes".
    void ChooseSeconds();
    void ChooseMinutes();
    bool StartNowOrLaterAllowed() const;
    // "&Now" and "On the &Hour" (`now` the time of the click).
    void ChooseStart(int choice, Time now);
    // "secs" or "mins" beside the interval.
    std::string IntervalUnitText() const;

    int Capacity() const;
    int Channels() const;  // the channels sharing the memory
    int SecondsPerReading() const;
    // "Total period".
    std::string TotalPeriodText() const;
    // The printer's count kept within a quarter of the memory (done at every refresh).
    void RecomputePrinterPeriod();
    // The printer bar: step +1 up, -1 down.
    void StepPrintReadings(int step);
    // What the printer's count covers, and its share of the memory.
    std::string PrintedPeriodText() const;
    std::optional<int> PrintProgressPercent() const;

    // --- the Alarms page ----------------------------------------------------------
    // The external channel's page holds a PT100 probe.
    bool ExternalPt100() const;
    // The channels (internal, external, door) the alarm limits may work with: on an XB
    // those in use, or only the external one when it is a PT100; none on other units.
    std::array<bool, 3> AlarmChannelsInUse() const;
    // The page coming to the front: the alarm channel moves on (internal, external,
    // door, internal) past channels not in use; the page takes that channel's type and
    // scale (a PT100 works in tenths), a door's limits are brought within its range and
    // the preset the limits stand for is recognised.
    void ActivateAlarms();
    // A channel button: the limits work with that channel and its type; the scale stays.
    void ChooseAlarmChannel(int channel);

    Logger& unit() const { return unit_; }

    GeneralSettingsPage generalPage;
    SensorTypePage internalPage;
    SensorTypePage externalPage;
    SensorTypePage doorPage;
    RecorderAlarmsPage alarmsPage;
    bool setupChanged = false;

private:
    bool isXc() const;
    Sensor* channel(std::size_t position) const;
    int pageType(int channel) const;
    // The channel numbered as the unit's alarm channel; the internal one when none is.
    Sensor* alarmChannel() const;
    template <typename T, typename U>
    void track(T& field, const U& value);

    Logger& unit_;
};

}  // namespace vantor
