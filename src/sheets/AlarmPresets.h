#pragma once

namespace vantor {

// The four preset buttons of an alarm-limit page. The recorder's Alarms page calls the
// last two "&Other" and "&No Alarms".
enum class AlarmPreset {
    Frozen = 0,   // typical frozen food
    Chilled = 1,  // typical chilled food
    Special = 2,  // the user's own limits
    None = 3,     // the limits at the ends of the scale: no alarm can occur
};

// A pair of alarm limits as the page shows them: whole units, or tenths in decimal mode.
struct AlarmLimits {
    int high = 0;
    int low = 0;
    bool operator==(const AlarmLimits&) const = default;
};

// The limits a preset button sets: Frozen -15 / -30, Chilled 8 / 0 (ten times that
// in decimal mode), None the two ends of the scale. Special keeps `current`.
AlarmLimits PresetLimits(AlarmPreset preset, bool decimalMode, int scaleTop, int scaleBottom,
                         AlarmLimits current);

// The preset a pair of limits stands for, tried in this order: None when both lie
// within 1 of the scale's ends, Chilled or Frozen when both lie within 1 of theirs,
// else Special.
AlarmPreset RecognisePreset(AlarmLimits limits, bool decimalMode, int scaleTop, int scaleBottom);

// Frozen and Chilled are offered for temperature types only: types below 10, PT100
// (15) and 17.
bool FoodPresetsOffered(int sensorType);

// A door channel (type 14) opens with its limits within 0..60: a high limit above 60
// becomes 60 and a negative one 10; a low limit above 60 becomes 50 and a negative one
// 0. Other types keep their limits.
AlarmLimits ClampDoorLimits(int sensorType, AlarmLimits limits);

}  // namespace vantor
