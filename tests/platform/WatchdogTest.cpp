/*
 * Tests WatchdogLink, the program's end of a stream-socket link to a companion process, along with
 * the line protocol and the companion executable itself. FakeCompanion plays the listening end.
 * LinkedProgram gives a link hooks that record saved settings and supply chosen random draws, and
 * it runs the handshake: Poll connects, accept takes the connection, and an identity line followed
 * by another Poll sets the watch window. The StartWatchdog tests replace asking, starting and
 * exiting with hooks. runCompanion spawns the real companion over the watched test program and
 * reads the log that program appends on each start.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "platform/WatchdogLink.h"
#include "platform/WatchdogProtocol.h"
#include "support/TempFolder.h"

// Passed to posix_spawn so the companion gets this test's environment.
extern char** environ;

namespace vantor {
namespace {

// A socket path short enough for any temporary folder.
std::string shortSocketPath() {
    // The counter gives each call in one process a new path. A Unix socket path must fit in
    // sun_path, which a deep temporary folder might overflow.
    static int count = 0;
    return "/tmp/vwd-" + std::to_string(getpid()) + "-" + std::to_string(++count) + ".sock";
}

// The companion's end, played by the test: it listens, takes the program's
// connection, says what the test asks and reports what it heard.
class FakeCompanion {
public:
    FakeCompanion() : path(shortSocketPath()) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        listenFd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        unlink(path.c_str());
        EXPECT_EQ(bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        // Listening starts in the constructor, so the link's connect succeeds and waits in the
        // backlog until accept is called.
        EXPECT_EQ(listen(listenFd_, 4), 0);
    }
    ~FakeCompanion() {
        hangUp();
        close(listenFd_);
        unlink(path.c_str());
    }
    // The program connected already: its connection waits in the backlog.
    void accept() { fd_ = ::accept(listenFd_, nullptr, nullptr); }
    void say(const std::string& text) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising SIGPIPE
        // in the test process.
        ASSERT_EQ(send(fd_, text.data(), text.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(text.size()));
    }
    std::string heard() {
        std::string out;
        char buffer[256];
        // The loop stops on -1 (nothing queued) or 0 (peer closed). Draining means each call
        // returns only what arrived since the previous call.
        for (ssize_t n; (n = recv(fd_, buffer, sizeof(buffer), MSG_DONTWAIT)) > 0;)
            out.append(buffer, static_cast<std::size_t>(n));
        return out;
    }
    void hangUp() {
        // Setting -1 makes a second hangUp, for example from the destructor, a no-op.
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

    std::string path;

private:
    int listenFd_ = -1;
    int fd_ = -1;
};

// A link with a companion that has said who it is, and the settings it wrote.
struct LinkedProgram {
    LinkedProgram() {
        link.hooks.saveWatchdogSetting = [this](int v) { saved.push_back(v); };
        link.hooks.random = [this] {
            // Draws come from the front of randoms. Once it is empty every draw is 12345, which is
            // why the default heartbeat line is 1234.
            const int v = randoms.empty() ? 12345 : randoms.front();
            if (!randoms.empty()) randoms.pop_front();
            return v;
        };
        // Poll must come before accept, or accept would block with no connection pending.
        link.Poll();
        companion.accept();
    }
    void identify() {
        companion.say(watchdog::IdentityLine(4321));
        link.Poll();
        EXPECT_EQ(link.watchdogWindow(), 4321);
        EXPECT_EQ(companion.heard(), "1\n");
    }

    // Members are built in declaration order, so companion and user exist before link uses
    // companion.path and user.
    FakeCompanion companion;
    RecordingUser user;
    WatchdogLink link{user, "/opt/vantor/bin/vantor", companion.path};
    std::vector<int> saved;
    std::deque<int> randoms;
};

TEST(WatchdogLinkTest, HeartbeatValuesFollowTheDrawAndTheProgramsState) {
    struct Case {
        std::deque<int> randoms;
        bool anyLive;
        int autoReadMode;
        const char* sent;
    };
    // A heartbeat is the draw divided by 10, for example 32767 gives 3276. A quotient of 0 is
    // drawn again: 9, then 0, then 10 gives 1. When anyLive is true or autoReadMode is 0, 10000 is
    // added: 12345 gives 11234, and 5 then 32767 gives 13276.
    const Case cases[] = {
        {{12345}, false, 1, "1234\n"},    {{32767}, false, 2, "3276\n"},
        {{9, 0, 10}, false, 1, "1\n"},  // a quotient of 0 is drawn again
        {{12345}, true, 1, "11234\n"},    {{12345}, false, 0, "11234\n"},
        {{5, 32767}, true, 0, "13276\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sent);
        LinkedProgram p;
        p.link.EnableWatchdog();
        p.identify();
        p.randoms = k.randoms;
        EXPECT_EQ(p.link.WatchdogHeartbeat(k.anyLive, k.autoReadMode), 1);
        EXPECT_EQ(p.companion.heard(), k.sent);
        // The trailing newline is cut off so the bare value can be checked against the parser the
        // companion uses.
        const auto value = watchdog::ParseValue(std::string(k.sent, std::strlen(k.sent) - 1));
        EXPECT_TRUE(value.has_value()) << "the companion must take every value sent";
    }
}

TEST(WatchdogLinkTest, NothingIsSentUntilTheCompanionSaidWhoItIsNorWhileDisabled) {
    LinkedProgram p;
    EXPECT_EQ(p.link.WatchdogHeartbeat(false, 1), 0) << "not enabled yet";
    p.link.EnableWatchdog();
    // Once enabled, a heartbeat counts as done (1) even while the companion has not identified
    // itself and nothing is written.
    EXPECT_EQ(p.link.WatchdogHeartbeat(false, 1), 1);
    EXPECT_EQ(p.link.watchdogWindow(), 0);
    EXPECT_EQ(p.companion.heard(), "");
    p.identify();
    EXPECT_EQ(p.link.WatchdogHeartbeat(false, 1), 1);
    EXPECT_EQ(p.companion.heard(), "1234\n");

    // A companion that went away is forgotten.
    p.companion.hangUp();
    // The heartbeat still reports 1 after the hang-up. The following Poll resets the window to 0.
    EXPECT_EQ(p.link.WatchdogHeartbeat(false, 1), 1);
    p.link.Poll();
    EXPECT_EQ(p.link.watchdogWindow(), 0);
}

TEST(WatchdogLinkTest, EnableWritesTheSettingOnceAndDisableSendsTheStopNotice) {
    LinkedProgram p;
    p.identify();
    // The first enable saves setting 1 and writes nothing. A second enable sends a heartbeat
    // carrying the 10000 offset, 11234 from the default draw.
    p.link.EnableWatchdog();
    EXPECT_EQ(p.companion.heard(), "") << "enabling is no heartbeat";
    p.link.EnableWatchdog();
    EXPECT_EQ(p.companion.heard(), "11234\n") << "enabled already: a heartbeat instead";
    EXPECT_EQ(p.saved, std::vector<int>{1});
    EXPECT_TRUE(p.link.watchdogEnabled());

    // Disabling saves 0 and sends the stop notice 0. After that, heartbeats return 0 and write
    // nothing.
    p.link.DisableWatchdog();
    EXPECT_EQ(p.saved, (std::vector<int>{1, 0}));
    EXPECT_FALSE(p.link.watchdogEnabled());
    EXPECT_EQ(p.companion.heard(), "0\n");
    EXPECT_EQ(p.link.WatchdogHeartbeat(false, 1), 0);
    EXPECT_EQ(p.companion.heard(), "");
}

TEST(WatchdogLinkTest, StartWatchdog) {
    struct Case {
        const char* what;
        bool companionKnown;
        bool ok;
        bool companionPresent;
        WatchdogLink::StartResult result;
        int message;  // 0: none
    };
    using R = WatchdogLink::StartResult;
    // A known companion gives AlreadyRunning with a message and no question. Otherwise the user is
    // asked: cancelling stops there, and agreeing starts the companion file beside the program. If
    // that file is absent the result is CompanionMissing with a message.
    const Case cases[] = {
        {"running already", true, true, true, R::AlreadyRunning, str::WatchdogAlreadyRunning},
        {"cancelled", false, false, true, R::Cancelled, 0},
        {"started", false, true, true, R::Started, 0},
        {"missing", false, true, false, R::CompanionMissing, str::CannotFindWatchdog},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::TempFolder folder;
        const std::string program = (folder / "vantor").string();
        if (k.companionPresent) {
            // A script that only runs /bin/true lets the real starter succeed at once.
            std::ofstream(folder / "vantor-watchdog") << "#!/bin/true\n";
            std::filesystem::permissions(folder / "vantor-watchdog",
                                         std::filesystem::perms::owner_all);
        }
        FakeCompanion companion;
        RecordingUser user;
        WatchdogLink link(user, program, companion.path);
        std::vector<std::string> asked;
        std::vector<std::string> started;
        std::vector<int> exits;
        link.hooks.askOkCancel = [&](std::string_view q) {
            asked.emplace_back(q);
            return k.ok;
        };
        // The real starter with a program that ends at once: a missing file must fail.
        link.hooks.exitProgram = [&](int code) { exits.push_back(code); };
        if (k.companionKnown) {
            link.Poll();
            companion.accept();
            companion.say(watchdog::IdentityLine(99));
        }
        EXPECT_EQ(link.StartWatchdog(), k.result);
        EXPECT_EQ(user.messages, k.message ? std::vector<std::string>{loadString(k.message)}
                                           : std::vector<std::string>{});
        EXPECT_EQ(asked.size(), k.companionKnown ? 0u : 1u);
        if (!asked.empty()) {
            EXPECT_EQ(asked[0], loadString(str::RestartUnderWatchdog));
        }
        // Exit with code 0 is requested only after a successful start.
        EXPECT_EQ(exits, k.result == R::Started ? std::vector<int>{0} : std::vector<int>{});
    }
}

TEST(WatchdogLinkTest, StartWatchdogNamesTheCompanionBesideTheProgram) {
    FakeCompanion companion;
    RecordingUser user;
    WatchdogLink link(user, "/opt/vantor/bin/vantor", companion.path);
    std::string program;
    std::vector<std::string> args;
    link.hooks.askOkCancel = [](std::string_view) { return true; };
    link.hooks.startProgram = [&](const std::string& p, const std::vector<std::string>& a) {
        program = p;
        args = a;
        return true;
    };
    link.hooks.exitProgram = [](int) {};
    EXPECT_EQ(link.StartWatchdog(), WatchdogLink::StartResult::Started);
    // The companion path is the program's path with -watchdog appended, in the same folder, and
    // its only argument is the program path.
    EXPECT_EQ(program, "/opt/vantor/bin/vantor-watchdog");
    EXPECT_EQ(args, std::vector<std::string>{"/opt/vantor/bin/vantor"});
}

TEST(WatchdogProtocolTest, LinesAndValues) {
    watchdog::LineBuffer buffer;
    // The first line's end and the next line's start arrive in separate chunks: 1 plus 0001 is
    // joined into 10001.
    buffer.add("WATCHDOG 12\n1");
    buffer.add("0001\n" + std::string(100, '7') + "\n0\n");
    const std::vector<std::string> lines = buffer.takeLines();
    ASSERT_EQ(lines, (std::vector<std::string>{"WATCHDOG 12", "10001", "0"}))
        << "an overlong line is dropped whole";
    EXPECT_EQ(watchdog::ParseIdentity(lines[0]), 12);
    struct Case {
        const char* line;
        std::optional<int> value;
    };
    // Accepted values are 0 through 3276 and 10001 through 13276. Just past either range (3277,
    // 13277), 10000, negatives, trailing characters and the empty line are all refused.
    for (const Case& k : {Case{"0", 0}, Case{"1", 1}, Case{"3276", 3276}, Case{"3277", {}},
                          Case{"10000", {}}, Case{"10001", 10001}, Case{"13276", 13276},
                          Case{"13277", {}}, Case{"-1", {}}, Case{"12x", {}}, Case{"", {}}}) {
        SCOPED_TRACE(k.line);
        EXPECT_EQ(watchdog::ParseValue(k.line), k.value);
    }
    // An identity is the word WATCHDOG, a space and a positive number.
    for (const char* bad : {"WATCHDOG 0", "WATCHDOG", "WATCHDOG x", "WATCHDOGS 3", "1"})
        EXPECT_FALSE(watchdog::ParseIdentity(bad).has_value()) << bad;
}

// --- the companion -----------------------------------------------------------------

struct CompanionRun {
    int exitCode = -1;
    std::vector<std::string> starts;  // the watched program's log
};

// Runs vantor-watchdog over the watched program until it ends by itself. The wait is
// bounded only so that a companion that never ends fails the test instead of hanging.
CompanionRun runCompanion(const std::string& mode) {
    test::TempFolder folder;
    const std::string log = (folder / "starts.log").string();
    const std::string socketPath = shortSocketPath();
    // The companion waits 1 s for heartbeats and restarts with no pause. It puts -w ahead of the
    // watched program's arguments, so every logged start reads start -w.
    std::vector<std::string> argv{
        VANTOR_WATCHDOG_PATH, "--timeout", "1", "--restart-pause", "0", "--socket", socketPath,
        WATCHED_PATH,         log,         mode};
    std::vector<char*> raw;
    // The pointers refer into argv's strings, which must outlive the spawn call. posix_spawn needs
    // the terminating null.
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid = 0;
    CompanionRun run;
    EXPECT_EQ(posix_spawn(&pid, raw[0], nullptr, nullptr, raw.data(), environ), 0);
    int status = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // WNOHANG returns 0 while the companion runs. After 60 s it is killed and reaped so the test
    // fails instead of hanging.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > giveUp) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the companion did not end";
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A companion ended by a signal reports -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) run.starts.push_back(line);
    EXPECT_FALSE(std::filesystem::exists(socketPath)) << "the socket is removed at the end";
    return run;
}

TEST(WatchdogCompanionTest, RestartsAProgramThatHangsOrDiesButNotOneThatStopped) {
    struct Case {
        const char* mode;
        std::size_t starts;
    };
    // A program that stops runs once. One that hangs or dies is restarted once, and on that second
    // start it sends the stop notice, so the companion ends with code 0.
    for (const Case& k : {Case{"stop", 1}, Case{"hang", 2}, Case{"die", 2}}) {
        SCOPED_TRACE(k.mode);
        const CompanionRun run = runCompanion(k.mode);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.starts, std::vector<std::string>(k.starts, "start -w"));
    }
}

}  // namespace
}  // namespace vantor
