#pragma once

#include <span>
#include <string>
#include <variant>

#include "base/Time.h"
#include "model/Logger.h"

namespace vantor {

// How the unit record keeps a field: a WORD, a STRING, or not at all.
enum class UnitEncoding {
    None,        // set by the unit, a set-up or the program while it runs
    Word,        // the value's low 16 bits, read back unsigned
    SignedWord,  // the connection kind, which may hold -1 (not yet chosen)
    LowByte,     // a WORD whose low byte is the value
    Prefix,      // low byte: an XC unit's model byte, any other unit's serial prefix
    Text,
};

// Records before version 7 keep the old calibration words between the fields of the
// first run (identity, interval, texts) and those of the second (the set-up values).
enum class UnitRun { None, First, Second };

// A member of the descriptor with the value ResetUnit gives it. The record keeps a
// member of an enumeration type as the enumerator's number.
template <class T, class Default = T>
struct UnitMember {
    T Logger::*member;
    Default byDefault;
};

// One scalar or text field of the unit descriptor: its default, and where and how
// the unit record keeps it. Stored fields are in the record's order.
struct UnitField {
    const char* name;
    std::variant<UnitMember<int>, UnitMember<UnitType>, UnitMember<ConnectionKind>,
                 UnitMember<CuModel>, UnitMember<Time>, UnitMember<std::string, const char*>>
        value;
    UnitEncoding encoding = UnitEncoding::None;
    UnitRun run = UnitRun::None;
    int sinceVersion = 1;  // the first record version that holds the field
};

// Every field of the descriptor that ResetUnit sets and CopyFrom copies.
std::span<const UnitField> unitFields();

}  // namespace vantor
