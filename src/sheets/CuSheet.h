#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/CuModel.h"

namespace vantor {

class Logger;
class SensorGroup;
class User;
struct SetupFinishHooks;

// --- the interval bar ------------------------------------------------------------
// The minutes the interval bar offers: 0 and the divisors of 60.
inline constexpr int kCuIntervalMinutes[] = {0, 1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30, 60};

// One step of the interval bar (+1 line up, -1 line down) from `minutes`, without
// wrapping. A value between the offered ones steps to its neighbour.
int StepCuIntervalMinutes(int minutes, int step);
// The seconds that go with the minutes the bar chose: none, except that a test
// interval (seconds, 0 when none is set) makes 0 minutes that many seconds.
int CuIntervalSeconds(int minutes, int testIntervalSeconds);

// --- the daily call and the answering modem -------------------------------------
// The hour a stored call hour shows: 200 and 99 (never set) as 0, 100 and above less
// 100 (the unit marks an hour it has called at).
int CallHourFromStored(int stored);
// The hour bar wraps round the day; the rings bar stops at 0 and 8.
int StepCallHour(int hour, int step);
int StepAnswerRings(int rings, int step);

// --- the printer period ----------------------------------------------------------
// How long the unit's memory lasts and how much of it its own printer prints.
struct CuPrinterPeriod {
    int totalHours = 0;    // "Total period"
    int longestPrint = 1;  // the printer bar's top: half the total, at least 1
    int printHours = 1;    // within 1..longestPrint
    int percent = 0;       // printHours as a share of longestPrint, rounded
};
// `intervalSeconds` the recording interval, `channels` the allocated channels (0
// counts as 1); a Series 100 unit keeps two bytes a reading and lasts half as long.
CuPrinterPeriod ComputeCuPrinterPeriod(int intervalSeconds, int channels, CuModel model,
                                       int printHours);
// "%d days %d hrs" of a number of hours.
std::string CuDaysHoursText(int hours);

// --- the modem ------------------------------------------------------------------
// The unit's modem initialisation for a GSM modem or network card, or a plain modem.
std::string DefaultCuModemInit(bool gsmOrNetwork);
// What the sheet shows of a stored string: the default unless it begins with "AT".
std::string CuModemInitOnLoad(std::string_view stored, bool gsmOrNetwork);

// --- call modes and message services --------------------------------------------
inline constexpr int kCallManually = 0;
inline constexpr int kCallDaily = 1;
inline constexpr int kCallOnAlarms = 2;
inline constexpr int kCallDailyAndOnAlarms = 3;
inline constexpr int kCallAscii = 4;  // alarms as text messages by a message service
inline constexpr int kCallTap = 5;
inline constexpr int kCallUcp = 6;

constexpr bool sendsTextMessages(int callMode) {
    return callMode >= kCallAscii && callMode <= kCallUcp;
}

// The message-service number put in when a protocol is chosen and none is set. These
// are example numbers, to be replaced by the installer's own service.
std::string_view ExampleServiceNumber(int callMode);
// The number the unit calls to reach the Oversight Service (an example number).
inline constexpr std::string_view kOversightServiceNumber = "555-0199";

// Which groups of the Advanced page may be used, from the modem check (connection 2),
// the call mode and the Oversight Service check.
struct AdvancedPageState {
    bool modemControls = false;     // call-mode radios, unit phone, answering rings, ...
    bool callNumber = false;        // the computer's number (1216) and the Oversight check
    bool callNumberPrompt = false;  // what to call when not the Oversight Service (1220)
    bool timeControls = false;      // the hour of the daily call
    bool messageService = false;    // service number and recipient
};
AdvancedPageState ComputeAdvancedPageState(bool modem, int callMode, bool oversight);

// --- the sheet's values ---------------------------------------------------------
// What the collection-unit set-up sheet edits, as copies of the unit's fields.
struct CuSheetValues {
    std::string projectName;   // at most 22 characters
    std::string operatorName;  // at most 22 characters
    int serialNumber = 0;
    int intervalMinutes = 0;
    int intervalSeconds = 0;
    int printHours = 1;
    bool beepOnAlarm = false;
    int connection = 0;  // 0 cable, 1 radio, 2 modem, 3 network
    int callMode = 0;
    int callHour = 0;
    int answerRings = 0;
    std::string computerNumber;   // what the unit calls in modes 0..3
    std::string recipientNumber;  // the alarm recipient in modes 4..6
    std::string serviceNumber;
    std::string unitPhone;
    std::string modemInit;
    int asciiOutput = 0;  // 0 none, 1 every second, 2 every minute
    bool gsmOrNetwork = false;
    bool oversightService = false;
};

inline constexpr std::size_t kCuTextLength = 22;

// The values of the collection-unit set-up sheet and the rules that move them between
// the sheet and the unit descriptor, without a window.
class CuSheet {
public:
    CuSheet(Logger& unit, SensorGroup& transmitters) : unit_(unit), transmitters_(transmitters) {}

    void Load();
    // The unit from the values; the unit's channels become the allocated transmitters.
    void WriteBack();

    // Written back, then the access password (`passwordAccepted`, none when empty) and
    // the set-up checks. True when the set-up may go on.
    bool Finish(User& user, const std::function<bool()>& passwordAccepted,
                const SetupFinishHooks& hooks);

    int intervalTotalSeconds() const {
        return values.intervalMinutes * 60 + values.intervalSeconds;
    }
    // The interval bar moved; the seconds follow the minutes.
    void StepInterval(int step, int testIntervalSeconds);
    // The printer period of the interval shown, printHours kept within it.
    CuPrinterPeriod RefreshPrinterPeriod();
    // "Oversight Service" ticked puts its number in the computer's number.
    void SetOversightService(bool ticked);
    // A call-mode radio; a protocol puts in its example service number when none is set.
    void ChooseCallMode(int callMode);
    // "De&fault" beside the modem string.
    void DefaultModemInit() { values.modemInit = DefaultCuModemInit(values.gsmOrNetwork); }

    Logger& unit() const { return unit_; }
    SensorGroup& transmitters() const { return transmitters_; }

    CuSheetValues values;

private:
    Logger& unit_;
    SensorGroup& transmitters_;
};

}  // namespace vantor
