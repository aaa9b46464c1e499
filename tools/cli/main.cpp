/*
 * Entry point of vantor-cli. run reads global options up to the first argument that does not start
 * with "-", looks that argument up by name in cliCommands(), and hands the rest of the arguments
 * to that command's run together with the parsed GlobalOptions. --version and --help end the run
 * at once with kExitOk. Every usage problem goes through usageError, which writes to stderr and
 * returns kExitUsage. printHelp builds its command list from the same cliCommands() table.
 */
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "CliCommand.h"
#include "platform/FileSync.h"

#ifndef VANTOR_VERSION_TEXT
#error "VANTOR_VERSION_TEXT is set by the build"
#endif

namespace vantor::cli {

namespace {

// Matched both alone (value in the next argument) and as the prefix of "--app-dir=DIR".
constexpr std::string_view kAppDir = "--app-dir";

void printHelp(std::FILE* out) {
    std::fprintf(out,
                 "Usage: vantor-cli [--app-dir DIR] COMMAND [ARGUMENTS]\n"
                 "       vantor-cli --version | --help\n\n"
                 "Options:\n"
                 "  --app-dir DIR  use DIR as the App Directory (installation files)\n"
                 "  --version      print the version and exit\n"
                 "  --help         print this help and exit\n\n"
                 "After \"--\" a command takes every argument as a file, also one whose name\n"
                 "starts with \"-\".\n\n"
                 "Commands:\n");
    for (const CliCommand& c : cliCommands()) {
        // An empty usage adds no space, so the name stands alone.
        std::string line = std::string(c.name) + (*c.usage ? " " : "") + c.usage;
        // A line of up to 28 characters shares a row with its summary. A longer one gets its own
        // row, and the summary goes below it in the same column: 2 + 28 + 1 = 31 spaces in.
        if (line.size() <= 28) {
            std::fprintf(out, "  %-28s %s\n", line.c_str(), c.summary);
        } else {
            std::fprintf(out, "  %s\n  %-28s %s\n", line.c_str(), "", c.summary);
        }
    }
}

}  // namespace

std::string versionLine() {
    return std::string("vantor-cli ") + VANTOR_VERSION_TEXT;
}

int usageError(const std::string& message) {
    std::fprintf(stderr, "vantor-cli: %s\nTry 'vantor-cli --help'.\n", message.c_str());
    return kExitUsage;
}

// Global options come before the command; everything after the command is its own.
int run(const std::vector<std::string>& args) {
    GlobalOptions options;
    std::size_t i = 0;
    // Only leading options are read here. The first argument without "-" ends the loop and is the
    // command, so any option after it belongs to the command.
    for (; i < args.size() && args[i].starts_with("-"); ++i) {
        const std::string_view arg = args[i];
        // --version and --help act as soon as they are met, so "--app-dir X --version" still
        // prints the version.
        if (arg == "--version") {
            std::printf("%s\n", versionLine().c_str());
            return kExitOk;
        }
        if (arg == "--help" || arg == "-h") {
            printHelp(stdout);
            return kExitOk;
        }
        if (arg == kAppDir) {
            if (i + 1 == args.size()) return usageError("--app-dir needs a directory");
            options.appDirectory = args[++i];
        } else if (arg.starts_with(kAppDir) && arg[kAppDir.size()] == '=') {
            options.appDirectory = std::string(arg.substr(kAppDir.size() + 1));
        } else {
            return usageError("unknown option '" + std::string(arg) + "'");
        }
        // Both forms reach this check, so "--app-dir=" with nothing after it is refused too.
        if (options.appDirectory.empty()) return usageError("--app-dir needs a directory");
    }
    // No command at all: the help goes to stderr and the exit is a usage failure, unlike an
    // explicit --help.
    if (i == args.size()) {
        printHelp(stderr);
        return kExitUsage;
    }
    for (const CliCommand& c : cliCommands()) {
        if (args[i] == c.name) {
            // The command sees only the arguments after its own name.
            return c.run(options,
                         std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                                  args.end()));
        }
    }
    return usageError("unknown command '" + args[i] + "'");
}

}  // namespace vantor::cli

int main(int argc, char** argv) {
    // Every file the tool writes reaches the disk before it replaces the old one.
    vantor::installFileSyncHook();
    return vantor::cli::run(std::vector<std::string>(argv + 1, argv + argc));
}
