#include "recorders/RecorderConnect.h"

#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "comms/PortSession.h"

namespace vantor {

namespace {

constexpr int kRetryPauseMs = 4000;
// The user is asked before this try.
constexpr int kTriesBeforeAsking = 7;

}  // namespace

CommResult ConnectRecorder(PortSession& session, const RecorderWakeAttempt& attempt,
                           const std::function<void()>& onContinue) {
    int tries = 0;
    for (;;) {
        if (session.cancelled()) return session.cancelCode();
        const CommResult answered = attempt();
        if (answered == CommResult::Ok) return CommResult::Ok;
        if (session.cancelled()) return session.cancelCode();
        if (answered != CommResult::TimedOut) return answered;

        // The recorder may still be waking: it is given a rest before the next try.
        session.Delay(kRetryPauseMs);
        if (session.cancelled()) return session.cancelCode();
        if (++tries < kTriesBeforeAsking - 1) continue;
        if (!session.user().askYesNo(loadString(str::NotSuccessfulContinue)))
            return CommResult::NoResponse;
        session.user().message(loadString(str::RecorderConnectHelp));
        if (onContinue) onContinue();
        tries = 0;
    }
}

}  // namespace vantor
