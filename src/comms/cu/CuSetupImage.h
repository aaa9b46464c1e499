#pragma once

#include <array>
#include <cstdint>

#include "base/Time.h"
#include "model/CuModel.h"
#include "sensors/SensorTypes.h"

namespace vantor {

class Logger;
class SensorGroup;

// The 1024 bytes a collection unit is set up with, uploaded as eight blocks of 128:
// the settings variables (bytes 0..255), the NUL-terminated texts (256..991) and one
// zone byte per channel (992..1023). Every byte nothing is written to holds 0x33.
struct CuSetupImage {
    static constexpr int kSize = 1024;
    static constexpr int kSettingsSize = 256;
    static constexpr int kTextStart = 256;
    static constexpr int kZoneStart = 992;
    static constexpr int kTextSpace = kZoneStart - kTextStart;  // 736
    static constexpr std::uint8_t kFill = 0x33;

    CuSetupImage() { bytes.fill(kFill); }

    std::array<std::uint8_t, kSize> bytes;
};

// How the unit of `model` holds an alarm limit of a channel of `type`: a byte on the
// standard unit, a 16-bit word on the 100-series unit.
int CuSetupLimit(SensorType type, int limit, CuModel model);

// The CU code the set-up gives the unit: its own, or the number that follows the
// first nine characters of a project text containing "newserial".
int CuSetupCode(const Logger& unit);

// Writes the settings variables of `unit` with the channel table of `transmitters`
// (the transmitters by channel number) and the clock fields of `now` into bytes
// 0..255. A channel whose alarm delay is 0 gets delay 1, in the transmitter as well.
void BuildSetupImage(Logger& unit, SensorGroup& transmitters, Time now, CuSetupImage& image);

// Writes the channel descriptions, the unit's seven texts and the zone bytes from
// byte 256 on. Returns 0, or the number of bytes by which the texts (terminators
// included) exceed their space; the texts are then incomplete.
int PutSetupTexts(const Logger& unit, const SensorGroup& transmitters, CuSetupImage& image);

}  // namespace vantor
