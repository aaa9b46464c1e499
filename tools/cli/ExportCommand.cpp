// vantor-cli export FILE (--vtd OUT | --csv OUT | --txt OUT) [--zone N]
// [--record-numbers on|off] [--short-date FORMAT] [--yes]: opens a recording as the
// program does and writes it again by "Save as / Export" with the document, CSV or
// text filter.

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
#include "model/TextExport.h"

namespace vantor::cli {

namespace {

struct ExportOptions {
    std::string path;
    std::string outPath;
    std::string fileKind;  // "vtd", "csv" or "txt"
    int zone = -1;         // -1: the zone the file opens with
    TextExportOptions text;
    bool yes = false;
};

bool parseZone(const std::string& text, int& zone) {
    if (text.empty() || text.size() > 2) return false;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value > DisplayState::kZones - 1) return false;
    zone = value;
    return true;
}

// The usage error, or "" when the arguments are good.
std::string parseExport(const std::vector<std::string>& args, ExportOptions& options) {
    const auto value = [&](std::size_t& i) -> const std::string* {
        if (i + 1 == args.size() || args[i + 1].empty()) return nullptr;
        return &args[++i];
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || !isOption(arg)) {
            if (!options.path.empty()) return "export takes one file";
            options.path = arg;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--vtd" || arg == "--csv" || arg == "--txt") {
            const std::string* out = value(i);
            if (out == nullptr) return "export: " + arg + " needs a file";
            if (!options.outPath.empty()) return "export: give one of --vtd, --csv and --txt";
            options.outPath = *out;
            options.fileKind = arg.substr(2);
        } else if (arg == "--zone") {
            const std::string* zone = value(i);
            if (zone == nullptr || !parseZone(*zone, options.zone)) {
                return "export: --zone needs a zone from 0 to 10";
            }
        } else if (arg == "--record-numbers") {
            const std::string* onOff = value(i);
            if (onOff == nullptr || (*onOff != "on" && *onOff != "off")) {
                return "export: --record-numbers needs on or off";
            }
            options.text.recordNumbers = *onOff == "on";
        } else if (arg == "--short-date") {
            const std::string* format = value(i);
            if (format == nullptr) return "export: --short-date needs a format";
            options.text.shortDateFormat = *format;
        } else if (arg == "--yes") {
            options.yes = true;
        } else {
            return "export: unknown option '" + arg + "'";
        }
    }
    if (options.path.empty()) return "export needs a file";
    if (options.outPath.empty()) return "export needs --vtd OUT, --csv OUT or --txt OUT";
    return "";
}

// The text export of the recording as it opens: every record shown, in the zone asked
// for or the one it opens with.
std::string exportText(Logdata& doc, const ExportOptions& options) {
    doc.display.firstShownRecord = 1;
    doc.display.lastShownRecord = doc.recordCount;
    if (options.zone >= 0) doc.display.currentZone = options.zone;
    return exportTextFile(doc, options.outPath, options.fileKind, options.text);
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
    if (!loadRecording(doc, options.path)) return kExitFailure;
    const OutputFile output =
        outputFile(options.outPath, pathWithFileKind(options.outPath, options.fileKind));
    const std::string written = options.fileKind == kDocumentExtension
                                    ? exportDocumentFile(doc, options.outPath)
                                    : exportText(doc, options);
    return reportSaved(output, !written.empty());
}

}  // namespace vantor::cli
