#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/LocalTime.h"
#include "base/User.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "presentation/ChartAxes.h"
#include "presentation/ChartCodeValues.h"
#include "presentation/ChartLayout.h"
#include "presentation/ChartLines.h"
#include "presentation/ChartMaxMin.h"
#include "presentation/ChartSteps.h"
#include "sensors/Sensor.h"
#include "shell/TimeZone.h"

namespace vantor {
namespace {

constexpr Time kStart = 1772409420;  // 2026-03-01 23:57:00 UTC
constexpr int kTemperature = 1;      // tenths of a degree, code = value + 1000
constexpr int kHumidity = 10;
constexpr int kCharHeight = 16;

// A client of 651 x 400 pixels gives a plot 600 pixels wide (601 columns).
ChartLayout Plot600() {
    return ChartLayout::ForClient(651, 400, kCharHeight);
}

class ChartTest : public ::testing::Test {
protected:
    template <typename CodeOf>
    void Fill(const std::vector<int>& types, int count, CodeOf code, int interval = 60) {
        test::FillByCode(doc, types, count, code, kStart, interval);
        doc.display.firstShownRecord = 1;
        doc.display.lastShownRecord = count;
        for (std::size_t i = 0; i < doc.unit.size(); ++i)
            doc.unit.at(i).zone = doc.display.currentZone;
    }

    std::vector<ChartPolyline> Lines(Sensor& s, const ChartLayout& layout) {
        return ChannelPolylines(doc, s, layout, ChartWindow::Of(doc), s, layout.Columns());
    }

