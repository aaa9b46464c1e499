// The command line's live PC recording, in-process: the collection-unit stand-in
// reports the transmitter messages the test puts on the line, on virtual time.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "CliSetupSheet.h"
#include "LiveRecordingRun.h"
#include "ReportingUnit.h"
#include "base/Clock.h"
#include "comms/ScriptedDevice.h"
#include "comms/TestComm.h"
#include "model/DocumentEnvironment.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"
#include "model/SetupFile.h"
#include "sensors/ReadingCode.h"
#include "sensors/SensorContext.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

using test::ForwardedPacket;
using test::NewStyleMessage;

constexpr Time kStart = 1'700'000'000;  // the PC's clock when the line's time is 0
constexpr int kInterval = 60;

// The PC's clock, running with the simulated line.
class LineClock final : public Clock {
public:
    explicit LineClock(SimulatedLink& line) : line_(line) {}
    Time now() const override {
        return kStart + std::chrono::duration_cast<std::chrono::seconds>(line_.now()).count();
    }

private:
    SimulatedLink& line_;
};

NewStyleMessage transmitter(std::uint8_t c, std::uint8_t reading) {
    NewStyleMessage m;
    m.serialC = c;
    m.path = 1 | 0x80;
    m.readings = {reading};
    return m;
}

// A set-up of two transmitters every minute: 20.11.22 "Chiller" on channel 0 and
// 20.11.23 "Door" on channel 1.
void writeSetupFile(const std::string& path) {
    Logger unit;
    unit.unitType = UnitType::CollectionUnit;
    unit.interval = kInterval;
    SensorGroup list;
    for (const std::uint8_t c : {22, 23}) {
        auto s = std::make_unique<Sensor>(Sensor::Decode(transmitter(c, 100).text()));
        s->channelNumber = c - 22;
        s->name = c == 22 ? "Chiller" : "Door";
        list.Add(std::move(s));
    }
    unit.BuildChannels(list);
    RecordingUser quiet;
    ASSERT_TRUE(SaveSetupFile(path, unit, list, quiet));
}

class LiveRecordingRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        sensorContext().reset();
        writeSetupFile(setupFile_);
        env_.dataDirectory = temp_.path().string();
    }
    void TearDown() override { sensorContext().reset(); }

    test::TempFolder temp_;
    std::string setupFile_ = (temp_ / "site.scu").string();
    DocumentEnvironment env_;
};

// One record per interval on the PC's clock, the channel heard with its reading and
// the one never heard as "no signal"; the file saved holds them all.
TEST_F(LiveRecordingRunTest, RecordsEachIntervalAndSavesTheRecording) {
    CuConfig config;
    CollectionUnit cu(config);
    test::ReportingUnit unit(cu);
    unit.forward(Millis(10'000), ForwardedPacket(transmitter(22, 100)));
    unit.forward(Millis(70'000), ForwardedPacket(transmitter(22, 120)));
    unit.forward(Millis(130'000), ForwardedPacket(transmitter(22, 140)));
    test::TestComm comm(unit, UnitType::CollectionUnit, true);
    LineClock clock(comm.opener.line);
    Logdata doc(clock, comm.user);
    doc.title = "live.vtd";
    cli::CliSetupSheet sheet(setupFile_, false, comm.user, clock, nullptr);
    SensorGroup transmitters;
    PortSession session(comm.context, doc.unit);

    const cli::LiveOutcome outcome = cli::RunLiveRecording(
        session, doc, 200,
        [&](Logdata& d) { return sheet.Edit("Start Live PC", d.unit, transmitters); }, env_);

    ASSERT_TRUE(outcome.started) << ::testing::PrintToString(comm.user.messages);
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(doc.unit.unitType, UnitType::LivePC);
    EXPECT_EQ(doc.unit.interval, kInterval);
    EXPECT_EQ(doc.channelCount(), 2);
    // 200 s at one record a minute, the first when the recording starts.
    EXPECT_EQ(outcome.records, 4);
    EXPECT_EQ(doc.recordCount, 4);
    EXPECT_FALSE(unit.reporting());
    EXPECT_EQ(session.link(), nullptr);

    Logdata saved(clock, comm.user);
    std::string error;
    ASSERT_TRUE(loadDocumentFile(saved, (temp_ / "live.vtd").string(), error)) << error;
    ASSERT_EQ(saved.recordCount, 4);
    EXPECT_EQ(saved.unit.unitType, UnitType::LivePC);
    // The first record is taken as the recording starts, before anything was heard.
    EXPECT_EQ(saved.codeAt(0), kCodeNoSignal);
    EXPECT_EQ(saved.codeAt(1), kCodeNoSignal);
    // Then the chiller with the reading of each minute (100, 120, 140: falling codes),
    // the door never heard.
    for (int record = 1; record < 4; ++record) {
        SCOPED_TRACE(record);
        const auto p = static_cast<Logdata::Position>(record * 2);
        EXPECT_GT(saved.codeAt(p), kCodeLiveNoSignal);
        EXPECT_LT(saved.codeAt(p), kCodeNoSignal);
        if (record > 1) {
            EXPECT_LT(saved.codeAt(p), saved.codeAt(p - 2));
        }
        EXPECT_EQ(saved.codeAt(p + 1), kCodeLiveNoSignal);
    }
    // Records a minute apart from the start.
    EXPECT_EQ(saved.endTime - saved.startTime, 3 * kInterval);
}

// No unit on the line: the recording never starts and nothing is written.
TEST_F(LiveRecordingRunTest, WithoutAUnitNothingIsRecorded) {
    test::ScriptedDevice nobody(19200);
    test::TestComm comm(nobody);
    // The settings are confirmed, the search for a unit is not continued.
    test::ScriptedUser user({true, false});
    CommContext context{comm.ports, comm.settings, user, comm.view};
    LineClock clock(comm.opener.line);
    Logdata doc(clock, user);
    doc.title = "live.vtd";
    cli::CliSetupSheet sheet(setupFile_, false, user, clock, nullptr);
    SensorGroup transmitters;
    PortSession session(context, doc.unit);
    const cli::LiveOutcome outcome = cli::RunLiveRecording(
        session, doc, 200,
        [&](Logdata& d) { return sheet.Edit("Start Live PC", d.unit, transmitters); }, env_);
    EXPECT_FALSE(outcome.started);
    EXPECT_EQ(doc.unit.live, 0);
    EXPECT_FALSE(std::filesystem::exists(temp_ / "live.vtd"));
    EXPECT_EQ(user.questions.back(), "Cannot find a receiver. Continue searching?");
}

}  // namespace
}  // namespace vantor
