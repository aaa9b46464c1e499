#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/LocalTime.h"
#include "base/MemoryStore.h"
#include "base/User.h"
#include "model/LiveCollector.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "sensors/SensorContext.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using test::Record;

constexpr Time kNow = 1'700'000'040;  // a whole minute
constexpr int kInterval = 60;

// Live recordings in virtual time: the clock moves only when a test moves it.
class LiveCollection : public ::testing::Test {
protected:
    void SetUp() override {
        sensorContext().reset();
        env.dataDirectory = temp.path().string();
        env.store = &store;
    }
    void TearDown() override { sensorContext().reset(); }

    // A live recording of `records` records of channels of type 2, whose next record
    // is due `dueIn` seconds from now.
    std::unique_ptr<Logdata> liveRecording(const std::string& title, int records, Time dueIn,
                                           int channels = 2) {
        auto doc = std::make_unique<Logdata>(clock, user);
        doc->unit.unitType = UnitType::LivePC;
        test::AddChannels(doc->unit, std::vector<int>(static_cast<std::size_t>(channels), 2));
        std::vector<Record> data(static_cast<std::size_t>(records),
                                 Record(static_cast<std::size_t>(channels), 1100));
        test::FillRecords(*doc, data, kNow + dueIn - records * kInterval, kInterval);
        doc->unit.live = 2;
        doc->title = title;
        for (std::size_t i = 0; i < doc->unit.size(); ++i) doc->unit.at(i).latestCode = 1200;
        return doc;
    }

    static Record lastRecord(const Logdata& doc) {
        const auto channels = static_cast<std::size_t>(doc.channelCount());
        const std::size_t first = static_cast<std::size_t>(doc.recordCount - 1) * channels;
        Record codes;
        for (std::size_t c = 0; c < channels; ++c) codes.push_back(doc.codeAt(first + c));
        return codes;
    }

    test::TempFolder temp;
    FixedClock clock{kNow};
    RecordingUser user{true};
    MemoryStore store;
    DocumentEnvironment env;
    int renewals = 0;
    int closes = 0;
    LiveCollector collector{{[this] { ++renewals; }, [this] { ++closes; }}};
};

struct TickCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const TickCase& c) { return os << c.name; }
    Time tickAt;  // seconds from now
    int appended;
    Time nextDue;  // seconds from now
    Record last;   // the last record's codes after the tick
    bool saved;
};

class LiveTick : public LiveCollection, public ::testing::WithParamInterface<TickCase> {};