    TimeZone zone{"UTC"};
    FixedClock clock{kStart};
    RecordingUser user;
    Logdata doc{clock, user};
};

TEST(ChartLayoutTest, RectanglesFollowClientAndCharacterHeight) {
    const ChartLayout l = ChartLayout::ForClient(700, 400, kCharHeight);
    EXPECT_EQ(l.plotTop, 10);
    EXPECT_EQ(l.frameBottom, 390);
    EXPECT_EQ(l.axisY, 350);
    EXPECT_EQ(l.plotLeft, 40);
    EXPECT_EQ(l.plotRight, 690);
    EXPECT_EQ(l.plotWidth, 649);
    EXPECT_EQ(l.plotHeight, 340);
    EXPECT_TRUE(l.Drawable());
    EXPECT_EQ(l.YDivisions(false), 11);
    EXPECT_EQ(l.YDivisions(true), 5);
    EXPECT_FALSE(ChartLayout::ForClient(60, 400, kCharHeight).Drawable());
    EXPECT_FALSE(ChartLayout::ForClient(700, 65, kCharHeight).Drawable());
}

TEST(ChartLayoutTest, MappingsBetweenPixelsValuesAndTimes) {
    const ChartLayout l = ChartLayout::ForClient(700, 400, kCharHeight);
    const ChartScale scale{2000, 1000};
    EXPECT_EQ(ValueToY(l, scale, 1000), l.axisY);
    EXPECT_EQ(ValueToY(l, scale, 2000), l.axisY - l.plotHeight);
    EXPECT_EQ(ValueToY(l, scale, 1500), l.axisY - l.plotHeight / 2);
    EXPECT_EQ(ValueToY(l, scale, 90000), 0);              // above the top: row 0
    EXPECT_EQ(ValueToY(l, {1000, 1000}, 5000), l.axisY);  // flat scale: the axis
    EXPECT_EQ(YToValue(l, scale, l.axisY - l.plotHeight / 2), 1500);

    const ChartWindow w{kStart, kStart + 600, 60};
    EXPECT_EQ(TimeToX(l, w, kStart), l.plotLeft);
    EXPECT_EQ(TimeToX(l, w, kStart + 600), l.plotLeft + l.plotWidth);
    EXPECT_DOUBLE_EQ(PixelsPerRecord(l, w), 649.0 / 10);
    EXPECT_EQ(XToTime(l, w, l.plotLeft + 65), kStart + 60);  // 1.0015 records: rounds to 60 s
    EXPECT_EQ(XToTime(l, w, 0), kStart);                     // held inside the window
    EXPECT_EQ(XToTime(l, w, 5000), kStart + 600);
    const ChartWindow empty{kStart, kStart, 60};
    EXPECT_EQ(TimeToX(l, empty, kStart), l.plotLeft);
    EXPECT_DOUBLE_EQ(PixelsPerRecord(l, empty), 649.0);
}

// --- lines ----------------------------------------------------------------------------

TEST_F(ChartTest, SparseWindowDrawsOnePointPerRecord) {
    Fill({kTemperature}, 100, [](int, int r) { return static_cast<ReadingCode>(1100 + r); });
    Sensor& s = doc.unit.at(0);
    ASSERT_TRUE(ChartMaxMin(doc, true, Plot600().YDivisions(false)));
    doc.pointViewsAt(42);
    const auto lines = Lines(s, Plot600());
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 100u);
    EXPECT_EQ(lines[0].front().x, Plot600().plotLeft);
    EXPECT_EQ(lines[0].back().x, Plot600().plotLeft + 600);
    // Record r (code 1100 + r, 10.0 + r / 10 degrees) at its time and value.
    const ChartWindow w = ChartWindow::Of(doc);
    for (int r = 1; r <= 100; ++r) {
        SCOPED_TRACE(r);
        const ChartPoint& p = lines[0][static_cast<std::size_t>(r - 1)];
        EXPECT_EQ(p.x, TimeToX(Plot600(), w, kStart + (r - 1) * 60));
        EXPECT_EQ(p.y, ValueToY(Plot600(), ScaleOf(s), 1000 + 10 * r));
    }
    EXPECT_EQ(doc.display.cursorRecord, 42);  // the cursor is put back
}

TEST_F(ChartTest, DenseWindowDrawsOneEnvelopePerSixteenRecords) {
    // A saw of period 16 between 10.0 and 25.0: every step's envelope spans it.
    Fill({kTemperature}, 10000,
         [](int, int r) { return static_cast<ReadingCode>(1100 + (r % 16) * 10); });
    Sensor& s = doc.unit.at(0);
    ChartMaxMin(doc, true, Plot600().YDivisions(false));
    const ChartLayout l = Plot600();
    EXPECT_EQ(RecordsPerStep(10000, l.Columns()), 16);
    const auto lines = Lines(s, l);
    ASSERT_EQ(lines.size(), 1u);
    const int steps = (9999 + 15) / 16;
    ASSERT_EQ(lines[0].size(), static_cast<std::size_t>(2 * steps));
    const int top = ValueToY(l, ScaleOf(s), 2500), bottom = ValueToY(l, ScaleOf(s), 1000);
    for (int i = 0; i + 1 < steps; ++i) {
        SCOPED_TRACE(i);
        const ChartPoint high = lines[0][2 * static_cast<std::size_t>(i)];
        const ChartPoint low = lines[0][2 * static_cast<std::size_t>(i) + 1];
        EXPECT_EQ(high.y, top);
        EXPECT_EQ(low.y, bottom);
        EXPECT_LE(high.x, low.x);
        // The next step starts where this one ended.
        EXPECT_EQ(lines[0][2 * static_cast<std::size_t>(i) + 2].x, low.x);
    }
    EXPECT_EQ(lines[0].back().x, l.plotLeft + l.plotWidth);
}

TEST_F(ChartTest, MarkerCodeBreaksTheLineAndDrawingResumes) {
    for (const ReadingCode marker : {ReadingCode{9}, ReadingCode{65000}, ReadingCode{5}}) {
        SCOPED_TRACE(marker);
        Logdata d{clock, user};
        test::AddChannels(d.unit, {kTemperature});
        std::vector<test::Record> records;
        for (int r = 1; r <= 20; ++r) records.push_back({r == 10 ? marker : ReadingCode{1200}});
        test::FillRecords(d, records, kStart, 60);
        d.display.firstShownRecord = 1;
        d.display.lastShownRecord = 20;
        Sensor& s = d.unit.at(0);
        const ChartLayout l = Plot600();
        ChartMaxMin(d, true, l.YDivisions(false));
        const ChartWindow w = ChartWindow::Of(d);
        const auto lines = ChannelPolylines(d, s, l, w, s, l.Columns());
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].size(), 9u);
        EXPECT_EQ(lines[0].back().x, TimeToX(l, w, kStart + 8 * 60));
        EXPECT_EQ(lines[1].size(), 10u);
        EXPECT_EQ(lines[1].front().x, TimeToX(l, w, kStart + 10 * 60));
        EXPECT_EQ(lines[1].front().y, lines[0].back().y);  // the level the line left
    }
}

