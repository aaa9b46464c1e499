#pragma once

#include <cstdint>

namespace vantor {

// Seconds since 1970-01-01 00:00:00 UTC. Files and devices carry 32-bit values;
// in memory a wider type keeps sums of times and spans from overflowing.
// 0 means "not set".
using Time = std::int64_t;

}  // namespace vantor
