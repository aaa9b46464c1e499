#pragma once

#include <string>

namespace vantor {

class Logger;
class User;

// The demonstration set-up of a recorder (a set-up file as "Save set-up" writes it:
// the unit record, printHours and printoutOption) loaded whole into `unit`, identity
// included: in demonstration mode the sheet shows the recorder the file was saved
// from. False, after "Cannot open file %s", when the file is missing or cannot be
// read; the unit is then unchanged.
bool LoadDemonstrationSetup(const std::string& path, Logger& unit, User& user);

}  // namespace vantor
