#pragma once

#include <cstdint>

namespace vantor::archive_tags {

// Object references of the document archive. Classes and objects share one running
// index that starts at 1.
inline constexpr std::uint16_t kNull = 0x0000;
inline constexpr std::uint16_t kBigObject = 0x7FFF;  // a DWORD index follows
inline constexpr std::uint16_t kClassFlag = 0x8000;  // 0x8000 | index of a stored class
inline constexpr std::uint16_t kNewClass = 0xFFFF;   // schema, name length, name follow
inline constexpr std::uint32_t kBigClassFlag = 0x80000000u;
inline constexpr std::uint32_t kMaxSmallIndex = 0x7FFE;

// Strings: after a length byte of 0xFF, a WORD of this value announces 16-bit
// characters; the length follows again.
inline constexpr std::uint16_t kWideMarker = 0xFFFE;

}  // namespace vantor::archive_tags
