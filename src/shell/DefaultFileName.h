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

}  // namespace vantor
