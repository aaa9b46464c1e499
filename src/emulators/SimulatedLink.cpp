/*
 * Couples a Link user to an in-process Device on one virtual clock that only drain, sleep and
 * waitForData move forward. write hands each byte to the device stamped with the time its last bit
 * leaves, queued behind earlier bytes through txFreeAt_. Every read-side call first pulls into rx_
 * whatever the device has ready at now_, so bytes due by now_ are never missed.
 */
#include "emulators/SimulatedLink.h"

#include <algorithm>

namespace vantor {

SimulatedLink::SimulatedLink(Device& device, std::string name)
    : device_(device), name_(std::move(name)) {
    lineChanged();
}

Micros SimulatedLink::byteTime() const {
    // At 9600 baud with one stop bit this is 10 bits, so 1'000'000 × 10 / 9600 = 1041 µs after
    // integer division.
    const int bits = 1 + 8 + settings_.stopBits;  // start, data, stop
    const int baud = settings_.baud > 0 ? settings_.baud : 9600;
    return Micros(1'000'000LL * bits / baud);
}

std::size_t SimulatedLink::write(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return 0;
    // Bytes start only once the line is free, so two writes in a row stay in order; now_ itself
    // does not move here.
    Micros at = std::max(now_, txFreeAt_);
    const bool heard = settings_.baud == device_.baud();
    for (const std::uint8_t b : bytes) {
        at += byteTime();
        if (heard) device_.receive(std::span(&b, 1), at);
    }
    txFreeAt_ = at;
    bytesWritten_ += bytes.size();
    return bytes.size();
}

std::size_t SimulatedLink::txQueued() {
    if (txFreeAt_ <= now_) return 0;
    // Rounds up, so 1500 µs still to send at 1041 µs a byte counts as 2 bytes.
    return static_cast<std::size_t>((txFreeAt_ - now_ + byteTime() - Micros(1)) / byteTime());
}

bool SimulatedLink::drain(Millis timeout) {
    const Micros deadline = now_ + timeout;
    // When the line empties within the timeout, time jumps to that moment and not to the deadline.
    if (txFreeAt_ <= deadline) {
        advanceTo(std::max(now_, txFreeAt_));
        return true;
    }
    advanceTo(deadline);
    return false;
}

void SimulatedLink::collectOutput() {
    const std::vector<std::uint8_t> out = device_.takeOutput(now_);
    // Output at another baud rate is thrown away and not counted.
    if (out.empty() || device_.baud() != settings_.baud) return;
    for (const std::uint8_t b : out) {
        // The ring keeps at most kRingSize - 1 bytes; the dropped ones still count in
        // bytesReceived_.
        if (rx_.size() + 1 >= kRingSize) break;  // a full ring drops what comes
        rx_.push_back(b);
    }
    bytesReceived_ += out.size();
}

void SimulatedLink::advanceTo(Micros t) {
    // Time never goes back, but output is collected either way.
    if (t > now_) now_ = t;
    collectOutput();
}

int SimulatedLink::readByte() {
    collectOutput();
    if (rx_.empty()) return -1;
    const int b = rx_.front();
    rx_.pop_front();
    return b;
}

std::size_t SimulatedLink::rxAvailable() {
    collectOutput();
    return rx_.size();
}

bool SimulatedLink::waitForData(Millis timeout) {
    collectOutput();
    if (!rx_.empty()) return true;
    const Micros deadline = now_ + timeout;
    for (;;) {
        const auto next = device_.nextOutputTime();
        if (!next || *next > deadline) {
            advanceTo(deadline);
            return !rx_.empty();
        }
        const Micros target = std::max(now_, *next);
        advanceTo(target);
        if (!rx_.empty()) return true;
        // Bytes at another baud rate were lost; a device that does not move on past
        // `target` must not make the wait spin.
        const auto after = device_.nextOutputTime();
        if (after && *after <= target) {
            advanceTo(deadline);
            return !rx_.empty();
        }
    }
}

void SimulatedLink::purgeRx() {
    // Collecting first also discards bytes that are already due, so they cannot show up on the
    // next read.
    collectOutput();
    rx_.clear();
}

void SimulatedLink::purgeTx() {
    // The bytes are already with the device; what is still "on the line" stays.
}

bool SimulatedLink::setLine(const LineSettings& settings) {
    // A non-positive baud is refused and the settings stay as they were.
    if (settings.baud <= 0) return false;
    settings_ = settings;
    lineChanged();
    return true;
}

bool SimulatedLink::setDtr(bool on) {
    lineState_.dtr = on;
    lineChanged();
    return true;
}

bool SimulatedLink::setRts(bool on) {
    lineState_.rts = on;
    lineChanged();
    return true;
}

bool SimulatedLink::setBreak(bool on) {
    lineState_.breakOn = on;
    lineChanged();
    return true;
}

void SimulatedLink::lineChanged() {
    lineState_.baud = settings_.baud;
    device_.lineChanged(lineState_, now_);
}

void SimulatedLink::sleep(Micros duration) { advanceTo(now_ + duration); }

}  // namespace vantor
