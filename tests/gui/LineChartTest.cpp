#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "GuiFixture.h"
#include "base/Clock.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "presentation/ChartAxes.h"
#include "presentation/ChartMaxMin.h"
#include "shell/Settings.h"
#include "shell/TimeZone.h"
#include "views/DocumentSignals.h"
#include "views/LineChart.h"
#include "views/ViewContext.h"

namespace vantor {
namespace {

constexpr Time kStart = 1'765'533'600;          // 2025-12-12 10:00 UTC
constexpr std::uint32_t kMagenta = 0x00FF00FF;  // stored blue-green-red
const QColor kMagentaPixel(255, 0, 255);

// One temperature channel (tenths, code = value + 1000) drawn in magenta on a
// 700 x 400 graph; every hint the document sends is kept.
class LineChartTest : public ::testing::Test {
protected:
    LineChartTest() : doc(clock, user) {
        test::AddChannels(doc.unit, {1});
        doc.unit.at(0).colour = kMagenta;
        doc.unit.at(0).zone = doc.display.currentZone;
        doc.display.scaleSensor = &doc.unit.at(0);
        doc.unit.showLimits = 0;
        context.settings = &settings;
        context.user = &user;
        context.font = QFont("DejaVu Sans", 10);
        context.statusText = [this](const Logdata&, const std::string& text) { status = text; };
        doc.AddObserver([this](const Hint& hint) { hints.push_back(hint); });
    }

    template <typename CodeOf>
    LineChart& show(int count, CodeOf code) {
        std::vector<test::Record> records;
        for (int r = 1; r <= count; ++r) records.push_back({code(r)});
        test::FillRecords(doc, records, kStart, 60);
        doc.display.firstListedRecord = 1;
        doc.display.lastListedRecord = 10;
        chart = std::make_unique<LineChart>(notices, context, nullptr);
        chart->resize(700, 400);
        chart->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(chart.get()));
        grab();
        return *chart;
    }

    void grab() { image = chart->grab().toImage(); }

    // Pixels of `colour` in `area`. Where a test takes "some" or "most" rather than a
    // number, the count follows the machine's font (the plot's size, the labels) or
    // other marks of the plot crossing the lines.
    int count(QRect area, QColor colour) const {
        int n = 0;
        area = area.intersected(image.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixelColor(x, y).rgb() == colour.rgb()) ++n;
        return n;
    }

    int yOf(int value) const {
        return ValueToY(chart->chartLayout(), ScaleOf(doc.unit.at(0)), value);
    }
    int xOfRecord(int r) const {
        return TimeToX(chart->chartLayout(), ChartWindow::Of(doc), kStart + (r - 1) * 60);
    }

