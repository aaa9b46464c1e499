#include "CliCommand.h"

namespace vantor::cli {

int runMergeCommand(const GlobalOptions&, const std::vector<std::string>&) {
    return usageError("merge is not available yet");
}

}  // namespace vantor::cli
