#pragma once

#include "sensors/SensorUnit.h"

namespace vantor {

// A unit whose properties a test sets directly; a collection unit unless told.
struct FakeUnit : SensorUnit {
    FakeUnit() {
        unitType = UnitType::CollectionUnit;
        lastAlarmChannel = 0;
    }
};

}  // namespace vantor
