/*
 * Moves the automatic-reading choices between Settings and an AutomaticReadingValues struct, and
 * decides which dialog controls are enabled. It also fills in a service provider's number and
 * applies a chosen service. ApplyAutomaticReadingSetup stores a confirmed result and then runs the
 * caller's hooks in a fixed order, skipping any hook left empty.
 */
#include "monitoring/AutomaticReadingSetup.h"

#include "base/LocalTime.h"
#include "monitoring/paging/PageAlarm.h"
#include "monitoring/paging/ServiceProviders.h"
#include "shell/Settings.h"

namespace vantor {

int RepeatHoursMinimum(bool testMode) {
    // Test mode allows a repeat of 0 hours, while normal use needs at least 1.
    return testMode ? 0 : 1;
}

AutomaticReadingValues AutomaticReadingFromSettings(const Settings& s) {
    AutomaticReadingValues v;
    v.mode = s.autoReadEnabled;
    v.repeatHours = s.autoReadHours;
    v.readXReadings = s.readXReadings;
    // Any non-zero flag reads as true and is stored back as 1, so a saved 2 comes back as 1.
    v.readPartOnly = s.readPartOnly != 0;
    v.requestSetup = s.autoSetup != 0;
    v.allowAccess = s.allowAccess != 0;
    v.messageService = s.messageService;
    v.serviceNumber = s.smsServiceNumber;
    v.alarmNumber = s.alarmNumber;
    return v;
}

void StoreAutomaticReading(const AutomaticReadingValues& v, Settings& s) {
    s.autoReadEnabled = v.mode;
    s.autoReadHours = v.repeatHours;
    s.readXReadings = v.readXReadings;
    s.readPartOnly = v.readPartOnly ? 1 : 0;
    s.autoSetup = v.requestSetup ? 1 : 0;
    s.allowAccess = v.allowAccess ? 1 : 0;
    s.messageService = v.messageService;
    s.smsServiceNumber = v.serviceNumber;
    s.alarmNumber = v.alarmNumber;
}

bool ScheduleControlsEnabled(int mode) {
    return mode == kAutoReadPcReads;
}

bool MessageNumbersEnabled(int messageService) {
    return messageService > kMessageServiceNone && messageService <= kMessageServiceSpecial;
}

std::string DefaultServiceNumber(int messageService) {
    // An unknown service code, or a service that no provider lists, gives an empty number.
    // Otherwise the first matching provider's number is used.
    const std::optional<MessageService> service = MessageServiceOf(messageService);
    if (!service) return {};
    for (const ServiceProvider& p : ServiceProviders())
        if (p.service == *service) return std::string(p.number);
    return {};
}

std::string LaterButtonText(Time start, const std::string& shortDateFormat) {
    // Only the exact "yyyy-MM-dd" format gives year-first order. Every other short-date format
    // falls back to day/month/year, with the time first in both cases.
    const char* format =
        shortDateFormat == "yyyy-MM-dd" ? "%H:%M:%S %Y-%m-%d" : "%H:%M:%S %d/%m/%y";
    return formatLocalTime(format, start);
}

void ApplyServiceChoice(const ServiceChoice& choice, AutomaticReadingValues& values) {
    // Empty fields in the choice leave the current values alone. The prefix is prepended on each
    // call, so applying the same choice twice doubles it.
    if (!choice.number.empty()) values.serviceNumber = choice.number;
    if (!choice.recipientPrefix.empty())
        values.alarmNumber = choice.recipientPrefix + values.alarmNumber;
    values.messageService = choice.messageService;
}

bool MayOpenAutomaticReadingSetup(int mode, bool anyLive,
                                  const std::function<bool(bool alwaysAsk)>& checkPassword) {
    // The password is asked only when automatic reading is on or some unit is live. With no
    // callback, access is allowed.
    if (mode == kAutoReadOff && !anyLive) return true;
    return !checkPassword || checkPassword(true);
}

void ApplyAutomaticReadingSetup(const AutomaticReadingResult& result, Time now, Settings& settings,
                                const AutomaticReadingHooks& hooks) {
    // The start time is kept only when it is more than 1 after now. With now = 100, a start of 101
    // becomes 103, while a start of 102 is kept.
    settings.nextAutoReadTime = result.start > now + 1 ? result.start : now + 3;
    StoreAutomaticReading(result.values, settings);
    // Connections are stopped before any automatic reading is started, and the settings are saved
    // last.
    if (hooks.stopAutomaticConnections) hooks.stopAutomaticConnections();
    if (result.values.mode == kAutoReadUnitsCall && hooks.startAutomaticReading)
        hooks.startAutomaticReading();
    if ((result.values.allowAccess || MessageServiceOf(result.values.messageService)) &&
        hooks.openAlarmList)
        hooks.openAlarmList();
    if (hooks.saveSettings) hooks.saveSettings();
}

}  // namespace vantor
