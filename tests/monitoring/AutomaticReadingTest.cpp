// Automatic reading: due readings become "Timer : " events, and the connections on
// which units call in, with an emulated collection unit calling through a modem.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "comms/TestComm.h"
#include "emulators/CollectionUnit.h"
#include "emulators/HayesModem.h"
#include "model/AlarmList.h"
#include "model/LoggerGroup.h"
#include "monitoring/station/AlarmEventHandler.h"
#include "monitoring/station/AutomaticReading.h"
#include "monitoring/station/PendingAlarmSender.h"
#include "monitoring/station/StationAlarmHooks.h"
#include "monitoring/station/StationHooks.h"
#include "shell/Settings.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;

// The fixed clock time all stations in this file start at.
constexpr Time kNow = 1'700'000'000;
// Port of the collection unit; radio units use this same port, so failing it drops the radio slot.
constexpr int kCuPort = 1;
// Port of the PC's modem, the only port opened when the station's units are reached by modem
// alone.
constexpr int kModemPort = 3;
// The emulated unit's code; it is also the serial that is read and logged when the unit calls.
constexpr int kCode = 1234;

// These are the exact texts shown when a connection cannot open; one test keeps only user messages
// equal to one of these three.
const std::string kNetworkMessage = "Cannot initialize network port";
const std::string kRadioMessage = "Cannot open auto radio port";
const std::string kModemMessage = "Cannot initialise modem: please check modem connections";

// A collection unit behind a modem on the telephone line of the PC's modem; the
// station's alarm handling with a program whose readings of units fail.
struct Station {
    // The chain comm → modem → cu is built in member order, so each object is constructed before
    // the one that is given it.
    explicit Station(CuConfig config = {}) : cu(config), modem(cu), comm(modem) {
        comm.settings.cuPort = kCuPort;
        comm.settings.modemPort = kModemPort;
        comm.settings.automaticMode = 1;
        settings.autoReadEnabled = 1;
        // Every reading fails (null), so each event these tests trigger is logged as a failed
        // reading; the serial is stored as an int to compare with unit codes.
        hooks.readUnit = [this](std::uint32_t serial, int port) -> Logdata* {
            reads.push_back({static_cast<int>(serial), port});
            return nullptr;
        };
        hooks.alarmsWindowOpen = [this] { return windowOpen; };
        hooks.openAlarmsWindow = [this] { windowOpen = true; };
        hooks.alarmLogged = [this](const Alarm& a) { logged.push_back(a.kind); };
    }

    // Adds or updates the logger with this code, connection and extra port, and returns it so a
    // test can set its timerEvent.
    Logger& unit(int code, ConnectionKind connection, const std::string& extraPort = {}) {
        return *units.Update(code, "Store", "", extraPort, connection, true);
    }

    struct Read {
        int serial;
        int port;
        bool operator==(const Read&) const = default;
    };

    CollectionUnit cu;
    HayesModem modem;
    test::TestComm comm;
    test::TempFolder folder;
    FixedClock clock{kNow};
    Settings settings;
    LoggerGroup units{folder.path().string()};
    AppAlarmList station;
    StationHooks hooks;
    AlarmEventHandler handler{station, folder.path().string(), settings, comm.user, clock, hooks};
    test::RecordingSessionView pageView;
    // The sender is given the handler's alarmSendPeriod, so the handler must be declared before
    // it; alarmHooks and reading follow the objects they are given.
    PendingAlarmSender sender{comm.context, pageView, settings, handler.alarmSendPeriod,
                              clock,        hooks};
    StationAlarmHooks alarmHooks{handler, sender, settings, clock, hooks};
    AutomaticReading reading{comm.context, settings, units, handler, alarmHooks, clock, hooks};

    std::vector<Read> reads;
    std::vector<int> logged;
    bool windowOpen = false;
};

// Unit 33 is not due, so three of the four are read. Cable and modem units are read on port 0; the
// network unit on "COM7" is read on port 7.
TEST(AutomaticReading, EachDueUnitIsReadThroughItsPortByATimerEvent) {
    Station s;
    s.unit(11, ConnectionKind::Cable).timerEvent = 1;
    s.unit(22, ConnectionKind::Network, "COM7").timerEvent = 1;
    s.unit(33, ConnectionKind::Modem);
    s.unit(44, ConnectionKind::Modem).timerEvent = 1;

    EXPECT_EQ(s.reading.RunDueReadings(), 3);
    EXPECT_EQ(s.reads, (std::vector<Station::Read>{{11, 0}, {22, 7}, {44, 0}}));
    // Running the readings clears every unit's timerEvent, so the next run finds nothing due.
    for (std::size_t i = 0; i < s.units.size(); ++i) EXPECT_EQ(s.units.at(i).timerEvent, 0) << i;
    // The reading failed: each event is logged as such.
    EXPECT_EQ(s.logged, std::vector<int>(3, kAlarmKindFailedReading));
    EXPECT_EQ(s.reading.RunDueReadings(), 0);
}

