#include "app/CMonitorApp.h"

#include <QCoreApplication>
#include <QLocale>
#include <filesystem>

#include "app/AppCommands.h"
#include "app/CMainFrame.h"
#include "archive/ArchiveError.h"
#include "base/Text.h"
#include "model/LiveRecording.h"
#include "model/Logdata.h"
#include "platform/SystemLanguage.h"
#include "setup/MissingRecordsDialog.h"
#include "shell/LiveDocuments.h"

namespace vantor {

CMonitorApp::CMonitorApp(Store& store, std::string appDirectory, User& user, const Clock& clock)
    : units(appDirectory), store_(store), appDirectory_(std::move(appDirectory)), user_(user),
      clock_(clock) {}

void CMonitorApp::InitInstance() {
    // Without a language file the built-in texts stand.
    LoadLanguageFile(appDirectory_, SystemLanguageId());
    LoadState();
    SetShortDateFormat(settings,
                       utf8ToLatin1(QLocale::system().dateFormat(QLocale::ShortFormat).toStdString()));
}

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

namespace {

// Resumes one live recording left open by an abnormal end; the progress window
// appears only when there are intervals to fill. Null when its file cannot be opened.
std::unique_ptr<Logdata> resumeLiveRecording(CMonitorApp& app, CMainFrame& frame, const std::string& title,
                                             const StartUpHooks& hooks) {
    auto doc = std::make_unique<Logdata>(app.clock(), app.user());
    std::unique_ptr<MissingRecordsDialog> progress;
    const auto cancelled = [&] {
        QCoreApplication::processEvents();
        return progress != nullptr && progress->cancelled();
    };
    const auto remaining = [&](int records) {
        if (!progress) {
            progress = std::make_unique<MissingRecordsDialog>(&frame);
            progress->show();
        }
        progress->setRemaining(records);
    };
    const bool opened = ResumeLiveDocument(*doc, title, app.environment(), cancelled, remaining);
    progress.reset();
    if (!opened) return nullptr;
    RestartLiveRecording(*doc, hooks.openLiveWindow);
    return doc;
}

}  // namespace

std::optional<int> RunStartUp(CMonitorApp& app, CMainFrame& frame, const StartUpHooks& hooks) {
    const auto recorderTypes = hooks.recorderTypes ? hooks.recorderTypes : RunRecorderTypesCommand;
    const auto comPorts = hooks.comPorts ? hooks.comPorts : RunComPortsCommand;
    // A first start: nothing can be read until at least one unit type is installed.
    while (app.settings.recorderTypes == 0) {
        recorderTypes(frame);
        comPorts(frame);
    }
    frame.refreshCommands();

    for (const std::string& title : LiveDocumentTitles(app.store())) {
        if (auto doc = resumeLiveRecording(app, frame, title, hooks)) frame.ShowDocument(std::move(doc));
    }
    frame.tileHorizontally();

    const std::string& file = app.commandLine.fileToOpen;
    if (!file.empty() && !OpenFileByKind(frame, file)) return 1;
    return std::nullopt;
}

}  // namespace vantor
