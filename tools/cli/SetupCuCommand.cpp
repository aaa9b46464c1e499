// vantor-cli setup-cu --port DEVICE --from FILE.scu [--keep-old-data] [--yes]:
// "Set Up Collection Unit" from the command line. The unit on DEVICE is found and its
// settings read; the set-up file is restored onto it as "Restore set-up" does (the
// unit keeps its type, model, connection and code), the set-up sheet's checks run,
// and the set-up is sent. The unit's stored data are cleared unless --keep-old-data
// is given. Without --yes every question is answered No, so nothing is sent.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "CliSetupSheet.h"
#include "ConversationUser.h"
#include "InterruptSignals.h"
#include "PortCommandOptions.h"
#include "TerminalSessionView.h"
#include "base/Clock.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "comms/CommSettings.h"
#include "comms/PortSession.h"
#include "comms/PortTable.h"
#include "comms/cu/SetupCollectionUnit.h"
#include "model/DocumentLifecycle.h"
#include "model/Logdata.h"
#include "model/LoggerGroup.h"
#include "model/SetupFile.h"
#include "platform/AppPaths.h"
#include "platform/DevicePortOpener.h"
#include "platform/QSettingsStore.h"
#include "shell/Settings.h"

namespace vantor::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCommand = "setup-cu";

// The file is tried before the unit is disturbed: one that cannot be restored ends
// the command with nothing said to the unit.
bool setupFileReadable(const std::string& path, User& user) {
    Logger scratch;
    scratch.unitType = UnitType::CollectionUnit;
    SensorGroup list;
    SilentUser quiet;
    if (RestoreSetupFile(path, scratch, list, quiet)) return true;
    return RestoreSetupFile(path, scratch, list, user);
}

int setUp(const GlobalOptions& global, const PortCommandOptions& options) {
    const InterruptSignals interrupts;
    TerminalSessionView view = TerminalSessionView::forStderr();
    view.cancelWhen([] { return InterruptSignals::received() != 0; });
    // Nobody can change the sheet here: cancelling it is the only way on.
    ConversationUser user(options.has("--yes"), view, {loadString(str::CancelSetup)});
    const std::string from = options.value("--from");
    if (!setupFileReadable(from, user)) return kExitFailure;

    QSettingsStore store;
    const AppPaths paths(global.appDirectory);
    const SystemClock clock;
    Settings settings = LoadSettings(store, clock, paths.dataDirectory());
    settings.appDirectory = paths.appDirectory();
    DevicePortOpener devices(settings, options.value("--port"));

    // A damaged unit list is left as it is rather than replaced.
    LoggerGroup units(settings.appDirectory);
    bool unitsLoaded = true;
    try {
        units.Load();
    } catch (const std::exception& e) {
        unitsLoaded = false;
        std::fprintf(stderr, "vantor-cli: %s: %s\n",
                     (fs::path(settings.appDirectory) / LoggerGroup::kFileName).string().c_str(),
                     e.what());
    }

    CommSettings comm = CommSettingsOf(settings);
    comm.linkKind = ConnectionKind::Cable;
    comm.automaticMode = 0;
    PortTable ports(devices);
    CommContext context(ports, comm, user, view);
    SensorGroup transmitters;
    context.transmitters = &transmitters;
    context.units = &units;
    context.rememberedCuCode = settings.serialNumber;

    Logdata doc(clock, user);
    PrepareUnitRead(doc, UnitType::CollectionUnit);
    CliSetupSheet sheet(from, options.has("--keep-old-data"), user, clock, &units);
    CommResult result = CommResult::Failed;
    {
        PortSession session(context, doc.unit);
        result = SetupCU(0, session, doc, transmitters, clock, sheet);
        session.ClosePort(true);
    }
    view.sessionEnded();
    if (const int signal = InterruptSignals::received(); signal != 0) {
        std::fprintf(stderr, "vantor-cli: %s\n",
                     formatString(str::CommandInterrupted, {kCommand}).c_str());
        return exitStatusOfSignal(signal);
    }
    if (result != CommResult::Ok) {
        std::fprintf(stderr, "vantor-cli: %s\n", loadString(str::SetupCuNotSetUp).c_str());
        return kExitFailure;
    }
    if (unitsLoaded) units.Save(user);
    store.writeInt(kOptionsSection, "Serial Number", context.rememberedCuCode);
    std::printf("%s\n", doc.unit.SerialText().c_str());
    return kExitOk;
}

}  // namespace

int runSetupCuCommand(const GlobalOptions& global, const std::vector<std::string>& args) {
    PortCommandOptions options;
    const std::string problem =
        parsePortCommand(kCommand, args, {"--port", "--from"}, {"--keep-old-data", "--yes"},
                         {"--port", "--from"}, options);
    if (!problem.empty()) return usageError(problem);
    return setUp(global, options);
}

}  // namespace vantor::cli