    // The mouse over the graph's surface, the area's viewport.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget* surface = chart->viewport();
        QMouseEvent event(type, QPointF(at), surface->mapToGlobal(QPointF(at)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(surface, &event);
    }
    void drag(int x1, int x2, Qt::MouseButton button = Qt::LeftButton) {
        const int y = chart->chartLayout().plotTop + 20;
        mouse(QEvent::MouseButtonPress, {x1, y}, button, button);
        mouse(QEvent::MouseMove, {(x1 + x2) / 2, y}, Qt::NoButton, button);
        mouse(QEvent::MouseMove, {x2, y}, Qt::NoButton, button);
        mouse(QEvent::MouseButtonRelease, {x2, y}, button, Qt::NoButton);
    }
    bool told(const Hint& hint) const {
        for (const Hint& h : hints)
            if (h.kind == hint.kind && h.value1 == hint.value1 && h.value2 == hint.value2)
                return true;
        return false;
    }

    TimeZone zone{"UTC"};
    FixedClock clock{kStart};
    RecordingUser user;
    Logdata doc;
    DocumentSignals notices{doc};
    Settings settings;
    ViewContext context;
    std::string status;
    std::vector<Hint> hints;
    std::unique_ptr<LineChart> chart;
    QImage image;
};

TEST_F(LineChartTest, FlatChannelIsOneMagentaRowAcrossThePlot) {
    show(60, [](int) { return ReadingCode{1200}; });  // 20.0
    const ChartLayout& l = chart->chartLayout();
    ASSERT_TRUE(l.Drawable());
    const int y = yOf(2000);
    ASSERT_GT(y, l.plotTop);
    ASSERT_LT(y, l.axisY);
    EXPECT_GE(count(QRect(l.plotLeft, y, l.plotWidth, 1), kMagentaPixel), l.plotWidth * 9 / 10);
    // Nothing of it elsewhere in the plot (line width 1).
    EXPECT_EQ(count(QRect(l.plotLeft, l.plotTop, l.plotWidth, y - l.plotTop - 1), kMagentaPixel),
              0);
    // The unit stands at the bottom of the y axis, in the channel's colour.
    EXPECT_GT(count(QRect(0, l.axisY - l.charHeight, l.plotLeft, l.charHeight), kMagentaPixel), 0);
}

// Labels like "-90.4" are wider than five character widths in a proportional font:
// the axis moves right so that they end short of their ticks, whole.
TEST_F(LineChartTest, WideYLabelsStandWholeLeftOfTheirTicks) {
    show(600, [](int r) { return static_cast<ReadingCode>(1000 - 905 + r % 40); });
    QCoreApplication::processEvents();  // the repaint with the room the labels need
    grab();
    const ChartLayout& l = chart->chartLayout();
    ASSERT_TRUE(l.Drawable());
    EXPECT_GT(l.plotLeft, 5 * l.charWidth);
    const QColor band = image.pixelColor(0, 0);
    const auto ink = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c != band && c != QColor(Qt::black);
    };
    int leftmost = l.plotLeft, rightmost = 0;
    for (int y = l.plotTop; y < l.axisY; ++y)
        for (int x = 0; x < l.plotLeft; ++x)
            if (ink(x, y)) leftmost = std::min(leftmost, x), rightmost = std::max(rightmost, x);
    ASSERT_GT(rightmost, leftmost);                      // the labels are there
    EXPECT_GT(leftmost, 0);                              // not cut at the window's edge
    EXPECT_LT(rightmost, l.plotLeft - 1 - l.charWidth);  // clear of the ticks and the plot
}

TEST_F(LineChartTest, ThickLineIsDrawnInOnePixelPasses) {
    doc.display.lineWidth = 3;
    show(60, [](int) { return ReadingCode{1200}; });
    const ChartLayout& l = chart->chartLayout();
    const int y = yOf(2000);
    const int x = l.plotLeft + l.plotWidth / 2;
    EXPECT_EQ(count(QRect(x, y - 3, 1, 7), kMagentaPixel), 2);  // rows y and y - 1
}

TEST_F(LineChartTest, MarkerCodeLeavesAGapInTheLine) {
    for (const ReadingCode marker : {ReadingCode{9}, ReadingCode{65000}}) {
        SCOPED_TRACE(marker);
        hints.clear();
        doc.notes = CNoteList{};
        show(60, [marker](int r) { return r >= 29 && r <= 31 ? marker : ReadingCode{1200}; });
        const int y = yOf(2000);
        EXPECT_EQ(count(QRect(xOfRecord(29) + 1, y - 1, xOfRecord(31) - xOfRecord(29) - 2, 3),
                        kMagentaPixel),
                  0);
        EXPECT_GT(count(QRect(xOfRecord(10), y, xOfRecord(20) - xOfRecord(10), 1), kMagentaPixel),
                  0);
        EXPECT_GT(count(QRect(xOfRecord(40), y, xOfRecord(50) - xOfRecord(40), 1), kMagentaPixel),
                  0);
    }
}

TEST_F(LineChartTest, LimitLinesRedHighBlueLowWhenShown) {
    doc.unit.showLimits = 1;
    doc.unit.at(0).highLimit = 300;                                          // 30.0
    doc.unit.at(0).lowLimit = 100;                                           // 10.0
    show(60, [](int r) { return static_cast<ReadingCode>(1050 + r * 5); });  // 5.5 .. 35.0
    const ChartLayout& l = chart->chartLayout();
    const QRect high(l.plotLeft, yOf(3000), l.plotWidth, 1);
    const QRect low(l.plotLeft, yOf(1000), l.plotWidth, 1);
    EXPECT_GT(count(high, QColor(255, 0, 0)), l.plotWidth / 4);  // dashed
    EXPECT_GT(count(low, QColor(0, 0, 255)), l.plotWidth / 4);

    doc.unit.showLimits = 0;
    chart->OnUpdate({HintKind::Grid});
    grab();
    EXPECT_EQ(count(high, QColor(255, 0, 0)), 0);
    EXPECT_EQ(count(low, QColor(0, 0, 255)), 0);
}

TEST_F(LineChartTest, BracketFollowsTheListing) {
    show(100, [](int) { return ReadingCode{1200}; });
    const ChartLayout& l = chart->chartLayout();
    const int mid = (l.plotTop + yOf(2000)) / 2;  // above the line
    const auto blackAt = [&](int x) { return count(QRect(x, mid, 1, 1), Qt::black) == 1; };
    doc.display.firstListedRecord = 20;
    doc.display.lastListedRecord = 40;
    chart->OnUpdate(Hint::Scrolled(HintKind::ListingScrolled, ScrollCode::LineDown, 20));
    grab();
    EXPECT_EQ(chart->bracket().left, xOfRecord(20));
    EXPECT_TRUE(blackAt(xOfRecord(20)));
    EXPECT_TRUE(blackAt(xOfRecord(40)));

    doc.display.firstListedRecord = 60;
    doc.display.lastListedRecord = 80;
    chart->OnUpdate(Hint::Scrolled(HintKind::ListingScrolled, ScrollCode::LineDown, 60));
    grab();
    EXPECT_FALSE(blackAt(xOfRecord(20)));  // no trace left behind
    EXPECT_FALSE(blackAt(xOfRecord(40)));
    EXPECT_TRUE(blackAt(xOfRecord(60)));
    EXPECT_TRUE(blackAt(xOfRecord(80)));
}

TEST_F(LineChartTest, DragZoomsToTheRecordsDraggedAcross) {
    show(1000, [](int r) { return static_cast<ReadingCode>(1100 + r % 50); });
    const int x1 = xOfRecord(200), x2 = xOfRecord(400);
    drag(x1, x2);
    EXPECT_NEAR(doc.display.firstShownRecord, 200, 2);
    EXPECT_NEAR(doc.display.lastShownRecord, 400, 2);
    EXPECT_TRUE(doc.IsModified());
    bool brought = false;
    for (const Hint& h : hints) brought = brought || h.kind == HintKind::BringRecord;
    EXPECT_TRUE(brought);
    EXPECT_TRUE(status.empty());

    // Narrower than twice the listing: twice the listing, centred on the drag.
    const int first = doc.display.firstShownRecord;
    drag(xOfRecord(first + 100), xOfRecord(first + 104));
    EXPECT_EQ(doc.display.lastShownRecord - doc.display.firstShownRecord, 18);
    EXPECT_NEAR((doc.display.firstShownRecord + doc.display.lastShownRecord) / 2, first + 102, 2);

    // No more room: told, window kept.
    const int shownFirst = doc.display.firstShownRecord, shownLast = doc.display.lastShownRecord;
    drag(xOfRecord(shownFirst + 2), xOfRecord(shownFirst + 10));
    EXPECT_EQ(doc.display.firstShownRecord, shownFirst);
    EXPECT_EQ(doc.display.lastShownRecord, shownLast);
    ASSERT_FALSE(user.messages.empty());
    EXPECT_EQ(user.messages.back(), loadString(str::CannotExpandGraph));
}

TEST_F(LineChartTest, ClickMovesTheListingToTheRecordUnderIt) {
    show(100, [](int) { return ReadingCode{1200}; });
    drag(xOfRecord(70), xOfRecord(70));
    EXPECT_TRUE(told(Hint::Scrolled(HintKind::ListingScrolled, ScrollCode::ThumbTrack, 70)));
    EXPECT_EQ(doc.display.firstShownRecord, 1);  // not a zoom
    EXPECT_EQ(doc.display.lastShownRecord, 100);
}

TEST_F(LineChartTest, KeysScrollTheListing) {
    show(100, [](int) { return ReadingCode{1200}; });
    const std::pair<Qt::Key, ScrollCode> cases[] = {{Qt::Key_PageDown, ScrollCode::PageDown},
                                                    {Qt::Key_PageUp, ScrollCode::PageUp},
                                                    {Qt::Key_Left, ScrollCode::LineUp},
                                                    {Qt::Key_Down, ScrollCode::LineDown}};
    for (const auto& [key, code] : cases) {
        SCOPED_TRACE(static_cast<int>(code));
        hints.clear();
        QTest::keyClick(chart.get(), key);
        ASSERT_FALSE(hints.empty());
        EXPECT_EQ(hints.front().kind, HintKind::ListingScrolled);
        EXPECT_EQ(hints.front().scrollCode(), code);
    }
    // The area's scroll bar lies along the bottom, the whole width, under the graph's
    // surface; it runs over the listing's first record.
    QScrollBar* bar = chart->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_FALSE(chart->verticalScrollBar()->isVisible());
    EXPECT_EQ(bar->mapTo(chart.get(), QPoint(0, 0)), QPoint(0, chart->height() - bar->height()));
    EXPECT_EQ(bar->width(), chart->width());
    EXPECT_EQ(chart->viewport()->geometry(),
              QRect(0, 0, chart->width(), chart->height() - bar->height()));
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 100 - (10 - 1) + 1);
    hints.clear();
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(hints.front().kind, HintKind::ListingScrolled);
    EXPECT_EQ(hints.front().scrollCode(), ScrollCode::PageDown);
}

