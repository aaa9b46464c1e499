#pragma once

#include <functional>
#include <string>

#include "CliCommand.h"
#include "PortCommandOptions.h"
#include "comms/CommResult.h"

namespace vantor {
class Clock;
class CuSetupSheet;
class Logdata;
class PortSession;
class SensorGroup;
struct Settings;
}  // namespace vantor

namespace vantor::cli {

// What a command that sets a collection unit up from a set-up file does beyond what
// they all share.
struct UnitSetupCommand {
    const char* name;  // "setup-cu"
    // What is checked once the settings are known and before the port is touched:
    // false ends the command (having said why) with nothing sent.
    std::function<bool(const Settings&)> check;
    // The conversation with the unit read into `doc` on `session`: Ok when it was set up.
    std::function<CommResult(PortSession& session, Logdata& doc, SensorGroup& transmitters,
                             const Clock& clock, CuSetupSheet& sheet, const Settings& settings)>
        converse;
    // What is said when it was not: given how many times the unit said "Setup OK"
    // (the program's upload and the set-up's each count once).
    std::function<std::string(int setupsOk)> notDone;
};

// The shared part of setup-cu and upgrade-cu: the set-up file (--from) tried before
// the unit is disturbed, the settings, the unit list and the transmitter list, the
// conversation with its questions answered by the --yes rule, and at the end the unit
// list and the remembered CU code saved and the unit's serial text printed. A signal
// cancels the conversation and the port is given back. The exit status.
int runUnitSetup(const GlobalOptions& global, const PortCommandOptions& options,
                 const UnitSetupCommand& command);

}  // namespace vantor::cli
