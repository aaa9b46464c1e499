#pragma once

#include <functional>

namespace vantor {

class Logger;
class LoggerGroup;
class SensorGroup;
class User;

// The bytes a collection unit keeps for texts: its own seven texts and the
// descriptions of its 32 channels, each with its terminator.
inline constexpr int kSetupTextSpace = 736;

// What the unit's texts and the descriptions of the transmitters on channels 0..31
// take of that space, terminators included.
int SetupTextLength(const Logger& unit, const SensorGroup& transmitters);

// What finishing a set-up needs besides the unit and its transmitters.
struct SetupFinishHooks {
    // The collection-unit list; its entry for the unit learns how the unit is reached.
    LoggerGroup* units = nullptr;
    // "Save set-up" after the user asked for it (the file is chosen there).
    std::function<void()> saveSetup;
};

// The checks of the set-up sheet before the set-up is sent (or a live recording
// starts), in their order: an interval of 0:00, a unit without channels, texts that
// do not fit in the unit (the excess is told), and a modem unit that calls on alarms
// without a channel for critical alarms are refused with their message. Then the
// unit list learns the unit's connection, phone, extra port and project, the user
// confirms the settings, and is asked whether to save them for later. True when the
// set-up may go on.
bool SetupFinish(Logger& unit, const SensorGroup& transmitters, User& user,
                 const SetupFinishHooks& hooks);

}  // namespace vantor
