/*
 * Keeps a program running: it listens on a Unix socket, starts the program with the watchdog
 * switch, and starts it again when the program ends without a stop notice or when heartbeats stop
 * for longer than the timeout. `runCompanion` first makes the listening socket, publishes its path
 * in the environment the program inherits, installs SIGTERM and SIGINT handlers and then runs a
 * `Companion`. The `Companion` loop polls the socket in short steps, accepts the program's
 * connection, greets it with an identity line and reads lines back, where a stop notice marks a
 * deliberate end and any other value counts as a heartbeat. When a signal arrives, the program is
 * ended, then the socket is closed and its path removed.
 */
#include "WatchdogCompanion.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <thread>

#include "platform/WatchdogProtocol.h"

// Handed to `posix_spawn`, so the program receives this process's environment, including the
// socket path set in `runCompanion`.
extern char** environ;

namespace vantor {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Bounds how long a stop signal or a missed heartbeat can go unnoticed.
constexpr milliseconds kPollStep{200};

// Written only by the signal handler and read by the run loop, hence the volatile `sig_atomic_t`.
volatile sig_atomic_t stopSignal = 0;

void onStopSignal(int) {
    stopSignal = 1;
}

// The whole text must be a number: "30" is taken, "30s" and "" are not; a leading minus is
// accepted, so callers check ranges themselves.
std::optional<long long> number(const std::string& text) {
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

// `std::endl` flushes each message so it appears at once even if the companion is killed.
void say(const std::string& text) {
    std::cerr << "vantor-watchdog: " << text << std::endl;
}

bool socketAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    // The path and its terminating NUL must both fit in `sun_path`, so a path exactly that long is
    // refused.
    if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The listening socket; -1 with the reason told when there is none, or when another
// companion already listens at the path.
int listenAt(const std::string& path) {
    sockaddr_un address;
    if (!socketAddress(path, address)) {
        say("socket path too long: " + path);
        return -1;
    }
    // A successful connect means a live listener; a refused connect to a file left over from an
    // earlier run does not count as taken.
    const auto* a = reinterpret_cast<const sockaddr*>(&address);
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool taken = probe >= 0 && connect(probe, a, sizeof(address)) == 0;
    if (probe >= 0) close(probe);
    if (taken) {
        say("another watchdog listens at " + path);
        return -1;
    }
    // Removing the file first lets `bind` succeed where a stale socket file would make it fail.
    unlink(path.c_str());  // left behind by a companion that did not end cleanly
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || bind(fd, a, sizeof(address)) != 0 || listen(fd, 4) != 0) {
        say("cannot listen at " + path + ": " + std::strerror(errno));
        if (fd >= 0) close(fd);
        return -1;
    }
    return fd;
}

// One run of the companion: the program it keeps and the connection from it.
class Companion {
public:
    Companion(const CompanionOptions& options, std::string socketPath, int listenFd)
        : options_(options), socketPath_(std::move(socketPath)), listenFd_(listenFd) {}

    // Each turn waits at most one poll step, then handles an ended program before a heartbeat
    // timeout, so a program that exits is never also killed as silent.
    int run() {
        if (!start()) return 1;
        while (!stopSignal) {
            waitForTraffic();
            if (const auto status = programEnded()) {
                // What the program said before it ended is all in the socket by now.
                while (clientFd_ >= 0 && readClient()) {
                }
                if (stopNotice_) {
                    say("the program stopped on purpose; watchdog ends");
                    return 0;
                }
                say("the program ended without the stop notice (status " + std::to_string(*status) +
                    "); starting it again");
                std::this_thread::sleep_for(options_.restartPause);
                if (!start()) return 1;
            } else if (!stopNotice_ && Clock::now() - lastBeat_ > options_.timeout) {
                say("no heartbeat for " + std::to_string(options_.timeout.count()) +
                    " ms; starting the program again");
                endProgram();
                if (!start()) return 1;
            }
        }
        // Reached only when a stop signal arrives; the program is then ended.
        endProgram();
        return 0;
    }

    ~Companion() { dropClient(); }

private:
    bool start() {
        // An old connection is dropped so nothing it still holds is counted for the new process.
        dropClient();
        // The program always receives the watchdog switch as its first argument, followed by the
        // user's arguments.
        std::vector<std::string> argv{options_.program, std::string(watchdog::kProgramSwitch)};
        argv.insert(argv.end(), options_.arguments.begin(), options_.arguments.end());
        std::vector<char*> raw;
        // The pointers refer to `argv`'s strings, which live until `posix_spawn` returns.
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        pid_t pid = 0;
        const int error =
            posix_spawn(&pid, options_.program.c_str(), nullptr, nullptr, raw.data(), environ);
        if (error != 0) {
            say("cannot start " + options_.program + ": " + std::strerror(error));
            return false;
        }
        pid_ = pid;
        stopNotice_ = false;
        // The timeout counts from the start, so a program that never connects is restarted after
        // one timeout.
        lastBeat_ = Clock::now();
        say("started " + options_.program + " as process " + std::to_string(pid));
        return true;
    }

    // Waits a poll step for a connection or a message and takes them.
    void waitForTraffic() {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {clientFd_, POLLIN, 0}};
        // Without a client only the listening socket is polled, so the unused entry is never
        // examined.
        const int n = poll(fds, clientFd_ >= 0 ? 2 : 1, static_cast<int>(kPollStep.count()));
        // A timeout, or a poll cut short by a signal, returns at once so the loop can check the
        // stop flag.
        if (n <= 0) return;
        if (fds[0].revents & POLLIN) acceptClient();
        if (clientFd_ >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) readClient();
    }

