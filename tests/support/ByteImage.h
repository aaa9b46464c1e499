#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantor::test {

// The bytes of a file or a message as a device or an older program writes them:
// little-endian words and counted strings, built piece by piece.
struct ByteImage {
    std::vector<unsigned char> bytes;

    ByteImage& u8(unsigned v) {
        bytes.push_back(static_cast<unsigned char>(v & 0xFF));
        return *this;
    }
    ByteImage& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    ByteImage& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    // A length byte, then the text.
    ByteImage& str(const std::string& s) {
        u8(static_cast<unsigned>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    ByteImage& raw(const std::vector<unsigned char>& b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    std::string text() const { return {bytes.begin(), bytes.end()}; }
};

}  // namespace vantor::test
