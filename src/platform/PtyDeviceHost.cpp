/*
 * Runs a Device behind a pseudo-terminal. open() creates the master and slave pair, keeps a slave
 * descriptor of its own, sets raw mode at the device's rate and, when asked, watches the slave's
 * path with inotify. run() then repeats one pass: check the line rate, move the device's due
 * output into a bounded pending queue, write what the master accepts, and ppoll the master, a wake
 * pipe, an optional outside descriptor and the inotify watch. stop() sets a flag and writes to the
 * pipe so that ppoll returns. Times given to the device are microseconds since the last open().
 */
#include "platform/PtyDeviceHost.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace vantor {

namespace {

// A termios speed constant paired with its rate in baud.
struct Speed {
    speed_t code;
    int baud;
};

// The only rates the host translates in either direction.
constexpr std::array<Speed, 12> kSpeeds{{{B300, 300},
                                         {B1200, 1200},
                                         {B2400, 2400},
                                         {B4800, 4800},
                                         {B9600, 9600},
                                         {B19200, 19200},
                                         {B38400, 38400},
                                         {B57600, 57600},
                                         {B115200, 115200},
                                         {B230400, 230400},
                                         {B460800, 460800},
                                         {B921600, 921600}}};

// Linear search of kSpeeds; a code not in the table gives 0 baud.
int baudOf(speed_t code) {
    for (const Speed& s : kSpeeds)
        if (s.code == code) return s.baud;
    return 0;
}

// A rate not in kSpeeds falls back to B9600; for example 14400 gives B9600.
speed_t codeOf(int baud) {
    for (const Speed& s : kSpeeds)
        if (s.baud == baud) return s.code;
    return B9600;
}

// Must be called right after the failing call, before anything else can change errno; for example
// "inotify: " followed by the system's text.
std::string reason(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

// epoch_ is set here so that now() has a base before open(), which sets it again.
PtyDeviceHost::PtyDeviceHost(Device& device)
    : device_(device), epoch_(std::chrono::steady_clock::now()) {}

PtyDeviceHost::~PtyDeviceHost() {
    closeAll();
}

// Each descriptor is set to -1 after closing, so a second call, or a call on a host never opened,
// closes nothing twice.
void PtyDeviceHost::closeAll() {
    for (int* fd : {&master_, &slave_, &wake_[0], &wake_[1], &watch_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

// closeAll() first makes a second open() give up the earlier terminal; every failure path closes
// again, leaving all descriptors at -1.
bool PtyDeviceHost::open(std::string& error) {
    closeAll();
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) {
        error = reason("posix_openpt");
        return false;
    }
    std::array<char, 256> name{};
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name.data(), name.size()) != 0) {
        error = reason("pseudo-terminal");
        closeAll();
        return false;
    }
    slavePath_ = name.data();
    // O_NOCTTY keeps the slave from becoming this process's controlling terminal.
    slave_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // The wake pipe is created here too: run() polls its read end and stop() writes to its write
    // end.
    if (slave_ < 0 || ::pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) {
        error = reason(slavePath_.c_str());
        closeAll();
        return false;
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);

    // Raw 8-bit bytes at the device's rate until the program sets its own.
    termios t{};
    // When tcgetattr fails the slave keeps its default settings.
    if (::tcgetattr(slave_, &t) == 0) {
        ::cfmakeraw(&t);
        ::cfsetispeed(&t, codeOf(device_.baud()));
        ::cfsetospeed(&t, codeOf(device_.baud()));
        ::tcsetattr(slave_, TCSANOW, &t);
    }
    // Watched only after the host's own open of the slave, which is no program's.
    if (hangUpWhenClosed_) {
        // The watch starts after the host's own open of the slave, so that open is never reported
        // to the device.
        watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch_ < 0 || ::inotify_add_watch(watch_, slavePath_.c_str(),
                                              IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
            error = reason("inotify");
            closeAll();
            return false;
        }
    }
    epoch_ = std::chrono::steady_clock::now();
    // The first line change carries the rate the slave starts with.
    baud_ = lineBaud();
    device_.lineChanged(LineState{baud_, true, true, false}, now());
    return true;
}

Micros PtyDeviceHost::now() const {
    return std::chrono::duration_cast<Micros>(std::chrono::steady_clock::now() - epoch_);
}

int PtyDeviceHost::lineBaud() const {
    termios t{};
    // Reads the master first, then the slave; when both fail the last known rate is returned, so
    // checkLine() sees no change.
    if (::tcgetattr(master_, &t) != 0 && ::tcgetattr(slave_, &t) != 0) return baud_;
    return baudOf(::cfgetospeed(&t));
}

// Only an actual change is reported: a program moving from 9600 to 19200 baud gives one
// lineChanged.
void PtyDeviceHost::checkLine() {
    const int baud = lineBaud();
    if (baud == baud_) return;
    baud_ = baud;
    device_.lineChanged(LineState{baud_, true, true, false}, now());
}

// Drains the non-blocking master until read gives 0 or -1; bytes read while the rates differ are
// discarded.
void PtyDeviceHost::readMaster() {
    std::array<std::uint8_t, 4096> buffer{};
    for (;;) {
        const ssize_t n = ::read(master_, buffer.data(), buffer.size());
        if (n <= 0) return;
        if (baud_ == device_.baud())
            device_.receive(std::span(buffer.data(), static_cast<std::size_t>(n)), now());
    }
}

// The events come in the order the program opened and closed the slave, so that a
// close and a quick reopen are a drop of DTR followed by its rise.
void PtyDeviceHost::readOpensAndCloses() {
    // Aligned for inotify_event; each record is the fixed header followed by event.len bytes of
    // name.
    alignas(inotify_event) std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t n = ::read(watch_, buffer.data(), buffer.size());
        if (n <= 0) return;
        for (ssize_t at = 0; at < n;) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + at, sizeof event);
            // Steps past the header and the name to the next record.
            at += static_cast<ssize_t>(sizeof event + event.len);
            // Any event other than an open, that is either kind of close, reports DTR and RTS off.
            const bool opened = (event.mask & IN_OPEN) != 0;
            device_.lineChanged(LineState{baud_, opened, opened, false}, now());
        }
    }
}

