/*
 * Builds the default name for a recording's file and reserves a free path on disk under that name.
 * DefaultFileName only appends name text chosen by the naming type. ClaimFreeFileName then tries
 * numbered variants of a stem and creates the first that does not exist yet, so two saves cannot
 * take the same name.
 */
#include "shell/DefaultFileName.h"

#include <cstdio>

#include "base/LocalTime.h"
#include "base/Text.h"

namespace vantor {

namespace {

constexpr int kMostSuffixes = 999;  // " #1" .. " #999" are tried

// Creates the file only when nothing of that name exists yet.
bool createNewFile(const std::string& path) {
    // The "x" flag (C11 exclusive mode) makes fopen fail when the path already exists, so the
    // check and the creation are one call. The file is closed at once and left empty.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

}  // namespace

void DefaultFileName(std::string& text, const FileNameSource& unit, int fileNameType, Time now) {
    switch (fileNameType) {
        case 1:
            // An XB recorder keeps its name in the operator text.
            text += unit.unitType == UnitType::XB ? unit.operatorName : unit.projectName;
            break;
        case 2:
            text += unit.operatorName;
            break;
        case 3:
            text += formatLocalTime("%Y%b%d", now);
            break;
        case 4:
            text += unit.projectName + "," + formatLocalTime("%Y%b%d", now);
            break;
        case 5:
            text += unit.serialText + "," + formatLocalTime("%Y%b%d", now);
            break;
        case 6:
            text += unit.projectName + "," + formatLocalTime("%Y%b", now);
            break;
        default:
            text += unit.serialText;
            break;
    }
}

std::string ClaimFreeFileName(const std::string& stem, const std::string& kind, bool& claimed) {
    // n = 0 tries the bare stem. For example, stem "Site" and kind "vtd" try "Site.vtd", then
    // "Site #1.vtd", and so on up to "Site #999.vtd": 1000 attempts in all.
    for (int n = 0; n <= kMostSuffixes; ++n) {
        const std::string path = stem + (n == 0 ? "" : format(" #%d", n)) + "." + kind;
        if (createNewFile(path)) {
            claimed = true;
            return path;
        }
    }
    claimed = false;
    return stem + "." + kind;
}

}  // namespace vantor
