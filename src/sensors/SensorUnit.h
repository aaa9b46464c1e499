#pragma once

#include "base/Time.h"

namespace vantor {

// Unit type codes; the same values form the bit set of installed unit types.
inline constexpr int kUnitXB = 1;
inline constexpr int kUnitXC = 2;
inline constexpr int kUnitCollection = 32;
inline constexpr int kUnitLivePC = 64;

// What a channel needs to know of the unit that owns it: the unit kind picks the
// calibration and limit rules, the interval the door unit text. The unit descriptor
// derives from it, so these are the descriptor's own fields.
struct SensorUnit {
    int unitType = kUnitXB;
    int serialPrefix = 0;      // XB: the recorder version
    int lastAlarmChannel = 1;  // XB: the 0-based alarm channel
    int interval = 60;         // recording interval, seconds
    int live = 0;              // nonzero while recording live
    Time recordingStart = 0;   // time of the first record of the recording it describes
};

}  // namespace vantor
