/*
 * Checks the reading conversion tables against known rows and their shape. The thermistor tables A
 * to D and the humidity and PT100 tables are looked up by `tableValue`, and PT100 also by
 * `pt100Table`. Each table is checked for its out-of-range sentinel indexes, its direction and its
 * step sizes between them. The PT100 curve is also checked against the IEC 60751 resistance
 * formula. `thermistorValue` is tested for each sensor type: which table it reads, and the small
 * correction some thermistor types apply below index 129.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "sensors/ConversionTables.h"

namespace vantor {
namespace {

// These are the out-of-range values the tables return. The over-range code is the over-range value
// plus the 1000 offset of a code: 63999 + 1000 = 64999.
constexpr int kOverRange = 63999;
constexpr int kUnderRange = -990;
constexpr int kOverRangeCode = 64999;

// The order matches the columns of `ThermistorRow::abcd`.
constexpr std::array kThermistorTables = {ConversionTable::A, ConversionTable::B,
                                          ConversionTable::C, ConversionTable::D};

std::string tableName(ConversionTable t) {
    static const char* names[] = {"A", "B", "C", "D", "Humidity", "PT100"};
    // Indexes by the enum's stored number, so the names must follow the enum's order.
    return names[static_cast<int>(t)];
}

// --- thermistor tables A..D ------------------------------------------------------

struct ThermistorRow {
    int index;
    std::array<int, 4> abcd;
};

// The calibration rows of the four probes.
constexpr ThermistorRow kThermistorRows[] = {
    {10, {922, 1166, 1512, 2004}}, {16, {771, 996, 1324, 1782}},   {24, {645, 854, 1168, 1598}},
    {32, {557, 755, 1059, 1470}},  {40, {488, 679, 976, 1372}},    {48, {432, 616, 907, 1292}},
    {56, {384, 563, 849, 1223}},   {64, {342, 516, 798, 1164}},    {80, {269, 436, 710, 1061}},
    {96, {207, 367, 634, 973}},    {112, {150, 305, 566, 893}},    {128, {97, 246, 503, 819}},
    {144, {45, 190, 441, 748}},    {160, {-5, 134, 380, 676}},     {176, {-59, 75, 316, 602}},
    {192, {-117, 12, 247, 522}},   {208, {-184, -59, 169, 432}},   {224, {-267, -149, 71, 318}},
    {240, {-395, -287, -77, 146}}, {250, {-566, -469, -275, -81}},
};

TEST(ThermistorTables, ReproduceEveryCalibrationRow) {
    for (const ThermistorRow& row : kThermistorRows) {
        for (std::size_t t = 0; t < kThermistorTables.size(); ++t) {
            SCOPED_TRACE("table " + tableName(kThermistorTables[t]) + " index " +
                         std::to_string(row.index));
            // Each calibration row must be reproduced exactly in all four tables, column by
            // column.
            EXPECT_EQ(tableValue(kThermistorTables[t], row.index), row.abcd[t]);
        }
    }
}

TEST(ThermistorTables, FallStrictlyAndSmoothlyBetweenTheSentinels) {
    for (ConversionTable t : kThermistorTables) {
        SCOPED_TRACE("table " + tableName(t));
        // Indexes 0 to 9 are over range and 251 to 255 under range in every thermistor table.
        for (int i = 0; i <= 9; ++i) EXPECT_EQ(tableValue(t, i), kOverRange) << "index " << i;
        for (int i = 251; i <= 255; ++i) EXPECT_EQ(tableValue(t, i), kUnderRange) << "index " << i;
        for (int i = 10; i < 250; ++i) {
            // Compares each index with the next up to 250, the last calibrated row.
            const int step = tableValue(t, i) - tableValue(t, i + 1);
            // strictly falling, never steeper than the steepest calibration segment
            EXPECT_GE(step, 1) << "index " << i;
            EXPECT_LE(step, 46) << "index " << i;
        }
    }
}

TEST(ThermistorTables, IndexIsTakenModulo256) {
    // 266 wraps to 10 and 762 to 250, giving those calibration values.
    EXPECT_EQ(tableValue(ConversionTable::A, 256 + 10), 922);
    EXPECT_EQ(tableValue(ConversionTable::D, 512 + 250), -81);
    // -1 wraps to 255, an under-range index.
    EXPECT_EQ(tableValue(ConversionTable::B, -1), kUnderRange);  // low byte 255
}

// --- humidity table E -------------------------------------------------------------

TEST(HumidityTable, SentinelsAndFlooredLine) {
    struct Case {
        int index;
        int value;
    };
    const Case cases[] = {
        {0, kUnderRange}, {44, kUnderRange}, {45, 4},    {46, 10},  // 10.95 floored
        {100, 352},       {150, 668},        {202, 997}, {203, kOverRange}, {255, kOverRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        EXPECT_EQ(tableValue(ConversionTable::Humidity, c.index), c.value);
    }
    // The humidity line rises by 6 or 7 per index from 45 up to 202, its last in-range index.
    for (int i = 45; i < 202; ++i) {
        const int step =
            tableValue(ConversionTable::Humidity, i + 1) - tableValue(ConversionTable::Humidity, i);
        EXPECT_TRUE(step == 6 || step == 7) << "index " << i << " step " << step;
    }
}

// --- PT100 table ------------------------------------------------------------------

TEST(Pt100Table, ReproducesEveryGivenRow) {
    struct Case {
        int index;
        int value;
    };
    // The value jumps from the sentinel 10 at index 15 to 234 at 16, and reaches 64999 at 218.
    const Case cases[] = {
        {0, 10},      {15, 10},     {16, 234},    {32, 4841},   {64, 14451},
        {96, 24426},  {128, 34712}, {160, 45335}, {175, 50441}, {176, 50785},
        {191, 55935}, {200, 59026}, {217, 64863}, {218, 64999}, {255, 64999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        EXPECT_EQ(pt100Table(c.index), c.value);
        EXPECT_EQ(tableValue(ConversionTable::PT100, c.index), c.value);
    }
}

TEST(Pt100Table, SentinelsAndStrictRise) {
    for (int i = 0; i <= 15; ++i) EXPECT_EQ(pt100Table(i), 10) << "index " << i;
    for (int i = 218; i <= 255; ++i) EXPECT_EQ(pt100Table(i), 64999) << "index " << i;
    for (int i = 16; i < 217; ++i) {
        EXPECT_LT(pt100Table(i), pt100Table(i + 1)) << "index " << i;
    }
    // From index 176 the steps settle to 343 or 344.
    for (int i = 176; i < 217; ++i) {
        const int step = pt100Table(i + 1) - pt100Table(i);
        EXPECT_TRUE(step == 343 || step == 344) << "index " << i << " step " << step;
    }
}

// IEC 60751, 100 ohms at 0 degrees.
double platinumOhms(double t) {
    // Gives the resistance ratio at `t` degrees; the fourth-order term applies only below zero.
    double r = 1 + 3.9083e-3 * t - 5.775e-7 * t * t;
    if (t < 0) r += -4.183e-12 * (t - 100) * t * t * t;
    return 100 * r;
}

TEST(Pt100Table, CurveIsTheElementTemperatureFlooredToHundredths) {
    // Each entry is the largest whole hundredth whose resistance does not exceed
    // the index's resistance: R(entry) <= R(index) < R(entry + 0.01 degree).
    for (int i = 16; i <= 175; ++i) {
        SCOPED_TRACE("index " + std::to_string(i));
        // Index `i` stands for `i * 312.5 / 256` ohms, and entries are hundredths of a degree
        // offset by 20000. For example, index 128 is 156.25 ohms and its entry 34712 means 147.12
        // degrees.
        const double ohms = i * 312.5 / 256;
        const double degrees = (pt100Table(i) - 20000) / 100.0;
        EXPECT_LE(platinumOhms(degrees), ohms);
        EXPECT_GT(platinumOhms(degrees + 0.01), ohms);
    }
}

// --- thermistor value by type -----------------------------------------------------

TEST(ThermistorValue, TableAndCorrectionOfEachType) {
    struct Case {
        int type;
        int index;
        int value;
    };
    // The values show which table each type reads: types 1 and 3 read A, 7 reads B, 4 and 5 read
    // C, and 6 reads D. For example, type 1 at index 16 is corrected by (140 - 16) / 13 = 9,
    // giving 771 - 9.
    const Case cases[] = {
        // correction (bias - index) / 13 below index 129
        {1, 10, 922 - 10},
        {3, 10, 922 - 10},
        {1, 16, 771 - 9},
        {7, 10, 1166 - 10},
        {4, 10, 1512 - 11},
        {5, 10, 1512 - 11},
        {6, 10, 2004 - 11},
        {6, 128, 819 - 2},
        {1, 128, 97},
        {7, 128, 246 - 1},
        {4, 128, 503 - 2},
        // none from index 129 on
        {1, 144, 45},
        {7, 250, -469},
        {4, 250, -275},
        {6, 250, -81},
        {1, 251, kUnderRange},
        {6, 255, kUnderRange},
        // types 8 and 9 read A and C uncorrected
        {8, 10, 922},
        {8, 64, 342},
        {9, 10, 1512},
        {9, 96, 634},
        // humidity and PT100
        {10, 100, 352},
        {10, 30, kUnderRange},
        {15, 64, 14451},
        {15, 220, 64999},
        // no table: the index itself
        {2, 10, 10},
        {2, 250, 250},
        {0, 77, 77},
        {11, 5, 5},
        {12, 200, 200},
        {13, 0, 0},
        {14, 255, 255},
        {17, 90, 90},
        {128, 33, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " index " + std::to_string(c.index));
        // `fromStoredNumber` takes raw type numbers, including ones without a named type such as
        // 128.
        EXPECT_EQ(thermistorValue(fromStoredNumber<SensorType>(c.type), c.index), c.value);
    }
}

TEST(ThermistorValue, CorrectionStepsAtMultiplesOf13) {
    // Type 1 (bias 140): index 127 is corrected by 1, index 128 by 0.
    EXPECT_EQ(thermistorValue(SensorType::InternalMinus40, 127),
              tableValue(ConversionTable::A, 127) - 1);
    EXPECT_EQ(thermistorValue(SensorType::InternalMinus40, 128),
              tableValue(ConversionTable::A, 128));
    // Type 6 (bias 165): index 126 is corrected by 3, index 127 by 2.
    EXPECT_EQ(thermistorValue(SensorType::External50, 126),
              tableValue(ConversionTable::D, 126) - 3);
    EXPECT_EQ(thermistorValue(SensorType::External50, 127),
              tableValue(ConversionTable::D, 127) - 2);
}

TEST(ThermistorValue, OverRangeRowsStayOverRangeForEveryThermistorType) {
    // Corrected, 63999 would become 63987..63989 and its code (+1000) would fall
    // below the over-range code, showing a reading near 6399 degrees.
    for (int type : {1, 3, 4, 5, 6, 7, 8, 9}) {
        for (int index = 0; index <= 9; ++index) {
            SCOPED_TRACE("type " + std::to_string(type) + " index " + std::to_string(index));
            EXPECT_EQ(thermistorValue(fromStoredNumber<SensorType>(type), index), kOverRange);
            // The code, 1000 above the value, must stay at or above the over-range code for every
            // over-range row.
            EXPECT_GE(thermistorValue(fromStoredNumber<SensorType>(type), index) + 1000,
                      kOverRangeCode);
        }
    }
}

}  // namespace
}  // namespace vantor
