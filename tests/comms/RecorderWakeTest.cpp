/*
 * Checks RecorderWake on an XB recorder over an opened scripted link: the exact byte run it sends,
 * the status text it shows, the break being off afterwards, and that a cancel stops the run where
 * it stands.
 */
#include <gtest/gtest.h>

#include "comms/RecorderWake.h"
#include "comms/ScriptedDevice.h"
#include "comms/TestComm.h"

namespace vantor {
namespace {

using test::Bytes;
using test::ScriptedDevice;
using test::TestComm;

TEST(RecorderWake, SendsTheWakeUpRunToAnXbRecorder) {
    ScriptedDevice recorder;
    TestComm comm(recorder, UnitType::XB);
    ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);

    EXPECT_EQ(RecorderWake(comm.session), CommResult::Ok);
    // Every byte is compared in order, so one byte more or less in any part of the run fails.
    Bytes expected(1199, 0x55);
    expected.insert(expected.end(), 15, 0xE0);
    expected.insert(expected.end(), {0xAA, 0xAA});
    EXPECT_EQ(recorder.received, expected);
    EXPECT_EQ(comm.view.item(kItemStatus), "Trying to connect....");
    EXPECT_FALSE(recorder.line().breakOn);
}

TEST(RecorderWake, StopsWhenCancelled) {
    const struct {
        const char* name;
        bool before;  // cancelled before it starts, else during the run
        std::size_t heard;
    } cases[] = {{"before", true, 0}, {"during", false, 100}};  // a poll after each byte
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice recorder;
        TestComm comm(recorder, UnitType::XB);
        ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
        // A cancel code already set on the session stops the wake before its first byte.
        if (c.before)
            comm.session.setCancelCode(CommResult::Cancelled);
        else
            comm.view.cancelAtPoll = comm.view.polls + 100;

        EXPECT_EQ(RecorderWake(comm.session), CommResult::Cancelled);
        EXPECT_EQ(recorder.received.size(), c.heard);
    }
}

}  // namespace
}  // namespace vantor
