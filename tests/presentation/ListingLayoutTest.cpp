/*
 * Checks the listing view end to end. It covers the width of the record-number column, whole
 * screens compared with golden text, paper layout, reading colours, the order of channel columns,
 * blank windows, vertical and sideways scrolling, reactions to hints from other views, and mouse
 * look-ups. The fixture builds a Logdata from a list of channel types and a code function.
 * ComposeListingScreen both returns lines and writes display fields back into the doc (cursor,
 * first and last listed record, listed rows), so tests point the views at a record before
 * composing. ListingLayout is used directly when a test needs single header or data rows.
 */
#include "presentation/ListingLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/User.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "presentation/ListingScroll.h"
#include "sensors/Sensor.h"
#include "shell/TimeZone.h"

namespace vantor {
namespace {

constexpr Time kStart = 1772409420;  // 2026-03-01 23:57:00 UTC
constexpr int kTemperature = 1;      // tenths of a degree, code = value + 1000
constexpr int kHumidity = 10;
constexpr int kCount = 13;           // whole numbers, code = value + 10
constexpr int kPT100 = 15;

class ListingTest : public ::testing::Test {
protected:
    // Channels of the given types, all in zone 1, and `count` records whose code of
    // channel c in record r is `code(c, r)`.
    template <typename CodeOf>
    void Fill(const std::vector<int>& types, int count, CodeOf code, int interval = 60) {
        // Records are 60 seconds apart unless a test passes another interval.
        test::FillByCode(doc, types, count, code, kStart, interval);
    }

    // Counts: channel c reads 100 x (c + 1) + r in record r.
    void FillCounts(int channels, int count) {
        Fill(std::vector<int>(static_cast<std::size_t>(channels), kCount), count,
             [](int c, int r) { return static_cast<ReadingCode>(100 * (c + 1) + r + 10); });
    }

    std::vector<std::string> Texts(const ListingScreen& screen) {
        std::vector<std::string> texts;
        // Flattens each line's runs into one string so whole screens compare as text.
        for (const ListingLine& line : screen.lines) texts.push_back(ListingLineText(line));
        return texts;
    }

