// vantor-cli merge --out OUT IN... [--yes]: merges the recordings, in the order
// given, into a new empty recording and saves it by "Save as / Export" with the
// document filter. Questions (a shorter interval to average) are answered No, or Yes
// with --yes.

#include <cstdio>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "CliDocument.h"
#include "CliUser.h"
#include "base/Clock.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"
#include "model/Merge.h"

namespace vantor::cli {

namespace {

struct MergeOptions {
    std::string outPath;
    std::vector<std::string> inputs;
    bool yes = false;
};

// The usage error, or "" when the arguments are good.
std::string parseMerge(const std::vector<std::string>& args, MergeOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--out") {
            if (i + 1 == args.size() || args[i + 1].empty()) return "merge: --out needs a file";
            if (!options.outPath.empty()) return "merge: --out given twice";
            options.outPath = args[++i];
        } else if (arg == "--yes") {
            options.yes = true;
        } else if (arg.starts_with("-") && arg != "-") {
            return "merge: unknown option '" + arg + "'";
        } else {
            options.inputs.push_back(arg);
        }
    }
    if (options.outPath.empty()) return "merge needs --out OUT";
    if (options.inputs.empty()) return "merge needs at least one file to merge";
    return "";
}

}  // namespace

int runMergeCommand(const GlobalOptions&, const std::vector<std::string>& args) {
    MergeOptions options;
    if (const std::string problem = parseMerge(args, options); !problem.empty()) {
        return usageError(problem);
    }
    CliUser user(options.yes);
    const SystemClock clock;
    Logdata doc(clock, user);  // a new, empty recording
    if (MergeFiles(doc, options.inputs, user) == 0) {
        std::fprintf(stderr, "vantor-cli: merge: no file could be merged\n");
        return kExitFailure;
    }
    const std::string written = exportDocumentFile(doc, options.outPath);
    return reportSaved(written, options.outPath);
}

}  // namespace vantor::cli
