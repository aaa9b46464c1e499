#pragma once

#include <string>
#include <vector>

namespace vantor::cli {

// Exit codes of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Options that hold for every command.
struct GlobalOptions {
    std::string appDirectory;  // --app-dir; empty for the per-user data folder
};

// One command of the tool: its name, a one-line usage for --help, and what runs it
// with the arguments after the command name.
struct CliCommand {
    const char* name;
    const char* usage;  // arguments after the name, e.g. "FILE [--codes]"
    const char* summary;
    int (*run)(const GlobalOptions& options, const std::vector<std::string>& args);
};

// Every command, in the order --help lists them.
const std::vector<CliCommand>& cliCommands();

// The "vantor-cli 4.40.04" line.
std::string versionLine();

// Reports a usage error on stderr and gives kExitUsage.
int usageError(const std::string& message);

// An argument that looks like an option: it starts with "-" and is not "-" alone.
// Every command takes the arguments after "--" as they are (files whose names start
// with "-"), whatever they look like.
inline bool isOption(const std::string& arg) {
    return arg.starts_with("-") && arg != "-";
}

int runSettingsCommand(const GlobalOptions& options, const std::vector<std::string>& args);
int runInfoCommand(const GlobalOptions& options, const std::vector<std::string>& args);
int runExportCommand(const GlobalOptions& options, const std::vector<std::string>& args);
int runMergeCommand(const GlobalOptions& options, const std::vector<std::string>& args);
int runAverageCommand(const GlobalOptions& options, const std::vector<std::string>& args);
int runImportCommand(const GlobalOptions& options, const std::vector<std::string>& args);
int runArchiveCommand(const GlobalOptions& options, const std::vector<std::string>& args);
int runReadCuCommand(const GlobalOptions& options, const std::vector<std::string>& args);
int runSetupCuCommand(const GlobalOptions& options, const std::vector<std::string>& args);
int runUpgradeCuCommand(const GlobalOptions& options, const std::vector<std::string>& args);
int runSearchCommand(const GlobalOptions& options, const std::vector<std::string>& args);
int runLiveCommand(const GlobalOptions& options, const std::vector<std::string>& args);
int runPrinterCommand(const GlobalOptions& options, const std::vector<std::string>& args);
int runReadXbCommand(const GlobalOptions& options, const std::vector<std::string>& args);
int runReadXcCommand(const GlobalOptions& options, const std::vector<std::string>& args);
int runSetupXbCommand(const GlobalOptions& options, const std::vector<std::string>& args);
int runSetupXcCommand(const GlobalOptions& options, const std::vector<std::string>& args);
int runPageCommand(const GlobalOptions& options, const std::vector<std::string>& args);
int runMonitorCommand(const GlobalOptions& options, const std::vector<std::string>& args);
int runReportCommand(const GlobalOptions& options, const std::vector<std::string>& args);

}  // namespace vantor::cli