TEST_F(ChartTest, LoneReadingsBetweenMarkersStandAsDots) {
    // A reading, two gaps, a reading, a gap, two readings.
    const std::vector<bool> valid{true, false, false, true, false, true, true};
    Fill({kTemperature}, 7, [&](int, int r) {
        return valid[static_cast<std::size_t>(r - 1)] ? ReadingCode{1200} : ReadingCode{65000};
    });
    const ChartLayout l = Plot600();
    ChartMaxMin(doc, true, l.YDivisions(false));
    const ChartWindow w = ChartWindow::Of(doc);
    const auto x = [&](int r) { return TimeToX(l, w, kStart + (r - 1) * 60); };
    const int y = ValueToY(l, ScaleOf(doc.unit.at(0)), 2000);
    const std::vector<ChartPolyline> expected{{{x(1), y}}, {{x(4), y}}, {{x(6), y}, {x(7), y}}};

    EXPECT_EQ(Lines(doc.unit.at(0), l), expected);
    const ChartSteps steps = ChartSteps::ForLines(doc, ChartChannels(doc), l, l.Columns());
    const auto painted = ChannelPolylines(doc, steps, l, w, doc.unit.at(0));
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0], expected);
}

TEST_F(ChartTest, DenseLineBreaksAcrossARunOfMarkers) {
    Fill({kTemperature}, 10000,
         [](int, int r) { return r > 5000 && r <= 5100 ? ReadingCode{65000} : ReadingCode{1200}; });
    Sensor& s = doc.unit.at(0);
    ChartMaxMin(doc, true, Plot600().YDivisions(false));
    const auto lines = Lines(s, Plot600());
    ASSERT_EQ(lines.size(), 2u);
    const ChartWindow w = ChartWindow::Of(doc);
    const auto x = [&](int record) { return TimeToX(Plot600(), w, kStart + (record - 1) * 60); };
    // Steps of 16 records, two points each: the first line ends with the step of records
    // 4993 to 5008 (its last readings before the markers), the second starts with the
    // step of 5089 to 5104 (its first readings after them), and runs to the end.
    EXPECT_EQ(lines[0].size(), 2u * 313);
    EXPECT_EQ(lines[0].back().x, x(5008));
    EXPECT_EQ(lines[1].size(), 2u * (625 - 318));
    EXPECT_EQ(lines[1].front().x, x(5089));
}

TEST_F(ChartTest, LineNeverRunsPastTheLastRecord) {
    Fill({kTemperature}, 30, [](int, int) { return ReadingCode{1200}; });
    doc.display.lastShownRecord = 40;  // a live window with room to grow
    Sensor& s = doc.unit.at(0);
    ChartMaxMin(doc, true, Plot600().YDivisions(false));
    const ChartWindow w = ChartWindow::Of(doc);
    const auto lines = Lines(s, Plot600());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), 30u);
    EXPECT_EQ(lines[0].back().x, TimeToX(Plot600(), w, kStart + 29 * 60));
}

// The original readings' lines come from the walked steps. Without smoothing (alarm
// delay 0) the simulated values are the same readings taken through the cursor
// record by record, so both ways must draw the same lines.
TEST_F(ChartTest, StepsDrawWhatTheCursorReads) {
    // Types with different conversions; markers, code 10 and codes too large for a
    // graph value scattered among the readings.
    const std::vector<int> types{kTemperature, kHumidity, 13, 15, 12};
    Fill(types, 5000, [](int c, int r) -> ReadingCode {
        static constexpr ReadingCode kOdd[] = {65000, 5, 10, 8, 2, 64999, 12000};
        const int pick = (r * 7 + c * 3) % 97;
        if (pick < 7) return kOdd[pick];
        return static_cast<ReadingCode>(1000 + (r * (c + 2)) % 300 + c * 50);
    });
    for (std::size_t i = 0; i < doc.unit.size(); ++i) doc.unit.at(i).alarmDelay = 0;
    const std::vector<Sensor*> channels = ChartChannels(doc);
    struct Window {
        int first, last;
    };
    for (const Window shown : {Window{1, 5000}, Window{1, 400}, Window{37, 901}, Window{4990, 5000},
                               Window{2000, 2000}, Window{4000, 6000}, Window{0, 30}}) {
        for (const ChartLayout& l : {Plot600(), ChartLayout::ForClient(120, 400, kCharHeight)}) {
            SCOPED_TRACE(std::to_string(shown.first) + ".." + std::to_string(shown.last) + " on " +
                         std::to_string(l.plotWidth));
            doc.display.firstShownRecord = shown.first;
            doc.display.lastShownRecord = shown.last;
            ChartMaxMin(doc, true, l.YDivisions(false));
            const ChartWindow w = ChartWindow::Of(doc);
            const ChartSteps steps = ChartSteps::ForLines(doc, channels, l, l.Columns());
            doc.unit.simulationMode = 0;
            const auto fromSteps = ChannelPolylines(doc, steps, l, w, doc.unit.at(0));
            doc.unit.simulationMode = 1;
            const auto fromCursor = ChannelPolylines(doc, steps, l, w, doc.unit.at(0));
            doc.unit.simulationMode = 0;
            ASSERT_EQ(fromSteps.size(), types.size());
            EXPECT_EQ(fromSteps, fromCursor);
            if (shown.last - shown.first > 100) {
                EXPECT_FALSE(fromSteps[0].empty());
            }
        }
    }
}

