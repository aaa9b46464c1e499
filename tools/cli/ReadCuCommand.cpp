// vantor-cli read-cu --port DEVICE --out FILE [--code N] [--part N]
// [--connection cable|radio|modem|network] [--phone NUMBER] [--log FILE] [--yes]:
// "&Read Collection Unit" from the command line. The unit on DEVICE is found (or the
// unit with CU code N is called), read into a new recording, and the recording is
// saved to FILE (replacing it), or under its default name in FILE when that is a
// folder (with " #n" added when a recording has that name already). The unit called
// must be the one that answers; it is reached by the connection given, a cable when
// none is, whatever earlier reads used.

#include <cerrno>
#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CliCommand.h"
#include "CliDocument.h"
#include "ConversationUser.h"
#include "InterruptSignals.h"
#include "NewRecordingSave.h"
#include "TerminalSessionView.h"
#include "UnitListFile.h"
#include "base/Clock.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "comms/CommSettings.h"
#include "comms/LoggingLink.h"
#include "comms/PortTable.h"
#include "comms/cu/ReadCollectionUnit.h"
#include "model/DocumentLifecycle.h"
#include "model/Logdata.h"
#include "model/LoggerGroup.h"
#include "platform/AppPaths.h"
#include "platform/DevicePortOpener.h"
#include "platform/QSettingsStore.h"
#include "shell/Settings.h"

