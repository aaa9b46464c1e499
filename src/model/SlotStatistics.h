#pragma once

#include <cstdint>

#include "sensors/ReadingCode.h"

namespace vantor {

// What one channel slot has seen over the records counted so far. Records are taken in
// order, so a later record only ever adds to what the earlier ones gave.
struct SlotStatistics {
    ReadingCode lowestTaken = 10;  // code 10 is below range for types under 13
    ReadingCode maxCode = 9;       // untouched: converts to ValueLow
    ReadingCode minCode = 65000;   // untouched: converts to ValueNoSignal
    int maxRecord = 1;
    int minRecord = 1;
    std::uint64_t sum = 0;  // exact: a sum of 16-bit codes
    std::uint64_t count = 0;
};

}  // namespace vantor
