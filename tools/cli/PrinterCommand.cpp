// vantor-cli printer --port DEVICE [--lines N]: the printer simulation from the
// command line. The PC stands in for the printer of the unit on DEVICE: each line the
// unit prints is written on standard output as the printer would print it, until N
// lines have come or the command is interrupted.

#include <cstdio>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "CommandSettings.h"
#include "ConversationUser.h"
#include "InterruptSignals.h"
#include "PortCommandOptions.h"
#include "TerminalSessionView.h"
#include "base/Clock.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "comms/CommSettings.h"
#include "comms/PortSession.h"
#include "comms/PortTable.h"
#include "model/Logger.h"
#include "platform/DevicePortOpener.h"
#include "platform/QSettingsStore.h"
#include "recorders/printer/PrinterLines.h"
#include "recorders/printer/PrinterListener.h"
#include "shell/Settings.h"

namespace vantor::cli {

namespace {

constexpr const char* kCommand = "printer";
constexpr int kMostLines = 1'000'000;

// Each printed line on standard output as it comes; the listening stops after the
// lines asked for (0: never).
class PrintedLinesOut final : public PrinterLineSink {
public:
    explicit PrintedLinesOut(int wanted) : wanted_(wanted) {}
    void stopping(PrinterListener& listener) { listener_ = &listener; }

    void lineAdded(const std::string& line) override {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        if (++printed_ == wanted_ && listener_ != nullptr) listener_->Stop();
    }
    // The window's list starts again; what was written stays written.
    void listEmptied() override {}

private:
    PrinterListener* listener_ = nullptr;
    int wanted_;
    int printed_ = 0;
};

int listen(const GlobalOptions& global, const PortCommandOptions& options, int wanted) {
    const InterruptSignals interrupts;
    TerminalSessionView view = TerminalSessionView::forStderr();
    view.cancelWhen([] { return InterruptSignals::received() != 0; });
    ConversationUser user(false, view);
    QSettingsStore store;
    const SystemClock clock;
    Settings settings = LoadCommandSettings(global, store, clock);

    DevicePortOpener devices(settings, options.value("--port"));
    CommSettings comm = CommandCommSettings(settings, ConnectionKind::Cable);
    PortTable ports(devices);
    CommContext context(ports, comm, user, view);
    // The printer line of an XB recorder, on the XB's port.
    Logger unit;
    unit.unitType = UnitType::XB;
    CommResult result = CommResult::Ok;
    {
        PortSession session(context, unit);
        PrintedLinesOut out(wanted);
        PrinterLines lines(&out);
        PrinterListener listener(session, lines);
        out.stopping(listener);
        result = listener.Listen(PrinterListenMode::Continuous);
    }
    view.sessionEnded();

    if (const int signal = InterruptSignals::received(); signal != 0) {
        std::fprintf(stderr, "vantor-cli: %s\n",
                     formatString(str::CommandInterrupted, {kCommand}).c_str());
        return exitStatusOfSignal(signal);
    }
    return result == CommResult::Ok ? kExitOk : kExitFailure;
}

}  // namespace

int runPrinterCommand(const GlobalOptions& global, const std::vector<std::string>& args) {
    PortCommandOptions options;
    const std::string problem =
        parsePortCommand(kCommand, args, {"--port", "--lines"}, {}, {"--port"}, options);
    if (!problem.empty()) return usageError(problem);
    int wanted = 0;
    if (options.values.contains("--lines") &&
        !parseSeconds(options.value("--lines"), kMostLines, wanted))
        return usageError(
            formatString(str::CommandBadLineCount, {kCommand, "--lines", kMostLines}));
    return listen(global, options, wanted);
}

}  // namespace vantor::cli
