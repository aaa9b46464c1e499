#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "emulators/CollectionUnit.h"
#include "platform/PtyDeviceHost.h"

namespace vantor {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

const Bytes kIdentify = {0xFF, 0xFF, 0x00, 0x00, 0xE0, 0xE0, 0xE0,
                         0xE0, 0xE0, 0xE0, 0xAA, 0xAA, 0x50, 0x50};

CuConfig unitConfig() {
    CuConfig c;
    c.code = 0x0C22;
    CuChannel ch;
    ch.type = SensorType::Count;
    c.channels = {ch};
    return c;
}

// A program on the slave side, as the PC's serial port would open it.
class Client {
public:
    explicit Client(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY)) {}
    ~Client() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool isOpen() const { return fd_ >= 0; }

    bool setBaud(speed_t speed) {
        termios t{};
        if (::tcgetattr(fd_, &t) != 0) return false;
        ::cfmakeraw(&t);
        ::cfsetispeed(&t, speed);
        ::cfsetospeed(&t, speed);
        return ::tcsetattr(fd_, TCSANOW, &t) == 0;
    }

    // Writes, waits until written and purges what came in, as the PC does.
    void send(const Bytes& bytes) {
        ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::tcdrain(fd_);
        ::tcflush(fd_, TCIFLUSH);
    }

    // Everything that arrives within `window`.
    Bytes readFor(std::chrono::milliseconds window) {
        Bytes out;
        const auto end = std::chrono::steady_clock::now() + window;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return out;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            std::uint8_t buffer[256];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) out.insert(out.end(), buffer, buffer + n);
        }
    }

private:
    int fd_;
};

class PtyDeviceHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(host.open(error)) << error;
        server = std::thread([this] { host.run(); });
    }
    void TearDown() override {
        host.stop();
        if (server.joinable()) server.join();
    }

    CollectionUnit unit{unitConfig()};
    PtyDeviceHost host{unit};
    std::thread server;
};

TEST_F(PtyDeviceHostTest, AnswersAtTheDevicesRateAndIsSilentAtAnother) {
    struct Case {
        speed_t speed;
        bool answers;
    };
    Client pc(host.slavePath());
    ASSERT_TRUE(pc.isOpen());
    for (const Case& k : {Case{B19200, true}, Case{B9600, false}, Case{B19200, true}}) {
        SCOPED_TRACE(static_cast<int>(k.speed));
        ASSERT_TRUE(pc.setBaud(k.speed));
        pc.send(kIdentify);
        const Bytes got = pc.readFor(300ms);
        if (k.answers) {
            EXPECT_EQ(got, (Bytes{0xF0, 0xF0, 0xAA, 0xAA, 'R', 'R', 0x0C, 0x22}));
        } else {
            EXPECT_TRUE(got.empty());
        }
    }
}

TEST(PtyDeviceHostRunTest, ServesUntilTheWatchedDescriptorCloses) {
    CollectionUnit unit(unitConfig());
    PtyDeviceHost host(unit);
    std::string error;
    ASSERT_TRUE(host.open(error)) << error;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    std::thread server([&] { host.run(pipeFds[0]); });
    Client pc(host.slavePath());
    ASSERT_TRUE(pc.setBaud(B19200));
    pc.send(kIdentify);
    EXPECT_EQ(pc.readFor(300ms).size(), 8u);
    ::close(pipeFds[1]);
    server.join();  // returns once the pipe is closed
    ::close(pipeFds[0]);
}

// The DTR states the host reports, in order.
class DtrLog final : public Device {
public:
    void receive(std::span<const std::uint8_t>, Micros) override {}
    void lineChanged(const LineState& line, Micros) override {
        const std::lock_guard lock(mutex_);
        states_.push_back(line.dtr);
    }
    std::vector<std::uint8_t> takeOutput(Micros) override { return {}; }
    std::optional<Micros> nextOutputTime() const override { return std::nullopt; }
    int baud() const override { return 19200; }

    std::vector<bool> states() const {
        const std::lock_guard lock(mutex_);
        return states_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<bool> states_;
};

// A program closing the slave and opening it again: with hangUpWhenClosed the device sees
// DTR drop and rise (a modem behind it hangs up); without, DTR stays on throughout.
TEST(PtyDeviceHostRunTest, ClosingThePortDropsDtrOnlyWhenAsked) {
    const struct {
        bool hangUp;
        std::vector<bool> states;  // from the host's own open on
    } cases[] = {
        {true, {true, true, false, true}},
        {false, {true, true}},  // the second: the new rate the program set
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hangUp);
        DtrLog device;
        PtyDeviceHost host(device);
        if (c.hangUp) host.hangUpWhenClosed();
        std::string error;
        ASSERT_TRUE(host.open(error)) << error;
        std::thread server([&] { host.run(); });
        { const Client first(host.slavePath()); }
        Client second(host.slavePath());
        // Without the watch nothing else reaches the device: a new rate marks the end.
        if (!c.hangUp) ASSERT_TRUE(second.setBaud(B9600));
        for (int i = 0; i < 500 && device.states().size() < c.states.size(); ++i)
            std::this_thread::sleep_for(10ms);
        host.stop();
        server.join();
        EXPECT_EQ(device.states(), c.states);
    }
}

}  // namespace
}  // namespace vantor
