// vantor-cli read-xb --port DEVICE --out FILE.vtd [--yes] and
// vantor-cli read-xc --port DEVICE --out FILE.vtd [--yes]: "&Read XB" and "Rea&d XC"
// from the command line. The recorder on DEVICE is woken and read into a new
// recording, which is saved to FILE (replacing it), or under its default name in FILE
// when that is a folder. A read that fails or is interrupted leaves no file. Without
// --yes the question asked when the recorder does not answer is answered No.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "CommandSettings.h"
#include "ConversationUser.h"
#include "InterruptSignals.h"
#include "NewRecordingSave.h"
#include "PortCommandOptions.h"
#include "TerminalSessionView.h"
#include "base/Clock.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "comms/CommSettings.h"
#include "model/Logdata.h"
#include "platform/DevicePortOpener.h"
#include "platform/QSettingsStore.h"
#include "recorders/RecorderRequest.h"
#include "recorders/xb/XbOperations.h"
#include "recorders/xc/XcOperations.h"
#include "shell/Settings.h"

namespace vantor::cli {

namespace {

using RecorderRead = std::function<RecorderReadResult(const RecorderRequest&, Logdata&)>;

int readRecorder(const GlobalOptions& global, const std::vector<std::string>& args,
                 const char* command, const RecorderRead& read) {
    PortCommandOptions options;
    const std::string problem = parsePortCommand(command, args, {"--port", "--out"}, {"--yes"},
                                                 {"--port", "--out"}, options);
    if (!problem.empty()) return usageError(problem);

    // A signal cancels the conversation; the port is given back before the program ends.
    const InterruptSignals interrupts;
    TerminalSessionView view = TerminalSessionView::forStderr();
    ConversationUser user(options.has("--yes"), view);
    // A recorder read again and again without success is given up as a cancel would.
    user.giveUpWhenRepeated(loadString(str::RecorderNotRead));
    view.cancelWhen([&user] { return InterruptSignals::received() != 0 || user.gaveUp(); });
    QSettingsStore store;
    const SystemClock clock;
    Settings settings = LoadCommandSettings(global, store, clock);

    DevicePortOpener devices(settings, options.value("--port"));
    CommSettings comm = CommandCommSettings(settings, ConnectionKind::Cable);
    RecorderRequest request(devices, comm, user, view, clock);
    request.appDirectory = settings.appDirectory;

    Logdata doc(clock, user);
    const RecorderReadResult result = read(request, doc);
    if (const int signal = InterruptSignals::received(); signal != 0) {
        view.clearLine();
        std::fprintf(stderr, "vantor-cli: %s\n",
                     formatString(str::RecorderReadInterrupted, {command}).c_str());
        return exitStatusOfSignal(signal);
    }
    return saveNewRecording(doc, result.outcome, settings, store, options.value("--out"));
}

}  // namespace

int runReadXbCommand(const GlobalOptions& global, const std::vector<std::string>& args) {
    return readRecorder(global, args, "read-xb", ReadXB);
}

int runReadXcCommand(const GlobalOptions& global, const std::vector<std::string>& args) {
    return readRecorder(global, args, "read-xc", ReadXC);
}

}  // namespace vantor::cli
