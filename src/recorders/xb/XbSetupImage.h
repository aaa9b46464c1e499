#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Time.h"

namespace vantor {

class Logger;

// What a set-up sends to an XB recorder after 0x22: the two option bytes, the 256-byte
// settings image (block 0 as a read finds it), the printer-string image when the
// printout option is set, and the conversion tables when the channel types changed.
struct XbSetupImages {
    std::array<std::uint8_t, 2> options{};
    std::vector<std::uint8_t> settings;
    std::vector<std::uint8_t> printer;  // empty without the printout option
    std::vector<std::uint8_t> tables;   // empty unless the types changed
    // Not 0: the string id of why the set-up cannot be sent ("Too many printer
    // strings!", "Setup strings too long!", "Printer strings too long!").
    int refusal = 0;
};

// The unit (as the set-up sheet left it: its first three channels internal, external,
// door) into what is sent. `setupTime` and `recordingStart` are local times.
XbSetupImages BuildXbSetup(const Logger& unit, Time setupTime, Time recordingStart,
                           bool typesChanged, bool calibrationPending);

// The parts built one by one.
// The texts into a table of positions at `tablePosition` and the texts from
// `textPosition`, each ended by a zero byte; `image` must be large enough. The refusal
// string id, or 0.
int PlaceXbStrings(std::vector<std::uint8_t>& image, const std::vector<std::string>& texts,
                   int tablePosition, int textPosition, int maxEntries, int maxBytes, int tooLong);
std::vector<std::uint8_t> XbPrinterImage(int& refusal);
std::vector<std::uint8_t> XbConversionTables(const Logger& unit);

}  // namespace vantor
