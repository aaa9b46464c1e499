#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "comms/ByteRuns.h"
#include "comms/PortSession.h"
#include "comms/ProgramTaker.h"
#include "comms/ScriptedDevice.h"
#include "comms/TestComm.h"
#include "comms/cu/SetupCollectionUnit.h"
#include "emulators/CollectionUnit.h"
#include "model/DocumentLifecycle.h"
#include "model/Logdata.h"
#include "model/LoggerGroup.h"
#include "sensors/Sensor.h"
#include "sensors/SensorGroup.h"

namespace vantor {
namespace {

constexpr Time kNow = 1'700'000'000;
constexpr int kCode = 1234;

// The sheet: each opening takes the next scripted start time (nothing: Cancel, the
// last one repeated) and changes the interval, as a user would.
class ScriptedSheet final : public CuSetupSheet {
public:
    explicit ScriptedSheet(std::vector<std::optional<Time>> starts) : starts_(std::move(starts)) {}
    // Each call records the title and the project name it was shown, and sets the interval to 300,
    // which later appears as word 9 of the image. With starts {nullopt, kNow}, the first call
    // returns nullopt (Cancel) and every later call returns kNow.
    std::optional<Time> Edit(std::string_view title, Logger& unit, SensorGroup&) override {
        titles.emplace_back(title);
        projectsShown.push_back(unit.projectName);
        unit.interval = 300;
        const std::size_t i = std::min(titles.size(), starts_.size()) - 1;
        return starts_[i];
    }

    std::vector<std::string> titles;
    std::vector<std::string> projectsShown;

private:
    std::vector<std::optional<Time>> starts_;
};

// The first unit text, "Cold store", is the project name the sheet must show once the unit has
// been read.
CuConfig unitConfig() {
    CuConfig c;
    c.code = kCode;
    c.records = 20;
    c.unitTexts = {"Cold store", "Night shift", "0123", "555 0100", "999", "ATZ", "?"};
    CuChannel ch;
    ch.serial = Sensor::PackSerial(20, 11, 3, 0);
    ch.type = SensorType::InternalMinus40;
    ch.name = "Chiller";
    c.channels = {ch};
    return c;
}

// "Set Up Collection Unit" against the unit stand-in, as the command window runs it.
struct SetupCommand {
    SetupCommand(const CuConfig& config, std::vector<bool> answers,
                 std::vector<std::optional<Time>> starts, FaultPlan faults = {})
        : cu(config, std::move(faults)),
          unit(cu),
          comm(unit),
          user(std::move(answers)),
          doc(clock, user),
          session(context, doc.unit),
          sheet(std::move(starts)) {
        context.transmitters = &transmitters;
        context.units = &units;
        PrepareUnitRead(doc, UnitType::CollectionUnit);
    }

    // Mode 0 is the interactive set-up. -1 together with a unit code is the automatic one.
    CommResult run(int mode, int unitCode = 0) {
        return SetupCU(mode, session, doc, transmitters, clock, sheet, upgrade, unitCode);
    }
    // Reads a big-endian 16-bit word at a byte offset. For example, bytes 0x04 and 0xD2 at offset
    // 0 give 1234.
    int imageWord(int offset) const {
        return cu.setupImage()[static_cast<std::size_t>(offset)] << 8 |
               cu.setupImage()[static_cast<std::size_t>(offset) + 1];
    }

