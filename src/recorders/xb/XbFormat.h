#pragma once

#include <cstddef>

namespace vantor {

// The memory of an XB recorder: 32 blocks of 256 bytes; block 0 the settings, blocks 4
// and 5 the calibration table of a PT100 probe, blocks 6..31 the data.
inline constexpr std::size_t kXbBlockSize = 256;
inline constexpr int kXbFirstDataBlock = 6;
inline constexpr int kXbBlocks = 32;
inline constexpr int kXbCapacity = (kXbBlocks - kXbFirstDataBlock) * 256;
inline constexpr int kXbEndOfTransfer = 255;
// Version 100 and later: an internal sensor and a PT100 probe.
inline constexpr int kXbFirstPt100Version = 100;
// Version 101 and later keep the PT100 calibration table.
inline constexpr int kXbFirstCalibratedVersion = 101;
// The texts of the settings block: the table of their positions, the texts after it.
inline constexpr int kXbStringTable = 50;
inline constexpr int kXbTextStart = 90;
inline constexpr std::size_t kXbMaxText = 22;
// Bytes of the settings block.
inline constexpr int kXbOptionsByte = 30;

}  // namespace vantor
