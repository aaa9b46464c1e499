#pragma once

#include <string>

#include "base/Time.h"
#include "sensors/UnitType.h"

namespace vantor {

// What the file-naming rule needs of a unit.
struct FileNameSource {
    std::string serialText;
    std::string projectName;
    std::string operatorName;
    UnitType unitType = UnitType::None;
};

// Appends the default name of a recording's file to `text` by the "FileName Type"
// rule 0..6 (any other value names by serial number); dates are those of `now`.
void DefaultFileName(std::string& text, const FileNameSource& unit, int fileNameType, Time now);

// A default name never replaces a recording already saved under it: the first of
// "<stem>.<kind>", "<stem> #1.<kind>", ... "<stem> #999.<kind>" that does not exist
// is created (empty, so that nobody else takes it) and its path given back, with
// `claimed` true. When none can be created (a missing folder, say), "<stem>.<kind>"
// is given back with `claimed` false: the save that follows tells why it fails.
std::string ClaimFreeFileName(const std::string& stem, const std::string& kind, bool& claimed);

}  // namespace vantor
