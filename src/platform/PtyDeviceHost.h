#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>

#include "emulators/Device.h"

namespace vantor {

// Puts a device stand-in behind a pseudo-terminal in real time, so that a program
// opening the slave side (its path is slavePath()) talks to the device as to a
// serial port. The host keeps a descriptor of the slave open itself: the master then
// never reports a hang-up while no program has the port open, and the slave starts
// in raw mode at the device's baud rate.
//
// One loop feeds the device what arrives on the master, with the time of the
// machine's monotonic clock since the host was opened, and writes the device's
// bytes when they are due. The baud rate the program set on the slave is read from
// the master (the two ends share their termios on Linux) before every batch of
// bytes and at least every 20 ms; a change is reported to the device as a line
// change, and bytes in either direction are dropped while the rate differs from the
// device's, as they would be garbled on a wire. A pseudo-terminal has no
// modem-control lines: DTR and RTS are reported on, unless the host is told to take
// the program's closing of the slave for a drop of DTR (hangUpWhenClosed).
class PtyDeviceHost {
public:
    explicit PtyDeviceHost(Device& device);
    ~PtyDeviceHost();
    PtyDeviceHost(const PtyDeviceHost&) = delete;
    PtyDeviceHost& operator=(const PtyDeviceHost&) = delete;

    // Before open(): each time a program closes the slave, the device sees DTR and RTS
    // drop (as a serial port's close drops them), and rise when a program opens it. A
    // modem stand-in then hangs up when the program closes its port, as the program's
    // hang-up by DTR cannot reach it otherwise.
    void hangUpWhenClosed() { hangUpWhenClosed_ = true; }

    // Creates the pseudo-terminal; false, with the reason in `error`, when it cannot.
    bool open(std::string& error);
    const std::string& slavePath() const { return slavePath_; }

    // Serves until stop() is called or, when `watchFd` is not -1, that descriptor
    // reaches its end (as standard input does when the other side closes it).
    void run(int watchFd = -1);
    // Ends run() from any thread.
    void stop();

    // Longest the loop sleeps without looking at the line settings.
    static constexpr std::chrono::milliseconds kSettingsPoll{20};
    // Bytes kept for a program that does not read; older ones are dropped.
    static constexpr std::size_t kMaxPending = 65536;

private:
    Micros now() const;
    int lineBaud() const;
    void checkLine();
    void readMaster();
    void collectOutput();
    void writePending();
    void closeAll();
    void readOpensAndCloses();

    Device& device_;
    std::chrono::steady_clock::time_point epoch_;
    int master_ = -1;
    int slave_ = -1;
    int wake_[2] = {-1, -1};
    bool hangUpWhenClosed_ = false;
    int watch_ = -1;  // inotify: the program's opens and closes of the slave
    std::string slavePath_;
    int baud_ = 0;
    std::deque<std::uint8_t> pending_;
    std::atomic<bool> stopping_{false};
};

}  // namespace vantor
