#pragma once

#include <deque>
#include <string>

#include "comms/Link.h"
#include "emulators/Device.h"

namespace vantor {

// A serial line to a device stand-in in the same process, with virtual time: writing
// takes the time the bytes need on the line at the baud rate (10 bits a byte with one
// stop bit, 11 with two), waits jump straight to the next byte the device sends, and
// nothing ever sleeps for real. Bytes sent at a baud rate other than the device's are
// lost in both directions, as they would be garbled on a real line.
class SimulatedLink final : public Link {
public:
    static constexpr std::size_t kRingSize = 10000;

    explicit SimulatedLink(Device& device, std::string name = "simulated");

    std::string name() const override { return name_; }
    std::size_t write(std::span<const std::uint8_t> bytes) override;
    std::size_t txQueued() override;
    bool drain(Millis timeout) override;
    int readByte() override;
    std::size_t rxAvailable() override;
    bool waitForData(Millis timeout) override;
    void purgeRx() override;
    void purgeTx() override;
    bool setLine(const LineSettings& settings) override;
    LineSettings line() const override { return settings_; }
    bool setDtr(bool on) override;
    bool setRts(bool on) override;
    bool setBreak(bool on) override;
    Micros now() override { return now_; }
    void sleep(Micros duration) override;

    // Bytes written so far and the time the line was busy sending them (for the
    // benchmark's line limit).
    std::size_t bytesWritten() const { return bytesWritten_; }
    std::size_t bytesReceived() const { return bytesReceived_; }

private:
    Micros byteTime() const;
    void advanceTo(Micros t);
    void collectOutput();
    void lineChanged();

    Device& device_;
    std::string name_;
    LineSettings settings_;
    LineState lineState_;
    Micros now_{0};
    Micros txFreeAt_{0};  // when the last byte written has left
    std::deque<std::uint8_t> rx_;
    std::size_t bytesWritten_ = 0;
    std::size_t bytesReceived_ = 0;
};

}  // namespace vantor
