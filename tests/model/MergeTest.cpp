/*
 * Tests merging one logger document into another: MergeFrom in its cases (copy into an empty
 * document, overlapping periods, refusals, averaging a shorter interval, joining recordings one
 * after the other), AddChannelsFrom, and the MergeFiles loop. A Shape describes a recording whose
 * codes encode record and slot, so codesAt can recompute the expected merged records independently
 * and recordsOf can read the actual ones for comparison. noteEveryRecord and
 * expectNotesOnTheirReadings check that record notes follow their readings when the target is
 * padded in front or shifted. Each MergeTest shares one fixed clock and one RecordingUser, whose
 * recorded messages and questions the tests inspect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"
#include "model/Merge.h"
#include "model/RecordingBuilder.h"

namespace vantor {
namespace {

using test::Record;

// The clock is fixed at kNow, so anything that reads the time gives the same result on every run.
// The merge and codesAt move a start back to a multiple of the interval, so kT0 stays where it is
// for intervals of 60 and 300 s.
constexpr Time kNow = 1'700'100'000;
constexpr Time kT0 = 1'699'999'800;  // a whole multiple of 300 s
constexpr int kMinute = 60;

// A recording of these tests: record k (0-based), slot s holds base + 10 k + s.
struct Shape {
    int channels = 1;
    Time start = kT0;
    int interval = kMinute;
    int records = 1;
    // Targets use base 1000 and sources base 2000, so each value in an expected record shows which
    // document it came from.
    int base = 1000;
    std::string name = "A";  // channel s is named name + s
    std::string project = "Cold store";
    std::string path;  // the first channel's extra text, as the merge loop sets it
};

// Record 2, slot 1 with base 1000 gives 1000 + 20 + 1 = 1021.
ReadingCode codeOf(const Shape& shape, int record, int slot) {
    return static_cast<ReadingCode>(shape.base + 10 * record + slot);
}

// Builds shape.channels sensors numbered 0 upward in list order and names them name + index. It
// then fills shape.records records from shape.start at shape.interval. The first channel's
// extraText is set only when path is nonempty; otherwise it is left as the sensor has it.
void make(Logdata& doc, const Shape& shape) {
    doc.unit.projectName = shape.project;
    for (int s = 0; s < shape.channels; ++s) {
        auto sensor = std::make_unique<Sensor>(&doc.unit, s, Sensor::PackSerial(1, 20, 1, s + 1),
                                               SensorType::InternalMinus40, 80, 0, 10);
        sensor->SetName(shape.name + std::to_string(s));
        doc.unit.AddChannel(std::move(sensor));
    }
    std::vector<Record> records;
    for (int k = 0; k < shape.records; ++k) {
        Record record;
        for (int s = 0; s < shape.channels; ++s) record.push_back(codeOf(shape, k, s));
        records.push_back(record);
    }
    test::FillRecords(doc, records, shape.start, shape.interval);
    if (!shape.path.empty()) doc.unit.at(0).extraText = shape.path;
}

// The recording's codes at time t, seen on its interval grid: fillers (0) where it
// has no record.
Record codesAt(const Shape& shape, Time t) {
    // first rounds the start down to the interval grid, as the merge does: a start of kT0 + 617 at
    // 60 s gives kT0 + 600. A time belongs to a record only if it lies on that grid, at or after
    // first and before first + records * interval.
    const Time first = shape.start - shape.start % shape.interval;
    const Time offset = t - first;
    const bool present =
        offset >= 0 && offset % shape.interval == 0 && offset / shape.interval < shape.records;
    Record codes;
    for (int s = 0; s < shape.channels; ++s) {
        codes.push_back(present ? codeOf(shape, static_cast<int>(offset / shape.interval), s) : 0);
    }
    return codes;
}

// Splits storedCodes into recordCount rows of channelCount codes. Codes past recordCount * width,
// such as a partial record, are never read, so comparisons see complete records only.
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

std::vector<std::string> namesOf(const Logdata& doc) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < doc.unit.size(); ++i) names.push_back(doc.unit.at(i).name);
    return names;
}

// A note on every record, naming the record's first code.
void noteEveryRecord(Logdata& doc) {
    const auto width = static_cast<std::size_t>(doc.channelCount());
    // Notes are numbered from 1 while code positions start at 0, hence r - 1: record 3 of two
    // channels starts at code 4.
    for (int r = 1; r <= doc.recordCount; ++r) {
        const ReadingCode first = doc.codeAt(static_cast<std::size_t>(r - 1) * width);
        doc.notes.SetNote(r, std::to_string(first), CNote::kNoLevel);
    }
}

// Every note of noteEveryRecord still names the first code of its record: the notes
// moved with their readings.
void expectNotesOnTheirReadings(const Logdata& doc, std::size_t count) {
    // count is the number of notes written before the merge. A note left at its old number after
    // the target was padded in front would name a filler or another record's code, and the text
    // comparison would fail.
    ASSERT_EQ(doc.notes.size(), count);
    const auto width = static_cast<std::size_t>(doc.channelCount());
    for (std::size_t i = 0; i < doc.notes.size(); ++i) {
        const CNote& note = doc.notes.at(i);
        SCOPED_TRACE("note " + note.GetText() + " on record " +
                     std::to_string(note.GetRecordNumber()));
        // These are ASSERTs so that codeAt is never asked for a position outside the records.
        ASSERT_GE(note.GetRecordNumber(), 1);
        ASSERT_LE(note.GetRecordNumber(), doc.recordCount);
        const auto first = static_cast<std::size_t>(note.GetRecordNumber() - 1) * width;
        EXPECT_EQ(std::to_string(doc.codeAt(first)), note.GetText());
    }
}

// MergeFrom asks and reports through the target's user, as the averaging test shows with a second
// user, so questions and messages land in user.
class MergeTest : public ::testing::Test {
protected:
    FixedClock clock{kNow};
    RecordingUser user;  // answers No
    Logdata target{clock, user};
    Logdata source{clock, user};
};

TEST_F(MergeTest, AnEmptyDocumentBecomesACopy) {
    const Shape a{
        .channels = 2, .start = kT0, .records = 3, .project = "Freezers", .path = "a.vtd"};
    make(source, a);
    source.unit.unitType = UnitType::CollectionUnit;
    ASSERT_EQ(target.recordCount, 0);

    // With no records in the target, the merge takes over the source's unit type, project,
    // interval, times, records and channels, and the copies point at the target's unit.
    ASSERT_TRUE(MergeFrom(target, source));

    EXPECT_EQ(target.unit.unitType, UnitType::CollectionUnit);
    EXPECT_EQ(target.unit.projectName, "Freezers");
    EXPECT_EQ(target.unit.interval, kMinute);
    EXPECT_EQ(target.startTime, kT0);
    // Three records at one minute end at kT0 + 120: endTime is the last record's time, not one
    // interval past it.
    EXPECT_EQ(target.endTime, kT0 + 2 * kMinute);
    EXPECT_EQ(recordsOf(target), recordsOf(source));
    ASSERT_EQ(target.unit.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(target.unit.at(i).channelNumber, static_cast<int>(i));
        EXPECT_EQ(target.unit.at(i).serialNumber, source.unit.at(i).serialNumber);
        EXPECT_EQ(target.unit.at(i).name, source.unit.at(i).name);
        EXPECT_EQ(target.unit.at(i).unit, &target.unit);
    }
    EXPECT_EQ(target.unit.at(0).extraText, "a.vtd");
    EXPECT_EQ(target.unit.at(0).fileMax, 20) << "statistics follow the merge (code 1020)";
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(MergeTest, CopiedChannelsKeepTheirOwnCodesWhateverTheirListOrder) {
    // Listed channel 1 first, so its codes are in slot 0.
    for (const int channel : {1, 0}) {
        auto sensor = std::make_unique<Sensor>(&source.unit, channel,
                                               Sensor::PackSerial(1, 20, 1, channel + 1),
                                               SensorType::InternalMinus40, 80, 0, 10);
        sensor->SetName("ch" + std::to_string(channel));
        source.unit.AddChannel(std::move(sensor));
    }
    test::FillRecords(source, {{1100, 1000}, {1101, 1001}}, kT0, kMinute);

    ASSERT_TRUE(MergeFrom(target, source));

    // The target lists the copies in channel number order, and each channel's codes move with it,
    // so record 1 becomes {1000, 1100}.
    EXPECT_EQ(namesOf(target), (std::vector<std::string>{"ch0", "ch1"}));
    EXPECT_EQ(recordsOf(target), (std::vector<Record>{{1000, 1100}, {1001, 1101}}));
}

// The source's channels are renumbered before the call, and only two copies are expected: those of
// channels 2 and 5.
TEST(AddChannelsFrom, NumbersCopiesOnFromTheLastChannelInChannelOrder) {
    Logger target;
    test::AddChannels(target, {1, 1, 1});  // channels 0, 1, 2
    Logger source;
    for (const int channel : {5, 999, 2}) {
        auto sensor =
            std::make_unique<Sensor>(&source, channel, Sensor::PackSerial(2, 30, 1, channel % 250),
                                     SensorType::ExternalMinus40, 80, 0, 10);
        sensor->SetName("src" + std::to_string(channel));
        sensor->extraText = "b.vtd";
        source.AddChannel(std::move(sensor));
    }
    source.Renumber();

    const std::vector<int> columns = AddChannelsFrom(target, source);

    EXPECT_EQ(columns, (std::vector<int>{2, 0}))
        << "record columns of channels 2 and 5 in the source";
    ASSERT_EQ(target.size(), 5u);
    // Copies are made in channel order, 2 before 5, whatever the source's list order. Each takes
    // the next channel number after the target's last (3, then 4) and a record column at the end
    // of the target's rows.
    const struct {
        std::size_t index;
        int channel;
        const char* name;
        int column;
    } expected[] = {{3, 3, "src2", 3}, {4, 4, "src5", 4}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const Sensor& copy = target.at(e.index);
        EXPECT_EQ(copy.channelNumber, e.channel);
        EXPECT_EQ(copy.name, e.name);
        EXPECT_EQ(copy.recordColumn, e.column);
        EXPECT_EQ(copy.type, SensorType::ExternalMinus40);
        EXPECT_EQ(copy.extraText, "b.vtd");
        EXPECT_EQ(copy.unit, &target);
    }
    EXPECT_EQ(target.ChannelCount(), 5);
}

// --- overlapping periods --------------------------------------------------------------

struct OverlapCase {
    // name becomes the test's suffix through the instantiation's name generator.
    const char* name;
    Shape a;
    Shape b;
};

class MergeOverlapping : public MergeTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(MergeOverlapping, PadsBothToTheSameRecordsAndAddsTheSourceChannels) {
    const OverlapCase& c = GetParam();
    make(target, c.a);
    make(source, c.b);
    // Notes go on the target's records before the merge, so any padding in front of them must
    // renumber them.
    noteEveryRecord(target);

    ASSERT_TRUE(MergeFrom(target, source));

    expectNotesOnTheirReadings(target, static_cast<std::size_t>(c.a.records));
    // The expected span runs from the earlier start to the later last record, with the source's
    // start first moved back to the minute grid as the merge does: kT0 + 617 becomes kT0 + 600.
    const Time first = std::min(c.a.start, c.b.start - c.b.start % kMinute);
    const Time last = std::max(c.a.start + (c.a.records - 1) * kMinute,
                               c.b.start - c.b.start % kMinute + (c.b.records - 1) * kMinute);
    std::vector<Record> expected;
    // Each expected record is the target's codes at t followed by the source's, with fillers (0)
    // for whichever side has no record at that time.
    for (Time t = first; t <= last; t += kMinute) {
        Record record = codesAt(c.a, t);
        const Record theirs = codesAt(c.b, t);
        record.insert(record.end(), theirs.begin(), theirs.end());
        expected.push_back(record);
    }
    EXPECT_EQ(target.startTime, first);
    EXPECT_EQ(target.endTime, last);
    EXPECT_EQ(recordsOf(target), expected);
    EXPECT_EQ(namesOf(target), (std::vector<std::string>{"A0", "A1", "B0"}));
    EXPECT_EQ(target.unit.at(2).channelNumber, 2);
    EXPECT_TRUE(user.messages.empty());
    EXPECT_TRUE(user.questions.empty());
}

// kA20 is a two-channel, twenty-record target and kB a one-channel source. shaped() gives either
// one a start and length per case.
const Shape kA20{.channels = 2, .start = kT0, .records = 20, .path = "a.vtd"};
const Shape kB{.channels = 1, .base = 2000, .name = "B", .path = "b.vtd"};

Shape shaped(Shape s, Time start, int records) {
    s.start = start;
    s.records = records;
    return s;
}

// Trace of SourceCoversMore: the target has 3 records from kT0 + 180 and the source 10 from kT0.
// The merge therefore spans kT0 to kT0 + 540, ten records whose target columns are 0 except in
// records 4 to 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeOverlapping,
    ::testing::Values(
        // 10 leading records of code 0 for the source.
        OverlapCase{"SourceStartsTenIntervalsLaterEndingTogether", kA20,
                    shaped(kB, kT0 + 10 * kMinute, 10)},
        OverlapCase{"SourceTimesOffTheGridAreMovedBack", kA20,
                    shaped(kB, kT0 + 10 * kMinute + 17, 10)},
        OverlapCase{"SourceStartsEarlier", shaped(kA20, kT0 + 5 * kMinute, 10), shaped(kB, kT0, 8)},
        OverlapCase{"SourceEndsLater", shaped(kA20, kT0, 10), shaped(kB, kT0 + 4 * kMinute, 10)},
        OverlapCase{"SourceCoversMore", shaped(kA20, kT0 + 3 * kMinute, 3), shaped(kB, kT0, 10)},
        OverlapCase{"SourceOfOneRecordAtTheEnd", shaped(kA20, kT0, 4),
                    shaped(kB, kT0 + 3 * kMinute, 1)}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// --- refusals -------------------------------------------------------------------------

struct RefusalCase {
    const char* name;
    Shape b;
    // message and question are functions, so the strings are formatted when each test runs rather
    // than when the case table is built.
    std::function<std::string()> message;   // "" when merged
    std::function<std::string()> question;  // "" when nothing is asked
};

class MergeRefusals : public MergeTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(MergeRefusals, RefusesWithTheReasonAndLeavesTheTargetAsItWas) {
    const RefusalCase& c = GetParam();
    make(target, {.channels = 2, .start = kT0, .records = 10, .path = "a.vtd"});
    make(source, c.b);
    const std::vector<Record> before = recordsOf(target);

    const bool merged = MergeFrom(target, source);

    const std::string message = c.message();
    const std::string question = c.question();
    EXPECT_EQ(user.messages,
              message.empty() ? std::vector<std::string>{} : std::vector<std::string>{message});
    EXPECT_EQ(user.questions,
              question.empty() ? std::vector<std::string>{} : std::vector<std::string>{question});
    // A case expecting neither a message nor a question must merge and add the source's channels.
    // Any other case must return false and leave the target's channels and records unchanged.
    // Because the fixture's user declines, a case that only asks a question is refused as well.
    if (message.empty() && question.empty()) {
        EXPECT_TRUE(merged);
        EXPECT_EQ(target.channelCount(), 2 + c.b.channels);
        return;
    }
    EXPECT_FALSE(merged);
    EXPECT_EQ(target.channelCount(), 2);
    EXPECT_EQ(recordsOf(target), before);
}

// An empty result marks a case with no message, or no question.
std::string none() {
    return "";
}

// The target has 2 channels, so a source of 996 channels makes 998 and merges, while 997 makes 999
// and is refused. SameFileAgain is refused because its path matches the target's a.vtd. Sources
// that do not overlap the ten-minute target are refused when project or channel count differs,
// while MergeAppending joins sources that match in both.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeRefusals,
    ::testing::Values(
        RefusalCase{"SameFileAgain",
                    {.start = kT0, .records = 10, .path = "a.vtd"},
                    [] { return formatString(str::FileAlreadyMerged, {"a.vtd"}); },
                    none},
        RefusalCase{"MoreThan998Channels",
                    {.channels = 997, .start = kT0, .records = 10, .path = "big.vtd"},
                    [] { return loadString(str::TooManyChannelsToMerge); },
                    none},
        RefusalCase{"Exactly998Channels",
                    {.channels = 996, .start = kT0, .records = 10, .path = "big.vtd"},
                    none,
                    none},
        RefusalCase{"LongerInterval",
                    {.start = kT0, .interval = 120, .records = 5, .path = "slow.vtd"},
                    [] { return formatString(str::MergeIntervalLonger, {"slow.vtd"}); },
                    none},
        RefusalCase{"ShorterIntervalNotAveraged",
                    {.start = kT0, .interval = 30, .records = 20, .path = "fast.vtd"},
                    none,
                    [] { return formatString(str::MergeIntervalShorter, {"fast.vtd"}); }},
        RefusalCase{"OtherProjectApart",
                    {.channels = 2,
                     .start = kT0 + 20 * kMinute,
                     .records = 5,
                     .project = "Dairy",
                     .path = "d.vtd"},
                    [] { return formatString(str::MergePeriodsDoNotCoincide, {"d.vtd"}); },
                    none},
        RefusalCase{"OtherChannelCountApart",
                    {.start = kT0 - 20 * kMinute, .records = 5, .path = "e.vtd"},
                    [] { return formatString(str::MergePeriodsDoNotCoincide, {"e.vtd"}); },
                    none}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(MergeTest, AShorterIntervalIsAveragedWhenTheUserAgrees) {
    // A second user that agrees. Because MergeFrom asks through the target's user, the question
    // appears in agreeing and not in the fixture's user.
    RecordingUser agreeing(true);
    Logdata doc(clock, agreeing);
    make(doc, {.start = kT0, .interval = 300, .records = 4, .path = "a.vtd"});
    // 15 records of 60 s from one minute past the grid: three periods of five.
    make(source,
         {.start = kT0 + kMinute, .records = 15, .base = 2000, .name = "B", .path = "fast.vtd"});

    ASSERT_TRUE(MergeFrom(doc, source));

    EXPECT_EQ(agreeing.questions,
              std::vector<std::string>{formatString(str::MergeIntervalShorter, {"fast.vtd"})});
    // Record k of the source is 2000 + 10 k; the periods hold k = 0..4, 5..9, 10..14.
    const std::vector<Record> expected = {{1000, 0}, {1010, 2020}, {1020, 2070}, {1030, 2120}};
    // The source's first period, records 0 to 4, gives 2020, the middle value and also the mean of
    // 2000 to 2040. It lands in the record at kT0 + 300, so the record at kT0 keeps the filler 0.
    EXPECT_EQ(recordsOf(doc), expected);
    // The longer interval of the target is kept; the source is brought to it, not the other way
    // round.
    EXPECT_EQ(doc.unit.interval, 300);
    EXPECT_EQ(doc.startTime, kT0);
}

TEST_F(MergeTest, CodesAfterTheLastCompleteRecordDoNotShiftTheMerge) {
    make(target, {.channels = 2, .start = kT0, .records = 3, .path = "a.vtd"});
    // One code of a fourth record, as a cut file leaves it.
    target.SeekFill(target.recordsEnd());
    target.AppendCode(1999);
    target.AppendCode(kEndOfData);
    target.RebuildTimeBase(kT0, kMinute, kMinute);
    ASSERT_EQ(target.recordCount, 3);
    // Two intervals apart: two filler records go after the target's records.
    make(source,
         {.channels = 2, .start = kT0 + 5 * kMinute, .records = 2, .base = 2000, .path = "b.vtd"});

    ASSERT_TRUE(MergeFrom(target, source));

    // The stray code 1999 appears in no record: the source's records follow the two fillers at
    // their own time, kT0 + 300.
    const std::vector<Record> expected = {{1000, 1001}, {1010, 1011}, {1020, 1021}, {0, 0},
                                          {0, 0},       {2000, 2001}, {2010, 2011}};
    EXPECT_EQ(recordsOf(target), expected);
    // Seven records of two codes plus one code after the records.
    EXPECT_EQ(target.storedCodes().size(), 7u * 2u + 1u);
}

// --- recordings of the same unit one after the other ------------------------------------

struct AppendCase {
    const char* name;
    Time sourceStart;  // the target holds 3 records from kT0
    int sourceRecords;
    // Counts the target's 3 records, the fillers and the source's records: a source of 2 records
    // at kT0 + 360 gives 3 + 3 + 2 = 8.
    int expectedRecords;
    Time expectedStart;
};

class MergeAppending : public MergeTest, public ::testing::WithParamInterface<AppendCase> {};

TEST_P(MergeAppending, JoinsWithFillerRecordsForTheIntervalsBetween) {
    const AppendCase& c = GetParam();
    const Shape a{.channels = 2, .start = kT0, .records = 3, .path = "a.vtd"};
    const Shape b{.channels = 2,
                  .start = c.sourceStart,
                  .records = c.sourceRecords,
                  .base = 2000,
                  .path = "b.vtd"};
    make(target, a);
    make(source, b);
    noteEveryRecord(target);

    ASSERT_TRUE(MergeFrom(target, source));

    // In the earlier cases the source's records go in front, so the notes must have moved up with
    // their readings.
    expectNotesOnTheirReadings(target, static_cast<std::size_t>(a.records));
    std::vector<Record> expected;
    for (int r = 0; r < c.expectedRecords; ++r) {
        const Time t = c.expectedStart + r * kMinute;
        const Record ours = codesAt(a, t);
        // Where the target has no record, the source's codes are expected; between the two
        // recordings those are themselves fillers.
        expected.push_back(ours != Record{0, 0} ? ours : codesAt(b, t));
    }
    EXPECT_EQ(target.startTime, c.expectedStart);
    EXPECT_EQ(target.recordCount, c.expectedRecords);
    EXPECT_EQ(recordsOf(target), expected);
    EXPECT_EQ(target.channelCount(), 2);
    EXPECT_TRUE(user.messages.empty());
}

// EarlierWithGapOfFiveIntervalsFourFillers: the source's records at kT0 - 360 and kT0 - 300 are
// followed by fillers from kT0 - 240 to kT0 - 60, then the target's three records, 2 + 4 + 3 = 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeAppending,
    ::testing::Values(AppendCase{"OneIntervalAfterNoFiller", kT0 + 3 * kMinute, 2, 5, kT0},
                      AppendCase{"GapOfFourIntervalsThreeFillers", kT0 + 6 * kMinute, 2, 8, kT0},
                      AppendCase{"EarlierOneIntervalBeforeNoFiller", kT0 - 2 * kMinute, 2, 5,
                                 kT0 - 2 * kMinute},
                      AppendCase{"EarlierWithGapOfFiveIntervalsFourFillers", kT0 - 6 * kMinute, 2,
                                 9, kT0 - 6 * kMinute}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// --- the merge loop ---------------------------------------------------------------------

TEST_F(MergeTest, MergeFilesGoesOnAfterAFileItCannotMerge) {
    const auto folder = std::filesystem::path(testing::TempDir()) / "vantor-merge";
    // The folder is emptied first, so none.vtd is surely absent and nothing from an earlier run is
    // picked up.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string a = (folder / "a.vtd").string();
    const std::string b = (folder / "b.vtd").string();
    const std::string missing = (folder / "none.vtd").string();
    {
        Logdata doc(clock, user);
        // The saved extraText is deliberately not the path; the checks below show that the loop
        // replaces it with the path it opened.
        make(doc, {.channels = 2, .start = kT0, .records = 5, .path = "not the path"});
        ASSERT_TRUE(saveDocumentFile(doc, a));
    }
    {
        Logdata doc(clock, user);
        make(doc, {.start = kT0 + 2 * kMinute,
                   .records = 3,
                   .base = 2000,
                   .name = "B",
                   .path = "not the path"});
        ASSERT_TRUE(saveDocumentFile(doc, b));
    }

    // The missing file gives an open error and the second a gives FileAlreadyMerged. The loop goes
    // past both, with a and b merged and the other two reported.
    EXPECT_EQ(MergeFiles(target, {missing, a, b, a}, user), 2);

    const std::vector<std::string> expected = {missing + ": Cannot open this file",
                                               formatString(str::FileAlreadyMerged, {a})};
    EXPECT_EQ(user.messages, expected);
    EXPECT_EQ(namesOf(target), (std::vector<std::string>{"A0", "A1", "B0"}));
    EXPECT_EQ(target.unit.at(0).extraText, a);
    EXPECT_EQ(target.unit.at(2).extraText, b);
    const std::vector<Record> records = recordsOf(target);
    ASSERT_EQ(records.size(), 5u);
    // The empty target first becomes a copy of a. b's single channel starts at kT0 + 120, so
    // record 2 has a filler in its column and record 3 holds b's first code.
    EXPECT_EQ(records[1], (Record{1010, 1011, 0}));
    EXPECT_EQ(records[2], (Record{1020, 1021, 2000}));
}

}  // namespace
}  // namespace vantor
