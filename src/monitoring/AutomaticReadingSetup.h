#pragma once

#include <functional>
#include <string>

#include "base/Time.h"

namespace vantor {

struct Settings;

// Automatic reading modes ("enabled" of the "AutoRead" settings).
inline constexpr int kAutoReadOff = 0;
inline constexpr int kAutoReadUnitsCall = 1;  // collection units call in (alarm or timed)
inline constexpr int kAutoReadPcReads = 2;    // the PC reads on a schedule

// "message service" values as the set-up offers them, in the order of its radios.
inline constexpr int kMessageServiceNone = 3;
inline constexpr int kMessageServiceSpecial = 7;

// The repeat interval's range in hours; 0 (every 300 seconds) only in the test mode.
inline constexpr int kRepeatHoursMax = 168;
int RepeatHoursMinimum(bool testMode);

// The longest service and recipient numbers.
inline constexpr int kMessageNumberMax = 22;

// What the "Automatic Reading Setup" dialog edits: a copy of the "AutoRead" settings
// apart from the next due time.
struct AutomaticReadingValues {
    int mode = kAutoReadOff;
    int repeatHours = 1;
    int readXReadings = 100;
    bool readPartOnly = false;
    bool requestSetup = false;
    bool allowAccess = false;
    int messageService = 0;
    std::string serviceNumber;
    std::string alarmNumber;

    friend bool operator==(const AutomaticReadingValues&, const AutomaticReadingValues&) = default;
};

AutomaticReadingValues AutomaticReadingFromSettings(const Settings& settings);
void StoreAutomaticReading(const AutomaticReadingValues& values, Settings& settings);

// The dialog's answer on OK: the values and the chosen start of the schedule.
struct AutomaticReadingResult {
    AutomaticReadingValues values;
    Time start = 0;
};

// The schedule's controls (its start and repeat interval) only mean something while
// the PC reads on a schedule.
bool ScheduleControlsEnabled(int mode);
// The two numbers are needed by every message service but none.
bool MessageNumbersEnabled(int messageService);
// The service number a protocol suggests while the field is empty: the first
// service-provider entry of that protocol; empty for none and special.
std::string DefaultServiceNumber(int messageService);

// The "Later" button's text for a chosen start: "%H:%M:%S %Y-%m-%d" where dates are
// written year first ("yyyy-MM-dd"), else "%H:%M:%S %d/%m/%y".
std::string LaterButtonText(Time start, const std::string& shortDateFormat);

// A choice in the service-provider list: its number, protocol and recipient prefix.
struct ServiceChoice {
    std::string number;
    int messageService = kMessageServiceNone;
    std::string recipientPrefix;
};
// The choice back in the set-up: a number replaces the service number, a prefix goes
// in front of the recipient, and the protocol becomes the message service.
void ApplyServiceChoice(const ServiceChoice& choice, AutomaticReadingValues& values);

// With automatic reading on or a recording live the set-up is behind the access
// password, asked for every time; otherwise it opens freely.
bool MayOpenAutomaticReadingSetup(int mode, bool anyLive,
                                  const std::function<bool(bool alwaysAsk)>& checkPassword);

// What taking the set-up asks of the running program. Empty hooks do nothing.
struct AutomaticReadingHooks {
    std::function<void()> stopAutomaticConnections;
    std::function<void()> startAutomaticReading;
    std::function<void()> openAlarmList;
    std::function<void()> saveSettings;
};

// The set-up taken on OK: the next due time is the chosen start when that is more
// than a second ahead, else three seconds from now; the values are stored; every
// automatic connection is stopped and, when units call in, automatic reading starts
// again; the "Alarms" window opens when other computers may call or alarms are paged;
// the settings are written.
void ApplyAutomaticReadingSetup(const AutomaticReadingResult& result, Time now, Settings& settings,
                                const AutomaticReadingHooks& hooks);

}  // namespace vantor
