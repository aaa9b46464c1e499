#include "app/CMonitorApp.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/AppCommands.h"
#include "app/AppStation.h"
#include "app/CMainFrame.h"
#include "app/EmulatedPortOpener.h"
#include "app/LiveValueSharing.h"
#include "archive/ArchiveError.h"
#include "base/FileMessages.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "comms/PortTable.h"
#include "model/Alarm.h"
#include "model/FileArchive.h"
#include "model/LiveRecording.h"
#include "model/Logdata.h"
#include "monitoring/AutomaticReadingSetup.h"
#include "monitoring/station/StationHooks.h"
#include "platform/AppPaths.h"
#include "platform/PcClock.h"
#include "platform/ServiceNotify.h"
#include "platform/SystemLanguage.h"
#include "platform/WatchdogLink.h"
#include "setup/MissingRecordsDialog.h"
#include "setup/PasswordDialog.h"
#include "shell/LiveDocuments.h"

namespace vantor {

CMonitorApp::CMonitorApp(Store& store, std::string appDirectory, User& user, const Clock& clock)
    : units(appDirectory),
      store_(store),
      appDirectory_(std::move(appDirectory)),
      user_(user),
      clock_(clock),
      password_(store, user),
      passwordPrompt_(std::make_unique<PasswordDialogPrompt>(nullptr)),
      serviceNotify_(std::make_unique<ServiceNotify>()) {
    haltProcess = [] { std::_Exit(EXIT_FAILURE); };
    setOperationalMode(0, RepeaterFilter::AllRepeatsAndOriginal);
    setPcClock = [](Time time) {
        QString error;
        if (PcClock().Set(time, &error)) return true;
        qWarning("The PC clock was not set: %s", qUtf8Printable(error));
        return false;
    };
    setWatchdogLink(std::make_unique<WatchdogLink>(user_));
    station_ = new AppStation(*this);
    connect(this, &CMonitorApp::settingsChanged, station_, &AppStation::SettingsChanged);
    liveSharing_ = std::make_unique<LiveValueSharing>(*this);
}

CMonitorApp::~CMonitorApp() {
    // The station's connections hold slots of the port table and the settings: it
    // goes before the members it uses, not with the other children after them.
    delete station_;
    station_ = nullptr;
}

void CMonitorApp::setOperationalMode(int testMode, RepeaterFilter repeaterFilter) {
    sensorContext().testMode = testMode;
    sensorContext().repeaterFilter = repeaterFilter;
}

CommSettings CMonitorApp::commSettings() const {
    CommSettings comm = CommSettingsOf(settings);
    comm.testMode = testMode();
    return comm;
}

bool CMonitorApp::CheckPassword(bool alwaysAsk) {
    return password_.CheckPassword(alwaysAsk, *passwordPrompt_);
}

void CMonitorApp::SetPassword() {
    password_.SetPassword(*passwordPrompt_);
}

void CMonitorApp::setPasswordPrompt(std::unique_ptr<PasswordPrompt> prompt) {
    passwordPrompt_ = std::move(prompt);
}

void CMonitorApp::HaltProgram() {
    if (user_.askYesNo(loadString(str::HaltQuestion))) haltProcess();
}

void CMonitorApp::setWatchdogLink(std::unique_ptr<WatchdogLink> link) {
    watchdog_ = std::move(link);
    // Enabling or disabling the watchdog keeps the setting for the next start.
    watchdog_->hooks.saveWatchdogSetting = [this](int on) {
        settings.watchdog = on;
        SaveChangedSettings();
    };
}

void CMonitorApp::WatchdogHeartbeat() {
    watchdog_->WatchdogHeartbeat(anyDocumentLive(), settings.autoReadEnabled);
}

void CMonitorApp::HandleAlarmEvent(std::unique_ptr<Alarm> event) {
    station_->handler().HandleAlarmEvent(std::move(event));
}

int CMonitorApp::StartAutomaticReading() {
    return station_->StartAutomaticReading();
}

void CMonitorApp::StopAutomaticConnections() {
    station_->StopAutomaticConnections();
}

void CMonitorApp::RunIdle() {
    WatchdogHeartbeat();
    station_->RunIdle();
}

EmulatedPortOpener& CMonitorApp::portOpener() {
    ports();
    return *portOpener_;
}

PortTable& CMonitorApp::ports() {
    if (!ports_) {
        portOpener_ = std::make_unique<EmulatedPortOpener>(settings, clock_);
        ports_ = std::make_unique<PortTable>(*portOpener_);
    }
    return *ports_;
}

void CMonitorApp::InitInstance() {
    // Without a language file the built-in texts stand.
    LoadLanguageFile(appDirectory_, SystemLanguageId());
    LoadState();
    SetShortDateFormat(
        settings, utf8ToLatin1(QLocale::system().dateFormat(QLocale::ShortFormat).toStdString()));
}

void CMonitorApp::LoadState() {
    const std::string dataFolder = AppPaths::dataDirectoryOf(appDirectory_);
    settings = LoadSettings(store_, clock_, dataFolder);
    settings.appDirectory = appDirectory_;
    // The folder of a first start is made within the App Directory, so that the first
    // save dialog opens in it; one the user chose is used as it is.
    if (settings.dataDirectory == dataFolder) {
        std::error_code ignored;
        std::filesystem::create_directory(dataFolder, ignored);
    }
    ClearSystemSpeed(settings);
    ApplyChannelColours(settings);
    // A list that cannot be read is left empty; the program goes on with what it has.
    bool read = false;
    try {
        read = transmitters.Load(appDirectory_) != 0;
    } catch (const ArchiveError&) {
        transmitters.RemoveAll();
    }
    if (!read) keepUnreadableList(SensorGroup::kFileName);
    read = false;
    try {
        read = units.Load() != 0;
    } catch (const ArchiveError&) {
    }
    if (!read) keepUnreadableList(LoggerGroup::kFileName);
    if (!alarmLog.LoadFromFile(appDirectory_)) keepUnreadableList(AppAlarmList::kFileName);
    viewContext.settings = &settings;
    viewContext.user = &user_;
    if (station_ != nullptr) station_->SettingsChanged();
}

// The list's next save replaces its file: a file that is there but could not be read
// (damaged, or not a list of this program) is first kept beside it as
// "<name>.damaged", so whatever it still holds is not lost, and the user is told.
void CMonitorApp::keepUnreadableList(const char* fileName) {
    const std::filesystem::path path = std::filesystem::path(appDirectory_) / fileName;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return;
    const std::filesystem::path kept = path.string() + kUnreadableListSuffix;
    const std::string shown = fileNameForMessage(path.string());
    if (FileArchive::copyFile(path, kept)) {
        user_.message(
            formatString(str::ListDamagedAndKept, {shown, fileNameForMessage(kept.string())}));
    } else {
        user_.message(formatString(str::ListDamagedAndLost, {shown}));
    }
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
    for (const Logdata* doc : documents_)
        if (doc->unit.live) return true;
    return false;
}

void CMonitorApp::addDocument(Logdata* doc) {
    // Whatever opened it, a document's alarms reach the station.
    doc->alarmHooks = &station_->alarmHooks();
    documents_.push_front(doc);
    emit documentsChanged();
}

void CMonitorApp::removeDocument(Logdata* doc) {
    if (liveSharing_) liveSharing_->DocumentClosed(doc);
    if (std::erase(documents_, doc) > 0) emit documentsChanged();
}

void CMonitorApp::setDemonstrationMode(bool on) {
    if (demonstrationMode_ == on) return;
    demonstrationMode_ = on;
    emit demonstrationModeChanged(on);
}

void CMonitorApp::SaveChangedSettings() {
    SaveSettings(settings, store_);
    emit settingsChanged();
}

void CMonitorApp::SaveState() {
    SaveSettings(settings, store_);
    transmitters.Save(appDirectory_, user_);
    if (!units.empty()) units.Save(user_);
}

namespace {

// Resumes one live recording left open by an abnormal end; the progress window
// appears only when there are intervals to fill. Null when its file cannot be opened.
std::unique_ptr<Logdata> resumeLiveRecording(CMonitorApp& app, CMainFrame& frame,
                                             const std::string& title, const StartUpHooks& hooks) {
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
    if (hooks.openLiveWindow) {
        RestartLiveRecording(*doc, hooks.openLiveWindow);
    } else {
        RestartLiveRecording(*doc, [&frame](Logdata& d) { return frame.OpenLiveWindow(d); });
    }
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
        if (auto doc = resumeLiveRecording(app, frame, title, hooks))
            frame.ShowDocument(std::move(doc));
    }
    ShareLiveValuesAtStartup(frame);
    frame.tileHorizontally();

