#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/LocalTime.h"
#include "base/StringId.h"
#include "base/User.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "model/TextExport.h"
#include "presentation/ChartMaxMin.h"
#include "presentation/GraphReportLayout.h"
#include "sensors/Sensor.h"
#include "shell/TimeZone.h"

namespace vantor {
namespace {

constexpr Time kStart = 1772409420;  // 2026-03-01 23:57:00 UTC
constexpr int kInterval = 90;

// One page to lay out and the frame it must produce. A stop or warning of 0 means none is raised.
struct PageCase {
    int width, height, charHeight, channels;
    int plotTop, plotRight, frameBottom;
    int stop, warning;
};

TEST(GraphPageLayoutTest, FrameLegendBandAndPaperChecks) {
    const PageCase cases[] = {
        // margins 50 / 70, band (3 + 7) x 10 above the plot
        {1000, 1400, 10, 3, 70 + 100 + 10, 1000 - 50 - 10, 1400 - 70 - 10, 0, 0},
        // 1400 - 140 - band against 1400 / 3 = 466: a band of 790 leaves 470, 800 leaves 460
        {1000, 1400, 10, 72, 70 + 790 + 10, 940, 1320, 0, 0},
        {1000, 1400, 10, 73, 70 + 800 + 10, 940, 1320, str::GraphRoomTooSmall, 0},
        // character width 10: the plot must be 12 x 7 x 10 = 840 wide; a page of 1000
        // gives 1000 - 100 - 10 - (50 + 50) - 1 = 839, one of 1001 gives 840
        {1000, 1400, 20, 1, 70 + 160 + 10, 940, 1320, 0, str::PaperTooNarrowForGraph},
        {1001, 1400, 20, 1, 70 + 160 + 10, 941, 1320, 0, 0},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << " x " << c.height << ", " << c.channels << " channels");
        const GraphPage page = GraphPageLayout(c.width, c.height, c.charHeight, c.channels);
        // Every case expects frameLeft to be width / 20 by integer division, so 1000 and 1001 both
        // give a left margin of 50.
        EXPECT_EQ(page.layout.frameLeft, c.width / 20);
        EXPECT_EQ(page.layout.plotTop, c.plotTop);
        EXPECT_EQ(page.layout.plotRight, c.plotRight);
        EXPECT_EQ(page.layout.frameBottom, c.frameBottom);
        EXPECT_EQ(page.layout.charHeight, c.charHeight);
        EXPECT_EQ(page.stop, c.stop);
        EXPECT_EQ(page.warning, c.warning);
    }
}

TEST(GraphPageLayoutTest, PreviewHalvesColumnsToAtMostFiveHundred) {
    // Counts above 500 are halved until they fit: 501 gives 250, and 2096 gives 1048, then 524,
    // then 262. Counts up to 500 pass through unchanged.
    const std::pair<int, int> cases[] = {{100, 100}, {500, 500}, {501, 250}, {2096, 262}};
    for (const auto& [columns, preview] : cases) EXPECT_EQ(PreviewColumns(columns), preview);
}

TEST(GraphPageLayoutTest, CellsAreSevenCharacterWidthsByOneHeight) {
    // Row 6, column 3, character width 8 and height 16 give x = 3 × 7 × 8 = 168 and y = 6 × 16 =
    // 96.
    const CellPoint p = GraphCellPoint(6, 3, 8, 16);
    EXPECT_EQ(p.x, 3 * 7 * 8);
    EXPECT_EQ(p.y, 6 * 16);
}

// Two temperature channels (tenths, code = value + 1000) of a collection unit, ten
// records 90 seconds apart: channel 1 rises 1.0 a record from 1.0, channel 2 falls
// from 20.0.
class GraphReportCellsTest : public ::testing::Test {
protected:
    GraphReportCellsTest() {
        test::FillByCode(
            doc, {1, 1}, 10,
            [](int c, int r) {
                // In record 1, channel 0 gets 1010, which is 1.0 in tenths, and channel 1 gets
                // 1200, which is 20.0. Each later record moves them 10 codes apart.
                return static_cast<ReadingCode>(c == 0 ? 1000 + 10 * r : 1000 + 210 - 10 * r);
            },
            kStart, kInterval);
        doc.unit.unitType = UnitType::CollectionUnit;
        doc.unit.serialNumber = 1234;
        doc.unit.projectName = "Cold store";
        doc.unit.operatorName = "Night shift";
        doc.title = "store.vtr";
        doc.unit.at(0).SetName("Freezer");
        doc.unit.at(1).SetName("Chiller");
        doc.unit.at(0).colour = 0x00FF00FF;
        doc.unit.at(1).colour = 0x0000C000;
        // Every channel is put in the current zone, so by default both get a legend row.
        for (std::size_t i = 0; i < doc.unit.size(); ++i)
            doc.unit.at(i).zone = doc.display.currentZone;
        // The shown window covers all ten records, so by default graph and file statistics agree.
        doc.display.firstShownRecord = 1;
        doc.display.lastShownRecord = 10;
    }