namespace vantor::cli {

namespace {

constexpr int kMaxCode = 0xFFFF;
constexpr int kRadioBaud = 9600;
constexpr int kCableBaud = 19200;

struct ReadCuOptions {
    std::string port;
    std::string outPath;
    int code = 0;             // 0: found by discovery
    std::optional<int> part;  // "Read Part Only" with this many readings
    std::optional<ConnectionKind> connection;
    std::optional<std::string> phone;
    std::string connectionName;
    std::string logPath;
    bool yes = false;
};

bool parseNumber(const std::string& text, int low, int high, int& value) {
    if (text.empty() || text.size() > 6) return false;
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < low || n > high) return false;
    value = n;
    return true;
}

std::optional<ConnectionKind> connectionOf(const std::string& name) {
    static const std::map<std::string, ConnectionKind> kinds = {
        {"cable", ConnectionKind::Cable},
        {"radio", ConnectionKind::Radio},
        {"modem", ConnectionKind::Modem},
        {"network", ConnectionKind::Network}};
    const auto k = kinds.find(name);
    if (k == kinds.end()) return std::nullopt;
    return k->second;
}

// The usage error, or "" when the arguments are good.
std::string parseReadCu(const std::vector<std::string>& args, ReadCuOptions& options) {
    const auto value = [&](std::size_t& i) -> const std::string* {
        if (i + 1 == args.size() || args[i + 1].empty()) return nullptr;
        return &args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const std::string* v = nullptr;
        if (arg == "--yes") {
            options.yes = true;
            continue;
        }
        if (arg == "--") {
            if (i + 1 < args.size()) return loadString(str::ReadCuTakesNoFile);
            break;
        }
        if (!arg.starts_with("--")) return loadString(str::ReadCuTakesNoFile);
        if ((v = value(i)) == nullptr) return formatString(str::ReadCuNeedsValue, {arg});
        if (arg == "--port") {
            options.port = *v;
        } else if (arg == "--out") {
            options.outPath = *v;
        } else if (arg == "--code") {
            if (!parseNumber(*v, 1, kMaxCode, options.code)) return loadString(str::ReadCuBadCode);
        } else if (arg == "--part") {
            int n = 0;
            if (!parseNumber(*v, 1, kMaxCode, n)) return loadString(str::ReadCuBadPart);
            options.part = n;
        } else if (arg == "--connection") {
            options.connection = connectionOf(*v);
            options.connectionName = *v;
            if (!options.connection) return loadString(str::ReadCuBadConnection);
        } else if (arg == "--phone") {
            options.phone = *v;
        } else if (arg == "--log") {
            options.logPath = *v;
        } else {
            return formatString(str::ReadCuUnknownOption, {arg});
        }
    }
    if (options.port.empty()) return loadString(str::ReadCuNeedsPort);
    if (options.outPath.empty()) return loadString(str::ReadCuNeedsOut);
    // Only a cable unit answers with its code; any other is called by its code.
    if (options.connection.value_or(ConnectionKind::Cable) != ConnectionKind::Cable &&
        options.code == 0)
        return formatString(str::ReadCuConnectionNeedsCode, {options.connectionName});
    if (options.connection == ConnectionKind::Modem && !options.phone)
        return loadString(str::ReadCuModemNeedsPhone);
    return "";
}

// Every link the conversation opens is written to the log file as well.
class LoggingOpener final : public PortOpener {
public:
    LoggingOpener(PortOpener& inner, std::ostream& log) : inner_(inner), log_(log) {}
    std::unique_ptr<Link> open(int comNumber, const LineSettings& settings,
                               PortOpenError& error) override {
        std::unique_ptr<Link> link = inner_.open(comNumber, settings, error);
        if (link == nullptr) return nullptr;
        return std::make_unique<LoggingLink>(std::move(link), log_);
    }
    std::string deviceName(int comNumber) const override { return inner_.deviceName(comNumber); }

private:
    PortOpener& inner_;
    std::ostream& log_;
};

// The program's settings for the conversation, with the options on top.
CommSettings withOptions(const Settings& s, const ReadCuOptions& options) {
    CommSettings c = CommSettingsOf(s);
    // Whatever the program's settings say, a read without --connection is a cable read.
    c.linkKind = options.connection.value_or(ConnectionKind::Cable);
    c.automaticMode = 0;  // a read from the command line is interactive use
    if (options.part) {
        c.readPartOnly = true;
        c.readXReadings = *options.part;
    }
    return c;
}

// What the unit list held for a unit before a read set it up to be called.
struct ListedUnit {
    bool known = false;
    std::string phone;
    std::string extraPort;
    ConnectionKind connection = ConnectionKind::Cable;
    int baudRate = 0;
};

// The unit called by its code, set up in the unit list for this read: reached by the
// connection given, a cable when none is, and through a modem on the number given.
// Returns what the list held, for giveBackCalledUnit.
ListedUnit prepareCalledUnit(LoggerGroup& units, const ReadCuOptions& options, int cuPort) {
    Logger* entry = units.Find(options.code);
    ListedUnit before;
    if (entry != nullptr)
        before = {true, entry->unitPhone, entry->extraPort, entry->connection, entry->baudRate};
    const ConnectionKind connection = options.connection.value_or(ConnectionKind::Cable);
    const std::string phone =
        connection == ConnectionKind::Modem ? options.phone.value_or("?") : before.phone;
    std::string extraPort = before.extraPort;
    if (connection == ConnectionKind::Network && extraPort.empty())
        extraPort = "COM" + std::to_string(cuPort);
    entry = units.Update(options.code, entry ? entry->projectName : std::string(),
                         phone.empty() ? std::string("?") : phone, extraPort, connection, false);
    // As automatic reading sets them: a radio unit at 9600 baud, any other at 19200.
    entry->baudRate = connection == ConnectionKind::Radio ? kRadioBaud : kCableBaud;
    return before;
}

// The options hold for one read: a unit the list knew gets back how it is reached,
// and one it learned keeps the connection it was read by but not the number given,
// which would otherwise be taken for the unit's number by later reads.
void giveBackCalledUnit(LoggerGroup& units, int code, const ListedUnit& before) {
    Logger* entry = units.Find(code);
    if (entry == nullptr) return;
    if (!before.known) {
        entry->unitPhone = "?";
        return;
    }
    entry->unitPhone = before.phone;
    entry->extraPort = before.extraPort;
    entry->connection = before.connection;
    entry->baudRate = before.baudRate;
}

// Reads the unit and saves the recording; the exit status. With `log`, every byte of
// the conversation is written to it as well.
int readAndSave(const GlobalOptions& global, const ReadCuOptions& options, std::ostream* log) {
    // A signal cancels the conversation; the port is given back before the program ends.
    const InterruptSignals interrupts;
    TerminalSessionView view = TerminalSessionView::forStderr();
    view.cancelWhen([] { return InterruptSignals::received() != 0; });
    ConversationUser user(options.yes, view);
    QSettingsStore store;
    const AppPaths paths(global.appDirectory);
    const SystemClock clock;
    Settings settings = LoadSettings(store, clock, paths.dataDirectory());
    settings.appDirectory = paths.appDirectory();

    DevicePortOpener devices(settings, options.port);
    std::optional<LoggingOpener> logged;
    if (log != nullptr) logged.emplace(devices, *log);

    // A damaged unit list is left as it is rather than replaced by this one unit.
    LoggerGroup units(settings.appDirectory);
    const bool unitsLoaded = loadUnitList(units, settings.appDirectory);
    ListedUnit listed;
    if (options.code != 0) listed = prepareCalledUnit(units, options, settings.cuPort);

    Logdata doc(clock, user);
    CuReadRequest request(logged ? static_cast<PortOpener&>(*logged) : devices,
                          withOptions(settings, options), user, view, store);
    request.rememberedCuCode = settings.serialNumber;
    request.units = &units;
    request.saveUnits = false;  // saved below, without what the options set up
    request.unitCode = options.code;
    const CuReadResult read = ReadCollectionUnit(request, doc);
    if (options.code != 0) giveBackCalledUnit(units, options.code, listed);
    if (read.outcome.result == 1 && unitsLoaded) units.Save(user);
    if (const int signal = InterruptSignals::received(); signal != 0) {
        view.clearLine();
        std::fprintf(stderr, "vantor-cli: %s\n", loadString(str::ReadCuInterrupted).c_str());
        return exitStatusOfSignal(signal);
    }

    return saveNewRecording(doc, read.outcome, settings, store, options.outPath, read.cuCode);
}

}  // namespace

int runReadCuCommand(const GlobalOptions& global, const std::vector<std::string>& args) {
    ReadCuOptions options;
    if (const std::string problem = parseReadCu(args, options); !problem.empty())
        return usageError(problem);
    if (options.logPath.empty()) return readAndSave(global, options, nullptr);

    std::ofstream log(options.logPath, std::ios::out | std::ios::trunc);
    if (!log) return fileError(options.logPath, loadString(str::CannotWriteLog));
    int status = readAndSave(global, options, &log);
    // Most of the log is still buffered here: a full disk shows only now. The recording
    // is good all the same, but the log the user asked for is not.
    errno = 0;
    log.close();
    if (log.fail()) {
        std::string warning = loadString(str::LogIncomplete);
        if (errno != 0) warning += " (" + std::generic_category().message(errno) + ")";
        std::fprintf(stderr, "vantor-cli: %s: %s\n", options.logPath.c_str(), warning.c_str());
        if (status == kExitOk) status = kExitFailure;
    }
    return status;
}

}  // namespace vantor::cli
