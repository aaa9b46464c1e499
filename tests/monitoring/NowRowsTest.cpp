/*
 * Tests NowRows, which turns the current zone of a Logdata document into the rows of a live value
 * display. It covers value texts and colours, the header clock, window layout, scrolling and alarm
 * scrolling round the zone, tooltips, acknowledging alarms and the title suffix. The fixture
 * builds the document on a fixed clock set to kNow and adds type 1 channels, whose codes map to
 * tenths of a degree through codeOf. Tests set channel alarm bits with setState and the document's
 * live and beep flags, then build a NowRows over the document and compare its answers with worked
 * values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/User.h"
#include "model/AlarmHooks.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "monitoring/NowRows.h"
#include "sensors/SensorTypes.h"
#include "shell/TimeZone.h"

namespace vantor {
namespace {

constexpr Time kStart = 1'765'533'600;  // 2025-12-12 10:00:00 UTC, an even second
// One hour after the single filled record, and still on an even second, which the blinking cases
// depend on.
constexpr Time kNow = kStart + 3600;
const std::string kDeg = kDegreesC;

// Type 1 channels: value = code - 1000, tenths of a degree, limits 0 and 80.
ReadingCode codeOf(int tenths) { return static_cast<ReadingCode>(tenths + 1000); }

class NowRowsTest : public ::testing::Test {
protected:
    // doc is built on clock and user, which are declared before it and so already exist when it is
    // constructed.
    NowRowsTest() : doc(clock, user) { doc.ResetData(); }

    // `count` channels named "Chan 1".. in zone 1, one record each of 5.0 degrees.
    void addChannels(int count, int interval = 60) {
        // All channels are type 1, and the one record fills every channel with codeOf(50), which
        // is 5.0 degrees.
        std::vector<int> types(static_cast<std::size_t>(count), 1);
        test::AddChannels(doc.unit, types);
        for (int i = 0; i < count; ++i) {
            doc.unit.at(static_cast<std::size_t>(i)).name = "Chan " + std::to_string(i + 1);
        }
        doc.unit.interval = interval;
        test::FillRecords(doc, {test::Record(static_cast<std::size_t>(count), codeOf(50))}, kStart,
                          interval);
        // Display counts are reset and the views pointed after the fill, before any NowRows is
        // built over the document.
        doc.display.ClearShownCounts();
        doc.pointViewsAt(1);
    }
    Sensor& channel(int i) { return doc.unit.at(static_cast<std::size_t>(i)); }
    // The alarm state is ORed with the kAlarmAboveHigh flag; since above defaults to true, alarms
    // raised without saying otherwise are above the high limit.
    void setState(int i, int state, bool above = true) {
        channel(i).alarmStatus =
            static_cast<std::uint8_t>(state | (above ? Sensor::kAlarmAboveHigh : 0));
    }

    TimeZone utc{"UTC"};
    FixedClock clock{kNow};
    SilentUser user;
    // Must stay declared after clock and user, because members initialise in declaration order.
    Logdata doc;
};

// Limits are 0 and 80 tenths: 81 is above and red, 80 and 0 are at a limit and black, and -1 is
// below and blue. Texts are five characters wide, with the minus sign set apart from the digits.
TEST_F(NowRowsTest, RecordedValuesAreColouredByTheirLimits) {
    struct Case {
        ReadingCode code;
        std::string text;
        NowColour colour;
    } cases[] = {
        {codeOf(81), "  8.1" + kDeg, NowColour::Red},
        {codeOf(80), "  8.0" + kDeg, NowColour::Black},  // a limit is in range
        {codeOf(0), "  0.0" + kDeg, NowColour::Black},
        {codeOf(-1), "- 0.1" + kDeg, NowColour::Blue},
        // Markers are not readings: no alarm colour, the marker text.
        {kCodeNoSignal, " ****" + kDeg, NowColour::Black},
        {65010, " ++++" + kDeg, NowColour::Black},
        {1, " ----" + kDeg, NowColour::Black},
    };
    test::AddChannels(doc.unit, {1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case refills the single record and repoints the views, so Value shows that case's
        // code.
        test::FillRecords(doc, {{c.code}}, kStart, 60);
        doc.pointViewsAt(1);
        NowRows rows(doc);
        const NowValue value = rows.Value(channel(0), kNow);
        EXPECT_EQ(value.text, c.text);
        EXPECT_EQ(value.colour, c.colour);
        // Values taken from a record never beep, whatever their colour.
        EXPECT_FALSE(value.beep);
    }
}

TEST_F(NowRowsTest, LiveValuesBlinkBeepAndAlternateWithThePeak) {
    struct Case {
        const char* what;
        int type;
        int state;
        bool above;
        int doorState;
        bool beepOn;
        Time now;
        std::string text;
        NowColour colour;
        bool beep;
    } cases[] = {
        {"normal", 1, 0, false, 0, true, kNow, "  6.0" + kDeg, NowColour::Black, false},
        {"pending above", 1, 1, true, 0, true, kNow, "  6.0" + kDeg, NowColour::Red, false},
        {"pending below", 1, 1, false, 0, true, kNow, "  6.0" + kDeg, NowColour::Blue, false},
        {"alarm, even second", 1, 2, true, 0, true, kNow, "  6.0" + kDeg, NowColour::White, false},
        {"alarm, odd second", 1, 2, true, 0, true, kNow + 1, "  6.0" + kDeg, NowColour::Red, true},
        {"alarm, odd, no beep", 1, 2, true, 0, false, kNow + 1, "  6.0" + kDeg, NowColour::Red, false},
        {"acknowledged", 1, 3, false, 0, true, kNow, "  6.0" + kDeg, NowColour::Blue, false},
        {"ended, even: peak", 1, 4, true, 0, true, kNow, "  9.5" + kDeg, NowColour::Red, false},
        {"ended, odd: current", 1, 4, true, 0, true, kNow + 1, "  6.0" + kDeg, NowColour::Red, false},
        {"door open, even", 14, 0, false, 1, true, kNow, "Open", NowColour::White, false},
        {"door open, odd", 14, 0, false, 1, true, kNow + 1, "Open", NowColour::Red, true},
        {"door closed", 14, 0, false, 0, true, kNow + 1, "Closed", NowColour::Black, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from one channel of the case's type, so earlier door or alarm
        // state cannot leak into it.
        doc.unit.RemoveAll();
        test::AddChannels(doc.unit, {c.type});
        // Live, so Value reads the sensor's latestCode and peakValue instead of a filled record.
        doc.unit.live = 1;
        // Without beepOnAlarm the odd-second alarm colour stays red but beep is false.
        doc.unit.beepOnAlarm = c.beepOn ? 1 : 0;
        Sensor& s = channel(0);
        s.latestCode = codeOf(60);
        s.peakValue = 95;
        s.doorState = static_cast<std::uint8_t>(c.doorState);
        setState(0, c.state, c.above);
        const NowValue value = NowRows(doc).Value(s, c.now);
        EXPECT_EQ(value.text, c.text);
        EXPECT_EQ(value.colour, c.colour);
        EXPECT_EQ(value.beep, c.beep);
    }
}

TEST_F(NowRowsTest, HeaderShowsTheEvaluationTimeAndDate) {
    // A 30 s interval, which makes the header time show seconds.
    addChannels(1, 30);
    NowRows rows(doc);
    EXPECT_EQ(rows.Header(kNow, "dd/MM/yy").time, "10:00:00");  // the cursor, seconds shown
    EXPECT_EQ(rows.Header(kNow, "dd/MM/yy").date, "12 Dec");
    EXPECT_EQ(rows.Header(kNow, "yyyy-MM-dd").date, "Dec 12");
    // With a 60 s interval the seconds are dropped.
    doc.unit.interval = 60;
    EXPECT_EQ(rows.Header(kNow, "dd/MM/yy").time, "10:00");
    doc.unit.live = 1;
    // Live, the header takes the given time: kNow + 125 s is 2 min 5 s after kNow, shown without
    // seconds as 11:02.
    EXPECT_EQ(rows.Header(kNow + 125, "dd/MM/yy").time, "11:02");  // live: now
}

TEST_F(NowRowsTest, FontFitsTheWidthAndTinyWindowsDrawNothing) {
    // Worked results pin the fitting: a 180 wide window for 13 characters gets height 20, and a 40
    // wide one only 4.
    EXPECT_EQ(NowRows::FittedFontHeight(180, 13), 20);
    EXPECT_EQ(NowRows::FittedFontHeight(359, 20), 28);
    EXPECT_EQ(NowRows::FittedFontHeight(40, 13), 4);

    addChannels(3);
    NowRows rows(doc);
    EXPECT_EQ(rows.LongestName(), 13);  // short names count as 13
    channel(1).name = "A rather long name 22c";
    // A name longer than 13 counts at its own length.
    EXPECT_EQ(rows.LongestName(), 22);

    struct Case {
        int rowHeight;
        int clientHeight;
        bool drawable;
        bool values;
        int rowsThatFit;
        bool scrollable;
    } cases[] = {
        {5, 400, false, false, 0, false},  // row height below 6
        {30, 19, false, false, 0, false},  // client below two thirds of a row
        {30, 20, true, false, 0, true},    // drawn, but too short for values
        {30, 90, true, true, 3, true},     // header + 3 rows do not fit
        {30, 120, true, true, 4, false},   // header + 3 rows fit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rowHeight << " x " << c.clientHeight);
        const NowLayout layout = rows.Layout(c.rowHeight, c.clientHeight);
        EXPECT_EQ(layout.drawable, c.drawable);
        EXPECT_EQ(layout.valuesDrawable, c.values);
        EXPECT_EQ(layout.rowsThatFit, c.rowsThatFit);
        EXPECT_EQ(layout.scrollable, c.scrollable);
    }
    EXPECT_EQ(rows.Layout(30, 90).charWidth, 20);
    EXPECT_EQ(rows.Layout(30, 90).nameColumn, 110);
}

TEST_F(NowRowsTest, RowsStartAtTheTopAndWrapRoundTheZone) {
    addChannels(4);
    // Moving channel 2 to zone 2 leaves zone 1 with channels 0, 1 and 3.
    channel(2).zone = 2;
    doc.display.ClearShownCounts();
    NowRows rows(doc);
    ASSERT_EQ(rows.topChannel(), &channel(0));
    EXPECT_EQ(rows.ChannelAt(10, 20), nullptr);  // the header
    // With row height 20, y 0 to 19 is the header and each later band of 20 is one row, so y 79 is
    // the third row, channel 3.
    EXPECT_EQ(rows.ChannelAt(20, 20), &channel(0));
    EXPECT_EQ(rows.ChannelAt(79, 20), &channel(3));
    EXPECT_EQ(rows.ChannelAt(80, 20), nullptr);  // below the last row

    // One line down puts channel 1 at the top, and Rows lists the zone from the top, wrapping
    // round to channel 0 at the end.
    EXPECT_TRUE(rows.Scroll(ScrollCode::LineDown));
    EXPECT_EQ(rows.Rows(), (std::vector<Sensor*>{&channel(1), &channel(3), &channel(0)}));
    EXPECT_EQ(rows.ChannelAt(20, 20), &channel(1));
}

TEST_F(NowRowsTest, ScrollingStepsThroughTheZoneAndWrapsThePosition) {
    addChannels(4);
    NowRows rows(doc);
    struct Step {
        ScrollCode code;
        int position;  // for the thumb
        int top;
        int scrollPosition;
    } steps[] = {
        {ScrollCode::LineUp, 0, 3, 4},    // back from the first wraps to the last
        {ScrollCode::LineDown, 0, 0, 1},  // and forward again
        {ScrollCode::PageDown, 0, 1, 2},
        {ScrollCode::ThumbTrack, 4, 3, 4},  // the thumb lands where it is dropped
        {ScrollCode::LineDown, 0, 0, 1},
        {ScrollCode::ThumbPosition, 2, 1, 2},
        {ScrollCode::PageUp, 0, 0, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "code " << static_cast<int>(s.code) << " to " << s.top);
        EXPECT_TRUE(rows.Scroll(s.code, s.position));
        EXPECT_EQ(rows.topChannel(), &channel(s.top));
        EXPECT_EQ(rows.scrollPosition(), s.scrollPosition);
    }
    // The thumb at position 1 would leave channel 0 on top where it already is, so Scroll reports
    // nothing moved.
    EXPECT_FALSE(rows.Scroll(ScrollCode::ThumbTrack, 1));  // already there

    doc.unit.RemoveAll();
    addChannels(1);
    NowRows single(doc);
    // A zone of one channel has nothing to scroll to.
    EXPECT_FALSE(single.Scroll(ScrollCode::LineDown));
}

TEST_F(NowRowsTest, AlarmScrollStopsOnAlarmedChannels) {
    struct Case {
        const char* what;
        int rowsThatFit;
        std::vector<int> states;  // of the five channels
        int critical;             // channel with the critical flag, -1 none
        AlarmScrollAction action;
        int top;
    } cases[] = {
        {"all fit: never scrolls", 6, {0, 0, 0, 4, 0}, -1, AlarmScrollAction::None, 0},
        {"nothing alarmed: one row on", 3, {0, 0, 0, 0, 0}, -1, AlarmScrollAction::ScrolledRow, 1},
        {"ended alarm comes to the top", 3, {0, 0, 0, 4, 0}, -1, AlarmScrollAction::Repaint, 3},
        {"raised alarm elsewhere: one row on", 3, {0, 0, 2, 0, 0}, -1,
         AlarmScrollAction::ScrolledRow, 1},
        {"raised alarm at the top stays", 3, {2, 0, 0, 4, 0}, -1, AlarmScrollAction::Repaint, 0},
        {"pending top gives way to an ended alarm", 3, {1, 0, 0, 4, 0}, -1,
         AlarmScrollAction::Repaint, 3},
        {"critical top is not replaced", 3, {0, 0, 0, 4, 0}, 0, AlarmScrollAction::ScrolledRow, 1},
    };
    addChannels(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 5; ++i) {
            setState(i, c.states[static_cast<std::size_t>(i)]);
            // Every case rewrites all five states and critical flags, because the cases share one
            // document.
            channel(i).criticalAlarm = i == c.critical ? 128 : 0;
        }
        NowRows rows(doc);
        EXPECT_EQ(rows.AlarmScroll(c.rowsThatFit), c.action);
        EXPECT_EQ(rows.topChannel(), &channel(c.top));
    }
}

TEST_F(NowRowsTest, AlarmScrollCyclesUntilItReachesARaisedAlarm) {
    addChannels(5);
    // Channel 2 is the only raised alarm.
    setState(2, kAlarmRaised);
    NowRows rows(doc);
    std::vector<Sensor*> tops;
    for (int tick = 0; tick < 4; ++tick) {
        rows.AlarmScroll(3);
        tops.push_back(rows.topChannel());
    }
    // Each tick moves one row on until the raised alarm reaches the top at the second tick; after
    // that it stays there.
    EXPECT_EQ(tops, (std::vector<Sensor*>{&channel(1), &channel(2), &channel(2), &channel(2)}));
}

TEST_F(NowRowsTest, TooltipsNeedALiveDocumentOrAUnitPort) {
    addChannels(1);
    NowRows rows(doc);
    Sensor& s = channel(0);
    s.delayCount = 7;
    struct Case {
        int state;
        int cuPort;
        bool live;
        std::string tip;
    } cases[] = {
        {2, 1, false, "Click to cancel alarm"}, {4, 1, false, "Click to cancel alarm"},
        {1, 1, false, "Alarm for 7 mins"},      {3, 1, false, ""},
        {0, 1, false, ""},                      {2, -1, false, ""},
        {2, -1, true, "Click to cancel alarm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " port " << c.cuPort);
        setState(0, c.state);
        doc.unit.live = c.live ? 1 : 0;
        EXPECT_EQ(rows.Tooltip(&s, c.cuPort), c.tip);
    }
    EXPECT_EQ(rows.Tooltip(nullptr, 1), "");
}

TEST_F(NowRowsTest, AcknowledgeOnlyRaisedOrEndedAlarmsAndStampTheLatestRecord) {
    addChannels(2);
    channel(0).name = "Freezer";
    const auto record = [&](int ch, Time raised) {
        auto alarm = std::make_unique<Alarm>(raised);
        alarm->kind = kAlarmKindAlarm;
        alarm->channel = ch;
        // The alarm list takes ownership; the test keeps raw pointers to read each alarm's
        // acknowledgedTime afterwards.
        return &doc.alarms.AddAlarm(std::move(alarm));
    };
    Alarm* older = record(0, kNow - 100);
    Alarm* latest = record(0, kNow - 50);
    Alarm* other = record(1, kNow - 10);
    // Raised after the acknowledge time, so it must not be stamped even though it is channel 0's
    // newest alarm.
    Alarm* future = record(0, kNow + 100);

    NowRows rows(doc);
    // Normal, pending and acknowledged channels cannot be acknowledged.
    for (int state : {0, 1, 3}) {
        setState(0, state);
        EXPECT_FALSE(NowRows::CanAcknowledge(channel(0))) << state;
    }
    setState(0, kAlarmRaised);
    ASSERT_TRUE(NowRows::CanAcknowledge(channel(0)));
    EXPECT_EQ(NowRows::AcknowledgeQuestion(channel(0)), "Acknowledge alarm on Freezer ?");
    rows.Acknowledge(channel(0), kNow);
    // A raised alarm becomes acknowledged and keeps its above-high flag. Only channel 0's newest
    // alarm raised by kNow (kNow - 50) is stamped.
    EXPECT_EQ(channel(0).alarmStatus, kAlarmAcknowledged | Sensor::kAlarmAboveHigh);
    EXPECT_EQ(latest->acknowledgedTime, kNow);
    EXPECT_EQ(older->acknowledgedTime, 0);
    EXPECT_EQ(other->acknowledgedTime, 0);
    EXPECT_EQ(future->acknowledgedTime, 0);

    setState(0, kAlarmEnded);
    rows.Acknowledge(channel(0), kNow + 5);
    // Acknowledging an ended alarm returns the channel straight to normal.
    EXPECT_EQ(channel(0).alarmState(), kAlarmNormal);
}

TEST_F(NowRowsTest, TitleNamesTheZoneAndTheNextLiveRecord) {
    addChannels(2);
    NowRows rows(doc);
    EXPECT_EQ(rows.TitleSuffix(kNow), "");  // one zone
    channel(1).zone = 3;
    // Once a second zone exists, the suffix names the current zone, zone 1.
    EXPECT_EQ(rows.TitleSuffix(kNow), ": Zone 1");
    doc.unit.live = 1;
    // One record at kStart with a 60 s interval: the next is due at kStart + 60.
    EXPECT_EQ(rows.TitleSuffix(kStart + 15), ": Zone 1: Next due in 45 sec");
    // Past the due time the countdown stops at 0 instead of going negative.
    EXPECT_EQ(rows.TitleSuffix(kStart + 600), ": Zone 1: Next due in 0 sec");
}

TEST_F(NowRowsTest, EmptyZoneHasNoRows) {
    addChannels(2);
    // Zone 5 has no channels, so every query below gets its empty answer: null, no rows, no scroll
    // and no alarm action.
    doc.display.currentZone = 5;
    doc.display.ClearShownCounts();
    NowRows rows(doc);
    EXPECT_EQ(rows.topChannel(), nullptr);
    EXPECT_TRUE(rows.Rows().empty());
    EXPECT_EQ(rows.ChannelAt(40, 20), nullptr);
    EXPECT_FALSE(rows.Scroll(ScrollCode::LineDown));
    EXPECT_EQ(rows.AlarmScroll(1), AlarmScrollAction::None);
}

}  // namespace
}  // namespace vantor
