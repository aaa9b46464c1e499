#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/MemoryStore.h"
#include "base/User.h"
#include "comms/CommSettings.h"
#include "comms/ScriptedDevice.h"
#include "comms/TestComm.h"
#include "comms/cu/CuDecode.h"
#include "comms/cu/ReadCollectionUnit.h"
#include "emulators/CollectionUnit.h"
#include "model/Logdata.h"
#include "model/LoggerGroup.h"
#include "shell/Settings.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

using test::RecordingSessionView;
using test::TempFolder;
using test::TestOpener;

// A fixed clock time, so the outcome's start time can be compared exactly.
constexpr Time kNow = 1'700'000'000;

// The program's settings as a user left them: every value a conversation takes is
// set apart from its default.
Settings programSettings() {
    Settings s;
    s.cuPort = 2;
    s.xbPort = 4;
    s.xcPort = 5;
    s.modemPort = 6;
    s.comType = storedNumber(ConnectionKind::Radio);
    s.modemInitialisation = "ATZ";
    s.autoReadEnabled = 2;
    s.readPartOnly = 1;
    s.readXReadings = 50;
    s.serialNumber = 77;
    return s;
}

TEST(CommSettingsOf, TakesWhatAConversationNeedsFromTheSettings) {
    const CommSettings c = CommSettingsOf(programSettings());
    EXPECT_EQ(c.cuPort, 2);
    EXPECT_EQ(c.xbPort, 4);
    EXPECT_EQ(c.xcPort, 5);
    EXPECT_EQ(c.modemPort, 6);
    EXPECT_EQ(c.linkKind, ConnectionKind::Radio);
    EXPECT_EQ(c.modemInitialisation, "ATZ");
    EXPECT_EQ(c.automaticMode, 2);
    // Mode 2 from autoReadEnabled also counts as automatic, not only mode 1.
    EXPECT_TRUE(c.automatic());
    EXPECT_TRUE(c.readPartOnly);
    EXPECT_EQ(c.readXReadings, 50);
    // What the settings do not hold stays as a conversation starts it.
    const CommSettings fresh;
    EXPECT_EQ(c.overridePort, fresh.overridePort);
    EXPECT_EQ(c.networkOption, fresh.networkOption);
    EXPECT_EQ(c.testMode, fresh.testMode);
}

// A read as the window and vantor-cli run it, on a simulated line to the collection
// unit stand-in, with the station's unit list in a folder of its own.
struct Station {
    // Members start in declaration order, so folder exists before units takes its path, and clock
    // exists before doc takes it.
    explicit Station(Device& device) : opener(device), units(folder.path().string()) {}

    // rememberedCuCode 77 is the code a read that finds nothing must hand back. With saveUnits
    // false the unit still enters the list in memory, but no file is written.
    CuReadResult read(const CommSettings& settings, bool saveUnits = true) {
        CuReadRequest request(opener, settings, user, view, store);
        request.rememberedCuCode = 77;
        request.units = &units;
        request.saveUnits = saveUnits;
        return ReadCollectionUnit(request, doc);
    }
    bool unitListWritten() const {
        return std::filesystem::exists(folder / LoggerGroup::kFileName);
    }

    TempFolder folder;
    TestOpener opener;
    RecordingUser user;
    RecordingSessionView view;
    MemoryStore store;
    LoggerGroup units;
    FixedClock clock{kNow};
    Logdata doc{clock, user};
};

// The window takes the settings as they are; the command line is interactive and puts
// its --part count and --connection on top.
CommSettings windowSettings() {
    // Cable link and autoReadEnabled 0 make this a manual read, so outcome.manual must hold.
    // readXReadings 50 sets the expected record count.
    Settings s = programSettings();
    s.comType = storedNumber(ConnectionKind::Cable);
    s.autoReadEnabled = 0;
    return CommSettingsOf(s);
}

// readXReadings 20 here, against 50 in the window's settings, shows the command line's part count
// reaching the read.
CommSettings commandLineSettings() {
    CommSettings c = CommSettingsOf(programSettings());
    c.linkKind = ConnectionKind::Cable;
    c.automaticMode = 0;
    c.readPartOnly = true;
    c.readXReadings = 20;
    return c;
}

TEST(ReadCollectionUnit, ReadsTheUnitClosesThePortAndRemembersIt) {
    struct Case {
        const char* name;
        CommSettings settings;
        bool saveUnits;
        int records;
    };
    const Case cases[] = {
        {"the window's settings", windowSettings(), true, 50},
        {"the command line's, with a unit list it could not read", commandLineSettings(), false,
         20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CollectionUnit cu(CuConfig::demonstration());
        Station station(cu);
        const CuReadResult read = station.read(c.settings, c.saveUnits);

        // On failure this prints what the user was told, which usually explains the result.
        ASSERT_EQ(read.result, CommResult::Ok) << ::testing::PrintToString(station.user.messages);
        EXPECT_EQ(read.outcome.result, 1);
        EXPECT_EQ(read.outcome.started, kNow);
        EXPECT_TRUE(read.outcome.manual);
        EXPECT_EQ(station.doc.unit.unitType, UnitType::CollectionUnit);
        EXPECT_EQ(CompleteRecords(station.doc), c.records);
        // Only cuPort 2 is opened, so the COM2 status below is the port this read used.
        EXPECT_EQ(station.opener.opened, std::vector<int>{2});
        // The port was closed, and then the window told the conversation was over.
        EXPECT_EQ(station.view.lastPortStatus(), "COM2 closed");
        EXPECT_EQ(station.view.sessionsEnded, 1);

        // The unit's own code, 1234, replaces the remembered 77 in the result, in the store under
        // "Serial Number", and in the unit list.
        EXPECT_EQ(read.cuCode, 1234);
        EXPECT_EQ(station.store.readInt(kOptionsSection, "Serial Number"),
                  std::optional<int>(1234));
        EXPECT_NE(station.units.Find(1234), nullptr);
        EXPECT_EQ(station.unitListWritten(), c.saveUnits);
        EXPECT_TRUE(station.user.messages.empty());
    }
}

TEST(ReadCollectionUnit, NothingReadIsNotRemembered) {
    struct Case {
        const char* name;
        bool unitPresent;
        int cancelAtPoll;  // 0: never
        CommResult result;
        int outcome;  // 0 nothing read, -2 cancelled
    };
    // A ScriptedDevice with no rules never answers, which gives UnitNotFound. cancelAtPoll 1
    // clicks Cancel on the first poll, while the unit is still being sought.
    const Case cases[] = {
        {"nobody answers", false, 0, CommResult::UnitNotFound, 0},
        {"cancelled while the unit is sought", true, 1, CommResult::Cancelled, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CollectionUnit cu(CuConfig::demonstration());
        test::ScriptedDevice silent;
        // The cast gives both branches the common type Device&, which the conditional operator
        // needs.
        Station station(c.unitPresent ? static_cast<Device&>(cu) : silent);
        station.view.cancelAtPoll = c.cancelAtPoll;
        const CuReadResult read = station.read(windowSettings());

        EXPECT_EQ(read.result, c.result);
        EXPECT_EQ(read.outcome.result, c.outcome);
        // The window must be told the session ended even when nothing was read.
        EXPECT_EQ(read.cuCode, 77);
        EXPECT_EQ(station.store.readInt(kOptionsSection, "Serial Number"), std::nullopt);
        EXPECT_FALSE(station.unitListWritten());
        EXPECT_EQ(station.view.sessionsEnded, 1);
    }
}

}  // namespace
}  // namespace vantor