    const std::string& file = app.commandLine.fileToOpen;
    if (!file.empty() && !OpenFileByKind(frame, file)) return 1;
    StartMonitoring(app, frame);
    return std::nullopt;
}

void StartMonitoring(CMonitorApp& app, CMainFrame& frame) {
    app.watchdog().StartUp(app.commandLine.watchdog, app.settings.watchdog);
    const Settings& settings = app.settings;
    if (settings.autoReadEnabled == kAutoReadPcReads) {
        // A reading asked for before the program stopped is not made up for.
        for (std::size_t i = 0; i < app.units.size(); ++i) app.units.at(i).timerEvent = 0;
    }
    QPointer<CMainFrame> window(&frame);
    if (settings.autoReadEnabled == kAutoReadUnitsCall) {
        QTimer::singleShot(kMonitoringStartDelayMs, &frame, [&app, window] {
            if (window && app.settings.autoReadEnabled == kAutoReadUnitsCall)
                app.StartAutomaticReading();
        });
    }
    if (settings.allowAccess != 0 || PagesByModem(settings)) {
        QTimer::singleShot(kMonitoringStartDelayMs, &frame, [window] {
            if (window) window->OpenAlarmsWindow();
        });
    }
    app.serviceNotify().Ready();
}

}  // namespace vantor
