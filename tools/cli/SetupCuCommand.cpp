// vantor-cli setup-cu --port DEVICE --from FILE.scu [--keep-old-data] [--yes]:
// "Set Up Collection Unit" from the command line. The unit on DEVICE is found and its
// settings read; the set-up file is restored onto it as "Restore set-up" does (the
// unit keeps its type, model, connection and code), the set-up sheet's checks run,
// and the set-up is sent. The unit's stored data are cleared unless --keep-old-data
// is given. Without --yes every question is answered No, so nothing is sent.

#include <string>
#include <vector>

#include "CliCommand.h"
#include "PortCommandOptions.h"
#include "UnitSetupRun.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "comms/cu/CuProgram.h"
#include "comms/cu/SetupCollectionUnit.h"
#include "shell/Settings.h"

namespace vantor::cli {

namespace {

constexpr const char* kCommand = "setup-cu";

}  // namespace

int runSetupCuCommand(const GlobalOptions& global, const std::vector<std::string>& args) {
    PortCommandOptions options;
    const std::string problem =
        parsePortCommand(kCommand, args, {"--port", "--from"}, {"--keep-old-data", "--yes"},
                         {"--port", "--from"}, options);
    if (!problem.empty()) return usageError(problem);

    UnitSetupCommand command;
    command.name = kCommand;
    command.converse = [](PortSession& session, Logdata& doc, SensorGroup& transmitters,
                          const Clock& clock, CuSetupSheet& sheet, const Settings& settings) {
        // An upgrade taken up when the unit's settings are read uses the unit's model.
        const CuUpgradeChoices upgrade{settings.appDirectory, {}};
        return SetupCU(0, session, doc, transmitters, clock, sheet, upgrade);
    };
    command.notDone = [](int) { return loadString(str::SetupCuNotSetUp); };
    return runUnitSetup(global, options, command);
}

}  // namespace vantor::cli
