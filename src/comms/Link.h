#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

namespace vantor {

using Millis = std::chrono::milliseconds;
using Micros = std::chrono::microseconds;

// The line settings of a serial link: 8 data bits, no parity, no flow control of
// any kind; the baud rate and the stop bits vary by unit.
struct LineSettings {
    int baud = 9600;
    int stopBits = 1;  // 2 for cable recorders and repeaters
};

// One open serial link to a device: a real port, a pseudo-terminal, or a device
// stand-in on a simulated line. Received bytes collect in a receive ring (filled by
// the link's own receive thread on a real port) that the conversation reads without
// blocking; waits block until a byte is there or the time is up. Time is the link's
// own: the machine's monotonic clock on a real port, virtual time on a simulated
// line, so that slow conversations run in milliseconds in tests.
class Link {
public:
    virtual ~Link() = default;

    // What the link is connected to, for messages and logs ("/dev/ttyUSB0").
    virtual std::string name() const = 0;

    // Hands the bytes to the driver in one call; returns how many it took.
    virtual std::size_t write(std::span<const std::uint8_t> bytes) = 0;
    // Bytes handed over but not yet on the line.
    virtual std::size_t txQueued() = 0;
    // Waits until everything written is on the line, at most `timeout`; false when
    // bytes are still queued then.
    virtual bool drain(Millis timeout) = 0;

    // The next received byte, 0..255, or -1 when the ring is empty.
    virtual int readByte() = 0;
    virtual std::size_t rxAvailable() = 0;
    // Blocks until a received byte is in the ring or `timeout` has passed; true when a
    // byte is there.
    virtual bool waitForData(Millis timeout) = 0;

    // Discards what the driver and the ring hold of received bytes.
    virtual void purgeRx() = 0;
    // Discards bytes not yet transmitted. (On a pseudo-terminal nothing is dropped
    // that the other side could still read.)
    virtual void purgeTx() = 0;

    virtual bool setLine(const LineSettings& settings) = 0;
    virtual LineSettings line() const = 0;

    // Modem-control lines and break. False when the driver refuses (a pseudo-terminal
    // has no modem-control lines); the conversation goes on.
    virtual bool setDtr(bool on) = 0;
    virtual bool setRts(bool on) = 0;
    virtual bool setBreak(bool on) = 0;

    // The link's clock, and letting time pass on it.
    virtual Micros now() = 0;
    virtual void sleep(Micros duration) = 0;
};

}  // namespace vantor
