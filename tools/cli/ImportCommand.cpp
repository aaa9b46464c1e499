#include "CliCommand.h"

namespace vantor::cli {

int runImportCommand(const GlobalOptions&, const std::vector<std::string>&) {
    return usageError("import is not available yet");
}

}  // namespace vantor::cli
