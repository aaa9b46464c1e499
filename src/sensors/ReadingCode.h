#pragma once

#include <cstdint>

namespace vantor {

// One 16-bit reading of one channel in one record.
using ReadingCode = std::uint16_t;

// Codes with a meaning of their own; 10..64998 are measurements.
inline constexpr ReadingCode kEndOfData = 0xFFFF;
inline constexpr ReadingCode kCodeNoSignal = 65000;      // also 0 and 8
inline constexpr ReadingCode kCodeLiveNoSignal = 8;      // live recorder: nothing received
inline constexpr ReadingCode kCodeUnknown = 65003;       // also 2
inline constexpr ReadingCode kCodeGap = 5;               // also 65004
inline constexpr ReadingCode kCodeGapHigh = 65004;
inline constexpr ReadingCode kCodeLowestMeasurement = 10;
inline constexpr ReadingCode kCodeOverRange = 64999;     // 64999..65534 but the markers

// Values are scaled integers in the sensor type's resolution. These markers lie
// outside the range of valid values.
inline constexpr int ValueNoSignal = -100000;
inline constexpr int ValueLow = -100001;
inline constexpr int ValueHigh = -100002;
inline constexpr int ValueUnknown = -100003;
inline constexpr int ValueGap = -100004;

constexpr bool IsValidValue(int v) { return v >= -99998 && v <= 99998; }

}  // namespace vantor
