#include "CliSetupSheet.h"

#include "base/Clock.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/Logger.h"
#include "model/SetupFile.h"
#include "model/SetupFinish.h"

namespace vantor::cli {

std::optional<Time> CliSetupSheet::Edit(std::string_view, Logger& unit, SensorGroup& transmitters) {
    if (!restored_) {
        if (!RestoreSetupFile(setupFile_, unit, transmitters, user_)) return std::nullopt;
        restored_ = true;
        unit.keepOldData = keepOldData_ ? 1 : 0;
    }
    SetupFinishHooks hooks;
    hooks.units = units_;
    // There is no file dialog here to name the copy; the set-up file given holds it.
    hooks.saveSetup = [this] {
        user_.message(formatString(str::SetupNotSavedAgain, {setupFile_}));
    };
    if (!SetupFinish(unit, transmitters, user_, hooks)) return std::nullopt;
    return clock_.now();
}

}  // namespace vantor::cli