// The walk compares codes instead of values only while every type converts in code
// order; a type that did not would quietly send the lines back to the cursor.
TEST_F(ChartTest, EveryTypeConvertsInCodeOrder) {
    std::vector<int> types;
    for (int type = 1; type <= 17; ++type) types.push_back(type);
    types.insert(types.end(), {128, 200, 255});
    test::AddChannels(doc.unit, types);
    for (std::size_t i = 0; i < types.size(); ++i) {
        SCOPED_TRACE(types[i]);
        const CodeValues table(doc.unit.at(i));
        EXPECT_TRUE(table.ordered);
        ASSERT_LE(table.lowest, table.highest);
        EXPECT_FALSE(IsValidValue(table.values[table.lowest - 1u]));  // code 9 or 10: below range
        EXPECT_TRUE(IsValidValue(table.values[table.highest]));
    }
}

TEST_F(ChartTest, ExtremesTakeTheTimeOfTheirFirstRecordWhateverTheSteps) {
    // 20.0 throughout, 25.0 at records 2049 and 4500, 15.0 at 2048 and 4000, and a
    // marker every 500 records.
    Fill({kTemperature}, 5000, [](int, int r) -> ReadingCode {
        if (r == 2049 || r == 4500) return 1250;
        if (r == 2048 || r == 4000) return 1150;
        return r % 500 == 0 ? ReadingCode{65000} : ReadingCode{1200};
    });
    const ChartLayout l = Plot600();
    for (const int perStep : {1, 7, 16, 2048, 5000}) {
        SCOPED_TRACE(perStep);
        ChartMaxMin(doc, true, 11, ChartSteps(doc, ChartChannels(doc), perStep, perStep > 1));
        const Sensor& s = doc.unit.at(0);
        EXPECT_EQ(s.viewMax, 250);
        EXPECT_EQ(s.viewMaxTime, kStart + 2048 * 60);
        EXPECT_EQ(s.viewMin, 150);
        EXPECT_EQ(s.viewMinTime, kStart + 2047 * 60);
        EXPECT_DOUBLE_EQ(s.viewAverage, 200.0);  // 8 markers left out
    }
    ASSERT_TRUE(
        ChartMaxMin(doc, true, 11, ChartSteps::ForLines(doc, ChartChannels(doc), l, l.Columns())));
    EXPECT_EQ(doc.unit.at(0).viewMaxTime, kStart + 2048 * 60);
}

