/*
 * Tests SendPreamble and SyncWithUnit by running them over a TestComm session wired to a
 * ScriptedDevice, which records the bytes it hears and the state of its control lines. The
 * SendPreamble tests check the bytes and the DTR/RTS lines for each unit type and link kind. The
 * SyncWithUnit tests script a reply to a byte the PC sends, then check whether the sync pattern is
 * found within the wait budget, and that a cancel ends the wait. Every test opens the link before
 * calling either function.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "comms/ByteRuns.h"
#include "comms/Preamble.h"
#include "comms/ScriptedDevice.h"
#include "comms/TestComm.h"

namespace vantor {
namespace {

using test::Bytes;
using test::join;
using test::kFirstTen;
using test::kSync;
using test::repeated;
using test::ScriptedDevice;
using test::TestComm;

// --- SendPreamble -------------------------------------------------------------------

TEST(SendPreamble, BytesAndLinesByUnitAndLink) {
    // In these cases the byte count follows linkKind: a radio link sends kFirstTen four times and
    // a cable link sends it once. DTR follows the unit's own connection, so a cable unit raises
    // DTR even on a radio link.
    const struct {
        const char* name;
        UnitType unitType;
        ConnectionKind connection;
        ConnectionKind linkKind;
        Bytes bytes;
        bool dtr;
    } cases[] = {
        {"collection unit by cable", UnitType::CollectionUnit, ConnectionKind::Cable,
         ConnectionKind::Cable, join({kFirstTen, {0xAA, 0xAA}}), true},
        {"radio unit on a radio link", UnitType::CollectionUnit, ConnectionKind::Radio,
         ConnectionKind::Radio, join({repeated(kFirstTen, 4), {0xAA, 0xAA}}), false},
        {"cable unit on a radio link", UnitType::CollectionUnit, ConnectionKind::Cable,
         ConnectionKind::Radio, join({repeated(kFirstTen, 4), {0xAA, 0xAA}}), true},
        {"radio unit on a cable link", UnitType::CollectionUnit, ConnectionKind::Radio,
         ConnectionKind::Cable, join({kFirstTen, {0xAA, 0xAA}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice cu;
        TestComm comm(cu, c.unitType);
        comm.unit.connection = c.connection;
        comm.settings.linkKind = c.linkKind;
        ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
        // Here the bytes only reach the device after the explicit Flush. The recorder test further
        // down shows the opposite case, with no flush needed.
        SendPreamble(comm.session, true);
        comm.session.Flush();
        EXPECT_EQ(cu.received, c.bytes);
        EXPECT_EQ(cu.line().dtr, c.dtr);
        EXPECT_TRUE(cu.line().rts);
    }
}

TEST(SendPreamble, RecordersGetFourWakeBytesOneAtATime) {
    for (const UnitType type : {UnitType::XB, UnitType::XC}) {
        SCOPED_TRACE(storedNumber(type));
        ScriptedDevice recorder;
        TestComm comm(recorder, type);
        ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
        SendPreamble(comm.session);
        // Sent at once, without a flush of the caller's.
        EXPECT_EQ(recorder.received, Bytes(4, 0xAA));
        // Four writes for four bytes, so each wake byte goes out in its own write.
        EXPECT_EQ(comm.opener.counts.writes, 4);
    }
}

// --- SyncWithUnit -------------------------------------------------------------------

struct SyncCase {
    std::string name;
    // A wait of 0 skips the search entirely, since "no_wait" passes with no reply at all. A
    // positive value picks a budget from linkKind, and a negative value gives the budget directly
    // in milliseconds.
    int wait;
    ConnectionKind linkKind;
    Bytes reply;
    int delayMs;
    CommResult expected;
};

// Makes gtest print only the case name when it reports a failing parameter.
void PrintTo(const SyncCase& c, std::ostream* os) {
    *os << c.name;
}

class SyncWithUnitTest : public ::testing::TestWithParam<SyncCase> {};

TEST_P(SyncWithUnitTest, FindsThePatternWithinItsBudget) {
    const SyncCase& c = GetParam();
    ScriptedDevice cu;
    // The device answers the 0x11 byte with c.reply after delayMs.
    cu.on({0x11}, c.reply, Millis(c.delayMs), 1);
    TestComm comm(cu);
    comm.settings.linkKind = c.linkKind;
    comm.unit.extraPort = "COM4";
    ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
    comm.session.PutByte(0x11);
    EXPECT_EQ(SyncWithUnit(comm.session, c.wait), c.expected);
    // The 0x11 queued by PutByte must already have been sent, so SyncWithUnit flushes before it
    // listens. Without that flush the device would never reply.
    EXPECT_EQ(cu.received, Bytes{0x11});  // flushed first
}

// The SyncCase names become the test names, so each one must be unique and a valid identifier. Two
// consecutive 0xAA bytes are needed after any other byte: AA 55 AA AA passes, while AA F0 AA times
// out. The delays bracket each budget: cable and network fail at 220 ms, radio between 440 and 520
// ms, modem between 1940 and 2020 ms, and -1000 allows 1000 ms.
INSTANTIATE_TEST_SUITE_P(
    Sync, SyncWithUnitTest,
    ::testing::Values(
        SyncCase{"no_wait", 0, ConnectionKind::Cable, {}, 5, CommResult::Ok},
        SyncCase{"pattern", 1, ConnectionKind::Cable, kSync, 5, CommResult::Ok},
        SyncCase{"other_bytes_skipped",
                 1,
                 ConnectionKind::Cable,
                 {0x12, 0xF0, 0x34, 0xF0, 0x56, 0xAA, 0xAA},
                 5,
                 CommResult::Ok},
        SyncCase{"a_stray_byte_restarts_the_aa_search",
                 1,
                 ConnectionKind::Cable,
                 {0xF0, 0xF0, 0xAA, 0x55, 0xAA, 0xAA},
                 5,
                 CommResult::Ok},
        SyncCase{"restart_needs_two_aa_again",
                 1,
                 ConnectionKind::Cable,
                 {0xF0, 0xF0, 0xAA, 0xF0, 0xAA},
                 5,
                 CommResult::TimedOut},
        SyncCase{"without_aa",
                 1,
                 ConnectionKind::Cable,
                 {0xF0, 0xF0, 0xF0, 0xF0},
                 5,
                 CommResult::TimedOut},
        SyncCase{"cable_in_time", 1, ConnectionKind::Cable, kSync, 140, CommResult::Ok},
        SyncCase{"cable_too_late", 1, ConnectionKind::Cable, kSync, 220, CommResult::TimedOut},
        SyncCase{"network_in_time", 1, ConnectionKind::Network, kSync, 140, CommResult::Ok},
        SyncCase{"network_too_late", 1, ConnectionKind::Network, kSync, 220, CommResult::TimedOut},
        SyncCase{"radio_in_time", 1, ConnectionKind::Radio, kSync, 440, CommResult::Ok},
        SyncCase{"radio_too_late", 1, ConnectionKind::Radio, kSync, 520, CommResult::TimedOut},
        SyncCase{"modem_in_time", 1, ConnectionKind::Modem, kSync, 1940, CommResult::Ok},
        SyncCase{"modem_too_late", 1, ConnectionKind::Modem, kSync, 2020, CommResult::TimedOut},
        SyncCase{"given_budget_in_time", -1000, ConnectionKind::Cable, kSync, 940, CommResult::Ok},
        SyncCase{"given_budget_too_late", -1000, ConnectionKind::Cable, kSync, 1020,
                 CommResult::TimedOut}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(SyncWithUnit, CancelEndsTheWaitWithTheCancelCode) {
    ScriptedDevice cu;
    TestComm comm(cu);
    ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
    // The session's view cancels at its fifth poll, long before the 5000 ms budget runs out.
    comm.view.cancelAtPoll = 5;
    const Micros start = comm.now();
    EXPECT_EQ(SyncWithUnit(comm.session, -5000), CommResult::Cancelled);
    EXPECT_EQ(comm.now() - start, Millis(50));  // the fifth poll, one every 10 ms
}

}  // namespace
}  // namespace vantor
