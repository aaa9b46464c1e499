#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/Time.h"

namespace vantor {

class Alarm;
class Logdata;
struct Settings;

// What the station's alarm handling and automatic reading reach of the running
// program. The window program fills them with its windows and dialogs; a headless
// monitor with its own documents and log. An empty hook does nothing (and a question
// answers no / zero).
struct StationHooks {
    // Reads the unit with `serialNumber` into a new document, the port `portOverride`
    // replacing the one of the unit's connection while it is not 0. The new document
    // stays with the program (it is one of its open documents); null when the reading
    // failed or was refused.
    std::function<Logdata*(std::uint32_t serialNumber, int portOverride)> readUnit;

    std::function<void()> beepExclamation;  // an event arrived; an alarm is on
    std::function<void()> beepInformation;  // an alarm ended on a live recording

    // The summary window is rebuilt for the active document (when it is shown).
    std::function<void()> refreshSummary;

    // The "Alarms" window: whether it is open, opening it (it loads "vt.ala"),
    // rebuilding its rows from the station list, and its title.
    std::function<bool()> alarmsWindowOpen;
    std::function<void()> openAlarmsWindow;
    std::function<void()> refreshAlarmsWindow;
    std::function<void(std::string_view title)> setAlarmsTitle;

    // The number of documents open in the program.
    std::function<int()> openDocumentCount;

    // Told once for every record that reached the station list, after "vt.ala" was
    // written (a desktop notification, a line in a log).
    std::function<void(const Alarm&)> alarmLogged;

    // Convenience wrappers that stand for an empty hook.
    bool windowOpen() const { return alarmsWindowOpen && alarmsWindowOpen(); }
    int documents() const { return openDocumentCount ? openDocumentCount() : 0; }
    void title(std::string_view text) const {
        if (setAlarmsTitle) setAlarmsTitle(text);
    }
};

// Whether the "message service" setting pages through the PC's modem (ASCII, TAP or
// UCP).
bool PagesByModem(const Settings& settings);

// While an alarm waits: the "Alarms" window, when open, counts down to the next
// attempt ("Alarm will be sent in < %d min", or "... soon..." for period 0). Only for
// a station that pages by modem.
void ShowSendCountdown(const Settings& settings, int alarmSendPeriod, Time now,
                       const StationHooks& hooks);

}  // namespace vantor
