/*
 * Tests ConnectRecorder against a recorder that stays silent unless told to answer. Each try is a
 * callback that logs its time and times out, and a scripted user answers the questions asked. The
 * cases check that six tries are made before the user is asked, that at least four seconds pass
 * between tries, that a yes shows the help and starts six more tries, that an early answer ends
 * the tries, and that a cancel during the rest ends the run.
 */
#include <gtest/gtest.h>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "comms/ScriptedDevice.h"
#include "comms/TestComm.h"
#include "recorders/RecorderConnect.h"

namespace vantor::test {
namespace {

// A recorder that stays silent: every try times out, and each one is counted with the
// time it was made on the line's clock.
struct SilentRecorder {
    explicit SilentRecorder(std::vector<bool> answers) : user(std::move(answers)) {
        comm.unit.unitType = UnitType::XB;
    }

    // With the default of 0 no try ever succeeds, because the first try already makes tries hold
    // one entry.
    CommResult connect(int answerOnTry = 0) {
        EXPECT_EQ(session.OpenLink(), CommResult::Ok);
        return ConnectRecorder(
            session,
            [this, answerOnTry] {
                // Times come from the line's clock, so the gaps between tries can be checked
                // without real waiting.
                tries.push_back(comm.now());
                return static_cast<int>(tries.size()) == answerOnTry ? CommResult::Ok
                                                                     : CommResult::TimedOut;
            },
            [this] { ++continued; });
    }

    ScriptedDevice device;
    TestComm comm{device, UnitType::XB};
    ScriptedUser user;
    // The context shares the line's ports, settings and view, but routes questions and messages to
    // the scripted user.
    CommContext context{comm.ports, comm.settings, user, comm.view};
    PortSession session{context, comm.unit};
    std::vector<Micros> tries;
    int continued = 0;
};

TEST(ConnectRecorderTest, AsksBeforeTheSeventhTryAndEndsWhenTheUserGivesUp) {
    SilentRecorder recorder({false});
    EXPECT_EQ(recorder.connect(), CommResult::NoResponse);
    ASSERT_EQ(recorder.tries.size(), 6u);
    EXPECT_EQ(recorder.user.questions,
              std::vector<std::string>{loadString(str::NotSuccessfulContinue)});
    // Four seconds' rest between tries.
    for (std::size_t i = 1; i < recorder.tries.size(); ++i)
        EXPECT_GE(recorder.tries[i] - recorder.tries[i - 1], Millis(4000));
    EXPECT_EQ(recorder.continued, 0);
    EXPECT_TRUE(recorder.user.messages.empty());
}

TEST(ConnectRecorderTest, GoingOnShowsTheHelpAndCountsAgain) {
    SilentRecorder recorder({true, false});
    EXPECT_EQ(recorder.connect(), CommResult::NoResponse);
    // The first question is answered yes, which starts a second round of six tries; the second
    // question is answered no, ending the run.
    EXPECT_EQ(recorder.tries.size(), 12u);
    EXPECT_EQ(recorder.user.questions.size(), 2u);
    EXPECT_EQ(recorder.user.messages,
              std::vector<std::string>{loadString(str::RecorderConnectHelp)});
    EXPECT_EQ(recorder.continued, 1);
}

TEST(ConnectRecorderTest, ARecorderThatAnswersEndsTheTriesWithoutAQuestion) {
    SilentRecorder recorder({false});
    EXPECT_EQ(recorder.connect(3), CommResult::Ok);
    EXPECT_EQ(recorder.tries.size(), 3u);
    EXPECT_TRUE(recorder.user.questions.empty());
}

TEST(ConnectRecorderTest, CancelDuringTheRestEndsWithTheCancelCode) {
    SilentRecorder recorder({true});
    // The cancel arrives on the third poll, during the rest, so no more than one try is made.
    recorder.comm.view.cancelAtPoll = 3;
    EXPECT_EQ(recorder.connect(), CommResult::Cancelled);
    EXPECT_LE(recorder.tries.size(), 1u);
}

}  // namespace
}  // namespace vantor::test
