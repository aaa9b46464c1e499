/*
 * Checks how a Sensor turns raw data into values and back. Convert maps 16-bit reading codes to
 * values, with marker codes taking priority over the type. ByteToCode and ByteToValue map 8-bit
 * recorder bytes through per-type tables, applying the calibration offsets chosen by unit kind and
 * serial prefix, and ValueToByte inverts them to the nearest byte. RecorderCalibration
 * interpolates corrections between points on the PT100 table. PT100Code builds a code from a hi/lo
 * pair with e/f corrections. Each test builds its sensor through ofType, so a sensor has no unit
 * unless the test attaches one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sensors/ConversionTables.h"
#include "sensors/FakeUnit.h"
#include "sensors/Sensor.h"

namespace vantor {
namespace {

// A default sensor given only a type from its stored number. It has no unit, so no unit-specific
// calibration applies unless a test sets one.
Sensor ofType(int type) {
    Sensor s;
    s.type = fromStoredNumber<SensorType>(type);
    return s;
}

struct ConvertCase {
    int type;
    ReadingCode code;
    int value;
};

// The marker rows show that reserved codes convert the same way for every type. Below them, code
// 10 splits measurement types (below range) from counting types (zero). The measurement rows show
// each type's own scale: type 1 subtracts 1000 (1912 to 912), type 13 subtracts 10 (510 to 500),
// and types 15 and 17 centre on 20000 (19995 to -5).
TEST(SensorConvert, CodesToValues) {
    const std::vector<ConvertCase> cases = {
        // markers come first, whatever the type
        {1, 0, ValueNoSignal},
        {13, 8, ValueNoSignal},
        {15, 65000, ValueNoSignal},
        {1, 2, ValueUnknown},
        {128, 65003, ValueUnknown},
        {1, 5, ValueGap},
        {14, 65004, ValueGap},
        {1, 4, ValueLow},
        {13, 9, ValueLow},
        {1, 1, ValueLow},
        {1, 64999, ValueHigh},
        {1, 65001, ValueHigh},
        {13, 65534, ValueHigh},
        {1, kEndOfData, ValueHigh},
        // code 10: below range for measurements, zero for counting types
        {1, 10, ValueLow},
        {12, 10, ValueLow},
        {15, 10, ValueLow},
        {13, 10, 0},
        {14, 10, 0},
        {128, 10, 0},
        {132, 10, 0},
        // measurements
        {1, 1912, 912},
        {1, 11, -989},
        {10, 1500, 500},
        {13, 510, 500},
        {200, 64998, 64988},
        {12, 255, 3520},
        {12, 100, 1380},
        {12, 64998, 897227},
        {15, 20000, 0},
        {15, 19995, -5},
        {17, 30000, 10000},
        {17, 11, -19989},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " code " << c.code);
        Sensor s = ofType(c.type);
        EXPECT_EQ(s.Convert(c.code), c.value);
    }
}

// A stored type of 0 or below becomes InternalMinus40, which is type 1. This is checked through
// code 10 giving ValueLow rather than a counting type's 0, and through 1912 still giving 912.
TEST(SensorConvert, TypeBelowOneBecomesOne) {
    for (const int type : {0, -3}) {
        SCOPED_TRACE(type);
        Sensor s = ofType(type);
        EXPECT_EQ(s.Convert(10), ValueLow);  // a counting type would give 0
        EXPECT_EQ(s.type, SensorType::InternalMinus40);
        EXPECT_EQ(s.Convert(1912), 912);
    }
}

// --- 8-bit recorder readings ----------------------------------------------------------

TEST(RecorderReading, Type1AtIndex10) {
    Sensor s = ofType(1);
    // Byte 10 of type 1 gives table code 1912, which is the value 912 plus type 1's offset of
    // 1000. ValueText then shows it with one decimal in a five-character field.
    EXPECT_EQ(s.ByteToCode(10), 1912);
    EXPECT_EQ(s.ByteToValue(10), 912);
    EXPECT_EQ(s.ValueText(s.ByteToValue(10)), " 91.2");
}

TEST(RecorderReading, LowReadingsAndUntabledTypes) {
    const Sensor thermistor = ofType(1);
    // Bytes under 10 are passed through as codes, so they land on the marker and below-range
    // codes. Types 11, 13 and 14 have no table, so byte 200 stays 200, and byte 3 is still under
    // range.
    EXPECT_EQ(thermistor.ByteToCode(9), 9);
    EXPECT_EQ(thermistor.ByteToCode(0), 0);
    EXPECT_EQ(thermistor.ByteToValue(9), ValueLow);
    for (const int type : {11, 13, 14}) {
        SCOPED_TRACE(type);
        const Sensor s = ofType(type);
        EXPECT_EQ(s.ByteToCode(200), 200);
        EXPECT_EQ(s.ByteToValue(200), 200);
        EXPECT_EQ(s.ByteToValue(3), ValueLow);
    }
}

struct OffsetCase {
    const char* what;
    UnitType unitKind;  // None: no unit
    int version;
    int reading;
    int index;  // the table index the reading is calibrated to
};

// Offsets: A = +4 (170..252), B = -2 (85..169), C = +3 (2..84).
TEST(RecorderReading, CalibrationOffsetsByUnitAndRange) {
    const std::vector<OffsetCase> cases = {
        {"old XB, range C", UnitType::XB, 5, 50, 53},
        {"old XB, top of C", UnitType::XB, 99, 84, 87},
        {"old XB, range B", UnitType::XB, 5, 100, 98},
        {"old XB, range A", UnitType::XB, 5, 200, 204},
        {"old XB, past range A", UnitType::XB, 5, 253, 253},
        {"new XB calibrates itself", UnitType::XB, 100, 200, 200},
        {"XC has one offset", UnitType::XC, 0, 50, 54},
        {"XC at the top", UnitType::XC, 0, 240, 244},
        {"collection unit", UnitType::CollectionUnit, 0, 50, 50},
        {"no unit", UnitType::None, 0, 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeUnit unit;
        unit.unitType = c.unitKind;
        unit.serialPrefix = c.version;
        Sensor s = ofType(8);
        s.unit = c.unitKind != UnitType::None ? &unit : nullptr;
        s.calOffsetA = 4;
        s.calOffsetB = -2;
        s.calOffsetC = 3;
        // The expected code is the table value at the calibrated index plus the 1000 offset, so
        // one check covers both the offset and the table lookup.
        EXPECT_EQ(s.ByteToCode(c.reading), thermistorValue(SensorType::XdMinus40, c.index) + 1000);
        EXPECT_EQ(s.ByteToValue(c.reading), thermistorValue(SensorType::XdMinus40, c.index));
    }
}

// With an XC and offset A of 10, reading 250 becomes index 260, past the table, and yields code 10
// (under range). Both asserts hold only because the table's last value plus 1000 equals 10. With
// -10 the sum is 0, which is returned as code 0. With -13 it is -3, which comes back as 65533, the
// 16-bit wrap of -3.
TEST(RecorderReading, OffsetPastEitherEndOfTheTable) {
    FakeUnit xc;
    xc.unitType = UnitType::XC;
    Sensor s = ofType(8);
    s.unit = &xc;
    // Colder than the last index is under range, not the hot end of the table.
    s.calOffsetA = 10;
    EXPECT_EQ(s.ByteToCode(250), thermistorValue(SensorType::XdMinus40, 255) + 1000);
    EXPECT_EQ(s.ByteToCode(250), 10);
    // At or below index 0 the sum itself is the code.
    s.calOffsetA = -10;
    EXPECT_EQ(s.ByteToCode(10), 0);
    s.calOffsetA = -13;
    EXPECT_EQ(s.ByteToCode(10), 65533);
}

struct RoundTripCase {
    const char* what;
    int type;
    UnitType unitKind;  // None: no unit
    int version;
};

// A limit sent to a recorder is the raw byte that reads back as the same value.
TEST(RecorderReading, ValueToByteUndoesByteToValue) {
    const std::vector<RoundTripCase> cases = {
        {"type 1, old XB", 1, UnitType::XB, 5},    {"type 8, old XB", 8, UnitType::XB, 5},
        {"type 6, new XB", 6, UnitType::XB, 100},  {"type 7, XC", 7, UnitType::XC, 0},
        {"humidity, old XB", 10, UnitType::XB, 5}, {"humidity, XC", 10, UnitType::XC, 0},
        {"type 3, no unit", 3, UnitType::None, 0},
    };
    for (const auto& c : cases) {
        FakeUnit unit;
        unit.unitType = c.unitKind;
        unit.serialPrefix = c.version;
        Sensor s = ofType(c.type);
        s.unit = c.unitKind != UnitType::None ? &unit : nullptr;
        s.calOffsetA = 4;
        s.calOffsetB = -2;
        s.calOffsetC = 3;
        // Readings away from the range edges, inside the humidity table's slope too.
        for (const int reading : {50, 60, 100, 150, 180, 195}) {
            SCOPED_TRACE(testing::Message() << c.what << ", reading " << reading);
            EXPECT_EQ(s.ValueToByte(s.ByteToValue(reading)), reading);
        }
    }
}

// The table falls as the index rises, so hotter values map to lower indices. A value a quarter of
// the way from t30 to t31 rounds to 30, and three quarters rounds to 31. Values beyond the table
// clamp to byte 10 or 250.
TEST(RecorderReading, ValueToByteTakesTheNearerIndex) {
    const Sensor s = ofType(8);  // table A without correction, falling
    const int t30 = thermistorValue(SensorType::XdMinus40, 30);
    const int t31 = thermistorValue(SensorType::XdMinus40, 31);
    ASSERT_EQ(t30 - t31, 10);  // room for a point a quarter of the way between them
    EXPECT_EQ(s.ValueToByte(t30), 30);
    EXPECT_EQ(s.ValueToByte(t31), 31);
    EXPECT_EQ(s.ValueToByte((3 * t30 + t31) / 4), 30);
    EXPECT_EQ(s.ValueToByte((t30 + 3 * t31) / 4), 31);
    EXPECT_EQ(s.ValueToByte(5000), 10);    // hotter than the table: its top
    EXPECT_EQ(s.ValueToByte(-2000), 250);  // colder: its bottom

    const Sensor humidity = ofType(10);  // rising
    const int h100 = thermistorValue(SensorType::Humidity, 100);
    const int h101 = thermistorValue(SensorType::Humidity, 101);
    EXPECT_EQ(humidity.ValueToByte(h100 + 1), 100);
    EXPECT_EQ(humidity.ValueToByte(h101 - 1), 101);
    // Humidity rises with the index, so 2000 clamps to 202 rather than to the over-range rows
    // above it.
    EXPECT_EQ(humidity.ValueToByte(2000), 202);  // the last index below the over-range rows
}

struct ByteCase {
    int type;
    int value;
    int byte;
};

// Offsets of 7 are set, but none is applied to untabled types. Type 13 wraps modulo 256 (300 to
// 44), type 14 clamps -5 to 0, and type 12 gives 255 for 5119 but 0 for 5120.
TEST(RecorderReading, ValueToByteOfUntabledTypes) {
    const std::vector<ByteCase> cases = {
        {11, 1000, 50}, {12, 5119, 255}, {12, 5120, 0},  {13, 300, 44},
        {14, 45, 45},   {14, -5, 0},     {13, 255, 255},
    };
    FakeUnit xb;
    xb.unitType = UnitType::XB;
    xb.serialPrefix = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " value " << c.value);
        Sensor s = ofType(c.type);
        s.unit = &xb;
        s.calOffsetA = s.calOffsetB = s.calOffsetC = 7;  // not calibrated
        EXPECT_EQ(s.ValueToByte(c.value), c.byte);
    }
}

TEST(RecorderReading, ValueToByteWrapsModulo256) {
    FakeUnit xb;
    xb.unitType = UnitType::XB;
    xb.serialPrefix = 5;
    Sensor s = ofType(10);
    s.unit = &xb;
    s.calOffsetC = 10;
    // An old XB with offset C of 10: the uncalibrated index 5 minus 10 is -5, which comes back as
    // 251 modulo 256.
    EXPECT_EQ(s.ValueToByte(-990), 251);  // index 5 less 10
}

// Calibration points at PT100 indices 16, 64, 128, 160, 200 (codes 234, 14451,
// 34712, 45335, 59026).
TEST(RecorderReading, RecorderCalibrationInterpolatesBetweenPoints) {
    // Only the five nonzero calibration codes are points, so the trailing 999 values never take
    // effect. Codes below the first point or above the last keep the end corrections, 10 and 50.
    // Worked: 7342 sits about halfway from 234 to 14451, so the correction is 10 - 15 = -5.0, plus
    // 0.5 is -4.5, and truncation toward zero gives -4.
    Sensor s = ofType(15);
    s.recorderCalCodes = {16, 64, 128, 160, 200, 0, 0};
    s.recorderCalValues = {10, -20, 30, 0, 50, 999, 999};
    const std::vector<std::pair<int, int>> cases = {
        {0, 10},     {234, 10},  {59026, 50}, {64998, 50},
        {34712, 30}, {45335, 0}, {20000, -5},  // -6.31 + 0.5 truncated toward zero
        {40000, 15},                           // 15.07
        {50000, 17},                           // 17.04
        {7342, -4},                            // about halfway between 10 and -20: -5.0 + 0.5
    };
    for (const auto& [code, correction] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(s.RecorderCalibration(code), correction);
    }
}

// --- PT100 transmitters --------------------------------------------------------------------

struct PT100Case {
    const char* what;
    int serialA;
    int hi;
    int lo;
    int e;
    int f;
    int code;
};

// A serial first byte above 100 makes hi and lo a direct code, hi times 256 plus lo (3 and 4 give
// 772), clamped to 10..64999. Otherwise hi picks a table row, and a hi of 0, 255 or 217 upward
// reads over range. Worked: row 200 is 59026, and f of -7 adds twice f, giving 59012.
TEST(PT100Code, EdgesAndDirectCodes) {
    const std::vector<PT100Case> cases = {
        {"direct code", 101, 3, 4, 9, 9, 772},
        {"direct code, clamped low", 200, 0, 5, 0, 0, 10},
        {"direct code, clamped high", 101, 255, 255, 0, 0, 64999},
        {"a of 100 is converted", 100, 0, 5, 0, 0, 64999},
        {"hi 0", 1, 0, 0, 0, 0, 64999},
        {"hi 255", 1, 255, 0, 0, 0, 64999},
        {"next row over range", 1, 217, 0, 0, 0, 64999},
        {"row under range", 1, 15, 200, 50, 50, 10},
        {"given row", 1, 32, 0, 0, 0, 4841},
        {"given row", 1, 200, 0, 0, 0, 59026},
        {"correction e below 64", 1, 32, 0, 5, -7, 4851},
        {"correction f from 191", 1, 191, 0, 5, -7, 55921},
        {"correction f from 191", 1, 200, 0, 5, -7, 59012},
        {"breakpoint 64: all e", 1, 64, 0, 5, -7, 14461},
        {"breakpoint 64: negative e truncated", 1, 64, 0, -5, 7, 14442},
        {"breakpoint 96", 1, 96, 0, 4, 0, 24434},
        {"breakpoint 128", 1, 128, 0, 4, 0, 34720},
        {"breakpoint 160", 1, 160, 0, 4, 0, 45343},
        {"corrections cannot reach the markers", 1, 16, 0, -127, 0, 10},
        {"corrections cannot pass the range", 1, 216, 255, 0, 127, 64999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " hi " << c.hi << " lo " << c.lo);
        Sensor s = ofType(15);
        s.serialNumber = Sensor::PackSerial(c.serialA, 0, 0, 15);
        EXPECT_EQ(s.PT100Code(c.hi, c.lo, c.e, c.f), c.code);
    }
}

// Inside each breakpoint interval the nearer correction applies, scaled by the
// distance to the far breakpoint.
TEST(PT100Code, CorrectionInsideEachInterval) {
    struct Case {
        int hi;
        int e;
        int f;
        int correction;
    };
    const std::vector<Case> cases = {
        {72, 9, 7, 14},      // [64, 96): nearer 64, e × 1.5 = 13.5
        {72, -9, 7, -13},    // -13.5 + 0.5 truncated toward zero
        {80, 9, 7, 7},       // halfway counts for f: f × 1 = 7
        {88, 9, 7, 11},      // nearer 96: f × 1.5 = 10.5
        {120, 9, 7, 11},     // [96, 128): nearer 128
        {136, 9, 7, 14},     // [128, 160): nearer 128
        {170, 10, 7, 14},    // [160, 191): e × 2 × 5376 / 7936 = 13.55
        {185, 9, -10, -15},  // f × 2 × 6400 / 7936 = -16.13
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hi);
        Sensor s = ofType(15);
        EXPECT_EQ(s.PT100Code(c.hi, 0, c.e, c.f), pt100Table(c.hi) + c.correction);
    }
}

// The expected formula equals lo × step / 256 rounded with halves up. sawHalf proves that at least
// one sampled case landed exactly on a half, so the rounding direction is really exercised.
TEST(PT100Code, InterpolationRoundsHalvesUp) {
    const Sensor s = ofType(15);
    bool sawHalf = false;
    for (int hi = 16; hi <= 216; ++hi) {
        const int t0 = pt100Table(hi);
        const int step = pt100Table(hi + 1) - t0;
        // Zero corrections: only the interpolation is left.
        for (const int lo : {0, 1, 64, 128, 200, 255}) {
            SCOPED_TRACE(testing::Message() << "hi " << hi << " lo " << lo);
            const int expected = t0 + (2 * lo * step + 256) / 512;
            EXPECT_EQ(s.PT100Code(hi, lo, 0, 0), expected);
            sawHalf = sawHalf || (lo * step) % 256 == 128;
        }
    }
    EXPECT_TRUE(sawHalf);
}

// PT100Index works on whole degrees, so -151.59 and -151.0 both give 33, and -152.5 gives 32.
// Out-of-range and huge inputs clamp to 0 or 255.
TEST(PT100Helpers, DegreesAndIndex) {
    EXPECT_DOUBLE_EQ(Sensor::PT100Degrees(32), -151.59);
    EXPECT_DOUBLE_EQ(Sensor::PT100Degrees(200), 390.26);
    EXPECT_DOUBLE_EQ(Sensor::PT100Degrees(0), -199.90);
    EXPECT_EQ(Sensor::PT100Index(-151.59), 33);  // whole degrees: -151
    EXPECT_EQ(Sensor::PT100Index(-151.0), 33);
    EXPECT_EQ(Sensor::PT100Index(-152.5), 32);
    EXPECT_EQ(Sensor::PT100Index(-1000.0), 0);
    EXPECT_EQ(Sensor::PT100Index(1000.0), 255);
    EXPECT_EQ(Sensor::PT100Index(1e300), 255);
    EXPECT_EQ(Sensor::PT100Index(-1e300), 0);
}

}  // namespace
}  // namespace vantor