    CollectionUnit cu;
    test::Listener unit;  // what the stand-in heard
    test::TestComm comm;
    test::ScriptedUser user;
    LoggerGroup units{""};
    SensorGroup transmitters;
    // The context uses this fixture's ScriptedUser, not comm.user, so questions get the scripted
    // answers.
    CommContext context{comm.ports, comm.settings, user, comm.view};
    FixedClock clock{kNow};
    Logdata doc;
    PortSession session;
    ScriptedSheet sheet;
    CuUpgradeChoices upgrade;
};

TEST(SetupCollectionUnit, ReadsEditsAndSendsTheSettings) {
    // The only answer, yes, clears the stored data. The sheet's start is 600 s after kNow.
    SetupCommand c(unitConfig(), {true}, {kNow + 600});
    ASSERT_EQ(c.run(0), CommResult::Ok) << ::testing::PrintToString(c.user.messages);

    // The sheet started from what the unit held, and its changes were sent.
    EXPECT_EQ(c.sheet.titles, std::vector<std::string>{loadString(str::SetUpCollectionUnit)});
    EXPECT_EQ(c.sheet.projectsShown, std::vector<std::string>{"Cold store"});
    ASSERT_EQ(c.cu.setupImage().size(), 1024u);
    EXPECT_EQ(c.imageWord(9), 300);
    EXPECT_EQ(c.imageWord(0), kCode);
    // startDelay is the start minus kNow: 1'700'000'600 - 1'700'000'000 = 600.
    EXPECT_EQ(c.doc.unit.setupTime, kNow + 600);
    EXPECT_EQ(c.doc.unit.startDelay, 600);
    EXPECT_EQ(c.context.rememberedCuCode, kCode);
    EXPECT_EQ(c.user.questions, std::vector<std::string>{loadString(str::SetupClearsStoredData)});
    EXPECT_EQ(c.user.messages, std::vector<std::string>{loadString(str::SetupOk)});
}

TEST(SetupCollectionUnit, AStartTooFarAheadGivesTheShortDelay) {
    // 0x8000 s ahead would make a delay of 32768. The set-up gives 2 instead.
    SetupCommand c(unitConfig(), {true}, {kNow + 0x8000});
    ASSERT_EQ(c.run(0), CommResult::Ok);
    EXPECT_EQ(c.doc.unit.startDelay, 2);
}

TEST(SetupCollectionUnit, CancellingTheSheetIsConfirmed) {
    struct Case {
        const char* what;
        std::vector<bool> answers;
        std::vector<std::optional<Time>> starts;
        CommResult result;
        std::size_t sheets;
        bool sent;
    };
    // In the withdrawn case, the first answer, no, reopens the sheet, which then returns kNow. The
    // second answer, yes, clears the data, so the image is sent.
    const Case cases[] = {
        {"cancel confirmed", {true}, {std::nullopt}, CommResult::Cancelled, 1, false},
        {"cancel withdrawn", {false, true}, {std::nullopt, kNow}, CommResult::Ok, 2, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SetupCommand c(unitConfig(), k.answers, k.starts);
        EXPECT_EQ(c.run(0), k.result);
        EXPECT_EQ(c.sheet.titles.size(), k.sheets);
        EXPECT_EQ(c.user.questions.front(), loadString(str::CancelSetup));
        EXPECT_EQ(!c.cu.setupImage().empty(), k.sent);
    }
}

TEST(SetupCollectionUnit, AnAutomaticSetUpCallsTheUnitByItsCode) {
    SetupCommand c(unitConfig(), {}, {kNow});
    // With automatic mode on, the call by code asks nothing and shows nothing, yet still sends the
    // edited interval.
    c.comm.settings.automaticMode = 1;
    ASSERT_EQ(c.run(-1, kCode), CommResult::Ok) << ::testing::PrintToString(c.user.messages);
    EXPECT_TRUE(c.user.questions.empty());
    EXPECT_TRUE(c.user.messages.empty());
    EXPECT_EQ(c.imageWord(9), 300);
}

TEST(SetupCollectionUnit, AFailedSendAsksWhetherToGoOn) {
    FaultPlan faults;
    faults.refuseUpload = {{0, 1000}};
    // Clear the data: yes; continue trying: no.
    SetupCommand c(unitConfig(), {true, false}, {kNow}, faults);
    EXPECT_EQ(c.run(0), CommResult::NoGood);
    EXPECT_EQ(c.user.questions, (std::vector<std::string>{loadString(str::SetupClearsStoredData),
                                                          loadString(str::NotSuccessfulContinue)}));
    EXPECT_TRUE(c.cu.setupImage().empty());
}

// The unit is given eight seconds' rest before it is tried again.
TEST(SetupCollectionUnit, GoingOnAfterAFailedSendPausesFirst) {
    FaultPlan faults;
    faults.refuseUpload = {{0, 100}};  // every attempt of the first round
    SetupCommand c(unitConfig(), {true}, {kNow}, faults);
    Micros askedAt{-1};
    // Records the virtual time at which the continue question is asked.
    c.user.onQuestion = [&](std::string_view q) {
        if (q == loadString(str::NotSuccessfulContinue)) askedAt = c.comm.now();
    };
    ASSERT_EQ(c.run(0), CommResult::Ok) << ::testing::PrintToString(c.user.messages);
    ASSERT_GE(askedAt, Micros(0));
    // The first byte heard after the question must come at least 8000 ms later. upper_bound relies
    // on heardAt growing with the link's clock.
    const auto next = std::upper_bound(c.unit.heardAt.begin(), c.unit.heardAt.end(), askedAt);
    ASSERT_NE(next, c.unit.heardAt.end());
    EXPECT_GE(*next - askedAt, Millis(8000));
}

TEST(SetupCollectionUnit, AfterAnUpgradeTheWholeSetUpFollows) {
    // The last word before the program goes, then the data-clearing question of the
    // set-up that follows.
    SetupCommand c(unitConfig(), {true}, {kNow});
    const std::filesystem::path dir = test::appDirectory();
    const std::vector<std::uint8_t> file = test::programFile(32769, 5);
    // The program file goes into the application directory under the name the Series100 code type
    // picks.
    test::writeFile(dir / "cu100.cod", file);
    c.upgrade.appDirectory = dir.string();
    c.upgrade.chooseCodeType = FixedCodeType(CuModel::Series100);

    ASSERT_EQ(UpgradeCU(c.session, c.doc, c.transmitters, c.clock, c.sheet, c.upgrade),
              CommResult::Ok)
        << ::testing::PrintToString(c.user.messages);
    EXPECT_EQ(c.cu.programImage(), test::imageOf(file));
    EXPECT_EQ(c.user.questions, (std::vector<std::string>{loadString(str::UpgradeOverwritesProgram),
                                                          loadString(str::SetupClearsStoredData)}));
    EXPECT_EQ(c.user.messages,
              (std::vector<std::string>{loadString(str::SetupOk), loadString(str::SetupOk)}));
    // The program went first, without the sheet; the set-up read the unit again.
    const test::Bytes writeCommand = {'f', 'f',        'S',          'S',
                                      'S', kCode >> 8, kCode & 0xFF, kCode & 0xFF};
    EXPECT_EQ(test::countOf(c.unit.heard, writeCommand), 2u);
    EXPECT_EQ(c.sheet.titles.size(), 1u);
    EXPECT_EQ(c.sheet.projectsShown, std::vector<std::string>{"Cold store"});
    EXPECT_EQ(c.imageWord(9), 300);
}

TEST(SetupCollectionUnit, InDemonstrationModeOnlyTheConnectionIsAsked) {
    struct Case {
        bool connectionOk;
        CommResult result;
        std::size_t sheets;
    };
    // If the connection dialog returns false, the run ends Cancelled before any sheet. If it
    // returns true, the sheet opens once and the set-up is sent.
    for (const Case k : {Case{false, CommResult::Cancelled, 0}, Case{true, CommResult::Ok, 1}}) {
        SCOPED_TRACE(k.connectionOk);
        SetupCommand c(unitConfig(), {true}, {kNow});
        c.context.demonstrationMode = true;
        int dialogs = 0;
        // The dialog supplies the code and a cable link itself, since demonstration mode asks for
        // nothing else.
        c.context.editConnection = [&](Logger& unit) {
            ++dialogs;
            unit.serialNumber = kCode;
            unit.connection = ConnectionKind::Cable;
            return k.connectionOk;
        };
        EXPECT_EQ(c.run(0), k.result);
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(c.sheet.titles.size(), k.sheets);
        // Nothing was read: the sheet showed the unit as it stood.
        EXPECT_EQ(c.cu.setupImage().empty(), !k.connectionOk);
        // No read took place, so the sheet never shows the unit's own project name.
        for (const std::string& project : c.sheet.projectsShown) EXPECT_NE(project, "Cold store");
    }
}

}  // namespace
}  // namespace vantor
