/*
 * Pins down the alarm-preset rules: which preset a high/low limit pair is recognised as, the
 * limits each preset button sets in whole or tenth degrees, the sensor type numbers that offer
 * food presets, and how door limits are clamped.
 */
#include <gtest/gtest.h>

#include "sheets/AlarmPresets.h"

namespace vantor {
namespace {

struct RecognitionCase {
    AlarmLimits limits;
    bool decimalMode;
    AlarmPreset expected;
};

TEST(AlarmPresets, RecognisesThePresetALimitPairStandsFor) {
    const RecognitionCase cases[] = {
        {{8, 0}, false, AlarmPreset::Chilled},    {{7, 1}, false, AlarmPreset::Chilled},
        {{6, 1}, false, AlarmPreset::Special},    {{-15, -30}, false, AlarmPreset::Frozen},
        {{-14, -31}, false, AlarmPreset::Frozen}, {{100, -50}, false, AlarmPreset::None},
        {{99, -49}, false, AlarmPreset::None},    {{80, 0}, true, AlarmPreset::Chilled},
        {{8, 0}, true, AlarmPreset::Special},     {{-150, -300}, true, AlarmPreset::Frozen},
    };
    // 100 and -50 are the range passed in, which is why the pair 100/-50 reads as None; in decimal
    // mode limits are tenths, so 80/0 is Chilled while 8/0 is Special.
    for (const RecognitionCase& c : cases)
        EXPECT_EQ(RecognisePreset(c.limits, c.decimalMode, 100, -50), c.expected)
            << c.limits.high << "/" << c.limits.low << (c.decimalMode ? " tenths" : "");
}

TEST(AlarmPresets, ButtonsSetTheirLimitsInThePagesMode) {
    const AlarmLimits mine{12, 3};
    EXPECT_EQ(PresetLimits(AlarmPreset::Frozen, false, 50, -40, mine), (AlarmLimits{-15, -30}));
    EXPECT_EQ(PresetLimits(AlarmPreset::Frozen, true, 500, -400, mine), (AlarmLimits{-150, -300}));
    EXPECT_EQ(PresetLimits(AlarmPreset::Chilled, true, 500, -400, mine), (AlarmLimits{80, 0}));
    // None takes the range passed in; Special returns the caller's own limits unchanged.
    EXPECT_EQ(PresetLimits(AlarmPreset::None, false, 50, -40, mine), (AlarmLimits{50, -40}));
    EXPECT_EQ(PresetLimits(AlarmPreset::Special, false, 50, -40, mine), mine);
}

TEST(AlarmPresets, FoodPresetsOnlyForTemperatures) {
    for (int type : {1, 3, 9, 15, 17}) EXPECT_TRUE(FoodPresetsOffered(type)) << type;
    for (int type : {10, 11, 13, 14, 16}) EXPECT_FALSE(FoodPresetsOffered(type)) << type;
}

TEST(AlarmPresets, DoorLimitsAreClampedIntoItsRange) {
    // For type 14 the cases hold high within 10..60 and low within 0..50; type 1 is returned as
    // given.
    EXPECT_EQ(ClampDoorLimits(14, {100, 70}), (AlarmLimits{60, 50}));
    EXPECT_EQ(ClampDoorLimits(14, {-1, -5}), (AlarmLimits{10, 0}));
    EXPECT_EQ(ClampDoorLimits(14, {30, 5}), (AlarmLimits{30, 5}));
    EXPECT_EQ(ClampDoorLimits(1, {100, -5}), (AlarmLimits{100, -5}));
}

}  // namespace
}  // namespace vantor
