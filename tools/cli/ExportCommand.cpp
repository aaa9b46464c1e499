// vantor-cli export FILE --vtd OUT [--yes]: opens a recording as the program does and
// writes it again by "Save as / Export" with the document filter.

#include <cstdio>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "CliUser.h"
#include "base/Clock.h"
#include "base/Text.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"

namespace vantor::cli {

namespace {

struct ExportOptions {
    std::string path;
    std::string vtdPath;
    bool yes = false;
};

// The usage error, or "" when the arguments are good.
std::string parseExport(const std::vector<std::string>& args, ExportOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--vtd") {
            if (i + 1 == args.size() || args[i + 1].empty()) return "export: --vtd needs a file";
            if (!options.vtdPath.empty()) return "export: --vtd given twice";
            options.vtdPath = args[++i];
        } else if (arg == "--yes") {
            options.yes = true;
        } else if (arg.starts_with("-") && arg != "-") {
            return "export: unknown option '" + arg + "'";
        } else if (options.path.empty()) {
            options.path = arg;
        } else {
            return "export takes one file";
        }
    }
    if (options.path.empty()) return "export needs a file";
    if (options.vtdPath.empty()) return "export needs --vtd OUT";
    return "";
}

}  // namespace

int runExportCommand(const GlobalOptions&, const std::vector<std::string>& args) {
    ExportOptions options;
    if (const std::string problem = parseExport(args, options); !problem.empty()) {
        return usageError(problem);
    }
    CliUser user(options.yes);
    const SystemClock clock;
    Logdata doc(clock, user);
    std::string error;
    if (!loadDocumentFile(doc, options.path, error)) {
        std::fprintf(stderr, "vantor-cli: %s: %s\n", options.path.c_str(), latin1ToUtf8(error).c_str());
        return kExitFailure;
    }
    const std::string written = exportDocumentFile(doc, options.vtdPath);
    if (written.empty()) {
        std::fprintf(stderr, "vantor-cli: %s: not saved\n", options.vtdPath.c_str());
        return kExitFailure;
    }
    std::printf("%s\n", written.c_str());
    return kExitOk;
}

}  // namespace vantor::cli
