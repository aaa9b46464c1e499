#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Time.h"
#include "comms/cu/SetupCollectionUnit.h"

namespace vantor {
class Clock;
class LoggerGroup;
class User;
}  // namespace vantor

namespace vantor::cli {

// The set-up sheet of the command line: nobody edits it. The first time it is shown
// the set-up file is restored onto the unit read from the device (as "Restore set-up"
// does), then every showing runs the sheet's finish checks with the questions going
// to the user; a set-up that passes starts now. A file that cannot be restored, or
// checks that fail, cancel the sheet.
class CliSetupSheet final : public CuSetupSheet {
public:
    CliSetupSheet(std::string setupFile, bool keepOldData, User& user, const Clock& clock,
                  LoggerGroup* units)
        : setupFile_(std::move(setupFile)),
          keepOldData_(keepOldData),
          user_(user),
          clock_(clock),
          units_(units) {}

    std::optional<Time> Edit(std::string_view title, Logger& unit,
                             SensorGroup& transmitters) override;

    // Whether the file was restored onto the unit.
    bool restored() const { return restored_; }

private:
    std::string setupFile_;
    bool keepOldData_;
    User& user_;
    const Clock& clock_;
    LoggerGroup* units_;
    bool restored_ = false;
};

}  // namespace vantor::cli
