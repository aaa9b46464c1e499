#pragma once

#include <cstdint>
#include <span>

#include "comms/cu/CuDecode.h"

namespace vantor {

class Logdata;

// The settings block (block 0) of an XC recorder, as read:
//   0, 1    interval: seconds, minutes          13  options (bits 1, 3, 5; bit 2 overwrite)
//   2       model character                     14  bits 3-4: the value recorded
//   3, 4    serial number, high byte first      15  a unit value sent back by the set-up
//   5..10   clock: s, min, h, day, month-1,     16  high alarm limit, raw code
//           year-2000 (above 99: 100 less)      17  low alarm limit, raw code
//   11, 12  end address of the data             18..39  project name (the channel's name)
//   40      calibration offset A                41  calibration offset B
//   41..62  operator name
//
// The clock is the time the recorder was set up, which is when its recording starts.

inline constexpr std::size_t kXcBlockSize = 256;
inline constexpr std::size_t kXcTextLength = 22;

// What decoding found besides the values it filled in.
struct XcSettingsFindings {
    // The day was beyond the length of its month ("The time and/or date stored in
    // the recorder is incorrect.").
    bool dateIncorrect = false;
    // The date check of every recorder time, after the month was put right.
    SetupDateCheck setupDate;
    // Offset A was out of range on a recorder that calibrates itself: set to 0.
    bool badCalibration = false;
    // In the order they are to be told.
    Notices notices() const;
};

// Block 0 into the recording's unit: interval (0 becomes 1 s), model, serial number,
// set-up time (also the recording's start), options, the one channel (type 9 for the
// ")" and "Q" models, else type 8) named with the project name, its calibration
// offsets and its limits through its 8-bit conversion, and the operator name. The
// unit's channels are replaced. `testMode`: the program's test operational mode, in
// which a model character above "c" forces offset A to 1.
XcSettingsFindings DecodeXcSettings(std::span<const std::uint8_t> block, Logdata& doc,
                                    bool testMode);

}  // namespace vantor