    TimeZone zone{"UTC"};
    FixedClock clock{kStart};
    RecordingUser user;
    Logdata doc{clock, user};
    ListingOptions options;
};

// --- the record-number column --------------------------------------------------------

struct WidthCase {
    // Whether record numbers are listed at all.
    bool numbers;
    int records;
    int width;
};

TEST_F(ListingTest, RecordNumberColumnGrowsWithTheRecordCount) {
    // Without numbers the field stays 3 wide at any count. With numbers it is 6 up to 999 records,
    // 7 from 1000 to 9999, and 8 from 10000.
    const WidthCase cases[] = {
        {false, 950, 3}, {false, 20000, 3}, {true, 5, 6},     {true, 950, 6},
        {true, 999, 6},  {true, 1000, 7},   {true, 9999, 7},  {true, 10000, 8},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.numbers << " " << c.records);
        EXPECT_EQ(RecordNumberWidth(c.numbers, c.records), c.width);
    }
}

TEST_F(ListingTest, HeaderAndRecordFieldFollowTheWidth) {
    FillCounts(1, 950);
    doc.pointViewsAt(948);
    // Asking for 5 rows at record 948 of 950 yields only the header and three records. Lines are
    // never padded past the data.
    ListingScreen screen = ComposeListingScreen(doc, options, 5, false, 1);
    ASSERT_EQ(screen.lines.size(), 4u);  // the header and records 948 to 950
    EXPECT_EQ(screen.recordNumberWidth, 6);
    EXPECT_EQ(screen.lines[0].runs[0].text, " #  ");
    // " 948", padded to 6 and a space; the time starts at character 6.
    EXPECT_EQ(screen.lines[1].runs[0].text, " 948    ");
    EXPECT_EQ(screen.lines[1].runs[1].x, 6);

    // Turning numbers off shrinks the header field to 2 characters and the record field to 3
    // blanks, so the time moves from x = 6 to x = 3.
    options.recordNumbers = false;
    doc.pointViewsAt(948);
    screen = ComposeListingScreen(doc, options, 5, false, 1);
    EXPECT_EQ(screen.lines[0].runs[0].text, "  ");
    EXPECT_EQ(screen.lines[1].runs[0].text, "   ");
    EXPECT_EQ(screen.lines[1].runs[1].x, 3);
}

TEST_F(ListingTest, TenThousandRecordsWidenTheRecordField) {
    FillCounts(1, 10000);
    EXPECT_EQ(doc.display.recordsPerLine, 4);  // a long recording of one channel starts at four
    // A single reading per line makes the 9999th and 10000th records take a row each.
    doc.display.recordsPerLine = 1;
    doc.pointViewsAt(9999);
    const ListingScreen screen = ComposeListingScreen(doc, options, 4, false, 1);
    EXPECT_EQ(screen.recordNumberWidth, 8);
    ASSERT_EQ(screen.lines.size(), 3u);
    // Record 10000 falls 9999 minutes after 23:57, which is 6 days 22:39 later, so its time reads
    // 22:36.
    EXPECT_EQ(ListingLineText(screen.lines[2]).substr(0, 13), " 10000  22:36");
    // The channel label sits 12 characters after the record field on both rows.
    EXPECT_EQ(screen.columnLeft.front(), 8 + 12);
}

// --- the golden listing --------------------------------------------------------------

TEST_F(ListingTest, SmallRecordingListsAsGolden) {
    Fill({kTemperature, kHumidity}, 4, [](int c, int r) {
        // Code 0 lists as "****". Code 990 is 10 tenths below zero and lists as "- 1.0". Humidity
        // uses the same +1000 tenths, so 1450 reads 45.0.
        static const ReadingCode codes[4][2] = {{1025, 1450}, {1095, 1460}, {0, 1470}, {990, 1480}};
        return codes[r - 1][c];
    });
    // The note is attached to record 2 and printed after its readings.
    doc.notes.SetNote(2, "Door open", CNote::kNoLevel);
    doc.pointViewsAt(1);

    const ListingScreen screen = ComposeListingScreen(doc, options, 20, false, 1);

    const std::vector<std::string> expected = {
        " # 01 Mar 2026      1      2",
        " 1    23:57         2.5   45.0",
        " 2    23:58         9.5   46.0  Door open",
        " 3    23:59        ****   47.0",
        "   02 Mar 2026      1      2",
        " 4    00:00       - 1.0   48.0",
    };
    EXPECT_EQ(Texts(screen), expected);
    // The day change before record 4 inserts a header at row 4, which pushes record 4 to row 5.
    EXPECT_EQ(screen.lines[4].kind, ListingLine::Kind::Header);
    EXPECT_EQ(screen.lines[4].row, 4);
    EXPECT_EQ(screen.lines[5].row, 5);
    EXPECT_TRUE(screen.lines.back().endOfData);
    // The paint leaves the cursor on the first listed record and notes what it listed.
    EXPECT_EQ(doc.display.cursorRecord, 1);
    EXPECT_EQ(doc.display.firstListedRecord, 1);
    // lastListedRecord is one past record 4, the last record, because the listing reached the end
    // of the data. listedRows is the row count asked for, not the count of lines produced.
    EXPECT_EQ(doc.display.lastListedRecord, 5);
    EXPECT_EQ(doc.display.listedRows, 20);
}

TEST_F(ListingTest, FirstPaintShowsTheEndOfTheData) {
    FillCounts(1, 50);
    // Passing true for a first paint lists the last records that fit rather than starting at the
    // cursor.
    const ListingScreen screen = ComposeListingScreen(doc, options, 11, true, 1);
    // Rows 1..10 hold records 41..50; the last data line ends the data.
    ASSERT_EQ(screen.lines.size(), 11u);
    EXPECT_EQ(screen.lines[1].record, 41);
    EXPECT_EQ(screen.lines.back().record, 50);
    EXPECT_EQ(screen.lines.back().row, 10);
    EXPECT_EQ(doc.display.firstListedRecord, 41);
    // As with the golden listing, the end of data leaves lastListedRecord at 51, one past the last
    // record.
    EXPECT_EQ(doc.display.lastListedRecord, 51);
    EXPECT_EQ(doc.display.cursorRecord, 41);
}

// --- several records per line --------------------------------------------------------

TEST_F(ListingTest, FourRecordsPerLineGiveEachChannelItsOwnRun) {
    FillCounts(3, 10);
    doc.display.recordsPerLine = 4;
    doc.pointViewsAt(1);
    options.recordNumbers = false;

    // With four readings a line, the lines start at records 1, 5 and 9. Each start is four minutes
    // after the one before, so record 5 reads 00:01 on the next day.
    const ListingScreen screen = ComposeListingScreen(doc, options, 10, false, 1);

    const std::vector<std::string> expected = {
        "01 Mar 2026      1                           2                           3",
        "   23:57         101    102    103    104    201    202    203    204    301    302    303    304",
        "   00:01         105    106    107    108    205    206    207    208    305    306    307    308",
        "   00:05         109    110  End of data",
    };
    // The third line crosses the day: its header comes first.
    ASSERT_EQ(screen.lines.size(), 5u);
    EXPECT_EQ(ListingLineText(screen.lines[0]), expected[0]);
    EXPECT_EQ(ListingLineText(screen.lines[1]), expected[1]);
    EXPECT_EQ(screen.lines[2].kind, ListingLine::Kind::Header);
    EXPECT_EQ(ListingLineText(screen.lines[3]), expected[2]);
    EXPECT_EQ(ListingLineText(screen.lines[4]), expected[3]);
    EXPECT_EQ(screen.lines[1].record, 1);
    EXPECT_EQ(screen.lines[3].record, 5);
    EXPECT_EQ(screen.lines[4].record, 9);
    EXPECT_TRUE(screen.lines[4].endOfData);
    // Columns are four readings wide.
    EXPECT_EQ(screen.columnLeft, (std::vector<int>{15, 43, 71, 99}));
}

TEST_F(ListingTest, PaperWritesTheDateAsAColumnOnTheFirstLineOfEachDay) {
    FillCounts(1, 4);  // 23:57 .. 00:00
    doc.pointViewsAt(1);
    options.paper = true;
    ListingLayout layout(doc, options, doc.viewCursor());
    // The header's date field is 29 wide on paper, the date and time columns 13 each.
    EXPECT_EQ(layout.columnLeft().front(), 3 + 29);
    std::vector<std::string> texts;
    // On paper, rows 3 to 6 return records 1 to 4. The date is written only on the first record of
    // each day.
    for (int row = 3; row <= 6; ++row) texts.push_back(ListingLineText(layout.DataLine(row)));
    const std::vector<std::string> expected = {
        " 1    01 Mar 2026  23:57          101",
        " 2                 23:58          102",
        " 3                 23:59          103",
        " 4    02 Mar 2026  00:00          104",
    };
    EXPECT_EQ(texts, expected);
}

// --- colours -------------------------------------------------------------------------

struct ColourCase {
    int showLimits;
    ReadingCode code;  // temperature, limits 0.0 .. 8.0
    std::uint32_t colour;
};

TEST_F(ListingTest, ValuesOutsideTheLimitsAreRedOrBlueOnlyWithShowLimits) {
    const ColourCase cases[] = {
        {1, 1081, kListingRed},    // 8.1
        {1, 1080, kListingBlack},  // 8.0, on the limit
        {1, 999, kListingBlue},    // -0.1
        {1, 1000, kListingBlack},  // 0.0
        {0, 1081, kListingBlack},  {0, 999, kListingBlack},
        {1, 0, kListingBlack},      // no signal is no reading
        {1, 65001, kListingBlack},  // above range
    };
    test::AddChannels(doc.unit, {kTemperature});
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.showLimits << " " << c.code);
        // Each case refills the doc with one record holding just this code.
        test::FillRecords(doc, {{c.code}}, kStart, 60);
        doc.unit.showLimits = c.showLimits;
        ListingLayout layout(doc, options, doc.viewCursor());
        const ListingLine line = layout.DataLine(1);
        // The runs are record field, time and the one reading, so run 2 carries the reading's
        // colour.
        ASSERT_EQ(line.runs.size(), 3u);
        EXPECT_EQ(line.runs[2].colour, c.colour);
    }
}

