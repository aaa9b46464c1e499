#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/DevicePortOpener.h"
#include "platform/RxRing.h"
#include "platform/SerialPort.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;
using Kind = PortOpenError::Kind;

Bytes pattern(std::size_t n) {
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return bytes;
}

// A pseudo-terminal pair: the port under test opens the slave, the test plays the
// device on the master.
class PtyPair {
public:
    PtyPair() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        char name[128];
        if (ptsname_r(master_, name, sizeof name) == 0) slave_ = name;
    }
    ~PtyPair() {
        if (master_ >= 0) ::close(master_);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return !slave_.empty(); }
    const std::string& slave() const { return slave_; }

    // Sends everything, waiting for room; returns how much went.
    std::size_t send(const Bytes& bytes, std::chrono::milliseconds limit = 10s) const {
        const auto deadline = Clock::now() + limit;
        std::size_t done = 0;
        while (done < bytes.size() && Clock::now() < deadline) {
            const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            pollfd fd{master_, POLLOUT, 0};
            poll(&fd, 1, 10);
        }
        return done;
    }

    // Receives up to `n` bytes, waiting at most `limit` for them.
    Bytes receive(std::size_t n, std::chrono::milliseconds limit = 5s) const {
        const auto deadline = Clock::now() + limit;
        Bytes bytes;
        std::uint8_t chunk[512];
        while (bytes.size() < n && Clock::now() < deadline) {
            const ssize_t got = ::read(master_, chunk, std::min(sizeof chunk, n - bytes.size()));
            if (got > 0) {
                bytes.insert(bytes.end(), chunk, chunk + got);
                continue;
            }
            pollfd fd{master_, POLLIN, 0};
            poll(&fd, 1, 10);
        }
        return bytes;
    }

    // The slave's settings: on Linux both sides of the pair share one termios.
    termios settings() const {
        termios t{};
        tcgetattr(master_, &t);
        return t;
    }

private:
    int master_ = -1;
    std::string slave_;
};

struct TempFolder {
    TempFolder() {
        std::string name =
            (std::filesystem::path(testing::TempDir()) / "vantor-serial-XXXXXX").string();
        if (mkdtemp(name.data()) != nullptr) path = name;
        chmod(path.c_str(), 0755);  // reachable by the unprivileged child below
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

Bytes readFromLink(Link& link, std::size_t n, std::chrono::milliseconds limit = 5s) {
    const auto deadline = Clock::now() + limit;
    Bytes bytes;
    while (bytes.size() < n) {
        const int b = link.readByte();
        if (b >= 0) {
            bytes.push_back(static_cast<std::uint8_t>(b));
            continue;
        }
        const auto left = std::chrono::ceil<Millis>(deadline - Clock::now());
        if (left <= 0ms || !link.waitForData(left)) break;
    }
    return bytes;
}

speed_t speedCode(int baud) {
    switch (baud) {
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 115200:
            return B115200;
        default:
            return B0;
    }
}

TEST(RxRing, ActsAsAQueueOf9999BytesThatDropsTheNewest) {
    // Checked against a plain queue over many wraps of the positions.
    RxRing ring;
    std::deque<std::uint8_t> model;
    std::mt19937 random(7);
    std::uint8_t next = 0;
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(step);
        const std::size_t n = random() % 4000;
        switch (random() % 8) {
            case 0:
                ring.clear();
                model.clear();
                break;
            case 1:
            case 2:
            case 3:
                for (std::size_t i = 0; i < n; ++i) {
                    const int b = ring.take();
                    ASSERT_EQ(b, model.empty() ? -1 : model.front());
                    if (!model.empty()) model.pop_front();
                }
                break;
            default: {
                Bytes bytes(n);
                for (auto& b : bytes) b = next++;
                const std::size_t kept = ring.append(bytes);
                ASSERT_EQ(kept, std::min(n, 9999 - model.size()));
                model.insert(model.end(), bytes.begin(),
                             bytes.begin() + static_cast<std::ptrdiff_t>(kept));
            }
        }
        ASSERT_EQ(ring.size(), model.size());
        ASSERT_EQ(ring.empty(), model.empty());
    }
}

// A port open on the slave of a fresh pseudo-terminal at 9600 baud, one stop bit.
class PtyPort : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty_.ok());
        found_ = pty_.settings();
        ASSERT_EQ(port_.open(pty_.slave(), {9600, 1}), 0);
    }

    bool traced(const std::string& text) {
        const std::lock_guard lock(traceMutex_);
        for (const auto& line : traces_) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    PtyPair pty_;
    termios found_{};
    std::mutex traceMutex_;
    std::vector<std::string> traces_;
    SerialPort port_{[this](const std::string& line) {
        const std::lock_guard lock(traceMutex_);
        traces_.push_back(line);
    }};
};

