#include "CliCommand.h"

namespace vantor::cli {

int runArchiveCommand(const GlobalOptions&, const std::vector<std::string>&) {
    return usageError("archive is not available yet");
}

}  // namespace vantor::cli
