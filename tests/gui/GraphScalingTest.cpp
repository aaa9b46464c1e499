/*
 * Tests the limits page and the graph scaling dialog in three layers. The first layer calls the
 * page's free rule functions directly: spin steps, typed-value correction, text reading and
 * formatting, band heights, the zero marker, edit placement, drag values and boundary hits. The
 * second layer shows a CountingPage 190 pixels high, drives it with synthetic mouse events, and
 * types text by setting it and emitting editingFinished. The third layer opens GraphScalingDialog
 * with a counting `automatic` callback, and uses OnModal to answer RunGraphScalingDialog's modal
 * exec().
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <functional>
#include <optional>
#include <string>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "sensors/Sensor.h"
#include "setup/GraphScalingDialog.h"
#include "setup/LimitsPage.h"

namespace vantor::test {
namespace {

// --- rules without a display ------------------------------------------------------------

TEST(LimitsRulesTest, SpinStepsStopAtTheScaleAndAtTheOtherLimit) {
    // `end` is the scale top for a high spin and the scale bottom for a low one, and `other` is
    // the opposite limit. The rows show that a step never passes either bound, and that a value
    // already past `other` is pulled back onto it (15 against a low of 20 becomes 20).
    struct Case {
        const char* name;
        bool highSpin;
        int value, other, end, step, expected;
    };
    const Case cases[] = {
        {"high up below top", true, 99, 20, 100, 1, 100},
        {"high up at top stays", true, 100, 20, 100, 1, 100},
        {"high down above low", true, 21, 20, 100, -1, 20},
        {"high down at low stays", true, 20, 20, 100, -1, 20},
        {"high down below low becomes low", true, 15, 20, 100, -1, 20},
        {"low up below high", false, 79, 80, -50, 1, 80},
        {"low up at high stays", false, 80, 80, -50, 1, 80},
        {"low up above high becomes high", false, 85, 80, -50, 1, 80},
        {"low down above bottom", false, -49, 80, -50, -1, -50},
        {"low down at bottom stays", false, -50, 80, -50, -1, -50},
        {"low down below bottom becomes bottom", false, -60, 80, -50, -1, -50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int got = c.highSpin ? SpinHighValue(c.value, c.other, c.end, c.step)
                                   : SpinLowValue(c.value, c.other, c.end, c.step);
        EXPECT_EQ(got, c.expected);
    }
}

// Both corrections keep two units of clearance. A high value ends at most end - 2 and at least
// other + 2, so 95 or 89 under a top of 90 gives 88, and 21 over a low of 20 gives 22. A low value
// ends at least end + 2 and at most other - 2.
TEST(LimitsRulesTest, TypedValuesAreKeptInsideTheScaleAndApart) {
    struct Case {
        bool high;
        int typed, other, end, expected;
    };
    const Case cases[] = {
        {true, 95, 20, 90, 88},                            // above the top
        {true, 89, 20, 90, 88},                            // within two of the top
        {true, 88, 20, 90, 88},   {true, 21, 20, 90, 22},  // too near the low limit
        {true, 50, 20, 90, 50},   {false, -60, 80, -50, -48}, {false, -49, 80, -50, -48},
        {false, 79, 80, -50, 78}, {false, 30, 80, -50, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.high ? "high " : "low ") << c.typed);
        EXPECT_EQ(c.high ? CorrectTypedHigh(c.typed, c.other, c.end)
                         : CorrectTypedLow(c.typed, c.other, c.end),
                  c.expected);
    }
}

// With `decimal` set, text is read into tenths. Numbers out of range clamp to plus or minus
// kLimitsValueBound, while unparsable, empty or "nan" text gives nullopt.
TEST(LimitsRulesTest, EditTextsAreReadAndShownInTenthsOrWholeUnits) {
    struct Case {
        const char* text;
        bool decimal;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"-0.05", true, 0},  // -0.501 truncated towards zero
        {"2.3", true, 23},
        {"-2.3", true, -23},
        {"0.29999", true, 3},
        {"25", true, 250},
        {"1e30", true, kLimitsValueBound},
        {"-1e30", true, -kLimitsValueBound},
        {"abc", true, std::nullopt},
        {"", true, std::nullopt},
        {"nan", true, std::nullopt},
        {"12", false, 12},
        {"-7", false, -7},
        {"99999999999", false, kLimitsValueBound},
        {"x", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadLimitText(c.text, c.decimal), c.expected);
    }

    // Tenths are shown with one decimal, and the minus sign is kept for values between -1 and 0,
    // as in "-0.5".
    EXPECT_EQ(LimitText(250, true), "25.0");
    EXPECT_EQ(LimitText(-5, true), "-0.5");
    EXPECT_EQ(LimitText(-5, false), "-5");
    EXPECT_EQ(ScaleLabelText(1234, true), "123.4");
    EXPECT_EQ(ScaleLabelText(-15, true), "-1.5");
    EXPECT_EQ(ScaleLabelText(-5, true), "-0.5");
    EXPECT_EQ(ScaleLabelText(300, false), "300");
}

// Fields are scale top and bottom, high and low limits, bar height h, and the expected pixel
// heights above and below. In the first row 150 units fill 150 pixels, so high 80 leaves 20 pixels
// above and low 20 leaves 70 below. In the last row (1000 - 333) * 150 / 1000 = 100.05, which
// rounds to 100.
TEST(LimitsRulesTest, BandsAndZeroMarkerFollowTheScale) {
    struct Case {
        int top, bottom, high, low, h, above, below;
    };
    const Case cases[] = {
        {100, -50, 80, 20, 150, 20, 70}, {100, -50, 100, -50, 150, 0, 0},
        {100, -50, 200, -60, 150, 0, 0},  // limits outside the scale drawn at its ends
        {100, 0, 50, 80, 100, 50, 50},    // crossed limits never overlap
        {100, 100, 50, 20, 150, 0, 0},    // an empty scale has no bands
        {1000, 0, 333, 0, 150, 100, 0},   // rounded to the nearest pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.top << "/" << c.bottom << " " << c.high << "/" << c.low);
        const BandHeights bands = ThermometerBands(c.top, c.bottom, c.high, c.low, c.h);
        EXPECT_EQ(bands.above, c.above);
        EXPECT_EQ(bands.below, c.below);
    }

    // Zero lies 100 of the 150 units below the top, so it is at pixel 100. There is no marker when
    // zero sits at either end of the scale or outside it.
    EXPECT_EQ(ZeroMarkerOffset(100, -50, 150), 100);  // two thirds from the top
    EXPECT_EQ(ZeroMarkerOffset(100, 0, 150), std::nullopt);
    EXPECT_EQ(ZeroMarkerOffset(0, -50, 150), std::nullopt);
    EXPECT_EQ(ZeroMarkerOffset(-10, -50, 150), std::nullopt);
}

TEST(LimitsRulesTest, EditGroupsArePushedApartOnlyWhenTheyOverlap) {
    // Each 38-pixel group is centred on its boundary: 50 - 19 = 31 and 150 - 19 = 131. Since these
    // do not overlap, they stay where they are.
    EXPECT_EQ(EditGroupTops(50, 150, 38), std::make_pair(31, 131));
    // 10 pixels apart: 28 pixels of overlap, 14 each way.
    const auto [upper, lower] = EditGroupTops(100, 110, 38);
    EXPECT_EQ(upper, 81 - 14);
    EXPECT_EQ(lower, 91 + 14);
    EXPECT_EQ(upper + 38, lower);
}

TEST(LimitsRulesTest, DraggedBoundariesGiveValuesAndStayApart) {
    // A bar from 20 to 170 (150 pixels) over 100 .. -50: one unit a pixel.
    EXPECT_EQ(DraggedHighValue(50, 20, 150, 100, -50), 70);
    EXPECT_EQ(DraggedLowValue(140, 170, 150, 100, -50), -20);
    // In tenths over 3000 tenths: 20 tenths a pixel.
    EXPECT_EQ(DraggedHighValue(21, 20, 150, 2000, -1000), 1980);

    // A dragged y is held at least one pixel inside the two bounds given: 5 becomes 21 and 120
    // becomes 99 between 20 and 100.
    EXPECT_EQ(ClampUpperDrag(5, 20, 100), 21);
    EXPECT_EQ(ClampUpperDrag(120, 20, 100), 99);
    EXPECT_EQ(ClampLowerDrag(200, 170, 60), 169);
    EXPECT_EQ(ClampLowerDrag(30, 170, 60), 61);

    struct Case {
        int y, expected;
    };
    // Upper boundary at 40 with a 30-pixel top band (reach 10), lower at 100 with a
    // 9-pixel bottom band (reach at least 3).
    const Case cases[] = {{40, 1}, {50, 1},  {29, 0},  {51, 0}, {30, 1},
                          {97, 2}, {103, 2}, {104, 0}, {70, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(BoundaryAt(c.y, 40, 30, 100, 9), c.expected);
    }
    // Both within reach: the nearer one.
    EXPECT_EQ(BoundaryAt(43, 40, 30, 44, 30), 2);
    EXPECT_EQ(BoundaryAt(41, 40, 30, 44, 30), 1);
}

// --- the page ---------------------------------------------------------------------------

class CountingPage : public LimitsPage {
public:
    // Counts OnLimitsRedrawn calls, so a test can tell whether an action repainted the page.
    int redraws = 0;

protected:
    void OnLimitsRedrawn() override { ++redraws; }
};

// A page whose bar is 150 pixels high from y 20.
class LimitsPageTest : public ::testing::Test {
protected:
    // Showing the page in the constructor lays it out once, so every test starts with one redraw
    // already counted.
    LimitsPageTest() {
        page.resize(LimitsPage::thermometerWidth(), 190);
        page.show();
    }

    // Events go in at the bar's horizontal centre. Moves carry no changing button, while presses
    // and releases carry the left one, and `buttons` gives what is held.
    void mouse(QEvent::Type type, int y, Qt::MouseButtons buttons) {
        const QPointF p(page.barRect().center().x(), y);
        QMouseEvent event(type, p, page.mapToGlobal(p),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&page, &event);
    }

    // Setting the text alone is not read until the next step (see the spin test). Emitting
    // editingFinished is what makes the page read and correct the text.
    void type(QLineEdit* edit, const QString& text) {
        edit->setText(text);
        emit edit->editingFinished();
    }

    CountingPage page;
};

TEST_F(LimitsPageTest, ShowingLaysOutTheBandsAndTheZeroMarker) {
    // The defaults implied here are a scale of 100 .. -50 with high 80 and low 20, one unit a
    // pixel. The middle band is 150 - 20 - 70 = 60.
    EXPECT_EQ(page.redraws, 1);
    ASSERT_EQ(page.barRect().height(), 150);
    EXPECT_EQ(page.aboveBand().height(), 20);
    EXPECT_EQ(page.belowBand().height(), 70);
    EXPECT_EQ(page.betweenBand().height(), 60);
    EXPECT_EQ(page.highEdit()->text(), "80");
    EXPECT_EQ(page.topLabel()->text(), "100");
    EXPECT_EQ(page.bottomLabel()->text(), "-50");
    ASSERT_TRUE(page.zeroMarker()->isVisible());
    const QRect marker = page.zeroMarker()->geometry();
    EXPECT_EQ(marker.top() + marker.height() / 2, page.barRect().top() + 100);

    // With a bottom of 0, zero lies on the bar's end, so the marker hides.
    page.scaleBottom = 0;
    page.redraw();
    EXPECT_FALSE(page.zeroMarker()->isVisible());
}

TEST_F(LimitsPageTest, TypedValuesAreCorrectedUnlessUnconstrained) {
    // A top of 90 turns a typed 95 into 88, and a bottom of -50 turns -70 into -48. Once
    // `unconstrained` is set, the typed value is kept as it is.
    page.scaleTop = 90;
    page.redraw();
    type(page.highEdit(), "95");
    EXPECT_EQ(page.highValue, 88);
    EXPECT_EQ(page.highEdit()->text(), "88");
    type(page.lowEdit(), "-70");
    EXPECT_EQ(page.lowValue, -48);

    page.unconstrained = true;
    type(page.highEdit(), "95");
    EXPECT_EQ(page.highValue, 95);

    // Not a number: the value stays and is shown again, nothing is redrawn.
    const int before = page.redraws;
    type(page.highEdit(), "hot");
    EXPECT_EQ(page.highValue, 95);
    EXPECT_EQ(page.highEdit()->text(), "95");
    EXPECT_EQ(page.redraws, before);
}

TEST_F(LimitsPageTest, DecimalModeReadsTenthsAndShowsOneDecimal) {
    // Values are in tenths: 800 shows as "80.0" and -505 as "-50.5". A typed "-0.05" reads as 0
    // and is shown again as "0.0".
    page.decimalMode = true;
    page.scaleTop = 1000;
    page.scaleBottom = -505;
    page.highValue = 800;
    page.lowValue = -200;
    page.unconstrained = true;
    page.redraw();
    EXPECT_EQ(page.highEdit()->text(), "80.0");
    EXPECT_EQ(page.topLabel()->text(), "100.0");
    EXPECT_EQ(page.bottomLabel()->text(), "-50.5");
    type(page.lowEdit(), "-0.05");
    EXPECT_EQ(page.lowValue, 0);
    EXPECT_EQ(page.lowEdit()->text(), "0.0");
}

TEST_F(LimitsPageTest, SpinButtonsStepAndRedraw) {
    // With high already at the top, stepping up leaves it at 100 but still counts a redraw, so
    // three clicks add three redraws. The low value steps from its default 20 to 19.
    page.highValue = 100;
    page.redraw();
    const int before = page.redraws;
    page.highSpin(1)->click();
    EXPECT_EQ(page.highValue, 100);
    page.highSpin(-1)->click();
    EXPECT_EQ(page.highValue, 99);
    EXPECT_EQ(page.highEdit()->text(), "99");
    page.lowSpin(-1)->click();
    EXPECT_EQ(page.lowValue, 19);
    EXPECT_EQ(page.redraws, before + 3);

    // A value being typed is taken before the step.
    page.lowEdit()->setText("40");
    page.lowSpin(1)->click();
    EXPECT_EQ(page.lowValue, 41);
}

TEST_F(LimitsPageTest, DraggingTheUpperBoundaryMovesItAndTheValue) {
    // 80 is 20 units below the top 100, and the bar starts at y 20, so the boundary is at y 40.
    // Two pixels off lies within its reach, which sets the resize cursor, and a press there sets
    // dragging to 1. Moving to y 70 gives 100 - 50 = 50.
    const int boundary = page.upperBoundaryY();  // 80 on this bar: y 40
    ASSERT_EQ(boundary, 40);
    const int before = page.redraws;

    mouse(QEvent::MouseMove, boundary + 2, Qt::NoButton);
    EXPECT_EQ(page.cursor().shape(), Qt::SizeVerCursor);
    mouse(QEvent::MouseButtonPress, boundary + 2, Qt::LeftButton);
    EXPECT_EQ(page.dragging, 1);
    mouse(QEvent::MouseMove, boundary + 30, Qt::LeftButton);
    EXPECT_EQ(page.highValue, 50);
    EXPECT_EQ(page.highEdit()->text(), "50");
    EXPECT_EQ(page.upperBoundaryY(), boundary + 30);
    EXPECT_EQ(page.redraws, before + 1);
    mouse(QEvent::MouseMove, boundary + 30, Qt::LeftButton);  // same value: no redraw
    EXPECT_EQ(page.redraws, before + 1);
    // Past the lower boundary (20 at y 110) it stops a pixel above it.
    mouse(QEvent::MouseMove, 160, Qt::LeftButton);
    EXPECT_EQ(page.highValue, 21);
    mouse(QEvent::MouseButtonRelease, 160, Qt::NoButton);
    EXPECT_EQ(page.dragging, 0);

    mouse(QEvent::MouseMove, 30, Qt::NoButton);  // well above both boundaries
    EXPECT_NE(page.cursor().shape(), Qt::SizeVerCursor);
}

TEST_F(LimitsPageTest, DraggingTheLowerBoundaryStopsAboveTheBottom) {
    // 20 is 80 units below the top, so the boundary is at y 100. A press at 99 is within reach and
    // picks the lower boundary (2). Y 140 gives -20, and dragging past the bar stops at -49, one
    // unit above the bottom, while high stays 80.
    const int boundary = page.lowerBoundaryY();  // 20 at y 100
    ASSERT_EQ(boundary, 100);
    mouse(QEvent::MouseButtonPress, boundary - 1, Qt::LeftButton);
    EXPECT_EQ(page.dragging, 2);
    mouse(QEvent::MouseMove, boundary + 40, Qt::LeftButton);
    EXPECT_EQ(page.lowValue, -20);
    mouse(QEvent::MouseMove, 400, Qt::LeftButton);
    EXPECT_EQ(page.lowValue, -49);
    mouse(QEvent::MouseButtonRelease, 400, Qt::NoButton);
    EXPECT_EQ(page.highValue, 80);
}

TEST_F(LimitsPageTest, TheMiddleBandExplainsTheDrag) {
    // A tooltip event over the middle band shows the DragLimitsTip string.
    const QPoint inside = page.betweenBand().center();
    QHelpEvent help(QEvent::ToolTip, inside, page.mapToGlobal(inside));
    QApplication::sendEvent(&page, &help);
    EXPECT_EQ(QToolTip::text().toStdString(), loadString(str::DragLimitsTip));
    QToolTip::hideText();
}

// Runs `act` on the modal dialog as soon as its exec() shows it.
void OnModal(std::function<void(QDialog&)> act) {
    // Polls every 10 ms and re-arms itself until a modal dialog is active, because exec() only
    // shows the dialog after the caller has armed the timer and entered its event loop.
    QTimer::singleShot(10, [act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return OnModal(act);
        act(*dialog);
    });
}

// --- Graph Scaling ----------------------------------------------------------------------

class GraphScalingTest : public ::testing::Test {
protected:
    // The tests here expect this sensor type to give a scale of 45.0 .. -25.0 (450 and -250
    // tenths) and ºC captions.
    GraphScalingTest() { sensor.type = SensorType::InternalMinus40; }

    Sensor sensor;
    int automaticCalls = 0;
    // Stands in for finding a scale, counting its calls. GraphScale values are ten times the
    // page's tenths, so 4150 becomes 415 tenths and is shown as "41.5".
    std::function<GraphScale()> automatic = [this] {
        ++automaticCalls;
        return GraphScale{4150, -1230, true};
    };
};

TEST_F(GraphScalingTest, OpensOnTheScaleInTenthsWithTheCheckCleared) {
    // The dialog opens with autoScale true, yet the check starts cleared and `automatic` is not
    // called until it is pressed.
    GraphScalingDialog dialog(nullptr, sensor, {2500, -500, true}, automatic);
    dialog.show();
    GraphScalingPage& page = *dialog.page();
    EXPECT_EQ(page.highEdit()->text(), "25.0");
    EXPECT_EQ(page.lowEdit()->text(), "-5.0");
    EXPECT_EQ(page.scaleTop, 450);
    EXPECT_EQ(page.scaleBottom, -250);
    EXPECT_EQ(page.topLabel()->text(), "45.0");
    EXPECT_EQ(page.highCaption()->text(), QString("Max ") + QChar(0xBA) + "C");
    EXPECT_EQ(page.lowCaption()->text(), QString("Min ") + QChar(0xBA) + "C");
    EXPECT_FALSE(dialog.automaticCheck()->isChecked());
    EXPECT_EQ(automaticCalls, 0);
}

TEST_F(GraphScalingTest, AutomaticLoadsTheFoundScaleAndSetsTheCheck) {
    GraphScalingDialog dialog(nullptr, sensor, {2500, -500, false}, automatic);
    dialog.show();
    dialog.automaticCheck()->click();
    EXPECT_EQ(automaticCalls, 1);
    EXPECT_TRUE(dialog.automaticCheck()->isChecked());
    EXPECT_EQ(dialog.page()->highEdit()->text(), "41.5");
    EXPECT_EQ(dialog.page()->lowEdit()->text(), "-12.3");
    // A second press keeps it set rather than clearing it.
    dialog.automaticCheck()->click();
    EXPECT_TRUE(dialog.automaticCheck()->isChecked());

    // Any change of a value clears it again.
    dialog.page()->highSpin(1)->click();
    EXPECT_FALSE(dialog.automaticCheck()->isChecked());
}

// Accept reads the text without editingFinished and without correction: "912.34" becomes 9123
// tenths, times ten 91230. An untouched dialog returns autoScale false. Typing after automatic
// keeps the automatic minimum of -1230 but clears the flag.
TEST_F(GraphScalingTest, OkReturnsTheValuesShownTimesTenAndTheCheck) {
    struct Case {
        const char* name;
        bool pressAutomatic;
        const char* typedMax;  // nullptr: nothing typed
        GraphScale expected;
    };
    const Case cases[] = {
        {"unchanged fixes the scale", false, nullptr, {2500, -500, false}},
        {"automatic", true, nullptr, {4150, -1230, true}},
        {"typed without correction", false, "912.34", {91230, -500, false}},
        {"typed after automatic", true, "30", {3000, -1230, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphScalingDialog dialog(nullptr, sensor, {2500, -500, true}, automatic);
        dialog.show();
        if (c.pressAutomatic) dialog.pressAutomatic();
        if (c.typedMax != nullptr) dialog.page()->highEdit()->setText(c.typedMax);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        const GraphScale got = dialog.scale();
        EXPECT_EQ(got.maxScaled, c.expected.maxScaled);
        EXPECT_EQ(got.minScaled, c.expected.minScaled);
        EXPECT_EQ(got.autoScale, c.expected.autoScale);
    }
}

TEST_F(GraphScalingTest, RunReturnsNothingOnCancel) {
    // A rejected dialog yields nullopt. In the second run the low spin takes -50 tenths to -51,
    // returned as -510, and the change clears autoScale.
    OnModal([](QDialog& d) { d.reject(); });
    EXPECT_EQ(RunGraphScalingDialog(nullptr, sensor, {2500, -500, true}, automatic), std::nullopt);

    OnModal([](QDialog& d) {
        auto& scaling = dynamic_cast<GraphScalingDialog&>(d);
        scaling.page()->lowSpin(-1)->click();
        scaling.accept();
    });
    const auto chosen = RunGraphScalingDialog(nullptr, sensor, {2500, -500, true}, automatic);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->maxScaled, 2500);
    EXPECT_EQ(chosen->minScaled, -510);
    EXPECT_FALSE(chosen->autoScale);
}

}  // namespace
}  // namespace vantor::test
