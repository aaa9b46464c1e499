#pragma once

#include <cstdint>

namespace vantor {

// Radio messages carry every byte with its bit order reversed: bit 0 arrives as bit 7.
constexpr std::uint8_t ReverseBits(std::uint8_t v) {
    v = static_cast<std::uint8_t>(((v & 0xF0u) >> 4) | ((v & 0x0Fu) << 4));
    v = static_cast<std::uint8_t>(((v & 0xCCu) >> 2) | ((v & 0x33u) << 2));
    v = static_cast<std::uint8_t>(((v & 0xAAu) >> 1) | ((v & 0x55u) << 1));
    return v;
}

}  // namespace vantor
