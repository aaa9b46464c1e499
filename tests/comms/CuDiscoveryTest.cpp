#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "comms/CommWindow.h"
#include "comms/ScriptedDevice.h"
#include "comms/TestComm.h"
#include "model/LoggerGroup.h"

namespace vantor {
namespace {

using test::Bytes;
using test::ScriptedDevice;
using test::TestComm;

const Bytes kSync = {0xF0, 0xF0, 0xAA, 0xAA};
const Bytes kFirstTen = {0xFF, 0xFF, 0x00, 0x00, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0};
const Bytes kIdentify = {0x50, 0x50};
const std::string kCannotFind = "Cannot find a reciever. Continue searching?";

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes repeated(const Bytes& part, int n) {
    Bytes all;
    for (int i = 0; i < n; ++i) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::size_t countOf(const Bytes& heard, const Bytes& pattern) {
    std::size_t n = 0;
    for (auto it = heard.begin();
         (it = std::search(it, heard.end(), pattern.begin(), pattern.end())) != heard.end();
         it += static_cast<std::ptrdiff_t>(pattern.size()))
        ++n;
    return n;
}

const Bytes kAnswer = join({kSync, {'R', 'R', 0x12, 0x34}});

// --- SendPreamble -------------------------------------------------------------------

TEST(SendPreamble, BytesAndLinesByUnitAndLink) {
    const struct {
        const char* name;
        int unitType;
        int connection;
        int linkKind;
        Bytes bytes;
        bool dtr;
    } cases[] = {
        {"collection unit by cable", kUnitCollection, kConnectionCable, kLinkCable,
         join({kFirstTen, {0xAA, 0xAA}}), true},
        {"radio unit on a radio link", kUnitCollection, kConnectionRadio, kLinkRadio,
         join({repeated(kFirstTen, 4), {0xAA, 0xAA}}), false},
        {"cable unit on a radio link", kUnitCollection, kConnectionCable, kLinkRadio,
         join({repeated(kFirstTen, 4), {0xAA, 0xAA}}), true},
        {"radio unit on a cable link", kUnitCollection, kConnectionRadio, kLinkCable,
         join({kFirstTen, {0xAA, 0xAA}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice cu;
        TestComm comm(cu, c.unitType);
        comm.unit.connection = c.connection;
        comm.settings.linkKind = c.linkKind;
        ASSERT_EQ(comm.window.OpenLink(), 1);
        comm.window.SendPreamble(true);
        comm.window.Flush();
        EXPECT_EQ(cu.received, c.bytes);
        EXPECT_EQ(cu.line().dtr, c.dtr);
        EXPECT_TRUE(cu.line().rts);
    }
}

TEST(SendPreamble, RecordersGetFourWakeBytesOneAtATime) {
    for (const int type : {kUnitXB, kUnitXC}) {
        SCOPED_TRACE(type);
        ScriptedDevice recorder;
        TestComm comm(recorder, type);
        ASSERT_EQ(comm.window.OpenLink(), 1);
        comm.window.SendPreamble();
        // Sent at once, without a flush of the caller's.
        EXPECT_EQ(recorder.received, Bytes(4, 0xAA));
        EXPECT_EQ(comm.opener.counts.writes, 4);
    }
}

// --- SyncWithUnit -------------------------------------------------------------------

struct SyncCase {
    std::string name;
    int wait;
    int linkKind;
    Bytes reply;
    int delayMs;
    int expected;
};

void PrintTo(const SyncCase& c, std::ostream* os) {
    *os << c.name;
}

class SyncWithUnitTest : public ::testing::TestWithParam<SyncCase> {};

TEST_P(SyncWithUnitTest, FindsThePatternWithinItsBudget) {
    const SyncCase& c = GetParam();
    ScriptedDevice cu;
    cu.on({0x11}, c.reply, Millis(c.delayMs), 1);
    TestComm comm(cu);
    comm.settings.linkKind = c.linkKind;
    comm.unit.extraPort = "COM4";
    ASSERT_EQ(comm.window.OpenLink(), 1);
    comm.window.PutByte(0x11);
    EXPECT_EQ(comm.window.SyncWithUnit(c.wait), c.expected);
    EXPECT_EQ(cu.received, Bytes{0x11});  // flushed first
}

INSTANTIATE_TEST_SUITE_P(
    Sync, SyncWithUnitTest,
    ::testing::Values(
        SyncCase{"no_wait", 0, kLinkCable, {}, 5, 1},
        SyncCase{"pattern", 1, kLinkCable, kSync, 5, 1},
        SyncCase{
            "other_bytes_skipped", 1, kLinkCable, {0x12, 0xF0, 0x34, 0xF0, 0x56, 0xAA, 0xAA}, 5, 1},
        SyncCase{"a_stray_byte_restarts_the_aa_search",
                 1,
                 kLinkCable,
                 {0xF0, 0xF0, 0xAA, 0x55, 0xAA, 0xAA},
                 5,
                 1},
        SyncCase{
            "restart_needs_two_aa_again", 1, kLinkCable, {0xF0, 0xF0, 0xAA, 0xF0, 0xAA}, 5, -1},
        SyncCase{"without_aa", 1, kLinkCable, {0xF0, 0xF0, 0xF0, 0xF0}, 5, -1},
        SyncCase{"cable_in_time", 1, kLinkCable, kSync, 140, 1},
        SyncCase{"cable_too_late", 1, kLinkCable, kSync, 220, -1},
        SyncCase{"network_in_time", 1, kLinkNetwork, kSync, 140, 1},
        SyncCase{"network_too_late", 1, kLinkNetwork, kSync, 220, -1},
        SyncCase{"radio_in_time", 1, kLinkRadio, kSync, 440, 1},
        SyncCase{"radio_too_late", 1, kLinkRadio, kSync, 520, -1},
        SyncCase{"modem_in_time", 1, kLinkModem, kSync, 1940, 1},
        SyncCase{"modem_too_late", 1, kLinkModem, kSync, 2020, -1},
        SyncCase{"given_budget_in_time", -1000, kLinkCable, kSync, 940, 1},
        SyncCase{"given_budget_too_late", -1000, kLinkCable, kSync, 1020, -1}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(SyncWithUnit, CancelEndsTheWaitWithTheCancelCode) {
    ScriptedDevice cu;
    TestComm comm(cu);
    ASSERT_EQ(comm.window.OpenLink(), 1);
    comm.view.cancelAtPoll = 5;
    const Micros start = comm.now();
    EXPECT_EQ(comm.window.SyncWithUnit(-5000), kCancelled);
    EXPECT_LT(comm.now() - start, Millis(1000));
}

// --- FindCU ----------------------------------------------------------------------------

struct FindCase {
    std::string name;
    int deviceBaud;
    int unitBaud;
    Bytes answer;
    bool automatic;
    int expected;
    int code;
    int baudAfter;
    std::size_t identifiesHeard;
    std::vector<std::string> questions;
};

void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.name;
}

class FindCuTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindCuTest, IdentifiesTheUnit) {
    const FindCase& c = GetParam();
    ScriptedDevice cu(c.deviceBaud);
    cu.on(kIdentify, c.answer);
    TestComm comm(cu);
    comm.settings.automaticMode = c.automatic ? 1 : 0;
    comm.unit.baudRate = c.unitBaud;
    comm.unit.connection = -1;

    EXPECT_EQ(comm.window.FindCU(), c.expected);
    EXPECT_EQ(comm.window.cuCode(), c.code);
    EXPECT_EQ(comm.context.rememberedCuCode, c.code);
    EXPECT_EQ(comm.unit.baudRate, c.baudAfter);
    EXPECT_EQ(comm.unit.connection, c.expected == 1 ? kConnectionCable : -1);
    EXPECT_EQ(countOf(cu.received, kIdentify), c.identifiesHeard);
    EXPECT_EQ(comm.user.questions, c.questions);
}

INSTANTIATE_TEST_SUITE_P(
    Discovery, FindCuTest,
    ::testing::Values(
        FindCase{"answers_at_once", 9600, 9600, kAnswer, false, 1, 0x1234, 9600, 1, {}},
        FindCase{"unit_at_19200_set_to_9600", 19200, 9600, kAnswer, false, 1, 0x1234, 19200, 1, {}},
        FindCase{"unit_at_9600_set_to_19200", 9600, 19200, kAnswer, false, 1, 0x1234, 9600, 1, {}},
        // Four attempts: two at 9600, one at 19200 unheard, the last at 9600 again.
        FindCase{"second_byte_not_r",
                 9600,
                 9600,
                 join({kSync, {'R', 'S', 0x12, 0x34}}),
                 true,
                 0,
                 0,
                 19200,
                 3,
                 {}},
        FindCase{"code_byte_missing",
                 9600,
                 9600,
                 join({kSync, {'R', 'R', 0x12}}),
                 true,
                 0,
                 0,
                 19200,
                 3,
                 {}},
        FindCase{"silent_interactive", 9600, 9600, {}, false, 0, 0, 19200, 3, {kCannotFind}},
        FindCase{"silent_automatic", 9600, 9600, {}, true, 0, 0, 19200, 3, {}}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(FindCU, WakesTheUnitBeforeAskingForItsCode) {
    ScriptedDevice cu;
    cu.on(kIdentify, kAnswer);
    TestComm comm(cu);
    ASSERT_EQ(comm.window.FindCU(), 1);
    const Bytes expected = join({Bytes(50, 0x33), kFirstTen, {0xAA, 0xAA}, kIdentify});
    EXPECT_EQ(cu.received, expected);
}

TEST(FindCU, SearchesAgainWhenTheUserSaysSo) {
    ScriptedDevice cu;
    // Silent for the three attempts it hears of the first search, then it answers.
    cu.on(kIdentify, {}, Millis(5), 3);
    cu.on(kIdentify, kAnswer);
    TestComm comm(cu, kUnitCollection, true);
    EXPECT_EQ(comm.window.FindCU(), 1);
    EXPECT_EQ(comm.user.questions, std::vector<std::string>{kCannotFind});
    EXPECT_EQ(comm.window.cuCode(), 0x1234);
    EXPECT_EQ(comm.opener.opened.size(), 2u);
}

// A radio receiver answers nothing and streams what it hears at 9600 baud.
TEST(FindCU, RecognisesAStreamingRadioReceiver) {
    const struct {
        const char* name;
        Millis spacing;
        int expected;
    } cases[] = {
        {"continuous stream", Millis(0), 1},
        {"a byte now and then", Millis(250), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice receiver(9600);
        for (int i = 0; i < 10000; ++i)
            receiver.sendAt(Micros(c.spacing * i), {static_cast<std::uint8_t>(0x40 + i % 32)});
        TestComm comm(receiver);
        comm.settings.automaticMode = 1;
        // After the three toggles of four unanswered attempts the port is back at 9600.
        comm.unit.baudRate = 19200;
        comm.unit.connection = -1;

        EXPECT_EQ(comm.window.FindCU(), c.expected);
        if (c.expected == 1) {
            EXPECT_EQ(comm.unit.connection, kConnectionRadio);
            EXPECT_EQ(comm.settings.linkKind, kLinkRadio);
            EXPECT_EQ(comm.unit.baudRate, 9600);
            ASSERT_NE(comm.window.link(), nullptr);
            EXPECT_EQ(comm.window.link()->line().baud, 9600);
        } else {
            EXPECT_EQ(comm.unit.connection, -1);
            EXPECT_EQ(comm.window.link(), nullptr);  // closed after the search
        }
    }
}

TEST(FindCU, LinksWithoutHandshake) {
    const struct {
        const char* name;
        int connection;
        int baud;
        bool networkOption;
        int code;
        int deviceBaud;
        int connectionAfter;
        int baudAfter;
        bool handshake;
    } cases[] = {
        {"radio", kConnectionRadio, 4800, false, 0, 9600, kConnectionRadio, 9600, false},
        {"radio at 19200 is a cable", kConnectionRadio, 19200, false, 0, 19200, kConnectionCable,
         19200, true},
        {"network", kConnectionExtraPort, 9600, false, 0, 19200, kConnectionExtraPort, 19200,
         false},
        {"network option", kConnectionCable, 9600, true, 0, 19200, kConnectionExtraPort, 19200,
         false},
        {"modem with a known code", kConnectionModem, 9600, false, 0x4321, 9600, kConnectionModem,
         9600, false},
        {"modem without a code", kConnectionModem, 9600, false, 0, 9600, kConnectionModem, 9600,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice cu(c.deviceBaud);
        cu.on(kIdentify, kAnswer);
        TestComm comm(cu);
        comm.unit.connection = c.connection;
        comm.unit.baudRate = c.baud;
        comm.unit.serialNumber = c.code;
        comm.unit.extraPort = "COM4";
        comm.settings.networkOption = c.networkOption;

        EXPECT_EQ(comm.window.FindCU(), 1);
        EXPECT_EQ(comm.unit.connection, c.connectionAfter);
        EXPECT_EQ(comm.unit.baudRate, c.baudAfter);
        EXPECT_EQ(!cu.received.empty(), c.handshake);
        ASSERT_NE(comm.window.link(), nullptr);
        EXPECT_EQ(comm.window.link()->line().baud, c.baudAfter);
    }
}

// --- ChooseAndFindCU ---------------------------------------------------------------------

TEST(ChooseAndFindCU, SearchesFirstAndAsksForTheConnectionWhenNeeded) {
    const struct {
        const char* name;
        int listedConnection;  // of the unit in the list; -1 no list
        bool unitAnswers;
        bool dialogConfirms;
        int dialogConnection;  // what the dialog sets
        int expected;
        int dialogs;
        int connectionAfter;
    } cases[] = {
        {"no list, cable unit found", -1, true, true, 0, 1, 0, kConnectionCable},
        {"cable units only, found", kConnectionCable, true, true, 0, 1, 0, kConnectionCable},
        {"radio unit listed, dialog cancelled", kConnectionRadio, true, false, 0, 0, 1, -1},
        {"radio unit listed, radio chosen", kConnectionRadio, true, true, kConnectionRadio, 1, 1,
         kConnectionRadio},
        {"nothing found, radio chosen", kConnectionCable, false, true, kConnectionRadio, 1, 1,
         kConnectionRadio},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice cu;
        if (c.unitAnswers) cu.on(kIdentify, kAnswer);
        LoggerGroup units("");
        int dialogs = 0;
        TestComm comm(cu);
        comm.settings.automaticMode = 1;  // a failed search asks nothing
        if (c.listedConnection >= 0) {
            units.Update(0x1111, "Project", "", "", c.listedConnection, false);
            comm.context.units = &units;
        }
        comm.context.editConnection = [&](Logger& unit) {
            ++dialogs;
            if (c.dialogConfirms) {
                unit.connection = c.dialogConnection;
                unit.baudRate = 9600;
            }
            return c.dialogConfirms;
        };
        comm.unit.serialNumber = 0x9999;
        comm.unit.connection = kConnectionModem;

        EXPECT_EQ(comm.window.ChooseAndFindCU(0), c.expected);
        EXPECT_EQ(dialogs, c.dialogs);
        EXPECT_EQ(comm.unit.connection, c.connectionAfter);
        // The code is searched for afresh: the old one is never kept.
        EXPECT_NE(comm.window.cuCode(), 0x9999);
    }
}

}  // namespace
}  // namespace vantor
