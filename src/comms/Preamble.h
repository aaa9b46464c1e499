#pragma once

#include "comms/CommResult.h"

namespace vantor {

class PortSession;

// The wake-up preamble the PC sends before every command and acknowledgement, and the
// sync pattern a unit sends before every answer: the framing shared by the collection
// unit, the cable recorders and a unit behind a modem.

// Recorders get four wake bytes, each sent at once; any other unit the preamble
// (four times over on a radio link). `longForm` is passed by callers; the bytes are
// the same.
void SendPreamble(PortSession& session, bool longForm = false);

// Flushes what is queued, readies the lines and looks for the sync pattern.
// wait 0: Ok at once; wait < 0: a budget of -wait ms; wait > 0: the budget of the
// link kind (500 ms radio, 2000 ms modem, 200 ms otherwise). Ok when the pattern came,
// TimedOut when the budget ran out, or the cancel code.
CommResult SyncWithUnit(PortSession& session, int wait);

}  // namespace vantor
