#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/Time.h"
#include "comms/CommResult.h"

namespace vantor {
class Logdata;
class PortSession;
struct DocumentEnvironment;
}  // namespace vantor

namespace vantor::cli {

struct LiveOutcome {
    bool started = false;  // the unit reports and the recording was saved first
    bool saved = false;    // the last save, at the end, went through
    int records = 0;
};

// A live PC recording into `doc` for `seconds` of the link's clock, through the
// collection unit on the session's port. The recording starts as "Start Live PC"
// starts it (`chooseStart` is the set-up sheet; nothing gives up), with the unit
// found and told to report, and is saved at once to `env`'s data folder under its
// title. Then the packets the unit forwards are polled every 1500 ms and fed to the
// recording, which appends (and saves) one record per interval on the document's
// clock. At the end, a cancel included, reporting is switched off, the port closed
// and the recording saved once more, atomically as every live save.
LiveOutcome RunLiveRecording(PortSession& session, Logdata& doc, int seconds,
                             const std::function<std::optional<Time>(Logdata&)>& chooseStart,
                             const DocumentEnvironment& env);

}  // namespace vantor::cli