TEST(ChartLinesTest, LineWidthIsOnePixelPasses) {
    const ChartPolyline line{{10, 10}, {20, 30}};
    struct Case {
        int width;
        std::vector<ChartPoint> firstPoints;
    };
    const Case cases[] = {
        {0, {{10, 10}}},
        {1, {{10, 10}}},
        {2, {{10, 10}, {10, 9}}},
        {5, {{10, 10}, {10, 9}, {9, 9}, {9, 11}, {11, 11}}},
        {9, {{10, 10}, {10, 9}, {9, 9}, {9, 11}, {11, 11}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const auto passes = LineWidthPasses(line, c.width);
        ASSERT_EQ(passes.size(), c.firstPoints.size());
        for (std::size_t i = 0; i < passes.size(); ++i) {
            EXPECT_EQ(passes[i][0], c.firstPoints[i]);
            EXPECT_EQ(passes[i][1].x - passes[i][0].x, 10);  // moved whole
        }
    }
}

// --- scaling -----------------------------------------------------------------------

TEST_F(ChartTest, ClassesShareOneRangeAndHumidityKeepsItsOwn) {
    // Types 1 and 3 (tenths, code - 1000), PT100 type 15, humidity type 10.
    Fill({1, 3, 15, kHumidity}, 50, [](int c, int r) {
        switch (c) {
            case 0:
                return static_cast<ReadingCode>(1100 + r);  // 10.1 .. 15.0
            case 1:
                return static_cast<ReadingCode>(950 - r);  // -5.1 .. -10.0
            case 2:
                return static_cast<ReadingCode>(20000 + 3000);  // 30.00
            default:
                return static_cast<ReadingCode>(1500 + r);  // humidity
        }
    });
    ASSERT_TRUE(ChartMaxMin(doc, true, 11));
    const Sensor& t1 = doc.unit.at(0);
    const Sensor& t3 = doc.unit.at(1);
    const Sensor& pt = doc.unit.at(2);
    const Sensor& rh = doc.unit.at(3);
    EXPECT_EQ(t1.viewMaxScaled, t3.viewMaxScaled);
    EXPECT_EQ(t1.viewMinScaled, t3.viewMinScaled);
    EXPECT_EQ(t1.viewMaxScaled, pt.viewMaxScaled);
    EXPECT_EQ(t1.viewMinScaled, pt.viewMinScaled);
    // The class's top is the PT100's 30.00, half a percent higher and cut to whole
    // hundredths (3000 x 1.005 in doubles); its bottom type 3's -10.00, half a percent
    // lower (-10.05), down to a whole unit (-11.00) and one step of 4.00 below.
    EXPECT_EQ(ChartValue(pt, pt.viewMax), 3000);
    EXPECT_EQ(ChartValue(t3, t3.viewMin), -1000);
    EXPECT_EQ(t1.viewMaxScaled, 3014);
    EXPECT_EQ(t1.scaleStep, 400);
    EXPECT_EQ(t1.viewMinScaled, -1500);
    // Humidity keeps its own 50.10 .. 55.00: 49.84 .. 55.27, then 49.00 less a step of 0.80.
    EXPECT_EQ(ChartValue(rh, rh.viewMin), 5010);
    EXPECT_EQ(ChartValue(rh, rh.viewMax), 5500);
    EXPECT_EQ(rh.viewMaxScaled, 5527);
    EXPECT_EQ(rh.scaleStep, 80);
    EXPECT_EQ(rh.viewMinScaled, 4820);
    EXPECT_EQ(ChartScaleClass(SensorType::InternalMinus40), 3);
    EXPECT_EQ(ChartScaleClass(SensorType::PT100), 3);
    EXPECT_EQ(ChartScaleClass(fromStoredNumber<SensorType>(kHumidity)), kHumidity);
    EXPECT_EQ(ChartScaleClass(fromStoredNumber<SensorType>(130)), 128);
}

// Zones like the demonstration's, with the zone's first channel on the y axis: every
// channel's line lies inside the plot, and a channel of the axis's class lies on the
// axis's scale.
struct MixedZone {
    const char* name;
    std::vector<int> types;
    ReadingCode (*code)(int channel, int record);
};

class ChartMixedZone : public ChartTest, public ::testing::WithParamInterface<MixedZone> {};

TEST_P(ChartMixedZone, EveryChannelIsDrawnInsideThePlot) {
    const MixedZone& mixed = GetParam();
    Fill(mixed.types, 100, mixed.code);
    Sensor& axis = doc.unit.at(0);
    doc.display.scaleSensor = &axis;
    const ChartLayout l = Plot600();
    ASSERT_TRUE(ChartMaxMin(doc, true, l.YDivisions(false)));
    const ChartWindow w = ChartWindow::Of(doc);
    const std::vector<Sensor*> channels = ChartChannels(doc);
    const ChartSteps steps = ChartSteps::ForLines(doc, channels, l, l.Columns());
    const auto lines = ChannelPolylines(doc, steps, l, w, axis);
    ASSERT_EQ(lines.size(), channels.size());
    for (std::size_t i = 0; i < channels.size(); ++i) {
        SCOPED_TRACE("channel type " + std::to_string(mixed.types[i]));
        ASSERT_FALSE(lines[i].empty());
        int points = 0;
        for (const ChartPolyline& line : lines[i]) {
            for (const ChartPoint& p : line) {
                EXPECT_GE(p.y, l.plotTop);
                EXPECT_LE(p.y, l.axisY);
                ++points;
            }
        }
        EXPECT_EQ(points, 100);
    }
    // The first channel of the axis's class after the axis: its first reading where
    // the axis's scale puts it.
    Sensor& second = doc.unit.at(1);
    if (ChartScaleClass(second.type) == ChartScaleClass(axis.type)) {
        const int first = ChartValue(second, second.Convert(mixed.code(1, 1)));
        EXPECT_EQ(lines[1].front().front().y, ValueToY(l, ScaleOf(axis), first));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Demonstration, ChartMixedZone,
    ::testing::Values(
        // A chiller and a dairy at 2.5 .. 4.4 degrees, a cold room at 60 .. 64 % RH.
        MixedZone{"TemperaturesAndHumidity",
                  {3, 1, kHumidity},
                  [](int c, int r) -> ReadingCode {
                      const int wave = r % 20;
                      return static_cast<ReadingCode>(c == 2 ? 1600 + 2 * wave : 1025 + wave);
                  }},
        // A door (0 or 1), a blast chiller's PT100 at -18.00 .. -16.02 and a counter
        // of 0 .. 297 pallets.
        MixedZone{"DoorPT100AndCount",
                  {14, 15, 13},
                  [](int c, int r) -> ReadingCode {
                      switch (c) {
                          case 0:
                              return static_cast<ReadingCode>(10 + (r / 10) % 2);
                          case 1:
                              return static_cast<ReadingCode>(20000 - 1800 + 2 * (r - 1));
                          default:
                              return static_cast<ReadingCode>(10 + 3 * (r - 1));
                      }
                  }}),
    [](const ::testing::TestParamInfo<MixedZone>& p) { return std::string(p.param.name); });

TEST_F(ChartTest, FlatSignalWidensToMoreThanOneUnitOnWholeUnits) {
    Fill({kTemperature}, 60, [](int, int) { return ReadingCode{1200}; });  // 20.0
    ASSERT_TRUE(ChartMaxMin(doc, true, 11));
    const Sensor& s = doc.unit.at(0);
    // 1990..2009 widened to 1949..2050 (1.01 units), down to 19.00, less one step of 0.20.
    EXPECT_EQ(s.viewMaxScaled, 2050);
    EXPECT_EQ(s.scaleStep, 20);
    EXPECT_EQ(s.viewMinScaled, 1880);
    EXPECT_EQ(s.viewMaxScaled - (s.viewMinScaled + s.scaleStep), 150);  // 19.00 .. 20.50
    EXPECT_EQ(s.viewMax, 200);
    EXPECT_EQ(s.viewMin, 200);
    EXPECT_EQ(s.viewMaxTime, kStart);  // the first record holding it
    EXPECT_DOUBLE_EQ(s.viewAverage, 200.0);
}

TEST_F(ChartTest, MaxMinTimesAndAverageOfTheShownWindowOnly) {
    Fill({kTemperature}, 100, [](int, int r) { return static_cast<ReadingCode>(1000 + r); });
    doc.display.firstShownRecord = 11;
    doc.display.lastShownRecord = 20;
    ChartMaxMin(doc, true, 11);
    const Sensor& s = doc.unit.at(0);
    EXPECT_EQ(s.viewMin, 11);
    EXPECT_EQ(s.viewMax, 20);
    EXPECT_EQ(s.viewMinTime, kStart + 10 * 60);
    EXPECT_EQ(s.viewMaxTime, kStart + 19 * 60);
    EXPECT_DOUBLE_EQ(s.viewAverage, 15.5);
}

TEST_F(ChartTest, NoValidReadingGivesNoAverageAndFixedScaleIsKept) {
    Fill({kTemperature}, 10, [](int, int) { return ReadingCode{65000}; });
    ChartMaxMin(doc, true, 11);
    EXPECT_DOUBLE_EQ(doc.unit.at(0).viewAverage, -100000.0);

    Sensor& s = doc.unit.at(0);
    s.viewMaxScaled = 3000;
    s.viewMinScaled = 1000;
    ASSERT_TRUE(ChartMaxMin(doc, false, 10));
    EXPECT_EQ(s.viewMaxScaled, 3000);  // set by hand: no widening, no rounding
    EXPECT_EQ(s.viewMinScaled, 1000);
    EXPECT_EQ(s.scaleStep, 400);
}

TEST(ChartScaleTest, TickStep) {
    struct Case {
        int lo, hi;
        bool autoScale;
        int divisions;
        ChartTicks want;
    };
    const Case cases[] = {
        {2000, 2000, true, 11, {1880, 2050, 20, false}},
        {-1000, -500, true, 11, {-1180, -497, 80, false}},  // -1005 -> -1100, less 80
        {1000, 3000, false, 10, {1000, 3000, 400, false}},
        {1000, 1050, false, 10, {974, 1076, 20, false}},  // widened, not rounded
        {-10000000, 10000000, false, 2, {-10000000, 10000000, 1, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
        const ChartTicks t = ChartTickStep(c.lo, c.hi, c.autoScale, c.divisions);
        EXPECT_EQ(t.lo, c.want.lo);
        EXPECT_EQ(t.hi, c.want.hi);
        EXPECT_EQ(t.step, c.want.step);
        EXPECT_EQ(t.noStep, c.want.noStep);
    }
}

// --- axes --------------------------------------------------------------------------

TEST_F(ChartTest, YLabelsSkipTheBottomAndFollowTheStep) {
    Fill({kTemperature}, 10, [](int, int) { return ReadingCode{1200}; });
    Sensor& s = doc.unit.at(0);
    const ChartLayout l = Plot600();
    struct Case {
        int min, max, step;
        std::string second;
        std::size_t labels;  // a step apart up to the top, and never more than the divisions
    };
    const Case cases[] = {
        {1880, 2051, 20, "19.0", 8}, {0, 3000, 500, "   5", 6}, {-1000, 2000, 200, "  -8", 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        s.viewMinScaled = c.min;
        s.viewMaxScaled = c.max;
        s.scaleStep = c.step;
        const auto labels = ChartYLabels(l, s, l.YDivisions(false), true);
        ASSERT_EQ(labels.size(), c.labels);
        EXPECT_EQ(labels[0].text, c.second);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            SCOPED_TRACE(i);
            // Nothing at the axis itself: the first label is a step above the bottom.
            EXPECT_EQ(labels[i].value, c.min + c.step * static_cast<int>(i + 1));
            EXPECT_EQ(labels[i].y, ValueToY(l, ScaleOf(s), labels[i].value));
            EXPECT_TRUE(labels[i].grid);
        }
        EXPECT_FALSE(ChartYLabels(l, s, l.YDivisions(false), false)[0].grid);
    }
}

TEST(ChartAxesTest, XTicksOnMultiplesFromMidnightWithDateOnChange) {
    const TimeZone zone{"UTC"};
    const ChartLayout l = ChartLayout::ForClient(651, 400, kCharHeight);
    // 23:57 .. 00:27 the next day: 30 minutes over 651/72 = 8 divisions -> steps of 300 s.
    const ChartWindow w{kStart, kStart + 1800, 60};
    EXPECT_EQ(ChartXStep(1800, l.XDivisions()), 300);
    const auto ticks = ChartXTicks(l, w, true, "%d %b %Y");
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks[0].clock, "00:00");  // 23:55 lies left of the plot
    EXPECT_EQ(ticks[0].date, "02 Mar 2026");
    EXPECT_TRUE(ticks[0].grid);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ticks[i].x, TimeToX(l, w, ticks[i].time));
        if (i == 0) continue;
        EXPECT_EQ(ticks[i].time - ticks[i - 1].time, 300);
        EXPECT_EQ(ticks[i].date, "");
    }
    EXPECT_EQ(ticks.back().clock, "00:25");
    EXPECT_FALSE(ChartXTicks(l, w, false, "%d %b %Y")[0].grid);
    EXPECT_EQ(ChartXStep(1e9, 2), 86400);  // none large enough
}

TEST(ChartAxesTest, DateThatWouldRunIntoTheLastOneWaitsForALaterTick) {
    const TimeZone zone{"UTC"};
    const ChartLayout l = ChartLayout::ForClient(651, 400, kCharHeight);
    // Four days from 11:57: ticks every 12 hours, about 75 pixels apart, the first at
    // noon; a date 121 pixels wide cannot stand at two ticks in a row, so each new
    // date moves from midnight to noon.
    const ChartWindow w{kStart - 12 * 3600, kStart + 3 * 86400 + 12 * 3600, 60};
    const auto textWidth = [](const std::string& text) {
        return static_cast<int>(text.size()) * 11;
    };
    const auto ticks = ChartXTicks(l, w, false, "%d %b %Y", textWidth);
    const auto plain = ChartXTicks(l, w, false, "%d %b %Y");
    ASSERT_EQ(ticks.size(), plain.size());
    ASSERT_EQ(ticks.size(), 8u);  // noon of the 1st, then midnight and noon to the 5th's midnight
    int lastRight = INT_MIN;
    std::string lastDate;
    std::vector<std::string> written;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ticks[i].clock, plain[i].clock);
        if (ticks[i].clock == "00:00") {
            EXPECT_FALSE(plain[i].date.empty());
            EXPECT_TRUE(ticks[i].date.empty());
        }
        if (ticks[i].date.empty()) continue;
        const int w2 = textWidth(ticks[i].date) / 2;
        EXPECT_GE(ticks[i].x - w2, lastRight + l.charWidth);  // clear of the last date
        EXPECT_EQ(ticks[i].date, formatLocalTime("%d %b %Y", ticks[i].time));
        EXPECT_NE(ticks[i].date, lastDate);
        lastRight = ticks[i].x - w2 + textWidth(ticks[i].date);
        lastDate = ticks[i].date;
        written.push_back(ticks[i].date);
    }
    // Every day of the window gets its date, at its noon tick.
    EXPECT_EQ(written, (std::vector<std::string>{"01 Mar 2026", "02 Mar 2026", "03 Mar 2026",
                                                 "04 Mar 2026"}));
}

