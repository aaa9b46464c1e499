#include "platform/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

namespace vantor {

struct SerialPort::Saved {
    termios settings{};
};

namespace {

using Clock = std::chrono::steady_clock;

// How long a write waits for room in a full driver buffer before it gives up and
// reports the shortfall.
constexpr Millis kWriteWait{500};
// How often drain looks at the transmit queue.
constexpr Millis kDrainPoll{1};
// How long the receive thread rests after the line hung up (an adaptor unplugged, the
// far side of a pseudo-terminal closed) before it looks again, instead of spinning.
constexpr int kHangupRestMs = 100;

struct Rate {
    int baud;
    speed_t code;
};

constexpr Rate kRates[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

// The termios code of a baud rate; none for a rate termios cannot express (0 included:
// B0 would hang the line up).
std::optional<speed_t> speedCode(int baud) {
    for (const Rate& rate : kRates) {
        if (rate.baud == baud) return rate.code;
    }
    return std::nullopt;
}

bool validStopBits(int stopBits) {
    return stopBits == 1 || stopBits == 2;
}

std::string errorText(int err) {
    char buffer[128];
    // The GNU form: returns the text, which may or may not be in the buffer.
    return strerror_r(err, buffer, sizeof buffer);
}

std::string failure(const std::string& what, int err) {
    return what + " (" + errorText(err) + ")";
}

void setLineFields(termios& t, speed_t speed, int stopBits) {
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    if (stopBits == 2) {
        t.c_cflag |= CSTOPB;
    } else {
        t.c_cflag &= ~tcflag_t{CSTOPB};
    }
}

// 8 data bits, no parity, no flow control of any kind, reads that return at once
// with what is there.
termios rawSettings(const termios& found, speed_t speed, int stopBits) {
    termios t = found;
    cfmakeraw(&t);
    t.c_cflag &= ~tcflag_t{CSIZE | PARENB | CRTSCTS};
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~tcflag_t{IXON | IXOFF | IXANY};
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    setLineFields(t, speed, stopBits);
    return t;
}

// tcsetattr succeeds when any part of the change was taken; read back what the
// driver really uses.
bool lineIs(int fd, speed_t speed, int stopBits) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return false;
    const bool twoStops = (t.c_cflag & CSTOPB) != 0;
    return cfgetospeed(&t) == speed && cfgetispeed(&t) == speed && twoStops == (stopBits == 2);
}

// The slave side of a pseudo-terminal, whatever path (or link) it was opened by:
// Unix 98 slaves have majors 136..143, the old BSD-style slaves major 3.
bool isPseudoTerminalDevice(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    const unsigned deviceMajor = major(st.st_rdev);
    return (deviceMajor >= 136 && deviceMajor <= 143) || deviceMajor == 3;
}

SerialPort::Trace environmentTrace() {
    const char* setting = std::getenv("VANTOR_TRACE");
    if (setting == nullptr || *setting == '\0' || std::string_view(setting) == "0") return {};
    return
        [](const std::string& line) { std::fprintf(stderr, "vantor serial: %s\n", line.c_str()); };
}

}  // namespace

SerialPort::SerialPort() : SerialPort(environmentTrace()) {}

SerialPort::SerialPort(Trace trace) : trace_(std::move(trace)) {}

SerialPort::~SerialPort() {
    close();
}

void SerialPort::trace(const std::string& what) const {
    if (trace_) trace_(path_ + ": " + what);
}

// Whether another program holds the port is decided by the advisory lock alone: the
// kernel drops it with the last descriptor of its holder, however the holder ended.
// The exclusive flag (TIOCEXCL) is no such witness: a pseudo-terminal keeps it after
// its holder died, for as long as the far side stays open, so a flag found set is not
// taken for "busy".
int SerialPort::claim(int fd) const {
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return EBUSY;
        trace(failure("no lock on the device", errno));
    }
    return 0;
}

// A real serial device is taken for exclusive use as well, which keeps out programs
// that do not look at the lock. Its flag lives in the device's tty, which the kernel
// frees at the last close (the next open builds a new one with no flags), and a
// holder's descriptors are closed when it dies, even by kill -9: nothing is left
// behind. A pseudo-terminal's slave lives as long as its master instead, and a flag
// left set there makes the kernel refuse every later open by anyone but root; so a
// pseudo-terminal is only locked, and a flag a dead holder left on it is cleared.
void SerialPort::takeExclusive(int fd) const {
    if (pty_) {
        ioctl(fd, TIOCNXCL);
    } else if (ioctl(fd, TIOCEXCL) != 0) {
        trace(failure("exclusive use refused by the driver", errno));
    }
}