TEST(AutomaticReading, AUnitsCallThroughTheModemIsLogged) {
    CuConfig config;
    config.code = kCode;
    // The emulated unit places one alarm call 10 s after it starts.
    config.alarmCalls = {{10000ms, 7}};
    Station s(config);
    s.unit(kCode, ConnectionKind::Modem);

    // A modem-only group opens a single connection, the modem slot on kModemPort.
    EXPECT_EQ(s.reading.StartAutomaticReading(), 1);
    ASSERT_NE(s.reading.slot(AutomaticReading::kModemSlot), nullptr);
    EXPECT_EQ(s.comm.opener.opened, std::vector<int>{kModemPort});
    EXPECT_EQ(s.modem.answerRings(), 2) << "the modem answers calls";
    EXPECT_TRUE(s.windowOpen);
    // Starting automatic reading sets the modem unit's baud rate to 19200.
    EXPECT_EQ(s.units.at(0).baudRate, 19200);

    // Advancing the session 20 s takes it past the unit's call, so the next poll picks up exactly
    // one event.
    s.reading.slot(AutomaticReading::kModemSlot)->session().Delay(20000);
    EXPECT_EQ(s.reading.OnPollTimer(kNow), 1);
    EXPECT_EQ(s.reads, (std::vector<Station::Read>{{kCode, kModemPort}}));
    ASSERT_EQ(s.station.size(), 1u);
    EXPECT_EQ(s.station.at(0).serialNumber, static_cast<std::uint32_t>(kCode));
    EXPECT_EQ(s.station.at(0).kind, kAlarmKindFailedReading);
    AppAlarmList saved;
    saved.LoadFromFile(s.folder.path().string());
    EXPECT_EQ(saved.size(), 1u) << "written to vt.ala";
}

TEST(AutomaticReading, ConnectionsThatDoNotOpenAreDroppedWithTheirMessage) {
    const struct {
        const char* name;
        int failingPort;
        std::string message;
        int open;
    } cases[] = {
        {"all open", 0, "", 3},
        {"network port", 9, kNetworkMessage, 2},
        {"radio port", kCuPort, kRadioMessage, 2},
        {"modem port", kModemPort, kModemMessage, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Station s;
        // Modem, radio and network units each need their own slot (the network unit's slot is 9,
        // from "COM9"); the cable unit needs none, so three open when nothing fails.
        s.unit(11, ConnectionKind::Modem);
        s.unit(22, ConnectionKind::Radio);
        s.unit(33, ConnectionKind::Network, "COM9");
        s.unit(44, ConnectionKind::Cable);
        // Failing one port drops only its slot, and the user is told that slot's message once.
        if (c.failingPort != 0) s.comm.opener.fail(c.failingPort, PortOpenError::Kind::InUse);

        EXPECT_EQ(s.reading.StartAutomaticReading(), c.open);
        EXPECT_EQ(s.reading.slot(9) != nullptr, c.failingPort != 9);
        EXPECT_EQ(s.reading.slot(AutomaticReading::kRadioSlot) != nullptr,
                  c.failingPort != kCuPort);
        EXPECT_EQ(s.reading.slot(AutomaticReading::kModemSlot) != nullptr,
                  c.failingPort != kModemPort);
        std::vector<std::string> told;
        for (const std::string& m : s.comm.user.messages) {
            if (m == kNetworkMessage || m == kRadioMessage || m == kModemMessage) told.push_back(m);
        }
        EXPECT_EQ(told, c.message.empty() ? std::vector<std::string>{}
                                          : std::vector<std::string>{c.message});
        if (c.failingPort == 0) {
            // Each connection keeps the link of its own unit.
            EXPECT_EQ(s.reading.slot(AutomaticReading::kRadioSlot)->session().settings().linkKind,
                      ConnectionKind::Radio);
            EXPECT_EQ(s.reading.slot(AutomaticReading::kModemSlot)->session().settings().linkKind,
                      ConnectionKind::Modem);
        }
        // The radio unit gets 9600 and the cable unit 19200, whether or not a port failed.
        EXPECT_EQ(s.units.at(1).baudRate, 9600) << "the radio unit";
        EXPECT_EQ(s.units.at(3).baudRate, 19200);
        // Stopping closes every slot, so no slot stays in use between cases.
        s.reading.StopAutomaticConnections();
        EXPECT_FALSE(s.reading.AnySlotInUse());
    }
}

// Slots are kept in mode 1, in mode 2 with access allowed, or with service 4 or 7. They are closed
// in mode 0 with service 3, and in mode 2 without access and with service 3. CloseIdleSlots
// returns whether it closed them.
TEST(AutomaticReading, IdleSlotsCloseWhenNothingNeedsThem) {
    const struct {
        const char* name;
        int mode;
        int allowAccess;
        int service;
        bool kept;
    } cases[] = {
        {"units call in", 1, 0, 0, true},
        {"other computers may call", 2, 1, 3, true},
        {"alarms are paged", 0, 0, 4, true},
        {"nothing", 0, 0, 3, false},
        {"schedule without paging", 2, 0, 3, false},
        {"a special service keeps them too", 2, 0, 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Station s;
        s.unit(11, ConnectionKind::Modem);
        ASSERT_EQ(s.reading.StartAutomaticReading(), 1);
        s.settings.autoReadEnabled = c.mode;
        s.settings.allowAccess = c.allowAccess;
        s.settings.messageService = c.service;
        EXPECT_EQ(s.reading.CloseIdleSlots(), !c.kept);
        EXPECT_EQ(s.reading.AnySlotInUse(), c.kept);
        s.reading.StopAutomaticConnections();
    }
}

}  // namespace
}  // namespace vantor
