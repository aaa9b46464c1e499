#include "shell/DefaultFileName.h"

#include "base/LocalTime.h"

namespace vantor {

void DefaultFileName(std::string& text, const FileNameSource& unit, int fileNameType, Time now) {
    switch (fileNameType) {
        case 1:
            // An XB recorder keeps its name in the operator text.
            text += unit.unitType == UnitType::XB ? unit.operatorName : unit.projectName;
            break;
        case 2: text += unit.operatorName; break;
        case 3: text += formatLocalTime("%Y%b%d", now); break;
        case 4: text += unit.projectName + "," + formatLocalTime("%Y%b%d", now); break;
        case 5: text += unit.serialText + "," + formatLocalTime("%Y%b%d", now); break;
        case 6: text += unit.projectName + "," + formatLocalTime("%Y%b", now); break;
        default: text += unit.serialText; break;
    }
}

}  // namespace vantor
