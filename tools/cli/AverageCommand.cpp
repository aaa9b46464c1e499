#include "CliCommand.h"

namespace vantor::cli {

int runAverageCommand(const GlobalOptions&, const std::vector<std::string>&) {
    return usageError("average is not available yet");
}

}  // namespace vantor::cli
