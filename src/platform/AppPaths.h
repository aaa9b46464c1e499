#pragma once

#include <string>
#include <string_view>

namespace vantor {

// Where the program's own files are. The "App Directory" holds the installation's
// lists, alarm list and program images; on Linux it is the per-user data folder
// ($XDG_DATA_HOME/Brackwater/Vantor, created when absent) unless the --app-dir
// option names another. Files shipped with the program (program images,
// demonstration documents) are taken from the App Directory first and else from
// the installed share folder. Paths are file-system bytes.
class AppPaths {
public:
    // `appDirectoryOverride` is the --app-dir option, empty when not given.
    explicit AppPaths(std::string appDirectoryOverride = {},
                      std::string shareDirectory = installedShareDirectory());

    const std::string& appDirectory() const { return appDirectory_; }
    const std::string& shareDirectory() const { return shareDirectory_; }

    // The path of a shipped file, or empty when neither folder holds it.
    std::string findShippedFile(std::string_view name) const;

    // The per-user data folder of the program.
    static std::string defaultAppDirectory();
    // share/vantor beside the program's bin folder when it exists, else
    // ${CMAKE_INSTALL_PREFIX}/share/vantor of the build.
    static std::string installedShareDirectory();
    // The "Data Directory" of a first start: the folder "data" in the App Directory,
    // so $XDG_DATA_HOME/Brackwater/Vantor/data unless --app-dir names another. Not
    // the folder the program happens to be started from.
    std::string dataDirectory() const { return dataDirectoryOf(appDirectory_); }
    static std::string dataDirectoryOf(std::string_view appDirectory);

private:
    std::string appDirectory_;
    std::string shareDirectory_;
};

}  // namespace vantor