    void acceptClient() {
        // CLOEXEC keeps the connection from being inherited by programs started later.
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        // The newest connection is the program's; an older one is from before a restart.
        dropClient();
        clientFd_ = fd;
        const std::string identity = watchdog::IdentityLine(static_cast<long>(getpid()));
        // MSG_NOSIGNAL turns a peer that already closed into an error here instead of a SIGPIPE
        // that would end the companion.
        if (::send(fd, identity.data(), identity.size(), MSG_NOSIGNAL) < 0) dropClient();
    }

    // Takes one chunk of what the program sent; false when nothing more can come now.
    bool readClient() {
        char buffer[256];
        // MSG_DONTWAIT lets the drain loop stop as soon as nothing more is waiting.
        const ssize_t n = recv(clientFd_, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
        // Zero means the program closed its end; any error other than would-block also ends the
        // connection.
        if (n <= 0) {
            dropClient();
            return false;
        }
        // The buffer keeps partial lines between reads, so a line split across chunks is still
        // parsed whole.
        received_.add(std::string_view(buffer, static_cast<std::size_t>(n)));
        for (const std::string& line : received_.takeLines()) {
            const auto value = watchdog::ParseValue(line);
            if (!value) continue;
            if (*value == watchdog::kStopNotice) {
                stopNotice_ = true;
                say("stop notice received");
            } else {
                // The answer "1" to the identity counts as the first sign of life too.
                stopNotice_ = false;
                lastBeat_ = Clock::now();
            }
        }
        return true;
    }

    void dropClient() {
        if (clientFd_ >= 0) close(clientFd_);
        clientFd_ = -1;
        // Clearing the buffer stops a partial line from an old connection joining the next one.
        received_ = {};
    }

    // The program's exit status when it has ended, reaped.
    std::optional<int> programEnded() {
        if (pid_ <= 0) return std::nullopt;
        int status = 0;
        // Non-blocking: a still-running program gives nullopt, and reaping clears `pid_` so the
        // process is never waited for twice.
        if (waitpid(pid_, &status, WNOHANG) != pid_) return std::nullopt;
        pid_ = 0;
        // A program killed by a signal reports 128 plus its number: SIGKILL, 9, gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // SIGTERM, and SIGKILL when the program has not ended within the grace time.
    void endProgram() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        const auto deadline = Clock::now() + options_.killGrace;
        // `programEnded` clears `pid_` once the program is reaped, so a positive `pid_` after the
        // loop means the grace time ran out.
        while (Clock::now() < deadline && !programEnded())
            std::this_thread::sleep_for(milliseconds(20));
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            // A blocking wait reaps the killed process so it does not linger as a zombie.
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
    }

    // A reference: the options must outlive the `Companion`, as they do in `runCompanion`.
    const CompanionOptions& options_;
    std::string socketPath_;
    int listenFd_;
    int clientFd_ = -1;
    watchdog::LineBuffer received_;
    pid_t pid_ = 0;
    bool stopNotice_ = false;
    // Set when a program starts and on every heartbeat; the timeout is measured from it.
    Clock::time_point lastBeat_;
};

}  // namespace

const char* companionUsage() {
    return "usage: vantor-watchdog [--timeout SECONDS] [--restart-pause MS] [--socket PATH]\n"
           "                       PROGRAM [ARGUMENT...]\n"
           "    starts PROGRAM with -w and starts it again when its heartbeat stops\n";
}

bool parseCompanionOptions(const std::vector<std::string>& args, CompanionOptions& options,
                           std::string& error) {
    std::size_t i = 0;
    // Options end at the first argument not starting with "--" or after "--"; example: "--timeout
    // 30 prog --x" gives a 30 s timeout, program "prog" and arguments {"--x"}.
    for (; i < args.size() && args[i].starts_with("--"); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            ++i;
            break;
        }
        // The comma expression stores the message and returns false.
        if (i + 1 >= args.size()) return error = a + " needs a value", false;
        const std::string& value = args[++i];
        const auto v = number(value);
        // The timeout must be 1 to 86400 seconds and the restart pause 0 to 600000 ms; a value out
        // of range or not a number gives the bad-option error.
        if (a == "--timeout" && v && *v >= 1 && *v <= 86400) {
            options.timeout = std::chrono::seconds(*v);
        } else if (a == "--restart-pause" && v && *v >= 0 && *v <= 600000) {
            options.restartPause = milliseconds(*v);
        } else if (a == "--socket" && !value.empty()) {
            options.socketPath = value;
        } else {
            return error = "bad option " + a + " " + value, false;
        }
    }
    if (i >= args.size()) return error = "the program to watch is missing", false;
    options.program = args[i];
    options.arguments.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    return true;
}

int runCompanion(const CompanionOptions& options) {
    // An empty socket option means the protocol's default path.
    const std::string path =
        options.socketPath.empty() ? watchdog::SocketPath() : options.socketPath;
    const int listenFd = listenAt(path);
    if (listenFd < 0) return 1;
    // The program looks for the companion where this one listens.
    setenv(watchdog::kSocketEnvironment, path.c_str(), 1);
    // `sa_flags` stays zero, so no SA_RESTART is set and a signal interrupts the poll instead of
    // letting it restart.
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    int code = 0;
    {
        Companion companion(options, path, listenFd);
        code = companion.run();
    }
    close(listenFd);
    // Removing the path lets the next companion start without finding a socket file.
    unlink(path.c_str());
    return code;
}

}  // namespace vantor
