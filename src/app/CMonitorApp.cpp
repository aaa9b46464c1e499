#include "app/CMonitorApp.h"

#include <filesystem>

#include "archive/ArchiveError.h"
#include "model/Logdata.h"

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
    viewContext.settings = &settings;
    viewContext.user = &user_;
}

DocumentEnvironment CMonitorApp::environment() const {
    DocumentEnvironment env = hooks;
    env.dataDirectory = settings.dataDirectory;
    env.appDirectory = settings.appDirectory;
    env.store = &store_;
    env.fileNameType = settings.fileNameType;
    env.automaticReading = settings.autoReadEnabled > 0;
    env.messageService = settings.messageService;
    env.lastContactedUnit = settings.serialNumber;
    env.exportOptions.shortDateFormat = settings.shortDateFormat;
    env.exportOptions.recordNumbers = settings.recordNumbersWanted != 0;
    return env;
}

bool CMonitorApp::anyDocumentLive() const {
    for (const Logdata* doc : documents)
        if (doc->unit.live) return true;
    return false;
}

void CMonitorApp::SaveState() {
    SaveSettings(settings, store_);
    transmitters.Save(appDirectory_, user_);
    if (!units.empty()) units.Save(user_);
}

}  // namespace vantor
