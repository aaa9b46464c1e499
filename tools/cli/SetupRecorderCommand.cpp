// vantor-cli setup-xb --port DEVICE --from FILE.sxb [--start now|hour|TIME] [--yes] and
// vantor-cli setup-xc --port DEVICE --from FILE.sxc [--start now|hour|TIME] [--yes]:
// "&Set Up XB" and "Set &Up XC" from the command line. The recorder on DEVICE is woken
// and its settings read; the set-up file is restored onto them (the recorder keeps its
// type, model code, connection, serial number and prefix), the recorder sheet's
// write-back and Finish rules run, and the set-up is sent to start recording at the
// time given (now when none is). Without --yes every question is answered No, so
// nothing is sent.

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "CliRecorderSheet.h"
#include "CommandSettings.h"
#include "ConversationUser.h"
#include "InterruptSignals.h"
#include "PortCommandOptions.h"
#include "TerminalSessionView.h"
#include "base/Clock.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "comms/CommSettings.h"
#include "model/Logdata.h"
#include "model/SetupFile.h"
#include "platform/DevicePortOpener.h"
#include "platform/QSettingsStore.h"
#include "recorders/RecorderRequest.h"
#include "recorders/xb/XbOperations.h"
#include "recorders/xc/XcOperations.h"
#include "shell/Settings.h"

namespace vantor::cli {

namespace {

using RecorderSetUp =
    std::function<CommResult(const RecorderRequest&, Logdata&, RecorderSetupSheet&)>;

struct RecorderSetupCommand {
    const char* name;  // "setup-xb"
    UnitType unitType;
    RecorderSetUp setUp;
};

// The file is tried before the recorder is disturbed: one that cannot be read, or
// that holds the settings of another kind of unit, ends the command with nothing said
// to the recorder.
bool setupFileUsable(const std::string& path, UnitType unitType, User& user) {
    if (!SetupFileFitsRecorder(path, unitType, user)) return false;
    Logger scratch;
    scratch.unitType = unitType;
    SensorGroup list;
    return RestoreSetupFile(path, scratch, list, user);
}

int setUpRecorder(const GlobalOptions& global, const std::vector<std::string>& args,
                  const RecorderSetupCommand& command) {
    PortCommandOptions options;
    const std::string problem =
        parsePortCommand(command.name, args, {"--port", "--from", "--start"}, {"--yes"},
                         {"--port", "--from"}, options);
    if (!problem.empty()) return usageError(problem);
    const std::optional<RecorderStart> start = ParseRecorderStart(options.value("--start"));
    if (!start)
        return usageError(std::string(command.name) + ": " +
                          BadRecorderStartMessage(options.value("--start")));

    const InterruptSignals interrupts;
    TerminalSessionView view = TerminalSessionView::forStderr();
    // Nobody can change the sheet here: cancelling it is the only way on.
    ConversationUser user(options.has("--yes"), view, {loadString(str::CancelSetup)});
    // A recorder read again and again without success is given up as a cancel would.
    user.giveUpWhenRepeated(loadString(str::RecorderNotRead));
    view.cancelWhen([&user] { return InterruptSignals::received() != 0 || user.gaveUp(); });
    const std::string from = options.value("--from");
    if (!setupFileUsable(from, command.unitType, user)) return kExitFailure;

    QSettingsStore store;
    const SystemClock clock;
    Settings settings = LoadCommandSettings(global, store, clock);
    DevicePortOpener devices(settings, options.value("--port"));
    CommSettings comm = CommandCommSettings(settings, ConnectionKind::Cable);
    RecorderRequest request(devices, comm, user, view, clock);
    request.appDirectory = settings.appDirectory;

    Logdata doc(clock, user);
    CliRecorderSheet sheet(from, *start, user, clock);
    const CommResult result = command.setUp(request, doc, sheet);
    if (const int signal = InterruptSignals::received(); signal != 0) {
        view.clearLine();
        std::fprintf(stderr, "vantor-cli: %s\n",
                     formatString(str::CommandInterrupted, {command.name}).c_str());
        return exitStatusOfSignal(signal);
    }
    if (result != CommResult::Ok) {
        std::fprintf(stderr, "vantor-cli: %s\n",
                     formatString(str::RecorderNotSetUp, {command.name}).c_str());
        return kExitFailure;
    }
    std::printf("%s\n", doc.unit.SerialText().c_str());
    return kExitOk;
}

}  // namespace

int runSetupXbCommand(const GlobalOptions& global, const std::vector<std::string>& args) {
    return setUpRecorder(global, args, {"setup-xb", UnitType::XB, SetUpXB});
}

int runSetupXcCommand(const GlobalOptions& global, const std::vector<std::string>& args) {
    return setUpRecorder(global, args, {"setup-xc", UnitType::XC, SetUpXC});
}

}  // namespace vantor::cli
