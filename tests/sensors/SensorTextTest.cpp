/*
 * Tests the text that Sensor produces for display: values scaled by sensor type, marker values,
 * reading codes, limits cut off at the type's bounds, extremes, times, averages, serial numbers,
 * channels, names and type names. Several results depend on the program-wide sensorContext, such
 * as Test Mode, and on the sensor's unit: its kind, last alarm channel, recording interval and
 * whether it is live. The fixture resets that shared context around every test, and ofType builds
 * sensors straight from stored type numbers, including numbers with no named type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/LocalTime.h"
#include "base/StringTable.h"
#include "sensors/FakeUnit.h"
#include "sensors/Sensor.h"

namespace vantor {
namespace {

// The program-wide Operational Mode and colour table are shared by every test.
class SensorTextTest : public ::testing::Test {
protected:
    // SerialTextByStyleAndMode sets testMode, which must not reach later tests.
    void SetUp() override { sensorContext().reset(); }
    void TearDown() override { sensorContext().reset(); }
};

// fromStoredNumber accepts any number, so tests can use types such as 128 or 129 that have no
// enumerator named here.
Sensor ofType(int type) {
    Sensor s;
    s.type = fromStoredNumber<SensorType>(type);
    return s;
}

struct ValueCase {
    int type;
    int value;
    const char* text;
};

// Values are in the type's scale units. Type 1 divides by 10 (912 shows as " 91.2"), type 15 by
// 100 and type 13 by 1, each right-aligned. A negative value smaller than one unit puts the sign
// before the padding ("- 0.5"). A value wider than the field, such as -1234, is shown in full.
// Marker values give a fixed four-character text at any scale.
TEST_F(SensorTextTest, ValueTextByScaleAndMarker) {
    const std::vector<ValueCase> cases = {
        // scale 10
        {1, 5, "  0.5"},
        {1, -5, "- 0.5"},
        {1, 0, "  0.0"},
        {1, 912, " 91.2"},
        {1, -123, "-12.3"},
        {1, 1234, "123.4"},
        {1, -1234, "-123.4"},
        // scale 100
        {15, 5, "  0.05"},
        {15, -5, "- 0.05"},
        {15, 1234, " 12.34"},
        {15, -12345, "-123.45"},
        {17, 4500, " 45.00"},
        // scale 1
        {13, 42, "   42"},
        {13, -7, "   -7"},
        {128, 123456, "123456"},
        // markers, whatever the scale
        {1, ValueNoSignal, " ****"},
        {15, ValueLow, " ----"},
        {13, ValueHigh, " ++++"},
        {1, ValueUnknown, " ????"},
        {15, ValueGap, " ::::"},
        // a number next to the markers is still a number
        {13, -100005, "-100005"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " value " << c.value);
        EXPECT_EQ(ofType(c.type).ValueText(c.value), c.text);
    }
}

TEST_F(SensorTextTest, MostNegativeValueDoesNotOverflow) {
    // The most negative int divided by scale 10 prints as -214748364.8, so the text is produced
    // without negating the value directly.
    EXPECT_EQ(ofType(1).ValueText(-2147483647 - 1), "-214748364.8");
}

struct CodeTextCase {
    int type;
    ReadingCode code;
    const char* text;
};

// The code is converted to a value before formatting. With type 1, 1912 shows as 91.2, 10 gives
// the low marker and 65000 the no-signal marker. With type 13, 10 shows 0; with type 15, 20005
// shows 0.05; with type 14, 65004 gives the gap marker.
TEST_F(SensorTextTest, CodeTextConvertsFirst) {
    const std::vector<CodeTextCase> cases = {
        {1, 1912, " 91.2"},    {1, 10, " ----"},     {13, 10, "    0"},
        {15, 20005, "  0.05"}, {14, 65004, " ::::"}, {1, 65000, " ****"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " code " << c.code);
        Sensor s = ofType(c.type);
        EXPECT_EQ(s.CodeText(c.code), c.text);
    }
}

struct LimitCase {
    const char* what;
    int type;
    int high;
    int low;
    int critical;
    // UnitType::None leaves the sensor without a unit, so no unit rule applies.
    UnitType unitKind;  // None: no unit
    int alarmChannel;
    int channel;
    const char* highText;
    const char* lowText;
};

// Type 1 has the bounds 91 and -56 (whole degrees), type 7 100 and 0, type 15 3250
// and -2000.
TEST_F(SensorTextTest, LimitTexts) {
    // Bounds are in whole units, so type 1's upper bound 91 is 910 in tenths: 909 prints, while
    // 910 or more shows "++++" and -560 or less "----". A non-zero critical value, 128 included,
    // wraps both texts in asterisks. On an XB unit only the channel equal to lastAlarmChannel
    // shows its limits, and every other channel shows "----" for both; XC and collection units do
    // not apply that rule.
    const std::vector<LimitCase> cases = {
        {"inside the bounds", 1, 800, -200, 0, UnitType::None, 0, 0, " 80.0", "-20.0"},
        {"just inside", 1, 909, -559, 0, UnitType::None, 0, 0, " 90.9", "-55.9"},
        {"on the bounds", 1, 910, -560, 0, UnitType::None, 0, 0, " ++++", " ----"},
        {"beyond the bounds", 1, 2000, -900, 0, UnitType::None, 0, 0, " ++++", " ----"},
        {"zero lower bound", 7, 999, 0, 0, UnitType::None, 0, 0, " 99.9", " ----"},
        {"scale 100", 15, 324999, -199999, 0, UnitType::None, 0, 0, "3249.99", "-1999.99"},
        {"critical", 1, 800, -200, 1, UnitType::None, 0, 0, "* 80.0*", "*-20.0*"},
        {"critical from a unit byte", 1, 2000, -200, 128, UnitType::None, 0, 0, "* ++++*",
         "*-20.0*"},
        {"XB alarm channel", 1, 800, -200, 0, UnitType::XB, 2, 2, " 80.0", "-20.0"},
        {"XB other channel", 1, 800, -200, 0, UnitType::XB, 2, 1, " ----", " ----"},
        {"XB other channel, critical", 1, 800, -200, 1, UnitType::XB, 2, 1, "* ----*", "* ----*"},
        {"XC has no alarm channel rule", 1, 800, -200, 0, UnitType::XC, 2, 1, " 80.0", "-20.0"},
        {"collection unit", 1, 800, -200, 0, UnitType::CollectionUnit, 5, 1, " 80.0", "-20.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeUnit unit;
        unit.unitType = c.unitKind;
        unit.lastAlarmChannel = c.alarmChannel;
        Sensor s = ofType(c.type);
        // Only a sensor whose case names a unit kind is attached to the unit.
        s.unit = c.unitKind != UnitType::None ? &unit : nullptr;
        s.channelNumber = c.channel;
        s.highLimit = c.high;
        s.lowLimit = c.low;
        s.criticalAlarm = c.critical;
        EXPECT_EQ(s.HighLimitText(), c.highText);
        EXPECT_EQ(s.LowLimitText(), c.lowText);
    }
}

struct ExtremeCase {
    int max;
    int min;
    const char* maxText;
    const char* minText;
};

// Extremes are cut at the same type bounds as limits: for type 1, 910 becomes "++++" and -560
// becomes "----", and markers pass through.
TEST_F(SensorTextTest, FileAndViewExtremesWithBounds) {
    const std::vector<ExtremeCase> cases = {
        {909, -559, " 90.9", "-55.9"},
        {910, -560, " ++++", " ----"},
        {1500, -700, " ++++", " ----"},
        {ValueNoSignal, 5, " ****", "  0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.max << " / " << c.min);
        Sensor s = ofType(1);
        s.fileMax = c.max;
        s.fileMin = c.min;
        s.viewMax = c.max;
        s.viewMin = c.min;
        EXPECT_EQ(s.FileMaxText(), c.maxText);
        EXPECT_EQ(s.FileMinText(), c.minText);
        EXPECT_EQ(s.ViewMaxText(), c.maxText);
        EXPECT_EQ(s.ViewMinText(), c.minText);
    }
}

TEST_F(SensorTextTest, EachTimeTextShowsItsOwnTime) {
    Sensor s;
    // The four times are a day apart, so a text that read the wrong field would show a different
    // date.
    s.fileMaxTime = 1'000'000'000;
    s.fileMinTime = 1'000'086'400;
    s.viewMaxTime = 1'000'172'800;
    s.viewMinTime = 1'000'259'200;
    const char* format = "%Y-%m-%d %H:%M:%S";
    EXPECT_EQ(s.FileMaxTimeText(format), formatLocalTime(format, 1'000'000'000));
    EXPECT_EQ(s.FileMinTimeText(format), formatLocalTime(format, 1'000'086'400));
    EXPECT_EQ(s.ViewMaxTimeText(format), formatLocalTime(format, 1'000'172'800));
    EXPECT_EQ(s.ViewMinTimeText(format), formatLocalTime(format, 1'000'259'200));
    EXPECT_EQ(s.FileMaxTimeText("%d/%m"), formatLocalTime("%d/%m", 1'000'000'000));
}

// Averages are cut toward zero before formatting: 912.9 becomes 912 (" 91.2"), -5.9 becomes -5 and
// -0.7 becomes 0. A value too large to convert, such as 1e300, shows the no-signal marker.
TEST_F(SensorTextTest, AveragesAreTruncatedTowardZero) {
    Sensor s = ofType(1);
    const std::vector<std::pair<double, const char*>> cases = {
        {912.9, " 91.2"}, {-5.9, "- 0.5"}, {-0.7, "  0.0"}, {0.0, "  0.0"}, {1e300, " ****"},
    };
    for (const auto& [average, text] : cases) {
        SCOPED_TRACE(average);
        s.fileAverage = average;
        // The other average is given the opposite sign, so each text is shown to read only its own
        // field.
        s.viewAverage = -average;
        EXPECT_EQ(s.FileAverageText(), text);
        s.fileAverage = -average;
        s.viewAverage = average;
        EXPECT_EQ(s.ViewAverageText(), text);
    }
}

struct SerialCase {
    const char* what;
    int newStyle;
    int testMode;
    const char* text;
};

// An old-style serial shows all four bytes. A new-style serial drops the fourth byte, unless Test
// Mode is on, in which case the stored type number 129 takes its place.
TEST_F(SensorTextTest, SerialTextByStyleAndMode) {
    const std::vector<SerialCase> cases = {
        {"old style", 0, 0, "07.02.45.03"},
        {"old style in Test Mode", 0, 1, "07.02.45.03"},
        {"new style", 1, 0, "07.02.45"},
        {"new style in Test Mode shows the type", 1, 1, "07.02.45.129"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sensorContext().testMode = c.testMode;
        Sensor s = ofType(129);
        s.serialNumber = Sensor::PackSerial(7, 2, 45, 3);
        s.newStyle = c.newStyle;
        EXPECT_EQ(s.SerialText(), c.text);
    }
}

TEST_F(SensorTextTest, SmallTexts) {
    Sensor s;
    // A default sensor has no allocated channel; allocated channels are shown 1-based, three wide,
    // so 99 shows as "100".
    EXPECT_EQ(s.ChannelText(), "---");
    s.channelNumber = 0;
    EXPECT_EQ(s.ChannelText(), "  1");
    s.channelNumber = 99;
    EXPECT_EQ(s.ChannelText(), "100");

    // The default zone is 1, and zone 0 shows as "---".
    EXPECT_EQ(s.ZoneText(), "  1");
    s.zone = 0;
    EXPECT_EQ(s.ZoneText(), "---");
    s.zone = 10;
    EXPECT_EQ(s.ZoneText(), " 10");

    s.alarmDelay = 240;
    EXPECT_EQ(s.DelayText(), "240");

    s.calOffsetA = 3;
    s.calOffsetB = -2;
    s.calOffsetC = 0;
    s.calOffsetSpare = 9;
    // Only offsets A, B and C appear; the spare offset 9 is left out.
    EXPECT_EQ(s.CalibrationText(), "3,-2,0");
}

TEST_F(SensorTextTest, TypeTexts) {
    Sensor s = ofType(128);
    s.newStyle = 0;
    // Type 128's long name depends on newStyle.
    EXPECT_EQ(s.LongTypeName(), "Repeater XD");
    s.newStyle = 1;
    EXPECT_EQ(s.LongTypeName(), "Repeater XE");
    s.type = fromStoredNumber<SensorType>(130);
    EXPECT_EQ(s.LongTypeName(), "Repeater+1 XE");
    s.type = SensorType::InternalMinus40;
    EXPECT_EQ(s.LongTypeName(), "Internal -40/+50C");
    EXPECT_EQ(s.TypeName(), "Internal -40/+50C");
    // The literal is split because 'C' is a hex digit: "\xBAC" would be read as a single escape.
    EXPECT_EQ(s.UnitText(),
              "\xBA"
              "C");
    EXPECT_EQ(s.scale(), 10);
    // Bounds are in whole degrees, so scaled by 10 they become 910 and -560, the values used in
    // the limit tests.
    EXPECT_EQ(s.upperBound(), 91);
    EXPECT_EQ(s.lowerBound(), -56);
}

// The door counts seconds when its unit records faster than once a minute.
TEST_F(SensorTextTest, DoorUnitFollowsTheUnitInterval) {
    FakeUnit unit;
    Sensor door = ofType(14);
    // With no unit the door reports minutes; with an interval of 30 it reports seconds, and with
    // 60 it reports minutes again.
    EXPECT_EQ(door.UnitText(), "min");
    unit.interval = 30;
    door.unit = &unit;
    EXPECT_EQ(door.UnitText(), "sec");
    unit.interval = 60;
    EXPECT_EQ(door.UnitText(), "min");
}

TEST_F(SensorTextTest, CurrentValueTextLiveAndRecorded) {
    FakeUnit unit;
    Sensor s = ofType(1);
    s.latestCode = 1912;
    s.currentCode = 65000;
    // Without a unit, or with a unit that is not live, the stored currentCode is shown; only a
    // live unit switches to latestCode.
    EXPECT_EQ(s.CurrentValueText(), " ****");  // no unit: the current code
    s.unit = &unit;
    EXPECT_EQ(s.CurrentValueText(), " ****");  // unit not live
    unit.live = 1;
    EXPECT_EQ(s.CurrentValueText(), " 91.2");  // live: the latest usable code

    Sensor door = ofType(14);
    door.unit = &unit;
    door.currentCode = 13;
    door.doorState = 1;
    // A live door shows a string-table entry chosen by doorState, while a door on a unit that is
    // not live formats currentCode 13 as "    3".
    EXPECT_EQ(door.CurrentValueText(), loadString(20085));
    door.doorState = 0;
    EXPECT_EQ(door.CurrentValueText(), loadString(20086));
    unit.live = 0;
    EXPECT_EQ(door.CurrentValueText(), "    3");
}

TEST_F(SensorTextTest, NameKeepsTheFirst22Characters) {
    Sensor s;
    // A default sensor is named "N"; SetName keeps at most the first 22 characters and accepts an
    // empty name.
    EXPECT_EQ(s.name, "N");
    s.SetName("abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_EQ(s.name, "abcdefghijklmnopqrstuv");
    s.SetName("Freezer 2");
    EXPECT_EQ(s.name, "Freezer 2");
    s.SetName("");
    EXPECT_EQ(s.name, "");
}

TEST_F(SensorTextTest, DumpNamesTheChannel) {
    Sensor s = ofType(15);
    s.serialNumber = Sensor::PackSerial(1, 2, 3, 4);
    s.newStyle = 0;
    s.name = "Cold room";
    s.channelNumber = 4;
    s.highLimit = 800;
    s.lowLimit = -200;
    // The dump gives the raw channel number (4, not 1-based), the stored type number as Status and
    // the limits unscaled.
    EXPECT_EQ(s.DumpText(), "01.02.03.04 Cold room Chan:4 Status:15 800 -200");
}

}  // namespace
}  // namespace vantor
