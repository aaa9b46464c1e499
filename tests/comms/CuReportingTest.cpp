/*
 * Checks the collection-unit reporting helpers on a scripted device: SetReporting must send one
 * command frame twice, addressed to the remembered unit code, and PollPackets must return only
 * whole packets from what has arrived. PollPackets must also consume every byte it skips, so the
 * line is empty after each poll. The helpers build byte runs by concatenation and make packets of
 * a doubled letter followed by a counting payload.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comms/ScriptedDevice.h"
#include "comms/TestComm.h"
#include "comms/cu/CuReporting.h"

namespace vantor {
namespace {

const test::Bytes kPreamble{0xFF, 0xFF, 0x00, 0x00, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xAA, 0xAA};

// Takes the left side by value so the appended copy can be returned without touching either
// argument.
test::Bytes operator+(test::Bytes a, const test::Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Two letters and `payload` bytes 0x01, 0x02, ...: no byte of it is a packet letter.
test::Bytes packet(char letter, int payload) {
    test::Bytes p{static_cast<std::uint8_t>(letter), static_cast<std::uint8_t>(letter)};
    for (int i = 1; i <= payload; ++i) p.push_back(static_cast<std::uint8_t>(i));
    return p;
}

// PollPackets results are compared as strings, so expected packets are turned into strings byte
// for byte.
std::string text(const test::Bytes& b) {
    return {b.begin(), b.end()};
}

TEST(SetReporting, OnAndOffAreTwoFramesForTheRememberedUnit) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        test::ScriptedDevice cu;
        test::TestComm comm(cu);
        comm.context.rememberedCuCode = 0x1234;
        comm.unit.serialNumber = 0x4321;  // not the code reporting is addressed to
        ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
        SetReporting(comm.session, on);
        const std::uint8_t x = on ? 'C' : 'D';
        const test::Bytes frame{'f', 'f', x, x, 0x12, 0x34, 0x34};
        // Expected: the preamble twice, the frame, two zero bytes, then the frame again. The
        // address bytes are the remembered 0x1234, high byte first, with its low byte repeated, so
        // the serial number 0x4321 must not appear.
        EXPECT_EQ(cu.received, (kPreamble + kPreamble + frame + test::Bytes{0, 0} + frame));
    }
}

TEST(PollPackets, TakesWholePacketsAndSkipsTheRest) {
    struct Case {
        const char* what;
        std::vector<test::Bytes> polls;  // what has arrived by each poll
        std::vector<std::vector<test::Bytes>> packets;
    };
    const test::Bytes newStyle = packet('q', 32);
    const test::Bytes oldStyle = packet('Q', 14);
    const test::Bytes split = packet('q', 32);
    const test::Bytes splitHead(split.begin(), split.begin() + 32);  // 30 payload bytes
    const test::Bytes splitTail(split.begin() + 32, split.end());
    // The cases show the framing: a 'q' pair is taken even at 31 payload bytes, and a 'Q' pair
    // needs at least 12 and is cut after 14. A split packet is lost: its head yields nothing but
    // is consumed, and its tail is skipped at the next poll.
    const Case cases[] = {
        {"a new-style packet", {newStyle}, {{newStyle}}},
        {"a new-style packet one byte short", {packet('q', 31)}, {{packet('q', 31)}}},
        {"a new-style packet split across polls",
         {splitHead, splitTail + oldStyle},
         {{}, {oldStyle}}},
        {"Q and another letter", {test::Bytes{'Q', 'x'} + oldStyle}, {{oldStyle}}},
        {"q and another letter", {test::Bytes{'q', 'Q'} + newStyle}, {{newStyle}}},
        {"an old-style packet of twelve bytes", {packet('Q', 12)}, {{packet('Q', 12)}}},
        {"an old-style packet of eleven bytes", {packet('Q', 11)}, {{}}},
        {"noise and two packets",
         {test::Bytes{0x00, 0x07} + newStyle + oldStyle},
         {{newStyle, oldStyle}}},
        {"a longer packet ends after its payload", {packet('Q', 16)}, {{packet('Q', 14)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedDevice cu;
        test::TestComm comm(cu);
        ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
        for (std::size_t i = 0; i < c.polls.size(); ++i) {
            cu.sendAt(comm.now(), c.polls[i]);
            comm.session.Delay(200);
            std::vector<std::string> expected;
            for (const test::Bytes& p : c.packets[i]) expected.push_back(text(p));
            EXPECT_EQ(PollPackets(comm.session), expected) << "poll " << i;
            EXPECT_EQ(comm.session.ReadByte().result, CommResult::TimedOut);  // nothing left
        }
    }
}

}  // namespace
}  // namespace vantor
