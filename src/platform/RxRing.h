#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vantor {

// The receive ring of a serial port: 10000 bytes with a write and a read position,
// empty when the two are equal, so it holds at most 9999 bytes. A byte that would make
// the write position reach the read position is dropped: when a burst overruns the
// ring, the oldest unread bytes stay and the newest are lost, so the conversation
// still sees the start of what the device sent.
//
// The ring itself is not synchronised; its port guards it with a mutex.
class RxRing {
public:
    static constexpr std::size_t kSize = 10000;
    static constexpr std::size_t kCapacity = kSize - 1;

    // Stores the bytes in order until the ring is full; returns how many were kept.
    std::size_t append(std::span<const std::uint8_t> bytes) {
        std::size_t kept = 0;
        for (const std::uint8_t b : bytes) {
            const std::size_t next = (write_ + 1) % kSize;
            if (next == read_) break;
            buffer_[write_] = b;
            write_ = next;
            ++kept;
        }
        return kept;
    }

    // The oldest unread byte, 0..255, or -1 when the ring is empty.
    int take() {
        if (empty()) return -1;
        const std::uint8_t b = buffer_[read_];
        read_ = (read_ + 1) % kSize;
        return b;
    }

    std::size_t size() const { return (write_ + kSize - read_) % kSize; }
    bool empty() const { return write_ == read_; }
    void clear() { write_ = read_ = 0; }

private:
    std::array<std::uint8_t, kSize> buffer_{};
    std::size_t write_ = 0;
    std::size_t read_ = 0;
};

}  // namespace vantor
