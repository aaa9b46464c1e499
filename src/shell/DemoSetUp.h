#pragma once

#include <optional>

#include "sensors/UnitType.h"

namespace vantor {

// What the demonstration set-up needs of the program: its demonstration-mode flag,
// the "Which Type of Recorder?" question and the set-up of one unit type as its
// set-up command runs it.
class DemoSetUpHost {
public:
    virtual ~DemoSetUpHost() = default;
    virtual void setDemonstrationMode(bool on) = 0;
    // The dialog preset with `preset`; nothing when it was cancelled.
    virtual std::optional<UnitType> askUnitType(UnitType preset) = 0;
    virtual void setUp(UnitType unitType) = 0;
};

// The set-up of a unit type with demonstration data instead of a unit: the type
// requested last when it is a unit type, else the one the user picks. Demonstration
// mode is on while it runs and off afterwards, whatever it was before.
void DemoSetUp(DemoSetUpHost& host, UnitType requestedLast);

}  // namespace vantor
