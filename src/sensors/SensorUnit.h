#pragma once

#include "base/Time.h"
#include "sensors/UnitType.h"

namespace vantor {

// What a channel needs to know of the unit that owns it: the unit kind picks the
// calibration and limit rules, the interval the door unit text. The unit descriptor
// derives from it, so these are the descriptor's own fields.
struct SensorUnit {
    UnitType unitType = UnitType::XB;
    int serialPrefix = 0;      // XB: the recorder version
    int lastAlarmChannel = 1;  // XB: the 0-based alarm channel
    int interval = 60;         // recording interval, seconds
    int live = 0;              // nonzero while recording live
    Time recordingStart = 0;   // time of the first record of the recording it describes
};

}  // namespace vantor
