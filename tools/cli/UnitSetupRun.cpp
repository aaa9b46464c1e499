#include "UnitSetupRun.h"

#include <cstdio>
#include <exception>
#include <filesystem>

#include "CliSetupSheet.h"
#include "ConversationUser.h"
#include "InterruptSignals.h"
#include "TerminalSessionView.h"
#include "UnitListFile.h"
#include "base/Clock.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "comms/CommSettings.h"
#include "comms/PortSession.h"
#include "comms/PortTable.h"
#include "comms/cu/CuProgramFile.h"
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

// The user of the conversation, counting the units' "Setup OK": an upgrade that
// fails after the program went in leaves a unit that needs a set-up.
class CountingUser final : public User {
public:
    explicit CountingUser(User& inner) : inner_(inner) {}
    void message(std::string_view text) override {
        if (text == setupOk_) ++setupsOk;
        inner_.message(text);
    }
    bool askYesNo(std::string_view question) override { return inner_.askYesNo(question); }
    bool askRetryCancel(std::string_view question) override {
        return inner_.askRetryCancel(question);
    }

    int setupsOk = 0;

private:
    User& inner_;
    const std::string setupOk_ = loadString(str::SetupOk);
};

}  // namespace

int runUnitSetup(const GlobalOptions& global, const PortCommandOptions& options,
                 const UnitSetupCommand& command) {
    const InterruptSignals interrupts;
    TerminalSessionView view = TerminalSessionView::forStderr();
    view.cancelWhen([] { return InterruptSignals::received() != 0; });
    // Nobody can change the sheet here: cancelling it is the only way on.
    ConversationUser answering(options.has("--yes"), view, {loadString(str::CancelSetup)});
    CountingUser user(answering);
    const std::string from = options.value("--from");
    if (!setupFileReadable(from, user)) return kExitFailure;

    QSettingsStore store;
    const AppPaths paths(global.appDirectory);
    const SystemClock clock;
    Settings settings = LoadSettings(store, clock, paths.dataDirectory());
    settings.appDirectory = paths.appDirectory();
    if (command.check && !command.check(settings)) return kExitFailure;
    DevicePortOpener devices(settings, options.value("--port"));

    // A damaged unit list is left as it is rather than replaced.
    LoggerGroup units(settings.appDirectory);
    const bool unitsLoaded = loadUnitList(units, settings.appDirectory);

    CommSettings comm = CommSettingsOf(settings);
    comm.linkKind = ConnectionKind::Cable;
    comm.automaticMode = 0;
    PortTable ports(devices);
    CommContext context(ports, comm, user, view);
    SensorGroup transmitters;
    context.transmitters = &transmitters;
    context.units = &units;
    context.rememberedCuCode = settings.serialNumber;
    // A unit whose program differs from the one in the App Directory is offered the
    // upgrade when its settings are read.
    context.cuProgramImage = ProgramImagesIn(settings.appDirectory);

    Logdata doc(clock, user);
    PrepareUnitRead(doc, UnitType::CollectionUnit);
    CliSetupSheet sheet(from, options.has("--keep-old-data"), user, clock, &units);
    CommResult result = CommResult::Failed;
    {
        PortSession session(context, doc.unit);
        result = command.converse(session, doc, transmitters, clock, sheet, settings);
        session.ClosePort(true);
    }
    view.sessionEnded();
    if (const int signal = InterruptSignals::received(); signal != 0) {
        std::fprintf(stderr, "vantor-cli: %s\n",
                     formatString(str::CommandInterrupted, {command.name}).c_str());
        return exitStatusOfSignal(signal);
    }
    if (result != CommResult::Ok) {
        std::fprintf(stderr, "vantor-cli: %s\n", command.notDone(user.setupsOk).c_str());
        return kExitFailure;
    }
    if (unitsLoaded) units.Save(user);
    store.writeInt(kOptionsSection, "Serial Number", context.rememberedCuCode);
    std::printf("%s\n", doc.unit.SerialText().c_str());
    return kExitOk;
}

}  // namespace vantor::cli