TEST_F(ListingTest, HeaderLabelsTakeTheChannelColourExceptOnAMonochromePrinter) {
    FillCounts(2, 3);
    doc.unit.at(1).colour = 0x00FF00;
    ListingLayout screen(doc, options, doc.viewCursor());
    // Run 3 of the header takes the colour set on the second channel.
    EXPECT_EQ(screen.HeaderRow(0).runs[3].colour, 0x00FF00u);
    options.paper = true;
    options.monochrome = true;
    ListingLayout paper(doc, options, doc.viewCursor());
    EXPECT_EQ(paper.HeaderRow(0).runs[3].colour, kListingBlack);
}

// --- columns -------------------------------------------------------------------------

TEST_F(ListingTest, PT100ColumnIsOneCharacterWiderPerReading) {
    // Code 22000 on the PT100 channel lists as " 20.00 ". Its readings are 8 characters wide
    // against 7 for temperature.
    Fill({kPT100, kTemperature}, 4, [](int c, int) { return static_cast<ReadingCode>(c == 0 ? 22000 : 1020); });
    for (const int perLine : {1, 2}) {
        SCOPED_TRACE(perLine);
        doc.display.recordsPerLine = perLine;
        doc.pointViewsAt(1);
        ListingLayout layout(doc, options, doc.viewCursor());
        const std::vector<int>& left = layout.columnLeft();
        EXPECT_EQ(left[1] - left[0], 8 * perLine);
        EXPECT_EQ(left[2] - left[1], 7 * perLine);
        const ListingLine line = layout.DataLine(1);
        // The temperature's first reading starts where its label does.
        EXPECT_EQ(line.runs[2 + perLine].x, left[1]);
        EXPECT_EQ(line.runs[2].text, " 20.00 ");
    }
}

