#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/Store.h"
#include "base/User.h"
#include "comms/CommSettings.h"
#include "model/AlarmList.h"
#include "model/DocumentEnvironment.h"
#include "model/LoggerGroup.h"
#include "sensors/SensorContext.h"
#include "sensors/SensorGroup.h"
#include "shell/AccessPassword.h"
#include "shell/CommandLine.h"
#include "shell/Settings.h"
#include "views/ViewContext.h"

namespace vantor {

class Alarm;
class AppStation;
class CMainFrame;
class EmulatedPortOpener;
class LiveValueSharing;
class Logdata;
class PortTable;
class ServiceNotify;
class WatchdogLink;

// The program-wide state of a run: the settings, the station's transmitter and unit
// lists and alarm log, the open documents and the run flags. It lives for the whole
// run; the main frame and the documents' frames reach it through the frame. What the
// enabling of the window's commands reads of it changes with a signal.
class CMonitorApp : public QObject {
    Q_OBJECT

public:
    CMonitorApp(Store& store, std::string appDirectory, User& user, const Clock& clock);
    ~CMonitorApp() override;

    // The start-up steps before the main window: the language file of the user's
    // language, the settings and lists (LoadState), and the system's short-date format.
    void InitInstance();
    // Loads the settings and the lists.
    void LoadState();
    // Saves the settings and the lists at an orderly end.
    void SaveState();

    // What a document's life needs now: the folders and settings of this moment with
    // the program's hooks (set by the main window in `hooks`).
    DocumentEnvironment environment() const;
    // True while any open document records live.
    bool anyDocumentLive() const;

    // The open documents, most recent first (owned by their frames, which add and
    // remove them).
    const std::deque<Logdata*>& documents() const { return documents_; }
    void addDocument(Logdata* doc);
    void removeDocument(Logdata* doc);

    bool demonstrationMode() const { return demonstrationMode_; }
    void setDemonstrationMode(bool on);

    // The access password: true when a guarded operation may go ahead (the password
    // dialog decides when a password is stored; `alwaysAsk` false lets the right
    // password entered earlier in the run count).
    bool CheckPassword(bool alwaysAsk);
    // The password dialog, with "&New" to store a new password.
    void SetPassword();
    const AccessPassword& accessPassword() const { return password_; }
    // The password dialog used from now on (the main window shows it over itself).
    void setPasswordPrompt(std::unique_ptr<PasswordPrompt> prompt);

    // "Halt this program?"; Yes ends the process at once through `haltProcess`.
    void HaltProgram();
    // Sets the PC's clock to the time the user confirmed before a set-up; false when it
    // could not be set (only traced: the set-up goes on). Tests replace it.
    std::function<bool(Time)> setPcClock;
    // The PC's clock was confirmed in this run: it is not asked again.
    bool pcClockConfirmed = false;
    // The recorder start time chosen last with "&Later", offered again by the next
    // recorder set-up of the run.
    Time chosenStartTime = 0;

    // Ends the process at once as a failure does: no document or setting is saved
    // and nothing is cleaned up, so the watchdog sees the program die. Tests replace it.
    std::function<void()> haltProcess;

    // The Operational Mode of this run (not saved, standard at start): test mode
    // and the repeats of a radio message that are accepted. They are kept where the
    // decoding of radio messages reads them, so it goes by them from the moment they
    // are set.
    int testMode() const { return sensorContext().testMode; }
    RepeaterFilter repeaterFilter() const { return sensorContext().repeaterFilter; }
    void setOperationalMode(int testMode, RepeaterFilter repeaterFilter);
    // What a conversation takes from the settings and the run's values.
    CommSettings commSettings() const;

    // After a command changed `settings`, as every settings dialog does on OK: they are
    // written to the store and the window is told.
    void SaveChangedSettings();

    Store& store() { return store_; }
    User& user() { return user_; }
    const Clock& clock() const { return clock_; }
    const std::string& appDirectory() const { return appDirectory_; }
    // The program's port slots, shared by every conversation: a port kept open for
    // live data or incoming calls is found by the next conversation on its COM number.
    PortTable& ports();
    // The opener behind the port slots (its stand-ins can be added to).
    EmulatedPortOpener& portOpener();

