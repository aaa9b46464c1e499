// vantor-cli average FILE --period SECONDS --out OUT [--yes]: opens a recording,
// averages its readings to the period (as "Average Readings" does) and saves the
// result by "Save as / Export" with the document filter.

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "CliDocument.h"
#include "CliUser.h"
#include "base/Clock.h"
#include "base/Text.h"
#include "model/AverageRecords.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"

namespace vantor::cli {

namespace {

// The recording file keeps the interval as a 16-bit word.
constexpr long long kLongestPeriod = 65535;

struct AverageOptions {
    std::string path;
    std::string outPath;
    int period = 0;
    bool yes = false;
};

// The period in seconds, or 0 when the text is not a whole number 1..65535.
int parsePeriod(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || value < 1 || value > kLongestPeriod) return 0;
    return static_cast<int>(value);
}

// The usage error, or "" when the arguments are good.
std::string parseAverage(const std::vector<std::string>& args, AverageOptions& options) {
    bool periodGiven = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || !isOption(arg)) {
            if (!options.path.empty()) return "average takes one file";
            options.path = arg;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--out" || arg == "--period") {
            if (i + 1 == args.size() || args[i + 1].empty())
                return "average: " + arg + " needs a value";
            const std::string& value = args[++i];
            if (arg == "--out") {
                if (!options.outPath.empty()) return "average: --out given twice";
                options.outPath = value;
            } else {
                if (periodGiven) return "average: --period given twice";
                periodGiven = true;
                options.period = parsePeriod(value);
                if (options.period == 0) {
                    return "average: the period must be a whole number of seconds, 1 to 65535";
                }
            }
        } else if (arg == "--yes") {
            options.yes = true;
        } else {
            return "average: unknown option '" + arg + "'";
        }
    }
    if (options.path.empty()) return "average needs a file";
    if (!periodGiven) return "average needs --period SECONDS";
    if (options.outPath.empty()) return "average needs --out OUT";
    return "";
}

}  // namespace

int runAverageCommand(const GlobalOptions&, const std::vector<std::string>& args) {
    AverageOptions options;
    if (const std::string problem = parseAverage(args, options); !problem.empty()) {
        return usageError(problem);
    }
    CliUser user(options.yes);
    const SystemClock clock;
    Logdata doc(clock, user);
    if (!loadRecording(doc, options.path)) return kExitFailure;
    if (!AverageRecords(doc, options.period)) {
        std::fprintf(stderr,
                     "vantor-cli: average: a period of %d s is shorter than the recording's "
                     "interval of %d s\n",
                     options.period, doc.unit.interval);
        return kExitFailure;
    }
    const OutputFile output =
        outputFile(options.outPath, pathWithFileKind(options.outPath, kDocumentExtension));
    return reportSaved(output, !exportDocumentFile(doc, options.outPath).empty());
}

}  // namespace vantor::cli
