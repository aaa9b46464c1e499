#pragma once

#include <optional>
#include <string>

#include "sensors/UnitType.h"

namespace vantor {

class Logger;
class SensorGroup;
class User;

// A set-up file keeps the settings of a unit to be used again, on the same unit or on
// another one: in the archive format, the unit record, a word `printHours`, a word
// `printoutOption`, and (except for an XB recorder, which has no transmitters) the
// transmitter list record.

// The file kind of a unit's set-up files: "sxb" for an XB recorder, "sxc" for an XC
// recorder, "scu" for a collection unit or a live recording.
std::string SetupFileExtension(UnitType type);

// "Save set-up": writes the file atomically, replacing it. False, after "Cannot save
// file %s", when it cannot be written (an old file stays as it was).
bool SaveSetupFile(const std::string& path, const Logger& unit, const SensorGroup& transmitters,
                   User& user);

// "Restore set-up": the unit takes the settings of the file but keeps its own type,
// model code, connection, serial number and serial prefix; the transmitter list is
// replaced by the file's, every transmitter belonging to the unit. False, after
// "Cannot open file %s" (with the reason when the file is damaged), when the file
// cannot be read whole; unit and list are then unchanged.
bool RestoreSetupFile(const std::string& path, Logger& unit, SensorGroup& transmitters, User& user);

// The kind of unit whose settings the file holds, read from its unit record: a set-up
// restored onto the other kind of recorder would be refused by it. Nothing when the
// unit record cannot be read.
std::optional<UnitType> SetupFileUnitType(const std::string& path);

}  // namespace vantor
