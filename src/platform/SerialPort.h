#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "comms/Link.h"
#include "platform/RxRing.h"

namespace vantor {

// A serial device opened through termios: a real port (/dev/ttyS*, /dev/ttyUSB*, a
// /dev/serial/by-id link) or the slave side of a pseudo-terminal. The port is taken
// for this program alone (an advisory lock, and on a real port the exclusive flag),
// put in raw 8-bit mode without flow control, and given back with the settings it had
// and without the exclusive flag when it is closed.
//
// A receive thread per open port moves every byte the driver has into the receive
// ring and wakes a waiting reader. The ring and the condition variable are guarded by
// one mutex; the thread also reads the driver under it, so a purge of the receive side
// cannot be undone by bytes read just before it.
//
// Calls the driver refuses (modem-control lines and break on a pseudo-terminal, a
// failed purge, a short write) are traced and reported through the return values;
// none of them ends the conversation.
class SerialPort final : public Link {
public:
    using Trace = std::function<void(const std::string&)>;

    // Traces go to stderr when the environment variable VANTOR_TRACE is set (and not
    // "0"), else nowhere.
    SerialPort();
    explicit SerialPort(Trace trace);
    ~SerialPort() override;

    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the device with the line settings; 0 on success, else the system's error
    // number of the failure: EBUSY when another program holds the port's lock, EINVAL for
    // line settings that termios cannot express. A port already open is closed first.
    int open(const std::string& path, const LineSettings& settings);
    // Stops the receive thread, gives the device its old settings back and closes it.
    void close();

    bool isOpen() const { return fd_ >= 0; }
    bool isPseudoTerminal() const { return pty_; }
    // Received bytes lost to a full ring since the port was opened.
    std::size_t rxDropped() const;

    std::string name() const override { return path_; }
    std::size_t write(std::span<const std::uint8_t> bytes) override;
    std::size_t txQueued() override;
    bool drain(Millis timeout) override;
    int readByte() override;
    std::size_t rxAvailable() override;
    bool waitForData(Millis timeout) override;
    void purgeRx() override;
    void purgeTx() override;
    bool setLine(const LineSettings& settings) override;
    LineSettings line() const override { return line_; }
    bool setDtr(bool on) override;
    bool setRts(bool on) override;
    bool setBreak(bool on) override;
    Micros now() override;
    void sleep(Micros duration) override;

private:
    struct Saved;  // the device's settings found at open

    int claim(int fd) const;
    void takeExclusive(int fd) const;
    int startReceiver();
    void receiveLoop();
    bool readDriver();
    bool waitWritable(std::chrono::steady_clock::time_point deadline) const;
    bool transmitterEmpty();
    bool modemLine(int bit, bool on, const char* lineName);
    void trace(const std::string& what) const;

    Trace trace_;
    std::string path_;
    int fd_ = -1;
    int stopRead_ = -1;  // the receive thread polls this end of its stop pipe
    int stopWrite_ = -1;
    bool pty_ = false;
    bool breakOn_ = false;
    LineSettings line_;
    std::unique_ptr<Saved> saved_;

    mutable std::mutex mutex_;
    std::condition_variable dataArrived_;
    RxRing ring_;
    std::size_t dropped_ = 0;
    std::thread receiver_;
};

}  // namespace vantor
