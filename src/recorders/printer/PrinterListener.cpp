/*
 * Listen opens the port, empties both queues and waits for bytes 100 ms at a time, handing each
 * byte to the printer lines. After every wait it checks the session's cancel and whether the link
 * has gone, and a Stop() takes effect once the wait returns. Every exit after a successful open
 * goes through stopListening.
 */
#include "recorders/printer/PrinterListener.h"

#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "comms/PortSession.h"
#include "recorders/printer/PrinterLines.h"

namespace vantor {

CommResult PrinterListener::Listen(PrinterListenMode mode) {
    if (const CommResult opened = session_.OpenLink(false, false); opened != CommResult::Ok) {
        session_.user().message(loadString(str::CannotOpenComport));
        return opened;
    }
    if (mode == PrinterListenMode::Continuous) {
        session_.SetRts(true);
        session_.SetDtr(true);
    }
    session_.PurgeRx();
    session_.PurgeTx();
    listening_ = true;
    lines_.restart();

    CommResult result = CommResult::Ok;
    while (listening_) {
        const ByteResult c = session_.WaitByte(kByteWaitMs, 0);
        if (session_.cancelled()) {
            result = session_.cancelCode();
            break;
        }
        if (session_.link() == nullptr) {
            result = CommResult::Failed;
            break;
        }
        // A wait that timed out brings no byte, so the loop just waits again.
        if (!c.ok()) continue;
        const bool lineEnded = lines_.take(static_cast<std::uint8_t>(c.value));
        if (lineEnded && mode == PrinterListenMode::Pulse) break;
    }
    stopListening();
    return result;
}

void PrinterListener::stopListening() {
    listening_ = false;
    session_.ClearBreak();
    session_.ClosePort(true);
}

}  // namespace vantor