TEST_F(LineChartTest, ReadOutNamesTheChannelOnItsLine) {
    show(60, [](int) { return ReadingCode{1200}; });
    const ChartLayout& l = chart->chartLayout();
    const std::string onLine = chart->ReadOut({xOfRecord(30), yOf(2000)});
    EXPECT_NE(onLine.find(doc.unit.at(0).name + "  "), std::string::npos) << onLine;
    EXPECT_NE(onLine.find(" @10:29"), std::string::npos) << onLine;
    const ReadOutTip& tip = chart->readOutTip();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip.Shown(); }, 5000));
    EXPECT_EQ(tip.Text(), QString::fromLatin1(onLine.c_str()));
    const std::string off = chart->ReadOut({xOfRecord(30), l.plotTop + 2});
    EXPECT_EQ(off.rfind("  10:29  ", 0), 0u) << off;
    EXPECT_FALSE(tip.Shown());
}

TEST_F(LineChartTest, LiveRecordExtendsOrGrowsTheWindow) {
    // Records are added as a live recording adds them; the notice is what counts here.
    doc.unit.live = 1;
    show(30, [](int) { return ReadingCode{1200}; });
    std::vector<test::Record> records(30, test::Record{1200});
    const auto append = [&](ReadingCode code) {
        records.push_back({code});
        const int first = doc.display.firstShownRecord, last = doc.display.lastShownRecord;
        test::FillRecords(doc, records, kStart, 60);
        doc.setWritePos(doc.dataEnd());  // a live recording moves its write position itself
        doc.display.firstShownRecord = first;
        doc.display.lastShownRecord = last;
        chart->OnUpdate({HintKind::LiveRecord});
    };
    // Full: the window grows by a third.
    append(1200);
    ASSERT_EQ(doc.recordCount, 31);
    EXPECT_EQ(doc.display.firstShownRecord, 1);
    EXPECT_EQ(doc.display.lastShownRecord, 40);
    grab();
    const int scaleTop = doc.unit.at(0).viewMaxScaled;

    // Room left: the newest segment is drawn on the scale as it stands.
    append(1200);
    grab();
    const int y = yOf(2000);
    EXPECT_GT(
        count(QRect(xOfRecord(31) + 1, y, xOfRecord(32) - xOfRecord(31) - 1, 1), kMagentaPixel), 0);
    EXPECT_EQ(count(QRect(xOfRecord(33), y, xOfRecord(40) - xOfRecord(33), 1), kMagentaPixel), 0);
    EXPECT_EQ(doc.unit.at(0).viewMaxScaled, scaleTop);

    // A value above the scale: everything again on a new scale.
    append(1400);  // 40.0
    grab();
    EXPECT_GT(doc.unit.at(0).viewMaxScaled, 4000);
    EXPECT_GT(count(QRect(xOfRecord(32), 0, xOfRecord(33) - xOfRecord(32) + 1,
                          chart->chartLayout().axisY),
                    kMagentaPixel),
              0);

    // A gap, then a reading: the line starts again with a dot at the reading.
    append(65000);
    grab();
    append(1300);  // 30.0
    grab();
    const int axisY = chart->chartLayout().axisY;
    EXPECT_EQ(image.pixelColor(xOfRecord(35), yOf(3000)).rgb(), kMagentaPixel.rgb());
    EXPECT_EQ(
        count(QRect(xOfRecord(33) + 1, 0, xOfRecord(35) - xOfRecord(33) - 1, axisY), kMagentaPixel),
        0);
}

