// vantor-cli import FILE --out OUT [--yes]: imports an older recorder file (".xa" as
// a collection unit's, ".xc" and ".vt1" as an XC recorder's) into a new recording
// and saves it to OUT as a recording file.

#include <cstdio>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "CliDocument.h"
#include "CliUser.h"
#include "base/Clock.h"
#include "base/Text.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"
#include "model/RecorderImport.h"

namespace vantor::cli {

namespace {

struct ImportOptions {
    std::string path;
    std::string outPath;
    bool yes = false;
};

// The usage error, or "" when the arguments are good.
std::string parseImport(const std::vector<std::string>& args, ImportOptions& options) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || !isOption(arg)) {
            if (!options.path.empty()) return "import takes one file";
            options.path = arg;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--out") {
            if (i + 1 == args.size() || args[i + 1].empty()) return "import: --out needs a file";
            if (!options.outPath.empty()) return "import: --out given twice";
            options.outPath = args[++i];
        } else if (arg == "--yes") {
            options.yes = true;
        } else {
            return "import: unknown option '" + arg + "'";
        }
    }
    if (options.path.empty()) return "import needs a file";
    if (options.outPath.empty()) return "import needs --out OUT";
    if (recorderUnitType(options.path) == UnitType::None) {
        return "import: '" + options.path + "' is not a recorder file (.xa, .xc or .vt1)";
    }
    return "";
}

}  // namespace

int runImportCommand(const GlobalOptions&, const std::vector<std::string>& args) {
    ImportOptions options;
    if (const std::string problem = parseImport(args, options); !problem.empty()) {
        return usageError(problem);
    }
    CliUser user(options.yes);
    const SystemClock clock;
    Logdata doc(clock, user);
    std::string error;
    if (!importRecorderFile(doc, options.path, recorderUnitType(options.path), error)) {
        return fileError(options.path, error);
    }
    const OutputFile output = outputFile(options.outPath, options.outPath);
    return reportSaved(output, saveDocumentFile(doc, options.outPath));
}

}  // namespace vantor::cli
