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
#include "model/AlarmList.h"
#include "model/DocumentEnvironment.h"
#include "model/LoggerGroup.h"
#include "sensors/SensorGroup.h"
#include "shell/AccessPassword.h"
#include "shell/CommandLine.h"
#include "shell/Settings.h"
#include "views/ViewContext.h"

namespace vantor {

class CMainFrame;
class EmulatedPortOpener;
class Logdata;
class PortTable;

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
    // Ends the process at once as a failure does: no document or setting is saved
    // and nothing is cleaned up, so the watchdog sees the program die. Tests replace it.
    std::function<void()> haltProcess;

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
};

// What start-up takes from parts of the program that tests replace: the two dialogs
// of a first start and the live collection window. Empty members use the program's
// own ("&Recorder Types", "&Com Ports", the main window's live collection window).
struct StartUpHooks {
    std::function<bool(CMainFrame&)> recorderTypes;
    std::function<bool(CMainFrame&)> comPorts;
    std::function<bool(Logdata&)> openLiveWindow;
};

// The start-up steps with the main window, in order: while no unit type is installed,
// the "&Recorder Types" and "&Com Ports" dialogs again and again; the live recordings
// left open by an abnormal end resumed, their missed intervals filled as gaps (with a
// progress window that can cancel), and restarted; the frames tiled; then the file
// named on the command line opened. Returns the exit code when the program is to end
// (the named file could not be opened), nothing to go on.
std::optional<int> RunStartUp(CMonitorApp& app, CMainFrame& frame, const StartUpHooks& hooks = {});

}  // namespace vantor
