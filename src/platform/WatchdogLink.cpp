/*
 * Talks to a companion watchdog program over a Unix-domain stream socket at socketPath_. Poll
 * connects when needed, reads without waiting, and stores window_ from each identity line it gets.
 * WatchdogHeartbeat then sends one random value per call while the link is enabled. StartWatchdog
 * launches the companion beside this program and ends this process. The random, question, start
 * and exit hooks, when set, take the place of std::rand, the user's yes/no question, startDetached
 * and std::_Exit.
 */
#include "platform/WatchdogLink.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/StringId.h"
#include "base/StringTable.h"

namespace vantor {

namespace {

bool startDetached(const std::string& program, const std::vector<std::string>& args) {
    // Only the named file: a program of the same name on the search path is not it.
    if (access(program.c_str(), X_OK) != 0) return false;
    QStringList list;
    for (const std::string& a : args) list << QString::fromStdString(a);
    return QProcess::startDetached(QString::fromStdString(program), list);
}

}  // namespace

WatchdogLink::WatchdogLink(User& user, std::string programPath, std::string socketPath)
    : user_(user), programPath_(std::move(programPath)), socketPath_(std::move(socketPath)) {}

WatchdogLink::~WatchdogLink() {
    disconnect();
}

std::string WatchdogLink::OwnProgramPath() {
    std::error_code ec;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

// A program the watchdog started only turns heartbeats on. One started by hand with setting 1 also
// launches the companion, which may end this process. Any other setting leaves the link disabled.
void WatchdogLink::StartUp(bool startedByWatchdog, int watchdogSetting) {
    if (startedByWatchdog) {
        EnableWatchdog();
    } else if (watchdogSetting == 1) {
        EnableWatchdog();
        StartWatchdog();
    }
}

void WatchdogLink::connect() {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating zero, so a path of sizeof(sun_path) bytes or
    // more is refused.
    if (socketPath_.size() >= sizeof(address.sun_path)) {
        close(fd);
        return;
    }
    std::memcpy(address.sun_path, socketPath_.c_str(), socketPath_.size() + 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return;
    }
    // Reading never waits: what the companion said is taken at the next call.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fd_ = fd;
}

void WatchdogLink::disconnect() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    // Clearing window_ keeps heartbeats silent until a new companion identifies itself.
    window_ = 0;
    received_ = {};
}

void WatchdogLink::Poll() {
    if (fd_ < 0) connect();
    if (fd_ < 0) return;
    char buffer[256];
    for (;;) {
        const ssize_t n = recv(fd_, buffer, sizeof(buffer), 0);
        if (n > 0) {
            received_.add(std::string_view(buffer, static_cast<std::size_t>(n)));
            continue;
        }
        // The companion went away: a new one may be listening by the next call.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) disconnect();
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    // Each identity line is answered with "1\n". After a disconnect received_ is empty, so nothing
    // is answered.
    for (const std::string& line : received_.takeLines()) {
        if (const auto id = watchdog::ParseIdentity(line)) {
            window_ = *id;
            send("1\n");
        }
    }
}

bool WatchdogLink::send(const std::string& line) {
    if (fd_ < 0) return false;
    std::size_t done = 0;
    while (done < line.size()) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE that would end
        // the process. Any failed or zero-byte send drops the connection.
        const ssize_t n = ::send(fd_, line.data() + done, line.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            disconnect();
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

int WatchdogLink::drawBeat() {
    for (;;) {
        // For a non-negative draw the value lies in 0..3276. Draws 0..9 give 0 and are redrawn,
        // and 12345 gives 1234.
        const int v = (hooks.random ? hooks.random() : std::rand()) % 32768 / 10;
        if (v != 0) return v;
    }
}

// Returns 0 while disabled and 1 otherwise, even when no companion has identified and nothing is
// sent. The arguments are kept for EnableWatchdog.
int WatchdogLink::WatchdogHeartbeat(bool anyLive, int autoReadMode) {
    lastAnyLive_ = anyLive;
    lastAutoReadMode_ = autoReadMode;
    Poll();
    if (!enabled_) return 0;
    if (window_ == 0) return 1;
    int v = drawBeat();
    if (anyLive || autoReadMode == 0) v += watchdog::kQuietFlag;
    send(watchdog::ValueLine(v));
    return 1;
}

void WatchdogLink::EnableWatchdog() {
    // The heartbeat returns 1 only when already enabled, so a second enable saves nothing.
    if (WatchdogHeartbeat(lastAnyLive_, lastAutoReadMode_) == 1) return;
    enabled_ = true;
    if (hooks.saveWatchdogSetting) hooks.saveWatchdogSetting(1);
}

void WatchdogLink::DisableWatchdog() {
    enabled_ = false;
    if (hooks.saveWatchdogSetting) hooks.saveWatchdogSetting(0);
    Poll();
    if (window_ != 0) send(watchdog::ValueLine(watchdog::kStopNotice));
}

WatchdogLink::StartResult WatchdogLink::StartWatchdog() {
    Poll();
    if (window_ != 0) {
        user_.message(loadString(str::WatchdogAlreadyRunning));
        return StartResult::AlreadyRunning;
    }
    const std::string question = loadString(str::RestartUnderWatchdog);
    const bool ok = hooks.askOkCancel ? hooks.askOkCancel(question) : user_.askYesNo(question);
    if (!ok) return StartResult::Cancelled;
    // The companion is looked for in the program's own directory and gets this program's path as
    // its only argument.
    const std::string companion =
        (std::filesystem::path(programPath_).parent_path() / watchdog::kCompanionName).string();
    const std::vector<std::string> args{programPath_};
    const bool started =
        hooks.startProgram ? hooks.startProgram(companion, args) : startDetached(companion, args);
    if (!started) {
        user_.message(loadString(str::CannotFindWatchdog));
        return StartResult::CompanionMissing;
    }
    // The companion starts this program again; this instance leaves no trace.
    if (hooks.exitProgram)
        hooks.exitProgram(0);
    else
        std::_Exit(0);
    return StartResult::Started;
}

}  // namespace vantor