int SerialPort::open(const std::string& path, const LineSettings& settings) {
    close();
    path_ = path;
    const std::optional<speed_t> speed = speedCode(settings.baud);
    if (!speed || !validStopBits(settings.stopBits)) return EINVAL;

    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    auto saved = std::make_unique<Saved>();
    pty_ = isPseudoTerminalDevice(fd);
    int err = claim(fd);
    if (err == 0 && tcgetattr(fd, &saved->settings) != 0) err = errno;
    if (err == 0) {
        takeExclusive(fd);
        const termios raw = rawSettings(saved->settings, *speed, settings.stopBits);
        if (tcsetattr(fd, TCSANOW, &raw) != 0) {
            err = errno;
        } else if (!lineIs(fd, *speed, settings.stopBits)) {
            err = EINVAL;
        }
        if (err != 0) {
            tcsetattr(fd, TCSANOW, &saved->settings);
            ioctl(fd, TIOCNXCL);
        }
    }
    if (err != 0) {
        ::close(fd);
        pty_ = false;
        return err;
    }

    fd_ = fd;
    saved_ = std::move(saved);
    line_ = settings;
    breakOn_ = false;
    {
        const std::lock_guard lock(mutex_);
        ring_.clear();
        dropped_ = 0;
    }
    if (const int threadErr = startReceiver(); threadErr != 0) {
        close();
        return threadErr;
    }
    return 0;
}

int SerialPort::startReceiver() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return errno;
    stopRead_ = ends[0];
    stopWrite_ = ends[1];
    try {
        receiver_ = std::thread([this] { receiveLoop(); });
    } catch (const std::system_error& e) {
        trace(std::string("no receive thread: ") + e.what());
        return e.code().value() != 0 ? e.code().value() : EAGAIN;
    }
    return 0;
}

void SerialPort::close() {
    if (fd_ < 0) return;
    if (receiver_.joinable()) {
        const char stop = 1;
        if (::write(stopWrite_, &stop, 1) != 1)
            trace(failure("cannot stop the receive thread", errno));
        receiver_.join();
    }
    for (int* end : {&stopRead_, &stopWrite_}) {
        if (*end >= 0) ::close(*end);
        *end = -1;
    }
    if (breakOn_) ioctl(fd_, TIOCCBRK);
    // Dropping what is still queued keeps close from waiting on a stalled line; on a
    // pseudo-terminal the far side may still read what was written.
    tcflush(fd_, pty_ ? TCIFLUSH : TCIOFLUSH);
    if (saved_ && tcsetattr(fd_, TCSANOW, &saved_->settings) != 0) {
        trace(failure("the old settings could not be restored", errno));
    }
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);  // releases the lock too
    fd_ = -1;
    saved_.reset();
    pty_ = false;
    breakOn_ = false;
    const std::lock_guard lock(mutex_);
    ring_.clear();
}

void SerialPort::receiveLoop() {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {stopRead_, POLLIN, 0}};
    bool resting = false;
    bool hangupTraced = false;
    for (;;) {
        // While resting only the stop pipe is watched: a hung-up line reports POLLHUP
        // at once, every time.
        const int n = resting ? poll(&fds[1], 1, kHangupRestMs) : poll(fds, 2, -1);
        if (n < 0) {
            if (errno == EINTR) continue;
            trace(failure("receive thread ends", errno));
            return;
        }
        if (fds[1].revents != 0) return;
        if (resting) {
            resting = false;
            continue;
        }
        const short events = fds[0].revents;
        if (events & POLLNVAL) return;
        if (events == 0) continue;
        if (readDriver()) {
            hangupTraced = false;
            continue;
        }
        // Woken without a byte to read: rest a while rather than spin.
        if ((events & (POLLHUP | POLLERR)) && !hangupTraced) {
            trace("the line hung up");
            hangupTraced = true;
        }
        resting = true;
    }
}

// Moves everything the driver holds into the ring; true when a byte came. A full
// ring still takes the driver's bytes and drops them, so the bytes kept are the
// first of the burst.
bool SerialPort::readDriver() {
    std::uint8_t chunk[1024];
    bool any = false;
    {
        const std::lock_guard lock(mutex_);
        for (;;) {
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n > 0) {
                const auto count = static_cast<std::size_t>(n);
                dropped_ += count - ring_.append(std::span(chunk, count));
                any = true;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            break;  // 0: nothing more (VMIN 0); EAGAIN; or the line hung up
        }
    }
    if (any) dataArrived_.notify_all();
    return any;
}

std::size_t SerialPort::rxDropped() const {
    const std::lock_guard lock(mutex_);
    return dropped_;
}

bool SerialPort::waitWritable(Clock::time_point deadline) const {
    for (;;) {
        const auto left = std::chrono::ceil<Millis>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd fd{fd_, POLLOUT, 0};
        const int n = poll(&fd, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR) continue;
        return n > 0 && (fd.revents & POLLOUT) != 0;
    }
}