TEST_F(LineChartTest, DenseWindowFillsEachColumnWithItsEnvelope) {
    // A saw of 16 records between 10.0 and 25.0: every pixel column spans it.
    show(10000, [](int r) { return static_cast<ReadingCode>(1100 + (r % 16) * 10); });
    const ChartLayout& l = chart->chartLayout();
    const int top = yOf(2500), bottom = yOf(1000);
    for (const int x :
         {l.plotLeft + 50, l.plotLeft + l.plotWidth / 2, l.plotLeft + l.plotWidth - 50}) {
        SCOPED_TRACE(x);
        EXPECT_GE(count(QRect(x, top, 1, bottom - top + 1), kMagentaPixel),
                  (bottom - top) * 9 / 10);
        EXPECT_EQ(count(QRect(x, l.plotTop, 1, top - l.plotTop - 1), kMagentaPixel), 0);
    }
}

// Show Original, Show Both and Show Simulation only on a step from 20.0 to 30.0 at
// record 31: the simulated line climbs over the 15 records its smoothing takes
// (alarm delay 10 minutes at 60 seconds), the original jumps.
TEST_F(LineChartTest, SimulationModesDrawTheOriginalTheSmoothedOrBoth) {
    struct Case {
        int mode;
        bool ramp;      // the smoothed line between the two levels
        bool original;  // the recorded 30.0 right after the step
    };
    for (const Case c : {Case{0, false, true}, Case{2, true, true}, Case{3, true, false}}) {
        SCOPED_TRACE(c.mode);
        doc.unit.simulationMode = c.mode;
        show(60, [](int r) { return r <= 30 ? ReadingCode{1200} : ReadingCode{1300}; });
        const QRect between(xOfRecord(34), yOf(3000) + 3, xOfRecord(42) - xOfRecord(34),
                            yOf(2000) - yOf(3000) - 6);
        const QRect recorded(xOfRecord(33), yOf(3000), xOfRecord(42) - xOfRecord(33), 1);
        EXPECT_EQ(count(between, kMagentaPixel) > 0, c.ramp);
        EXPECT_EQ(count(recorded, kMagentaPixel) > recorded.width() / 2, c.original);
    }
}

