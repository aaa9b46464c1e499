#pragma once

#include <string>
#include <vector>

namespace vantor {

class PortSession;

// How often the packets a reporting unit forwards are collected from the port.
inline constexpr int kPacketPollMs = 1500;

// Live reporting: a collection unit told to report forwards every transmitter message
// it hears over the link as a short packet, until it is told to stop. The transmitter
// search, live recording and the alarm calls of the automatic window are built on it.

// The reporting command, addressed to the CU code remembered from the last
// conversation: "f" "f" X X, the code, 0x00 0x00, "f" "f" X X, the code again, with
// X "C" to switch reporting on and "D" to switch it off.
void SetReporting(PortSession& session, bool on);

// The packets waiting in the receive ring, each whole from its two letters: "q" "q"
// with at least 31 of its 32 bytes (a new-style message or an alarm call) or "Q" "Q"
// with at least 12 of its 14. Other bytes are skipped, and what is left in the ring
// afterwards is dropped: a packet split across two polls is lost, and its tail does
// not start with the two letters.
std::vector<std::string> PollPackets(PortSession& session);

}  // namespace vantor
