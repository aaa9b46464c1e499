/*
 * Tests PortSession through TestComm, with a ScriptedDevice on a link whose clock moves only as
 * bytes and waits take time. The tests cover waiting for bytes in 100 ms slices with receive
 * purges between slices, cancelling, changing the baud rate, choosing a COM number and line
 * settings when opening, error messages, port slots shared between sessions, closing, delays and
 * countdowns, status text, and sending through the transmit buffer. Each case opens a link,
 * schedules the device's bytes on the link clock, then checks the results, the exact elapsed link
 * time, the opener's counters (opened ports, purges, writes) and what the view and user records
 * hold. At 9600 baud one byte takes 1041 us on that clock, which the expected times are built
 * from.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comms/PortSession.h"
#include "comms/ScriptedDevice.h"
#include "comms/TestComm.h"
#include "model/LoggerGroup.h"

namespace vantor::test {
namespace {

// Shorthand used to write waits and arrival times in milliseconds.
Micros ms(long long n) {
    return Millis(n);
}

// --- waiting for a byte -------------------------------------------------------------

struct WaitModeCase {
    const char* name;
    // 0 waits for any byte, a positive value waits for that byte and throws the others away, and a
    // negative value waits for the first byte that differs from its magnitude.
    int expected;
    ByteResult result;
    // Shows which bytes the first wait used up or left behind.
    ByteResult next;  // what a following wait for any byte finds
};

// The bytes 05 05 07 09 arrive 20 ms in. Any byte takes the first 05 and leaves the second.
// Waiting for 0x09 discards 05 05 07, so nothing is left after it. Waiting with -5 skips both 05s,
// takes 07 and leaves 09. Waiting for 0x42 reads all four while it waits and times out, leaving
// nothing.
TEST(PortSessionWaitByte, ExpectedValueAnyByteAndFirstDifferent) {
    const WaitModeCase cases[] = {
        {"any byte", 0, got(0x05), got(0x05)},
        {"that byte, others discarded", 0x09, got(0x09), kNothing},
        {"first byte other than 5", -0x05, got(0x07), got(0x09)},
        {"a byte that never comes", 0x42, kNothing, kNothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice cu;
        TestComm comm(cu);
        ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
        cu.sendAt(comm.now() + ms(20), {0x05, 0x05, 0x07, 0x09});
        EXPECT_EQ(comm.session.WaitByte(500, c.expected), c.result);
        EXPECT_EQ(comm.session.WaitByte(100, 0), c.next);
    }
}

// The wait ends when the byte arrives, without running out its 1000 ms or the rest of a 100 ms
// slice.
TEST(PortSessionWaitByte, ReturnsAsSoonAsTheByteArrives) {
    ScriptedDevice cu;
    TestComm comm(cu);
    ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
    const Micros start = comm.now();
    cu.sendAt(start + ms(40), {0x33});
    EXPECT_EQ(comm.session.WaitByte(1000, 0), got(0x33));
    // The byte is whole one byte time (1041 us at 9600 baud) after it was sent.
    EXPECT_EQ(comm.now() - start, ms(40) + Micros(1041));
}

struct SliceCase {
    const char* name;
    UnitType unitType;
    ConnectionKind linkKind;
    int timeoutMs;
    Micros waited;
    // Counted from the opener's purge counter.
    int clears;  // receive purges after empty slices
};

// Slices of 100 ms are taken while some of the time-out is left, the last one whole;
// a collection unit's empty slices each end with a receive purge on the CU port. The
// modem port waits once for the whole time-out.
TEST(PortSessionWaitByte, SlicesOfAHundredMilliseconds) {
    // 250 ms takes slices of 100 + 100 + 100 = 300 ms, because the last slice is whole, with a
    // purge after each empty slice. 101 ms takes two slices, 200 ms. An XB unit waits the same way
    // without purging, and the modem port waits 250 ms once.
    const SliceCase cases[] = {
        {"CU 250 ms: three slices", UnitType::CollectionUnit, ConnectionKind::Cable, 250, ms(300),
         3},
        {"CU 100 ms: one slice", UnitType::CollectionUnit, ConnectionKind::Cable, 100, ms(100), 1},
        {"CU 101 ms: two slices", UnitType::CollectionUnit, ConnectionKind::Cable, 101, ms(200), 2},
        {"XB 250 ms: no purges", UnitType::XB, ConnectionKind::Cable, 250, ms(300), 0},
        {"modem port: one whole wait", UnitType::CollectionUnit, ConnectionKind::Modem, 250,
         ms(250), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice device;
        TestComm comm(device, c.unitType);
        comm.settings.linkKind = c.linkKind;
        ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
        // Taking a baseline leaves out any purges made while opening.
        const int purgesBefore = comm.opener.counts.purgeRx;
        const Micros start = comm.now();
        EXPECT_EQ(comm.session.WaitByte(c.timeoutMs, 0), kNothing);
        EXPECT_EQ(comm.now() - start, c.waited);
        EXPECT_EQ(comm.opener.counts.purgeRx - purgesBefore, c.clears);
    }
}

// With a network link kind the session is on COM5, not the CU port. With nothing live it does not
// purge at all. With a live document, each of the three empty slices of a 250 ms wait ends in a
// purge.
TEST(PortSessionWaitByte, ClearAfterTimeoutPurgesOnlyTheCuPortUnlessLive) {
    struct Case {
        const char* name;
        bool live;
        int purges;
    };
    const Case cases[] = {{"network port, nothing live", false, 0},
                          {"network port, a live document", true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice cu;
        TestComm comm(cu);
        comm.settings.linkKind = ConnectionKind::Network;
        comm.unit.extraPort = "COM5";
        comm.context.anyLiveDocument = [&] { return c.live; };
        ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
        ASSERT_EQ(comm.session.comNumber(), 5);
        const int before = comm.opener.counts.purgeRx;
        EXPECT_EQ(comm.session.WaitByte(250, 0), kNothing);
        EXPECT_EQ(comm.opener.counts.purgeRx - before, c.purges);
    }
}

// Each empty slice before the byte comes is followed by one purge; the byte itself
// ends the wait at once.
TEST(PortSessionWaitByte, PurgesOncePerEmptySliceBeforeTheByte) {
    struct Case {
        int arrivesMs;
        int purges;
    };
    for (const Case& c : {Case{50, 0}, Case{150, 1}, Case{250, 2}}) {
        SCOPED_TRACE(c.arrivesMs);
        ScriptedDevice cu;
        TestComm comm(cu);
        ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
        const Micros start = comm.now();
        cu.sendAt(start + ms(c.arrivesMs), {0x02});
        const int before = comm.opener.counts.purgeRx;
        EXPECT_EQ(comm.session.WaitByte(1000, 0x02), got(0x02));
        EXPECT_EQ(comm.opener.counts.purgeRx - before, c.purges);
        EXPECT_EQ(comm.now() - start, ms(c.arrivesMs) + Micros(1041));  // one byte at 9600 baud
    }
}

// --- cancel -------------------------------------------------------------------------

TEST(PortSessionCancel, ACancelClickEndsEveryWait) {
    // The test fires a cancel on the fifth window poll counted from the start of the wait. Delay
    // polls before and after each 10 ms slice (0, 10, 10, 20, 20), so its fifth poll comes at 20
    // ms; the others poll once per slice and reach it at 50 ms. Once cancelled, ReadByte and
    // SendByteNow also return Cancelled.
    struct Case {
        const char* name;
        CommResult (*wait)(PortSession&);
        int cancelledAfterMs;  // the fifth poll
    };
    // Delay looks at the window before and after each 10 ms slice, the others once a slice.
    const Case cases[] = {
        {"Delay",
         [](PortSession& s) {
             s.Delay(60000);
             return s.cancelCode();
         },
         20},
        {"WaitByte", [](PortSession& s) { return s.WaitByte(60000, 0).result; }, 50},
        {"PaceDelay",
         [](PortSession& s) {
             s.PaceDelay(60000);
             return s.cancelCode();
         },
         50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice cu;
        TestComm comm(cu);
        ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
        // Set relative to the polls already made while opening, so the count starts with this
        // wait.
        comm.view.cancelAtPoll = comm.view.polls + 5;
        const Micros start = comm.now();
        EXPECT_EQ(c.wait(comm.session), CommResult::Cancelled);
        EXPECT_EQ(comm.session.cancelCode(), CommResult::Cancelled);
        EXPECT_EQ(comm.now() - start, ms(c.cancelledAfterMs));
        EXPECT_EQ(comm.session.ReadByte(), (ByteResult{CommResult::Cancelled, -1}));
        EXPECT_EQ(comm.session.SendByteNow(0x55), CommResult::Cancelled);
    }
}

// Only automatic mode 2 asks whether to cancel all units. Answering yes sets every unit's
// timerEvent from 1 to 0; answering no, or a mode that does not ask, leaves it at 1. The session's
// cancel code is Cancelled in every case.
TEST(PortSessionCancel, WhileReadingOnAScheduleAsksWhetherToCancelAllUnits) {
    struct Case {
        int automaticMode;
        bool answerYes;
        bool asked;
        int timerEventAfter;
    };
    const Case cases[] = {
        {2, true, true, 0}, {2, false, true, 1}, {1, true, false, 1}, {0, true, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.automaticMode);
        SCOPED_TRACE(c.answerYes);
        ScriptedDevice cu;
        TestComm comm(cu, UnitType::CollectionUnit, c.answerYes);
        // Two units whose timerEvent is 1, so the test can see whether Cancel clears them.
        LoggerGroup units("");
        for (int code : {101, 102}) units.Update(code, "P", "0", "", ConnectionKind::Cable, false);
        for (std::size_t i = 0; i < units.size(); ++i) units.at(i).timerEvent = 1;
        comm.context.units = &units;
        comm.settings.automaticMode = c.automaticMode;

        comm.session.Cancel();
        EXPECT_EQ(comm.session.cancelCode(), CommResult::Cancelled);
        EXPECT_EQ(comm.user.questions.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(comm.user.questions[0], "Cancel reading all units?");
        }
        for (std::size_t i = 0; i < units.size(); ++i)
            EXPECT_EQ(units.at(i).timerEvent, c.timerEventAfter);
    }
}

// --- baud rate ----------------------------------------------------------------------

TEST(PortSessionChangeBaud, TogglesAndRestoresOnFailure) {
    // Rate 0 swaps 9600 and 19200; from 4800 there is nothing to swap to, so the call is refused
    // and 4800 is kept. A nonzero rate is set as given. The link, the unit record, the device and
    // the port status text all end at the same rate.
    struct Case {
        int from;
        int rate;
        CommResult result;
        int after;
    };
    const Case cases[] = {
        {9600, 0, CommResult::Ok, 19200},
        {19200, 0, CommResult::Ok, 9600},
        {4800, 0, CommResult::LineSettingsRefused, 4800},  // only 9600 and 19200 toggle
        {9600, 4800, CommResult::Ok, 4800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        SCOPED_TRACE(c.rate);
        ScriptedDevice cu;
        TestComm comm(cu);
        comm.unit.baudRate = c.from;
        ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
        ASSERT_EQ(comm.opener.line.line().baud, c.from);
        EXPECT_EQ(comm.session.ChangeBaud(c.rate), c.result);
        EXPECT_EQ(comm.opener.line.line().baud, c.after);
        EXPECT_EQ(comm.unit.baudRate, c.after);
        EXPECT_EQ(cu.line().baud, c.after);
        // rfind with position 0 matches only at the start, so this checks that the status text
        // begins with the port and baud.
        EXPECT_EQ(comm.view.lastPortStatus().rfind("COM1 " + std::to_string(c.after) + " ", 0), 0u)
            << comm.view.lastPortStatus();
    }
}

// --- opening --------------------------------------------------------------------------

TEST(PortSessionOpen, OpenErrorsSayWhatWentWrong) {
    struct Case {
        PortOpenError::Kind kind;
        int code;
        const char* detail;
        const char* message;
    };
    // Kind Other without detail text gives a message that does not name the port; with detail
    // text, the message names the port and adds the code. After any failure the session has no
    // link and the slot is not running, but the chosen COM number is kept.
    const Case cases[] = {
        {PortOpenError::Kind::NotAvailable, 0, "", " COM1 is not available"},
        {PortOpenError::Kind::InUse, 0, "", "Unable to open COM1, is it already in use?"},
        {PortOpenError::Kind::Other, 5, "", "Unable to open port, error 5"},
        {PortOpenError::Kind::Other, 5, "Input/output error",
         "Unable to open COM1: Input/output error (error 5)"},
        {PortOpenError::Kind::NotSerialPort, 25, "",
         "Unable to open COM1: it is not a serial port"},
        {PortOpenError::Kind::NoPermission, 13, "dialout",
         "Unable to open COM1: permission denied. Serial ports may be used by members of "
         "\"dialout\"; ask for your account to be added to it, then log out and log in again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ScriptedDevice cu;
        TestComm comm(cu);
        // Makes opening COM1 fail with this kind, code and detail.
        comm.opener.fail(1, c.kind, c.code, c.detail);
        EXPECT_EQ(comm.session.OpenLink(), CommResult::PortUnavailable);
        EXPECT_FALSE(comm.session.portOk());
        EXPECT_EQ(comm.session.link(), nullptr);
        EXPECT_EQ(comm.session.comNumber(), 1);
        EXPECT_FALSE(comm.ports.slot(1).running);
        ASSERT_EQ(comm.user.messages.size(), 1u);
        EXPECT_EQ(comm.user.messages[0], c.message);
    }
}

// When the port refuses the line settings, the port is closed again and its slot freed, so no
// half-open link is left behind.
TEST(PortSessionOpen, LineSettingsThePortRefusesCloseItAgain) {
    ScriptedDevice cu;
    TestComm comm(cu);
    comm.unit.baudRate = 0;  // no line runs at that rate
    EXPECT_EQ(comm.session.OpenLink(), CommResult::LineSettingsRefused);
    EXPECT_EQ(comm.user.messages, std::vector<std::string>{"SetCommState Error"});
    EXPECT_FALSE(comm.ports.slot(1).running);
    EXPECT_EQ(comm.ports.slot(1).link, nullptr);
    EXPECT_EQ(comm.session.link(), nullptr);
}

// A known device name is added in parentheses after the COM name. In automatic mode the same kind
// of failure shows no message at all.
TEST(PortSessionOpen, OpenErrorsNameTheDeviceAndStaySilentInAutomaticMode) {
    ScriptedDevice cu;
    TestComm comm(cu);
    comm.opener.deviceNames[1] = "/dev/ttyUSB0";
    comm.opener.fail(1, PortOpenError::Kind::InUse);
    EXPECT_EQ(comm.session.OpenLink(), CommResult::PortUnavailable);
    ASSERT_EQ(comm.user.messages.size(), 1u);
    EXPECT_EQ(comm.user.messages[0], "Unable to open COM1 (/dev/ttyUSB0), is it already in use?");

    ScriptedDevice cu2;
    TestComm automatic(cu2);
    automatic.settings.automaticMode = 1;
    automatic.opener.fail(1, PortOpenError::Kind::NotAvailable);
    EXPECT_EQ(automatic.session.OpenLink(), CommResult::PortUnavailable);
    EXPECT_FALSE(automatic.session.portOk());
    EXPECT_TRUE(automatic.user.messages.empty());
}

// A nonzero override port wins over the unit type, and the override unit type takes the override
// port. In interactive mode the modem kind takes the modem port and the network kind takes the
// number after "COM" in extraPort. Automatic mode follows the unit's connection and ignores the
// link kind unless settings are forced. Forced settings send the network kind to the CU port,
// while the modem kind still gets port 3.
TEST(PortSessionOpen, ChoosesTheComNumber) {
    struct Case {
        const char* name;
        UnitType unitType;
        int overridePort;
        ConnectionKind linkKind;
        int automaticMode;
        ConnectionKind connection;
        const char* extraPort;
        bool forceSettings;
        int com;
    };
    // Ports: CU 1, XB 2, XC 4, modem 3.
    const Case cases[] = {
        {"CU", UnitType::CollectionUnit, 0, ConnectionKind::Cable, 0, ConnectionKind::Cable, "",
         false, 1},
        {"live PC", UnitType::LivePC, 0, ConnectionKind::Cable, 0, ConnectionKind::Cable, "", false,
         1},
        {"XB", UnitType::XB, 0, ConnectionKind::Cable, 0, ConnectionKind::Cable, "", false, 2},
        {"XC", UnitType::XC, 0, ConnectionKind::Cable, 0, ConnectionKind::Cable, "", false, 4},
        {"override set wins over the unit type", UnitType::XB, 7, ConnectionKind::Cable, 0,
         ConnectionKind::Cable, "", false, 7},
        {"type 99 takes the override port", UnitType::OverridePort, 6, ConnectionKind::Cable, 0,
         ConnectionKind::Cable, "", false, 6},
        {"interactive modem kind", UnitType::CollectionUnit, 0, ConnectionKind::Modem, 0,
         ConnectionKind::Cable, "", false, 3},
        {"interactive network kind", UnitType::CollectionUnit, 0, ConnectionKind::Network, 0,
         ConnectionKind::Cable, "COM5", false, 5},
        {"network kind with forced settings", UnitType::CollectionUnit, 0, ConnectionKind::Network,
         0, ConnectionKind::Cable, "COM5", true, 1},
        {"network two digits", UnitType::CollectionUnit, 0, ConnectionKind::Network, 0,
         ConnectionKind::Cable, "COM12", false, 12},
        {"automatic, modem unit", UnitType::CollectionUnit, 0, ConnectionKind::Cable, 1,
         ConnectionKind::Modem, "", false, 3},
        {"automatic, network unit", UnitType::CollectionUnit, 0, ConnectionKind::Cable, 2,
         ConnectionKind::Network, "COM9", false, 9},
        {"automatic ignores the link kind", UnitType::CollectionUnit, 0, ConnectionKind::Modem, 1,
         ConnectionKind::Cable, "", false, 1},
        {"automatic with forced settings follows the kind", UnitType::CollectionUnit, 0,
         ConnectionKind::Modem, 1, ConnectionKind::Cable, "", true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice device;
        TestComm comm(device, c.unitType);
        comm.settings.cuPort = 1;
        comm.settings.xbPort = 2;
        comm.settings.xcPort = 4;
        comm.settings.modemPort = 3;
        comm.settings.overridePort = c.overridePort;
        comm.settings.linkKind = c.linkKind;
        comm.settings.automaticMode = c.automaticMode;
        comm.unit.connection = c.connection;
        comm.unit.extraPort = c.extraPort;
        EXPECT_EQ(comm.session.OpenLink(false, c.forceSettings), CommResult::Ok);
        EXPECT_EQ(comm.session.comNumber(), c.com);
        // Only the chosen port is opened, and its slot is marked running.
        ASSERT_EQ(comm.opener.opened.size(), 1u);
        EXPECT_EQ(comm.opener.opened[0], c.com);
        EXPECT_TRUE(comm.ports.slot(c.com).running);
    }
}

// "COM20", an empty text and a text without a number all give a number with no slot, so no port is
// opened and the user is told it is not available. "COM12", in ChoosesTheComNumber, does have a
// slot.
TEST(PortSessionOpen, ANumberWithoutASlotIsNotAvailable) {
    for (const char* extra : {"", "COM20", "network"}) {
        SCOPED_TRACE(extra);
        ScriptedDevice cu;
        TestComm comm(cu);
        comm.settings.linkKind = ConnectionKind::Network;
        comm.unit.extraPort = extra;
        EXPECT_EQ(comm.session.OpenLink(), CommResult::PortUnavailable);
        EXPECT_TRUE(comm.opener.opened.empty());
        ASSERT_EQ(comm.user.messages.size(), 1u);
        EXPECT_NE(comm.user.messages[0].find("is not available"), std::string::npos);
    }
}

// XB, XC and repeater units open with two stop bits and the others with one. DTR is raised only
// for a network connection, and RTS stays down. The baud rate comes from the unit record.
TEST(PortSessionOpen, LineSettingsByUnitType) {
    struct Case {
        UnitType unitType;
        ConnectionKind connection;
        int stopBits;
        bool dtr;
    };
    const Case cases[] = {
        {UnitType::XB, ConnectionKind::Cable, 2, false},
        {UnitType::XC, ConnectionKind::Cable, 2, false},
        {UnitType::Repeater, ConnectionKind::Radio, 2, false},
        {UnitType::CollectionUnit, ConnectionKind::Cable, 1, false},
        {UnitType::CollectionUnit, ConnectionKind::Network, 1, true},
        {UnitType::LivePC, ConnectionKind::Radio, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(storedNumber(c.unitType));
        SCOPED_TRACE(storedNumber(c.connection));
        ScriptedDevice device;
        TestComm comm(device, c.unitType);
        comm.unit.connection = c.connection;
        comm.unit.baudRate = 19200;
        ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
        ASSERT_EQ(comm.opener.openSettings.size(), 1u);
        EXPECT_EQ(comm.opener.openSettings[0].stopBits, c.stopBits);
        EXPECT_EQ(comm.opener.openSettings[0].baud, 19200);
        EXPECT_EQ(comm.opener.line.line().stopBits, c.stopBits);
        EXPECT_EQ(device.line().dtr, c.dtr);
        EXPECT_FALSE(device.line().rts);
    }
}

// A network link shows "Connection to " in the connection item and the port named by extraPort,
// with one or two digits.
TEST(PortSessionOpen, ShowsTheConnectionAndThePort) {
    struct Case {
        const char* extraPort;
        const char* portItem;
    };
    for (const Case& c : {Case{"COM5", "COM5"}, Case{"COM12", "COM12"}}) {
        ScriptedDevice cu;
        TestComm comm(cu);
        comm.settings.linkKind = ConnectionKind::Network;
        comm.unit.extraPort = c.extraPort;
        ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
        EXPECT_EQ(comm.view.item(kItemConnection), "Connection to ");
        EXPECT_EQ(comm.view.item(kItemPortName), c.portItem);
    }
}

// TestComm maps XB here to COM1. A second session on the same number gets the same Link without a
// second open. Closing takes 200 ms of link time, frees the slot and resets the status and port
// item. A second close changes nothing, and opening again opens the port anew.
TEST(PortSessionOpen, ARunningPortIsReusedAndClosingFreesIt) {
    ScriptedDevice cu;
    TestComm comm(cu, UnitType::XB);
    ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
    Link* first = comm.session.link();
    ASSERT_NE(first, nullptr);

    // A second session on the same COM number finds the slot running.
    Logger other;
    other.unitType = UnitType::XB;
    {
        PortSession second(comm.context, other);
        ASSERT_EQ(second.OpenLink(), CommResult::Ok);
        EXPECT_EQ(second.link(), first);
        EXPECT_EQ(comm.opener.opened.size(), 1u);
    }

    ScriptedDevice cu2;
    TestComm fresh(cu2, UnitType::XB);
    ASSERT_EQ(fresh.session.OpenLink(), CommResult::Ok);
    const Micros before = fresh.now();
    fresh.session.ClosePort(true);
    EXPECT_EQ(fresh.session.link(), nullptr);
    EXPECT_EQ(fresh.session.comNumber(), 0);
    EXPECT_FALSE(fresh.ports.slot(1).running);
    EXPECT_EQ(fresh.ports.slot(1).link, nullptr);
    EXPECT_EQ(fresh.view.lastPortStatus(), "COM1 closed");
    EXPECT_EQ(fresh.view.item(kItemPortName), "COM?");
    EXPECT_EQ(fresh.now() - before, ms(200));
    // Closing twice does nothing; opening again reopens.
    fresh.session.ClosePort(true);
    ASSERT_EQ(fresh.session.OpenLink(), CommResult::Ok);
    EXPECT_EQ(fresh.opener.opened.size(), 2u);
}

// In automatic mode OpenLinkForCalls first sends the modem its initialisation command. If the
// modem answers, the port stays open on COM3 and the keep-alive timers are stopped once and then
// started twice. If it stays silent, the port is closed, the title shows the failure and the
// timers are stopped twice.
TEST(PortSessionOpen, TheAutomaticWindowPutsTheModemIntoAnswerMode) {
    struct Case {
        const char* name;
        bool modemAnswers;
        CommResult result;
        const char* title;
        std::vector<bool> timers;  // keep-alive timers stopped / started, in order
    };
    const Case cases[] = {
        {"modem answers OK",
         true,
         CommResult::Ok,
         "Vantor Auto Modem (COM3 9600)",
         {false, true, true}},
        {"modem silent",
         false,
         CommResult::ModemNotInitialised,
         "Modem  could not be Initialised",
         {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice modem;
        // Every carriage return is answered "OK\r", so each command the modem gets is
        // acknowledged.
        if (c.modemAnswers) modem.on({'\r'}, {'O', 'K', '\r'});
        std::vector<bool> timers;  // outlives the session, which closes the port last
        TestComm comm(modem);
        comm.settings.automaticMode = 1;
        comm.unit.connection = ConnectionKind::Modem;
        comm.context.keepAliveTimers = [&](bool on) { timers.push_back(on); };
        EXPECT_EQ(comm.modem.OpenLinkForCalls(), c.result);
        EXPECT_EQ(comm.view.title(), c.title);
        EXPECT_EQ(timers, c.timers);
        EXPECT_EQ(comm.ports.slot(3).running, c.result == CommResult::Ok);
        const std::string sent(modem.received.begin(), modem.received.end());
        EXPECT_EQ(sent.rfind("TUS5Y8W4=4\r", 0), 0u) << sent;
    }
}

// The automatic reading window is titled with the port and baud, and its connection item stays
// empty.
TEST(PortSessionOpen, TheAutomaticReadingWindowIsTitledWithPortAndBaud) {
    ScriptedDevice cu;
    TestComm comm(cu);
    comm.unit.baudRate = 19200;
    ASSERT_EQ(comm.session.OpenLink(true), CommResult::Ok);
    EXPECT_EQ(comm.view.title(), "Vantor Auto Reading (COM1 19200)");
    EXPECT_TRUE(comm.view.item(kItemConnection).empty());
}

// A collection unit's port stays open when the modem layer keeps it for incoming
// calls, and closes on a hang-up.
TEST(PortSessionClose, TheModemLayerMayKeepACollectionUnitPortOpen) {
    // With no hang-up and an automatic reading slot in use, ClosePort leaves the CU port open and
    // keeps its COM number; a hang-up closes it anyway.
    struct Case {
        const char* name;
        bool hangUp;
        bool autoReadSlotInUse;
        bool stillOpen;
    };
    const Case cases[] = {
        {"kept for automatic reading", false, true, true},
        {"hang-up closes anyway", true, true, false},
        {"nothing waits for calls", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice cu;
        TestComm comm(cu);
        comm.context.anyAutoReadSlotInUse = [&] { return c.autoReadSlotInUse; };
        ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
        comm.session.ClosePort(c.hangUp);
        EXPECT_EQ(comm.session.link() != nullptr, c.stillOpen);
        EXPECT_EQ(comm.ports.slot(1).running, c.stillOpen);
        EXPECT_EQ(comm.session.comNumber(), c.stillOpen ? 1 : 0);
    }
}

// Two sessions share a running slot; when one closes the port the other sees it closed
// instead of using a link that is gone.
TEST(PortSessionClose, ASessionSharingAClosedSlotSeesItClosed) {
    // Once the second session closes the shared slot, the first session's link pointer is cleared.
    // Its waits and reads give nothing, and a byte put and flushed through ClosePort never reaches
    // the device.
    ScriptedDevice xb;
    TestComm comm(xb, UnitType::XB);
    ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
    Logger other;
    other.unitType = UnitType::XB;
    {
        PortSession second(comm.context, other);
        ASSERT_EQ(second.OpenLink(), CommResult::Ok);
    }  // closes the port on the way out
    EXPECT_EQ(comm.session.link(), nullptr);
    EXPECT_EQ(comm.session.WaitByte(100, 0), kNothing);
    EXPECT_EQ(comm.session.ReadByte(), kNothing);
    comm.session.PutByte(0x55);
    comm.session.ClosePort(true);
    EXPECT_TRUE(xb.received.empty());
}

// --- waiting --------------------------------------------------------------------------

// Delay takes its time on the link's clock whether or not bytes arrive meanwhile, and
// leaves them for the conversation to read.
TEST(PortSessionDelay, TakesItsTimeAndLeavesTheBytes) {
    // Delay runs exactly its time on the link clock. In the busy case the 40 bytes arrive from 5
    // ms on and take about 42 ms, and all of them are still unread afterwards. Zero milliseconds
    // takes no time at all.
    struct Case {
        const char* name;
        int ms;
        std::size_t bytes;
    };
    for (const Case& c :
         {Case{"quiet line", 1000, 0}, Case{"bytes arriving", 500, 40}, Case{"no time", 0, 0}}) {
        SCOPED_TRACE(c.name);
        ScriptedDevice cu;
        TestComm comm(cu);
        ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
        if (c.bytes > 0) cu.sendAt(comm.now() + Millis(5), Bytes(c.bytes, 0x11));
        const Micros start = comm.now();
        const int pollsBefore = comm.view.polls;
        comm.session.Delay(c.ms);
        EXPECT_EQ(comm.now() - start, Millis(c.ms));
        EXPECT_EQ(comm.opener.line.rxAvailable(), c.bytes);
        // The window was polled at least every 10 ms.
        EXPECT_GE(comm.view.polls - pollsBefore, c.ms / 10);
    }
}

TEST(PortSessionDelay, PaceDelayIsAboutAMillisecondAUnit) {
    ScriptedDevice xb;
    TestComm comm(xb, UnitType::XB);
    ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
    const Micros start = comm.now();
    comm.session.PaceDelay(100);
    // 15151 ticks a unit * 66 / 1000 = 999 us.
    EXPECT_EQ(comm.now() - start, Micros(99'900));
}

// The bar goes from 100 down to 0 in steps of 5: 21 values for 20 waits. The status line says
// "Please wait..." during the countdown.
TEST(PortSessionDelay, CountdownRunsTheBarFromFullToEmpty) {
    ScriptedDevice device;
    TestComm comm(device);
    ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
    comm.view.progress.clear();
    const Micros start = comm.now();

    EXPECT_EQ(comm.session.CountdownWait(2000), CommResult::Ok);
    // Twenty steps of (2000 + 0..109) / 20 ms: the 0..109 is drawn at random each time.
    EXPECT_GE(comm.now() - start, ms(2000));
    EXPECT_LE(comm.now() - start, ms(2100));
    std::vector<int> expected;
    for (int p = 100; p >= 0; p -= 5) expected.push_back(p);
    EXPECT_EQ(comm.view.progress, expected);
    EXPECT_EQ(comm.view.item(kItemStatus), "Please wait...");
}

// The thirtieth poll comes well before the full 2000 ms, and CountdownWait returns Cancelled.
TEST(PortSessionDelay, CancelEndsTheCountdown) {
    ScriptedDevice device;
    TestComm comm(device);
    ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
    comm.view.cancelAtPoll = comm.view.polls + 30;
    const Micros start = comm.now();
    EXPECT_EQ(comm.session.CountdownWait(2000), CommResult::Cancelled);
    // The steps' length has a random part, so the thirtieth poll comes at no set time.
    EXPECT_LT(comm.now() - start, ms(1000));
}

// --- status -----------------------------------------------------------------------------

TEST(PortSessionStatus, PortStatusText) {
    // The text is the COM name, baud, connection name (Unknown shows as "No Connection"), run mode
    // in brackets and ticks per unit in brackets.
    struct Case {
        ConnectionKind connection;
        int baud;
        int runMode;
        const char* text;
    };
    // ticksPerUnit is the link clock's microseconds per second / 66 = 15151; / 40 = 378.
    const Case cases[] = {
        {ConnectionKind::Cable, 9600, 0, "COM1 9600 Cable (0)(378)"},
        {ConnectionKind::Radio, 9600, 3, "COM1 9600 Radio (3)(378)"},
        {ConnectionKind::Modem, 19200, 0, "COM1 19200 Modem (0)(378)"},
        {ConnectionKind::Network, 19200, 1, "COM1 19200 Network (1)(378)"},
        {ConnectionKind::Unknown, 9600, 0, "COM1 9600 No Connection (0)(378)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptedDevice cu;
        TestComm comm(cu);
        comm.unit.connection = c.connection;
        comm.unit.baudRate = c.baud;
        comm.settings.runMode = c.runMode;
        comm.settings.linkKind = ConnectionKind::Cable;
        comm.settings.overridePort = 1;  // a network unit on COM1 too
        ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
        EXPECT_EQ(comm.view.lastPortStatus(), c.text);
    }
}

// --- sending ----------------------------------------------------------------------------

TEST(PortSessionSend, RecordersGetEveryByteAtOnceOthersOnFlush) {
    // For XB and XC units, PutByte sends each byte at once and paces 3 units after it, so all
    // three bytes have arrived and nothing is queued before Flush. A collection unit's bytes wait
    // in the buffer until Flush.
    struct Case {
        UnitType unitType;
        std::size_t heardBeforeFlush;
    };
    for (const Case& c :
         {Case{UnitType::XB, 3}, Case{UnitType::XC, 3}, Case{UnitType::CollectionUnit, 0}}) {
        SCOPED_TRACE(storedNumber(c.unitType));
        ScriptedDevice device;
        TestComm comm(device, c.unitType);
        ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
        const Micros start = comm.now();
        for (std::uint8_t b : {0xAA, 0xAB, 0xAC}) comm.session.PutByte(b, 3);
        EXPECT_EQ(device.received.size(), c.heardBeforeFlush);
        if (c.heardBeforeFlush > 0) {
            // Each byte left the port (11 bit times at 9600 baud) and was paced 3 units.
            EXPECT_GE(comm.now() - start, 3 * (Micros(1145) + ms(3)) - Micros(10));
            EXPECT_EQ(comm.opener.line.txQueued(), 0u);
        }
        comm.session.Flush();
        EXPECT_EQ(device.received, (Bytes{0xAA, 0xAB, 0xAC}));
    }
}

// Flush hands the bytes over in one write and returns when they are on the line, so
// that a transmit purge right after it cannot lose them.
TEST(PortSessionSend, FlushIsOneWriteAndWaitsUntilSent) {
    // 100 queued bytes go out in one write. Flush returns after 100 x 1041 us, when they have left
    // the port, so the transmit purge right after finds nothing to lose. A Flush with an empty
    // buffer makes no write.
    ScriptedDevice cu;
    TestComm comm(cu);
    ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
    const int writes = comm.opener.counts.writes;
    for (int i = 0; i < 100; ++i) comm.session.PutByte(static_cast<std::uint8_t>(i));
    const Micros start = comm.now();
    comm.session.Flush();
    EXPECT_EQ(comm.opener.counts.writes - writes, 1);
    EXPECT_EQ(comm.opener.line.txQueued(), 0u);
    EXPECT_EQ(comm.now() - start, 100 * Micros(1041));
    comm.session.PurgeTx();
    EXPECT_EQ(cu.received.size(), 100u);
    comm.session.Flush();  // nothing left: no write
    EXPECT_EQ(comm.opener.counts.writes - writes, 1);
}

// WaitTxEmpty returns false when nothing is queued, and true once 10 bytes have drained. It also
// returns false when the queue does not empty within its limit, which 400 bytes (417 ms) exceed.
TEST(PortSessionSend, WaitTxEmptyOnlyWhenSomethingIsQueued) {
    ScriptedDevice cu;
    TestComm comm(cu);
    ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
    EXPECT_FALSE(comm.session.WaitTxEmpty());
    const std::uint8_t few[10] = {};
    comm.session.WriteBytes(few);
    EXPECT_TRUE(comm.session.WaitTxEmpty());
    const std::vector<std::uint8_t> many(400);  // 417 ms at 9600 baud
    comm.session.WriteBytes(many);
    EXPECT_FALSE(comm.session.WaitTxEmpty());
}

// The queued bytes 01 and 02 reach the device before 03, and draining for 100 ms lets all three
// arrive.
TEST(PortSessionSend, SendByteNowGoesBehindWhatWasQueued) {
    ScriptedDevice cu;
    TestComm comm(cu);
    ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
    comm.session.PutByte(0x01);
    comm.session.PutByte(0x02);
    EXPECT_EQ(comm.session.SendByteNow(0x03), CommResult::Ok);
    comm.opener.line.drain(Millis(100));
    EXPECT_EQ(cu.received, (Bytes{0x01, 0x02, 0x03}));
}

// Putting kTxBufferSize + 10 bytes sends the buffer as soon as it is full, so exactly
// kTxBufferSize bytes arrive before Flush and the last 10 arrive with it.
TEST(PortSessionSend, AFullBufferIsSentRatherThanOverrun) {
    ScriptedDevice cu;
    TestComm comm(cu);
    ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
    for (std::size_t i = 0; i < PortSession::kTxBufferSize + 10; ++i) comm.session.PutByte(0x11);
    EXPECT_EQ(cu.received.size(), PortSession::kTxBufferSize);
    comm.session.Flush();
    EXPECT_EQ(cu.received.size(), PortSession::kTxBufferSize + 10);
}

}  // namespace
}  // namespace vantor::test
