#pragma once

#include <cstdint>
#include <string>

#include "sensors/UnitType.h"

namespace vantor {

class ArchiveReader;
class Logdata;
class Logger;
class User;

// Files written by the older recorder software, read with the document archive's
// primitives and never written: XC recorder files (".xc", ".vt1") and XA files of a
// collection unit (".xa"). A file is a unit part (identity, interval, channel
// entries, texts) followed by a data part (tagged times, the readings ended by an end
// marker, a few display words). The unit type the caller sets picks the layout: 2
// (XC) reads one byte per reading, any other (32 for ".xa") two bytes high first.

// Format words of an XA unit part; any other value is the basic layout.
inline constexpr std::uint16_t kXaFormatExtended = 0x2222;       // serials and delays follow
inline constexpr std::uint16_t kXaFormatExtendedPhone = 0x2223;  // and the unit's phone number

// What ReadLegacyUnit found at the start of the file.
struct LegacyUnitPart {
    bool fileEmpty = false;
    // Bytes taken from the archive but not part of a unit part: an XC file without
    // the "VT1" signature is a data part only, and it begins with these bytes.
    std::string unusedBytes;
};

// Reads the unit part into `unit`, whose unitType is set. The first five bytes are
// looked at first: an XC unit part has "VT1" among them; without it nothing is read
// and the bytes are handed back. Otherwise exactly the unit part is taken from the
// archive. A model word that no XC recorder has gives "File error" and reading goes
// on. Throws ArchiveError when the file ends inside the unit part.
//
// (A free function rather than a Logger member, to keep the unit descriptor's own
// files free of the older formats.)
LegacyUnitPart ReadLegacyUnit(Logger& unit, ArchiveReader& archive, User& user);

// Reads a whole recorder file into a freshly created, empty document whose unit's
// unitType is set: unit, channels, readings; then the time base, statistics and the
// alarm list are rebuilt. An empty file leaves the document as it was.
//
// A file that ends early throws ArchiveError whose text names where it ended; the
// document then holds what was read so far, ended and counted as a whole recording.
void ImportRecorderFile(Logdata& doc, ArchiveReader& archive);

// The unit type a recorder file is imported as, by its extension (any case): the
// collection unit for ".xa", XC for ".xc" and ".vt1", None for anything else.
UnitType recorderUnitType(const std::string& path);

// Opens the file and imports it into `doc` (reset first) as the given unit type;
// the document takes the file's name as its title. Returns false with the cause in
// `error` (the caller shows it with the path); the document then holds whatever was
// read before the failure.
bool importRecorderFile(Logdata& doc, const std::string& path, UnitType unitType,
                        std::string& error);

}  // namespace vantor
