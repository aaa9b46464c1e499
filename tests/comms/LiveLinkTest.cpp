// Live PC recording on the simulated line: a scripted collection unit is found, told to
// report, and its packets are written into the line by the tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/MemoryStore.h"
#include "comms/ByteRuns.h"
#include "comms/ScriptedDevice.h"
#include "comms/TestComm.h"
#include "comms/cu/LiveLink.h"
#include "model/DocumentEnvironment.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "sensors/SensorContext.h"
#include "sensors/TransmitterMessageBuilder.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

using test::Bytes;
using test::countOf;
using test::join;
using test::kSync;
using test::NewStyleMessage;
using test::OldStyleMessage;
using test::ScriptedDevice;
using test::TestComm;

constexpr Time kNow = 1'700'000'040;  // a whole minute
constexpr int kInterval = 60;
constexpr int kCuCode = 0x1234;

const Bytes kIdentify = {0x50, 0x50};
const Bytes kReportingOn = {'f',  'f', 'C', 'C', 0x12, 0x34, 0x34, 0x00,
                            0x00, 'f', 'f', 'C', 'C',  0x12, 0x34, 0x34};

// A packet as the unit forwards it: the message padded to the bytes its framing reads.
Bytes packet(const std::string& message) {
    const std::size_t length = message[0] == 'q' ? 2 + 32 : 2 + 14;
    Bytes bytes(message.begin(), message.end());
    bytes.resize(length, 0);
    return bytes;
}

// A new-style message of the transmitter that AddChannels puts on channel 0 (kind 1,
// serial 20 1, an internal sensor).
NewStyleMessage channel0Message(std::uint8_t reading) {
    NewStyleMessage m;
    m.kind = 1;
    m.serialB = 20;
    m.serialC = 1;
    m.flags = 0x01;
    m.readings = {reading};
    return m;
}

// An old-style message of the transmitter on channel 1 (path 1, kind 20, serial 1 2).
OldStyleMessage channel1Message(std::uint8_t reading) {
    OldStyleMessage m;
    m.first = 'Q';  // the unit forwards it as "Q" "Q"
    m.kind = 20;
    m.serialC = 1;
    m.serialD = 2;
    m.r0 = m.r1 = m.r2 = reading;
    return m;
}

class LiveLinkTest : public ::testing::Test {
protected:
    LiveLinkTest() {
        sensorContext().reset();
        cu.on(kIdentify, join({kSync, {'R', 'R', 0x12, 0x34}}));
        comm.unit.unitType = UnitType::LivePC;
        comm.context.keepAliveTimers = [this](bool on) { keepAlive.push_back(on); };
        env.dataDirectory = temp.path().string();
        env.store = &store;
    }
    ~LiveLinkTest() override { sensorContext().reset(); }

    // A live recording of three records of channels of the given types, its next
    // record due `dueIn` seconds from now; the unit still to be found (connection -1).
    std::unique_ptr<Logdata> liveRecording(const std::string& title, const std::vector<int>& types,
                                           Time dueIn = 20) {
        auto doc = std::make_unique<Logdata>(clock, user);
        doc->unit.unitType = UnitType::LivePC;
        doc->unit.connection = ConnectionKind::Unknown;
        doc->unit.baudRate = 9600;
        test::AddChannels(doc->unit, types);
        const std::vector<test::Record> data(3, test::Record(types.size(), 1100));
        test::FillRecords(*doc, data, kNow + dueIn - 3 * kInterval, kInterval);
        doc->unit.live = 2;
        doc->title = title;
        return doc;
    }

    // The code a channel takes from a message, as the channel itself converts it.
    static ReadingCode codeFrom(const Sensor& channel, const std::string& message) {
        Sensor reference(channel);
        reference.rawBytes = Sensor::Decode(message).rawBytes;
        reference.UpdateReading();
        return reference.latestCode;
    }