std::size_t SerialPort::write(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0) return 0;
    const auto deadline = Clock::now() + kWriteWait;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            trace(failure("write failed", errno));
            break;
        }
        if (!waitWritable(deadline)) break;
    }
    if (done < bytes.size()) {
        trace("write took " + std::to_string(done) + " of " + std::to_string(bytes.size()) +
              " bytes");
    }
    return done;
}

std::size_t SerialPort::txQueued() {
    if (fd_ < 0) return 0;
    int queued = 0;
    // A driver that cannot tell (a pseudo-terminal may not) has nothing to wait for.
    if (ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued < 0) return 0;
    return static_cast<std::size_t>(queued);
}

// The queue count leaves out the byte in the transmitter itself; where the driver
// reports the line status, wait for that too.
bool SerialPort::transmitterEmpty() {
    if (txQueued() > 0) return false;
    unsigned int status = 0;
    if (ioctl(fd_, TIOCSERGETLSR, &status) == 0) return (status & TIOCSER_TEMT) != 0;
    return true;
}

// tcdrain has no time-out, so the queue is watched until it is empty or time is up.
bool SerialPort::drain(Millis timeout) {
    if (fd_ < 0) return true;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (transmitterEmpty()) return true;
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) return false;
        std::this_thread::sleep_for(std::min<Clock::duration>(kDrainPoll, left));
    }
}

int SerialPort::readByte() {
    const std::lock_guard lock(mutex_);
    return ring_.take();
}

std::size_t SerialPort::rxAvailable() {
    const std::lock_guard lock(mutex_);
    return ring_.size();
}

bool SerialPort::waitForData(Millis timeout) {
    if (fd_ < 0) return false;
    std::unique_lock lock(mutex_);
    // The predicate form waits against the absolute deadline, so a spurious wake-up
    // never stretches or shortens the wait.
    return dataArrived_.wait_until(lock, Clock::now() + timeout, [this] { return !ring_.empty(); });
}

void SerialPort::purgeRx() {
    if (fd_ < 0) return;
    // Under the lock: the receive thread cannot slip in bytes it read before the flush.
    const std::lock_guard lock(mutex_);
    if (tcflush(fd_, TCIFLUSH) != 0) trace(failure("receive purge failed", errno));
    ring_.clear();
}

void SerialPort::purgeTx() {
    if (fd_ < 0) return;
    // On a pseudo-terminal the transmit flush empties the far side's unread input:
    // bytes already written would be lost, so nothing is dropped there.
    if (pty_) return;
    if (tcflush(fd_, TCOFLUSH) != 0) trace(failure("transmit purge failed", errno));
}

bool SerialPort::setLine(const LineSettings& settings) {
    const std::optional<speed_t> speed = speedCode(settings.baud);
    if (fd_ < 0 || !speed || !validStopBits(settings.stopBits)) {
        trace("line settings " + std::to_string(settings.baud) + " baud, " +
              std::to_string(settings.stopBits) + " stop bits refused");
        return false;
    }
    termios old{};
    if (tcgetattr(fd_, &old) != 0) {
        trace(failure("line settings unreadable", errno));
        return false;
    }
    termios wanted = old;
    setLineFields(wanted, *speed, settings.stopBits);
    if (tcsetattr(fd_, TCSANOW, &wanted) == 0 && lineIs(fd_, *speed, settings.stopBits)) {
        line_ = settings;
        return true;
    }
    trace("the driver did not take " + std::to_string(settings.baud) + " baud, " +
          std::to_string(settings.stopBits) + " stop bits");
    tcsetattr(fd_, TCSANOW, &old);
    return false;
}

bool SerialPort::modemLine(int bit, bool on, const char* lineName) {
    if (fd_ < 0) return false;
    int bits = bit;
    if (ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits) == 0) return true;
    trace(failure(std::string(lineName) + (on ? " on" : " off") + " refused by the driver", errno));
    return false;
}

bool SerialPort::setDtr(bool on) {
    return modemLine(TIOCM_DTR, on, "DTR");
}

bool SerialPort::setRts(bool on) {
    return modemLine(TIOCM_RTS, on, "RTS");
}

bool SerialPort::setBreak(bool on) {
    if (fd_ < 0) return false;
    // A pseudo-terminal accepts the call but has no line to hold in break.
    if (pty_) {
        trace(std::string("break ") + (on ? "on" : "off") + " not possible on a pseudo-terminal");
        return false;
    }
    if (ioctl(fd_, on ? TIOCSBRK : TIOCCBRK) != 0) {
        trace(
            failure(std::string("break ") + (on ? "on" : "off") + " refused by the driver", errno));
        return false;
    }
    breakOn_ = on;
    return true;
}

Micros SerialPort::now() {
    return std::chrono::duration_cast<Micros>(Clock::now().time_since_epoch());
}

void SerialPort::sleep(Micros duration) {
    if (duration > Micros::zero()) std::this_thread::sleep_for(duration);
}

}  // namespace vantor
