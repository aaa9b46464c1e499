// vantor-cli live --port DEVICE --from FILE.scu --out FILE.vtd --for SECONDS:
// "Start Live PC" from the command line. A live PC recording is set up from the
// set-up file (the sheet's checks run; giving the command confirms the settings), the
// collection unit on DEVICE is told to report, and for SECONDS the transmitters'
// readings are collected, one record per recording interval on the PC's clock. The
// recording is saved as the live save saves it, atomically, at its start, with every
// record, at the end and when interrupted. With --mqtt URL (or a broker in the settings'
// "MQTT" section) the channels' values are published to the broker while it records.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "CliSetupSheet.h"
#include "ConversationUser.h"
#include "InterruptSignals.h"
#include "LiveRecordingRun.h"
#include "LiveValuePublishing.h"
#include "PortCommandOptions.h"
#include "TerminalSessionView.h"
#include "base/Clock.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "comms/CommSettings.h"
#include "comms/PortSession.h"
#include "comms/PortTable.h"
#include "model/DocumentEnvironment.h"
#include "model/DocumentFile.h"
#include "model/LiveRecording.h"
#include "model/Logdata.h"
#include "model/SetupFile.h"
#include "platform/AppPaths.h"
#include "platform/DevicePortOpener.h"
#include "platform/MqttPublisher.h"
#include "platform/QSettingsStore.h"
#include "shell/Settings.h"

namespace vantor::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCommand = "live";
constexpr int kMostSeconds = 366 * 24 * 3600;

// The live save writes "<data folder>/<title up to its first dot>.vtd": the file
// asked for must have that name.
bool isLiveFileName(const std::string& out) {
    const std::string name = fs::path(out).filename().string();
    const std::size_t dot = name.find('.', 1);
    const std::string stem = name.substr(0, dot);
    return stem != "." && stem != ".." && name == stem + "." + kDocumentExtension;
}

// The file is tried before the unit is disturbed.
bool setupFileReadable(const std::string& path, User& user) {
    Logger scratch;
    scratch.unitType = UnitType::LivePC;
    SensorGroup list;
    return RestoreSetupFile(path, scratch, list, user);
}

int record(const GlobalOptions& global, const PortCommandOptions& options, int seconds) {
    const InterruptSignals interrupts;
    TerminalSessionView view = TerminalSessionView::forStderr();
    view.cancelWhen([] { return InterruptSignals::received() != 0; });
    // Giving the command confirms the settings; nothing else is answered Yes.
    ConversationUser user(false, view, {loadString(str::ConfirmSendSettings)});
    const std::string from = options.value("--from");
    const std::string out = options.value("--out");
    if (!setupFileReadable(from, user)) return kExitFailure;

    QSettingsStore store;
    const AppPaths paths(global.appDirectory);
    const SystemClock clock;
    Settings settings = LoadSettings(store, clock, paths.dataDirectory());
    settings.appDirectory = paths.appDirectory();
    DevicePortOpener devices(settings, options.value("--port"));

    DocumentEnvironment env;
    const fs::path folder = fs::path(out).parent_path();
    env.dataDirectory = folder.empty() ? std::string(".") : folder.string();
    env.appDirectory = settings.appDirectory;
    env.lastContactedUnit = settings.serialNumber;
    env.exportOptions.shortDateFormat = settings.shortDateFormat;
    // The program's start-up does not resume a recording of the command line, so it
    // is not registered in the settings.
    env.store = nullptr;

    LiveValuePublishing sharing;
    if (std::string error; !sharing.start(
            LiveValuePublishing::BrokerOf(settings.mqtt, options.value("--mqtt")), error))
        std::fprintf(stderr, "vantor-cli: %s\n", error.c_str());
    env.publishLiveValue = [&sharing](Logdata& d, Sensor& sensor) { sharing.publish(d, sensor); };

    CommSettings comm = CommSettingsOf(settings);
    comm.linkKind = ConnectionKind::Cable;
    comm.automaticMode = 0;
    PortTable ports(devices);
    CommContext context(ports, comm, user, view);
    context.rememberedCuCode = settings.serialNumber;
    context.anyLiveDocument = [] { return true; };

    Logdata doc(clock, user);
    doc.title = fs::path(out).filename().string();
    doc.fileKind = kDocumentExtension;
    SensorGroup transmitters;
    CliSetupSheet sheet(from, false, user, clock, nullptr);
    LiveOutcome outcome;
    {
        PortSession session(context, doc.unit);
        outcome = RunLiveRecording(
            session, doc, seconds,
            [&](Logdata& d) {
                return sheet.Edit(loadString(str::StartLivePcTitle), d.unit, transmitters);
            },
            env);
    }
    view.sessionEnded();
    sharing.stop();

    const int signal = InterruptSignals::received();
    if (!outcome.started) {
        if (sheet.restored() && signal == 0)
            std::fprintf(stderr, "vantor-cli: %s\n", loadString(str::LiveNotStarted).c_str());
        return signal != 0 ? exitStatusOfSignal(signal) : kExitFailure;
    }
    if (outcome.saved) std::printf("%s\n", out.c_str());
    if (signal != 0) {
        std::fprintf(stderr, "vantor-cli: %s\n",
                     formatString(str::CommandInterrupted, {kCommand}).c_str());
        return exitStatusOfSignal(signal);
    }
    return outcome.saved ? kExitOk : kExitFailure;
}

}  // namespace

int runLiveCommand(const GlobalOptions& global, const std::vector<std::string>& args) {
    PortCommandOptions options;
    const std::string problem =
        parsePortCommand(kCommand, args, {"--port", "--from", "--out", "--for", "--mqtt"}, {},
                         {"--port", "--from", "--out", "--for"}, options);
    if (!problem.empty()) return usageError(problem);
    int seconds = 0;
    if (!parseSeconds(options.value("--for"), kMostSeconds, seconds))
        return usageError(formatString(str::CommandBadSeconds, {kCommand, "--for", kMostSeconds}));
    if (!isLiveFileName(options.value("--out")))
        return usageError(loadString(str::LiveOutNeedsVtd));
    if (const std::string url = options.value("--mqtt");
        !url.empty() && !MqttPublisher::ParseUrl(url))
        return usageError(std::string(kCommand) + ": " + formatString(str::MqttBadUrl, {url}));
    return record(global, options, seconds);
}

}  // namespace vantor::cli
