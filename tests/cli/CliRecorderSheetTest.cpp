// The command line's recorder set-up sheet, in-process: the set-up file restored onto
// the recorder's unit as read, a file for another kind of unit refused, the start
// options, and the Finish questions.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CliRecorderSheet.h"
#include "base/Clock.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/Logger.h"
#include "model/SetupFile.h"
#include "sensors/Sensor.h"
#include "sensors/SensorContext.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

constexpr Time kNow = 1'700'000'000;  // 2023-11-14 22:13:20 (the tests run with TZ=UTC)

using Kind = cli::RecorderStart::Kind;

// A recorder's unit with one channel (an XB with three), numbered 0.0.0.n as a
// recorder's cable channels are.
void fillRecorder(Logger& unit, UnitType type) {
    // An XB gets three channels and every other type gets one. Since types[] has three entries, c
    // stays inside it.
    unit.unitType = type;
    const int channels = type == UnitType::XB ? 3 : 1;
    const SensorType types[] = {SensorType::InternalMinus40, SensorType::ExternalMinus40,
                                SensorType::Door};
    for (int c = 0; c < channels; ++c) {
        unit.AddChannel(std::make_unique<Sensor>(&unit, c, Sensor::PackSerial(0, 0, 0, c + 1),
                                                 types[c], 80, 0, 10));
    }
}

// A set-up saved on another recorder of `type`: every 5 minutes (or `interval`), for
// "Site B", printer count 3.
void writeSetupFile(const std::string& path, UnitType type, int interval = 300) {
    // The serial number, prefix and model byte written here (999, 12, 20) differ from
    // ReadRecorder's (4321, 60, 80). This lets the restore test tell whether the recorder's
    // identity or the file's survives.
    Logger unit;
    fillRecorder(unit, type);
    unit.serialNumber = 999;
    unit.serialPrefix = 12;
    unit.modelByte = 20;
    unit.interval = interval;
    unit.projectName = "Site B";
    unit.printHours = 3;
    // Naming channel 0 "Chiller" lets the restore test see a channel name carried over from the
    // file.
    unit.at(0).SetName("Chiller");
    SensorGroup none;
    RecordingUser quiet;
    // An ASSERT inside a void helper returns only from the helper. The calling test goes on
    // running after a failed save.
    ASSERT_TRUE(SaveSetupFile(path, unit, none, quiet));
}

// The unit as read from the recorder: its own serial number, version and model.
struct ReadRecorder {
    // Every identity field and setting here differs from writeSetupFile's, so each expectation
    // shows whether a value came from the file or from the recorder.
    explicit ReadRecorder(UnitType type) {
        fillRecorder(unit, type);
        unit.serialNumber = 4321;
        unit.serialPrefix = 60;
        unit.modelByte = 80;
        unit.interval = 60;
        unit.projectName = "As read";
    }
    Logger unit;
};

struct SheetRun {
    // The answer is handed to RecordingUser. Passing false makes the confirmation of the settings
    // fail in SettingsNotConfirmedAreNotSent.
    SheetRun(const std::string& file, UnitType type, bool answer = true,
             cli::RecorderStart start = {})
        : recorder(type), user(answer), sheet(file, start, user, clock) {}

    // Edit changes recorder.unit in place, so the tests read the restored values from
    // recorder.unit afterwards.
    std::optional<RecorderSetupChoice> edit() { return sheet.Edit("Set Up", recorder.unit); }

    // Members are built in declaration order. The recorder, user and clock must exist before
    // sheet, which is constructed from user and clock; moving sheet above them would hand it
    // unbuilt objects.
    ReadRecorder recorder;
    RecordingUser user;
    FixedClock clock{kNow};
    cli::CliRecorderSheet sheet;
};

class CliRecorderSheetTest : public ::testing::Test {
protected:
    // The shared sensor context is reset before and after each test, so sensors made in one test
    // do not carry into another.
    void SetUp() override { sensorContext().reset(); }
    void TearDown() override { sensorContext().reset(); }
    // Joins the name onto the test's temporary folder, which the TempFolder member owns.
    std::string file(const std::string& name) const { return (temp_ / name).string(); }

    test::TempFolder temp_;
};