    std::vector<GraphReportCell> cells() {
        // This runs before each GraphReportCells call, after whatever window, zone or mode changes
        // the test has made.
        EXPECT_TRUE(ChartMaxMin(doc, true, 4));
        return GraphReportCells(doc, "dd/MM/yy");
    }

    // Returns the first cell at the row and column, or nullptr if there is none.
    static const GraphReportCell* at(const std::vector<GraphReportCell>& cells, int row,
                                     int column) {
        for (const GraphReportCell& cell : cells)
            if (cell.row == row && cell.column == column) return &cell;
        return nullptr;
    }

    static std::string text(const std::vector<GraphReportCell>& cells, int row, int column) {
        const GraphReportCell* cell = at(cells, row, column);
        return cell != nullptr ? cell->text : "<none>";
    }

    // UTC and a fixed clock keep the formatted times repeatable. doc is declared last because it
    // takes clock and user in its constructor, and members are initialised in declaration order.
    TimeZone zone{"UTC"};
    FixedClock clock{kStart};
    RecordingUser user;
    Logdata doc{clock, user};
};

TEST_F(GraphReportCellsTest, HeaderRowsNameUnitFileProjectAndHeadings) {
    const auto c = cells();
    EXPECT_EQ(text(c, 2, 1), "Vantor ");
    EXPECT_EQ(text(c, 2, 2), doc.unit.SerialText());
    EXPECT_EQ(text(c, 2, 5), "Disk File:  ");
    EXPECT_EQ(text(c, 2, 7), "store.vtr");
    EXPECT_EQ(text(c, 3, 1), "Project");
    EXPECT_EQ(text(c, 3, 2), "Cold store");
    EXPECT_EQ(text(c, 3, 5), "Operator");
    EXPECT_EQ(text(c, 3, 7), "Night shift");
    const std::pair<int, std::string> headings[] = {
        {5, "Alarms"}, {7, "Delay"},    {8, "Max"},      {9, "At time"},
        {11, "Min"},   {12, "At time"}, {14, "Average"}, {15, "(Graph/All)"}};
    for (const auto& [column, heading] : headings) EXPECT_EQ(text(c, 5, column), heading);
    for (const GraphReportCell& cell : c) {
        // Only legend rows and below may carry a colour, and only their sample cell does.
        if (cell.row < kGraphLegendRow) {
            EXPECT_FALSE(cell.colour) << cell.text;
        }
    }
}

TEST_F(GraphReportCellsTest, ProjectRowLeftOutForAnXbRecorder) {
    doc.unit.unitType = UnitType::XB;
    const auto c = cells();
    // For an XB unit no cell lands on row 3, yet the serial on row 2 is kept.
    for (const GraphReportCell& cell : c) EXPECT_NE(cell.row, 3) << cell.text;
    EXPECT_EQ(text(c, 2, 2), doc.unit.SerialText());
}

TEST_F(GraphReportCellsTest, ZoneShownOnlyWhenMoreThanOneZoneHasChannels) {
    doc.display.currentZone = 2;
    doc.unit.at(0).zone = 2;
    struct Case {
        int secondZone;
        std::string zoneText;
    } const cases[] = {{2, "<none>"}, {5, ": Zone 2"}};
    for (const Case& k : cases) {
        doc.unit.at(1).zone = k.secondZone;
        EXPECT_EQ(text(cells(), 3, 12), k.zoneText) << "second channel in zone " << k.secondZone;
    }
}

TEST_F(GraphReportCellsTest, LegendRowPerZoneChannelWithSampleInItsColourAndStatistics) {
    // The window of records 3 to 6 gives a max of 6.0 at record 6 (kStart + 5 intervals) and a min
    // of 3.0 at record 3 (kStart + 2). The window average is (3+4+5+6)/4 = 4.5 and the file
    // average over 1..10 is 5.5, which is 60, 30, 45 and 55 in tenths.
    doc.display.firstShownRecord = 3;
    doc.display.lastShownRecord = 6;
    doc.unit.at(1).zone = doc.display.currentZone + 1;  // not in the report
    const auto c = cells();
    const Sensor& s = doc.unit.at(0);
    const GraphReportCell* sample = at(c, kGraphLegendRow, 3);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->text, "--------(  1)");
    EXPECT_EQ(sample->colour, std::optional<std::uint32_t>(0x00FF00FF));
    const std::string statTime = DateTimeFormat(true, "dd/MM/yy");
    // Records 3..6 of the window hold 3.0 .. 6.0; the file 1.0 .. 10.0.
    EXPECT_EQ(text(c, kGraphLegendRow, 1), "Freezer");
    EXPECT_EQ(text(c, kGraphLegendRow, 5), s.HighLimitText());
    EXPECT_EQ(text(c, kGraphLegendRow, 6), s.LowLimitText());
    EXPECT_EQ(text(c, kGraphLegendRow, 7), "10");
    EXPECT_EQ(text(c, kGraphLegendRow, 8), s.ValueText(60));
    EXPECT_EQ(text(c, kGraphLegendRow, 9),
              formatLocalTime(statTime.c_str(), kStart + 5 * kInterval));
    EXPECT_EQ(text(c, kGraphLegendRow, 11), s.ValueText(30));
    EXPECT_EQ(text(c, kGraphLegendRow, 12),
              formatLocalTime(statTime.c_str(), kStart + 2 * kInterval));
    EXPECT_EQ(text(c, kGraphLegendRow, 14), s.ValueText(45));
    EXPECT_EQ(text(c, kGraphLegendRow, 15), s.ValueText(55));
    // The second channel is in another zone: one coloured sample, and the times
    // follow its row.
    int coloured = 0;
    for (const GraphReportCell& cell : c) coloured += cell.colour ? 1 : 0;
    EXPECT_EQ(coloured, 1);
    EXPECT_EQ(text(c, kGraphLegendRow + 1, 1), "File Times:  ");
}

