#pragma once

#include "comms/CommResult.h"

namespace vantor {

class PortSession;

// Wakes an XB recorder on the session's port: a long run of 0x55 for the recorder to
// find the bit rate, then E0 x 15, AA AA. Ok, or the cancel code.
CommResult RecorderWake(PortSession& session);

}  // namespace vantor
