#pragma once

#include "comms/CommResult.h"

namespace vantor {

class PortSession;
class PrinterLines;

// "&Start" listens until stopped; "&Pulse" until the first line has been printed.
enum class PrinterListenMode { Continuous, Pulse };

// The PC standing in for a unit's printer: it listens on the session's port and hands
// every byte to the printer lines. A backend on a port session: the session's waits
// keep the window responsive, so Stop() and the session's cancel act between bytes.
class PrinterListener {
public:
    PrinterListener(PortSession& session, PrinterLines& lines) : session_(session), lines_(lines) {}

    // Opens the port (OpenLink(0, 0); "Cannot open Comport" when it cannot, and the
    // open's result is returned), raises RTS then DTR for a continuous listen, empties
    // both queues and listens until Stop(), the session's cancel or, for a pulse, the
    // first line. The break condition is then cleared and the port closed. Ok when
    // stopped or when the pulse's line came; the cancel code when cancelled; Failed
    // when the port went from under the listener.
    CommResult Listen(PrinterListenMode mode);

    // Ends the listening after the wait in progress; called from what the wait lets
    // run (the window's Stop button, a line handler that has seen enough).
    void Stop() { listening_ = false; }
    bool listening() const { return listening_; }

    // The longest wait for one byte.
    static constexpr int kByteWaitMs = 100;

private:
    void stopListening();

    PortSession& session_;
    PrinterLines& lines_;
    bool listening_ = false;
};

}  // namespace vantor