TEST_F(GraphReportCellsTest, TimesIntervalAndSimulationRowsFollowTheLegend) {
    doc.display.firstShownRecord = 3;
    doc.display.lastShownRecord = 8;
    const std::string longTime = DateTimeFormat(false, "dd/MM/yy");
    const auto time = [&](Time t) { return formatLocalTime(longTime.c_str(), t); };
    // Both channels share the zone here, so two legend rows come before the times.
    const int times = kGraphLegendRow + 2;
    const auto c = cells();
    EXPECT_EQ(text(c, times, 1), "File Times:  ");
    // File times run from record 1 to record 10, nine intervals later. Graph times run from record
    // 3 to record 8, that is +2 and +7 intervals.
    EXPECT_EQ(text(c, times, 3), time(kStart) + "    -> ");
    EXPECT_EQ(text(c, times, 6), time(kStart + 9 * kInterval));
    EXPECT_EQ(text(c, times + 1, 1), "Graph Times: ");
    EXPECT_EQ(text(c, times + 1, 3), time(kStart + 2 * kInterval) + "    -> ");
    EXPECT_EQ(text(c, times + 1, 6), time(kStart + 7 * kInterval));
    EXPECT_EQ(text(c, times + 2, 1), "Interval:");
    // The 90-second interval is written as minutes and seconds.
    EXPECT_EQ(text(c, times + 2, 3), "1 mins 30 secs");

    const std::pair<int, std::string> modes[] = {
        {0, "<none>"}, {1, "Show Simulation only"}, {2, "<none>"}, {3, "<none>"}};
    for (const auto& [mode, last] : modes) {
        doc.unit.simulationMode = mode;
        const auto withMode = cells();
        EXPECT_EQ(text(withMode, times + 3, 1), last) << "simulation mode " << mode;
        for (const GraphReportCell& cell : withMode) EXPECT_LE(cell.row, times + 3);
    }
}

}  // namespace
}  // namespace vantor
