/*
 * Checks the lookups for sensor type codes against fixed tables. It covers the name, unit, scale
 * and bounds of each code, the short kind text, the stored numbers of the named codes, the kind
 * predicates with their reading code offsets, repeater types and the main type picked from input
 * flags. Each row goes through fromStoredNumber, so unnamed codes, including -1 and values above
 * 132, reach the same functions as named ones. SCOPED_TRACE in every loop tags a failure with the
 * row's code.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "sensors/SensorTypes.h"

namespace vantor {
namespace {

// The byte and the letter are separate literals because a hex escape takes every hex digit that
// follows it, so writing them together would make 'C' part of the escape.
const std::string kDeg =
    "\xBA"
    "C";

// One row per call: type and interval go in, and the other fields are what sensorTypeInfo must
// return. Only the door rows vary the interval: 60 and 600 give "min", while 59 and 10 give "sec".
struct TypeCase {
    int type;
    int interval;
    const char* name;
    // A std::string rather than a pointer, so the kDeg rows compare by content.
    std::string unit;
    int scale;
    int upper;
    int lower;
};

// Every code with properties of its own, some unknown ones, and the interval rule
// of the door. Bounds of thermistor types come from their tables (index 10 and 250).
const TypeCase kTypeCases[] = {
    {0, 60, "Not Used", "nc", 1, 100, 0},
    {1, 60, "Internal -40/+50C", kDeg, 10, 91, -56},
    {2, 60, "External -90 /+0C", kDeg, 10, 1, 25},  // no table: lower above upper
    {3, 60, "External -40/+50C", kDeg, 10, 91, -56},
    {4, 60, "Internal  0 /+90C", kDeg, 10, 150, -27},
    {5, 60, "External  0 /+90C", kDeg, 10, 150, -27},
    {6, 60, "External 50/+150C", kDeg, 10, 155, -8},
    {7, 60, "Standard -10/+70C", kDeg, 10, 100, 0},
    {8, 60, "XD -40/+50C", kDeg, 10, 92, -56},
    {9, 60, "XD 0/+90C", kDeg, 10, 151, -27},
    {10, 60, "RHumidity 0-95%", "%H", 10, 100, 0},
    {11, 60, "UnKnown", "mb", 1, 100, 0},
    {12, 60, "UnKnown", "mv", 1, 100, 0},
    {13, 60, "Count", "##", 1, 100, 0},
    {14, 60, "Door", "min", 1, 60, 0},
    {14, 600, "Door", "min", 1, 60, 0},
    {14, 59, "Door", "sec", 1, 60, 0},
    {14, 10, "Door", "sec", 1, 60, 0},
    {15, 60, "PT100", kDeg, 100, 3250, -2000},
    {17, 60, "Non-Contact (InfraRed)", kDeg, 100, 4500, -2000},
    {100, 60, "Not Used", "??", 1, 100, 0},
    {128, 60, "Repeater", "rep", 1, 1000, 0},
    {129, 60, "Repeater+0", "rep", 1, 1000, 0},
    {130, 60, "Repeater+1", "rep", 1, 1000, 0},
    {131, 60, "Repeater+2", "rep", 1, 100, 0},
    {132, 60, "Repeater+3", "rep", 1, 1000, 0},
    {16, 60, "UnKnown", "??", 1, 100, 0},
    {18, 60, "UnKnown", "??", 1, 100, 0},
    {99, 60, "UnKnown", "??", 1, 100, 0},
    {101, 60, "UnKnown", "??", 1, 100, 0},
    {127, 60, "UnKnown", "??", 1, 100, 0},
    {133, 60, "UnKnown", "??", 1, 100, 0},
    {255, 60, "UnKnown", "??", 1, 100, 0},
    {-1, 60, "UnKnown", "??", 1, 100, 0},
};

// sensorTypeScale is checked against the same scale column, so it cannot drift from the scale in
// sensorTypeInfo.
TEST(SensorTypes, PropertiesOfEveryTypeCode) {
    for (const TypeCase& c : kTypeCases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " interval " + std::to_string(c.interval));
        const SensorTypeInfo info =
            sensorTypeInfo(fromStoredNumber<SensorType>(c.type), c.interval);
        EXPECT_EQ(info.name, c.name);
        EXPECT_EQ(info.unit, c.unit);
        EXPECT_EQ(info.scale, c.scale);
        EXPECT_EQ(sensorTypeScale(fromStoredNumber<SensorType>(c.type)), c.scale);
        EXPECT_EQ(info.upper, c.upper);
        EXPECT_EQ(info.lower, c.lower);
    }
}

// The unit is held both to its two bytes and to kDegreesC, so the literal here and the library
// constant must agree.
TEST(SensorTypes, DegreesAreTheLatin1DegreeSignAndC) {
    const std::string unit = sensorTypeInfo(SensorType::InternalMinus40).unit;
    ASSERT_EQ(unit.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(unit[0]), 0xBA);
    EXPECT_EQ(unit[1], 'C');
    EXPECT_EQ(unit, kDegreesC);
}

// The rows probe the edges of each group. The unnamed 16 and 127 read as event with 13, 14 and
// 100, and 255 reads as rep. Codes 0, 2, 3, 10 and 12 read as ext, and only 1 reads as int.
TEST(SensorTypes, ShortKindText) {
    struct Case {
        int type;
        const char* kind;
    };
    const Case cases[] = {
        {15, "pt100"}, {17, "InfraR"}, {1, "int"},   {13, "event"}, {14, "event"}, {100, "event"},
        {16, "event"}, {127, "event"}, {0, "ext"},   {2, "ext"},    {3, "ext"},    {10, "ext"},
        {12, "ext"},   {128, "rep"},   {132, "rep"}, {255, "rep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        EXPECT_EQ(shortKindText(fromStoredNumber<SensorType>(c.type)), c.kind);
    }
}

// The records, unit records and messages keep these numbers.
TEST(SensorType, NamedCodesAreTheirStoredNumbers) {
    // Checks both directions, so each named code must round-trip. Of the numbered repeaters only
    // 129 and 132 have names, and 16 has no name.
    const std::pair<SensorType, int> table[] = {
        {SensorType::NotUsed, 0},
        {SensorType::InternalMinus40, 1},
        {SensorType::ExternalMinus90, 2},
        {SensorType::ExternalMinus40, 3},
        {SensorType::Internal0, 4},
        {SensorType::External0, 5},
        {SensorType::External50, 6},
        {SensorType::Standard, 7},
        {SensorType::XdMinus40, 8},
        {SensorType::Xd0, 9},
        {SensorType::Humidity, 10},
        {SensorType::Millibar, 11},
        {SensorType::Millivolt, 12},
        {SensorType::Count, 13},
        {SensorType::Door, 14},
        {SensorType::PT100, 15},
        {SensorType::InfraRed, 17},
        {SensorType::NotUsed100, 100},
        {SensorType::Repeater, 128},
        {SensorType::FirstNumberedRepeater, 129},
        {SensorType::LastNumberedRepeater, 132},
    };
    for (const auto& [type, number] : table) {
        SCOPED_TRACE(number);
        EXPECT_EQ(storedNumber(type), number);
        EXPECT_EQ(fromStoredNumber<SensorType>(number), type);
    }
}

// The rows show 1 and 9 as thermistors and 10 as not one. Repeaters start at 128 and include 250.
// Counting covers 13, 14 and the repeaters, and those give offset 10. Codes 15 and 17 give 20000,
// and every other row, -1 and 0 included, gives 1000.
TEST(SensorType, KindsOfCodeAndTheCodeOfZero) {
    const struct {
        int type;
        bool thermistor;
        bool repeater;
        bool counting;
        int codeOffset;
    } cases[] = {
        {-1, false, false, false, 1000},  {0, false, false, false, 1000},
        {1, true, false, false, 1000},    {9, true, false, false, 1000},
        {10, false, false, false, 1000},  {12, false, false, false, 1000},
        {13, false, false, true, 10},     {14, false, false, true, 10},
        {15, false, false, false, 20000}, {16, false, false, false, 1000},
        {17, false, false, false, 20000}, {100, false, false, false, 1000},
        {127, false, false, false, 1000}, {128, false, true, true, 10},
        {131, false, true, true, 10},     {250, false, true, true, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const SensorType type = fromStoredNumber<SensorType>(c.type);
        EXPECT_EQ(isThermistor(type), c.thermistor);
        EXPECT_EQ(isRepeater(type), c.repeater);
        EXPECT_EQ(isCounting(type), c.counting);
        EXPECT_EQ(readingCodeOffset(type), c.codeOffset);
    }
    // A repeater in Test Mode moves on from 128 by the path it was heard on.
    EXPECT_EQ(repeaterType(0), SensorType::Repeater);
    EXPECT_EQ(repeaterType(1), SensorType::FirstNumberedRepeater);
    // Paths 0, 1 and -1 give 128, 129 and 127, so the type follows 128 plus the path and goes
    // below Repeater for a negative path.
    EXPECT_EQ(storedNumber(repeaterType(-1)), 127);
}

// The main sensor of a new-style transmitter: the internal sensor comes first, then
// the probe, then the event input.
TEST(SensorTypes, InputFlagsGiveTheMainSensorsType) {
    // Bit 0 set means the internal sensor wins, and bit 3 with it gives 4 (0x09). With bit 2 also
    // set (0x0D), the result stays 1.
    const struct {
        unsigned flags;
        int type;
    } cases[] = {
        {0x00, 0},  {0x01, 1},  {0x09, 4}, {0x0D, 1},
        {0x23, 1},                                      // internal, with or without others
        {0x22, 3},  {0x42, 5},  {0x12, 2}, {0xF2, 16},  // probe of type (flags >> 4) + 1
        {0x04, 14}, {0x0C, 13}, {0x08, 0},              // event input; bit 3 alone is nothing
    };
    // Worked rows: 0xF2 has bit 0 clear and bit 1 set, so 0xF2 >> 4 is 15 and the type is 16. With
    // bit 2 the event input decides: alone it gives the door 14, and with bit 3 it gives the count
    // 13.
    for (const auto& c : cases) EXPECT_EQ(storedNumber(InputFlagsType(c.flags)), c.type) << c.flags;
}

}  // namespace
}  // namespace vantor
