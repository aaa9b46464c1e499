#pragma once

#include "base/Time.h"

namespace vantor {

// What a channel needs to know of the unit that owns it: the unit kind picks the
// calibration and limit rules, the interval the door unit text.
class SensorUnit {
public:
    virtual ~SensorUnit() = default;

    virtual int unitType() const = 0;          // 1 XB, 2 XC, 32 collection unit, 64 live PC
    virtual int serialPrefix() const = 0;      // XB: the recorder version
    virtual int lastAlarmChannel() const = 0;  // XB: the 0-based alarm channel
    virtual int interval() const = 0;          // recording interval value, seconds
    virtual int live() const = 0;              // nonzero while recording live
    virtual Time startTime() const = 0;
};

// Unit type codes.
inline constexpr int kUnitXB = 1;
inline constexpr int kUnitXC = 2;
inline constexpr int kUnitCollection = 32;
inline constexpr int kUnitLivePC = 64;

}  // namespace vantor
