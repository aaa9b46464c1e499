// vantor-cli page --port MODEM --service ascii|tap|ucp --number SERVICE --recipient R
// --text TEXT: one alarm page through the modem on MODEM. The modem is initialised,
// dials the message service, hands over the text for the recipient and hangs up; the
// exit code is 0 only when the service acknowledged the message.

#include <cstdio>
#include <map>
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
#include "base/StringTable.h"
#include "comms/CommSettings.h"
#include "comms/PortSession.h"
#include "comms/PortTable.h"
#include "model/Logger.h"
#include "monitoring/paging/PageAlarm.h"
#include "platform/DevicePortOpener.h"
#include "platform/QSettingsStore.h"
#include "shell/Settings.h"

namespace vantor::cli {

namespace {

constexpr const char* kCommand = "page";

const std::map<std::string, MessageService> kServices = {
    {"ascii", MessageService::Ascii}, {"tap", MessageService::Tap}, {"ucp", MessageService::Ucp}};

// The text of a failure the conversation did not tell itself: a call that did not
// connect and a modem that could not be initialised were told by the dial.
void tellFailure(CommResult result) {
    std::string text;
    if (result == CommResult::NoGood)
        text = loadString(str::PageNotAcknowledged);
    else if (result == CommResult::CallFailed || result == CommResult::ModemNotInitialised)
        return;
    else if (const int id = messageIdOf(result); id != 0)
        text = loadString(id);
    else
        text = loadString(str::PageNotAcknowledged);
    std::fprintf(stderr, "vantor-cli: %s\n", text.c_str());
}

int page(const GlobalOptions& global, const PortCommandOptions& options, MessageService service) {
    const InterruptSignals interrupts;
    TerminalSessionView view = TerminalSessionView::forStderr();
    view.cancelWhen([] { return InterruptSignals::received() != 0; });
    ConversationUser user(false, view);
    QSettingsStore store;
    const SystemClock clock;
    Settings settings = LoadCommandSettings(global, store, clock);

    DevicePortOpener devices(settings, options.value("--port"));
    CommSettings comm = CommandCommSettings(settings, ConnectionKind::Modem);
    PortTable ports(devices);
    CommContext context(ports, comm, user, view);
    Logger unit;
    unit.connection = ConnectionKind::Modem;
    CommResult result = CommResult::PortUnavailable;
    {
        PortSession session(context, unit);
        view.setTitle(loadString(str::SendingAlarmTitle));
        if (session.OpenLink() == CommResult::Ok) {
            result = PageAlarm(session, service, options.value("--number"),
                               options.value("--recipient"), options.value("--text"));
            session.ClosePort(true);
        }
    }
    view.sessionEnded();

    if (const int signal = InterruptSignals::received(); signal != 0) {
        std::fprintf(stderr, "vantor-cli: %s\n",
                     formatString(str::CommandInterrupted, {kCommand}).c_str());
        return exitStatusOfSignal(signal);
    }
    if (result == CommResult::Ok) {
        std::printf("%s\n", loadString(str::PageAcknowledged).c_str());
        return kExitOk;
    }
    // A port that could not be opened was told when it was opened.
    if (result != CommResult::PortUnavailable) tellFailure(result);
    return kExitFailure;
}

}  // namespace

int runPageCommand(const GlobalOptions& global, const std::vector<std::string>& args) {
    PortCommandOptions options;
    const std::set<std::string> valued = {"--port", "--service", "--number", "--recipient",
                                          "--text"};
    const std::string problem =
        parsePortCommand(kCommand, args, valued, {},
                         {"--port", "--service", "--number", "--recipient", "--text"}, options);
    if (!problem.empty()) return usageError(problem);
    const auto service = kServices.find(options.value("--service"));
    if (service == kServices.end())
        return usageError(std::string(kCommand) + ": --service must be ascii, tap or ucp");
    return page(global, options, service->second);
}

}  // namespace vantor::cli
