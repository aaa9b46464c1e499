// vantor-cli settings: the settings the program would start with, in the store's
// section and value names.

#include <cstdio>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "base/Text.h"
#include "platform/AppPaths.h"
#include "platform/QSettingsStore.h"
#include "shell/LiveDocuments.h"
#include "shell/Settings.h"

namespace vantor::cli {

namespace {

// Folder names are file-system bytes; every other text is Latin-1.
bool isPath(const std::string& name) {
    return name == "App Directory" || name == "Data Directory";
}

void printEntry(const std::string& name, const std::variant<int, std::string>& value) {
    if (const int* i = std::get_if<int>(&value)) {
        std::printf("%s=%d\n", name.c_str(), *i);
        return;
    }
    const std::string& text = std::get<std::string>(value);
    std::printf("%s=%s\n", name.c_str(), (isPath(name) ? text : latin1ToUtf8(text)).c_str());
}

}  // namespace

int runSettingsCommand(const GlobalOptions& options, const std::vector<std::string>& args) {
    if (!args.empty() && args != std::vector<std::string>{"--"})
        return usageError("settings takes no arguments");

    const QSettingsStore store;
    const AppPaths paths(options.appDirectory);
    Settings settings = LoadSettings(store, SystemClock(), paths.dataDirectory());
    settings.appDirectory = paths.appDirectory();

    std::printf("%s\n", versionLine().c_str());
    std::string_view section;
    for (const SettingEntry& entry : SettingsEntries(settings)) {
        if (entry.section != section) {
            // The live-recording titles belong to "Options" but are not settings.
            if (section == kOptionsSection) {
                for (int slot = 1; slot <= kLiveSlots; ++slot) {
                    const std::string name = "Live" + std::to_string(slot);
                    printEntry(name, store.getString(kOptionsSection, name, ""));
                }
            }
            section = entry.section;
            std::printf("[%.*s]\n", static_cast<int>(section.size()), section.data());
        }
        printEntry(entry.name, entry.value);
    }
    return kExitOk;
}

}  // namespace vantor::cli
