// `vantor-emu printer`: a unit's printer output, printing a printout (an XB's, or the
// lines of a text file) at a printer's pace.

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "EmuHost.h"
#include "EmuNumber.h"
#include "emulators/PrinterOutput.h"

namespace vantor {

namespace {

// Accepts only whole numbers from 0 to `most`; "-1" or a value past `most` gives nullopt, as does
// anything `wholeNumber` rejects.
std::optional<long long> count(const std::string& text, long long most) {
    const std::optional<long long> v = wholeNumber(text);
    if (!v || *v < 0 || *v > most) return std::nullopt;
    return v;
}

// One printed line per line of the file (a CR before the line feed is not kept), or,
// `raw`, the whole file as it stands.
bool readLines(const std::string& path, bool raw, std::vector<std::string>& lines) {
    // Binary mode leaves the bytes untouched, so raw output is the file exactly and CRs are
    // stripped only by the explicit check below.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    if (raw) {
        std::ostringstream whole;
        whole << in.rdbuf();
        lines.push_back(whole.str());
        return true;
    }
    // `getline` drops each line feed; a last line with no line feed is still kept, and a file
    // ending in a line feed adds no empty line after it.
    for (std::string line; std::getline(in, line);) {
        // Example: "AB\r\n" becomes "AB", while a lone CR inside a line stays.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return true;
}

bool parse(const std::vector<std::string>& args, PrinterOutputConfig& config, std::string& error) {
    std::string linesFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--repeat") {
            config.repeat = true;
            continue;
        }
        if (arg == "--wait-for-line") {
            config.waitForLine = true;
            continue;
        }
        if (arg == "--raw") {
            config.lineEnd.clear();
            continue;
        }
        // The three flags above take no value; everything else takes the next argument, so an
        // unknown name is only reported after its value has been consumed.
        if (i + 1 == args.size()) {
            error = arg + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (arg == "--lines") {
            linesFile = value;
            continue;
        }
        // The value must be 0 to 3,600,000; for --every and --pace that bounds it to an hour of
        // milliseconds.
        const std::optional<long long> n = count(value, 3'600'000);
        if (!n) {
            error = arg + ": " + value + " is not a number of milliseconds";
            return false;
        }
        if (arg == "--every") {
            config.every = Millis(*n);
        } else if (arg == "--pace") {
            config.linePause = Millis(*n);
        } else if (arg == "--baud" && (*n == 9600 || *n == 19200 || *n == 4800 || *n == 2400)) {
            config.baud = static_cast<int>(*n);
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // The file is read only after every argument is seen, so --raw takes effect whether it comes
    // before or after --lines.
    if (linesFile.empty()) {
        config.lines = PrinterOutput::XbPrintoutLines({});
    } else if (!readLines(linesFile, config.lineEnd.empty(), config.lines)) {
        error = "cannot read " + linesFile;
        return false;
    }
    return true;
}

}  // namespace

const char* printerEmuUsage() {
    return "usage: vantor-emu printer [--lines FILE] [--raw] [--repeat] [--every MS] [--pace MS]\n"
           "                          [--wait-for-line] [--baud 2400|4800|9600|19200]\n"
           "  a unit's printer output: prints one line per\n"
           "  line of FILE, each ended by CR LF (--raw: the file's bytes as they stand),\n"
           "  pausing --pace MS after each line (100); --repeat prints it again every\n"
           "  --every MS from the start of the one before (at once when it is longer);\n"
           "  --wait-for-line starts when the PC raises DTR instead of at once; without\n"
           "  --lines the printout is an XB recorder's.\n";
}

int runPrinterEmulator(const std::vector<std::string>& args) {
    PrinterOutputConfig config;
    std::string error;
    if (!parse(args, config, error)) {
        std::cerr << "vantor-emu: " << error << "\n" << printerEmuUsage();
        // Exit status 2 marks a usage error, after the reason and the usage text on standard
        // error.
        return 2;
    }
    PrinterOutput printer(config);
    std::ostringstream banner;
    // In raw mode the line count would always be 1, so "raw" is shown instead.
    banner << "printer line, " << printer.baud() << " baud, "
           << (config.lineEnd.empty() ? "raw" : std::to_string(config.lines.size()) + " lines")
           << (config.repeat ? ", repeated" : "");
    // The emulator's exit status is whatever serving on the pseudo-terminal returns.
    return serveOnPty(printer, banner.str());
}

}  // namespace vantor
