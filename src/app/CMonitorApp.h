#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/Store.h"
#include "base/User.h"
#include "model/AlarmList.h"
#include "model/DocumentEnvironment.h"
#include "model/LoggerGroup.h"
#include "sensors/SensorGroup.h"
#include "shell/CommandLine.h"
#include "shell/Settings.h"
#include "views/ViewContext.h"

namespace vantor {

class Logdata;

// The program-wide state of a run: the settings, the station's transmitter and unit
// lists and alarm log, the open documents and the run flags. It lives for the whole
// run; the main frame and the documents' frames reach it through the frame.
class CMonitorApp {
public:
    CMonitorApp(Store& store, std::string appDirectory, User& user, const Clock& clock);

    // Loads the settings, the language file and the lists (start-up steps that need
    // no window).
    void LoadState();
    // Saves the settings and the lists at an orderly end.
    void SaveState();

    // What a document's life needs now: the folders and settings of this moment with
    // the program's hooks (set by the main window in `hooks`).
    DocumentEnvironment environment() const;
    // True while any open document records live.
    bool anyDocumentLive() const;

    Store& store() { return store_; }
    User& user() { return user_; }
    const Clock& clock() const { return clock_; }
    const std::string& appDirectory() const { return appDirectory_; }

    Settings settings;
    CommandLine commandLine;
    SensorGroup transmitters;
    LoggerGroup units;
    AppAlarmList alarmLog;
    std::deque<Logdata*> documents;  // open documents, most recent first (owned by frames)
    DocumentEnvironment hooks;       // the window's hooks for documents (update, status ...)
    ViewContext viewContext;         // what every view takes from the program (font, settings)
    bool readingInProgress = false;
    int requestedUnitType = 0;
    bool demonstrationMode = false;

private:
    Store& store_;
    std::string appDirectory_;
    User& user_;
    const Clock& clock_;
};

}  // namespace vantor
