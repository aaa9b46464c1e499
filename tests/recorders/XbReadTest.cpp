/*
 * Drives whole reads and set-ups through ReadXB and SetUpXB against the XB emulator on a simulated
 * line. XbLine bundles the device, opener, settings, user, view, clock and document; each test
 * shapes an XbConfig, optionally adds XbFaults, runs one operation and compares the decoded unit
 * and codes with what the config put in. The cases cover each recorder version, overwrite
 * rotation, a full memory, time marks, retries, clock and interval repair, empty recorders,
 * cancelling, a silent device, a set-up read back, demonstration-mode set-up files and the
 * new-document steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "comms/TestComm.h"
#include "comms/cu/CuDecode.h"
#include "emulators/CuImage.h"
#include "emulators/XbRecorder.h"
#include "model/DocumentEnvironment.h"
#include "model/DocumentLifecycle.h"
#include "model/Logdata.h"
#include "model/SetupFile.h"
#include "recorders/RecorderSetupSheet.h"
#include "recorders/xb/XbOperations.h"
#include "sensors/ConversionTables.h"
#include "sensors/Sensor.h"
#include "sensors/SensorGroup.h"

namespace vantor::test {
namespace {

// A fixed PC time shared by the line's clock and the start KeepingSheet chooses.
constexpr Time kPcTime = 1'700'100'000;

// An XB stand-in on a simulated line, read and set up through the top-level operations.
struct XbLine {
    // Members are built in declaration order, so the device exists before the opener takes it and
    // the clock and user before the document.
    explicit XbLine(const XbConfig& config, XbFaults faults = {})
        : device(config, std::move(faults)), opener(device) {}

    // Built anew for each call from the line's own members, so changes to settings or view made by
    // a test apply to later calls.
    RecorderRequest request() { return RecorderRequest(opener, settings, user, view, clock); }
    RecorderReadResult read() { return ReadXB(request(), doc); }

    // The codes of the recording, without its end.
    std::vector<ReadingCode> codes() const {
        std::vector<ReadingCode> out;
        for (std::size_t p = 0; p < doc.allocatedCodes() && doc.codeAt(p) != kEndOfData; ++p)
            out.push_back(doc.codeAt(p));
        return out;
    }
    // Counts the messages equal to the text of the string id, so a warning given twice counts 2.
    int told(int id) const {
        return static_cast<int>(
            std::count(user.messages.begin(), user.messages.end(), loadString(id)));
    }

    XbRecorderDevice device;
    TestOpener opener;
    CommSettings settings;
    RecordingUser user{false};
    RecordingSessionView view;
    FixedClock clock{kPcTime};
    Logdata doc{clock, user};
};

// A local time with the calendar fields a recorder shows at `calendar`.
Time recorderLocalTime(Time calendar) {
    // The month field is raised by one before the fields go to LocalTimeOf.
    const std::array<int, 6> f = CuImage::clockFields(calendar);
    return LocalTimeOf({f[0], f[1] + 1, f[2], f[3], f[4], f[5]});
}

// A version 42 recorder with a two-minute interval whose readings repeat per channel: record r of
// channel k is readings[k][r % size], which the read tests use to compute expected codes.
XbConfig thermistorRecorder(int flags, int records) {
    XbConfig c;
    c.version = 42;
    c.channelFlags = flags;
    c.interval = 120;
    c.records = records;
    c.alarmChannel = 0;
    // Alarm limits are raw bytes here; the version 42 read compares them through ByteToValue.
    c.lowLimit = 90;
    c.highLimit = 160;
    // The first text is the operator; the rest name the channels in order.
    c.texts = {"Op", "Air", "Probe", "Door"};
    c.readings = {{100, 110, 120}, {150, 160}, {7, 9}};
    return c;
}

// --- whole reads, one per kind of recorder ------------------------------------------------

struct VersionCase {
    const char* name;
    int version;
    int flags;
    std::vector<SensorType> types;
};

class XbVersionRead : public ::testing::TestWithParam<VersionCase> {};

// One whole read per version: version 100 and up send limits and PT100 readings as two-byte
// values, and version 101 also sends calibration offsets and a 256-entry table.
TEST_P(XbVersionRead, ChannelsSettingsAndReadingsComeBack) {
    const VersionCase& v = GetParam();
    XbConfig c = thermistorRecorder(v.flags, 300);
    c.version = v.version;
    if (v.version >= 100) {
        c.lowLimit = 20000;
        c.highLimit = 20800;
        c.readings = {{100, 110, 120}, {20310, 20420}};
    }
    if (v.version >= 101) {
        c.calibrationFlag = 40;
        c.offsetB = {80, 0};
        c.offsetC = {120, 0};
        c.offsetA = {160, 0};
        // Each entry is 37 above the standard PT100 table, so the calibration values read back are
        // 37 and the table is not reported inaccurate.
        for (int code = 0; code < 256; ++code) c.calibrationTable.push_back(pt100Table(code) + 37);
    }
    XbLine line(c);
    const RecorderReadResult r = line.read();
    ASSERT_EQ(r.outcome.result, 1);
    EXPECT_EQ(r.result, CommResult::Ok);
    EXPECT_EQ(line.view.sessionsEnded, 1);

    const Logger& unit = line.doc.unit;
    EXPECT_EQ(unit.serialPrefix, v.version);
    EXPECT_EQ(unit.serialNumber, c.serial);
    EXPECT_EQ(unit.interval, 120);
    EXPECT_EQ(unit.operatorName, "Op");
    ASSERT_EQ(unit.size(), v.types.size());
    for (std::size_t i = 0; i < v.types.size(); ++i) EXPECT_EQ(unit.at(i).type, v.types[i]) << i;
    EXPECT_EQ(unit.at(0).name, "Air");

    const std::vector<ReadingCode> codes = line.codes();
    // 300 records times the channel count, with no end mark among them.
    ASSERT_EQ(codes.size(), 300 * v.types.size());
    const std::size_t n = v.types.size();
    // Records 0, 1, 2 and 299 cover the start and both repeat cycles: 299 % 3 = 2 and 299 % 2 = 1.
    for (int r2 : {0, 1, 2, 299}) {
        EXPECT_EQ(codes[r2 * n], unit.at(0).ByteToCode(c.readings[0][r2 % 3])) << "record " << r2;
        // Two-byte PT100 readings are stored as codes unchanged; single bytes go through the
        // channel's ByteToCode.
        if (v.version >= 100)
            EXPECT_EQ(codes[r2 * n + 1], c.readings[1][r2 % 2]) << "record " << r2;
        else
            EXPECT_EQ(codes[r2 * n + 1], unit.at(1).ByteToCode(c.readings[1][r2 % 2]));
    }
    if (v.version >= 100) {
        // Raw limits 20000 and 20800 come back as 0 and 80.
        EXPECT_EQ(unit.at(0).lowLimit, 0);
        EXPECT_EQ(unit.at(0).highLimit, 80);
    } else {
        EXPECT_EQ(unit.at(0).lowLimit, unit.at(0).ByteToValue(90));
        EXPECT_EQ(unit.at(2).highLimit, unit.at(0).ByteToValue(160));
        // With three channels codes[2] and codes[5] are the door channel of records 0 and 1, which
        // keep the raw bytes 7 and 9.
        EXPECT_EQ(codes[2], 7);
        EXPECT_EQ(codes[5], 9);
    }
    if (v.version >= 101) {
        EXPECT_EQ(unit.at(1).recorderCalCodes[0], 40);
        EXPECT_EQ(unit.at(1).recorderCalValues[0], 37);
        EXPECT_EQ(unit.at(1).recorderCalValues[4], 37);
        EXPECT_EQ(line.told(str::CalibrationTableInaccurate), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Versions, XbVersionRead,
    ::testing::Values(
        VersionCase{"Thermistor",
                    42,
                    0x27,
                    {SensorType::InternalMinus40, SensorType::ExternalMinus40, SensorType::Door}},
        VersionCase{"Pt100", 100, 0x01, {SensorType::InternalMinus40, SensorType::PT100}},
        VersionCase{
            "Pt100Calibrated", 101, 0x01, {SensorType::InternalMinus40, SensorType::PT100}}),
    [](const auto& test) { return std::string(test.param.name); });

// --- the memory: overwrite, full, time marks --------------------------------------------

TEST(XbRead, OverwriteModeRotatesTheOldestRecordsToTheFront) {
    // Option 0x04 with passes and writePosition gives how far the recorder wrote round its memory;
    // the 200-value ramp makes each record's position visible.
    XbConfig c = thermistorRecorder(0x03, 0);
    c.options = 0x04;
    c.passes = 2;
    c.writePosition = 1000;
    std::vector<int> ramp;
    for (int v = 10; v < 210; ++v) ramp.push_back(v);
    c.readings = {ramp, {150}};
    XbLine line(c);
    ASSERT_EQ(line.read().outcome.result, 1);
    const std::vector<ReadingCode> codes = line.codes();
    const Sensor& air = line.doc.unit.at(0);
    // Each pass keeps 6654 bytes: 3327 records of two channels; the oldest kept is
    // record ((2 - 1) x 6654 + 1000) / 2 of the recording.
    ASSERT_EQ(codes.size(), 6654u);
    // (6654 + 1000) / 2 = 3827, so record k holds ramp[(3827 + k) % 200], ramp[27] for k = 0.
    const int oldest = (6654 + 1000) / 2;
    for (int k : {0, 1, 499, 500, 3326}) {
        EXPECT_EQ(codes[2 * k], air.ByteToCode(ramp[(oldest + k) % 200])) << "record " << k;
        EXPECT_EQ(codes[2 * k + 1], line.doc.unit.at(1).ByteToCode(150)) << "record " << k;
    }
    // The start moves forward by 3827 records of 120 s, 459240 s after the recorder's start.
    EXPECT_EQ(line.doc.startTime - recorderLocalTime(c.startTime), static_cast<Time>(oldest) * 120);
}

TEST(XbRead, WithThreeChannelsThePassCountPicksTheChannelTheMemoryStartsWith) {
    // Each pass count shifts where in its three-channel cycle the kept memory begins; every record
    // read must still start with the air channel.
    for (int passes : {1, 2, 3}) {
        XbConfig c = thermistorRecorder(0x07, 0);
        c.options = 0x04;
        c.passes = passes;
        c.writePosition = 2000;
        c.readings = {{100}, {150}, {7}};
        XbLine line(c);
        ASSERT_EQ(line.read().outcome.result, 1) << passes;
        const std::vector<ReadingCode> codes = line.codes();
        ASSERT_EQ(codes.size() % 3, 0u);
        const ReadingCode air = line.doc.unit.at(0).ByteToCode(100);
        const ReadingCode probe = line.doc.unit.at(1).ByteToCode(150);
        int wrong = 0;
        for (std::size_t i = 0; i < codes.size(); i += 3)
            wrong += codes[i] != air || codes[i + 1] != probe || codes[i + 2] != 7;
        EXPECT_EQ(wrong, 0) << "passes " << passes;
    }
}

// 8000 one-channel records overrun the 6656-byte memory, so it is full and a 255 byte is kept as a
// reading instead of ending the data.
TEST(XbRead, AFullMemoryKeepsA255AsAReading) {
    XbConfig c = thermistorRecorder(0x01, 8000);
    c.readings = {{100, 255, 120}};
    XbLine line(c);
    ASSERT_EQ(line.read().outcome.result, 1);
    const std::vector<ReadingCode> codes = line.codes();
    ASSERT_EQ(codes.size(), 6656u);
    EXPECT_EQ(codes[1], line.doc.unit.at(0).ByteToCode(255));
    // 6655 % 3 = 1, so the last code is also a reading of 255.
    EXPECT_EQ(codes[6655], line.doc.unit.at(0).ByteToCode(c.readings[0][6655 % 3]));
}

TEST(XbRead, ATimeMarkFillsTheIntervalsBeforeItWithNoSignal) {
    XbConfig c = thermistorRecorder(0x01, 5);
    c.readings = {{100, 110, 120, 130, 140}};
    // The recording restarted five and a half intervals after its start.
    c.timeMarks = {{3, c.startTime + 5 * 120 + 60}};
    XbLine line(c);
    ASSERT_EQ(line.read().outcome.result, 1);
    const Sensor& air = line.doc.unit.at(0);
    // Records 0 to 2 fall at 0, 120 and 240 s; the next record at 660 s leaves the slots at 360,
    // 480 and 600 s as the code 8.
    const std::vector<ReadingCode> expected{
        air.ByteToCode(100), air.ByteToCode(110), air.ByteToCode(120), 8, 8, 8,
        air.ByteToCode(130), air.ByteToCode(140)};
    EXPECT_EQ(line.codes(), expected);
}

// --- what goes wrong -----------------------------------------------------------------------

TEST(XbRead, ABlockWithAWrongSecondCheckByteIsAskedForAgain) {
    XbFaults faults;
    // Sends 1 and 3 carry a bad second check byte and each is repeated once.
    faults.badCheck2 = {1, 3};
    XbLine line(thermistorRecorder(0x01, 20), faults);
    ASSERT_EQ(line.read().outcome.result, 1);
    EXPECT_EQ(line.device.blocksSent(), 4) << "block 0 twice, block 6 twice";
    EXPECT_EQ(line.codes().size(), 20u);
}

TEST(XbRead, TenFailedAttemptsStartTheReadAgainAfterTellingTheUser) {
    XbFaults faults;
    // Each of the first ten sends fails the first check byte; the read warns once, wakes the
    // recorder a second time and then reads all 20 records.
    for (int send = 1; send <= 10; ++send) faults.badCheck1.push_back(send);
    XbLine line(thermistorRecorder(0x01, 20), faults);
    ASSERT_EQ(line.read().outcome.result, 1);
    EXPECT_EQ(line.told(str::RecorderNotRead), 1);
    EXPECT_EQ(line.device.wakeUps(), 2);
    EXPECT_EQ(line.codes().size(), 20u);
}

TEST(XbRead, AFaultyClockIsRepairedWithOneWarning) {
    XbConfig c = thermistorRecorder(0x01, 20);
    c.clockBytes = {{0, 30, 9, 14, 0, 23}};  // month 0
    c.setupTime = 0;                         // a set-up time in 1970: its year is faulty too
    XbLine line(c);
    ASSERT_EQ(line.read().outcome.result, 1);
    // Two clock faults still give a single warning.
    EXPECT_EQ(line.told(str::RecorderTimeFaulty), 1);
}

TEST(XbRead, AnIntervalOfNothingBecomesTenSeconds) {
    XbConfig c = thermistorRecorder(0x01, 20);
    c.interval = 0;
    XbLine line(c);
    ASSERT_EQ(line.read().outcome.result, 1);
    // A zero interval is replaced by 10 s and the user is told once.
    EXPECT_EQ(line.doc.unit.interval, 10);
    EXPECT_EQ(line.told(str::PeriodZero), 1);
}

TEST(XbRead, ARecorderWithoutDataGivesNothing) {
    XbLine line(thermistorRecorder(0x01, 0));
    const RecorderReadResult r = line.read();
    EXPECT_EQ(r.outcome.result, 0);
    EXPECT_EQ(line.told(str::NoDataInRecorder), 1);
}

TEST(XbRead, CancelEndsTheRead) {
    XbLine line(thermistorRecorder(0x01, 3000));
    // The view cancels at its 1500th poll; the session must still be ended exactly once.
    line.view.cancelAtPoll = 1500;
    const RecorderReadResult r = line.read();
    EXPECT_EQ(r.outcome.result, ReadOutcome::kCancelled);
    EXPECT_EQ(r.result, CommResult::Cancelled);
    EXPECT_EQ(line.view.sessionsEnded, 1);
}

TEST(XbRead, ARecorderThatStopsAnsweringEndsInNothingRead) {
    XbFaults faults;
    // The device answers three blocks and then falls silent; the read gives result 0 and a non-Ok
    // comm result rather than a partial recording.
    faults.stopAfterBlocks = 3;
    XbLine line(thermistorRecorder(0x01, 3000), faults);
    const RecorderReadResult r = line.read();
    EXPECT_EQ(r.outcome.result, 0);
    EXPECT_NE(r.result, CommResult::Ok);
}

// --- the set-up ------------------------------------------------------------------------------

// A sheet that renames the unit and its channels, sets a new interval and limits, and
// starts the recording two hours before the recorder's clock.
class ChangingSheet final : public RecorderSetupSheet {
public:
    explicit ChangingSheet(Time start) : start_(start) {}
    // Records the title and the operator before changing anything, then returns its start with
    // false.
    std::optional<RecorderSetupChoice> Edit(std::string_view title, Logger& unit) override {
        titles.emplace_back(title);
        seenOperator = unit.operatorName;
        unit.operatorName = "Night shift";
        unit.interval = 300;
        unit.at(0).SetName("Hall");
        unit.at(1).SetName("Tank");
        // Limits 50 and 450 go on every channel; the re-read checks them on channel 1.
        for (std::size_t i = 0; i < unit.size(); ++i) {
            unit.at(i).lowLimit = 50;
            unit.at(i).highLimit = 450;
        }
        return RecorderSetupChoice{start_, false};
    }
    std::vector<std::string> titles;
    std::string seenOperator;

private:
    Time start_;
};

// Sets up the demonstration recorder through ChangingSheet, then reads it into a fresh document to
// see each change come back from the emulator.
TEST(XbSetup, WhatIsSentComesBackOnTheNextRead) {
    const XbConfig c = XbConfig::demonstration();
    XbLine line(c);
    // Starting two hours before the recorder's clock means the recorder already holds data at the
    // next read.
    ChangingSheet sheet(recorderLocalTime(c.clock - 7200));
    ASSERT_EQ(SetUpXB(line.request(), line.doc, sheet), CommResult::Ok);
    EXPECT_EQ(sheet.seenOperator, "Chiller 2");
    ASSERT_EQ(sheet.titles.size(), 1u);
    EXPECT_EQ(sheet.titles[0], loadString(str::SetupXbTitle) + "101-04-87");
    ASSERT_TRUE(line.device.lastSetup().has_value());
    EXPECT_EQ(line.device.lastSetup()->settings.size(), 256u);

    // A separate Logdata so nothing of the first document can satisfy the checks.
    Logdata again(line.clock, line.user);
    ASSERT_EQ(ReadXB(line.request(), again).outcome.result, 1);
    EXPECT_EQ(again.unit.operatorName, "Night shift");
    EXPECT_EQ(again.unit.interval, 300);
    ASSERT_EQ(again.unit.size(), 2u);
    EXPECT_EQ(again.unit.at(0).name, "Hall");
    EXPECT_EQ(again.unit.at(1).name, "Tank");
    EXPECT_EQ(again.unit.at(1).lowLimit, 50);
    EXPECT_EQ(again.unit.at(1).highLimit, 450);
    EXPECT_EQ(again.startTime, recorderLocalTime(c.clock - 7200));
    // Two hours at five minutes, and the few seconds the conversations took.
    std::size_t codes = 0;
    while (again.codeAt(codes) != kEndOfData) ++codes;
    // 7200 s at a 300 s interval is 24 records of two channels, 48 codes.
    EXPECT_EQ(codes, 2u * 24);
}

// A sheet that changes nothing and starts the recording at once.
class KeepingSheet final : public RecorderSetupSheet {
public:
    // Records the title and operator the set-up offered and starts at kPcTime without changing the
    // unit.
    std::optional<RecorderSetupChoice> Edit(std::string_view title, Logger& unit) override {
        titles.emplace_back(title);
        seenOperator = unit.operatorName;
        return RecorderSetupChoice{kPcTime, false};
    }
    std::vector<std::string> titles;
    std::string seenOperator;
};

// Demonstration mode reads the unit from demosetup.00-00-00 in the application directory: without
// the file the set-up fails with one message naming it and never shows the sheet; with it, the
// sheet sees the file's operator.
TEST(XbSetup, DemonstrationModeTakesTheUnitFromItsSetupFile) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "vantor-xb-demo-setup";
    // Removed first so a file left by an earlier run cannot supply the set-up.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    XbLine line(XbConfig::demonstration());
    line.doc.unit.unitType = UnitType::XB;
    RecorderRequest request = line.request();
    request.demonstrationMode = true;
    request.appDirectory = dir.string();
    KeepingSheet sheet;

    EXPECT_EQ(SetUpXB(request, line.doc, sheet), CommResult::Failed);
    EXPECT_EQ(line.user.messages.size(), 1u);
    EXPECT_NE(line.user.messages.at(0).find("demosetup.00-00-00"), std::string::npos);
    EXPECT_TRUE(sheet.titles.empty());

    Logger saved;
    saved.unitType = UnitType::XB;
    saved.operatorName = "From the file";
    SensorGroup none;
    // An empty SensorGroup is enough for the file; only the operator is checked.
    ASSERT_TRUE(SaveSetupFile((dir / "demosetup.00-00-00").string(), saved, none, line.user));
    EXPECT_EQ(SetUpXB(request, line.doc, sheet), CommResult::Ok);
    EXPECT_EQ(sheet.seenOperator, "From the file");
    // Not reached if an assertion above fails, leaving the folder for the next run's remove_all.
    std::filesystem::remove_all(dir);
}

// The recording a read makes is one a window can show: its channels keep their channel
// numbers, so the new-document steps count its records.
TEST(XbReadTest, TheDemonstrationRecorderMakesARecordingOfItsChannelsInUse) {
    XbConfig c = XbConfig::demonstration();
    c.moveClockTo(kPcTime);
    XbLine line(c);
    ASSERT_EQ(line.read().outcome.result, 1);
    // With a read outcome and an empty environment the new-document steps stop at AskForName; the
    // record count they take must match the emulator's.
    const NewDocumentResult finished =
        FinishNewDocument(line.doc, ReadOutcome{1, true, false, kPcTime}, DocumentEnvironment{});
    EXPECT_EQ(finished.step, NewDocumentStep::AskForName);
    ASSERT_EQ(line.doc.channelCount(), 2);
    EXPECT_EQ(line.doc.unit.at(0).channelNumber, 0);
    EXPECT_EQ(line.doc.unit.at(1).channelNumber, 1);
    EXPECT_EQ(line.doc.recordCount, c.records);
    EXPECT_TRUE(line.user.messages.empty());
    EXPECT_EQ(line.view.beeps, 1);  // a read whole is announced
}

}  // namespace
}  // namespace vantor::test