TEST_F(ListingTest, ColumnsStartAtTheScaleChannelAndWrapRoundTheZone) {
    FillCounts(4, 2);
    doc.unit.at(2).zone = 2;
    doc.display.scaleSensor = &doc.unit.at(1);
    const std::vector<Sensor*> order = ListingChannels(doc, doc.display.scaleSensor);
    // Channel index 2 lies in zone 2 and is skipped. The order starts at the scale channel 1, goes
    // on to 3, and wraps to 0.
    EXPECT_EQ(order, (std::vector<Sensor*>{&doc.unit.at(1), &doc.unit.at(3), &doc.unit.at(0)}));
    // A scale channel of another zone: the zone's next channel after it comes first.
    doc.display.scaleSensor = &doc.unit.at(2);
    EXPECT_EQ(ListingChannels(doc, doc.display.scaleSensor),
              (std::vector<Sensor*>{&doc.unit.at(3), &doc.unit.at(0), &doc.unit.at(1)}));
}

// --- blank windows -------------------------------------------------------------------

TEST_F(ListingTest, WindowWithoutLinesSaysWhy) {
    FillCounts(1, 3);
    // No channel is in zone 4.
    doc.display.currentZone = 4;
    ListingScreen screen = ComposeListingScreen(doc, options, 10, false, 1);
    EXPECT_EQ(screen.blank, ListingBlank::NoChannels);
    EXPECT_EQ(screen.message, "There are no channels in this zone");

    doc.display.currentZone = 1;
    // A last argument of -1 gives a hidden window with no lines. With records present it carries
    // no message.
    screen = ComposeListingScreen(doc, options, 10, false, -1);
    EXPECT_EQ(screen.blank, ListingBlank::Hidden);
    EXPECT_TRUE(screen.lines.empty());

    test::FillRecords(doc, {}, kStart, 60);
    // Once the records are emptied and the unit is live, the same call asks the user to wait
    // instead.
    doc.unit.live = 1;
    screen = ComposeListingScreen(doc, options, 10, false, -1);
    EXPECT_EQ(screen.blank, ListingBlank::PleaseWait);
    EXPECT_EQ(screen.message, "Please wait...");
}