TEST_F(CliRecorderSheetTest, TheFileIsRestoredOntoTheRecorderAsRead) {
    struct Case {
        UnitType type;
        const char* name;
        int printHours;  // what the recorder stores for the printer
    };
    // Both kinds expect the file's printer count of 3 on the recorder.
    for (const Case& c : {Case{UnitType::XB, "site.sxb", 3}, Case{UnitType::XC, "site.sxc", 3}}) {
        SCOPED_TRACE(c.name);
        writeSetupFile(file(c.name), c.type);
        SheetRun r(file(c.name), c.type);
        const std::optional<RecorderSetupChoice> choice = r.edit();
        ASSERT_TRUE(choice.has_value()) << ::testing::PrintToString(r.user.messages);
        EXPECT_TRUE(r.sheet.restored());
        // With the default RecorderStart, the recording starts at the fixed clock's time kNow.
        EXPECT_EQ(choice->recordingStart, kNow);
        EXPECT_FALSE(choice->calibrationPending);
        const Logger& unit = r.recorder.unit;
        EXPECT_EQ(unit.unitType, c.type);
        // The serial number, prefix and model byte stay as read from the recorder. The interval,
        // project name, channel name and printer count come from the file.
        EXPECT_EQ(unit.serialNumber, 4321);
        EXPECT_EQ(unit.serialPrefix, 60);
        EXPECT_EQ(unit.modelByte, 80);
        EXPECT_EQ(unit.interval, 300);
        EXPECT_EQ(unit.projectName, "Site B");
        EXPECT_EQ(unit.at(0).name, "Chiller");
        EXPECT_EQ(unit.printHours, c.printHours);
        // Nothing is saved for later: only the settings are confirmed.
        EXPECT_EQ(r.user.questions, std::vector<std::string>{loadString(str::ConfirmSendSettings)});
    }
}