    // The station: the single handler of alarm events, every document's alarm hooks,
    // the sender of waiting alarms and the automatic reading.
    AppStation& station() { return *station_; }
    void HandleAlarmEvent(std::unique_ptr<Alarm> event);
    // Opens the connections on which collection units call in (and the "Alarms"
    // window); returns the connections open.
    int StartAutomaticReading();
    void StopAutomaticConnections();

    // The companion that restarts the program when it stops ("-w", "Watchdog").
    WatchdogLink& watchdog() { return *watchdog_; }
    // Replaces the companion's link (tests give one on a socket of their own).
    void setWatchdogLink(std::unique_ptr<WatchdogLink> link);
    // The heartbeat to the companion, as the program stands now.
    void WatchdogHeartbeat();
    // Word to the service manager when the program runs as its service.
    ServiceNotify& serviceNotify() { return *serviceNotify_; }

    // The work after each heartbeat tick: the heartbeat to the watchdog, the due
    // readings and the clean-up of connections nobody needs. Not while a reading, an
    // alarm event or a page is under way.
    void RunIdle();

    // The live values offered to other programs (the live recordings' topics and their
    // carriers); nothing is offered until sharing is started.
    LiveValueSharing& liveSharing() { return *liveSharing_; }
    const LiveValueSharing& liveSharing() const { return *liveSharing_; }

    Settings settings;
    CommandLine commandLine;
    SensorGroup transmitters;
    LoggerGroup units;
    AppAlarmList alarmLog;
    DocumentEnvironment hooks;  // the window's hooks for documents (update, status ...)
    ViewContext viewContext;    // what every view takes from the program (font, settings)
    bool readingInProgress = false;
    UnitType requestedUnitType = UnitType::None;

    // What an unreadable list's file is kept as: its name with this added.
    static constexpr const char* kUnreadableListSuffix = ".damaged";

signals:
    // A document was opened or closed.
    void documentsChanged();
    void demonstrationModeChanged(bool on);
    // A command changed the settings.
    void settingsChanged();

private:
    void keepUnreadableList(const char* fileName);

    Store& store_;
    std::string appDirectory_;
    User& user_;
    const Clock& clock_;
    std::deque<Logdata*> documents_;
    std::unique_ptr<EmulatedPortOpener> portOpener_;
    std::unique_ptr<PortTable> ports_;
    bool demonstrationMode_ = false;
    AccessPassword password_;
    std::unique_ptr<PasswordPrompt> passwordPrompt_;
    std::unique_ptr<WatchdogLink> watchdog_;
    std::unique_ptr<ServiceNotify> serviceNotify_;
    AppStation* station_ = nullptr;  // a child, made last
    std::unique_ptr<LiveValueSharing> liveSharing_;
};

// What start-up takes from parts of the program that tests replace: the two dialogs
// of a first start and the live collection window. Empty members use the program's
// own ("&Recorder Types", "&Com Ports", the main window's live collection window).
struct StartUpHooks {
    std::function<bool(CMainFrame&)> recorderTypes;
    std::function<bool(CMainFrame&)> comPorts;
    std::function<bool(Logdata&)> openLiveWindow;
};

// The start-up steps that start unattended monitoring, after the documents: the
// watchdog ("-w" or the "Watchdog" setting); with the PC reading on a schedule, no unit
// left marked for reading; with units calling in, the connections opened after two
// seconds; with access by modem or a paging service, the "Alarms" window after two
// seconds. Then the service manager is told the program is ready.
void StartMonitoring(CMonitorApp& app, CMainFrame& frame);
inline constexpr int kMonitoringStartDelayMs = 2000;

// The start-up steps with the main window, in order: while no unit type is installed,
// the "&Recorder Types" and "&Com Ports" dialogs again and again; the live recordings
// left open by an abnormal end resumed, their missed intervals filled as gaps (with a
// progress window that can cancel), and restarted; the frames tiled; then the file
// named on the command line opened. Returns the exit code when the program is to end
// (the named file could not be opened), nothing to go on. Then StartMonitoring.
std::optional<int> RunStartUp(CMonitorApp& app, CMainFrame& frame, const StartUpHooks& hooks = {});

}  // namespace vantor
