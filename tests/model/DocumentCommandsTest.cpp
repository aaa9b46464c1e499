/*
 * Checks the document commands that act on a Logdata: zooming, moving the window and listing,
 * defined zoom by time, zones and channels, records per line and display settings. The fixture
 * records every hint the document sends as a (kind, value1, value2) tuple. Fill builds a recording
 * of 1200 readings from kStart at 60 s, with one channel per zone entry and all records shown.
 * Show sets the window and listing directly and points the views at a cursor record. Tests clear
 * hints after setup, so each comparison sees only the hints of the command under test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "base/Clock.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/DocumentCommands.h"
#include "model/Hint.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "shell/Settings.h"

namespace vantor {
namespace {

using test::AddChannels;
using test::FillRecords;
using test::Record;

constexpr Time kStart = 1699990020;  // a whole minute
constexpr int kInterval = 60;

// A hint as seen by a view: kind, value1, value2.
using Seen = std::tuple<HintKind, int, int>;

// A record range, first and last inclusive, for the shown window or the listing.
struct Window {
    int first;
    int last;
};

// A recording of `records` records whose channels lie in `zones` (one channel per
// entry), with the hints it sends recorded.
class DocumentCommandsTest : public ::testing::Test {
protected:
    DocumentCommandsTest() {
        // Hints are kept in the order the document sends them.
        doc.AddObserver([this](const Hint& h) { hints.emplace_back(h.kind, h.value1, h.value2); });
    }
    // Each entry of zones gives one channel whose zone is set after AddChannels, with zone 1
    // current. Every record becomes the shown window, and scaleSensor is the first channel of zone
    // 1. Fill adds to existing channels, so loops call doc.unit.RemoveAll before it.
    void Fill(int records, const std::vector<int>& zones = {1}) {
        doc.display.currentZone = 1;
        AddChannels(doc.unit, std::vector<int>(zones.size(), 1));
        for (std::size_t i = 0; i < zones.size(); ++i) doc.unit.at(i).zone = zones[i];
        FillRecords(doc,
                    std::vector<Record>(static_cast<std::size_t>(records),
                                        Record(zones.size(), ReadingCode{1200})),
                    kStart, kInterval);
        doc.display.firstShownRecord = 1;
        doc.display.lastShownRecord = records;
        doc.display.scaleSensor = FirstShownChannel(doc);
    }
    void Show(Window shown, Window listed, int cursor) {
        doc.display.firstShownRecord = shown.first;
        doc.display.lastShownRecord = shown.last;
        doc.display.firstListedRecord = listed.first;
        doc.display.lastListedRecord = listed.last;
        doc.pointViewsAt(cursor);
    }
    void ExpectWindow(Window w) {
        EXPECT_EQ(doc.display.firstShownRecord, w.first);
        EXPECT_EQ(doc.display.lastShownRecord, w.last);
    }
    // Record r lies r − 1 intervals after kStart, so record 91 is at kStart + 5400.
    Time TimeOf(int record) const { return kStart + (record - 1) * kInterval; }

    FixedClock clock{1700000000};
    RecordingUser user;
    Logdata doc{clock, user};
    std::vector<Seen> hints;
};

const Seen kPlain{HintKind::Plain, 0, 0};

// --- zooming ------------------------------------------------------------------------

struct ZoomCase {
    const char* name;
    std::function<bool(Logdata&)> command;
    int records;
    Window shown;
    Window listed;
    int cursor;
    bool done;
    Window after;
    std::string message;  // the refusal told to the user, empty: none
    // Whether the command must leave the document marked modified.
    bool modified;
};

// The cases share one fixture, so each clears channels, hints, messages and the modified flag
// before refilling. Hints are cleared again after Fill so its setup hints are not counted.
TEST_F(DocumentCommandsTest, ZoomCommandsMoveTheWindowOrRefuse) {
    const std::string cannotExpand = loadString(str::CannotExpandGraph);
    // In "zoom in round listing" the listing 500..760 spans 260 records and the new window
    // 240..760 spans 520, centred on 500. In "zoom in near end" a 500-record window would pass
    // record 1000 and ends there instead. In "zoom in refused" the listing spans 299, and twice
    // that is not below the window's 499.
    const std::vector<ZoomCase> cases = {
        // 1 - 999/4 clipped to 1, last 1 + 499.
        {"zoom in from all", ZoomIn, 1000, {1, 1000}, {1, 20}, 1, true, {1, 500}, "", true},
        // The listing fills half the new window: twice the listing round its middle.
        {"zoom in round listing",
         ZoomIn,
         1000,
         {1, 1000},
         {500, 760},
         500,
         true,
         {240, 760},
         "",
         true},
        // A window past the last record moves back to end there.
        {"zoom in near end", ZoomIn, 1000, {1, 1000}, {980, 999}, 980, true, {501, 1000}, "", true},
        {"zoom in refused",
         ZoomIn,
         1000,
         {1, 500},
         {101, 400},
         101,
         false,
         {1, 500},
         cannotExpand,
         false},
        {"zoom out", ZoomOut, 100, {40, 60}, {45, 55}, 50, true, {30, 70}, "", false},
        {"zoom out held to data", ZoomOut, 100, {5, 80}, {10, 20}, 10, true, {1, 100}, "", false},
        {"zoom out refused",
         ZoomOut,
         100,
         {1, 100},
         {1, 20},
         1,
         false,
         {1, 100},
         loadString(str::CannotZoomAnyMore),
         false},
        {"all data", ShowAllData, 100, {40, 60}, {45, 55}, 50, true, {1, 100}, "", false},
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        doc.unit.RemoveAll();
        hints.clear();
        user.messages.clear();
        doc.SetModifiedFlag(false);
        Fill(c.records);
        hints.clear();
        Show(c.shown, c.listed, c.cursor);

        EXPECT_EQ(c.command(doc), c.done);
        ExpectWindow(c.after);
        // Only a successful zoom in marks the document modified; zooming out and showing all data
        // leave the flag alone.
        EXPECT_EQ(doc.IsModified(), c.modified);
        if (c.message.empty()) {
            EXPECT_TRUE(user.messages.empty());
            // Success sends exactly two hints: ShownWindow with the new cursor record, then
            // BringRecord with the listing's first record and 1.
            EXPECT_EQ(hints,
                      (std::vector<Seen>{{HintKind::ShownWindow, doc.display.cursorRecord, 0},
                                         {HintKind::BringRecord, c.listed.first, 1}}));
        } else {
            // A refusal shows one message and sends no hint.
            EXPECT_EQ(user.messages, std::vector<std::string>{c.message});
            EXPECT_TRUE(hints.empty());
        }
    }
}

TEST_F(DocumentCommandsTest, ZoomEnablingFollowsWindowAndListing) {
    Fill(1000);
    Show({1, 1000}, {1, 20}, 1);
    EXPECT_TRUE(CanZoomIn(doc));
    EXPECT_FALSE(CanZoomOut(doc));  // all 1000 records shown
    EXPECT_FALSE(CanShowAllData(doc));
    Show({1, 500}, {101, 350}, 101);  // 2 x 249 = 498 < 499
    EXPECT_TRUE(CanZoomIn(doc));
    EXPECT_TRUE(CanZoomOut(doc));
    EXPECT_TRUE(CanShowAllData(doc));
    Show({1, 500}, {101, 351}, 101);  // the listing fills half the window
    EXPECT_FALSE(CanZoomIn(doc));
}

// --- beginning and end ------------------------------------------------------------------

struct MoveCase {
    const char* name;
    bool toEnd;
    Window shown;
    int recordsPerLine;
    Window after;
    int cursor;
    Seen hint;
};

// Each case starts with the listing 40..59 and cursor 45. The window keeps its width of 21 and
// moves only when the target record falls outside it.
TEST_F(DocumentCommandsTest, BeginningAndEndMoveListingAndWindow) {
    const std::vector<MoveCase> cases = {
        {"beginning moves window", false, {40, 60}, 1, {1, 21}, 1, {HintKind::BringRecord, 1, 0}},
        {"beginning keeps window", false, {1, 21}, 1, {1, 21}, 1, {HintKind::BringRecord, 1, 0}},
        // 100 + 1 - 19 + 1 = 83
        {"end moves window", true, {1, 21}, 1, {80, 100}, 83, {HintKind::BringRecord, 83, 1}},
        {"end keeps window", true, {80, 100}, 1, {80, 100}, 83, {HintKind::BringRecord, 83, 1}},
        {"end with 4 per line", true, {1, 21}, 4, {80, 100}, 86, {HintKind::BringRecord, 86, 1}},
    };
    Fill(100);
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.shown, {40, 59}, 45);
        // With 4 records per line the listing's first record at the end is 86 instead of 83.
        doc.display.recordsPerLine = c.recordsPerLine;
        hints.clear();
        EXPECT_TRUE(CanGoToBeginning(doc));
        EXPECT_TRUE(CanGoToEnd(doc));
        EXPECT_TRUE(c.toEnd ? GoToEnd(doc) : GoToBeginning(doc));
        ExpectWindow(c.after);
        EXPECT_EQ(doc.display.cursorRecord, c.cursor);
        EXPECT_EQ(hints, std::vector<Seen>{c.hint});
        if (c.toEnd) {
            // Going to the end puts the cursor on the listing's first record.
            EXPECT_EQ(doc.display.firstListedRecord, c.cursor);
        }
    }
    // The listing 1..100 already covers both ends, so neither command is offered.
    Show({1, 21}, {1, 100}, 1);
    EXPECT_FALSE(CanGoToBeginning(doc));
    EXPECT_FALSE(CanGoToEnd(doc));
}

// --- defined zoom -----------------------------------------------------------------------

struct DefinedZoomCase {
    const char* name;
    Time start;  // seconds after the recording's start
    Time end;
    bool wholeDay;
    bool done;
    Window after;
    std::string message;
};

TEST_F(DocumentCommandsTest, DefinedZoomTakesTheTimesOrRefuses) {
    Fill(2000);  // 33 h 19 min at one minute
    // Seconds from the first to the last record: 1999 intervals of 60 s.
    const Time last = 1999 * 60;
    // A time t seconds after the start falls on record t / 60 + 1, so 600 s and 1800 s give 11 and
    // 31. A whole day spans 1440 records after its start, so 3600 s gives 61..1501, and −600 s
    // ends on 1431 with the start held at 1. Without wholeDay a start before the recording is
    // refused instead.
    const std::vector<DefinedZoomCase> cases = {
        {"between two times", 600, 1800, false, true, {11, 31}, ""},
        {"times entered backwards", 1800, 600, false, true, {11, 31}, ""},
        {"whole day", 3600, 0, true, true, {61, 1501}, ""},
        {"whole day held to the end", last - 3600, 0, true, true, {1940, 2000}, ""},
        // The end is taken from the start as entered, then the start held to the data.
        {"whole day from before the start", -600, 0, true, true, {1, 1431}, ""},
        {"start before the recording",
         -60,
         600,
         false,
         false,
         {1, 2000},
         loadString(str::StartTimeOutsideData)},
        {"start after the recording",
         last + 60,
         last + 120,
         false,
         false,
         {1, 2000},
         loadString(str::StartTimeOutsideData)},
        {"whole day after the recording",
         last + 60,
         0,
         true,
         false,
         {1, 2000},
         loadString(str::StartTimeOutsideData)},
        {"end after the recording",
         600,
         last + 60,
         false,
         false,
         {1, 2000},
         loadString(str::EndTimeOutsideData)},
    };
    for (const DefinedZoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the whole recording shown and the listing 1..20.
        Show({1, 2000}, {1, 20}, 1);
        hints.clear();
        user.messages.clear();
        doc.SetModifiedFlag(false);
        ASSERT_TRUE(CanDefineZoom(doc));
        EXPECT_EQ(DefinedZoom(doc, kStart + c.start, kStart + c.end, c.wholeDay), c.done);
        ExpectWindow(c.after);
        // A defined zoom marks the document modified exactly when it succeeds.
        EXPECT_EQ(doc.IsModified(), c.done);
        if (c.done) {
            EXPECT_TRUE(user.messages.empty());
            EXPECT_EQ(doc.display.cursorRecord, c.after.first);
            // Success puts the cursor on the new window's first record and sends ShownWindow for
            // it, then BringRecord 1, 1.
            EXPECT_EQ(hints, (std::vector<Seen>{{HintKind::ShownWindow, c.after.first, 0},
                                                {HintKind::BringRecord, 1, 1}}));
        } else {
            EXPECT_EQ(user.messages, std::vector<std::string>{c.message});
            EXPECT_TRUE(hints.empty());
        }
    }
}

TEST_F(DocumentCommandsTest, DefinedZoomRefusedWhenTheListingFillsHalfTheWindow) {
    Fill(100);
    Show({1, 40}, {1, 21}, 1);  // 2 x 20 >= 39
    EXPECT_FALSE(CanDefineZoom(doc));
    // CanDefineZoom itself tells the user why, with the message ZoomIn gives when the listing
    // fills half the window.
    EXPECT_EQ(user.messages, std::vector<std::string>{loadString(str::CannotExpandGraph)});
}

// --- moving to a time and keeping the listing in the window ----------------------------------

TEST_F(DocumentCommandsTest, MoveToTimeKeepsTheListingFullAndCentresTheWindow) {
    Fill(100);
    // Record 91 would leave the 20-row listing short: back to 81, outside 1..21.
    Show({1, 21}, {1, 20}, 1);
    MoveToTime(doc, TimeOf(91));
    EXPECT_EQ(doc.display.cursorRecord, 81);
    // The 21-record window is centred on the new cursor: 81 − 10 to 81 + 10.
    ExpectWindow({71, 91});
    EXPECT_EQ(hints, (std::vector<Seen>{{HintKind::BringRecord, 81, 0}}));

    hints.clear();
    Show({1, 21}, {1, 20}, 1);
    MoveToTime(doc, TimeOf(11));
    EXPECT_EQ(doc.display.cursorRecord, 11);
    // Record 11 already lies in 1..21, so the window stays and only BringRecord is sent.
    ExpectWindow({1, 21});
    EXPECT_EQ(hints, (std::vector<Seen>{{HintKind::BringRecord, 11, 0}}));
}

struct KeepCase {
    const char* name;
    Window shown;
    Window listed;
    bool live;
    Window after;
    bool shifted;
};

TEST_F(DocumentCommandsTest, KeepsTheListingInsideTheWindow) {
    // In the cases the window keeps its width of 21 or 9 records and never starts before record 1.
    // It never ends past record 100 unless the unit is live, where 93..101 is allowed; a listing
    // after the window moves its start to the listing's first record.
    const std::vector<KeepCase> cases = {
        {"listing before window", {41, 61}, {30, 49}, false, {32, 52}, true},
        {"listing after window", {41, 61}, {50, 69}, false, {50, 70}, true},
        {"listing inside", {41, 61}, {45, 55}, false, {41, 61}, false},
        {"held at record 1", {5, 25}, {1, 3}, false, {1, 21}, true},
        {"held at the last record", {90, 98}, {95, 100}, false, {92, 100}, true},
        {"live may run past the end", {90, 98}, {95, 100}, true, {93, 101}, true},
    };
    Fill(100);
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cursor sits on the listing's first record in each case.
        Show(c.shown, c.listed, c.listed.first);
        doc.unit.live = c.live ? 1 : 0;
        // Cleared before each call because a set flag keeps the window where it is, as the check
        // after the loop shows.
        doc.display.windowShifted = 0;
        KeepListingInWindow(doc);
        ExpectWindow(c.after);
        EXPECT_EQ(doc.display.windowShifted != 0, c.shifted);
    }
    // Until the views have redrawn, a shifted window stays where it is.
    doc.unit.live = 0;
    Show({41, 61}, {30, 49}, 30);
    doc.display.windowShifted = 1;
    KeepListingInWindow(doc);
    ExpectWindow({41, 61});
}

// --- zones and channels --------------------------------------------------------------------

struct ZoneCase {
    const char* name;
    std::vector<int> zones;
    int from;
    int to;
    int scaleChannel;  // list position of the new scale channel
};

TEST_F(DocumentCommandsTest, ChangeZoneGoesToTheNextZoneWithChannels) {
    // Zones are visited cyclically and zones without channels are skipped: from 10 the next zone
    // is 0, from 1 it is 3, and from 3 it wraps to 1. The new scale channel is the first channel
    // of the new zone in list order.
    const std::vector<ZoneCase> cases = {
        {"wraps from 10 to 0", {1, 10, 0}, 10, 0, 2},
        {"skips empty zones", {1, 1, 3}, 1, 3, 2},
        {"wraps round to the start", {1, 1, 3}, 3, 1, 0},
        {"from a zone without channels", {4}, 7, 4, 0},
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        doc.unit.RemoveAll();
        Fill(10, c.zones);
        doc.display.currentZone = c.from;
        doc.display.ClearShownCounts();
        hints.clear();
        EXPECT_TRUE(CanChangeZone(doc));
        EXPECT_TRUE(ChangeZone(doc));
        EXPECT_EQ(doc.display.currentZone, c.to);
        EXPECT_EQ(doc.display.scaleSensor, &doc.unit.at(static_cast<std::size_t>(c.scaleChannel)));
        EXPECT_EQ(hints, std::vector<Seen>{kPlain});
    }
}

TEST_F(DocumentCommandsTest, ChangeZoneNeedsAnotherZoneOrAnEmptyOne) {
    Fill(10, {2, 2});
    doc.display.currentZone = 2;
    doc.display.ClearShownCounts();
    // Every channel lies in the current zone 2, so no other zone is offered.
    EXPECT_FALSE(CanChangeZone(doc));
    // A unit without channels has no zone to go to, and the command comes back.
    doc.unit.RemoveAll();
    doc.display.scaleSensor = nullptr;
    doc.display.ClearShownCounts();
    EXPECT_TRUE(CanChangeZone(doc));
    EXPECT_FALSE(ChangeZone(doc));
}

TEST_F(DocumentCommandsTest, ShownChannelsAreVisitedInListOrderCyclically) {
    // Zone 1 holds channels 0, 2 and 3; channel 1 lies in zone 2 and every lookup passes over it.
    Fill(10, {1, 2, 1, 1});
    Sensor* ch[4] = {&doc.unit.at(0), &doc.unit.at(1), &doc.unit.at(2), &doc.unit.at(3)};
    EXPECT_EQ(FirstShownChannel(doc), ch[0]);
    // Given a channel, FirstShownChannel returns the first shown channel from that one on, here
    // skipping channel 1.
    EXPECT_EQ(FirstShownChannel(doc, ch[1]), ch[2]);
    EXPECT_EQ(NextShownChannel(doc, ch[0]), ch[2]);
    // Next and previous wrap round the ends of the channel list.
    EXPECT_EQ(NextShownChannel(doc, ch[3]), ch[0]);
    EXPECT_EQ(PreviousShownChannel(doc, ch[0]), ch[3]);
    EXPECT_EQ(PreviousShownChannel(doc, ch[2]), ch[0]);
    EXPECT_EQ(ShownChannelsFrom(doc, ch[2]), (std::vector<Sensor*>{ch[2], ch[3], ch[0]}));
    doc.display.currentZone = 5;
    // With no channel in zone 5 the lookups give nullptr and an empty list.
    EXPECT_EQ(FirstShownChannel(doc), nullptr);
    EXPECT_EQ(NextShownChannel(doc, ch[0]), nullptr);
    EXPECT_TRUE(ShownChannelsFrom(doc, nullptr).empty());
}

TEST_F(DocumentCommandsTest, ChannelSelectionIsTakenOverAndCountedAgain) {
    Fill(10, {1, 1, 1});
    EXPECT_EQ(doc.display.ShownCount(doc.unit), 3);
    std::vector<Sensor> copies;
    for (std::size_t i = 0; i < doc.unit.size(); ++i) copies.push_back(doc.unit.at(i));
    copies[0].zone = 2;
    copies[1].alarmDelay = 45;
    copies[2].colour = 0x00FF00;
    hints.clear();
    // The edited copies are written back field by field, and the shown count is taken again: 2
    // once channel 0 moved to zone 2. The scale channel, which left the zone, is replaced by the
    // first channel still shown.
    TakeOverChannelSelection(doc, copies);
    EXPECT_EQ(doc.unit.at(0).zone, 2);
    EXPECT_EQ(doc.unit.at(1).alarmDelay, 45);
    EXPECT_EQ(doc.unit.at(2).colour, 0x00FF00u);
    EXPECT_EQ(doc.display.ShownCount(doc.unit), 2);
    EXPECT_EQ(doc.display.scaleSensor, &doc.unit.at(1));  // the old one left the zone
    EXPECT_EQ(hints, std::vector<Seen>{kPlain});
}

// --- records per line -------------------------------------------------------------------

struct PerLineCase {
    // Records per line asked for.
    int perLine;
    int records;
    // Channels in zone 1, the current zone; the rest of the nine lie in zone 2.
    int shown;
    bool offered;
};

TEST_F(DocumentCommandsTest, RecordsPerLineOfferedByRecordsAndShownChannels) {
    // A choice needs both enough records and few enough shown channels. 2 per line needs more than
    // 20 records and at most 8 channels, 4 more than 100 and at most 4, and 8 more than 160 and
    // exactly one. 3 is refused even with 300 records and one channel.
    const std::vector<PerLineCase> cases = {
        {1, 1, 9, true},     {2, 21, 8, true},    {2, 20, 8, false},   {2, 21, 9, false},
        {4, 101, 4, true},   {4, 100, 4, false},  {4, 101, 5, false},  {5, 101, 3, true},
        {5, 101, 4, false},  {8, 161, 1, true},   {8, 160, 1, false},  {8, 161, 2, false},
        {10, 201, 1, true},  {10, 201, 0, false}, {10, 200, 1, false}, {12, 241, 1, true},
        {12, 240, 1, false}, {12, 241, 2, false}, {12, 241, 0, false}, {3, 300, 1, false},
    };
    for (const PerLineCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.perLine << " per line, " << c.records << " records, "
                                          << c.shown << " shown");
        doc.unit.RemoveAll();
        std::vector<int> zones(9, 2);
        for (int i = 0; i < c.shown; ++i) zones[static_cast<std::size_t>(i)] = 1;
        Fill(c.records, zones);
        EXPECT_EQ(CanSetRecordsPerLine(doc, c.perLine), c.offered);
    }
}

TEST_F(DocumentCommandsTest, RecordsPerLineRelaysTheListingAtTheCursor) {
    Fill(300);
    doc.pointViewsAt(50);
    doc.SetModifiedFlag(false);
    SetRecordsPerLine(doc, 4);
    EXPECT_EQ(doc.display.recordsPerLine, 4);
    EXPECT_EQ(doc.display.cursorRecord, 50);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(hints, (std::vector<Seen>{{HintKind::ListingLayout, 0, 0},
                                        {HintKind::ListingRecord, 12, 0}}));

    hints.clear();
    SetRecordsPerLine(doc, 0);  // not a choice: nothing happens
    EXPECT_EQ(doc.display.recordsPerLine, 4);
    EXPECT_TRUE(hints.empty());
}

// --- display settings and their hints ------------------------------------------------------

struct SettingCase {
    const char* name;
    std::function<void(Logdata&, Settings&)> command;
    std::vector<Seen> hints;
    bool modified;
    // The check that the command took effect, run on the document and settings afterwards.
    std::function<bool(const Logdata&, const Settings&)> changed;
};

TEST_F(DocumentCommandsTest, DisplaySettingsChangeAndTellTheViews) {
    // The cases run in order on one document and one Settings, so each depends on the one before.
    // Grid off follows grid on, the out-of-range width still finds the 3 set before, and record
    // numbers go off and then on. Only the line width marks the document modified.
    const std::vector<SettingCase> cases = {
        {"grid on",
         [](Logdata& d, Settings&) { ToggleGrid(d, false); },
         {{HintKind::Grid, 1, 0}},
         false,
         [](const Logdata& d, const Settings&) { return d.display.showGrid != 0; }},
        {"grid off",
         [](Logdata& d, Settings&) { ToggleGrid(d, true); },
         {{HintKind::Grid, 1, 0}},
         false,
         [](const Logdata& d, const Settings&) { return d.display.showGrid == 0; }},
        {"line width",
         [](Logdata& d, Settings&) { SetLineWidth(d, 3); },
         {kPlain},
         true,
         [](const Logdata& d, const Settings&) { return d.display.lineWidth == 3; }},
        {"line width out of range",
         [](Logdata& d, Settings&) { SetLineWidth(d, 6); },
         {},
         false,
         [](const Logdata& d, const Settings&) { return d.display.lineWidth == 3; }},
        {"scaling",
         [](Logdata& d, Settings&) { RequestScalingDialog(d); },
         {{HintKind::ScalingDialog, 0, 0}},
         false,
         [](const Logdata&, const Settings&) { return true; }},
        {"record numbers off",
         [](Logdata& d, Settings& s) { ToggleRecordNumbers(d, s); },
         {{HintKind::ListingLayout, 0, 0}},
         false,
         [](const Logdata&, const Settings& s) { return s.recordNumbersWanted == 0; }},
        {"record numbers on",
         [](Logdata& d, Settings& s) { ToggleRecordNumbers(d, s); },
         {{HintKind::ListingLayout, 0, 0}},
         false,
         [](const Logdata&, const Settings& s) { return s.recordNumbersWanted == 1; }},
        {"show both",
         [](Logdata& d, Settings&) { SetSimulationMode(d, 2); },
         {kPlain},
         false,
         [](const Logdata& d, const Settings&) { return d.unit.simulationMode == 2; }},
    };
    Fill(10);
    // recordNumbersWanted lives in Settings, so ToggleRecordNumbers changes it outside the
    // document.
    Settings settings;
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.name);
        hints.clear();
        doc.SetModifiedFlag(false);
        c.command(doc, settings);
        EXPECT_EQ(hints, c.hints);
        EXPECT_EQ(doc.IsModified(), c.modified);
        EXPECT_TRUE(c.changed(doc, settings));
    }
}

TEST_F(DocumentCommandsTest, TheGridToggleRestartsTheReceptionCountWhileRecordingLive) {
    Fill(10, {1, 1});
    for (std::size_t i = 0; i < 2; ++i) {
        doc.unit.at(i).receivedReadings = 5;
        doc.unit.at(i).emptyIntervals = 2;
    }
    // Called with false the grid goes on and the reception counts stay. Called with true it goes
    // off, and every channel's received readings and empty intervals restart at 0.
    ToggleGrid(doc, false);
    EXPECT_EQ(doc.unit.at(1).receivedReadings, 5u);
    EXPECT_EQ(doc.unit.at(1).emptyIntervals, 2u);
    ToggleGrid(doc, true);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(doc.unit.at(i).receivedReadings, 0u);
        EXPECT_EQ(doc.unit.at(i).emptyIntervals, 0u);
    }
}

TEST_F(DocumentCommandsTest, SimulationStepCyclesAndNamesTheNewMode) {
    Fill(10);
    // Each step moves simulationMode from 0 to 1 to 2 and back to 0. It returns the loaded text
    // that names the new mode and sends one plain hint.
    const std::vector<std::pair<int, int>> steps = {
        {1, str::ShowSimulationOnly}, {2, str::ShowSimAndOriginal}, {0, str::ShowOriginalValues}};
    for (const auto& [mode, text] : steps) {
        hints.clear();
        EXPECT_EQ(StepSimulationMode(doc), loadString(text));
        EXPECT_EQ(doc.unit.simulationMode, mode);
        EXPECT_EQ(hints, std::vector<Seen>{kPlain});
    }
    doc.unit.simulationMode = 3;  // a file's other mode: the step starts again at 0
    EXPECT_EQ(StepSimulationMode(doc), loadString(str::ShowOriginalValues));
    EXPECT_EQ(doc.unit.simulationMode, 0);
}

}  // namespace
}  // namespace vantor
