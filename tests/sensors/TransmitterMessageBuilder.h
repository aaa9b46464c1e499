#pragma once

// Builds transmitter messages from their fields, so that tests state what a message
// carries rather than hand-computed characters. It is written apart from the decoder
// on purpose: sharing code with it would let a fault hide on both sides.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vantor::test {

using Bytes = std::vector<std::uint8_t>;

// On the radio every byte travels with its bit order reversed.
inline char WireCharacter(std::uint8_t byte) {
    unsigned out = 0;
    for (unsigned bit = 0; bit < 8; ++bit)
        if (byte & (1u << bit)) out |= 0x80u >> bit;
    return static_cast<char>(out);
}

// The message text: two prefix characters, then the bytes.
inline std::string WireText(char first, char second, const Bytes& bytes) {
    std::string text{first, second};
    for (std::uint8_t b : bytes) text += WireCharacter(b);
    return text;
}

// An old-style message "?Q" B0..B11.
struct OldStyleMessage {
    char first = 'x';                           // any character but a lowercase q
    std::uint8_t r0 = 100, r1 = 100, r2 = 100;  // B0..B2, three readings
    std::uint8_t path = 1;                      // B3 as sent; bit 7 marks a repeat
    std::uint8_t kind = 5;                      // B4
    std::uint8_t serialC = 30;                  // B5, sent again as B6
    std::uint8_t serialD = 40;                  // B7, sent again as B8
    std::uint8_t b6Change = 0, b8Change = 0;    // added to the repeats to spoil them

    // B0..B11 with a checksum that matches them.
    Bytes bytes() const {
        Bytes b{r0,
                r1,
                r2,
                path,
                kind,
                serialC,
                static_cast<std::uint8_t>(serialC + b6Change),
                serialD,
                static_cast<std::uint8_t>(serialD + b8Change),
                0,
                0,
                0};
        // The checksum covers B0..B8 but leaves out the repeat bit of the path.
        unsigned sum = 0;
        for (std::size_t i = 0; i < 9; ++i) sum += b[i];
        if (path & 0x80u) sum += 256 - 128;
        b[9] = static_cast<std::uint8_t>(sum % 256);
        return b;
    }
    std::string text() const { return WireText(first, 'Q', bytes()); }
};

// A new-style message "qq" N0..N17.
struct NewStyleMessage {
    std::uint8_t kind = 20;                   // K
    std::uint8_t path = 1;                    // P, sent as P + 64
    std::uint8_t serialB = 11, serialC = 22;  // N3, N4
    std::uint8_t flags = 0x01;                // F
    std::uint8_t status = 0;                  // bits 6 and 7 of M
    Bytes readings{100};                      // the reading bytes, in the order sent
    int highBits = -1;                        // M's count; negative: the true count
    bool padded = true;                       // fill up to the 18 bytes a transmitter sends

    // The number of bytes with bit 7 set among F and the reading bytes, leaving out
    // the sixth reading byte (R6) of a probe transmitter (kind 100 and above).
    int trueHighBits() const {
        int count = (flags & 0x80u) ? 1 : 0;
        for (std::size_t i = 0; i < readings.size(); ++i) {
            if (kind >= 100 && i == 5) continue;
            if (readings[i] & 0x80u) ++count;
        }
        return count;
    }

    // N0..N17 of a message that passes every check: L is the index of the last byte
    // the checksum covers, and the checksum byte follows it.
    Bytes bytes() const {
        Bytes b{0, kind, static_cast<std::uint8_t>(path + 64), serialB, serialC, flags, 0};
        b[6] =
            static_cast<std::uint8_t>(status | ((highBits < 0 ? trueHighBits() : highBits) & 0x3F));
        for (std::uint8_t reading : readings) b.push_back(reading);
        b[0] = static_cast<std::uint8_t>(b.size() - 1);
        unsigned sum = 0;
        for (std::uint8_t x : b) sum += x;
        b.push_back(static_cast<std::uint8_t>(sum % 256));
        if (padded && b.size() < 18) b.resize(18, 0);
        return b;
    }
    std::string text() const { return WireText('q', 'q', bytes()); }
};

}  // namespace vantor::test
