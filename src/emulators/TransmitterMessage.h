#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sensors/SensorTypes.h"

namespace vantor {

// A radio transmitter within reach of a collection unit, described by what the PC
// makes of its messages.
//
// The serial number is the one the PC shows for it: a new-style transmitter is
// a.b.c with a its kind (byte d is the type, filled in by the PC); an old-style one
// is 1.b.c.d with b its kind, whose old-style type must be the type given. The value
// is in the type's resolution (tenths of a degree, hundredths for PT100 and
// infrared, counts for counters and repeaters); the message carries the reading
// nearest to it.
struct RadioTransmitter {
    std::uint32_t serial = 0;
    SensorType type = SensorType::InternalMinus40;
    int value = 0;
    bool oldStyle = false;
    int repeaters = 0;       // heard through this many repeaters: path byte 1 + repeaters
    bool repeatBit = false;  // bit 7 of the path byte
};

// What keeps a transmitter from being sent as described; empty when nothing does.
// New style: types 1 to 9 (1 and 4 as the internal sensor, the others as a probe),
// counters (kind 20..99), doors, repeaters (kind below 20), PT100 (kind 100 and
// above, not 110 or 200) and infrared (kind 110). Old style: the types of the
// old-style kinds.
std::string validateTransmitter(const RadioTransmitter& transmitter);

// The packet a collection unit forwards for one message of the transmitter: "q" "q"
// and 32 bytes (new style: the 18 message bytes, then zeros) or "Q" "Q" and 14 bytes
// (old style: the 12 message bytes, then zeros), every message byte bit-reversed as
// the radio carries it. `spoilChecksum` sends a checksum one too high.
std::vector<std::uint8_t> transmitterMessage(const RadioTransmitter& transmitter,
                                             bool spoilChecksum = false);

// The packet of an alarm call: "q" "q", five "9", the CU code high and low twice,
// the alarm kind twice, then zeros to the 32 bytes of a new-style packet.
std::vector<std::uint8_t> alarmCallPacket(int code, int kind);

// A byte with its bit order reversed (bit 0 becomes bit 7), as the radio carries it.
std::uint8_t reversedBits(std::uint8_t v);

}  // namespace vantor