// --- scrolling -----------------------------------------------------------------------

struct ScrollCase {
    const char* name;
    int records;
    int perLine;
    int cursor;
    // The last listed record is set to cursor + listWindow. A window of 0 means nothing more is
    // listed.
    int listWindow;
    ScrollCode code;
    int position;
    int expected;
};

TEST_F(ListingTest, VerticalScrollMovesTheFirstListedRecord) {
    const int lastRow = 11;
    const ScrollCase cases[] = {
        {"line up from the second record", 50, 1, 2, 10, ScrollCode::LineUp, 0, 1},
        {"line up from the first record", 50, 1, 1, 10, ScrollCode::LineUp, 0, 1},
        {"line up moves one more when all were there", 50, 1, 10, 10, ScrollCode::LineUp, 0, 8},
        {"line up at four a line", 50, 4, 10, 40, ScrollCode::LineUp, 0, 5},
        {"line up at four a line near the start", 50, 4, 3, 40, ScrollCode::LineUp, 0, 1},
        {"line down", 50, 1, 5, 10, ScrollCode::LineDown, 0, 6},
        {"line down with the end listed", 50, 1, 41, 10, ScrollCode::LineDown, 0, 42},
        {"line down at the end of the data", 50, 1, 51, 0, ScrollCode::LineDown, 0, 51},
        {"line down when the listing runs past the end", 50, 1, 45, 10, ScrollCode::LineDown, 0,
         45},
        {"page up", 50, 1, 30, 10, ScrollCode::PageUp, 0, 21},
        {"page up at the start", 50, 1, 5, 10, ScrollCode::PageUp, 0, 1},
        {"page up at four a line", 50, 4, 30, 40, ScrollCode::PageUp, 0, 24},
        {"page down", 50, 1, 20, 10, ScrollCode::PageDown, 0, 29},
        {"page down near the end", 50, 1, 45, 10, ScrollCode::PageDown, 0, 49},
        {"thumb", 50, 1, 45, 10, ScrollCode::ThumbTrack, 7, 7},
        {"thumb past the end", 50, 1, 45, 10, ScrollCode::ThumbPosition, 70, 50},
        {"top is not a listing scroll", 50, 1, 45, 10, ScrollCode::Top, 0, 45},
    };
    FillCounts(1, 50);
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        doc.display.recordsPerLine = c.perLine;
        RecordCursor at(doc);
        at.SeekRecord(c.cursor);
        // A cursor past the last record is reached by seeking the last record and advancing one.
        if (c.cursor > doc.recordCount) at.Advance(1);  // the position after the last record
        doc.pointViewsAt(at);
        // The listed window is set after pointing the views, because a scroll works from both the
        // cursor and what was listed.
        doc.display.firstListedRecord = c.cursor;
        doc.display.lastListedRecord = c.cursor + c.listWindow;
        ScrollListingVertically(doc, c.code, c.position, lastRow);
        EXPECT_EQ(doc.display.cursorRecord, c.expected);
    }
}

TEST_F(ListingTest, PageUpInAOneRowWindowStaysPut) {
    FillCounts(1, 50);
    doc.pointViewsAt(30);
    // With a last row of 1, page up and page down both leave the cursor at 30.
    ScrollListingVertically(doc, ScrollCode::PageUp, 0, 1);
    EXPECT_EQ(doc.display.cursorRecord, 30);
    ScrollListingVertically(doc, ScrollCode::PageDown, 0, 1);
    EXPECT_EQ(doc.display.cursorRecord, 30);
}