TEST_F(LineChartTest, GridLinesOnlyWhenTheGridIsOn) {
    const QColor green(0, 128, 0);
    for (const int grid : {0, 1}) {
        SCOPED_TRACE(grid);
        doc.display.showGrid = grid;
        show(600, [](int r) { return static_cast<ReadingCode>(1100 + r % 100); });
        const ChartLayout& l = chart->chartLayout();
        EXPECT_EQ(count(QRect(l.plotLeft, l.plotTop, l.plotWidth, l.plotHeight), green) > 100,
                  grid == 1);
    }
}

TEST_F(LineChartTest, NoteStandsOnItsRecordAndRightClickAnnotates) {
    doc.notes.SetNote(30, "door open", CNote::kNoLevel);
    std::vector<int> annotated;
    context.annotate = [&annotated](Logdata& d) { annotated.push_back(d.display.cursorRecord); };
    show(60, [](int) { return ReadingCode{1200}; });
    const ChartLayout& l = chart->chartLayout();
    // The note's dashed line runs from near the top down to the axis.
    EXPECT_GT(count(QRect(xOfRecord(30), l.plotTop, 1, l.plotHeight), Qt::black), l.plotHeight / 4);
    EXPECT_EQ(count(QRect(xOfRecord(20), l.plotTop, 1, yOf(2000) - l.plotTop - 1), Qt::black), 0);

    mouse(QEvent::MouseButtonRelease, {xOfRecord(25), l.plotTop + 30}, Qt::RightButton,
          Qt::NoButton);
    EXPECT_EQ(annotated, std::vector<int>{25});
}

