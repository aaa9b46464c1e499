/*
 * Exercises reading from and setting up an XC recorder through `ReadXC` and `SetUpXC`, with an
 * `XcRecorderDevice` answering on a `TestOpener` line. `XcBench` builds one device per test and
 * wires it, a scripted user, a `BenchView` and a fixed clock into a `RecorderRequest` and a
 * `Logdata` document. `XcFaults` makes the device damage the conversation: a block numbered ahead,
 * bad check bytes on given blocks, silence after some blocks, silent wake-ups, or a refused
 * set-up. Each read test compares the stored codes with `expectedCodes`, which applies the
 * reader's byte rules to the device's readings. The set-up tests drive `SetUpXC` through
 * `TestSheet`, then read the recorder back into a fresh document to check what was stored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/FileMessages.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "comms/TestComm.h"
#include "comms/cu/CuDecode.h"
#include "emulators/XcRecorder.h"
#include "model/Logdata.h"
#include "model/SetupFile.h"
#include "recorders/RecorderSetupSheet.h"
#include "recorders/xc/XcOperations.h"
#include "recorders/xc/XcSetupMessage.h"
#include "sensors/Sensor.h"

namespace vantor::test {
namespace {

// The window, keeping every status line shown.
class BenchView final : public SessionView {
public:
    void setTitle(std::string_view) override {}
    // Keeps only the latest text for each item, but every status text in order, so a test can ask
    // whether a status was shown at any point.
    void setItemText(int item, std::string_view text) override {
        items[item] = std::string(text);
        if (item == kItemStatus) statuses.emplace_back(text);
    }
    void setProgress(int percent) override { progress.push_back(percent); }
    void showRetryControls(bool) override {}
    void setPortStatus(std::string_view) override {}
    // Cancels exactly on the `cancelAtPoll`-th poll. `polls` is 1 after the first increment, so
    // the default of 0 never matches and the read is never cancelled.
    bool pollCancel() override { return ++polls == cancelAtPoll; }
    void sessionEnded() override { ++sessionsEnded; }
    void beep(int times) override { beeps += times; }

    std::string item(int id) const {
        auto i = items.find(id);
        // An item never set reads as an empty string, not as a new map entry.
        return i == items.end() ? std::string() : i->second;
    }
    bool showedStatus(const std::string& text) const {
        return std::find(statuses.begin(), statuses.end(), text) != statuses.end();
    }

    std::map<int, std::string> items;
    std::vector<std::string> statuses;
    std::vector<int> progress;
    int polls = 0;
    int cancelAtPoll = 0;
    int beeps = 0;
    int sessionsEnded = 0;
};

// An XC stand-in on a simulated line, and a document to read it into.
struct XcBench {
    // The default answers hold a single `false`, given to the first yes/no question the user is
    // asked.
    explicit XcBench(XcConfig config, XcFaults faults = {}, std::vector<bool> answers = {false})
        : device(std::move(config), std::move(faults)), opener(device), user(std::move(answers)) {}

    RecorderReadResult read() { return ReadXC(request, doc); }

    // The codes stored, up to the end-of-data code.
    std::vector<ReadingCode> codes() const {
        std::vector<ReadingCode> out;
        // Stops at the first end-of-data code or at the end of the allocation, whichever comes
        // first, so the end marker is never included.
        for (std::size_t p = 0; p < doc.allocatedCodes() && doc.codeAt(p) != kEndOfData; ++p)
            out.push_back(doc.codeAt(p));
        return out;
    }

    // What the reader should make of the recorder's readings.
    std::vector<ReadingCode> expectedCodes(int count) const {
        const Sensor& channel = doc.unit.at(0);
        std::vector<ReadingCode> out;
        const std::vector<std::uint8_t>& r = device.config().readings;
        for (int i = 0; i < count; ++i) {
            // Positions past the recorder's readings are expected as byte 0. In the model 80
            // overwrite case the device holds 100 readings but 7935 codes are read, so the last
            // 7835 are expected as the code for byte 0.
            int b = i < static_cast<int>(r.size()) ? r[static_cast<std::size_t>(i)] : 0;
            // A 255 is expected as 254, and bytes 0 to 2 as 0, before channel 0's `ByteToCode`
            // converts them.
            if (b == 255) b = 254;
            if (b <= 2) b = 0;
            out.push_back(channel.ByteToCode(b));
        }
        return out;
    }

    // The declaration order matters: `opener` is built from `device`, `doc` from `clock` and
    // `user`, and `request` from members above it, so each must be declared before the member that
    // uses it.
    XcRecorderDevice device;
    TestOpener opener;
    ScriptedUser user;
    BenchView view;
    FixedClock clock{1'720'000'000};
    CommSettings settings;
    Logdata doc{clock, user};
    RecorderRequest request{opener, settings, user, view, clock};
};

XcConfig recorder(int model, int records, bool overwrite = false) {
    XcConfig c = XcConfig::demonstration();
    c.model = model;
    c.overwrite = overwrite;
    c.readings.clear();
    // Bytes run 60 to 209 and repeat every 150 readings; for example, reading 150 is 60 again.
    // They never reach 255 or drop to 2, so the byte rules in `expectedCodes` do not alter them.
    for (int i = 0; i < records; ++i) c.readings.push_back(static_cast<std::uint8_t>(60 + i % 150));
    return c;
}

TEST(XcReadTest, ReadsEveryModelInBothModes) {
    struct Case {
        int model;
        bool overwrite;
        int records;  // held by the recorder
        int read;     // read from it
    };
    // In the last case, `read` differs from `records`: the test expects 7935 codes from an
    // overwrite-mode model 80 holding only 100 readings.
    const Case cases[] = {
        {20, false, 300, 300},  {20, true, 2000, 2000},  {40, false, 513, 513},
        {40, true, 3839, 3839}, {80, false, 1000, 1000}, {80, true, 100, 7935},
    };
    for (const Case& c : cases) {
        XcBench bench(recorder(c.model, c.records, c.overwrite));
        const RecorderReadResult read = bench.read();
        // Outcome 1 is a whole read; the later tests expect 0 when nothing usable was read.
        EXPECT_EQ(read.outcome.result, 1) << c.model << " " << c.overwrite;
        EXPECT_EQ(read.result, CommResult::Ok);
        EXPECT_EQ(bench.doc.unit.unitType, UnitType::XC);
        EXPECT_EQ(bench.doc.unit.modelByte, c.model);
        EXPECT_EQ(bench.doc.unit.modeFlag, c.overwrite ? 1 : 0);
        EXPECT_EQ(bench.codes(), bench.expectedCodes(c.read)) << c.model << " " << c.overwrite;
        EXPECT_TRUE(bench.user.messages.empty());
        EXPECT_EQ(bench.view.sessionsEnded, 1);
        EXPECT_EQ(bench.view.beeps, 3);  // a read whole is announced
        EXPECT_EQ(bench.view.progress.back(), 100);
        EXPECT_EQ(bench.view.item(kItemPackets), formatString(str::RecordsSoFar, {c.read}));
    }
}

TEST(XcReadTest, ABlockNumberedOneAheadIsAccepted) {
    XcFaults faults;
    // With 700 readings on a model 40 the device sends four blocks, so a correct read asks for
    // each block only once.
    faults.blockAhead = 2;
    XcBench bench(recorder(40, 700), faults);
    EXPECT_EQ(bench.read().outcome.result, 1);
    EXPECT_EQ(bench.codes(), bench.expectedCodes(700));
    EXPECT_EQ(bench.device.blocksSent(), 4);  // no block asked for twice
}

TEST(XcReadTest, AWrongCheckByteIsAskedForAgain) {
    XcFaults faults;
    // Each pair is a block number and how many times its check byte is sent wrong. Block 0 once
    // plus block 2 three times makes four resent blocks, hence 4 + 4.
    faults.badCheck = {{0, 1}, {2, 3}};
    XcBench bench(recorder(40, 700), faults);
    EXPECT_EQ(bench.read().outcome.result, 1);
    EXPECT_EQ(bench.codes(), bench.expectedCodes(700));
    EXPECT_EQ(bench.device.blocksSent(), 4 + 4);
    const std::string collecting = formatString(str::CollectingRecords, {700});
    // The progress marks after the collecting text must reach the first form and never the longer
    // one.
    EXPECT_TRUE(bench.view.showedStatus(collecting + "!!.!!.!!."));
    EXPECT_FALSE(bench.view.showedStatus(collecting + "!!.!!.!!.!!"));
    EXPECT_TRUE(bench.user.messages.empty());
}

TEST(XcReadTest, TenFailuresStartTheReadAgain) {
    XcFaults faults;
    // Block 1 failing ten times makes the reader tell the user the recorder was not read and start
    // over. The eleventh send is good, so the whole 300 readings still arrive.
    faults.badCheck = {{1, 10}};
    XcBench bench(recorder(20, 300), faults);
    EXPECT_EQ(bench.read().outcome.result, 1);
    EXPECT_EQ(bench.user.messages, std::vector<std::string>{loadString(str::RecorderNotRead)});
    EXPECT_EQ(bench.codes(), bench.expectedCodes(300));
}

// The settings block is read three times over (each read asking for it ten times);
// then the read starts again from the wake-up, and the user is told, as when a data
// block does not come.
TEST(XcReadTest, SettingsThatNeverComeWholeAreToldBeforeTheReadStartsAgain) {
    XcFaults faults;
    // 30 bad sends of block 0 use up the three reads of ten requests each before the restart
    // succeeds.
    faults.badCheck = {{0, 30}};
    XcBench bench(recorder(20, 300), faults);
    EXPECT_EQ(bench.read().outcome.result, 1);
    EXPECT_EQ(bench.user.messages, std::vector<std::string>{loadString(str::RecorderNotRead)});
    EXPECT_EQ(bench.codes(), bench.expectedCodes(300));
}

TEST(XcReadTest, ARecorderThatStopsAnsweringEndsWhenTheUserGivesUp) {
    XcFaults faults;
    faults.stopAfterBlocks = 2;
    // The scripted `false` answers the "continue?" question, so the read gives up with
    // `NoResponse` instead of retrying.
    XcBench bench(recorder(40, 700), faults, {false});
    const RecorderReadResult read = bench.read();
    EXPECT_EQ(read.outcome.result, 0);
    EXPECT_EQ(read.result, CommResult::NoResponse);
    EXPECT_EQ(bench.user.messages, std::vector<std::string>{loadString(str::RecorderNotRead)});
    EXPECT_EQ(bench.user.questions,
              std::vector<std::string>{loadString(str::NotSuccessfulContinue)});
}

TEST(XcReadTest, SilentWakeUpsAreTriedAgain) {
    XcFaults faults;
    faults.silentWakeups = 2;
    XcBench bench(recorder(20, 10), faults);
    EXPECT_EQ(bench.read().outcome.result, 1);
    // Two silent wake-ups plus the one that is answered make three, and the user is never asked
    // whether to go on.
    EXPECT_EQ(bench.device.wakeUps(), 3);
    EXPECT_TRUE(bench.user.questions.empty());
}

TEST(XcReadTest, UnverifiedAndLowBytes) {
    XcConfig c = recorder(20, 0);
    c.readings = {100, 255, 0, 1, 2, 3, 120};
    XcBench bench(c);
    EXPECT_EQ(bench.read().outcome.result, 1);
    const Sensor& channel = bench.doc.unit.at(0);
    // The 255 becomes 254's code and is reported once as unverified data. Bytes 0, 1 and 2 are
    // stored as the literal code 0, while 3 is converted as usual.
    EXPECT_EQ(bench.codes(),
              (std::vector<ReadingCode>{channel.ByteToCode(100), channel.ByteToCode(254), 0, 0, 0,
                                        channel.ByteToCode(3), channel.ByteToCode(120)}));
    EXPECT_EQ(bench.user.messages, std::vector<std::string>{loadString(str::DataNotVerified)});
}

TEST(XcReadTest, NoDataIsTold) {
    XcBench bench(recorder(40, 0));
    const RecorderReadResult read = bench.read();
    EXPECT_EQ(read.outcome.result, 0);
    EXPECT_EQ(bench.user.messages, std::vector<std::string>{loadString(str::NoDataInRecorder)});
    // An empty recorder still has its settings read into the unit before the no-data message.
    EXPECT_EQ(bench.doc.unit.projectName, bench.device.config().project);  // the settings were read
}

TEST(XcReadTest, CancelEndsTheRead) {
    XcBench bench(recorder(80, 3000));
    // A model 80 with 3000 readings is cancelled on the 400th poll of the view.
    bench.view.cancelAtPoll = 400;
    const RecorderReadResult read = bench.read();
    EXPECT_EQ(read.outcome.result, ReadOutcome::kCancelled);
    EXPECT_EQ(read.result, CommResult::Cancelled);
    EXPECT_EQ(bench.view.sessionsEnded, 1);
}

// --- set-up ------------------------------------------------------------------------------

// The sheet as a test drives it: it records the caption, applies `change` to the unit
// and gives back `choice` (or abandons the set-up).
class TestSheet final : public RecorderSetupSheet {
public:
    std::optional<RecorderSetupChoice> Edit(std::string_view title, Logger& unit) override {
        titles.emplace_back(title);
        // `seen` is copied before `change` runs, so it holds the unit as read from the recorder,
        // not as edited.
        seen.CopyFrom(unit);
        // An abandoned sheet returns no choice and leaves the unit untouched, since `change` is
        // skipped.
        if (abandon) return std::nullopt;
        if (change) change(unit);
        return choice;
    }

    std::vector<std::string> titles;
    Logger seen;
    std::function<void(Logger&)> change;
    RecorderSetupChoice choice;
    bool abandon = false;
};

TEST(XcSetupTest, ASetUpIsReadBack) {
    XcBench bench(recorder(40, 500));
    TestSheet sheet;
    sheet.choice.recordingStart = LocalTimeOf(UnitTime{24, 7, 1, 6, 0, 0});
    sheet.change = [](Logger& unit) {
        unit.projectName = "Dairy";
        unit.operatorName = "Early shift";
        unit.interval = 900;
        unit.modeFlag = 1;
        unit.printoutOption = 1;
        unit.xbSetupBits = 1;
        Sensor& s = unit.at(0);
        s.highLimit = s.ByteToValue(80);
        s.lowLimit = s.ByteToValue(170);
    };
    EXPECT_EQ(SetUpXC(bench.request, bench.doc, sheet), CommResult::Ok);
    ASSERT_EQ(sheet.titles.size(), 1u);
    EXPECT_EQ(sheet.titles[0], loadString(str::SetupXcTitle) + bench.doc.unit.SerialText());
    EXPECT_EQ(sheet.seen.projectName, XcConfig::demonstration().project);
    // The message sent must match one built from the document's unit after the sheet's edits, with
    // the chosen start time.
    EXPECT_EQ(bench.device.lastSetup(),
              XcSetupMessage(bench.doc.unit, sheet.choice.recordingStart, false));
    EXPECT_EQ(bench.view.sessionsEnded, 1);

    // A fresh document reads the recorder again, so the checks below see what the device stored,
    // not the edited unit in memory.
    Logdata again(bench.clock, bench.user);
    ReadXC(bench.request, again);
    const Logger& unit = again.unit;
    EXPECT_EQ(unit.projectName, "Dairy");
    EXPECT_EQ(unit.operatorName, "Early shift");
    EXPECT_EQ(unit.interval, 900);
    EXPECT_EQ(unit.modeFlag, 1);
    EXPECT_EQ(unit.printoutOption, 1);
    EXPECT_EQ(unit.xbSetupBits, 1);
    EXPECT_EQ(unit.setupTime, sheet.choice.recordingStart);
    EXPECT_EQ(unit.at(0).highLimit, unit.at(0).ByteToValue(80));
    EXPECT_EQ(unit.at(0).lowLimit, unit.at(0).ByteToValue(170));
    // The test expects channel 0 to come back named after the project.
    EXPECT_EQ(unit.at(0).name, "Dairy");
}

TEST(XcSetupTest, RefusedAndAbandonedSetUps) {
    XcFaults faults;
    faults.refuseSetup = true;
    XcBench refused(recorder(40, 5), faults);
    TestSheet sheet;
    EXPECT_EQ(SetUpXC(refused.request, refused.doc, sheet), CommResult::BadResponse);
    // A refused set-up is still sent; only the recorder's answer makes it a `BadResponse`.
    EXPECT_FALSE(refused.device.lastSetup().empty());

    XcBench abandoned(recorder(40, 5));
    TestSheet giveUp;
    giveUp.abandon = true;
    EXPECT_EQ(SetUpXC(abandoned.request, abandoned.doc, giveUp), CommResult::Cancelled);
    // Abandoning at the sheet sends nothing to the recorder.
    EXPECT_TRUE(abandoned.device.lastSetup().empty());
}

TEST(XcSetupTest, ACalibrationPendingIsSent) {
    XcBench bench(recorder(80, 5));
    TestSheet sheet;
    sheet.choice.calibrationPending = true;
    EXPECT_EQ(SetUpXC(bench.request, bench.doc, sheet), CommResult::Ok);
    EXPECT_TRUE(bench.device.calibrationRequested());
}

TEST(XcSetupTest, DemonstrationModeTakesTheUnitFromItsFile) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("xc-demo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    XcBench bench(recorder(40, 5));
    bench.request.demonstrationMode = true;
    bench.request.appDirectory = dir.string();

    TestSheet missing;
    // With no demonstration file in the directory, the set-up fails before the sheet is shown and
    // the user is told the file could not be opened.
    EXPECT_EQ(SetUpXC(bench.request, bench.doc, missing), CommResult::Failed);
    EXPECT_TRUE(missing.titles.empty());
    EXPECT_EQ(
        bench.user.messages,
        std::vector<std::string>{formatString(
            str::CannotOpenFile, {fileNameForMessage(XcDemonstrationSetupPath(dir.string()))})});

    Logger demo;
    demo.unitType = UnitType::XC;
    demo.serialNumber = 9001;
    demo.modelByte = 80;
    demo.projectName = "Demonstration";
    demo.interval = 300;
    demo.AddChannel(std::make_unique<Sensor>(&demo, 0, 0, SensorType::XdMinus40, 40, 0, 0));
    SensorGroup none;
    // Writes the demonstration file that the second `SetUpXC` loads; the device's configuration
    // must then take its project and interval.
    ASSERT_TRUE(SaveSetupFile(XcDemonstrationSetupPath(dir.string()), demo, none, bench.user));

    TestSheet sheet;
    EXPECT_EQ(SetUpXC(bench.request, bench.doc, sheet), CommResult::Ok);
    ASSERT_EQ(sheet.titles.size(), 1u);
    EXPECT_EQ(sheet.titles[0], loadString(str::SetupXcTitle) + demo.SerialText());
    EXPECT_EQ(sheet.seen.projectName, "Demonstration");
    EXPECT_EQ(bench.device.config().project, "Demonstration");
    EXPECT_EQ(bench.device.config().interval, 300);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vantor::test