TEST_F(ListingTest, ScrollRangesFollowTheListingAndTheZone) {
    FillCounts(3, 50);
    doc.display.firstListedRecord = 10;
    doc.display.lastListedRecord = 20;
    // 41 matches 50 records minus the listed span of 20 − 10, plus one. The horizontal maximum of
    // 3 is the count of channels in zone 1.
    EXPECT_EQ(VerticalScrollMaximum(doc), 41);
    EXPECT_EQ(HorizontalScrollMaximum(doc), 3);
    doc.display.currentZone = 5;
    // A zone with no channels still gives a maximum of 1.
    EXPECT_EQ(HorizontalScrollMaximum(doc), 1);
}

struct SideCase {
    const char* name;
    int from;
    ScrollCode code;
    int position;
    int to;
    bool typeChanged;
};

TEST_F(ListingTest, SidewaysScrollChangesTheScaleChannel) {
    // Temperature, temperature, humidity in zone 1; a fourth channel in zone 2.
    Fill({kTemperature, kTemperature, kHumidity, kTemperature}, 3,
         [](int, int) { return ReadingCode{1100}; });
    doc.unit.at(3).zone = 2;
    // Positions are channel index + 1, and stepping wraps within zone 1 only, since channel 3 is
    // in zone 2. typeChanged is set whenever the new channel's type differs from the old one's:
    // the two temperatures match, humidity does not.
    const SideCase cases[] = {
        {"line right, same type", 0, ScrollCode::LineDown, 0, 1, false},
        {"page right into humidity", 1, ScrollCode::PageDown, 0, 2, true},
        {"line right wraps", 2, ScrollCode::LineDown, 0, 0, true},
        {"line left wraps", 0, ScrollCode::LineUp, 0, 2, true},
        {"thumb two on", 0, ScrollCode::ThumbPosition, 3, 2, true},
        {"thumb back", 2, ScrollCode::ThumbTrack, 1, 0, true},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.name);
        doc.display.scaleSensor = &doc.unit.at(static_cast<std::size_t>(c.from));
        const SideScroll result = ScrollListingSideways(doc, c.code, c.position);
        EXPECT_TRUE(result.changed);
        EXPECT_EQ(doc.display.scaleSensor, &doc.unit.at(static_cast<std::size_t>(c.to)));
        EXPECT_EQ(result.typeChanged, c.typeChanged);
        EXPECT_EQ(result.position, c.to + 1);
        EXPECT_EQ(HorizontalScrollPosition(doc), c.to + 1);
    }

    // The thumb where it is, the end of a scroll action, an empty zone: nothing moves.
    doc.display.scaleSensor = &doc.unit.at(0);
    // The scale channel 0 already sits at position 1, so this thumb moves nothing.
    EXPECT_FALSE(ScrollListingSideways(doc, ScrollCode::ThumbPosition, 1).changed);
    EXPECT_FALSE(ScrollListingSideways(doc, ScrollCode::End, 0).changed);
    doc.display.currentZone = 7;
    // With zone 7 holding no channels, the scale channel stays on channel 0.
    EXPECT_FALSE(ScrollListingSideways(doc, ScrollCode::LineDown, 0).changed);
    EXPECT_EQ(doc.display.scaleSensor, &doc.unit.at(0));
}

// --- hints ---------------------------------------------------------------------------

