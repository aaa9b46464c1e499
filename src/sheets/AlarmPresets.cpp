/*
 * Gives the alarm limits of the named presets for a sensor, and recognises which preset a pair of
 * limits matches, in whole degrees or in tenths when decimal mode is on. Door sensors get their
 * own bounds.
 */
#include "sheets/AlarmPresets.h"

#include <cstdlib>

namespace vantor {
namespace {

constexpr AlarmLimits kFrozen{-15, -30};
constexpr AlarmLimits kChilled{8, 0};
constexpr int kDoorType = 14;
constexpr int kPt100Type = 15;

AlarmLimits inMode(AlarmLimits limits, bool decimalMode) {
    // In decimal mode limits are kept in tenths, so Frozen {-15, -30} becomes {-150, -300}.
    return decimalMode ? AlarmLimits{limits.high * 10, limits.low * 10} : limits;
}

bool near(AlarmLimits a, AlarmLimits b) {
    // Limits within 1 of a preset on both high and low still count as that preset.
    return std::abs(a.high - b.high) <= 1 && std::abs(a.low - b.low) <= 1;
}

}  // namespace

AlarmLimits PresetLimits(AlarmPreset preset, bool decimalMode, int scaleTop, int scaleBottom,
                         AlarmLimits current) {
    switch (preset) {
        case AlarmPreset::Frozen:
            return inMode(kFrozen, decimalMode);
        case AlarmPreset::Chilled:
            return inMode(kChilled, decimalMode);
        case AlarmPreset::None:
            // No preset uses the full scale of the sensor as its limits.
            return {scaleTop, scaleBottom};
        case AlarmPreset::Special:
            break;
    }
    // Special keeps the limits already set.
    return current;
}

AlarmPreset RecognisePreset(AlarmLimits limits, bool decimalMode, int scaleTop, int scaleBottom) {
    // The full scale is tested first, so limits near both it and a preset read as None.
    if (near(limits, {scaleTop, scaleBottom})) return AlarmPreset::None;
    if (near(limits, inMode(kChilled, decimalMode))) return AlarmPreset::Chilled;
    if (near(limits, inMode(kFrozen, decimalMode))) return AlarmPreset::Frozen;
    return AlarmPreset::Special;
}

bool FoodPresetsOffered(int sensorType) {
    return sensorType < 10 || sensorType == kPt100Type || sensorType == 17;
}

AlarmLimits ClampDoorLimits(int sensorType, AlarmLimits limits) {
    if (sensorType != kDoorType) return limits;
    // Above 60 the high limit becomes 60 and below 0 it becomes 10; the low limit becomes 50 above
    // 60 and 0 below 0.
    if (limits.high > 60) limits.high = 60;
    if (limits.high < 0) limits.high = 10;
    if (limits.low > 60) limits.low = 50;
    if (limits.low < 0) limits.low = 0;
    return limits;
}

}  // namespace vantor
