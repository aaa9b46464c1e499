// The station's event handler: events of units that called in are completed by
// reading the unit, events of documents come with their data, and what somebody
// watches reaches "vt.ala" at once.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/User.h"
#include "model/Alarm.h"
#include "model/AlarmList.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "monitoring/station/AlarmEventHandler.h"
#include "monitoring/station/StationHooks.h"
#include "shell/Settings.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

// Every call built by call() is stamped with this time, and the first test expects the handler's
// lastEventTime to equal it.
constexpr Time kNow = 1'700'000'000;
// Records start one hour before kNow and FillRecords spaces them 60 s apart, so the three records
// of document() fall at kStart, kStart+60 and kStart+120.
constexpr Time kStart = kNow - 3600;
// The same serial goes on each call and on each document's unit, so reads, in-memory entries and
// saved records can all be checked against it.
constexpr std::uint32_t kSerial = 0x1234;
// The port a call arrives on; the first test expects the unit to be read through this same port.
constexpr int kCallPort = 3;

// Channel 1 reads 2.0 in the first record and 3.0 in the last.
constexpr ReadingCode kFirst = 1020;
constexpr ReadingCode kLast = 1030;

// A station whose program keeps the documents it read and counts what was asked of
// its windows. Automatic reading is on (units call in), so every event is logged.
struct Station {
    // Each hook is wired to a lambda that only records what was asked, so the tests check counters
    // and vectors instead of real windows; mode 1 ("units call in") makes every event logged
    // unless a test changes it.
    Station() {
        settings.autoReadEnabled = 1;
        // duringRead runs before success is decided, so a test can re-enter the handler while a
        // reading is in progress. On failure the hook returns null. Otherwise the new document is
        // kept in `read`, so the raw pointer given to the handler stays valid for the rest of the
        // test.
        hooks.readUnit = [this](std::uint32_t serial, int port) -> Logdata* {
            reads.push_back({serial, port});
            if (duringRead) duringRead();
            if (!readSucceeds) return nullptr;
            return read.emplace_back(document(UnitType::CollectionUnit)).get();
        };
        hooks.beepExclamation = [this] { ++beeps; };
        hooks.refreshSummary = [this] { ++summaries; };
        // openAlarmsWindow sets windowOpen, so once the handler has opened the window it sees it
        // as open from then on.
        hooks.alarmsWindowOpen = [this] { return windowOpen; };
        hooks.openAlarmsWindow = [this] {
            windowOpen = true;
            ++windowOpened;
        };
        hooks.refreshAlarmsWindow = [this] { ++windowRefreshed; };
        hooks.setAlarmsTitle = [this](std::string_view t) { titles.emplace_back(t); };
        // Defaults to 1; the logging test raises it to 2 to show that a second open document alone
        // makes the station log.
        hooks.openDocumentCount = [this] { return documents; };
        // Only each alarm's kind is kept, in order, which is the sequence the re-entrancy test
        // compares.
        hooks.alarmLogged = [this](const Alarm& a) { logged.push_back(a.kind); };
    }

    // A unit's recording of three records, titled as a file opened from disk.
    std::unique_ptr<Logdata> document(UnitType type) {
        auto doc = std::make_unique<Logdata>(clock, user);
        doc->unit.unitType = type;
        doc->unit.serialNumber = kSerial;
        doc->unit.projectName = "Cold store";
        doc->title = "store5.vtd";
        // The second code of each pair is channel 1's reading. The first test expects the logged
        // value to be channel 1's conversion of kLast, the code of the last record.
        test::AddChannels(doc->unit, {1, 1});
        test::FillRecords(*doc, {{1010, kFirst}, {1010, 1025}, {1010, kLast}}, kStart, 60);
        return doc;
    }

    // Builds a call the way a unit raises it: the call port, kSerial, no document (both pointer
    // arguments null) and kNow. The tests pass channel -1 for a call without a channel.
    static std::unique_ptr<Alarm> call(int kind, int channel) {
        auto alarm = std::make_unique<Alarm>(kCallPort, kind, kSerial, nullptr, nullptr, kNow);
        alarm->channel = channel;
        return alarm;
    }

