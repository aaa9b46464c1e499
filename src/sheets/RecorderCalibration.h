#pragma once

#include <array>

#include "sheets/CalibrationRules.h"

namespace vantor {

class Logger;

// Which calibration "&Cal" opens on a recorder, by its version (serial prefix): the
// bit values below 100, the PT100 offsets at exactly 100, the PT100 points above.
enum class RecorderCalibrationKind { Bits, Offsets, Points };
RecorderCalibrationKind CalibrationKindFor(int serialPrefix);

// The internal channel's spare calibration offset keeps whether the external sensor's
// bit values were set by hand; a recorder before version 13 has no such setting.
inline constexpr int kFirstManualFlagVersion = 13;

// What the calibration dialogs edit, taken from the recorder's first two channels
// (internal, external) and stored back into them. Each channel keeps three offsets in
// raw counts: low readings (2..84), middle (85..169) and top (170..252).
struct BitCalibration {
    BitValues values{};  // each offset + 2
    bool externalManual = false;
    bool operator==(const BitCalibration&) const = default;
};
BitCalibration LoadBitCalibration(const Logger& unit);
void StoreBitCalibration(Logger& unit, const BitCalibration& calibration);

// The same six offsets in hundredths of a degree: the channel counts steps of 0.02.
using Pt100Offsets = std::array<int, 6>;
Pt100Offsets LoadPt100Offsets(const Logger& unit);
// The internal channel's manual flag takes the first offset stored.
void StorePt100Offsets(Logger& unit, const Pt100Offsets& offsets);

// The external channel's five calibration points: the offsets as they are, the
// temperatures from and to their PT100 table indices.
Pt100Points LoadPt100Points(const Logger& unit);
void StorePt100Points(Logger& unit, const Pt100Points& points);

}  // namespace vantor
