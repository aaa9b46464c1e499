#pragma once

#include <functional>

#include "comms/CommResult.h"

namespace vantor {

class PortSession;

// One try at reaching a cable recorder: the wake-up and the wait for the recorder's
// sync. Ok when the recorder answered, TimedOut when it did not, or the cancel code.
using RecorderWakeAttempt = std::function<CommResult()>;

// Reaching a cable recorder, XB or XC alike. A recorder that does not answer is tried
// again after four seconds; before the seventh try the user is asked "Not successful.
// Continue trying?". Yes shows how to connect the recorder and starts the count again
// (after `onContinue`); No ends the attempt with NoResponse. Ok once the recorder
// answered, or the cancel code.
CommResult ConnectRecorder(PortSession& session, const RecorderWakeAttempt& attempt,
                           const std::function<void()>& onContinue = {});

}  // namespace vantor
