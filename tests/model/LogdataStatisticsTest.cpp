/*
 * Checks how Logdata turns each channel's stored reading codes into its file statistics: the
 * highest and lowest value, the time of the record that held each, and the mean. Each test builds
 * a recording with AddChannels and FillRecords, which leave the statistics computed, then reads
 * the Sensor fields. The growing-recording tests add records one at a time through SeekFill,
 * AppendCode, RebuildTimeBase and UpdateStatistics. They require the result to equal a single
 * count of the whole recording, including after changes that must force a recount from the first
 * record.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/User.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"

namespace vantor {
namespace {

using test::AddChannels;
using test::FillRecords;
using test::Record;

// Differs from the fixed clock's time, so the highest and lowest times expected below can only
// come from the records.
constexpr Time kStart = 1699990000;

class LogdataStatisticsTest : public ::testing::Test {
protected:
    // One record per code, the channel of `type` in slot 1 beside a steady slot 0.
    void FillSlotOne(int type, const std::vector<ReadingCode>& codes, int interval = 60) {
        // ResetData also empties the unit, so a loop over cases can refill the same document
        // without channels piling up.
        doc.ResetData();
        // Slot 0 is type 1 and gets code 1500 on every record, so it reads 500 throughout and
        // gives a fixed reference beside the channel under test.
        AddChannels(doc.unit, {1, type});
        std::vector<Record> records;
        for (const ReadingCode code : codes) records.push_back({1500, code});
        // Records are interval seconds apart from kStart, so record k lies at kStart + (k - 1) *
        // interval.
        FillRecords(doc, records, kStart, interval);
    }

    FixedClock clock{1700000000};
    RecordingUser user;
    Logdata doc{clock, user};
};

// Every slot-1 code here is passed over by the statistics, so slot 1 keeps mean -100000, highest
// ValueLow, lowest ValueNoSignal and both times at the start, while slot 0 still counts all eight
// records.
TEST_F(LogdataStatisticsTest, ChannelWithoutMeasurements) {
    FillSlotOne(1, {0, 65000, 5, 65003, 9, 10, 65001, 8});
    const Sensor& s = doc.unit.at(1);
    EXPECT_EQ(s.fileAverage, -100000.0);
    EXPECT_EQ(s.fileMax, ValueLow);
    EXPECT_EQ(s.fileMin, ValueNoSignal);
    EXPECT_EQ(s.fileMaxTime, kStart);
    EXPECT_EQ(s.fileMinTime, kStart);

    const Sensor& steady = doc.unit.at(0);
    EXPECT_EQ(steady.fileMax, 500);
    EXPECT_EQ(steady.fileMin, 500);
    EXPECT_EQ(steady.fileAverage, 500.0);
}

// With no records even slot 0 has nothing to count, so every channel keeps the untouched values
// seen for slot 1 above.
TEST_F(LogdataStatisticsTest, EmptyRecordingLeavesEveryChannelUntouched) {
    FillSlotOne(1, {});
    for (std::size_t i = 0; i < doc.unit.size(); ++i) {
        EXPECT_EQ(doc.unit.at(i).fileAverage, -100000.0);
        EXPECT_EQ(doc.unit.at(i).fileMax, ValueLow);
        EXPECT_EQ(doc.unit.at(i).fileMin, ValueNoSignal);
    }
}

// The values are the codes less 1000: 100, 300, 50, 300, 50, 200. 300 first appears in record 2 at
// kStart + 300 and 50 in record 3 at kStart + 600, and the later equal readings do not move them;
// the mean is 1000 / 6, and the view cursor stays on record 1.
TEST_F(LogdataStatisticsTest, TiesKeepTheEarliestRecord) {
    FillSlotOne(1, {1100, 1300, 1050, 1300, 1050, 1200}, 300);
    const Sensor& s = doc.unit.at(1);
    EXPECT_EQ(s.fileMax, 300);
    EXPECT_EQ(s.fileMaxTime, kStart + 300);  // record 2, not 4
    EXPECT_EQ(s.fileMin, 50);
    EXPECT_EQ(s.fileMinTime, kStart + 600);  // record 3, not 5
    EXPECT_DOUBLE_EQ(s.fileAverage, 1000.0 / 6.0);
    EXPECT_EQ(doc.display.cursorRecord, 1);
}

// The third record holds one code for two channels, so it is incomplete and 9000 never enters:
// slot 0 counts 100 and 150, giving highest 150 and mean 125.
TEST_F(LogdataStatisticsTest, PartialRecordIsNotCounted) {
    AddChannels(doc.unit, {1, 1});
    FillRecords(doc, {{1100, 1200}, {1150, 1250}, {9000}}, kStart, 60);
    EXPECT_EQ(doc.unit.at(0).fileMax, 150);
    EXPECT_DOUBLE_EQ(doc.unit.at(0).fileAverage, 125.0);
}

struct TypeCase {
    const char* name;
    int type;
    std::vector<ReadingCode> codes;
    int max;
    int min;
    double average;
};

TEST_F(LogdataStatisticsTest, ValuesFollowTheTypeRules) {
    // Per these cases, types 1, 2 and 0 read the code less 1000, types 13, 14 and 128 the code
    // less 10, types 15 and 17 the code less 20000, and type 12 scales the code by 3520 / 255, so
    // 255 and 510 give 3520 and 7040 and a mean of 382.5 scaled the same way. Code 10 is passed
    // over for types 1, 12 and 0 but counts as zero for 13 and 128.
    const TypeCase cases[] = {
        {"temperature", 1, {1010, 1030}, 30, 10, 20.0},
        {"code 10 is below range for type 1", 1, {10, 1030}, 30, 30, 30.0},
        {"code 10 is a count for type 13", 13, {10, 30}, 20, 0, 10.0},
        {"door minutes", 14, {20, 41}, 31, 10, 20.5},
        {"types above 127 count from 10", 128, {110}, 100, 100, 100.0},
        {"type 15", 15, {20100, 20300}, 300, 100, 200.0},
        {"type 17", 17, {19900, 20300}, 300, -100, 100.0},
        {"type 12", 12, {255, 510}, 7040, 3520, 382.5 * 3520.0 / 255.0},
        {"code 10 is below range for type 12", 12, {10, 255}, 3520, 3520, 3520.0},
        {"other types", 2, {900, 1101}, 101, -100, 0.5},
        {"over range and markers skipped",
         1,
         {64999, 65534, 1100, 3, 64998},
         63998,
         100,
         (100.0 + 63998.0) / 2.0},
        {"type 0 is taken as 1", 0, {10, 1250}, 250, 250, 250.0},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        FillSlotOne(c.type, c.codes);
        const Sensor& s = doc.unit.at(1);
        EXPECT_EQ(s.fileMax, c.max);
        EXPECT_EQ(s.fileMin, c.min);
        EXPECT_DOUBLE_EQ(s.fileAverage, c.average);
    }
}

// Slot 0 reads 100, -100, 300, 0; slot 1 reads 0, 50, 30, 60; slot 2 reads 0, 500, -500, 0. With a
// 120 second interval, slot 0 peaks at record 3 (kStart + 240), slot 1 peaks at record 4 (kStart +
// 360) and is lowest at record 1 (kStart), and the means are 75, 35 and 0.
TEST_F(LogdataStatisticsTest, EachChannelReadsItsOwnSlot) {
    AddChannels(doc.unit, {1, 13, 15});
    FillRecords(doc, {{1100, 10, 20000}, {900, 60, 20500}, {1300, 40, 19500}, {1000, 70, 20000}},
                kStart, 120);
    const int maxes[] = {300, 60, 500};
    const int mins[] = {-100, 0, -500};
    const Time maxTimes[] = {kStart + 240, kStart + 360, kStart + 120};
    const Time minTimes[] = {kStart + 120, kStart, kStart + 240};
    const double averages[] = {75.0, 35.0, 0.0};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        const Sensor& s = doc.unit.at(i);
        EXPECT_EQ(s.fileMax, maxes[i]);
        EXPECT_EQ(s.fileMin, mins[i]);
        EXPECT_EQ(s.fileMaxTime, maxTimes[i]);
        EXPECT_EQ(s.fileMinTime, minTimes[i]);
        EXPECT_DOUBLE_EQ(s.fileAverage, averages[i]);
    }
}

// Per the test's name, the extremes sit in storage reached only after the buffer grew. Record
// indices here count from 0, so the times are kStart + 39000 * 60 and kStart + 39500 * 60; slot 0
// is flat, so its highest stays at the first record.
TEST_F(LogdataStatisticsTest, MaximumOfALongRecordingIsFoundPastTheFirstAllocation) {
    AddChannels(doc.unit, {1, 1});
    std::vector<Record> records(40000, Record{1100, 1100});
    // Slot 1 of record 39001 reads 900; record 39501 below reads -100.
    records[39000][1] = 1900;
    records[39500][1] = 900;
    FillRecords(doc, records, kStart, 60);
    ASSERT_EQ(doc.recordCount, 40000);
    const Sensor& s = doc.unit.at(1);
    EXPECT_EQ(s.fileMax, 900);
    EXPECT_EQ(s.fileMaxTime, kStart + 39000 * 60);
    EXPECT_EQ(s.fileMin, -100);
    EXPECT_EQ(s.fileMinTime, kStart + 39500 * 60);
    EXPECT_EQ(doc.unit.at(0).fileMaxTime, kStart);
}

// --- a recording that grows at its end --------------------------------------------------

// Appends one record at the data end the way a live recording does, with the markers
// after it, then recounts what the append added.
void appendAndUpdate(Logdata& doc, const Record& record) {
    // Writing starts over the first end marker left by the previous fill or append, so markers
    // never stay inside the data.
    doc.SeekFill(doc.dataEnd());
    for (const ReadingCode code : record) doc.AppendCode(code);
    // One marker per appended code; the next append writes exactly that many codes from the data
    // end, so it overwrites them all.
    for (std::size_t i = 0; i < record.size(); ++i) doc.AppendCode(kEndOfData);
    doc.RebuildTimeBase(kStart, 60, 60);
    doc.UpdateStatistics();
}

// What the time base and the statistics say of the recording, channel by channel.
struct Summary {
    int records = 0;
    Logdata::Position dataEnd = 0;
    Time endTime = 0;
    std::vector<std::vector<double>> channels;  // max, min, their times, average
    // Every figure is held as a double, so the defaulted equality compares the whole state in one
    // step, means included and compared exactly; grown and whole must agree to the last bit.
    bool operator==(const Summary&) const = default;
};

// Channels are listed in slot order with five figures each, so a mismatch in any slot or figure
// fails the comparison.
Summary summarise(const Logdata& doc) {
    Summary out{doc.recordCount, doc.dataEnd(), doc.endTime, {}};
    for (std::size_t i = 0; i < doc.unit.size(); ++i) {
        const Sensor& s = doc.unit.at(i);
        out.channels.push_back({double(s.fileMax), double(s.fileMin), double(s.fileMaxTime),
                                double(s.fileMinTime), s.fileAverage});
    }
    return out;
}

// gtest finds this PrintTo by argument-dependent lookup and uses it to show both Summaries when
// EXPECT_EQ fails.
void PrintTo(const Summary& s, std::ostream* os) {
    *os << s.records << " records, end " << s.dataEnd << " at " << s.endTime;
    for (const auto& c : s.channels) {
        *os << " [";
        for (const double v : c) *os << v << " ";
        *os << "]";
    }
}

struct GrowthCase {
    const char* name;
    std::vector<int> types;
    std::vector<Record> records;
};

// Counting record by record as a live recording grows gives what one count of the
// whole recording gives: the same highest and lowest readings with the earliest record
// of a tie, the same mean, the same codes passed over, the same data end.
TEST(GrowingRecording, CountingEachAppendedRecordEqualsCountingTheWhole) {
    // Each case gives the channel types and records of one code per channel, covering passed-over
    // codes, type-dependent code 10, the edges of the counted range, late extremes, ties, an empty
    // start and a kEndOfData code inside a record.
    const GrowthCase cases[] = {
        {"no signal, gaps and markers are passed over",
         {1, 1},
         {{8, 5}, {0, 9}, {64999, 65000}, {1100, 65001}, {8, 1200}, {5, 8}}},
        {"code 10 below range for one type, a count for another",
         {1, 13, 128},
         {{10, 10, 10}, {11, 10, 12}, {10, 11, 10}}},
        {"the range edges", {1, 1}, {{11, 64998}, {64998, 11}, {64999, 10}, {11, 64998}}},
        {"a new highest and lowest in the last record",
         {1, 2},
         {{1000, 900}, {1100, 950}, {1050, 1000}, {1200, 800}}},
        {"ties keep the earliest record", {1}, {{1300}, {1050}, {1300}, {1050}, {1300}}},
        {"nothing measured yet, then a reading", {1, 1}, {{8, 8}, {8, 8}, {8, 1100}}},
        {"a code read as the end of the data", {1, 1}, {{1100, 1200}, {1300, kEndOfData}}},
    };
    for (const GrowthCase& c : cases) {
        SCOPED_TRACE(c.name);
        FixedClock clock{kStart};
        RecordingUser user;
        Logdata grown(clock, user);
        AddChannels(grown.unit, c.types);
        // Starts an empty recording with the same start and interval as the whole one, so every
        // record after it arrives through appendAndUpdate.
        FillRecords(grown, {}, kStart, 60);
        for (const Record& record : c.records) appendAndUpdate(grown, record);

        // Built with the same clock, user and channels, so only the way of counting differs
        // between the two documents.
        Logdata whole(clock, user);
        AddChannels(whole.unit, c.types);
        FillRecords(whole, c.records, kStart, 60);
        EXPECT_EQ(summarise(grown), summarise(whole));
    }
}

struct ChangeCase {
    const char* name;
    std::function<void(Logdata&)> change;
};

// Whatever changes the records already counted, or how a channel counts its codes,
// makes the next count start again from the first record.
TEST(GrowingRecording, AChangeBeforeTheEndIsCountedAfresh) {
    // Each change alters counted records or their meaning: codes overwritten, the oldest records
    // dropped, a new record of 1010s put ahead, slot 1 switched to type 128 so its code-10
    // readings start counting although no code changes, or a channel added so the codes split into
    // records differently.
    const ChangeCase cases[] = {
        {"a counted reading overwritten",
         [](Logdata& d) {
             // With two channels, position 2 is record 2, slot 0.
             d.SeekFill(2);
             // Reads 900, above every value counted so far.
             d.AppendCode(1900);  // record 2, slot 0: a new highest
         }},
        {"the oldest records discarded",
         [](Logdata& d) {
             // Refilling from position 0 with the codes from position 4 on drops the first two
             // records. Reading runs ahead of writing, so each code is copied before it can be
             // overwritten.
             d.RewindFill();
             for (Logdata::Position p = 4; p < d.dataEnd(); ++p) d.AppendCode(d.codeAt(p));
             // Marks the new data end after the copied codes.
             d.AppendCode(kEndOfData);
         }},
        {"codes put in front", [](Logdata& d) { d.InsertLeadingCodes(2, 1010); }},
        {"a channel counting code 10",
         [](Logdata& d) { d.unit.at(1).type = fromStoredNumber<SensorType>(128); }},
        {"a channel added", [](Logdata& d) { AddChannels(d.unit, {1}); }},
    };
    // Slot 1 holds code 10 in records 1 and 3, passed over by type 1 but counted once the channel
    // becomes type 128.
    const std::vector<Record> records = {{1100, 10}, {1000, 1200}, {1300, 10}, {900, 1250}};
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        FixedClock clock{kStart};
        RecordingUser user;
        Logdata grown(clock, user);
        AddChannels(grown.unit, {1, 1});
        FillRecords(grown, {}, kStart, 60);
        for (const Record& record : records) appendAndUpdate(grown, record);
        c.change(grown);
        // The grown document gets only the incremental update while the whole one gets
        // ComputeStatistics, so the comparison holds only if UpdateStatistics notices the change
        // and recounts from the first record.
        grown.RebuildTimeBase(kStart, 60, 60);
        grown.UpdateStatistics();

        Logdata whole(clock, user);
        AddChannels(whole.unit, {1, 1});
        FillRecords(whole, records, kStart, 60);
        c.change(whole);
        whole.RebuildTimeBase(kStart, 60, 60);
        whole.ComputeStatistics();
        EXPECT_EQ(summarise(grown), summarise(whole));
    }
}

}  // namespace
}  // namespace vantor
