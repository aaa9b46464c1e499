/*
 * Checks a finished set-up before it is sent and leads the user through confirming it. SetupFinish
 * runs its checks in a fixed order and stops at the first failure with its message. It then
 * updates the matching entry of the unit list, asks for confirmation and offers to save the set-up
 * through the hook. The text check counts the unit's seven strings and the names on channels 0 to
 * 31 against kSetupTextSpace, with one terminator byte each.
 */
#include "model/SetupFinish.h"

#include <array>
#include <string>

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/Logger.h"
#include "model/LoggerGroup.h"

namespace vantor {

namespace {

constexpr int kTextChannels = 32;
constexpr int kFirstAlarmCallMode = 2;  // "When alarms occur" and the modes after it

constexpr std::array<std::string Logger::*, 7> kUnitTexts{
    &Logger::projectName,   &Logger::operatorName, &Logger::callNumber, &Logger::unitPhone,
    &Logger::serviceNumber, &Logger::modemInit,    &Logger::extraPort,
};

// A unit called by modem that calls when alarms occur sends only the alarms of
// critical channels: without one it would never call.
bool callsWithoutCriticalChannel(const Logger& unit, const SensorGroup& transmitters) {
    // Only a modem unit with a call mode of 2 or higher is checked; any other unit passes.
    if (unit.connection != ConnectionKind::Modem || unit.callMode < kFirstAlarmCallMode)
        return false;
    for (std::size_t i = 0; i < transmitters.size(); ++i) {
        const Sensor& s = transmitters.at(i);
        // A transmitter with a negative channel number does not count, even when it is marked
        // critical.
        if (s.channelNumber >= 0 && s.criticalAlarm != 0) return false;
    }
    return true;
}

void updateUnitList(const Logger& unit, LoggerGroup* units) {
    if (units == nullptr) return;
    Logger* entry = units->Find(unit.serialNumber);
    // A unit missing from the list is left out; the list is never extended here.
    if (entry == nullptr) return;
    entry->connection = unit.connection;
    entry->unitPhone = unit.unitPhone;
    entry->extraPort = unit.extraPort;
    entry->projectName = unit.projectName;
}

}  // namespace

int SetupTextLength(const Logger& unit, const SensorGroup& transmitters) {
    int length = 0;
    for (const auto text : kUnitTexts) length += static_cast<int>((unit.*text).size()) + 1;
    for (int channel = 0; channel < kTextChannels; ++channel) {
        const Sensor* s = transmitters.FindChannel(channel);
        // A channel without a transmitter still takes one byte for its empty description. Example:
        // seven empty unit texts and no transmitters give 7 + 32 = 39.
        length += 1 + (s != nullptr ? static_cast<int>(s->name.size()) : 0);
    }
    return length;
}

bool SetupFinish(Logger& unit, const SensorGroup& transmitters, User& user,
                 const SetupFinishHooks& hooks) {
    if (unit.interval == 0) {
        user.message(loadString(str::PeriodZero));
        return false;
    }
    if (unit.ChannelCount() == 0) {
        user.message(loadString(str::NoChannelsSet));
        return false;
    }
    if (const int length = SetupTextLength(unit, transmitters); length > kSetupTextSpace) {
        // The message gives the excess: a length of 740 reports 4.
        user.message(formatString(str::TextsTooLong, {length - kSetupTextSpace}));
        return false;
    }
    if (callsWithoutCriticalChannel(unit, transmitters)) {
        user.message(loadString(str::CriticalAlarmRequired));
        return false;
    }
    // The list is updated before the user confirms, so a refused confirmation still leaves the new
    // connection details in it.
    updateUnitList(unit, hooks.units);
    if (!user.askYesNo(loadString(str::ConfirmSendSettings))) return false;
    // Saving is offered only after a yes to sending; without a hook, the answer has no effect.
    if (user.askYesNo(loadString(str::SaveSetupForLater)) && hooks.saveSetup) hooks.saveSetup();
    return true;
}

}  // namespace vantor
