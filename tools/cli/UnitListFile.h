#pragma once

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "model/LoggerGroup.h"

namespace vantor::cli {

// Loads the collection-unit list of `appDirectory` into `units`. A list that cannot be
// read is named with the reason on stderr and false returned: the caller then leaves
// the file as it is rather than replacing it with what it learns.
inline bool loadUnitList(LoggerGroup& units, const std::string& appDirectory) {
    try {
        units.Load();
        return true;
    } catch (const std::exception& e) {
        std::fprintf(
            stderr, "vantor-cli: %s: %s\n",
            (std::filesystem::path(appDirectory) / LoggerGroup::kFileName).string().c_str(),
            e.what());
        return false;
    }
}

}  // namespace vantor::cli
