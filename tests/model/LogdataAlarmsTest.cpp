/*
 * Checks how a Logdata document raises, ends and records channel alarms and the all-signals-lost
 * event. makeRecording turns rows of channel values into reading codes and fills records from
 * kStart at kInterval spacing. Each test then either runs EvaluateAlarms record by record through
 * evaluateEachRecord, replays the recording with RebuildAlarms, or feeds live readings directly.
 * Resulting alarm lists are compared as strings built by describe. A FixedClock and
 * RecordingAlarmHooks let the tests check raise times, beeps, sends and events. The last tests
 * cover loading old files and exporting.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RecordingAlarmHooks.h"
#include "RecordingBuilder.h"
#include "archive/ArchiveWriter.h"
#include "base/Clock.h"
#include "base/LocalTime.h"
#include "base/User.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"

namespace vantor {
namespace {

constexpr Time kStart = 1'700'000'040;  // on a whole minute
constexpr int kInterval = 60;
// A week after the start, so in most cases the clock stands well after every record.
constexpr Time kNow = kStart + 7 * 86400;
constexpr int kLost = ValueNoSignal;

using Rows = std::vector<std::vector<int>>;  // values of each record, one per channel

// Records are numbered from 1: record 1 falls at kStart and record 3 at kStart + 120.
Time recordTime(int record) {
    return kStart + static_cast<Time>(record - 1) * kInterval;
}

// Type 1 channels: value = code - 1000.
ReadingCode codeOf(int value) {
    // Missing and low out-of-scale values map to their own codes instead of value + 1000. For
    // example, 90 becomes 1090 and -5 becomes 995.
    if (value == ValueNoSignal) return kCodeNoSignal;
    if (value == ValueLow) return 1;
    return static_cast<ReadingCode>(value + 1000);
}

// A recording of type 1 channels (limits 0 and 80) filled the way a download does.
void makeRecording(Logdata& d, UnitType unitType, const std::vector<int>& delays,
                   const Rows& rows) {
    d.unit.unitType = unitType;
    // Each delay adds one type 1 channel, so every row must hold one value per delay, in the same
    // order.
    for (const int delay : delays) test::AddChannels(d.unit, {1}, delay);
    std::vector<test::Record> records;
    for (const auto& row : rows) {
        test::Record record;
        for (const int value : row) record.push_back(codeOf(value));
        records.push_back(record);
    }
    test::FillRecords(d, records, kStart, kInterval);
}

// Runs the pass at every record in turn (the one the views point at), as a fresh
// document evaluated record by record; `before` runs ahead of each record's pass.
void evaluateEachRecord(Logdata& d, const std::function<void(int)>& before = {}) {
    // The cursor starts at the first record, and each pass sees the views pointed at the cursor's
    // record.
    RecordCursor cursor(d);
    for (;;) {
        d.pointViewsAt(cursor);
        if (before) before(cursor.record());
        d.EvaluateAlarms();
        // Stops after the pass at the last record, or when the cursor cannot move on, so a
        // recording of n records gets n passes.
        if (cursor.record() >= d.recordCount || cursor.Advance(1) != 1) break;
    }
}

// Alarms are compared as strings so that a failing expectation prints every field readably.
std::string describe(const Alarm& a) {
    return "kind " + std::to_string(a.kind) + " channel " + std::to_string(a.channel) + " value " +
           std::to_string(a.value) + " critical " + std::to_string(a.critical) + " raised " +
           std::to_string(a.raisedTime) + " end " + std::to_string(a.endTime);
}

std::vector<std::string> describe(const AlarmList& list) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(describe(list.at(i)));
    return out;
}

// A channel alarm raised at record `raised`, ended at record `ended` (0: still on).
struct Expected {
    int channel;
    int raised;
    int ended;
    int value;
};

std::vector<std::string> describe(const std::vector<Expected>& expected) {
    std::vector<std::string> out;
    for (const Expected& e : expected) {
        Alarm a;
        a.kind = kAlarmKindAlarm;
        a.channel = e.channel;
        a.value = e.value;
        a.raisedTime = recordTime(e.raised);
        // An endTime of 0 stands for an alarm that is still on. The critical field keeps the Alarm
        // default.
        a.endTime = e.ended == 0 ? 0 : recordTime(e.ended);
        out.push_back(describe(a));
    }
    return out;
}

// The clock standing at a local time of day on the clock's date.
Time localTime(int hour, int minute) {
    // Takes the date of kNow, not the clock's current value. tm_isdst of -1 lets the conversion
    // decide daylight saving itself.
    std::tm fields = localCalendar(kNow);
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = 0;
    fields.tm_isdst = -1;
    return fromLocalCalendar(fields);
}

class LogdataAlarms : public ::testing::Test {
protected:
    // Only doc uses the fixture hooks; tests that build their own Logdata attach their own hooks.
    void SetUp() override { doc.alarmHooks = &hooks; }

    FixedClock clock{kNow};
    RecordingUser user;
    // Declared after clock and user because it is constructed from them, and members initialize in
    // declaration order.
    Logdata doc{clock, user};
    test::RecordingAlarmHooks hooks;
};

TEST_F(LogdataAlarms, ReplayRecordsRaisesEndsAndPeaks) {
    struct Case {
        const char* name;
        std::vector<int> delays;
        Rows rows;
        std::vector<Expected> alarms;
    };
    // In the first case the limit is 80 and the delay is one interval. Record 2 (90) is the first
    // reading outside, and the alarm is raised at record 3 (85), the second. It ends at record 6
    // (50), carrying 97, the highest reading in between.
    const std::vector<Case> cases = {
        {"raised at the second record outside, peak of the pending record included",
         {60},
         {{50}, {90}, {85}, {97}, {86}, {50}},
         {{0, 3, 6, 97}}},
        {"below the low limit", {60}, {{-5}, {-9}, {-7}, {10}}, {{0, 2, 4, -9}}},
        {"a swing from above to below ends with the low peak",
         {60},
         {{90}, {95}, {-5}, {50}},
         {{0, 2, 4, -5}}},
        {"a pending excursion that returned in range leaves no peak",
         {120},
         {{99}, {50}, {85}, {86}, {50}},
         {{0, 4, 5, 86}}},
        {"an ended record keeps its value through a later pending excursion",
         {120},
         {{90}, {90}, {50}, {120}, {50}},
         {{0, 2, 3, 90}}},
        {"missing and out-of-scale readings neither end nor change an alarm",
         {60},
         {{90}, {90}, {kLost}, {ValueLow}, {90}, {50}},
         {{0, 2, 6, 90}}},
        {"an alarm still on at the last record stays open",
         {60},
         {{90}, {90}, {91}},
         {{0, 2, 0, 91}}},
        {"channels raise in list order",
         {60, 60},
         {{90, -5}, {90, -6}, {50, 50}},
         {{0, 2, 3, 90}, {1, 2, 3, -6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Logdata d(clock, user);
        makeRecording(d, UnitType::XB, c.delays, c.rows);
        // This stale entry is absent from every expected list, so RebuildAlarms must discard the
        // list it finds.
        d.alarms.AddAlarm(std::make_unique<Alarm>(kStart));  // an earlier list goes
        d.RebuildAlarms();
        EXPECT_EQ(describe(d.alarms), describe(c.alarms));
        // After a rebuild, a channel whose alarm ended must hold kLost as its peak.
        for (std::size_t i = 0; i < d.unit.size(); ++i) {
            // An alarm that ended leaves no peak for the next excursion.
            if (d.unit.at(i).alarmState() == kAlarmEnded) {
                EXPECT_EQ(d.unit.at(i).peakValue, kLost);
            }
        }
    }
}

TEST_F(LogdataAlarms, AcknowledgedAlarmEndsWhenTheReadingIsBackInRange) {
    makeRecording(doc, UnitType::XB, {60}, {{90}, {90}, {95}, {50}});
    evaluateEachRecord(doc, [&](int record) {
        // The acknowledgement comes before record 3's pass. The alarm still ends at record 4 with
        // peak 95, and the channel returns to normal.
        if (record == 3) doc.unit.at(0).Acknowledge();
    });
    EXPECT_EQ(describe(doc.alarms), describe(std::vector<Expected>{{0, 2, 4, 95}}));
    EXPECT_EQ(doc.unit.at(0).alarmState(), kAlarmNormal);
}

TEST_F(LogdataAlarms, ARecordingOfOneRecordIsNeverEvaluated) {
    // With one record, the pass leaves the channel normal with no delay counted. With two records,
    // the channel is pending and its delayCount equals one interval.
    for (const int records : {1, 2}) {
        SCOPED_TRACE(std::to_string(records) + " records");
        Logdata d(clock, user);
        makeRecording(d, UnitType::XB, {0}, Rows(static_cast<std::size_t>(records), {90}));
        d.EvaluateAlarms();
        EXPECT_EQ(d.unit.at(0).alarmState(), records == 1 ? kAlarmNormal : kAlarmPending);
        EXPECT_EQ(d.unit.at(0).delayCount, records == 1 ? 0 : kInterval);
    }
}

// A deterministic mixture: one channel stuck above its limit for the whole recording
// while the others wander across both limits with missing readings, and now and then
// every channel loses its signal for a few records. The last channel is also above its
// limit for the first and the last twelve records.
Rows mixedRows(int records, int channels) {
    Rows rows;
    // A fixed seed and a linear congruential step make the rows the same on every run.
    std::uint32_t seed = 12345;
    for (int r = 0; r < records; ++r) {
        std::vector<int> row;
        // Three records out of every fifty (r % 50 of 40, 41 or 42) lose every channel.
        const bool allLost = r % 50 >= 40 && r % 50 < 43;
        for (int c = 0; c < channels; ++c) {
            seed = seed * 1103515245u + 12345u;
            // draw lies in 0..159. Draws of 150 or more, about one in sixteen, lose that reading.
            const int draw = static_cast<int>((seed >> 16) % 160);
            // The loss check comes first, so even the channels held at 95 have missing readings.
            if (allLost || draw >= 150) {
                row.push_back(kLost);
            } else if (c == 0 || (c == channels - 1 && (r < 12 || r >= records - 12))) {
                row.push_back(95);
            } else {
                // Values from -35 to 114 cross both the 0 and 80 limits.
                row.push_back(draw - 35);
            }
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(LogdataAlarms, ReplayGivesTheRecordsOfAnEvaluationRecordByRecord) {
    struct Case {
        const char* name;
        UnitType unitType;
        Time now;
    };
    const std::vector<Case> cases = {
        {"recorder", UnitType::XB, kNow},
        {"collection unit", UnitType::CollectionUnit, kNow},
        {"live recording", UnitType::LivePC, kNow},
        {"clock set before the recording", UnitType::LivePC, kStart - 3600},
    };
    // Six channels, including one with no delay and delays of several intervals.
    const std::vector<int> delays = {60, 0, 60, 120, 300, 600};
    const Rows rows = mixedRows(400, static_cast<int>(delays.size()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case puts the clock an hour before the first record, so raise times must still
        // come from the records.
        clock.set(c.now);
        test::RecordingAlarmHooks stepHooks;
        test::RecordingAlarmHooks replayHooks;
        // Both hook sets get the same setting so that the two documents are treated alike.
        stepHooks.addToDocument = replayHooks.addToDocument = true;
        Logdata stepped(clock, user);
        Logdata replayed(clock, user);
        stepped.alarmHooks = &stepHooks;
        replayed.alarmHooks = &replayHooks;
        makeRecording(stepped, c.unitType, delays, rows);
        makeRecording(replayed, c.unitType, delays, rows);

        evaluateEachRecord(stepped);
        replayed.RebuildAlarms();

        const auto expected = describe(stepped.alarms);
        // A floor, not a count: the rows are drawn pseudo-randomly, and what is tested is
        // that the replay equals the evaluation; the floor makes sure there is plenty.
        EXPECT_GT(expected.size(), 20u);
        EXPECT_EQ(describe(replayed.alarms), expected);
        // Replayed events stay in the document: nothing is logged, paged or beeped
        // again for data that was evaluated when it was recorded.
        EXPECT_TRUE(replayHooks.calls.empty());
        EXPECT_EQ(replayed.unit.alarmToSend, 0);
        for (std::size_t i = 0; i < replayed.alarms.size(); ++i) {
            const Time raised = replayed.alarms.at(i).raisedTime;
            // Every raise must fall exactly on a record time within the recording, even when the
            // clock stands before it.
            EXPECT_TRUE(raised >= kStart && raised <= replayed.endTime &&
                        (raised - kStart) % kInterval == 0)
                << "raised at " << raised;
        }
        // Replaying again starts from scratch: the same records, not earlier raises
        // from the time counted at the end of the first replay.
        replayed.RebuildAlarms();
        EXPECT_EQ(describe(replayed.alarms), expected);
    }
}

TEST_F(LogdataAlarms, AllSignalsLostIsRaisedOnceForALiveRecordingAndTrackedForACollectionUnit) {
    struct Case {
        UnitType unitType;
        std::vector<bool> lostAfter;  // allSignalsLost after each record
        std::vector<int> eventRecords;
        std::vector<int> eventEnds;  // end records of the channel -1 records (0: open)
    };
    // Record 1 has all readings; records 2 and 3 lose all of them; record 4 has one channel back;
    // records 5 and 6 lose all again.
    const Rows rows = {{20, 20, 20},       {kLost, kLost, kLost}, {kLost, kLost, kLost},
                       {20, kLost, kLost}, {kLost, kLost, kLost}, {kLost, kLost, kLost}};
    const std::vector<Case> cases = {
        {UnitType::LivePC, {false, true, true, false, true, true}, {2, 5}, {4, 0}},
        {UnitType::CollectionUnit, {false, true, true, false, true, true}, {}, {}},
        {UnitType::XB, {false, false, false, false, false, false}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("unit type " + std::to_string(storedNumber(c.unitType)));
        test::RecordingAlarmHooks h;
        h.addToDocument = true;
        Logdata d(clock, user);
        d.alarmHooks = &h;
        makeRecording(d, c.unitType, {600, 600, 600}, rows);
        std::vector<bool> lostAfter;
        evaluateEachRecord(d, [&](int record) {
            // The hook runs ahead of each pass, so at record r it reads the flag left by pass r-1.
            // Skipping record 1 and pushing once after the loop gives one value per record, taken
            // after its pass.
            if (record > 1) lostAfter.push_back(d.allSignalsLost);
        });
        lostAfter.push_back(d.allSignalsLost);
        EXPECT_EQ(lostAfter, c.lostAfter);

        std::vector<int> eventRecords;
        for (const auto& e : h.events) {
            EXPECT_EQ(e->kind, kAlarmKindAllSignalsLost);
            EXPECT_EQ(e->channel, -1);
            EXPECT_EQ(e->critical, 1);
            // Converts a raise time back to a 1-based record number: kStart + 60 gives record 2.
            eventRecords.push_back(static_cast<int>((e->raisedTime - kStart) / kInterval) + 1);
        }
        EXPECT_EQ(eventRecords, c.eventRecords);
        std::vector<int> eventEnds;
        for (std::size_t i = 0; i < d.alarms.size(); ++i) {
            const Time end = d.alarms.at(i).endTime;
            eventEnds.push_back(end == 0 ? 0 : static_cast<int>((end - kStart) / kInterval) + 1);
        }
        EXPECT_EQ(eventEnds, c.eventEnds);
        // alarmToSend is expected to be set only when an event was raised.
        EXPECT_EQ(d.unit.alarmToSend, c.eventRecords.empty() ? 0 : 1);
    }
}

TEST_F(LogdataAlarms, AUnitWithoutNumberedChannelsHasNoSignalsToLose) {
    makeRecording(doc, UnitType::LivePC, {600}, {{20}, {20}});
    // With the channel's number set to -1, the unit has no numbered channel, so the pass sets no
    // lost flag and raises no event.
    doc.unit.at(0).channelNumber = -1;
    doc.EvaluateAlarms();
    EXPECT_FALSE(doc.allSignalsLost);
    EXPECT_TRUE(hooks.events.empty());
}

TEST_F(LogdataAlarms, LiveRecordingTestsTheLatestReadingsAndBeepsWhenAsked) {
    struct Case {
        const char* name;
        int live;
        int beepOnAlarm;
        std::vector<std::string> beeps;
    };
    const std::vector<Case> cases = {
        {"live, beeping",
         1,
         1,
         {"beep exclamation", "beep exclamation", "beep information", "beep information"}},
        {"live, silent", 1, 0, {}},
        {"recorded, beeping", 0, 1, {}},
    };
    // One pass per value, fed as the channel's latest reading. The channel has a 1-second delay
    // against passes one minute apart.
    const std::vector<int> latest = {90, 90, 90, 50, 50};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingAlarmHooks h;
        Logdata d(clock, user);
        d.alarmHooks = &h;
        makeRecording(d, UnitType::LivePC, {1}, {{90}, {90}});
        d.unit.live = c.live;
        d.unit.beepOnAlarm = c.beepOnAlarm;
        // Pointing the views at the last record makes the passes test the latest readings.
        d.pointViewsAt(d.recordCount);
        std::vector<Time> passTimes;
        for (std::size_t i = 0; i < latest.size(); ++i) {
            // Advancing the clock a minute per pass lets the raise and end times be matched
            // against the pass times.
            clock.set(kNow + static_cast<Time>(i) * 60);
            passTimes.push_back(clock.now());
            d.unit.at(0).latestCode = codeOf(latest[i]);
            d.EvaluateAlarms();
        }
        std::vector<std::string> beeps;
        for (const auto& call : h.calls) {
            if (call.rfind("beep", 0) == 0) beeps.push_back(call);
        }
        EXPECT_EQ(beeps, c.beeps);
        if (c.live != 0) {
            // Raised at the second pass, ended at the fourth, both at the clock's time.
            ASSERT_EQ(d.alarms.size(), 1u);
            EXPECT_EQ(d.alarms.at(0).raisedTime, passTimes[1]);
            EXPECT_EQ(d.alarms.at(0).endTime, passTimes[3]);
            EXPECT_EQ(d.alarms.at(0).value, 90);
            EXPECT_EQ(h.count("period 2"), 1);
            EXPECT_EQ(d.unit.alarmToSend, 1);
        }
    }
    clock.set(kNow);
}

TEST_F(LogdataAlarms, AWaitingAlarmIsSentWhenTheMinuteFitsThePeriod) {
    struct Case {
        int alarmToSend;
        int period;
        int minute;
        std::vector<std::string> calls;
    };
    // A period of 0 sends at any minute. Periods 2 and 5 send only at minutes that are multiples
    // of the period (10 and 15, not 11 or 14). Nothing is waiting when alarmToSend is 0, so no
    // calls are made.
    const std::vector<Case> cases = {
        {1, 0, 7, {"waiting", "send"}},  {1, 2, 10, {"waiting", "send"}}, {1, 2, 11, {"waiting"}},
        {1, 5, 15, {"waiting", "send"}}, {1, 5, 14, {"waiting"}},         {0, 0, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("period " + std::to_string(c.period) + " minute " + std::to_string(c.minute));
        test::RecordingAlarmHooks h;
        h.period = c.period;
        // Local time 10:minute on kNow's date.
        clock.set(localTime(10, c.minute));
        Logdata d(clock, user);
        d.alarmHooks = &h;
        makeRecording(d, UnitType::XB, {600}, {{20}, {20}});
        d.unit.alarmToSend = c.alarmToSend;
        d.EvaluateAlarms();
        EXPECT_EQ(h.calls, c.calls);
    }
    clock.set(kNow);
}

TEST_F(LogdataAlarms, WithoutHooksTheAlarmsAreStillRecorded) {
    // With no hooks attached, the alarm list, the lost flag and alarmToSend must still be updated.
    doc.alarmHooks = nullptr;
    makeRecording(doc, UnitType::LivePC, {1, 1}, {{20, 20}, {20, 20}});
    doc.unit.live = 1;
    doc.unit.beepOnAlarm = 1;
    // Two passes at 90 raise an alarm on each channel. A final pass with every reading lost sets
    // allSignalsLost.
    for (const int value : {90, 90, kLost}) {
        for (std::size_t i = 0; i < doc.unit.size(); ++i) doc.unit.at(i).latestCode = codeOf(value);
        doc.EvaluateAlarms();
    }
    EXPECT_EQ(doc.alarms.size(), 2u);
    EXPECT_TRUE(doc.allSignalsLost);
    EXPECT_EQ(doc.unit.alarmToSend, 1);
}

// The file of a recording whose stored alarm list is empty, as version 1 or 3.
std::string savedFile(Logdata& d, int version) {
    std::ostringstream out;
    ArchiveWriter archive(out);
    d.Serialize(archive);
    std::string bytes = out.str();
    if (version == 1) {
        std::ostringstream unit;
        ArchiveWriter unitArchive(unit);
        d.unit.Serialize(unitArchive);
        // Overwrites the two bytes right after the unit's serialized form with 1 and 0. The loader
        // then reads the file as version 1, as the fileVersion check confirms.
        bytes[unit.str().size()] = 1;
        bytes[unit.str().size() + 1] = 0;
        bytes.resize(bytes.size() - 38);  // the empty list's terminator record
    }
    return bytes;
}

TEST_F(LogdataAlarms, AVersionOneFileHasItsAlarmListRebuiltOnLoading) {
    struct Case {
        int version;
        std::vector<Expected> alarms;
    };
    const std::vector<Case> cases = {
        {1, {{0, 2, 3, 95}}}, {3, {}},  // a stored list is taken as it stands
    };
    makeRecording(doc, UnitType::XB, {60, 60}, {{90, 50}, {95, 50}, {50, 50}});
    for (const Case& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version));
        const std::string bytes = savedFile(doc, c.version);
        std::istringstream in(bytes);
        Logdata loaded(clock, user);
        std::string error;
        ASSERT_TRUE(loadDocument(loaded, in, bytes.size(), error)) << error;
        EXPECT_EQ(loaded.fileVersion, c.version);
        EXPECT_EQ(describe(loaded.alarms), describe(c.alarms));
    }
}

TEST_F(LogdataAlarms, ExportingRebuildsTheAlarmListBeforeWriting) {
    makeRecording(doc, UnitType::XB, {60, 60}, {{90, 50}, {95, 50}, {50, 50}});
    // A stale alarm that must not survive the export's rebuild, in either the document or the
    // written file.
    doc.alarms.AddAlarm(std::make_unique<Alarm>(kStart));
    const auto folder = std::filesystem::path(testing::TempDir()) / "vantor-alarm-export";
    // Clears anything left in the folder by an earlier run.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The file is reopened through the path the export returns, not the one that was asked for.
    const std::string written = exportDocumentFile(doc, (folder / "cold.csv").string());
    std::string error;
    Logdata reopened(clock, user);
    const bool loaded = loadDocumentFile(reopened, written, error);
    // The folder is removed before the ASSERT, which would leave the test early and skip the
    // cleanup.
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(loaded) << error;
    const auto expected = describe(std::vector<Expected>{{0, 2, 3, 95}});
    // The export rebuilds the document's own list as well as the one written to the file.
    EXPECT_EQ(describe(doc.alarms), expected);
    EXPECT_EQ(describe(reopened.alarms), expected);
}

}  // namespace
}  // namespace vantor