// takeOutput() is called on every pass, so output due while the rates differ is taken and dropped.
// Over kMaxPending the oldest bytes go: 65536 pending plus 100 new erases the first 100.
void PtyDeviceHost::collectOutput() {
    const std::vector<std::uint8_t> out = device_.takeOutput(now());
    if (out.empty() || baud_ != device_.baud()) return;
    pending_.insert(pending_.end(), out.begin(), out.end());
    if (pending_.size() > kMaxPending)
        pending_.erase(pending_.begin(),
                       pending_.begin() + static_cast<long>(pending_.size() - kMaxPending));
}

// The deque is not contiguous, so up to 4096 bytes are copied out per write; a short write erases
// only the n bytes written.
void PtyDeviceHost::writePending() {
    while (!pending_.empty()) {
        std::array<std::uint8_t, 4096> chunk{};
        const std::size_t count = std::min(chunk.size(), pending_.size());
        std::copy_n(pending_.begin(), count, chunk.begin());
        const ssize_t n = ::write(master_, chunk.data(), count);
        if (n <= 0) return;  // the slave's queue is full: try again later
        pending_.erase(pending_.begin(), pending_.begin() + n);
    }
}

void PtyDeviceHost::run(int watchFd) {
    while (!stopping_.load()) {
        checkLine();
        collectOutput();
        writePending();

        // Sleeps at most kSettingsPoll, less when device output is due sooner, never below zero:
        // output due in 5 ms gives 5000 µs, output already late gives 0.
        Micros wait = kSettingsPoll;
        if (const auto next = device_.nextOutputTime())
            wait = std::clamp(*next - now(), Micros(0), wait);
        // A descriptor of -1 is left out of the poll.
        std::array<pollfd, 4> fds{{{master_, POLLIN, 0},
                                   {wake_[0], POLLIN, 0},
                                   {watchFd, POLLIN, 0},
                                   {watch_, POLLIN, 0}}};
        if (!pending_.empty()) fds[0].events |= POLLOUT;
        // Microseconds times 1000 as nanoseconds; the wait is at most 20 ms, so tv_nsec stays
        // below one second.
        const timespec timeout{0, static_cast<long>(wait.count()) * 1000};
        const int ready = ::ppoll(fds.data(), fds.size(), &timeout, nullptr);
        // A timeout or a signal starts a new pass; any other poll error ends run().
        if (ready < 0 && errno != EINTR) return;
        if (ready <= 0) continue;
        // Any event on the wake pipe ends run(), whatever else is ready.
        if (fds[1].revents != 0) return;
        if (watchFd >= 0 && fds[2].revents != 0) {
            std::array<char, 256> sink{};
            const ssize_t n = ::read(watchFd, sink.data(), sink.size());
            // End of file or an error other than EAGAIN or EINTR on the outside descriptor ends
            // run().
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return;
        }
        if (fds[3].revents != 0) readOpensAndCloses();
        if (fds[0].revents & POLLIN) {
            checkLine();  // a new rate set just before the bytes were written
            readMaster();
        }
    }
}

// The flag stops a loop that is between polls; the byte wakes one blocked in ppoll.
void PtyDeviceHost::stop() {
    stopping_.store(true);
    if (wake_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_[1], &byte, 1);
    }
}

}  // namespace vantor