TEST_F(CliRecorderSheetTest, AFileForAnotherKindOfUnitIsRefused) {
    struct Case {
        const char* what;
        UnitType fileType;
        const char* name;
        UnitType recorder;
        std::string told;
    };
    // Each case gives the text the single message must contain. A file is refused both when its
    // contents are for another kind (c.sxb) and when only its name is (d.sxc holds an XB set-up
    // and goes onto an XB).
    const Case cases[] = {
        {"an XC file onto an XB", UnitType::XC, "a.sxc", UnitType::XB,
         "a.sxc is for an XC recorder, not for an XB recorder"},
        {"an XB file onto an XC", UnitType::XB, "b.sxb", UnitType::XC,
         "b.sxb is for an XB recorder, not for an XC recorder"},
        {"an XC file named as an XB one", UnitType::XC, "c.sxb", UnitType::XB,
         "c.sxb is for an XC recorder, not for an XB recorder"},
        {"an XB file named as an XC one", UnitType::XB, "d.sxc", UnitType::XB,
         "d.sxc is for an XC recorder, not for an XB recorder"},
        {"a collection unit's file", UnitType::CollectionUnit, "e.scu", UnitType::XC,
         "e.scu is for a collection unit, not for an XC recorder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeSetupFile(file(c.name), c.fileType);
        SheetRun r(file(c.name), c.recorder);
        // A refused file ends the edit before any question is asked, and the recorder's unit keeps
        // its "As read" project.
        EXPECT_FALSE(r.edit().has_value());
        EXPECT_FALSE(r.sheet.restored());
        ASSERT_EQ(r.user.messages.size(), 1u);
        EXPECT_NE(r.user.messages[0].find(c.told), std::string::npos) << r.user.messages[0];
        EXPECT_TRUE(r.user.questions.empty());
        EXPECT_EQ(r.recorder.unit.projectName, "As read");
    }
}

TEST_F(CliRecorderSheetTest, AnUnreadableFileIsToldAndNothingIsAsked) {
    SheetRun r(file("missing.sxb"), UnitType::XB);
    EXPECT_FALSE(r.edit().has_value());
    ASSERT_EQ(r.user.messages.size(), 1u);
    // rfind with position 0 only matches at the start, so this checks that the message begins with
    // "Cannot open file ".
    EXPECT_EQ(r.user.messages[0].rfind("Cannot open file ", 0), 0u) << r.user.messages[0];
    EXPECT_TRUE(r.user.questions.empty());
}

TEST_F(CliRecorderSheetTest, SettingsNotConfirmedAreNotSent) {
    writeSetupFile(file("site.sxb"), UnitType::XB);
    // With the answer false the settings are refused. Edit then returns no choice, and the
    // confirmation was the only question asked.
    SheetRun r(file("site.sxb"), UnitType::XB, false);
    EXPECT_FALSE(r.edit().has_value());
    EXPECT_EQ(r.user.questions, std::vector<std::string>{loadString(str::ConfirmSendSettings)});
}

// An empty text reads as "now". The keywords are case sensitive, so "Now" is refused. Only the
// full YYYY-MM-DDTHH:MM:SS form is accepted: no space separator, no missing seconds and no zone
// suffix. Impossible dates and hours such as 02-30, 24:00 and month 13 are refused. Example:
// 2023-11-15T08:30:05 gives 1'700'037'005, which is kNow + 37005 s, or 10 h 16 min 45 s after
// 22:13:20 on the 14th, read as UTC. The leap day 2024-02-29 is accepted.
TEST(RecorderStartOptionTest, ReadsNowHourOrALocalTime) {
    struct Case {
        const char* text;
        std::optional<Kind> kind;
        Time at;
    };
    const Case cases[] = {
        {"", Kind::Now, 0},
        {"now", Kind::Now, 0},
        {"hour", Kind::OnTheHour, 0},
        {"2023-11-15T08:30:05", Kind::At, 1'700'037'005},
        {"2024-02-29T00:00:00", Kind::At, 1'709'164'800},
        {"later", std::nullopt, 0},
        {"Now", std::nullopt, 0},
        {"2023-11-15 08:30:05", std::nullopt, 0},
        {"2023-11-15T08:30", std::nullopt, 0},
        {"2023-11-15T08:30:05Z", std::nullopt, 0},
        {"2023-02-30T08:30:05", std::nullopt, 0},
        {"2023-11-15T24:00:00", std::nullopt, 0},
        {"2023-13-01T08:30:05", std::nullopt, 0},
        {"2023-1a-15T08:30:05", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<cli::RecorderStart> start = cli::ParseRecorderStart(c.text);
        ASSERT_EQ(start.has_value(), c.kind.has_value());
        // Refused texts have nothing more to check. Now and OnTheHour carry an at of 0.
        if (!start) continue;
        EXPECT_EQ(start->kind, *c.kind);
        EXPECT_EQ(start->at, c.at);
    }
    // The message for a bad start quotes the text that was given.
    EXPECT_NE(cli::BadRecorderStartMessage("later").find("\"later\""), std::string::npos);
}

TEST_F(CliRecorderSheetTest, TheRecordingStartsAsTheOptionSays) {
    const std::string past = loadString(str::StartTimeInPast);
    const std::string tooFar = loadString(str::StartDelayTooLarge);
    struct Case {
        const char* what;
        UnitType type;
        int interval;
        cli::RecorderStart start;
        std::optional<Time> startsAt;
        std::vector<std::string> told;
    };
    // kNow is 22:13:20, so kNow - 13 * 60 + 3600 is 23:00:20: the next hour with the 20 seconds
    // kept. An interval of two hours with "now" lands on that same time. An XC is accepted 4 hours
    // ahead but refused at 5 hours with StartDelayTooLarge, while an XB may start 31 days ahead. A
    // start one minute in the past is told StartTimeInPast.
    const Case cases[] = {
        {"now", UnitType::XB, 300, {Kind::Now, 0}, kNow, {}},
        {"on the hour, seconds kept",
         UnitType::XC,
         300,
         {Kind::OnTheHour, 0},
         kNow - 13 * 60 + 3600,
         {}},
        {"later", UnitType::XC, 300, {Kind::At, kNow + 4 * 3600}, kNow + 4 * 3600, {}},
        {"an XB may wait a month",
         UnitType::XB,
         300,
         {Kind::At, kNow + 31 * 86400},
         kNow + 31 * 86400,
         {}},
        {"an XC may not wait 5 hours",
         UnitType::XC,
         300,
         {Kind::At, kNow + 5 * 3600},
         std::nullopt,
         {tooFar}},
        {"in the past", UnitType::XB, 300, {Kind::At, kNow - 60}, std::nullopt, {past}},
        {"more than an hour's interval starts on the hour",
         UnitType::XB,
         2 * 3600,
         {Kind::Now, 0},
         kNow - 13 * 60 + 3600,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file's extension follows the recorder's type, since a name for another kind is
        // refused.
        const std::string path = file(c.type == UnitType::XB ? "s.sxb" : "s.sxc");
        writeSetupFile(path, c.type, c.interval);
        SheetRun r(path, c.type, true, c.start);
        const std::optional<RecorderSetupChoice> choice = r.edit();
        ASSERT_EQ(choice.has_value(), c.startsAt.has_value());
        if (choice) {
            EXPECT_EQ(choice->recordingStart, *c.startsAt);
        }
        // Accepted starts must produce no message at all. A refused start produces exactly its one
        // message.
        EXPECT_EQ(r.user.messages, c.told);
        // A refused start is told before the settings are put to the user.
        if (!choice) {
            EXPECT_TRUE(r.user.questions.empty());
        }
    }
}

}  // namespace
}  // namespace vantor