    // The unit sends `bytes` now; the PC looks a little later.
    int deliver(const Bytes& bytes) {
        cu.sendAt(comm.now(), bytes);
        live.session().Delay(200);
        return live.OnPollTimer(env);
    }

    ScriptedDevice cu;
    TestComm comm{cu, UnitType::LivePC};
    test::TempFolder temp;
    FixedClock clock{kNow};
    RecordingUser user{true};
    MemoryStore store;
    DocumentEnvironment env;
    std::vector<bool> keepAlive;
    LiveLink live{comm.context};
};

TEST_F(LiveLinkTest, NothingToCollectIsToldAndNoPortIsOpened) {
    EXPECT_FALSE(live.StartLive());
    EXPECT_EQ(comm.user.messages, std::vector<std::string>{"No Documents!"});
    EXPECT_TRUE(comm.opener.opened.empty());
}

TEST_F(LiveLinkTest, TheUnitOfTheFirstRecordingIsFoundAndToldToReport) {
    auto first = liveRecording("Freezer.vtd", {1});
    auto second = liveRecording("Chiller.vtd", {1});
    second->unit.baudRate = 19200;  // not the unit the link talks to
    live.collector().Add(*first);
    live.collector().Add(*second);

    ASSERT_TRUE(live.StartLive());
    EXPECT_EQ(live.unit().serialNumber, kCuCode);
    EXPECT_EQ(live.unit().baudRate, 9600);
    EXPECT_EQ(comm.context.rememberedCuCode, kCuCode);
    EXPECT_EQ(countOf(cu.received, kIdentify), 1u);
    EXPECT_EQ(countOf(cu.received, kReportingOn), 1u);
    // The reporting command comes after the identify exchange.
    EXPECT_LT(
        std::search(cu.received.begin(), cu.received.end(), kIdentify.begin(), kIdentify.end()),
        std::search(cu.received.begin(), cu.received.end(), kReportingOn.begin(),
                    kReportingOn.end()));
    ASSERT_FALSE(keepAlive.empty());
    EXPECT_TRUE(keepAlive.back()) << "the keep-alive timers run";
    EXPECT_NE(live.session().link(), nullptr);
}

TEST_F(LiveLinkTest, AUnitThatDoesNotAnswerLeavesLiveCollectionOff) {
    ScriptedDevice silent;
    TestComm quiet(silent, UnitType::LivePC);
    quiet.settings.automaticMode = 1;  // no question whether to search on
    LiveLink link(quiet.context);
    auto doc = liveRecording("Freezer.vtd", {1});
    link.collector().Add(*doc);

    EXPECT_FALSE(link.StartLive());
    EXPECT_EQ(countOf(silent.received, kReportingOn), 0u);
    EXPECT_EQ(link.session().link(), nullptr);
}

// Every packet on the line reaches every recording that holds its transmitter, newest
// first; what fails its checks changes nothing. The next record carries the readings.
TEST_F(LiveLinkTest, PacketsOnTheLineReachEveryRecordingThatHoldsTheTransmitter) {
    auto both = liveRecording("Freezer.vtd", {1, 2});
    auto one = liveRecording("Chiller.vtd", {1});
    live.collector().Add(*both);
    live.collector().Add(*one);
    ASSERT_TRUE(live.StartLive());

    const std::string fresh = channel0Message(90).text();
    const std::string old = channel1Message(120).text();
    NewStyleMessage spoiled = channel0Message(40);
    Bytes spoiledPacket = packet(spoiled.text());
    spoiledPacket[2 + 8] ^= 0x01;  // the checksum byte, on the wire
    const Bytes line = join({{0x00, 'Q', 0x17}, packet(fresh), spoiledPacket, {'x'}, packet(old)});

    EXPECT_EQ(deliver(line), 3) << "channel 0 of both recordings, channel 1 of the first";
    const ReadingCode code0 = codeFrom(both->unit.at(0), fresh);
    const ReadingCode code1 = codeFrom(both->unit.at(1), old);
    ASSERT_NE(code0, codeFrom(both->unit.at(0), channel0Message(40).text()));
    EXPECT_EQ(both->unit.at(0).latestCode, code0);
    EXPECT_EQ(one->unit.at(0).latestCode, code0);
    EXPECT_EQ(both->unit.at(1).latestCode, code1);

    clock.set(kNow + 20);
    EXPECT_EQ(live.OnLiveTimer(clock.now(), env), 2) << "one record each";
    ASSERT_EQ(both->recordCount, 4);
    EXPECT_EQ(both->codeAt(3 * 2), code0);
    EXPECT_EQ(both->codeAt(3 * 2 + 1), code1);
    EXPECT_EQ(one->codeAt(3), code0);
}