TEST_F(PtyPort, EveryByteValuePassesBothWaysUnchanged) {
    // Control characters, CR/LF, XON/XOFF and 0xFF pass only on a raw line.
    const Bytes all = pattern(256);
    Bytes values(256);
    for (int i = 0; i < 256; ++i)
        values[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    for (const Bytes& bytes : {values, all}) {
        EXPECT_EQ(port_.write(bytes), bytes.size());
        EXPECT_TRUE(port_.drain(1s));
        EXPECT_EQ(pty_.receive(bytes.size()), bytes);

        ASSERT_EQ(pty_.send(bytes), bytes.size());
        EXPECT_EQ(readFromLink(port_, bytes.size()), bytes);
        EXPECT_EQ(port_.readByte(), -1);
        EXPECT_EQ(port_.rxAvailable(), 0u);
    }
    EXPECT_EQ(port_.name(), pty_.slave());
}

TEST_F(PtyPort, ABurstBeyondTheRingKeepsItsFirst9999Bytes) {
    const Bytes burst = pattern(12000);
    ASSERT_EQ(pty_.send(burst), burst.size());
    ASSERT_TRUE(eventually([&] { return port_.rxDropped() == 12000 - 9999; }))
        << "dropped " << port_.rxDropped();
    EXPECT_EQ(port_.rxAvailable(), 9999u);
    Bytes kept;
    for (int b; (b = port_.readByte()) >= 0;) kept.push_back(static_cast<std::uint8_t>(b));
    EXPECT_EQ(kept, Bytes(burst.begin(), burst.begin() + 9999));

    // Room again: what comes next is kept.
    ASSERT_EQ(pty_.send({0x5A}), 1u);
    EXPECT_EQ(readFromLink(port_, 1), Bytes{0x5A});
}

TEST_F(PtyPort, WaitForDataTimesOutEmptyAndWakesOnAByte) {
    const Micros before = port_.now();
    EXPECT_FALSE(port_.waitForData(60ms));
    EXPECT_GE(port_.now() - before, 60ms);  // a real device on the machine's clock: at least

    std::thread device([this] {
        std::this_thread::sleep_for(50ms);
        pty_.send({0x42});
    });
    const Micros start = port_.now();
    const bool woke = port_.waitForData(20s);
    const Micros waited = port_.now() - start;
    device.join();
    EXPECT_TRUE(woke);
    EXPECT_LT(waited, 10s) << "the wait ran to its end instead of ending with the byte";
    EXPECT_EQ(port_.readByte(), 0x42);
}

TEST_F(PtyPort, PurgeRxDiscardsWhatWasReceived) {
    ASSERT_EQ(pty_.send(pattern(40)), 40u);
    ASSERT_TRUE(eventually([&] { return port_.rxAvailable() == 40; }));
    port_.purgeRx();
    EXPECT_EQ(port_.rxAvailable(), 0u);
    EXPECT_EQ(port_.readByte(), -1);
    ASSERT_EQ(pty_.send({0x99}), 1u);
    EXPECT_EQ(readFromLink(port_, 2, 200ms), Bytes{0x99});
}

TEST_F(PtyPort, PurgeTxKeepsWhatTheFarSideHasNotRead) {
    // Through a link as well, as /dev/serial/by-id names a port.
    TempFolder folder;
    const std::string link = folder.path + "/by-id-port";
    ASSERT_EQ(symlink(pty_.slave().c_str(), link.c_str()), 0);
    const Bytes frame = {0x02, 'h', 'e', 'l', 'l', 'o', 0x03};
    for (const std::string& path : {pty_.slave(), link}) {
        SCOPED_TRACE(path);
        ASSERT_EQ(port_.open(path, {9600, 1}), 0);
        EXPECT_TRUE(port_.isPseudoTerminal());
        ASSERT_EQ(port_.write(frame), frame.size());
        port_.purgeTx();
        EXPECT_EQ(pty_.receive(frame.size()), frame);
    }
}

TEST_F(PtyPort, LineSettingsReachTheDeviceAndBadOnesChangeNothing) {
    const struct {
        LineSettings line;
        bool taken;
    } cases[] = {
        {{19200, 2}, true},  {{4800, 1}, true},  {{115200, 2}, true}, {{0, 1}, false},
        {{12345, 1}, false}, {{9600, 3}, false}, {{19200, 0}, false}, {{9600, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.line.baud) + " baud, " + std::to_string(c.line.stopBits));
        const LineSettings before = port_.line();
        EXPECT_EQ(port_.setLine(c.line), c.taken);
        const LineSettings expected = c.taken ? c.line : before;
        EXPECT_EQ(port_.line().baud, expected.baud);
        EXPECT_EQ(port_.line().stopBits, expected.stopBits);
        const termios seen = pty_.settings();
        EXPECT_EQ(cfgetospeed(&seen), speedCode(expected.baud));
        EXPECT_EQ(cfgetispeed(&seen), speedCode(expected.baud));
        EXPECT_EQ((seen.c_cflag & CSTOPB) != 0, expected.stopBits == 2);
    }
}

TEST_F(PtyPort, ModemControlAndBreakAreRefusedAndTraced) {
    const struct {
        const char* what;
        std::function<bool(SerialPort&)> call;
    } cases[] = {
        {"DTR on", [](SerialPort& p) { return p.setDtr(true); }},
        {"DTR off", [](SerialPort& p) { return p.setDtr(false); }},
        {"RTS on", [](SerialPort& p) { return p.setRts(true); }},
        {"RTS off", [](SerialPort& p) { return p.setRts(false); }},
        {"break on", [](SerialPort& p) { return p.setBreak(true); }},
        {"break off", [](SerialPort& p) { return p.setBreak(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.call(port_));
        EXPECT_TRUE(traced(c.what));
    }
    ASSERT_EQ(port_.write(Bytes{0x31}), 1u);
    EXPECT_EQ(pty_.receive(1), Bytes{0x31});
}

TEST_F(PtyPort, OpenTakesTheLineRawAndCloseGivesBackItsSettings) {
    const termios open = pty_.settings();
    EXPECT_EQ(open.c_cflag & (CSIZE | PARENB | CRTSCTS | CLOCAL | CREAD),
              tcflag_t{CS8 | CLOCAL | CREAD});
    EXPECT_EQ(open.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(open.c_cc[VMIN], 0);
    EXPECT_EQ(open.c_cc[VTIME], 0);

    ASSERT_NE(found_.c_lflag & ICANON, 0u);  // a cooked line to go back to
    port_.close();
    EXPECT_FALSE(port_.isOpen());
    const termios after = pty_.settings();
    EXPECT_EQ(after.c_iflag, found_.c_iflag);
    EXPECT_EQ(after.c_oflag, found_.c_oflag);
    EXPECT_EQ(after.c_cflag, found_.c_cflag);
    EXPECT_EQ(after.c_lflag, found_.c_lflag);

    // The port is free again for the next conversation.
    EXPECT_EQ(port_.open(pty_.slave(), {9600, 1}), 0);
}

TEST(DevicePortOpener, ComNumbersNameTheDevicesOfThePortsSettings) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    Settings settings;
    settings.comDevices[4] = pty.slave();
    DevicePortOpener opener(settings);
    const struct {
        int com;
        std::string name;
    } cases[] = {
        {1, "/dev/ttyS0"}, {5, pty.slave()}, {19, "/dev/ttyS18"}, {0, "COM0"}, {20, "COM20"}};
    for (const auto& c : cases) EXPECT_EQ(opener.deviceName(c.com), c.name) << "COM" << c.com;

    PortOpenError error;
    const auto link = opener.open(5, {19200, 2}, error);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(error.kind, Kind::None);
    EXPECT_EQ(link->name(), pty.slave());
    const termios seen = pty.settings();
    EXPECT_EQ(cfgetospeed(&seen), speed_t{B19200});
    EXPECT_NE(seen.c_cflag & CSTOPB, 0u);

    // The settings are read at each open.
    settings.comDevices[4] = "/dev/ttyUSB3";
    EXPECT_EQ(opener.deviceName(5), "/dev/ttyUSB3");
}

TEST(DevicePortOpener, ADeviceFromTheCommandLineServesEveryComNumber) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const Settings settings;
    DevicePortOpener opener(settings, pty.slave());
    for (const int com : {1, 3, 19}) EXPECT_EQ(opener.deviceName(com), pty.slave()) << "COM" << com;
    PortOpenError error;
    const auto link = opener.open(3, {}, error);
    ASSERT_NE(link, nullptr);
    ASSERT_EQ(pty.send({0x11, 0x13}), 2u);
    EXPECT_EQ(readFromLink(*link, 2), (Bytes{0x11, 0x13}));
}

TEST(DevicePortOpener, OpenFailuresSayWhy) {
    TempFolder folder;
    const std::string plainFile = folder.path + "/plain";
    std::ofstream(plainFile) << "not a terminal";
    const Settings settings;
    const struct {
        const char* what;
        std::string device;
        Kind kind;
        int code;
    } cases[] = {
        {"a device that is not there", folder.path + "/ttyUSB7", Kind::NotAvailable, ENOENT},
        {"a COM number without a device", "", Kind::NotAvailable, ENOENT},
        {"a file that is no terminal", plainFile, Kind::NotSerialPort, ENOTTY},
        {"the null device", "/dev/null", Kind::NotSerialPort, ENOTTY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DevicePortOpener opener(settings, c.device);
        PortOpenError error;
        EXPECT_EQ(opener.open(c.device.empty() ? 0 : 1, {}, error), nullptr);
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(error.code, c.code);
    }
    // A port whose hardware is absent or gone opens with an I/O error.
    for (const int code : {ENODEV, ENXIO, EIO}) {
        EXPECT_EQ(PortOpenErrorFor(code, "/dev/ttyS3").kind, Kind::NotAvailable) << code;
    }
    // Any other failure is told in the system's words.
    EXPECT_EQ(PortOpenErrorFor(EINVAL, "/dev/ttyS3").detail, "Invalid argument");
}

// A pseudo-terminal held in one of the ways another program holds a port.
struct HeldPty {
    enum class How { ThisProgramsPort, AdvisoryLock };

    explicit HeldPty(How how) {
        if (!pty.ok()) return;
        if (how == How::ThisProgramsPort) {
            port.open(pty.slave(), {});
            return;
        }
        fd = ::open(pty.slave().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        flock(fd, LOCK_EX);
    }
    ~HeldPty() {
        if (fd >= 0) ::close(fd);
    }

    PtyPair pty;
    SerialPort port;
    int fd = -1;
};

TEST(DevicePortOpener, APortHeldElsewhereIsInUse) {
    const Settings settings;
    const struct {
        const char* what;
        HeldPty::How how;
    } cases[] = {
        {"open in this program", HeldPty::How::ThisProgramsPort},
        {"locked", HeldPty::How::AdvisoryLock},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeldPty held(c.how);
        ASSERT_TRUE(held.pty.ok());
        ASSERT_TRUE(held.port.isOpen() || held.fd >= 0);
        DevicePortOpener opener(settings, held.pty.slave());
        PortOpenError error;
        EXPECT_EQ(opener.open(1, {}, error), nullptr);
        EXPECT_EQ(error.kind, Kind::InUse);
        if (c.how == HeldPty::How::ThisProgramsPort) {
            held.port.close();
            EXPECT_NE(opener.open(1, {}, error), nullptr) << "closing did not free the port";
        }
    }
}

// Opens `device` in a child process that runs as an unprivileged user (when the
// tests run as root, who may open anything) and reports the error.
PortOpenError openUnprivileged(const std::string& device) {
    int ends[2];
    if (pipe(ends) != 0) return {Kind::Other, errno, "no pipe"};
    const pid_t child = fork();
    if (child == 0) {
        ::close(ends[0]);
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(2);
        }
        const Settings settings;
        DevicePortOpener opener(settings, device);
        PortOpenError error;
        opener.open(1, {}, error);
        const std::string report =
            std::to_string(static_cast<int>(error.kind)) + " " + error.detail;
        const bool sent =
            ::write(ends[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        _exit(sent ? 0 : 3);
    }
    ::close(ends[1]);
    std::string report;
    char chunk[256];
    for (ssize_t n; (n = ::read(ends[0], chunk, sizeof chunk)) > 0;)
        report.append(chunk, static_cast<std::size_t>(n));
    ::close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.empty()) {
        return {Kind::Other, -1, "child failed: " + std::to_string(status)};
    }
    const std::size_t space = report.find(' ');
    return {static_cast<Kind>(std::stoi(report.substr(0, space))), 0, report.substr(space + 1)};
}

TEST(DevicePortOpener, AnUnprivilegedUserIsToldWhy) {
    // A device of the dialout group, as serial ports are; a user who may not give
    // files away keeps a file of their own group.
    TempFolder folder;
    const std::string device = folder.path + "/ttyACM0";
    std::ofstream(device) << "";
    const group* dialout = getgrnam("dialout");
    std::string owner = "dialout";
    if (dialout == nullptr || chown(device.c_str(), static_cast<uid_t>(-1), dialout->gr_gid) != 0) {
        struct stat st {};
        ASSERT_EQ(stat(device.c_str(), &st), 0);
        const group* own = getgrgid(st.st_gid);
        owner = own != nullptr ? own->gr_name : std::to_string(st.st_gid);
    }
    ASSERT_EQ(chmod(device.c_str(), 0), 0);

    const PortOpenError denied = openUnprivileged(device);
    EXPECT_EQ(denied.kind, Kind::NoPermission) << denied.detail;
    EXPECT_EQ(denied.detail, owner);

    // A port this program holds is in use for every user.
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    ASSERT_EQ(chmod(pty.slave().c_str(), 0666), 0);
    SerialPort holder;
    ASSERT_EQ(holder.open(pty.slave(), {}), 0);
    const PortOpenError busy = openUnprivileged(pty.slave());
    EXPECT_EQ(busy.kind, Kind::InUse) << busy.detail;
}

// A holder that is gone leaves nothing that makes the port busy: not a port of this
// program killed outright, and not an exclusive flag some program set and left behind.
TEST(DevicePortOpener, APortWhoseHolderIsGoneIsFree) {
    enum class Gone { KilledHolder, LeftFlag };
    const struct {
        const char* what;
        Gone how;
    } cases[] = {
        {"this program's port, killed with SIGKILL", Gone::KilledHolder},
        {"an exclusive flag left set without a lock", Gone::LeftFlag},
    };
    const Settings settings;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PtyPair pty;
        ASSERT_TRUE(pty.ok());
        ASSERT_EQ(chmod(pty.slave().c_str(), 0666), 0);
        if (c.how == Gone::KilledHolder) {
            int ready[2];
            ASSERT_EQ(pipe(ready), 0);
            const pid_t holder = fork();
            if (holder == 0) {
                SerialPort port;
                const char opened = port.open(pty.slave(), {}) == 0 ? 'y' : 'n';
                if (::write(ready[1], &opened, 1) != 1) _exit(1);
                for (;;) pause();
            }
            ::close(ready[1]);
            char opened = 0;
            ASSERT_EQ(::read(ready[0], &opened, 1), 1);
            ::close(ready[0]);
            kill(holder, SIGKILL);
            waitpid(holder, nullptr, 0);
            ASSERT_EQ(opened, 'y');
        } else {
            const int fd = ::open(pty.slave().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(ioctl(fd, TIOCEXCL), 0);
            ::close(fd);
        }

        // The kernel lets only root past a flag that is still set: a port of this
        // program leaves none on a pseudo-terminal, and the next open clears one
        // another program left.
        if (c.how == Gone::KilledHolder) {
            EXPECT_EQ(openUnprivileged(pty.slave()).kind, Kind::None);
        }
        DevicePortOpener opener(settings, pty.slave());
        PortOpenError error;
        EXPECT_NE(opener.open(1, {}, error), nullptr);
        EXPECT_EQ(error.kind, Kind::None);
        EXPECT_EQ(openUnprivileged(pty.slave()).kind, Kind::None);
    }
}

}  // namespace
}  // namespace vantor
