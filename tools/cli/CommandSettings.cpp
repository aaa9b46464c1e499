/*
 * Builds a command's settings from the store, with the App Directory that --app-dir names, and
 * derives the link settings for the command's own conversation.
 */
#include "CommandSettings.h"

#include "platform/AppPaths.h"

namespace vantor::cli {

Settings LoadCommandSettings(const GlobalOptions& global, Store& store, const Clock& clock) {
    const AppPaths paths(global.appDirectory);
    Settings settings = LoadSettings(store, clock, paths.dataDirectory());
    // This replaces whatever App Directory LoadSettings produced, so --app-dir wins over the
    // stored value.
    settings.appDirectory = paths.appDirectory();
    return settings;
}

CommSettings CommandCommSettings(const Settings& settings, ConnectionKind link) {
    CommSettings comm = CommSettingsOf(settings);
    comm.linkKind = link;
    comm.automaticMode = 0;
    return comm;
}

}  // namespace vantor::cli