TEST_F(LiveLinkTest, APacketCutByThePollIsLost) {
    auto doc = liveRecording("Freezer.vtd", {1});
    live.collector().Add(*doc);
    ASSERT_TRUE(live.StartLive());
    const Bytes whole = packet(channel0Message(90).text());

    const ReadingCode before = doc->unit.at(0).latestCode;

    const Bytes head(whole.begin(), whole.begin() + 2 + 30);
    const Bytes tail(whole.begin() + 2 + 30, whole.end());
    EXPECT_EQ(deliver(head), 0);
    EXPECT_EQ(deliver(tail), 0);
    EXPECT_EQ(doc->unit.at(0).latestCode, before);
    EXPECT_EQ(deliver(whole), 1);
}

// The timer keeps the port: it reopens it while the CU port is set, and closes it
// when none is and the program asked for it. Reporting is renewed in the minute's
// second 30 only.
TEST_F(LiveLinkTest, TheTimerKeepsThePortAndRenewsReportingAtSecond30) {
    auto doc = liveRecording("Freezer.vtd", {1}, 3600);
    live.collector().Add(*doc);
    ASSERT_TRUE(live.StartLive());

    struct Tick {
        Time at;  // seconds after the whole minute kNow
        std::size_t renewals;
    };
    for (const Tick t : {Tick{29, 0}, Tick{30, 1}, Tick{31, 0}, Tick{90, 1}}) {
        SCOPED_TRACE(t.at);
        cu.received.clear();
        live.OnLiveTimer(kNow + t.at, env);
        EXPECT_EQ(countOf(cu.received, kReportingOn), t.renewals);
    }

    live.session().ClosePort(true);
    ASSERT_EQ(live.session().link(), nullptr);
    const std::size_t opens = comm.opener.opened.size();
    live.OnLiveTimer(kNow + 100, env);
    EXPECT_NE(live.session().link(), nullptr) << "reopened";
    EXPECT_EQ(comm.opener.opened.size(), opens + 1);
    live.OnLiveTimer(kNow + 101, env);
    EXPECT_EQ(comm.opener.opened.size(), opens + 1) << "an open port is kept";

    live.RequestRelease(true);
    live.OnLiveTimer(kNow + 102, env);
    EXPECT_NE(live.session().link(), nullptr) << "a CU port is set: kept";
    comm.settings.cuPort = 0;
    live.OnLiveTimer(kNow + 103, env);
    EXPECT_EQ(live.session().link(), nullptr) << "released";
}

TEST_F(LiveLinkTest, StoppingLetsThePortGoAndTheTimerRestsAfterwards) {
    auto doc = liveRecording("Freezer.vtd", {1});
    live.collector().Add(*doc);
    ASSERT_TRUE(live.StartLive());

    live.StopLive();
    EXPECT_TRUE(live.collector().stopped());
    EXPECT_EQ(live.session().link(), nullptr);
    const std::size_t opens = comm.opener.opened.size();
    clock.set(kNow + 20);
    EXPECT_EQ(live.OnLiveTimer(clock.now(), env), 0);
    EXPECT_EQ(comm.opener.opened.size(), opens);
    EXPECT_EQ(doc->recordCount, 3);
}

}  // namespace
}  // namespace vantor