TEST_F(LineChartTest, DragBandInvertsWhatLiesUnderItUntilReleased) {
    show(100, [](int) { return ReadingCode{1200}; });
    const ChartLayout& l = chart->chartLayout();
    const int y = l.plotTop + 20;
    const QRect inside(xOfRecord(35), l.plotTop + 5, xOfRecord(45) - xOfRecord(35), 10);
    mouse(QEvent::MouseButtonPress, {xOfRecord(30), y}, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, {xOfRecord(50), y}, Qt::NoButton, Qt::LeftButton);
    grab();
    EXPECT_EQ(count(inside, Qt::black), inside.width() * inside.height());  // white turned black
    EXPECT_EQ(count(QRect(xOfRecord(60), l.plotTop + 5, 10, 10), Qt::white), 100);
    mouse(QEvent::MouseButtonRelease, {xOfRecord(50), y}, Qt::LeftButton, Qt::NoButton);
    grab();
    EXPECT_EQ(count(inside, Qt::black), 0);
}

// Which notices redraw the lines: the recording is changed behind the graph's back
// (every reading a marker), so only a full repaint takes the line away.
TEST_F(LineChartTest, HintsRepaintEverythingOrOnlyTheBracket) {
    struct Case {
        Hint hint;
        bool repaints;
    };
    const Case cases[] = {
        {{HintKind::Plain}, true},
        {{HintKind::ListingLayout}, false},
        {Hint::Scrolled(HintKind::ListingScrolled, ScrollCode::LineDown, 5), false},
        {{HintKind::ListingRecord, 5}, false},
        {{HintKind::ShownWindow}, true},
        {{HintKind::Grid}, true},
        {{HintKind::BringRecord, 5, 0}, false},
        {{HintKind::ScrollRange}, true},
        {{HintKind::ListingBracket}, false},
        {{HintKind::RedrawValues}, false},
        {{HintKind::ScaleChannel}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.hint.kind));
        show(60, [](int) { return ReadingCode{1200}; });
        const QRect line(chart->chartLayout().plotLeft, yOf(2000), chart->chartLayout().plotWidth,
                         1);
        ASSERT_GT(count(line, kMagentaPixel), 0);
        test::FillRecords(doc, std::vector<test::Record>(60, test::Record{65000}), kStart, 60);
        doc.display.firstShownRecord = 1;
        doc.display.lastShownRecord = 60;
        chart->OnUpdate(c.hint);
        grab();
        EXPECT_EQ(count(line, kMagentaPixel) == 0, c.repaints);
    }
}

