#include "CliCommand.h"

namespace vantor::cli {

const std::vector<CliCommand>& cliCommands() {
    static const std::vector<CliCommand> commands = {
        {"settings", "", "print the version and the effective settings", runSettingsCommand},
    };
    return commands;
}

}  // namespace vantor::cli
