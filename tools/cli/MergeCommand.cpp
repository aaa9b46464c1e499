// vantor-cli merge --out OUT IN... [--yes]: merges the recordings, in the order
// given, into a new empty recording and saves it by "Save as / Export" with the
// document filter. Questions (a shorter interval to average) are answered No, or Yes
// with --yes.

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CliCommand.h"
#include "CliDocument.h"
#include "CliUser.h"
#include "base/Clock.h"
#include "base/Text.h"
#include "base/User.h"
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
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || !isOption(arg)) {
            options.inputs.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--out") {
            if (i + 1 == args.size() || args[i + 1].empty()) return "merge: --out needs a file";
            if (!options.outPath.empty()) return "merge: --out given twice";
            options.outPath = args[++i];
        } else if (arg == "--yes") {
            options.yes = true;
        } else {
            return "merge: unknown option '" + arg + "'";
        }
    }
    if (options.outPath.empty()) return "merge needs --out OUT";
    if (options.inputs.empty()) return "merge needs at least one file to merge";
    return "";
}

// The terminal's user, remembering the last thing told or asked: when a file is left
// out, that is why.
class NotingUser final : public User {
public:
    explicit NotingUser(bool yes) : terminal_(yes) {}

    void message(std::string_view text) override {
        last_ = text;
        terminal_.message(text);
    }
    bool askYesNo(std::string_view question) override {
        const bool yes = terminal_.askYesNo(question);
        last_ = std::string(question) + (yes ? " -> Yes" : " -> No");
        return yes;
    }
    bool askRetryCancel(std::string_view question) override {
        const bool retry = terminal_.askRetryCancel(question);
        last_ = std::string(question) + (retry ? " -> Retry" : " -> Cancel");
        return retry;
    }

    // What was told since the last call, as the terminal shows it.
    std::string takeLast() { return messageToUtf8(std::exchange(last_, {})); }

private:
    CliUser terminal_;
    std::string last_;  // Latin-1, with file names in UTF-8
};

}  // namespace

int runMergeCommand(const GlobalOptions&, const std::vector<std::string>& args) {
    MergeOptions options;
    if (const std::string problem = parseMerge(args, options); !problem.empty()) {
        return usageError(problem);
    }
    NotingUser user(options.yes);
    const SystemClock clock;
    Logdata doc(clock, user);  // a new, empty recording
    // One file at a time, so that each file left out is named with its reason.
    std::vector<std::pair<std::string, std::string>> leftOut;
    for (const std::string& input : options.inputs) {
        user.takeLast();
        if (MergeFiles(doc, {input}, user) == 0) leftOut.emplace_back(input, user.takeLast());
    }
    for (const auto& [input, reason] : leftOut) {
        std::fprintf(stderr, "vantor-cli: merge: %s left out: %s\n", input.c_str(),
                     reason.empty() ? "not merged" : reason.c_str());
    }
    if (leftOut.size() == options.inputs.size()) {
        std::fprintf(stderr, "vantor-cli: merge: no file could be merged\n");
        return kExitFailure;
    }
    // The merged file of the others is still written, but the run is not complete.
    const OutputFile output =
        outputFile(options.outPath, pathWithFileKind(options.outPath, kDocumentExtension));
    const int saved = reportSaved(output, !exportDocumentFile(doc, options.outPath).empty());
    return leftOut.empty() ? saved : kExitFailure;
}

}  // namespace vantor::cli