TEST_F(ChartTest, LimitLinesOnlyInsideThePlot) {
    Fill({kTemperature}, 10, [](int, int) { return ReadingCode{1200}; });
    Sensor& s = doc.unit.at(0);
    s.viewMinScaled = 0;
    s.viewMaxScaled = 4000;
    const ChartLayout l = Plot600();
    s.highLimit = 300;  // 30.0 in tenths
    s.lowLimit = 100;
    ChartLimitLines lines = ChartLimits(l, s);
    ASSERT_TRUE(lines.highY && lines.lowY);
    EXPECT_EQ(*lines.highY, ValueToY(l, ScaleOf(s), 3000));
    EXPECT_EQ(*lines.lowY, ValueToY(l, ScaleOf(s), 1000));
    s.highLimit = 500;  // above the top
    s.lowLimit = 0;     // on the axis
    lines = ChartLimits(l, s);
    EXPECT_FALSE(lines.highY);
    EXPECT_FALSE(lines.lowY);
}

TEST_F(ChartTest, BracketAndNotesFollowTheRecords) {
    Fill({kTemperature}, 100, [](int, int) { return ReadingCode{1200}; });
    const ChartLayout l = Plot600();
    const ChartWindow w = ChartWindow::Of(doc);
    doc.display.firstListedRecord = 11;
    doc.display.lastListedRecord = 30;
    ChartBracket b = ChartBracketFor(doc, l, w);
    EXPECT_EQ(b.left, TimeToX(l, w, kStart + 10 * 60));
    EXPECT_EQ(b.right, TimeToX(l, w, kStart + 29 * 60));
    doc.display.lastListedRecord = 11;
    b = ChartBracketFor(doc, l, w);
    EXPECT_EQ(b.right - b.left, 3);
    const auto strokes = ChartBracketStrokes(b, l);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0][1], (ChartPoint{b.left, l.plotTop}));
    EXPECT_EQ(strokes[0][0].x, b.left + 4);
    EXPECT_EQ(strokes[1][0].x, b.right - 4);

    doc.notes.SetNote(50, "door open", CNote::kNoLevel);
    doc.notes.SetNote(60, "probe", 2500);
    doc.notes.SetNote(200, "outside", CNote::kNoLevel);
    const auto marks = ChartNotes(doc, l, w, {4000, 0});
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].x, TimeToX(l, w, kStart + 49 * 60));
    EXPECT_EQ(marks[0].y, l.plotTop + l.charWidth);
    EXPECT_EQ(marks[1].y, ValueToY(l, {4000, 0}, 2500));
}

}  // namespace
}  // namespace vantor
