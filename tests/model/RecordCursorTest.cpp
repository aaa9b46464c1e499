/*
 * Tests RecordCursor, a place in a Recording kept as a 1-based record number, a code position and
 * a time. They cover seeking by record, by last record and by time, moving with Advance and
 * Retreat clamped at both ends, reading codes, and converting a channel's current code to a value.
 * Recordings are built with numbered codes, so each record's codes can be recomputed with
 * NumberedCode. One past the last record is a valid place, where nothing reads a value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/User.h"
#include "model/RecordCursor.h"
#include "model/Recording.h"
#include "model/RecordingBuilder.h"

namespace vantor {
namespace {

using test::AddChannels;
using test::FillRecords;

constexpr Time kNow = 1700000000;
constexpr Time kStart = 1699990000;

class RecordCursorTest : public ::testing::Test {
protected:
    void FillNumbered(int channels, int records, int interval = 60) {
        test::FillNumbered(recording, channels, records, kStart, interval);
    }
    // Checks the three coordinates together: record 3 of two channels at interval 60 is at code 4
    // and at startTime + 120.
    void ExpectAt(const RecordCursor& at, int record, int channels, int interval = 60) {
        EXPECT_EQ(at.record(), record);
        EXPECT_EQ(at.position(), static_cast<std::size_t>((record - 1) * channels));
        EXPECT_EQ(at.time(), recording.startTime + (record - 1) * interval);
    }

    FixedClock clock{kNow};
    RecordingUser user;
    Recording recording{clock, user};
};

struct SeekCase {
    int n;
    int record;
};

TEST_F(RecordCursorTest, SeekRecordStaysInsideTheRecording) {
    FillNumbered(2, 5);
    RecordCursor cursor(recording);
    const SeekCase cases[] = {{0, 1}, {1, 1}, {-3, 1}, {3, 3}, {5, 5}, {10, 5}};
    for (const SeekCase& c : cases) {
        SCOPED_TRACE("SeekRecord(" + std::to_string(c.n) + ")");
        // Each case starts from record 4, so a seek that did nothing would show. SeekRecord clamps
        // to 1..recordCount: 0 and -3 give record 1, and 10 gives 5.
        cursor.SeekRecord(4);
        cursor.SeekRecord(c.n);
        ExpectAt(cursor, c.record, 2);
        EXPECT_EQ(cursor.ReadCode(), test::NumberedCode(c.record, 0));
        EXPECT_EQ(cursor.ReadCode(), test::NumberedCode(c.record, 1));
    }
}

TEST_F(RecordCursorTest, SeekLastOfTheEndsOfTheRecording) {
    FillNumbered(2, 5);
    RecordCursor cursor(recording);
    cursor.SeekLast();
    ExpectAt(cursor, 5, 2);
    EXPECT_EQ(cursor.time(), recording.endTime);
}

// A partial record after the last complete one is counted nowhere: the last record is
// the last complete one, not the codes just before EndOfData.
TEST_F(RecordCursorTest, PartialRecordIsNoPlaceForTheCursor) {
    AddChannels(recording.unit, {1, 1, 1});
    FillRecords(recording, {{1100, 1101, 1102}, {1200, 1201, 1202}, {1300}}, kStart, 60);
    RecordCursor cursor(recording);
    ASSERT_EQ(recording.recordCount, 2);
    cursor.SeekLast();
    // With three channels, record 2 starts at code 3. Advance from there moves one record, to
    // position 6 past the complete records, and no further, so the partial record holding 1300 is
    // never a cursor place.
    EXPECT_EQ(cursor.position(), 3u);
    EXPECT_EQ(cursor.ReadCode(), 1200);
    cursor.SeekLast();
    EXPECT_EQ(cursor.Advance(5), 1);
    EXPECT_EQ(cursor.position(), 6u);
    EXPECT_EQ(cursor.Advance(1), 0);
}

// k is the requested count, and a negative k moves the other way; moved is the number of records
// actually moved and record is where the cursor ends.
struct MoveCase {
    int from;
    bool advance;
    int k;
    int moved;
    int record;
};

TEST_F(RecordCursorTest, AdvanceAndRetreatStopAtTheEnds) {
    FillNumbered(3, 5);
    RecordCursor cursor(recording);
    // With five records, record 6 is the place one past the last. Advance(3) from 4 stops there
    // after 2, Retreat(-10) from 2 goes forward 4 to 6, and Advance(-9) from 3 stops at 1 after 2.
    const MoveCase cases[] = {
        {1, true, 2, 2, 3},   {4, true, 3, 2, 6},  {5, true, 1, 1, 6},    {1, true, 0, 0, 1},
        {3, true, -2, 2, 1},  {3, true, -9, 2, 1}, {2, false, 5, 1, 1},   {1, false, 1, 0, 1},
        {1, false, -3, 3, 4}, {5, false, 2, 2, 3}, {2, false, -10, 4, 6},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(std::string(c.advance ? "Advance(" : "Retreat(") + std::to_string(c.k) +
                     ") from record " + std::to_string(c.from));
        cursor.SeekRecord(c.from);
        const int moved = c.advance ? cursor.Advance(c.k) : cursor.Retreat(c.k);
        EXPECT_EQ(moved, c.moved);
        ExpectAt(cursor, c.record, 3);
    }
}

TEST_F(RecordCursorTest, AdvancingPastTheLastRecordStopsAtDataEnd) {
    FillNumbered(3, 5);
    RecordCursor cursor(recording);
    cursor.SeekLast();
    EXPECT_EQ(cursor.Advance(1), 1);
    EXPECT_EQ(cursor.position(), recording.dataEnd());
    EXPECT_EQ(cursor.Advance(1), 0);
    EXPECT_EQ(cursor.record(), 6);
    EXPECT_EQ(cursor.CurrentValue(recording.unit.at(0)), ValueNoSignal);
    // The end-of-data place counts as one step, so 5 moves take the cursor from record 6 to record
    // 1.
    EXPECT_EQ(cursor.Retreat(100), 5);
    ExpectAt(cursor, 1, 3);
}

TEST_F(RecordCursorTest, WithoutChannelsTheCursorCannotMoveOrHang) {
    // Ten codes but no channels give recordCount 0. Every move must return 0 and every seek must
    // stay at position 0, with each call returning rather than hanging on a width of zero.
    for (int i = 0; i < 10; ++i) recording.AppendCode(1500);
    recording.AppendCode(kEndOfData);
    recording.RebuildTimeBase(kStart, 60, 60);
    RecordCursor cursor(recording);
    ASSERT_EQ(recording.recordCount, 0);

    EXPECT_EQ(cursor.Advance(5), 0);
    cursor.ReadCode();  // the cursor now stands past the buffer start
    EXPECT_EQ(cursor.Retreat(5), 0);
    EXPECT_EQ(cursor.Advance(-5), 0);
    cursor.SeekRecord(3);
    EXPECT_EQ(cursor.position(), 0u);
    cursor.SeekLast();
    EXPECT_EQ(cursor.position(), 0u);
    // Even with no records, the record number reads 1.
    EXPECT_EQ(cursor.record(), 1);
    cursor.SeekTime(kStart + 600);
    EXPECT_EQ(cursor.position(), 0u);
    Sensor loose;
    loose.type = SensorType::InternalMinus40;
    loose.recordColumn = 0;
    loose.alarmDelay = 5;
    EXPECT_EQ(recording.SimulatedCode(0, loose), 1500);
    recording.ComputeStatistics();  // no slot to walk, and no hang
}

struct TimeCase {
    Time offset;
    int record;
    Time cursorOffset;
};

TEST_F(RecordCursorTest, SeekTimeFindsTheRecordOfATime) {
    FillNumbered(2, 5);
    RecordCursor cursor(recording);
    // SeekTime takes the record whose interval holds the time and keeps the sought time rather
    // than the record's own: 150 s gives record 3 at kStart + 150. Earlier times clamp to record 1
    // at kStart, and later ones to record 5 at kStart + 240.
    const TimeCase cases[] = {
        {0, 1, 0},     {59, 1, 59},    {60, 2, 60}, {150, 3, 150},
        {240, 5, 240}, {1000, 5, 240}, {-30, 1, 0},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset));
        cursor.SeekTime(kStart + c.offset);
        EXPECT_EQ(cursor.record(), c.record);
        EXPECT_EQ(cursor.position(), static_cast<std::size_t>((c.record - 1) * 2));
        EXPECT_EQ(cursor.time(), kStart + c.cursorOffset);
    }
}

TEST_F(RecordCursorTest, SeekTimeTakesIntervalZeroAsOneSecond) {
    FillNumbered(2, 5);
    RecordCursor cursor(recording);
    // Only the interval changes; startTime stays. At one second per record, 3 s after the start is
    // record 4, position 6 for two channels.
    recording.unit.interval = 0;
    cursor.SeekTime(kStart + 3);
    EXPECT_EQ(cursor.record(), 4);
    EXPECT_EQ(cursor.position(), 6u);
}

struct ValueCase {
    ReadingCode code;
    int type;
    int value;
};

TEST_F(RecordCursorTest, CurrentValueConvertsTheCodeOfItsChannel) {
    const ValueCase cases[] = {
        {1010, 1, 10},
        {1000, 1, 0},
        {0, 1, ValueNoSignal},
        {8, 1, ValueNoSignal},
        {65000, 1, ValueNoSignal},
        {65003, 1, ValueUnknown},
        {2, 1, ValueUnknown},
        {65001, 1, ValueHigh},
        {4, 1, ValueLow},
        {10, 1, ValueLow},
        {10, 13, 0},
        {5, 1, ValueGap},
        {65004, 13, ValueGap},
        {20150, 15, 150},
        {255, 12, 3520},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + " type " + std::to_string(c.type));
        // Each case starts from an empty recording of two channels and one record. The first
        // channel always holds 1500, so checking both columns also shows that a conversion reads
        // only its own channel's column.
        recording.ResetData();
        AddChannels(recording.unit, {1, c.type});
        FillRecords(recording, {{1500, c.code}}, kStart, 60);
        RecordCursor cursor(recording);
        EXPECT_EQ(cursor.CurrentValue(recording.unit.at(1)), c.value);
        EXPECT_EQ(cursor.CurrentValue(recording.unit.at(0)), 500);
    }
}

TEST_F(RecordCursorTest, CurrentValueWithoutAReading) {
    Sensor loose;
    loose.type = SensorType::InternalMinus40;
    loose.recordColumn = 0;
    EXPECT_EQ(RecordCursor(recording).CurrentValue(loose), ValueNoSignal) << "empty recording";

    AddChannels(recording.unit, {1});
    FillRecords(recording, {{1500}}, kStart, 60);
    RecordCursor cursor(recording);
    Sensor& channel = recording.unit.at(0);
    ASSERT_EQ(cursor.CurrentValue(channel), 500);

    // Each change is undone before the next, so every ValueNoSignal has a single cause.
    channel.recordColumn = -1;
    EXPECT_EQ(cursor.CurrentValue(channel), ValueNoSignal) << "no column";
    channel.recordColumn = 0;
    channel.type = SensorType::NotUsed;
    EXPECT_EQ(cursor.CurrentValue(channel), ValueNoSignal) << "no type";
    channel.type = SensorType::InternalMinus40;
    recording.setWritePos(0);
    EXPECT_EQ(cursor.CurrentValue(channel), ValueNoSignal) << "live, nothing written";
}

TEST_F(RecordCursorTest, SimulationModesPickTheSimulatedCode) {
    AddChannels(recording.unit, {1}, 2);  // n = 3 at one minute
    FillRecords(recording, {{1100}, {1200}, {1300}}, kStart, 60);
    RecordCursor cursor(recording);
    cursor.SeekRecord(3);
    // The same cursor at record 3 expects 300 in modes 0 and 2 and 150 in modes 1 and 3, so
    // simulationMode alone picks the code.
    const int expected[] = {300, 150, 300, 150};
    for (int mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE("simulation mode " + std::to_string(mode));
        recording.unit.simulationMode = mode;
        EXPECT_EQ(cursor.CurrentValue(recording.unit.at(0)), expected[mode]);
    }
}

// The record the views point at is kept as a record and a time; a cursor placed there
// reads and moves as the one that was moved there, one past the last record included.
TEST_F(RecordCursorTest, PlacedCursorReadsAndMovesAsTheOneMovedThere) {
    FillNumbered(2, 5);
    RecordCursor cursor(recording);
    cursor.SeekTime(kStart + 150);  // record 3, at a time that is not its own
    // placed is built from the record and time only. Its code position is derived again as (3 - 1)
    // * 2 = 4, matching the moved cursor, and it keeps the off-record time kStart + 150.
    const RecordCursor placed(recording, cursor.record(), cursor.time());
    EXPECT_EQ(placed.position(), cursor.position());
    EXPECT_EQ(placed.time(), kStart + 150);
    EXPECT_EQ(placed.CurrentValue(recording.unit.at(1)), test::NumberedCode(3, 1) - 1000);

    cursor.SeekLast();
    cursor.Advance(1);
    // Record 6 of five maps to recordsEnd. It has no reading, cannot Advance, and one Retreat
    // brings it back to record 5.
    RecordCursor pastEnd(recording, cursor.record(), cursor.time());
    EXPECT_EQ(pastEnd.record(), 6);
    EXPECT_EQ(pastEnd.position(), recording.recordsEnd());
    EXPECT_EQ(pastEnd.CurrentValue(recording.unit.at(0)), ValueNoSignal);
    EXPECT_EQ(pastEnd.Advance(1), 0);
    EXPECT_EQ(pastEnd.Retreat(1), 1);
    ExpectAt(pastEnd, 5, 2);

    // Record 0, below the first record, still maps to position 0.
    const RecordCursor beforeStart(recording, 0, kStart);
    EXPECT_EQ(beforeStart.position(), 0u);
}

}  // namespace
}  // namespace vantor
