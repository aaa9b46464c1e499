#pragma once

#include "sensors/SensorUnit.h"

namespace vantor {

// A unit whose properties a test sets directly.
struct FakeUnit : SensorUnit {
    int kind = kUnitCollection;
    int prefix = 0;
    int alarmChannel = 0;
    int intervalSeconds = 60;
    int liveFlag = 0;
    Time start = 0;

    int unitType() const override { return kind; }
    int serialPrefix() const override { return prefix; }
    int lastAlarmChannel() const override { return alarmChannel; }
    int interval() const override { return intervalSeconds; }
    int live() const override { return liveFlag; }
    Time startTime() const override { return start; }
};

}  // namespace vantor
