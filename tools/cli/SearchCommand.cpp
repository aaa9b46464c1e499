// vantor-cli search --port DEVICE --seconds N: "Search for Transmitters" from the
// command line. The collection unit on DEVICE is told to report every transmitter
// message it hears; for N seconds each transmitter heard is written as one line
// "SERIALTEXT TYPE VALUE", once, and merged into the transmitter list ("vt.sen" in
// the App Directory, saved atomically). The unit stops reporting at the end.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "ConversationUser.h"
#include "InterruptSignals.h"
#include "PortCommandOptions.h"
#include "TerminalSessionView.h"
#include "base/Clock.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "comms/CommSettings.h"
#include "comms/PortSession.h"
#include "comms/PortTable.h"
#include "comms/cu/CuTransmitterSearch.h"
#include "model/DocumentLifecycle.h"
#include "model/Logdata.h"
#include "platform/AppPaths.h"
#include "platform/DevicePortOpener.h"
#include "platform/QSettingsStore.h"
#include "sensors/SensorGroup.h"
#include "shell/Settings.h"

namespace vantor::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCommand = "search";
constexpr int kMostSeconds = 24 * 3600;

// One line per transmitter: serial text, type and the value heard.
void printTransmitter(const Sensor& found) {
    Sensor shown(found);
    std::printf("%s %s %s\n", messageToUtf8(shown.SerialText()).c_str(),
                messageToUtf8(shown.LongTypeName()).c_str(),
                messageToUtf8(shown.CurrentValueText()).c_str());
    std::fflush(stdout);
}

int search(const GlobalOptions& global, const PortCommandOptions& options, int seconds) {
    const InterruptSignals interrupts;
    TerminalSessionView view = TerminalSessionView::forStderr();
    view.cancelWhen([] { return InterruptSignals::received() != 0; });
    ConversationUser user(false, view);
    QSettingsStore store;
    const AppPaths paths(global.appDirectory);
    const SystemClock clock;
    Settings settings = LoadSettings(store, clock, paths.dataDirectory());
    settings.appDirectory = paths.appDirectory();

    // A damaged list is left as it is: nothing found could be merged into it.
    SensorGroup list;
    try {
        list.Load(settings.appDirectory);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantor-cli: %s: %s\n",
                     (fs::path(settings.appDirectory) / SensorGroup::kFileName).string().c_str(),
                     e.what());
        return kExitFailure;
    }

    DevicePortOpener devices(settings, options.value("--port"));
    CommSettings comm = CommSettingsOf(settings);
    comm.linkKind = ConnectionKind::Cable;
    comm.automaticMode = 0;
    PortTable ports(devices);
    CommContext context(ports, comm, user, view);
    context.rememberedCuCode = settings.serialNumber;
    Logdata doc(clock, user);
    PrepareUnitRead(doc, UnitType::CollectionUnit);
    SearchOutcome outcome;
    {
        PortSession session(context, doc.unit);
        outcome = RunTransmitterSearch(session, list, seconds, printTransmitter);
    }
    view.sessionEnded();

    const int signal = InterruptSignals::received();
    if (outcome.result != CommResult::Ok && signal == 0) {
        std::fprintf(stderr, "vantor-cli: %s\n", loadString(str::SearchNoUnit).c_str());
        return kExitFailure;
    }
    // What was heard is kept, also when the search was interrupted.
    const bool saved = list.Save(settings.appDirectory, user) != 0;
    if (signal != 0) {
        std::fprintf(stderr, "vantor-cli: %s\n",
                     formatString(str::CommandInterrupted, {kCommand}).c_str());
        return exitStatusOfSignal(signal);
    }
    return saved ? kExitOk : kExitFailure;
}

}  // namespace

int runSearchCommand(const GlobalOptions& global, const std::vector<std::string>& args) {
    PortCommandOptions options;
    const std::string problem = parsePortCommand(kCommand, args, {"--port", "--seconds"}, {},
                                                 {"--port", "--seconds"}, options);
    if (!problem.empty()) return usageError(problem);
    int seconds = 0;
    if (!parseSeconds(options.value("--seconds"), kMostSeconds, seconds))
        return usageError(
            formatString(str::CommandBadSeconds, {kCommand, "--seconds", kMostSeconds}));
    return search(global, options, seconds);
}

}  // namespace vantor::cli
