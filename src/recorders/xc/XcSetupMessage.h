#pragma once

#include <cstdint>
#include <vector>

#include "base/Time.h"

namespace vantor {

class Logger;

// The set-up message of an XC recorder: the bytes that follow the set-up command
// 0x22, in order, each added to a running sum that ends the message:
//   the unit value read from position 15 (kept in `callHour`), the seconds of the
//   interval, the start time (year + 48 low byte, month - 1, day, hour, minute,
//   second), the options, the high and low alarm limits as raw codes, the start delay
//   (at least 2 s) as minutes and even seconds, [older recorders: the printout
//   option], the interval as minutes, seconds and code, the 22 characters of the
//   project name, offset A, the 23 characters of the operator name, the low byte of
//   the serial number, and the sum.
// Options: recorders with serial numbers above 7679 take an option byte (bit 1
// printout, bit 3 overwrite when full, bit 5 external LEDs) and a second byte (the
// value recorded times 8, plus 64 while a calibration is pending); older ones one
// byte with bit 0 printout and bit 1 overwrite. Texts are padded with zero bytes.
// Both forms are kXcSetupMessageLength bytes long.

inline constexpr std::size_t kXcSetupMessageLength = 65;
inline constexpr int kXcNewOptionsFromSerial = 7680;

// The interval code the recorder runs its timer by: 2 below 10 s, 10 below 60 s, 129
// below 300 s, 132 below 900 s, 140 below 3600 s, else 152.
int XcIntervalCode(int intervalSeconds);

// `start`: when the recorder is to start recording (local calendar).
std::vector<std::uint8_t> XcSetupMessage(const Logger& unit, Time start, bool calibrationPending);

// Positions in the message of the fields that follow the start time.
inline constexpr std::size_t kXcSetupOptionsAt = 8;
inline constexpr std::size_t kXcSetupTextsFrom = kXcSetupMessageLength - 1 - 1 - 23 - 1 - 22;

}  // namespace vantor
