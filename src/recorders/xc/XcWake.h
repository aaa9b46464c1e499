#pragma once

#include "comms/CommResult.h"

namespace vantor {

class PortSession;

// Waking an XC recorder and finding its answer. Unlike the XB, the XC is woken with
// a longer run of 0x55 and a run of 0xF0, and it answers a request with AA bytes
// followed by one byte of its own rather than the F0 F0 AA AA pattern:
//   PC  55 x 1999 (a pace unit apart)  (10 units)  F0 x 20  AA AA
//   XC  AA AA .. AA  b                       the sync: b is the first other byte

// "Trying to connect....", then the wake-up. Ok, or the cancel code.
CommResult XcWake(PortSession& session);

// Discards input, waits up to 300 ms for 0xAA, skips further 0xAA bytes and gives
// the first other byte; TimedOut when none came, or the cancel code.
ByteResult XcSync(PortSession& session);

}  // namespace vantor
