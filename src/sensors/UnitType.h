#pragma once

#include <initializer_list>

#include "base/StoredNumber.h"

namespace vantor {

// The kind of unit a recording comes from, by the number the unit record, the
// settings ("Current Type") and the program's commands keep. Each kind is one bit, so
// that a set of kinds ("Recorder Types") is the sum of their numbers.
enum class UnitType : int {
    None = 0,  // no kind chosen; a file that is not a recorder's own
    XB = 1,    // multi-channel cable recorder
    XC = 2,    // single-channel cable recorder
    CollectionUnit = 32,
    LivePC = 64,  // the PC recording live from a collection unit
    // Addressed by conversations only, never the kind of a recording:
    OverridePort = 99,  // whatever answers on the override port
    Repeater = 128,     // a radio repeater tested through a collection unit
};

// A set of unit types as "Recorder Types" keeps it.
constexpr int unitTypeSet(std::initializer_list<UnitType> types) {
    int set = 0;
    for (const UnitType type : types) set |= storedNumber(type);
    return set;
}

constexpr bool hasUnitType(int set, UnitType type) {
    return (set & storedNumber(type)) != 0;
}

// The cable recorders, which are woken and addressed alike.
constexpr bool isRecorder(UnitType type) {
    return type == UnitType::XB || type == UnitType::XC;
}

}  // namespace vantor