// The next record is due 20 s from now; the tick comes at some other time.
TEST_P(LiveTick, RecordsFollowThePcClockAndKeepThePhase) {
    const TickCase& c = GetParam();
    auto doc = liveRecording("Freezer.vtd", 5, 20);
    collector.Add(*doc);
    ASSERT_EQ(collector.NextDue(*doc), kNow + 20);

    clock.set(kNow + c.tickAt);
    EXPECT_EQ(collector.OnLiveTimer(clock.now(), env), c.appended);

    EXPECT_EQ(doc->recordCount, 5 + c.appended);
    EXPECT_EQ(collector.NextDue(*doc), kNow + c.nextDue);
    EXPECT_EQ(lastRecord(*doc), c.last);
    EXPECT_EQ(doc->IsModified(), c.appended > 0);
    EXPECT_EQ(fs::exists(temp.path() / "Freezer.vtd"), c.saved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LiveTick,
    ::testing::Values(TickCase{"NotYetDue", 19, 0, 20, {1100, 1100}, false},
                      TickCase{"DueNow", 20, 1, 80, {1200, 1200}, true},
                      // Busy for three intervals: three records, the first with the readings, the
                      // later ones with nothing received; the next keeps the 20 s phase.
                      TickCase{"BusyForThreeIntervals",
                               20 + 2 * kInterval + 37,
                               3,
                               20 + 3 * kInterval,
                               {kCodeLiveNoSignal, kCodeLiveNoSignal},
                               true},
                      // Set back by two minutes: the broken interval is a gap at once, not saved,
                      // and the recording goes on one interval after the new time.
                      TickCase{"ClockSetBackTwoMinutes", -120, 1, -60, {kCodeGap, kCodeGap}, false},
                      TickCase{"ClockSetBackOneMinute", -60, 0, 20, {1100, 1100}, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LiveCollection, ANewRecordingsFirstRecordIsDueAtItsStart) {
    Logdata doc(clock, user);
    doc.unit.unitType = UnitType::LivePC;
    test::AddChannels(doc.unit, {2});
    doc.RebuildTimeBase(kNow + 45, kInterval, 45);
    doc.recordCount = 0;
    doc.unit.live = 2;
    doc.title = "New.vtd";
    collector.Add(doc);
    EXPECT_EQ(collector.NextDue(doc), kNow + 45);

    clock.set(kNow + 45);
    EXPECT_EQ(collector.OnLiveTimer(clock.now(), env), 1);
    EXPECT_EQ(doc.recordCount, 1);
    EXPECT_EQ(doc.TimeOfRecord(1), kNow + 45);
    EXPECT_EQ(collector.NextDue(doc), kNow + 45 + kInterval);
}

TEST_F(LiveCollection, OnlyRecordingDocumentsAppend) {
    auto recording = liveRecording("A.vtd", 3, 0);
    auto starting = liveRecording("B.vtd", 3, 0);
    starting->unit.live = 1;  // its start dialog is still open
    collector.Add(*recording);
    collector.Add(*starting);
    EXPECT_EQ(collector.OnLiveTimer(kNow, env), 1);
    EXPECT_EQ(recording->recordCount, 4);
    EXPECT_EQ(starting->recordCount, 3);
}

// Ticks 1.3 s apart: reporting is renewed in a minute only when a tick falls on its
// second 30, and a minute without one is not made up.
TEST_F(LiveCollection, ReportingIsRenewedAtSecondThirty) {
    const Time minute = kNow - localCalendar(kNow).tm_sec;
    struct Case {
        Time at;
        int renewals;
    };
    const Case cases[] = {{minute + 29, 0}, {minute + 30, 1}, {minute + 31, 0}, {minute, 0}};
    for (const Case& c : cases) {
        renewals = 0;
        collector.OnLiveTimer(c.at, env);
        EXPECT_EQ(renewals, c.renewals) << c.at - minute;
    }

    renewals = 0;
    std::vector<bool> renewedInMinute(13, false);
    for (int tick = 0; tick * 13 < 13 * 60 * 10; ++tick) {
        const Time at = minute + tick * 13 / 10;
        const int before = renewals;
        collector.OnLiveTimer(at, env);
        if (renewals > before) renewedInMinute[static_cast<std::size_t>((at - minute) / 60)] = true;
    }
    EXPECT_EQ(renewals, 10) << "ten minutes out of thirteen";
    EXPECT_EQ(std::count(renewedInMinute.begin(), renewedInMinute.end(), true), 10);
}

TEST_F(LiveCollection, AReadingReachesEveryRecordingThatHoldsItsTransmitter) {
    auto first = liveRecording("A.vtd", 2, 30, 2);
    auto second = liveRecording("B.vtd", 2, 30, 3);
    auto other = std::make_unique<Logdata>(clock, user);
    test::AddChannels(other->unit, {2});
    other->unit.at(0).serialNumber = Sensor::PackSerial(9, 20, 1, 1);
    other->unit.live = 2;
    collector.Add(*first);
    collector.Add(*second);
    collector.Add(*other);
    std::vector<std::string> told;
    env.update = [&](Logdata& doc, DocumentUpdate what) {
        if (what == DocumentUpdate::LiveReading) told.push_back(doc.title);
    };

    Sensor reading;
    reading.serialNumber = second->unit.at(1).serialNumber;  // channel 2 of both
    reading.rawBytes = {0, 77, 0};
    EXPECT_EQ(collector.OnLiveReading(reading, env), 2);
    EXPECT_EQ(first->unit.at(1).latestCode, 1077);
    EXPECT_EQ(second->unit.at(1).latestCode, 1077);
    EXPECT_EQ(first->unit.at(0).latestCode, 1200);
    EXPECT_EQ(other->unit.at(0).latestCode, kCodeNoSignal);
    EXPECT_EQ(told, (std::vector<std::string>{"B.vtd", "A.vtd"})) << "the newest first";

    reading.rawBytes = {0, 90, 0};
    reading.valid = 0;
    EXPECT_EQ(collector.OnLiveReading(reading, env), 0);
    EXPECT_EQ(first->unit.at(1).latestCode, 1077);

    // The second channel of the same transmitter is taken as well.
    Sensor withProbe;
    withProbe.serialNumber = Sensor::PackSerial(7, 20, 1, 1);
    withProbe.secondChannel = std::make_shared<Sensor>();
    withProbe.secondChannel->serialNumber = first->unit.at(0).serialNumber;
    withProbe.secondChannel->rawBytes = {0, 80, 0};
    EXPECT_EQ(collector.OnLiveReading(withProbe, env), 2);
    EXPECT_EQ(first->unit.at(0).latestCode, 1080);
}

TEST_F(LiveCollection, StoppingClosesThePortAndTheWindowOnceNoRecordingIsLeft) {
    auto doc = liveRecording("A.vtd", 2, 0);
    collector.Add(*doc);
    EXPECT_FALSE(collector.StopLive()) << "a recording is still live";
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(collector.OnLiveTimer(kNow + 600, env), 0) << "nothing is collected once stopped";
    EXPECT_EQ(doc->recordCount, 2);

    doc->unit.live = 0;
    EXPECT_TRUE(collector.Remove(doc.get()));
    EXPECT_FALSE(collector.Remove(doc.get()));
    EXPECT_TRUE(collector.StopLive());
}

}  // namespace
}  // namespace vantor
