/*
 * Checks AverageRecords, which rewrites a recording's records as one mean per period and takes the
 * period as the new interval. Each case builds a Logdata with test::AddChannels and
 * test::FillRecords, then averages it. It compares the rewritten codes, the start and end times,
 * the progress callback's record numbers, the shown window and the notes moved onto the averages.
 * When a recording cannot be averaged, AverageRecords must return false and leave the records and
 * start time untouched.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/Clock.h"
#include "base/User.h"
#include "model/AverageRecords.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"

namespace vantor {
namespace {

using test::Record;

constexpr Time kNow = 1'700'100'000;
constexpr Time kT0 = 1'699'999'800;  // a whole multiple of 300 s

// Cuts storedCodes into recordCount rows of channelCount codes each, so any code stored after the
// last record is left out of the comparison.
std::vector<Record> recordsOf(const Logdata& doc) {
    std::vector<Record> records;
    const auto codes = doc.storedCodes();
    const auto width = static_cast<std::size_t>(doc.channelCount());
    for (int r = 0; r < doc.recordCount; ++r) {
        const auto first = codes.begin() + static_cast<std::ptrdiff_t>(r * width);
        records.emplace_back(first, first + static_cast<std::ptrdiff_t>(width));
    }
    return records;
}

// One channel whose record j (1-based) holds 1000 + 10 j.
std::vector<Record> rising(int count) {
    std::vector<Record> records;
    for (int j = 1; j <= count; ++j) records.push_back({static_cast<ReadingCode>(1000 + 10 * j)});
    return records;
}

struct AverageCase {
    const char* name;
    int interval;
    int period;
    Time start;
    std::vector<Record> records;
    std::vector<Record> expected;
    Time expectedStart;
    std::vector<int> progress;  // the record under the cursor at each average
};

// doc is declared after clock and user because it is built from both; the fixed kNow keeps every
// case independent of the real time.
class AverageRecordsTest : public ::testing::TestWithParam<AverageCase> {
protected:
    FixedClock clock{kNow};
    RecordingUser user;
    Logdata doc{clock, user};
};

TEST_P(AverageRecordsTest, WritesTheMeanOfEachPeriod) {
    const AverageCase& c = GetParam();
    // One channel per code of the first record, so every case needs at least one record.
    test::AddChannels(doc.unit, std::vector<int>(c.records.front().size(), 1));
    test::FillRecords(doc, c.records, c.start, c.interval);
    std::vector<int> progress;

    // With interval 90 and period 300 the periods take records 1–5, 6–9, 10–13 and 13–16, giving
    // means of 1030, 1075, 1115 and 1145. Record 17 starts an unfinished period and is dropped.
    ASSERT_TRUE(AverageRecords(doc, c.period, [&](int record) { progress.push_back(record); }));

    EXPECT_EQ(recordsOf(doc), c.expected);
    // For two averages of two channels the store holds 2 × 2 + 1 = 5 codes.
    EXPECT_EQ(doc.storedCodes().size(), c.expected.size() * c.records.front().size() + 1)
        << "the data end after the averages";
    EXPECT_EQ(doc.unit.interval, c.period);
    EXPECT_EQ(doc.startTime, c.expectedStart);
    const auto written = static_cast<Time>(c.expected.size());
    // Averages lie one period apart, so two averages of 300 s end at kT0 + 600; with none written
    // the end equals the start.
    EXPECT_EQ(doc.endTime, c.expectedStart + (written > 0 ? written - 1 : 0) * c.period);
    EXPECT_EQ(progress, c.progress);
    EXPECT_EQ(doc.display.firstShownRecord, 1);
    EXPECT_EQ(doc.display.lastShownRecord, static_cast<int>(c.expected.size()));
}

// In SixtyToThreeHundred the first period's second channel keeps only 500 and 600, giving 550. In
// its second period the first channel keeps 1100, 1200 and 1300, mean 1200, and the second channel
// keeps nothing, so it gives 0. PeriodOfOneInterval averages records 1 and 2 (1015), then record 3
// alone (1030).
INSTANTIATE_TEST_SUITE_P(
    Cases, AverageRecordsTest,
    ::testing::Values(
        // Five records per period; 10, 64999 and every marker are left out, and a
        // period without a measurement gives 0.
        AverageCase{"SixtyToThreeHundred",
                    60,
                    300,
                    kT0 + 60,
                    {{1000, 500},
                     {1010, 0},
                     {1020, 8},
                     {1030, 65000},
                     {1040, 600},
                     {1100, 0},
                     {10, 5},
                     {64999, 2},
                     {1200, 65003},
                     {1300, 65004}},
                    {{1020, 550}, {1200, 0}},
                    kT0 + 300,
                    {5, 10}},
        // On the grid the first period also takes the record at its end.
        AverageCase{
            "FirstPeriodOnTheGrid", 60, 300, kT0, rising(11), {{1035}, {1090}}, kT0 + 300, {6, 11}},
        // 300 = 3 x 90 + 30: every third period a record is read twice (record 13).
        AverageCase{"PeriodNotAWholeNumberOfIntervals",
                    90,
                    300,
                    kT0,
                    rising(17),
                    {{1030}, {1075}, {1115}, {1145}},
                    kT0 + 300,
                    {5, 9, 13, 16}},
        AverageCase{"StepBackOnTheLastRecord",
                    90,
                    300,
                    kT0,
                    rising(13),
                    {{1030}, {1075}, {1115}},
                    kT0 + 300,
                    {5, 9, 13}},
        AverageCase{
            "PeriodOfOneInterval", 300, 300, kT0, rising(3), {{1015}, {1030}}, kT0 + 300, {2, 3}},
        AverageCase{"TooFewRecordsForAPeriod", 60, 300, kT0 + 60, rising(4), {}, kT0 + 300, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Five records of 60 s to each 300 s average: a note moves to the average that took
// its reading; notes that meet on one average are joined, and a note on a record of
// the unfinished last period goes to the last average.
TEST(AverageRecords, NotesMoveToTheAverageOfTheirReading) {
    FixedClock clock{kNow};
    RecordingUser user;
    Logdata doc{clock, user};
    test::AddChannels(doc.unit, {1});
    // Records 1–5 and 6–10 make the two averages, and records 11 and 12 form an unfinished period.
    // So notes 2 and 5 land on average 1, and notes 7 and 12 land on average 2, joined with " / "
    // in record order.
    test::FillRecords(doc, rising(12), kT0 + 60, 60);
    const std::pair<int, const char*> noted[] = {
        {2, "two"}, {5, "five"}, {7, "seven"}, {12, "twelve"}};
    for (const auto& [record, text] : noted) doc.notes.SetNote(record, text, CNote::kNoLevel);

    ASSERT_TRUE(AverageRecords(doc, 300));

    ASSERT_EQ(doc.recordCount, 2);
    std::vector<CNote> notes;
    for (std::size_t i = 0; i < doc.notes.size(); ++i) notes.push_back(doc.notes.at(i));
    EXPECT_EQ(notes, (std::vector<CNote>{CNote(1, "two / five", CNote::kNoLevel),
                                         CNote(2, "seven / twelve", CNote::kNoLevel)}));
}

TEST(AverageRecords, RefusesWhatItCannotAverageWithoutTouchingTheRecording) {
    const struct {
        const char* name;
        int interval;  // set after filling
        int period;
    } cases[] = {
        {"PeriodShorterThanTheInterval", 300, 60},
        {"IntervalZero", 0, 300},
        {"NegativeInterval", -60, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixedClock clock(kNow);
        RecordingUser user;
        Logdata doc(clock, user);
        test::AddChannels(doc.unit, {1});
        test::FillRecords(doc, rising(6), kT0, 300);
        // The records are built with 300 s in every case; only doc.unit.interval differs, which
        // lets zero and negative intervals reach AverageRecords.
        doc.unit.interval = c.interval;

        EXPECT_FALSE(AverageRecords(doc, c.period));
        EXPECT_EQ(recordsOf(doc), rising(6));
        EXPECT_EQ(doc.startTime, kT0);
    }
}

TEST(AverageRecords, ARecordingWithoutChannelsTakesThePeriod) {
    FixedClock clock(kNow);
    RecordingUser user;
    Logdata doc(clock, user);
    ASSERT_EQ(doc.channelCount(), 0);

    EXPECT_TRUE(AverageRecords(doc, 600));
    EXPECT_EQ(doc.recordCount, 0);
    EXPECT_EQ(doc.unit.interval, 600);
    // kNow is a multiple of 600, so kNow % 600 is 0 and the start is kNow + 600, the next whole
    // period.
    EXPECT_EQ(doc.startTime, kNow - kNow % 600 + 600);
}

}  // namespace
}  // namespace vantor
