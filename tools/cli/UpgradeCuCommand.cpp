// vantor-cli upgrade-cu --port DEVICE --model 8|16 --from FILE.scu [--yes]:
// "&Upgrade" from the command line. The program image of the model named ("cu.cod"
// for the standard unit, "cu100.cod" for the 100-series unit, in the App Directory)
// and the set-up file are tried before the port is touched; then the unit on DEVICE
// is found, given the new program, and set up from the file as setup-cu does it
// (the new program starts without settings). Without --yes every question is
// answered No, so nothing is sent.

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "CliCommand.h"
#include "PortCommandOptions.h"
#include "UnitSetupRun.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "comms/cu/CuProgramFile.h"
#include "comms/cu/SetupCollectionUnit.h"
#include "shell/Settings.h"

namespace vantor::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCommand = "upgrade-cu";

std::optional<CuModel> modelOf(const std::string& text) {
    if (text == "8") return CuModel::Standard;
    if (text == "16") return CuModel::Series100;
    return std::nullopt;
}

// Whether the model's program image in the App Directory can be sent; said on
// stderr, with the file and the reason, when it cannot.
bool programUsable(const std::string& appDirectory, CuModel model) {
    const CuProgramFile file = LoadProgramFile(appDirectory, model);
    if (file.ok()) return true;
    const std::string path = (fs::path(appDirectory) / CuProgramFileName(model)).string();
    std::string reason = loadString(file.error);
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (file.error == str::BadBinaryFile && !error) {
        reason = formatString(str::UpgradeCuProgramSize,
                              {reason, static_cast<long long>(size),
                               static_cast<long long>(CuProgramImage::kFileSize)});
    }
    std::fprintf(stderr, "vantor-cli: %s\n",
                 formatString(str::UpgradeCuNoProgram, {path, reason}).c_str());
    return false;
}

}  // namespace

int runUpgradeCuCommand(const GlobalOptions& global, const std::vector<std::string>& args) {
    PortCommandOptions options;
    const std::string problem =
        parsePortCommand(kCommand, args, {"--port", "--model", "--from"}, {"--yes"},
                         {"--port", "--model", "--from"}, options);
    if (!problem.empty()) return usageError(problem);
    const std::optional<CuModel> model = modelOf(options.value("--model"));
    if (!model) return usageError(loadString(str::UpgradeCuBadModel));

    UnitSetupCommand command;
    command.name = kCommand;
    command.check = [&](const Settings& settings) {
        return programUsable(settings.appDirectory, *model);
    };
    command.converse = [&](PortSession& session, Logdata& doc, SensorGroup& transmitters,
                           const Clock& clock, CuSetupSheet& sheet, const Settings& settings) {
        CuUpgradeChoices upgrade;
        upgrade.appDirectory = settings.appDirectory;
        upgrade.chooseCodeType = FixedCodeType(*model);
        return UpgradeCU(session, doc, transmitters, clock, sheet, upgrade);
    };
    // The program is in once the unit has said "Setup OK" for it.
    command.notDone = [](int setupsOk) {
        return loadString(setupsOk > 0 ? str::UpgradeCuNotSetUp : str::UpgradeCuNotUpgraded);
    };
    return runUnitSetup(global, options, command);
}

}  // namespace vantor::cli