    // What "vt.ala" holds now.
    std::vector<Alarm> saved() const {
        // Reloads vt.ala from the temp folder into a fresh list, so this shows what reached disk
        // rather than the in-memory station list.
        AppAlarmList list;
        list.LoadFromFile(folder.path().string());
        std::vector<Alarm> records;
        for (std::size_t i = 0; i < list.size(); ++i) records.push_back(list.at(i));
        return records;
    }

    struct Read {
        std::uint32_t serial;
        int port;
    };

    test::TempFolder folder;
    FixedClock clock{kNow};
    RecordingUser user;
    Settings settings;
    AppAlarmList station;
    StationHooks hooks;
    // Declared after every member it is given, so those members are constructed before the
    // handler; members are built in declaration order.
    AlarmEventHandler handler{station, folder.path().string(), settings, user, clock, hooks};

    // Owns every document the readUnit hook returned, so pointers the handler or the tests hold
    // stay valid.
    std::vector<std::unique_ptr<Logdata>> read;
    std::vector<Read> reads;
    std::function<void()> duringRead;
    bool readSucceeds = true;
    bool windowOpen = false;
    int documents = 1;
    int beeps = 0, summaries = 0, windowOpened = 0, windowRefreshed = 0;
    std::vector<std::string> titles;
    std::vector<int> logged;
};

TEST(AlarmEventHandler, ACallIsCompletedFromAReadingOfItsUnitAndSaved) {
    Station s;
    s.handler.HandleAlarmEvent(Station::call(kAlarmKindAlarm, 1));

    ASSERT_EQ(s.reads.size(), 1u);
    EXPECT_EQ(s.reads[0].serial, kSerial);
    EXPECT_EQ(s.reads[0].port, kCallPort) << "the unit is read where it called from";
    // After the reading the handler's port override is expected to be back to 0.
    EXPECT_EQ(s.handler.portOverride, 0);
    ASSERT_EQ(s.read.size(), 1u);
    Logdata& doc = *s.read[0];
    EXPECT_EQ(doc.viewCursor().record(), 3) << "the views show the latest record";
    // A call on channel 1 leaves alarmToSend at 1 and lastAlarmChannel at 2, one above the call's
    // channel.
    EXPECT_EQ(doc.unit.alarmToSend, 1);
    EXPECT_EQ(doc.unit.lastAlarmChannel, 2);
    EXPECT_TRUE(doc.alarms.empty()) << "a document made for the event keeps no record of it";

    // The in-memory entry takes its value, value text and description from channel 1 of the read
    // document at its last record.
    ASSERT_EQ(s.station.size(), 1u);
    const Alarm& logged = s.station.at(0);
    EXPECT_EQ(logged.value, doc.unit.at(1).Convert(kLast));
    EXPECT_EQ(logged.valueText, doc.unit.at(1).ValueText(logged.value));
    EXPECT_EQ(logged.description, doc.unit.at(1).name);

    // The saved record also carries the document's title as fileName and its project name; these
    // fields are not set on the call itself.
    const std::vector<Alarm> saved = s.saved();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.at(0).kind, kAlarmKindAlarm);
    EXPECT_EQ(saved.at(0).serialNumber, kSerial);
    EXPECT_EQ(saved.at(0).channel, 1);
    EXPECT_EQ(saved.at(0).fileName, "store5.vtd");
    EXPECT_EQ(saved.at(0).projectName, "Cold store");
    EXPECT_EQ(saved.at(0).value, logged.value);

    // The window was closed, so it is opened once and refreshed once, with a single beep.
    EXPECT_EQ(s.beeps, 1);
    EXPECT_EQ(s.windowOpened, 1);
    EXPECT_EQ(s.windowRefreshed, 1);
    EXPECT_EQ(s.logged, std::vector<int>{kAlarmKindAlarm});
    // After handling, the busy flag and the current serial are cleared, while the last event's
    // serial and time are kept.
    EXPECT_FALSE(s.handler.handlingEvent);
    EXPECT_EQ(s.handler.currentSerialNumber, 0u);
    EXPECT_EQ(s.handler.lastEventSerialNumber, kSerial);
    EXPECT_EQ(s.handler.lastEventTime, kNow);
}

