#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "comms/cu/CuDecode.h"

namespace vantor {

// What an XB recorder says of itself after the wake-up: "QQ", a length N, N bytes and
// a check byte equal to N plus the sum of the N bytes.
struct XbIdentification {
    int version = 0;  // 100 and later: the PT100 model
    int serial = 0;
    int byte3 = 0;
    SetupDateCheck clock;  // the recorder's clock, checked
    int lastBlock = 6;     // the last data block written (never below 6)
    int bytesUsed = 0;     // bytes used in it
};

// The N bytes into their fields; nothing when they are too few or the check byte is
// wrong.
std::optional<XbIdentification> ParseXbIdentification(std::span<const std::uint8_t> bytes,
                                                      int checkByte);

}  // namespace vantor
