#include "CliCommand.h"

namespace vantor::cli {

const std::vector<CliCommand>& cliCommands() {
    static const std::vector<CliCommand> commands = {
        {"settings", "", "print the version and the effective settings", runSettingsCommand},
        {"info", "FILE [--json] [--codes]", "describe a recording (.vtd); --yes answers Yes",
         runInfoCommand},
        {"export", "FILE --vtd OUT", "Save as / Export a recording; --yes answers Yes",
         runExportCommand},
    };
    return commands;
}

}  // namespace vantor::cli