TEST_F(LineChartTest, ZoneWithoutChannelsSaysSo) {
    doc.unit.at(0).zone = doc.display.currentZone + 1;
    show(60, [](int) { return ReadingCode{1200}; });
    int ink = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x) ink += image.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_GT(ink, 50);  // the text at the top left
    EXPECT_EQ(count(image.rect(), kMagentaPixel), 0);
}

// Recordings at the edges: whatever they hold, the channel's ink right of the y axis
// (left of it stand its labels, in its colour) stays inside the plot, and reading out,
// clicking and dragging over them do no harm.
struct OddRecording {
    const char* name;
    int records;
    ReadingCode (*code)(int record);
    bool line;  // whether any of the channel's line or dots are to be seen
};

class LineChartOddTest : public LineChartTest, public ::testing::WithParamInterface<OddRecording> {
protected:
    QRect plot() const {
        const ChartLayout& l = chart->chartLayout();
        return QRect(l.plotLeft, l.plotTop, l.plotWidth + 1, l.axisY - l.plotTop + 1);
    }
    void expectInkOnlyInThePlot(const char* when) {
        const int left = chart->chartLayout().plotLeft;
        const QRect rightOfAxis(left, 0, image.width() - left, image.height());
        EXPECT_EQ(count(rightOfAxis, kMagentaPixel), count(plot(), kMagentaPixel)) << when;
    }
};

TEST_P(LineChartOddTest, InkStaysInsideThePlot) {
    const OddRecording c = GetParam();
    show(c.records, c.code);
    const QRect plot = this->plot();
    expectInkOnlyInThePlot("painted");
    EXPECT_EQ(count(plot, kMagentaPixel) > 0, c.line);

    const QPoint middle = plot.center();
    EXPECT_FALSE(chart->ReadOut(middle).empty());
    drag(middle.x(), middle.x());             // a click
    drag(plot.left() + 2, plot.right() - 2);  // a zoom, or the refusal
    grab();
    expectInkOnlyInThePlot("after the zoom");
}

INSTANTIATE_TEST_SUITE_P(
    Edges, LineChartOddTest,
    ::testing::Values(OddRecording{"TwoRecords", 2, [](int) { return ReadingCode{1200}; }, true},
                      OddRecording{"AllNoSignal", 40, [](int) { return ReadingCode{9}; }, false},
                      OddRecording{"OneValidAmongGaps", 40,
                                   [](int r) { return ReadingCode(r == 20 ? 1200 : 65000); }, true},
                      OddRecording{"FullSwing", 3000,
                                   [](int r) { return ReadingCode(r % 2 != 0 ? 10 : 2500); }, true},
                      OddRecording{"GapEveryOther", 41,
                                   [](int r) { return ReadingCode(r % 2 != 0 ? 1200 : 5); }, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(LineChartTest, ScalingHintOpensTheDialogAfterTheBroadcast) {
    show(60, [](int) { return ReadingCode{1200}; });
    test::ModalAnswerer answerer([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    doc.UpdateAllViews({HintKind::ScalingDialog});
    EXPECT_EQ(answerer.answered, 0);  // not inside the document's notice
    QTest::qWait(100);
    EXPECT_EQ(answerer.answered, 1);
    EXPECT_TRUE(chart->autoScale());  // cancelled: nothing stored
}

}  // namespace
}  // namespace vantor