// A timer call read successfully stays a timer event with alarmToSend 0. An alarm call without a
// channel is logged as a test but still marks alarmToSend 1. A failed reading is logged as failed
// whatever the call's kind. An alarmToSend of -1 in the table marks the cases with no document,
// where only the empty fileName is checked.
TEST(AlarmEventHandler, TheKindOfACallDependsOnItsReading) {
    const struct {
        const char* name;
        int kind;
        int channel;
        bool readSucceeds;
        int logged;
        int alarmToSend;
    } cases[] = {
        {"timer reading sends nothing", kAlarmKindTimer, -1, true, kAlarmKindTimer, 0},
        {"alarm without channel is a test", kAlarmKindAlarm, -1, true, kAlarmKindTest, 1},
        {"failed reading", kAlarmKindAlarm, 1, false, kAlarmKindFailedReading, -1},
        {"failed timer reading", kAlarmKindTimer, -1, false, kAlarmKindFailedReading, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Station s;
        s.readSucceeds = c.readSucceeds;
        s.handler.HandleAlarmEvent(Station::call(c.kind, c.channel));
        const std::vector<Alarm> saved = s.saved();
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(saved.at(0).kind, c.logged);
        EXPECT_EQ(saved.at(0).serialNumber, kSerial);
        if (c.alarmToSend >= 0) {
            ASSERT_EQ(s.read.size(), 1u);
            EXPECT_EQ(s.read[0]->unit.alarmToSend, c.alarmToSend);
        } else {
            EXPECT_TRUE(saved.at(0).fileName.empty());
        }
    }
}

TEST(AlarmEventHandler, AnEventDuringTheReadingIsIgnored) {
    Station s;
    // The nested test call arrives while the timer call's unit is being read. The single read and
    // the single logged kind show that it was dropped rather than queued.
    s.duringRead = [&] { s.handler.HandleAlarmEvent(Station::call(kAlarmKindTest, -1)); };
    s.handler.HandleAlarmEvent(Station::call(kAlarmKindTimer, -1));
    EXPECT_EQ(s.reads.size(), 1u);
    EXPECT_EQ(s.logged, std::vector<int>{kAlarmKindTimer});

    s.duringRead = nullptr;
    // With duringRead cleared, the next call is handled normally, which shows the busy state was
    // reset after the first event.
    s.handler.HandleAlarmEvent(Station::call(kAlarmKindTest, -1));
    EXPECT_EQ(s.logged, (std::vector<int>{kAlarmKindTimer, kAlarmKindTest}))
        << "the next event after it is handled";
}

TEST(AlarmEventHandler, AChannelWithoutAReadingLogsNothing) {
    Station s;
    // The replacement hook fills extra records whose last one gives channel 1 kCodeUnknown, so
    // channel 1 has no usable reading while channel 0 still has one.
    s.hooks.readUnit = [&](std::uint32_t, int) -> Logdata* {
        auto doc = s.document(UnitType::CollectionUnit);
        test::FillRecords(*doc, {{1010, kFirst}, {1010, kCodeUnknown}}, kStart, 60);
        return s.read.emplace_back(std::move(doc)).get();
    };
    s.handler.HandleAlarmEvent(Station::call(kAlarmKindAlarm, 1));
    // A call on the channel without a reading leaves both the station list and vt.ala empty, and
    // still clears the busy state.
    EXPECT_TRUE(s.station.empty());
    EXPECT_TRUE(s.saved().empty());
    EXPECT_FALSE(s.handler.handlingEvent);
    EXPECT_EQ(s.handler.currentSerialNumber, 0u);

    // Channel 0's last reading is known, so this call on channel 0 is logged.
    s.handler.HandleAlarmEvent(Station::call(kAlarmKindAlarm, 0));
    EXPECT_EQ(s.station.size(), 1u) << "a channel with a reading is logged";
}

// An event of an open document ("All signals lost") is the document's record; the
// station gets a copy.
TEST(AlarmEventHandler, AnEventWithItsDocumentIsKeptByTheDocumentAndCopied) {
    Station s;
    auto doc = s.document(UnitType::LivePC);
    // An event that comes with its document (port 0, serial 0, document as the fifth argument)
    // triggers no reading of a unit.
    s.handler.HandleAlarmEvent(
        std::make_unique<Alarm>(0, kAlarmKindAllSignalsLost, 0, nullptr, doc.get(), kNow));

    EXPECT_TRUE(s.reads.empty());
    ASSERT_EQ(doc->alarms.size(), 1u);
    ASSERT_EQ(s.station.size(), 1u);
    // Different addresses show the station holds its own copy, not a reference to the document's
    // record.
    EXPECT_NE(&doc->alarms.at(0), &s.station.at(0));
    EXPECT_EQ(doc->alarms.at(0).fileName, "store5.vtd");
    EXPECT_EQ(s.station.at(0).fileName, "store5.vtd");
    EXPECT_EQ(s.station.at(0).kind, kAlarmKindAllSignalsLost);
    EXPECT_EQ(s.summaries, 1);
    EXPECT_EQ(doc->unit.alarmToSend, 0) << "only a reading made for the event marks it";
}

// In mode 0, with one document and the window closed, nothing is logged. Mode 1 or 2, a second
// document, or an open Alarms window each make the event logged.
TEST(AlarmEventHandler, TheStationLogsOnlyWhileSomebodyWatches) {
    const struct {
        const char* name;
        int mode;
        int documents;
        bool windowOpen;
        bool logged;
    } cases[] = {
        {"nobody", 0, 1, false, false},
        {"units call in", 1, 1, false, true},
        {"the PC reads on a schedule", 2, 1, false, true},
        {"two documents open", 0, 2, false, true},
        {"the Alarms window open", 0, 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Station s;
        s.settings.autoReadEnabled = c.mode;
        s.documents = c.documents;
        s.windowOpen = c.windowOpen;
        s.handler.HandleAlarmEvent(Station::call(kAlarmKindTimer, -1));
        EXPECT_EQ(s.station.size(), c.logged ? 1u : 0u);
        EXPECT_EQ(s.saved().size(), c.logged ? 1u : 0u);
        // When the event is logged, the window is opened only if it was closed, and it is
        // refreshed every time.
        EXPECT_EQ(s.windowOpened, c.logged && !c.windowOpen ? 1 : 0);
        EXPECT_EQ(s.windowRefreshed, c.logged ? 1 : 0);
    }
}

// A zero send period becomes 1, while a pending period of 8 is kept. The title shows the period in
// minutes for services 4 and 6, and no title is set for service 3.
TEST(AlarmEventHandler, AnEventStartsTheSendPeriodAndTheCountdown) {
    const struct {
        const char* name;
        int period;
        int service;
        int periodAfter;
        std::vector<std::string> titles;
    } cases[] = {
        {"nothing waited", 0, 4, 1, {"Alarm will be sent in < 1 min"}},
        {"an alarm waits", 8, 6, 8, {"Alarm will be sent in < 8 min"}},
        {"no paging service", 0, 3, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Station s;
        // Subtracting kNow % 3600 rounds the time down to a whole multiple of 3600 seconds.
        s.clock.set(kNow - kNow % 3600);  // minute 0 of an hour
        s.windowOpen = true;
        s.settings.messageService = c.service;
        s.handler.alarmSendPeriod = c.period;
        s.handler.HandleAlarmEvent(Station::call(kAlarmKindTest, -1));
        EXPECT_EQ(s.handler.alarmSendPeriod, c.periodAfter);
        EXPECT_EQ(s.titles, c.titles);
    }
}

// The title is cut at its first dot and ".vtd" is appended. For example, "store5.old.vtd" becomes
// "store5" + ".vtd". A dot at position 0 does not count as a cut, so ".hidden" becomes
// ".hidden.vtd".
TEST(AlarmEventHandler, FileNameIsTheTitleUpToItsFirstDot) {
    EXPECT_EQ(AlarmEventHandler::AlarmFileName("store5.vtd"), "store5.vtd");
    EXPECT_EQ(AlarmEventHandler::AlarmFileName("store5.old.vtd"), "store5.vtd");
    EXPECT_EQ(AlarmEventHandler::AlarmFileName("Read 12"), "Read 12.vtd");
    EXPECT_EQ(AlarmEventHandler::AlarmFileName(".hidden"), ".hidden.vtd");
}

}  // namespace
}  // namespace vantor
