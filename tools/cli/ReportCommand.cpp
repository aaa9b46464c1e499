// vantor-cli report FILE (--graph OUT.pdf | --listing OUT.pdf) [--zone N]
// [--from TIME] [--to TIME]: the graph's page or the listing's pages of a recording
// into a PDF file, as "Print to PDF" writes them.

#include <QFont>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "CliDocument.h"
#include "CliRecorderSheet.h"
#include "CliUser.h"
#include "CommandSettings.h"
#include "base/Clock.h"
#include "base/Text.h"
#include "model/DocumentCommands.h"
#include "model/Logdata.h"
#include "model/RecordCursor.h"
#include "platform/QSettingsStore.h"
#include "reports/DataFont.h"
#include "reports/GraphReport.h"
#include "reports/ListingReport.h"
#include "reports/PdfReport.h"
#include "shell/Settings.h"

namespace vantor::cli {

namespace {

// outPath stays empty until --graph or --listing is read, which lets parseReport refuse a second
// one. listing chooses between the two reports.
struct ReportCommandOptions {
    std::string path;
    std::string outPath;
    bool listing = false;
    int zone = -1;  // -1: the zone the file opens with
    std::optional<Time> from;
    std::optional<Time> to;
};

// Only one or two decimal digits are accepted. "7" and "07" give 7, while "", "+3", "-1" and "123"
// are refused. The value must also be at most DisplayState::kZones - 1. Two digits keep value well
// clear of overflow.
std::optional<int> parseZoneNumber(const std::string& text) {
    if (text.empty() || text.size() > 2) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > DisplayState::kZones - 1) return std::nullopt;
    return value;
}

// A local time "YYYY-MM-DDTHH:MM:SS", as the recorders' start times are given.
std::optional<Time> parseTime(const std::string& text) {
    const std::optional<RecorderStart> start = ParseRecorderStart(text);
    // Only a fixed time of kind At is taken; any other kind that ParseRecorderStart accepts is
    // refused here.
    if (!start || start->kind != RecorderStart::Kind::At) return std::nullopt;
    return start->at;
}

// The usage error, or "" when the arguments are good.
std::string parseReport(const std::vector<std::string>& args, ReportCommandOptions& options) {
    // Returns the argument after position i and moves i onto it, so the loop skips it. It returns
    // nullptr, with i unchanged, when the option is last or is followed by an empty string.
    const auto value = [&](std::size_t& i) -> const std::string* {
        if (i + 1 == args.size() || args[i + 1].empty()) return nullptr;
        return &args[++i];
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // After "--" every argument counts as the file, even one that starts with a dash. Only one
        // file is allowed.
        if (optionsEnded || !isOption(arg)) {
            if (!options.path.empty()) return "report takes one file";
            options.path = arg;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--graph" || arg == "--listing") {
            const std::string* out = value(i);
            if (out == nullptr) return "report: " + arg + " needs a file";
            // Checked after the value is read, so "--graph a.pdf --graph b.pdf" is refused as well
            // as a mix of the two options.
            if (!options.outPath.empty()) return "report: give one of --graph and --listing";
            options.outPath = *out;
            options.listing = arg == "--listing";
        } else if (arg == "--zone") {
            const std::string* text = value(i);
            const std::optional<int> zone = text ? parseZoneNumber(*text) : std::nullopt;
            if (!zone) return "report: --zone needs a zone from 0 to 10";
            // A repeated --zone, --from or --to simply replaces the earlier value.
            options.zone = *zone;
        } else if (arg == "--from" || arg == "--to") {
            const std::string* text = value(i);
            const std::optional<Time> t = text ? parseTime(*text) : std::nullopt;
            if (!t) return "report: " + arg + " needs a local time YYYY-MM-DDTHH:MM:SS";
            (arg == "--from" ? options.from : options.to) = t;
        } else {
            return "report: unknown option '" + arg + "'";
        }
    }
    if (options.path.empty()) return "report needs a file";
    if (options.outPath.empty()) return "report needs --graph OUT.pdf or --listing OUT.pdf";
    // Equal times are allowed; only a --from later than --to is refused.
    if (options.from && options.to && *options.from > *options.to)
        return "report: --from is later than --to";
    return "";
}

// The shown window: the records of the times asked for, else the whole recording.
void showWindow(Logdata& doc, const ReportCommandOptions& options) {
    RecordCursor cursor(doc);
    // Without times, the window runs from record 1 to recordCount. Each given bound replaces its
    // end with the record the cursor reaches for that time.
    doc.display.firstShownRecord = 1;
    doc.display.lastShownRecord = doc.recordCount;
    if (options.from) {
        cursor.SeekTime(*options.from);
        doc.display.firstShownRecord = cursor.record();
    }
    if (options.to) {
        cursor.SeekTime(*options.to);
        doc.display.lastShownRecord = cursor.record();
    }
    // The views are pointed at the window's start only after both bounds are set.
    doc.pointViewsAt(doc.display.firstShownRecord);
}

// Reports are drawn with Qt's fonts, which want a GUI application; without a display
// it draws offscreen.
std::unique_ptr<QGuiApplication> guiApplication() {
    // Returns null when an application already exists, so the caller owns only an application made
    // here. The caller's unique_ptr keeps it alive for the whole command.
    if (QGuiApplication::instance() != nullptr) return nullptr;
    // A QT_QPA_PLATFORM already in the environment is left as it is.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // These are static because QGuiApplication keeps references to argc and argv, which must
    // outlive it.
    static int argc = 1;
    static char name[] = "vantor-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

int runReportCommand(const GlobalOptions& global, const std::vector<std::string>& args) {
    ReportCommandOptions options;
    // Arguments are checked before any settings or recording are loaded, so a usage error touches
    // nothing.
    if (const std::string problem = parseReport(args, options); !problem.empty()) {
        return usageError(problem);
    }
    // Made before DataFont and the reports use Qt's fonts.
    const std::unique_ptr<QGuiApplication> gui = guiApplication();
    CliUser user;
    const SystemClock clock;
    QSettingsStore store;
    const Settings settings = LoadCommandSettings(global, store, clock);
    Logdata doc(clock, user);
    if (!loadRecording(doc, options.path)) return kExitFailure;
    // The zone is applied before showWindow and before either report is built from doc. A zone
    // with no shown channels ends the command instead of writing an empty report.
    if (options.zone >= 0) {
        doc.display.currentZone = options.zone;
        if (doc.display.ShownChannels(doc.unit).empty()) {
            std::fprintf(stderr, "vantor-cli: report: zone %d of %s has no channels\n",
                         options.zone, options.path.c_str());
            return kExitFailure;
        }
        // Cleared first so that ChooseScaleSensor chooses again for the new zone.
        doc.display.scaleSensor = nullptr;
        ChooseScaleSensor(doc);
    }
    showWindow(doc, options);

    ReportOptions report;
    report.font = DataFont(settings.font);
    report.shortDateFormat = settings.shortDateFormat;
    // Any nonzero recordNumbersWanted turns record numbers on.
    report.recordNumbers = settings.recordNumbersWanted != 0;
    std::unique_ptr<Report> pages;
    if (options.listing) {
        pages = std::make_unique<ListingReport>(doc, std::move(report));
    } else {
        pages = std::make_unique<GraphReport>(doc, std::move(report));
    }
    const OutputFile output = outputFile(options.outPath, options.outPath);
    // Landscape is used only when printLandscape is exactly 1. The title is converted from Latin-1
    // to UTF-8 for the PDF.
    const bool written = WriteReportPdf(*pages, options.outPath, latin1ToUtf8(doc.title),
                                        settings.printLandscape == 1, user);
    // Whether the PDF was written, together with the output file, gives the exit status.
    return reportSaved(output, written);
}

}  // namespace vantor::cli
