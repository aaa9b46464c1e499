/*
 * Checks that ServiceNotify sends its state lines as datagrams to the socket named in
 * NOTIFY_SOCKET, spaces keep-alives by the WATCHDOG_USEC interval, and stays quiet without a
 * socket. Each test sets the environment, through a ServiceManager or directly, before it makes
 * the ServiceNotify. ServiceManager binds the datagram socket that receives the messages, and its
 * received drains whatever is queued without waiting.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/ServiceNotify.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;

// A service manager's notification socket, named to the program in NOTIFY_SOCKET, and
// the keep-alive interval it asks for (none when empty). The environment is put back
// afterwards.
class ServiceManager {
public:
    explicit ServiceManager(const char* watchdogUsec) {
        // The process id in the path keeps test processes that run at the same time apart. The
        // unlink below removes a socket file left by an earlier run, which would otherwise make
        // bind fail.
        path_ = "/tmp/vsn-" + std::to_string(getpid()) + ".sock";
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path_.c_str());
        unlink(path_.c_str());
        fd_ = socket(AF_UNIX, SOCK_DGRAM, 0);
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        setenv("NOTIFY_SOCKET", path_.c_str(), 1);
        // An inherited WATCHDOG_PID is removed so that each case starts only from the variables
        // set here.
        unsetenv("WATCHDOG_PID");
        if (watchdogUsec)
            setenv("WATCHDOG_USEC", watchdogUsec, 1);
        else
            unsetenv("WATCHDOG_USEC");
    }
    ~ServiceManager() {
        // The variables are cleared before the socket closes, so a ServiceNotify made later in
        // this process finds no socket.
        unsetenv("NOTIFY_SOCKET");
        unsetenv("WATCHDOG_USEC");
        close(fd_);
        unlink(path_.c_str());
    }
    // Every message that arrived so far.
    std::vector<std::string> received() {
        std::vector<std::string> out;
        char buffer[512];
        // MSG_DONTWAIT makes recv return -1 once the queue is empty, which ends the loop. Each
        // datagram becomes one string, so message boundaries are kept, and an empty datagram
        // yields an empty string.
        for (ssize_t n; (n = recv(fd_, buffer, sizeof(buffer), MSG_DONTWAIT)) >= 0;)
            out.emplace_back(buffer, static_cast<std::size_t>(n));
        return out;
    }

private:
    std::string path_;
    int fd_ = -1;
};

TEST(ServiceNotifyTest, StatesReachTheServiceManager) {
    ServiceManager manager(nullptr);
    ServiceNotify notify;
    notify.Ready();
    notify.Status("reading 3 units");
    notify.Stopping();
    // Each call must arrive as its own datagram, in call order.
    EXPECT_EQ(manager.received(),
              (std::vector<std::string>{"READY=1", "STATUS=reading 3 units", "STOPPING=1"}));
}

TEST(ServiceNotifyTest, KeepAlivesOnlyWhenAskedAndAtMostEveryHalfInterval) {
    struct Case {
        const char* watchdogUsec;
        std::vector<std::chrono::milliseconds> pings;  // after the first call
        std::size_t sent;
    };
    // WATCHDOG_USEC 2000000 is 2 s, so half is 1 s. In the third case the pings at 0 ms, 1000 ms
    // and 2000 ms are sent, while 999 ms and 1500 ms come less than 1 s after the last one sent:
    // three in all. Exactly half an interval is enough. Without the variable, nothing is ever
    // sent.
    const Case cases[] = {
        {nullptr, {0ms, 5000ms, 60000ms}, 0},
        {"2000000", {0ms, 999ms}, 1},
        {"2000000", {0ms, 999ms, 1000ms, 1500ms, 2000ms}, 3},
        {"2000000", {0ms, 10000ms}, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.watchdogUsec ? k.watchdogUsec : "none");
        ServiceManager manager(k.watchdogUsec);
        ServiceNotify notify;
        const auto start = ServiceNotify::Clock::now();
        // The times are given from one fixed start, so the outcome does not depend on how fast the
        // loop runs.
        for (const auto at : k.pings) notify.WatchdogPing(start + at);
        EXPECT_EQ(manager.received(), std::vector<std::string>(k.sent, "WATCHDOG=1"));
    }
}

TEST(ServiceNotifyTest, NothingHappensOutsideAServiceManager) {
    unsetenv("NOTIFY_SOCKET");
    setenv("WATCHDOG_USEC", "2000000", 1);
    unsetenv("WATCHDOG_PID");
    ServiceNotify notify;
    // The interval is known, but there is nobody to tell: no call may fail or block.
    notify.Ready();
    notify.WatchdogPing();
    // The interval is read even with no socket: 2000000 microseconds gives 2 s.
    EXPECT_EQ(notify.watchdogInterval(), 2s);
    // Removed so that later tests do not inherit the interval.
    unsetenv("WATCHDOG_USEC");
}

}  // namespace
}  // namespace vantor
