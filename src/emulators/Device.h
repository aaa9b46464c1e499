#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "comms/Link.h"

namespace vantor {

// The line as the device sees it.
struct LineState {
    int baud = 9600;
    bool dtr = false;
    bool rts = false;
    bool breakOn = false;
};

// A device stand-in: an event-driven state machine fed with the bytes the PC sends
// and the changes of the line, answering with bytes put on the line at times of its
// choosing. Hosted in-process on a SimulatedLink (virtual time) or behind a
// pseudo-terminal by vantor-emu (real time); it never reads a clock of its own.
class Device {
public:
    virtual ~Device() = default;

    // Bytes that reached the device at `now`, sent at the PC's baud rate.
    virtual void receive(std::span<const std::uint8_t> bytes, Micros now) = 0;
    virtual void lineChanged(const LineState& line, Micros now) = 0;

    // The bytes due on the line by `now`, in order; the device forgets them.
    virtual std::vector<std::uint8_t> takeOutput(Micros now) = 0;
    // When the next byte is due (nothing when the device has nothing to say).
    virtual std::optional<Micros> nextOutputTime() const = 0;

    // The baud rate the device itself talks at; bytes at another rate are lost.
    virtual int baud() const = 0;

    // A device that calls the PC through a modem in front of it: when it wants the
    // modem to place its call (nothing when it does not), and word that the call was
    // not answered. The device learns of an answered call by the line coming up.
    virtual std::optional<Micros> callTime() const { return std::nullopt; }
    virtual void callUnanswered(Micros) {}
};

}  // namespace vantor