TEST_F(ListingTest, HintsMoveTheListingAsTheOtherViewsAsk) {
    FillCounts(1, 50);
    const int lastRow = 11;

    doc.pointViewsAt(20);
    ListingHintReaction reaction =
        ReactToListingHint(doc, {HintKind::ListingRecord, 7, 0}, lastRow);
    EXPECT_EQ(doc.display.firstListedRecord, 7);
    EXPECT_TRUE(reaction.repaint);

    // After a zoom that left the listing running past the end, the cursor comes back
    // and the other views are told where it is.
    doc.pointViewsAt(48);
    doc.display.firstListedRecord = 48;
    doc.display.lastListedRecord = 58;
    // The listing of 48 to 58 runs past record 50, so the cursor returns to 41, where ten rows end
    // at record 50. The other views are then sent a ShownWindow hint starting at 41.
    reaction = ReactToListingHint(doc, {HintKind::BringRecord, 48, 1}, lastRow);
    EXPECT_EQ(doc.display.cursorRecord, 41);
    ASSERT_TRUE(reaction.forward.has_value());
    EXPECT_EQ(reaction.forward->kind, HintKind::ShownWindow);
    EXPECT_EQ(reaction.forward->value1, 41);

    // A live record: the listing follows the end.
    doc.pointViewsAt(3);
    doc.display.firstListedRecord = 3;
    doc.display.lastListedRecord = 13;
    // A live record moves the listing so that its last listed record is the last record, 50, and
    // the cursor goes to 41.
    reaction = ReactToListingHint(doc, {HintKind::LiveRecord, 0, 0}, lastRow);
    EXPECT_EQ(doc.display.lastListedRecord, 50);
    EXPECT_EQ(doc.display.firstListedRecord, 41);
    EXPECT_EQ(doc.display.cursorRecord, 41);
    EXPECT_TRUE(reaction.repaint);

    // The graph scrolled the listing.
    reaction = ReactToListingHint(
        doc, Hint::Scrolled(HintKind::ListingScrolled, ScrollCode::ThumbTrack, 12), lastRow);
    EXPECT_TRUE(reaction.scrolled);
    EXPECT_EQ(doc.display.cursorRecord, 12);

    // Hints about layout and scroll range reset the scroll ranges, clear the hover and repaint. A
    // grid hint changes none of these and leaves the cursor at 12.
    for (const HintKind kind : {HintKind::ListingLayout, HintKind::ScrollRange}) {
        reaction = ReactToListingHint(doc, {kind, 0, 0}, lastRow);
        EXPECT_TRUE(reaction.resetScrollRanges && reaction.clearHover && reaction.repaint);
    }
    reaction = ReactToListingHint(doc, {HintKind::Grid, 1, 0}, lastRow);
    EXPECT_FALSE(reaction.repaint || reaction.resetScrollRanges || reaction.forward);
    EXPECT_EQ(doc.display.cursorRecord, 12);
}

// --- read-out and clicks -------------------------------------------------------------

TEST_F(ListingTest, MouseFindsColumnsAndRows) {
    const std::vector<int> left = {20, 27, 34};
    // Each column runs from just after its left edge up to the next left, and the final entry is
    // only the right edge. So 20 gives −1, 21 to 27 give column 0, 28 to 34 give column 1, and 35
    // gives −1.
    const std::pair<int, int> columns[] = {{5, -1}, {20, -1}, {21, 0}, {27, 0}, {30, 1}, {34, 1}, {35, -1}};
    for (const auto& [x, column] : columns) {
        SCOPED_TRACE(x);
        EXPECT_EQ(ColumnAt(left, x), column);
    }

    // Code 1000 + r gives readings of 0.1 to 0.4.
    Fill({kTemperature}, 4, [](int, int r) { return static_cast<ReadingCode>(1000 + r); });
    doc.unit.at(0).SetName("Freezer");
    EXPECT_EQ(ChannelReadout(doc.unit.at(0)), "Chan   1 Freezer");

    doc.pointViewsAt(2);  // 23:58 .. 00:00 crosses the day at record 4
    const ListingScreen screen = ComposeListingScreen(doc, options, 10, false, 1);
    // Header rows and rows past the last line return 0. Data rows return their record, so the day
    // header at row 3 puts record 4 on row 4.
    EXPECT_EQ(RecordAtRow(screen.lines, 0), 0);
    EXPECT_EQ(RecordAtRow(screen.lines, 1), 2);
    EXPECT_EQ(RecordAtRow(screen.lines, 2), 3);
    EXPECT_EQ(RecordAtRow(screen.lines, 3), 0);  // the day's header
    EXPECT_EQ(RecordAtRow(screen.lines, 4), 4);
    EXPECT_EQ(RecordAtRow(screen.lines, 9), 0);
}

}  // namespace
}  // namespace vantor
