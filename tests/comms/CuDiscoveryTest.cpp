/*
 * Tests the collection-unit search: FindCU and ChooseAndFindCU run against a ScriptedDevice that
 * answers the identify frame, and TestComm ties together the settings, the unit record, the user's
 * questions and the port session. Each test scripts the device's replies and baud and sets the
 * unit's starting connection and baud. It then checks the result, the code the protocol kept, the
 * baud and connection left on the unit, how many identify frames the device heard and which
 * questions were asked. The cases are tables, either a named parameterised suite or loops labelled
 * by SCOPED_TRACE.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "comms/ByteRuns.h"
#include "comms/PortSession.h"
#include "comms/ScriptedDevice.h"
#include "comms/TestComm.h"
#include "comms/cu/CuDiscovery.h"
#include "model/LoggerGroup.h"

namespace vantor {
namespace {

using test::Bytes;
using test::countOf;
using test::join;
using test::kFirstTen;
using test::kSync;
using test::ScriptedDevice;
using test::TestComm;

// The two-byte identify frame; the scripted devices reply to exactly this sequence.
const Bytes kIdentify = {0x50, 0x50};
// Compared word for word with what the user was asked after a failed interactive search.
const std::string kCannotFind = "Cannot find a receiver. Continue searching?";

// A good answer: sync, "RR", then the code bytes 0x12 0x34, which the cases expect read high byte
// first as 0x1234.
const Bytes kAnswer = join({kSync, {'R', 'R', 0x12, 0x34}});

// --- FindCU ----------------------------------------------------------------------------

struct FindCase {
    std::string name;
    // The baud the scripted device itself runs at; frames sent at another baud go unheard.
    int deviceBaud;
    // The baud the unit record holds before the search, which may differ from the device's.
    int unitBaud;
    Bytes answer;
    // Becomes settings.automaticMode; with it set, a failed search asks the user nothing.
    bool automatic;
    CommResult expected;
    // The code the protocol and the context should both hold afterwards; 0 after a failed search.
    int code;
    // The unit's baudRate after the search: the baud at which the unit answered, or where the
    // toggling ended.
    int baudAfter;
    // How many identify frames reached the device, counting only those sent at its own baud.
    std::size_t identifiesHeard;
    std::vector<std::string> questions;
};

// Lets gtest show a failing case by its name rather than dumping its bytes.
void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.name;
}

class FindCuTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindCuTest, IdentifiesTheUnit) {
    const FindCase& c = GetParam();
    ScriptedDevice cu(c.deviceBaud);
    cu.on(kIdentify, c.answer);
    TestComm comm(cu);
    // Only true or false is mapped; the setting is stored as an int.
    comm.settings.automaticMode = c.automatic ? 1 : 0;
    comm.unit.baudRate = c.unitBaud;
    // Unknown connection makes FindCU run the full handshake rather than link directly.
    comm.unit.connection = ConnectionKind::Unknown;

    EXPECT_EQ(comm.discovery.FindCU(), c.expected);
    EXPECT_EQ(comm.protocol.cuCode(), c.code);
    EXPECT_EQ(comm.context.rememberedCuCode, c.code);
    EXPECT_EQ(comm.unit.baudRate, c.baudAfter);
    // The connection becomes Cable only when the unit answered; a failed search leaves it Unknown.
    EXPECT_EQ(comm.unit.connection,
              c.expected == CommResult::Ok ? ConnectionKind::Cable : ConnectionKind::Unknown);
    EXPECT_EQ(countOf(cu.received, kIdentify), c.identifiesHeard);
    EXPECT_EQ(comm.user.questions, c.questions);
}

// Trace of "unit_at_9600_set_to_19200": the unit record says 19200 but the device runs at 9600, so
// the one identify it hears is at 9600 and the record ends at 9600, the baud that worked. The
// failure cases all hear three identifies and leave the record at 19200. The lambda makes each
// case name the test's id.
INSTANTIATE_TEST_SUITE_P(
    Discovery, FindCuTest,
    ::testing::Values(
        FindCase{
            "answers_at_once", 9600, 9600, kAnswer, false, CommResult::Ok, 0x1234, 9600, 1, {}},
        FindCase{"unit_at_19200_set_to_9600",
                 19200,
                 9600,
                 kAnswer,
                 false,
                 CommResult::Ok,
                 0x1234,
                 19200,
                 1,
                 {}},
        FindCase{"unit_at_9600_set_to_19200",
                 9600,
                 19200,
                 kAnswer,
                 false,
                 CommResult::Ok,
                 0x1234,
                 9600,
                 1,
                 {}},
        // Four attempts: two at 9600, one at 19200 unheard, the last at 9600 again.
        FindCase{"second_byte_not_r",
                 9600,
                 9600,
                 join({kSync, {'R', 'S', 0x12, 0x34}}),
                 true,
                 CommResult::UnitNotFound,
                 0,
                 19200,
                 3,
                 {}},
        FindCase{"code_byte_missing",
                 9600,
                 9600,
                 join({kSync, {'R', 'R', 0x12}}),
                 true,
                 CommResult::UnitNotFound,
                 0,
                 19200,
                 3,
                 {}},
        FindCase{"silent_interactive",
                 9600,
                 9600,
                 {},
                 false,
                 CommResult::UnitNotFound,
                 0,
                 19200,
                 3,
                 {kCannotFind}},
        FindCase{
            "silent_automatic", 9600, 9600, {}, true, CommResult::UnitNotFound, 0, 19200, 3, {}}),
    [](const auto& testInfo) { return testInfo.param.name; });

// The bytes must arrive in exactly this order: fifty 0x33 wake-up bytes, kFirstTen, the 0xAA 0xAA
// lead-in, then identify. Nothing follows because the first identify is answered.
TEST(FindCU, WakesTheUnitBeforeAskingForItsCode) {
    ScriptedDevice cu;
    cu.on(kIdentify, kAnswer);
    TestComm comm(cu);
    ASSERT_EQ(comm.discovery.FindCU(), CommResult::Ok);
    // Bytes(50, 0x33) is the count-and-value constructor: fifty bytes of 0x33.
    const Bytes expected = join({Bytes(50, 0x33), kFirstTen, {0xAA, 0xAA}, kIdentify});
    EXPECT_EQ(cu.received, expected);
}

TEST(FindCU, SearchesAgainWhenTheUserSaysSo) {
    ScriptedDevice cu;
    // Silent for the three attempts it hears of the first search, then it answers.
    cu.on(kIdentify, {}, Millis(5), 3);
    cu.on(kIdentify, kAnswer);
    // The extra arguments set up the user to agree to search again, as the single question
    // followed by Ok shows.
    TestComm comm(cu, UnitType::CollectionUnit, true);
    EXPECT_EQ(comm.discovery.FindCU(), CommResult::Ok);
    EXPECT_EQ(comm.user.questions, std::vector<std::string>{kCannotFind});
    EXPECT_EQ(comm.protocol.cuCode(), 0x1234);
    // The port is opened once for each search, so two searches give two openings.
    EXPECT_EQ(comm.opener.opened.size(), 2u);
}

// A radio receiver answers nothing and streams what it hears at 9600 baud.
TEST(FindCU, RecognisesAStreamingRadioReceiver) {
    const struct {
        const char* name;
        Millis spacing;
        CommResult expected;
    } cases[] = {
        {"continuous stream", Millis(0), CommResult::Ok},
        {"a byte now and then", Millis(250), CommResult::UnitNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice receiver(9600);
        // Ten thousand bytes cycling through 0x40 to 0x5F. With zero spacing they all arrive at
        // time 0; with 250 ms spacing byte i arrives at i × 250 ms.
        for (int i = 0; i < 10000; ++i)
            receiver.sendAt(Micros(c.spacing * i), {static_cast<std::uint8_t>(0x40 + i % 32)});
        TestComm comm(receiver);
        comm.settings.automaticMode = 1;
        // After the three toggles of four unanswered attempts the port is back at 9600.
        comm.unit.baudRate = 19200;
        comm.unit.connection = ConnectionKind::Unknown;

        EXPECT_EQ(comm.discovery.FindCU(), c.expected);
        if (c.expected == CommResult::Ok) {
            EXPECT_EQ(comm.unit.connection, ConnectionKind::Radio);
            EXPECT_EQ(comm.settings.linkKind, ConnectionKind::Radio);
            EXPECT_EQ(comm.unit.baudRate, 9600);
            // A recognised receiver keeps the session's link open at 9600 for what follows.
            ASSERT_NE(comm.session.link(), nullptr);
            EXPECT_EQ(comm.session.link()->line().baud, 9600);
        } else {
            EXPECT_EQ(comm.unit.connection, ConnectionKind::Unknown);
            EXPECT_EQ(comm.session.link(), nullptr);  // closed after the search
        }
    }
}

TEST(FindCU, LinksWithoutHandshake) {
    const struct {
        const char* name;
        ConnectionKind connection;
        int baud;
        bool networkOption;
        int code;
        int deviceBaud;
        ConnectionKind connectionAfter;
        int baudAfter;
        bool handshake;
    } cases[] = {
        {"radio", ConnectionKind::Radio, 4800, false, 0, 9600, ConnectionKind::Radio, 9600, false},
        {"radio at 19200 is a cable", ConnectionKind::Radio, 19200, false, 0, 19200,
         ConnectionKind::Cable, 19200, true},
        {"network", ConnectionKind::Network, 9600, false, 0, 19200, ConnectionKind::Network, 19200,
         false},
        {"network option", ConnectionKind::Cable, 9600, true, 0, 19200, ConnectionKind::Network,
         19200, false},
        {"modem with a known code", ConnectionKind::Modem, 9600, false, 0x4321, 9600,
         ConnectionKind::Modem, 9600, false},
        {"modem without a code", ConnectionKind::Modem, 9600, false, 0, 9600, ConnectionKind::Modem,
         9600, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice cu(c.deviceBaud);
        cu.on(kIdentify, kAnswer);
        TestComm comm(cu);
        comm.unit.connection = c.connection;
        comm.unit.baudRate = c.baud;
        // serialNumber doubles as the known code; 0 means none, so the modem case must search.
        comm.unit.serialNumber = c.code;
        comm.unit.extraPort = "COM4";
        comm.settings.networkOption = c.networkOption;

        EXPECT_EQ(comm.discovery.FindCU(), CommResult::Ok);
        EXPECT_EQ(comm.unit.connection, c.connectionAfter);
        EXPECT_EQ(comm.unit.baudRate, c.baudAfter);
        // Whether a handshake happened is judged only by whether the device received any byte at
        // all.
        EXPECT_EQ(!cu.received.empty(), c.handshake);
        ASSERT_NE(comm.session.link(), nullptr);
        // The open link's line must run at the same baud the unit record ends with.
        EXPECT_EQ(comm.session.link()->line().baud, c.baudAfter);
    }
}

// --- ChooseAndFindCU ---------------------------------------------------------------------

TEST(ChooseAndFindCU, SearchesFirstAndAsksForTheConnectionWhenNeeded) {
    const struct {
        const char* name;
        // Unknown stands for no unit list at all; any other kind puts one unit with that
        // connection in the list.
        ConnectionKind listedConnection;  // of the unit in the list; Unknown: no list
        bool unitAnswers;
        bool dialogConfirms;
        ConnectionKind dialogConnection;  // what the dialog sets
        CommResult expected;
        int dialogs;
        ConnectionKind connectionAfter;
    } cases[] = {
        {"no list, cable unit found", ConnectionKind::Unknown, true, true, ConnectionKind::Cable,
         CommResult::Ok, 0, ConnectionKind::Cable},
        {"cable units only, found", ConnectionKind::Cable, true, true, ConnectionKind::Cable,
         CommResult::Ok, 0, ConnectionKind::Cable},
        {"radio unit listed, dialog cancelled", ConnectionKind::Radio, true, false,
         ConnectionKind::Cable, CommResult::Cancelled, 1, ConnectionKind::Unknown},
        {"radio unit listed, radio chosen", ConnectionKind::Radio, true, true,
         ConnectionKind::Radio, CommResult::Ok, 1, ConnectionKind::Radio},
        {"nothing found, radio chosen", ConnectionKind::Cable, false, true, ConnectionKind::Radio,
         CommResult::Ok, 1, ConnectionKind::Radio},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice cu;
        if (c.unitAnswers) cu.on(kIdentify, kAnswer);
        LoggerGroup units("");
        int dialogs = 0;
        TestComm comm(cu);
        comm.settings.automaticMode = 1;  // a failed search asks nothing
        if (c.listedConnection != ConnectionKind::Unknown) {
            // Puts unit 0x1111 in the list with the connection under test, so a listed radio unit
            // can make ChooseAndFindCU open the connection dialog.
            units.Update(0x1111, "Project", "", "", c.listedConnection, false);
            comm.context.units = &units;
        }
        // The dialog stub counts its calls and, when confirming, sets the chosen connection and
        // 9600 baud on the unit it is handed. Its return value tells whether the dialog was
        // confirmed.
        comm.context.editConnection = [&](Logger& unit) {
            ++dialogs;
            if (c.dialogConfirms) {
                unit.connection = c.dialogConnection;
                unit.baudRate = 9600;
            }
            return c.dialogConfirms;
        };
        // A stale code and a modem connection that the search must replace.
        comm.unit.serialNumber = 0x9999;
        comm.unit.connection = ConnectionKind::Modem;

        EXPECT_EQ(comm.discovery.ChooseAndFindCU(0), c.expected);
        // The dialog opens only when a radio unit is listed or nothing answered. A cancelled
        // dialog gives Cancelled and leaves the connection Unknown.
        EXPECT_EQ(dialogs, c.dialogs);
        EXPECT_EQ(comm.unit.connection, c.connectionAfter);
        // The code is searched for afresh: the old one is never kept.
        EXPECT_NE(comm.protocol.cuCode(), 0x9999);
    }
}

}  // namespace
}  // namespace vantor
