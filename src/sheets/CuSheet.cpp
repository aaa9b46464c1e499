/*
 * Holds the collection-unit set-up sheet's rules: the interval, call-hour and rings bars, the
 * printer period worked out from the unit's memory, the modem strings, the call-mode defaults and
 * which Advanced controls may be used. CuSheet ties these to a Logger and its transmitters: Load
 * copies the unit into values and refreshes the printer period, the edit methods change values,
 * and WriteBack or Finish copies them back and rebuilds the channels. Load must run first for
 * values to show the unit.
 */
#include "sheets/CuSheet.h"

#include <algorithm>
#include <iterator>

#include "base/IntegerMath.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "model/Logger.h"
#include "model/SetupFinish.h"

namespace vantor {

namespace {

constexpr int kCallHourNeverSet = 200;
constexpr int kCallHourUnset = 99;
constexpr int kCallHourCalledMark = 100;
constexpr int kHoursInDay = 24;
constexpr int kMostRings = 8;
// Readings the unit's memory holds a channel.
constexpr long long kCuMemoryReadings = 32768;

// The unit keeps "?" for a number that was never given.
bool numberMissing(const std::string& number) {
    return number.empty() || number == "?";
}

}  // namespace

int StepCuIntervalMinutes(int minutes, int step) {
    const int* first = std::begin(kCuIntervalMinutes);
    const int* last = std::end(kCuIntervalMinutes);
    if (step > 0) {
        // Example: 7 minutes is not offered. Up, upper_bound finds 10; down, lower_bound finds 10
        // and the entry before it gives 6. 60 up and 0 down stay where they are.
        const int* next = std::upper_bound(first, last, minutes);
        return next == last ? *(last - 1) : *next;
    }
    if (step < 0) {
        const int* at = std::lower_bound(first, last, minutes);
        return at == first ? *first : *(at - 1);
    }
    // A step of 0 returns the minutes unchanged, even a value the bar does not offer.
    return minutes;
}

int CuIntervalSeconds(int minutes, int testIntervalSeconds) {
    // A negative test interval counts as none.
    return minutes == 0 ? std::max(testIntervalSeconds, 0) : 0;
}

int CallHourFromStored(int stored) {
    if (stored == kCallHourNeverSet || stored == kCallHourUnset) return 0;
    // Example: a stored 107 shows as 7.
    if (stored >= kCallHourCalledMark) return stored - kCallHourCalledMark;
    return stored;
}

int StepCallHour(int hour, int step) {
    // The second modulo keeps negative results in 0..23: hour 0, step -1 gives (-1 + 24) % 24 =
    // 23.
    return ((hour + step) % kHoursInDay + kHoursInDay) % kHoursInDay;
}

int StepAnswerRings(int rings, int step) {
    return std::clamp(rings + step, 0, kMostRings);
}

CuPrinterPeriod ComputeCuPrinterPeriod(int intervalSeconds, int channels, CuModel model,
                                       int printHours) {
    const long long sharing = std::max(channels, 1);
    // Example: 600 s and 4 channels give (32768 * 600 + 30) / 240 = 81920 minutes, 1365 hours; a
    // Series 100 unit halves that to 682, and the printer bar's top is 341.
    long long minutes = (kCuMemoryReadings * intervalSeconds + 30) / (sharing * 60);
    // An interval too short to give a whole minute counts as 60 minutes, one hour.
    if (minutes == 0) minutes = 60;
    long long hours = minutes / 60;
    if (model == CuModel::Series100) hours /= 2;
    CuPrinterPeriod period;
    period.totalHours = static_cast<int>(hours);
    // A total of 0 or 1 hour still gives the bar a top of 1.
    period.longestPrint = std::max(period.totalHours / 2, 1);
    period.printHours = std::clamp(printHours, 1, period.longestPrint);
    // Example: 100 of 341 hours is 29 percent.
    period.percent = static_cast<int>(roundedMulDiv(period.printHours, 100, period.longestPrint));
    return period;
}

std::string CuDaysHoursText(int hours) {
    // Example: 50 hours gives 2 days and 2 hrs.
    return formatString(str::DaysHoursFormat, {hours / kHoursInDay, hours % kHoursInDay});
}

std::string DefaultCuModemInit(bool gsmOrNetwork) {
    return gsmOrNetwork ? "ATX2V1E0S0=2+IPR=19200" : "ATX2V1E0S0=2&W0Z0";
}

std::string CuModemInitOnLoad(std::string_view stored, bool gsmOrNetwork) {
    // Anything else, the empty string included, is replaced by the default.
    if (stored.starts_with("AT")) return std::string(stored);
    return DefaultCuModemInit(gsmOrNetwork);
}

std::string_view ExampleServiceNumber(int callMode) {
    switch (callMode) {
        case kCallAscii:
            return "555-0101";
        case kCallTap:
            return "555-0102";
        case kCallUcp:
            return "555-0103";
        default:
            // Other modes give an empty view; ChooseCallMode asks only for modes 4..6.
            return {};
    }
}

AdvancedPageState ComputeAdvancedPageState(bool modem, int callMode, bool oversight) {
    AdvancedPageState state;
    if (!modem) return state;
    state.modemControls = true;
    // Modes 1..3 call a number, and the Oversight Service hides the prompt; the hour matters only
    // for modes 1 and 3. Without the modem every group stays off.
    const bool calls = callMode >= kCallDaily && callMode <= kCallDailyAndOnAlarms;
    state.callNumber = calls;
    state.callNumberPrompt = calls && !oversight;
    state.timeControls = callMode == kCallDaily || callMode == kCallDailyAndOnAlarms;
    state.messageService = sendsTextMessages(callMode);
    return state;
}

void CuSheet::Load() {
    const Logger& u = unit_;
    CuSheetValues v;
    v.projectName = u.projectName.substr(0, kCuTextLength);
    v.operatorName = u.operatorName.substr(0, kCuTextLength);
    v.serialNumber = u.serialNumber;
    // Example: 150 s shows as 2 minutes and 30 seconds; Load does not move the minutes onto the
    // bar's values.
    v.intervalMinutes = u.interval / 60;
    v.intervalSeconds = u.interval % 60;
    v.printHours = std::max(u.printHours, 1);
    v.beepOnAlarm = u.beepOnAlarm != 0;
    v.connection = static_cast<int>(u.connection);
    v.callMode = u.callMode;
    v.callHour = CallHourFromStored(u.callHour);
    v.answerRings = u.answerRings;
    (sendsTextMessages(u.callMode) ? v.recipientNumber : v.computerNumber) = u.callNumber;
    v.serviceNumber = u.serviceNumber;
    v.unitPhone = u.unitPhone;
    // A plainModem of 0 means a GSM modem or network card; WriteBack stores the reverse.
    v.gsmOrNetwork = u.plainModem == 0;
    v.modemInit = CuModemInitOnLoad(u.modemInit, v.gsmOrNetwork);
    v.asciiOutput = u.asciiOutput;
    v.oversightService = u.oversightService != 0;
    values = std::move(v);
    RefreshPrinterPeriod();
}

void CuSheet::WriteBack() {
    Logger& u = unit_;
    const CuSheetValues& v = values;
    u.projectName = v.projectName.substr(0, kCuTextLength);
    u.operatorName = v.operatorName.substr(0, kCuTextLength);
    u.serialNumber = v.serialNumber;
    u.interval = intervalTotalSeconds();
    u.printHours = std::max(v.printHours, 1);
    u.beepOnAlarm = v.beepOnAlarm ? 1 : 0;
    u.connection = static_cast<ConnectionKind>(v.connection);
    u.callMode = v.callMode;
    u.callHour = v.callHour;
    // The rings are kept only for a modem connection, else 0.
    u.answerRings = u.connection == ConnectionKind::Modem ? v.answerRings : 0;
    u.callNumber = sendsTextMessages(v.callMode) ? v.recipientNumber : v.computerNumber;
    u.serviceNumber = v.serviceNumber;
    u.unitPhone = v.unitPhone;
    u.modemInit = v.modemInit;
    u.asciiOutput = v.asciiOutput;
    u.plainModem = v.gsmOrNetwork ? 0 : 1;
    u.oversightService = v.oversightService ? 1 : 0;
    // The channels are rebuilt last, after every field above is written.
    u.BuildChannels(transmitters_);
}

bool CuSheet::Finish(User& user, const std::function<bool()>& passwordAccepted,
                     const SetupFinishHooks& hooks) {
    // Writing back comes first, so a refused password still leaves the unit holding the sheet's
    // values.
    WriteBack();
    if (passwordAccepted && !passwordAccepted()) return false;
    return SetupFinish(unit_, transmitters_, user, hooks);
}

void CuSheet::StepInterval(int step, int testIntervalSeconds) {
    values.intervalMinutes = StepCuIntervalMinutes(values.intervalMinutes, step);
    // The seconds are worked out again, so a test interval shows only at 0 minutes.
    values.intervalSeconds = CuIntervalSeconds(values.intervalMinutes, testIntervalSeconds);
    RefreshPrinterPeriod();
}

CuPrinterPeriod CuSheet::RefreshPrinterPeriod() {
    const CuPrinterPeriod period = ComputeCuPrinterPeriod(
        intervalTotalSeconds(), transmitters_.ChannelCount(), unit_.cuModel, values.printHours);
    // A shorter interval can lower the top of the bar, and printHours follows it down.
    values.printHours = period.printHours;
    return period;
}

void CuSheet::SetOversightService(bool ticked) {
    values.oversightService = ticked;
    // Unticking leaves the computer's number as it is.
    if (ticked) values.computerNumber = std::string(kOversightServiceNumber);
}

void CuSheet::ChooseCallMode(int callMode) {
    values.callMode = callMode;
    // Only an empty or "?" number is replaced; one the user entered stays.
    if (sendsTextMessages(callMode) && numberMissing(values.serviceNumber))
        values.serviceNumber = std::string(ExampleServiceNumber(callMode));
}

}  // namespace vantor
