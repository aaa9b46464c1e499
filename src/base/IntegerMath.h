#pragma once

#include <cstdint>
#include <cstdlib>

namespace vantor {

// a x b / c with a 64-bit intermediate, rounded to the nearest integer with halves
// away from zero: the "rounded multiply-divide" of the units' arithmetic. c must not
// be 0.
inline std::int64_t roundedMulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
    const std::int64_t product = a * b;
    std::int64_t quotient = product / c;
    const std::int64_t remainder = product % c;
    if (2 * std::llabs(remainder) >= std::llabs(c)) quotient += ((product < 0) != (c < 0)) ? -1 : 1;
    return quotient;
}

}  // namespace vantor
