#pragma once

#include <cstdint>
#include <span>

namespace vantor {

class Logger;

// Where an XC recorder's readings lie in its memory. The memory is addressed from 0;
// the settings come first and the readings follow from the data start. The reader
// asks for the readings as blocks 1, 2, ... of 256 bytes, whatever the data start.
//
// Models by their model character:
//   20             2 KB memory, 48 bytes of settings, 2000 readings from address 48
//   40..42 (")")   4 KB memory, a 256-byte settings page, readings from 256 to 4094
//   80..82 ("Q")   8 KB memory, a 256-byte settings page, readings from 256 to 8190
// Any other character is taken as a 2 KB recorder.

// The data start of the unit's model (its `modelByte`).
int XcDataStart(const Logger& unit);
int XcDataStartOfModel(int modelCharacter);

// How many readings the recorder holds, from its settings block: in overwrite mode
// (bit 2 of position 13) the whole data area of the model, otherwise the end address
// at positions 11-12 less the data start. Never below 0.
int XcDataSize(std::span<const std::uint8_t> settings, const Logger& unit);

}  // namespace vantor
