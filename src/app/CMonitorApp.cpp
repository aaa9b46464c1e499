#include "app/CMonitorApp.h"

#include <filesystem>

#include "archive/ArchiveError.h"

namespace vantor {

CMonitorApp::CMonitorApp(Store& store, std::string appDirectory, User& user, const Clock& clock)
    : units(appDirectory), store_(store), appDirectory_(std::move(appDirectory)), user_(user),
      clock_(clock) {}

void CMonitorApp::LoadState() {
    settings = LoadSettings(store_, clock_, std::filesystem::current_path().string());
    settings.appDirectory = appDirectory_;
    ClearSystemSpeed(settings);
    ApplyChannelColours(settings);
    // A damaged list is left empty; the program goes on with what it has.
    try {
        transmitters.Load(appDirectory_);
    } catch (const ArchiveError&) {
        transmitters.RemoveAll();
    }
    try {
        units.Load();
    } catch (const ArchiveError&) {
    }
    alarmLog.LoadFromFile(appDirectory_);
}

void CMonitorApp::SaveState() {
    SaveSettings(settings, store_);
    transmitters.Save(appDirectory_, user_);
    if (!units.empty()) units.Save(user_);
}

}  // namespace vantor
