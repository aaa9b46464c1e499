/*
 * Checks Logdata's store of reading codes and the state built on it: a fresh or reset document,
 * the record count and time base from RebuildTimeBase, buffer growth, the live write position,
 * averaged codes for delayed channels, codes added at either end, and display figures derived from
 * the recording. Later tests cover sensor lookup, spans, time formats, cursors kept across walks
 * over the records, and observer notification. Each fixture document runs on a fixed clock and a
 * RecordingUser that collects the messages shown, so a test can check whether a message was given;
 * the clock's now differs from kStart to keep the two apart.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchiveWriter.h"
#include "base/Clock.h"
#include "base/LocalTime.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "model/TextExport.h"

namespace vantor {
namespace {

using test::AddChannels;
using test::FillRecords;
using test::Record;

constexpr Time kNow = 1700000000;
constexpr Time kStart = 1699990000;

class LogdataTest : public ::testing::Test {
protected:
    // Wraps the shared helper so tests give only channel and record counts; the start is always
    // kStart.
    void FillNumbered(int channels, int records, int interval = 60) {
        test::FillNumbered(doc, channels, records, kStart, interval);
    }
    FixedClock clock{kNow};
    RecordingUser user;
    Logdata doc{clock, user};
};

// A new document holds just the end marker in its initial allocation, takes start and end from the
// clock, and uses a 60 second interval.
TEST_F(LogdataTest, StartsAsAnEmptyRecordingOfNow) {
    EXPECT_EQ(doc.allocatedCodes(), Logdata::kInitialCodes);
    EXPECT_EQ(doc.recordCount, 0);
    EXPECT_EQ(doc.startTime, kNow);
    EXPECT_EQ(doc.endTime, kNow);
    EXPECT_EQ(doc.unit.interval, 60);
    ASSERT_EQ(doc.storedCodes().size(), 1u);
    EXPECT_EQ(doc.storedCodes()[0], kEndOfData);
    EXPECT_TRUE(user.messages.empty());
}

// Each setting is first moved off its default, so every expectation proves a reset rather than an
// untouched value. The clock moves too, so the new start must be read from the clock at reset
// time.
TEST_F(LogdataTest, ResetDataForgetsTheRecordingAndItsUnit) {
    FillNumbered(2, 3);
    doc.display.currentZone = 4;
    doc.display.lineWidth = 3;
    doc.display.showGrid = 1;
    doc.display.listedRows = 9;
    doc.fileKind = "csv";
    // Points into the unit that ResetData empties, so the reset must set it back to null.
    doc.display.scaleSensor = &doc.unit.at(0);
    clock.set(kNow + 500);

    doc.ResetData();

    EXPECT_EQ(doc.recordCount, 0);
    EXPECT_EQ(doc.unit.size(), 0u);
    EXPECT_EQ(doc.display.scaleSensor, nullptr);
    EXPECT_EQ(doc.startTime, kNow + 500);
    EXPECT_EQ(doc.endTime, kNow + 500);
    EXPECT_EQ(doc.display.currentZone, 1);
    EXPECT_EQ(doc.display.lineWidth, 1);
    EXPECT_EQ(doc.display.showGrid, 0);
    EXPECT_EQ(doc.display.listedRows, 1);
    EXPECT_EQ(doc.fileKind, "vtd");
    EXPECT_EQ(doc.display.cursorRecord, 1);
    EXPECT_EQ(doc.storedCodes().size(), 1u);
}

struct CountCase {
    const char* name;
    int channels;
    int codes;  // before EndOfData
    int interval;
    int records;
};

// Only whole records count: 7 codes over 3 channels make 2 records with one code left over, and no
// channels make none. The end time spans records - 1 intervals, none for 0 or 1 record, and the
// cursor, fill position and per-zone shown counts (to -1) are reset.
TEST_F(LogdataTest, CountsCompleteRecordsOnly) {
    const CountCase cases[] = {
        {"only EndOfData", 3, 0, 60, 0},
        {"3 channels, 7 codes", 3, 7, 60, 2},
        {"1 channel", 1, 5, 30, 5},
        {"no channels", 0, 4, 60, 0},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        doc.ResetData();
        AddChannels(doc.unit, std::vector<int>(static_cast<std::size_t>(c.channels), 1));
        for (int i = 0; i < c.codes; ++i) doc.AppendCode(1500);
        doc.AppendCode(kEndOfData);
        doc.RebuildTimeBase(kStart, c.interval, 7);

        EXPECT_EQ(doc.recordCount, c.records);
        EXPECT_EQ(doc.dataEnd(), static_cast<std::size_t>(c.codes));
        const int spans = c.records > 1 ? c.records - 1 : 0;
        EXPECT_EQ(doc.endTime, kStart + spans * c.interval);
        EXPECT_EQ(doc.unit.startDelay, 7);
        EXPECT_EQ(doc.unit.recordingStart, kStart);
        EXPECT_EQ(doc.display.cursorRecord, 1);
        EXPECT_EQ(doc.fillPosition(), 0u);
        EXPECT_EQ(doc.display.cursorTime, kStart);
        for (const int count : doc.display.zoneShownCount) EXPECT_EQ(count, -1);
        EXPECT_TRUE(user.messages.empty());
    }
}

// Sets TZ for one test and puts the old zone back.
class ZoneGuard {
public:
    // getenv returns null when TZ is unset; that case stays an empty optional and is undone by
    // unsetting. tzset makes the C library re-read TZ, so local-time conversions follow the new
    // zone at once.
    explicit ZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // Restores the saved zone, or removes TZ if there was none; copying is deleted so this runs
    // once per guard.
    ~ZoneGuard() {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;

private:
    std::optional<std::string> saved_;
};

struct AlignCase {
    const char* zone;
    UnitType unitType;
    int interval;
    int shiftSeconds;  // of a start at 10:07:30 local time
};

// The start is 10:07:30 local time, and only CollectionUnit starts move. In these cases the local
// minute drops to a multiple of the interval in minutes, keeping the seconds: 300 turns minute 07
// into 05 (-120), 3600 and 2700 turn it into 00 (-420), and 30 and 60 second intervals leave it.
TEST_F(LogdataTest, CollectionUnitStartsOnItsLocalMinuteGrid) {
    const AlignCase cases[] = {
        {"UTC0", UnitType::CollectionUnit, 300, -120},
        {"UTC0", UnitType::XB, 300, 0},
        {"UTC0", UnitType::CollectionUnit, 30, 0},
        {"UTC0", UnitType::LivePC, 300, 0},
        {"UTC0", UnitType::CollectionUnit, 60, 0},
        // Half- and three-quarter-hour zones: the minute is the local one (07), not
        // the one of universal time (37, 22).
        {"IST-5:30", UnitType::CollectionUnit, 300, -120},
        {"IST-5:30", UnitType::CollectionUnit, 3600, -420},
        {"NPT-5:45", UnitType::CollectionUnit, 3600, -420},
        {"NST3:30", UnitType::CollectionUnit, 2700, -420},
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " type " + std::to_string(storedNumber(c.unitType)) +
                     " interval " + std::to_string(c.interval));
        // Lives for one loop pass, so each case runs in its own zone and the earlier TZ returns
        // before the next.
        const ZoneGuard zone(c.zone);
        std::tm fields{};
        fields.tm_year = 2024 - 1900;
        fields.tm_mon = 2;
        fields.tm_mday = 14;
        fields.tm_hour = 10;
        fields.tm_min = 7;
        fields.tm_sec = 30;
        // -1 lets the conversion decide whether daylight time applies on that date.
        fields.tm_isdst = -1;
        const Time start = fromLocalCalendar(fields);

        doc.ResetData();
        doc.unit.unitType = c.unitType;
        doc.RebuildTimeBase(start, c.interval, c.interval);

        EXPECT_EQ(doc.startTime, start + c.shiftSeconds);
        EXPECT_EQ(doc.display.cursorTime, doc.startTime);
        EXPECT_EQ(doc.unit.recordingStart, doc.startTime);
    }
}

// An interval of 0 is reported once with PeriodZero and replaced by 60 seconds, so three records
// end at kStart + 120.
TEST_F(LogdataTest, IntervalZeroIsToldAndBecomesAMinute) {
    FillNumbered(1, 3);
    doc.RebuildTimeBase(kStart, 0, 0);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0], loadString(str::PeriodZero));
    EXPECT_EQ(doc.unit.interval, 60);
    EXPECT_EQ(doc.endTime, kStart + 120);
}

struct UnmarkedCase {
    const char* name;
    int live;
    bool told;
    std::size_t allocated;
};

// The buffer is filled to its last allocated code with no end marker. RebuildTimeBase treats the
// data as ending at the allocation and writes a marker there after growing the buffer: by one code
// with the NoEndOfDataMarked message for an ordinary recording, and silently by kLiveGrowCodes for
// a live one. Every code stays a record of the single channel.
TEST_F(LogdataTest, DataWithoutEndMarkerEndAtTheAllocation) {
    const UnmarkedCase cases[] = {
        {"ordinary recording", 0, true, Logdata::kInitialCodes + 1},
        {"live recording", 2, false, Logdata::kInitialCodes + Logdata::kLiveGrowCodes},
    };
    for (const UnmarkedCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingUser told;
        Logdata fresh(clock, told);
        AddChannels(fresh.unit, {1});
        for (std::size_t i = 0; i < Logdata::kInitialCodes; ++i) fresh.AppendCode(1234);
        ASSERT_EQ(fresh.allocatedCodes(), Logdata::kInitialCodes);
        fresh.unit.live = c.live;

        fresh.RebuildTimeBase(kStart, 60, 60);

        if (c.told) {
            EXPECT_EQ(told.messages, std::vector<std::string>{loadString(str::NoEndOfDataMarked)});
        } else {
            EXPECT_TRUE(told.messages.empty());
        }
        EXPECT_EQ(fresh.allocatedCodes(), c.allocated);
        EXPECT_EQ(fresh.dataEnd(), Logdata::kInitialCodes);
        EXPECT_EQ(fresh.codeAt(fresh.dataEnd()), kEndOfData);
        EXPECT_EQ(fresh.recordCount, static_cast<int>(Logdata::kInitialCodes));
        EXPECT_EQ(fresh.codeAt(fresh.dataEnd() - 1), 1234);
    }
}

// Five codes past the initial allocation force exactly one growth by kGrowCodes. The codes vary
// with their index, so a code moved or lost in the copy shows as a mismatch at that index.
TEST_F(LogdataTest, WritingPastTheAllocationGrowsAndKeepsEveryCode) {
    AddChannels(doc.unit, {1});
    const std::size_t count = Logdata::kInitialCodes + 5;
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_TRUE(doc.AppendCode(static_cast<ReadingCode>(1000 + i % 5000)));
    }
    ASSERT_TRUE(doc.AppendCode(kEndOfData));
    doc.RebuildTimeBase(kStart, 60, 60);

    EXPECT_EQ(doc.allocatedCodes(), Logdata::kInitialCodes + Logdata::kGrowCodes);
    EXPECT_EQ(doc.recordCount, static_cast<int>(count));
    const auto codes = doc.storedCodes();
    ASSERT_EQ(codes.size(), count + 1);
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_EQ(codes[i], 1000 + i % 5000) << "code " << i;
    }
    EXPECT_TRUE(user.messages.empty());
}

// reserveCodes returns true here without growing the allocation, moving the fill position or
// changing the record count. Asking for the largest size_t returns false and shows no message.
TEST_F(LogdataTest, ReservingRoomDoesNotChangeTheRecording) {
    FillNumbered(1, 3);
    doc.SeekFill(doc.dataEnd());
    EXPECT_TRUE(doc.reserveCodes(Logdata::kInitialCodes * 4));
    EXPECT_EQ(doc.recordCount, 3);
    EXPECT_EQ(doc.allocatedCodes(), Logdata::kInitialCodes);
    EXPECT_EQ(doc.fillPosition(), doc.dataEnd());
    EXPECT_FALSE(doc.reserveCodes(static_cast<std::size_t>(-1)));
    EXPECT_TRUE(user.messages.empty());
}

// While live, the write position stays at 0 after filling, and a cursor on record 1 reads
// ValueNoSignal until the write position passes that record's code; it then reads 1500 as 500.
// Once the recording is no longer live, rebuilding puts the write position at the data end.
TEST_F(LogdataTest, LiveRecordingKeepsItsWritePosition) {
    AddChannels(doc.unit, {1});
    doc.unit.live = 2;
    FillRecords(doc, {{1500}, {1600}}, kStart, 60);
    EXPECT_EQ(doc.writePos(), 0u);
    const RecordCursor first(doc);
    EXPECT_EQ(first.CurrentValue(doc.unit.at(0)), ValueNoSignal);
    doc.setWritePos(2);
    EXPECT_EQ(first.CurrentValue(doc.unit.at(0)), 500);
    doc.unit.live = 0;
    doc.RebuildTimeBase(kStart, 60, 60);
    EXPECT_EQ(doc.writePos(), doc.dataEnd());
}

struct SimulatedCase {
    const char* name;
    int delay;     // minutes
    int interval;  // seconds
    int record;
    ReadingCode code;
};

// Slot 1 gets the delay in minutes. Per the cases, its code is the mean of up to n records before
// the given one, gaps left out and the window cut at record 1, and record 1 gives its own code. At
// record 6 with n = 3, records 5, 4 and 3 minus the gap average 1500 and 1300 to 1400; a window of
// only the gap gives 0, and a negative delay averages records 1, 2, 3 and 5, 5100 / 4 = 1275.
TEST_F(LogdataTest, SimulatedCodeAveragesTheRecordsBefore) {
    // Records 1..6; record 4 holds a gap, which is no measurement.
    const std::vector<Record> records = {{1100}, {1200}, {1300}, {5}, {1500}, {1600}};
    const SimulatedCase cases[] = {
        {"no delay: the stored code", 0, 60, 3, 1300},
        {"record 1 is its own window", 2, 60, 1, 1100},
        {"record 2 with n = 3", 2, 60, 2, 1100},
        {"window cut at record 1", 2, 60, 3, 1150},
        {"n = 3 skips the gap", 2, 60, 6, 1400},
        {"n = 1", 1, 60, 3, 1200},
        {"n = 0 becomes 1", 5, 600, 3, 1200},
        {"only the gap", 1, 60, 5, 0},
        {"negative delay: unsigned, every record before", -1, 60, 6, 1275},
    };
    for (const SimulatedCase& c : cases) {
        SCOPED_TRACE(c.name);
        doc.ResetData();
        AddChannels(doc.unit, {1, 1}, c.delay);
        std::vector<Record> two;
        for (const Record& r : records) two.push_back({1000, r[0]});
        FillRecords(doc, two, kStart, c.interval);
        RecordCursor at(doc);
        at.SeekRecord(c.record);
        EXPECT_EQ(doc.SimulatedCode(at.position(), doc.unit.at(1)), c.code);
    }
}

// Two code-5s go before the data and the fill position returns to 0; four code-8s go after it,
// before the marker, so the 10 codes over 2 channels make 5 records.
TEST_F(LogdataTest, LeadingAndTrailingCodesFrameTheData) {
    AddChannels(doc.unit, {1, 1});
    FillRecords(doc, {{1100, 1101}, {1200, 1201}}, kStart, 60);
    doc.SeekFill(doc.dataEnd());

    ASSERT_TRUE(doc.InsertLeadingCodes(2, 5));
    EXPECT_EQ(doc.fillPosition(), 0u);
    EXPECT_EQ(doc.dataEnd(), 6u);
    ASSERT_TRUE(doc.AppendTrailingCodes(4, 8));
    EXPECT_EQ(doc.dataEnd(), 10u);

    const std::vector<ReadingCode> expected = {5, 5, 1100, 1101, 1200,      1201,
                                               8, 8, 8,    8,    kEndOfData};
    const auto codes = doc.storedCodes();
    EXPECT_EQ(std::vector<ReadingCode>(codes.begin(), codes.end()), expected);
    doc.RebuildTimeBase(kStart, 60, 60);
    EXPECT_EQ(doc.recordCount, 5);
}

// The data starts three codes short of the allocation, so ten leading codes force one growth and
// kGrowCodes trailing codes a second. The check then walks the regions in turn: leading 1010s, the
// original pattern shifted by ten, trailing 1020s, then the marker.
TEST_F(LogdataTest, LeadingAndTrailingCodesGrowTheBuffer) {
    AddChannels(doc.unit, {1});
    const std::size_t count = Logdata::kInitialCodes - 3;
    for (std::size_t i = 0; i < count; ++i) doc.AppendCode(static_cast<ReadingCode>(2000 + i % 7));
    doc.AppendCode(kEndOfData);
    doc.RebuildTimeBase(kStart, 60, 60);

    ASSERT_TRUE(doc.InsertLeadingCodes(10, 1010));
    ASSERT_TRUE(doc.AppendTrailingCodes(Logdata::kGrowCodes, 1020));
    EXPECT_EQ(doc.allocatedCodes(), Logdata::kInitialCodes + 2 * Logdata::kGrowCodes);

    const auto codes = doc.storedCodes();
    ASSERT_EQ(codes.size(), 10 + count + Logdata::kGrowCodes + 1);
    for (std::size_t i = 0; i < codes.size() - 1; ++i) {
        const ReadingCode want = i < 10           ? 1010
                                 : i < 10 + count ? static_cast<ReadingCode>(2000 + (i - 10) % 7)
                                                  : 1020;
        ASSERT_EQ(codes[i], want) << "code " << i;
    }
    EXPECT_EQ(codes.back(), kEndOfData);
    EXPECT_TRUE(user.messages.empty());
}

struct LineCase {
    int records;
    std::vector<int> zones;
    int perLine;
};

// Per these cases, a listing puts four records on a line only when there are more than 2000
// records and exactly one channel is shown in the current zone, zone 1 after filling. Two shown
// channels, none shown, or exactly 2000 records give one per line, and filling clears the cached
// shown counts to -1.
TEST_F(LogdataTest, LongRecordingsOfOneShownChannelListFourPerLine) {
    const LineCase cases[] = {
        {2001, {1}, 4}, {2000, {1}, 1}, {2001, {1, 1}, 1}, {2001, {1, 2}, 4}, {2001, {3}, 1},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.records) + " records, " + std::to_string(c.zones.size()) +
                     " channels");
        doc.ResetData();
        AddChannels(doc.unit, std::vector<int>(c.zones.size(), 1));
        for (std::size_t i = 0; i < c.zones.size(); ++i) doc.unit.at(i).zone = c.zones[i];
        std::vector<Record> records(static_cast<std::size_t>(c.records),
                                    Record(c.zones.size(), 1500));
        FillRecords(doc, records, kStart, 60);
        EXPECT_EQ(doc.display.recordsPerLine, c.perLine);
        for (const int count : doc.display.zoneShownCount) EXPECT_EQ(count, -1);
    }
}

// ShownCount counts channels in the current zone and caches the answer per zone. Moving sensor 0
// into zone 2 leaves the cached 1 until ClearShownCounts; after that zone 2 counts 2 and zone 1 is
// recounted to 1.
TEST_F(LogdataTest, ShownCountIsCachedPerZoneUntilCleared) {
    AddChannels(doc.unit, {1, 1, 1});
    doc.unit.at(2).zone = 2;
    EXPECT_EQ(doc.display.ShownCount(doc.unit), 2);
    EXPECT_TRUE(doc.display.IsShown(doc.unit.at(0)));
    EXPECT_FALSE(doc.display.IsShown(doc.unit.at(2)));
    doc.display.currentZone = 2;
    EXPECT_EQ(doc.display.ShownCount(doc.unit), 1);

    doc.unit.at(0).zone = 2;
    EXPECT_EQ(doc.display.ShownCount(doc.unit), 1) << "cached";
    doc.display.ClearShownCounts();
    EXPECT_EQ(doc.display.ShownCount(doc.unit), 2);
    doc.display.currentZone = 1;
    EXPECT_EQ(doc.display.ShownCount(doc.unit), 1);
}

// Two sensors carry channel number 1, and the lookup returns the first in slot order; a number no
// sensor has gives null.
TEST_F(LogdataTest, SensorForChannelFindsTheFirstOfItsChannel) {
    AddChannels(doc.unit, {1, 2, 3});
    doc.unit.at(2).channelNumber = 1;
    EXPECT_EQ(doc.SensorForChannel(1), &doc.unit.at(1));
    EXPECT_EQ(doc.SensorForChannel(0), &doc.unit.at(0));
    EXPECT_EQ(doc.SensorForChannel(7), nullptr);
}

struct SpanCase {
    int a;
    int b;
    Time seconds;
};

// With a 300 second interval records 1 and 3 are 600 seconds apart, a reversed or equal pair gives
// 0, and a first record of -1 also gives 600. The time format adds seconds only when the interval
// is under a minute.
TEST_F(LogdataTest, SpansAndTimeFormatFollowTheInterval) {
    FillNumbered(1, 3, 300);
    const SpanCase spans[] = {{1, 3, 600}, {3, 1, 0}, {2, 2, 0}, {1, 1, 0}, {-1, 1, 600}};
    for (const SpanCase& s : spans) {
        EXPECT_EQ(doc.SpanBetween(s.a, s.b), s.seconds) << s.a << ".." << s.b;
    }
    EXPECT_STREQ(doc.TimeFormat(), "%H:%M");
    doc.unit.interval = 60;
    EXPECT_STREQ(doc.TimeFormat(), "%H:%M");
    doc.unit.interval = 59;
    EXPECT_STREQ(doc.TimeFormat(), "%H:%M:%S");
}

// Every walk over the records (statistics, the alarm replay, saving, the text export)
// has a cursor of its own: the record the views point at, and its time, stay.
TEST_F(LogdataTest, WalksLeaveTheViewsWhereTheyPoint) {
    FillNumbered(2, 30);
    RecordCursor at(doc);
    // Half an interval into record 8, so the time check below proves the offset survives, not just
    // the record.
    at.SeekTime(kStart + 7 * 60 + 30);  // record 8, half an interval on
    doc.pointViewsAt(at);
    const auto expectViewsStay = [&](const char* walk) {
        SCOPED_TRACE(walk);
        EXPECT_EQ(doc.display.cursorRecord, 8);
        EXPECT_EQ(doc.display.cursorTime, kStart + 7 * 60 + 30);
    };

    doc.ComputeStatistics();
    expectViewsStay("statistics");
    doc.RebuildAlarms();
    expectViewsStay("alarm replay");
    std::ostringstream file;
    ArchiveWriter archive(file);
    // Saves into a string stream, so the walk runs without touching any file.
    doc.Serialize(archive);
    expectViewsStay("saving");
    std::ostringstream text;
    // The export covers every record, so its walk reaches the end of the recording.
    doc.display.firstShownRecord = 1;
    doc.display.lastShownRecord = doc.recordCount;
    ASSERT_TRUE(WriteTextExport(doc, text, ',', TextExportOptions{}));
    expectViewsStay("text export");
}

// A view whose notice closes the frame takes the frame's other views with it: they are
// not told any more, in this notice or the next, and the views of other frames are.
TEST_F(LogdataTest, AViewRemovedWhileTheViewsAreToldIsNotToldAgain) {
    // The graph, added first, removes the listing while the scaling-dialog hint is being told. The
    // listing then misses that round and the next, the third observer hears both, and once the
    // graph is removed too only the third hears the grid hint. The numbers in the strings are the
    // hint kinds cast to int.
    std::vector<std::string> told;
    int listing = 0;
    int graph = 0;
    // Captures listing by reference, so the callback sees the id assigned after this observer is
    // added.
    graph = doc.AddObserver([&](const Hint& hint) {
        told.push_back("graph " + std::to_string(static_cast<int>(hint.kind)));
        if (hint.kind == HintKind::ScalingDialog) doc.RemoveObserver(listing);
    });
    listing = doc.AddObserver([&](const Hint& hint) {
        told.push_back("listing " + std::to_string(static_cast<int>(hint.kind)));
    });
    doc.AddObserver([&](const Hint& hint) {
        told.push_back("other frame " + std::to_string(static_cast<int>(hint.kind)));
    });
    doc.UpdateAllViews(Hint{HintKind::ScalingDialog});
    doc.UpdateAllViews();
    EXPECT_EQ(told,
              (std::vector<std::string>{"graph 10", "other frame 10", "graph 0", "other frame 0"}));
    doc.RemoveObserver(graph);
    told.clear();
    doc.UpdateAllViews(Hint{HintKind::Grid, 1, 0});
    EXPECT_EQ(told, (std::vector<std::string>{"other frame 7"}));
}

// The window's Save follows the modified flag: every change of it is told, and only a
// change; so is a view that moved the shown records by itself.
TEST_F(LogdataTest, ChangesOfTheModifiedFlagAreTold) {
    // SetModifiedFlag with no argument sets the flag, and setting the value it already has tells
    // nobody, so the four calls give two Modified notices. ShownRecordsMoved then adds a
    // ShownRecords notice, and after RemoveChangeObserver nothing more is recorded.
    std::vector<DocumentChange> told;
    const int observer = doc.AddChangeObserver([&](const DocumentChange& c) { told.push_back(c); });
    EXPECT_FALSE(doc.IsModified());
    doc.SetModifiedFlag();
    doc.SetModifiedFlag(true);
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(false);
    doc.SetModifiedFlag(false);
    EXPECT_FALSE(doc.IsModified());
    doc.ShownRecordsMoved();
    EXPECT_EQ(told, (std::vector<DocumentChange>{DocumentChange::Modified, DocumentChange::Modified,
                                                 DocumentChange::ShownRecords}));
    doc.RemoveChangeObserver(observer);
    doc.SetModifiedFlag();
    EXPECT_EQ(told.size(), 3u);
}

}  // namespace
}  // namespace vantor
