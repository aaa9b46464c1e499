#include "app/SetupSheets.h"

#include "app/CMainFrame.h"
#include "app/CMonitorApp.h"
#include "model/Logdata.h"
#include "platform/WatchdogLink.h"
#include "setup/cu/CuSetupSheetDialog.h"
#include "setup/cu/SensorSearchPage.h"
#include "setup/cu/TransmitterPage.h"
#include "setup/recorder/RecorderSetupSheetDialog.h"

namespace vantor {
namespace {

// The collection-unit sheet as the program gives it: its settings, lists, password
// and test mode, with the search and transmitter pages. `comm` is the conversation the
// search page talks through; null when there is none (a live recording's start).
CuSheetConfig cuSheetConfig(CMonitorApp& app, CommContext* comm) {
    CuSheetConfig config;
    config.user = &app.user();
    config.clock = &app.clock();
    config.appDirectory = app.appDirectory();
    config.testMode = app.testMode() != 0;
    config.testIntervalSeconds = app.commandLine.forcedValue;
    config.underWatchdog = app.commandLine.watchdog || app.watchdog().watchdogEnabled();
    config.units = &app.units;
    config.comm = comm;
    config.passwordAccepted = [&app] { return app.CheckPassword(false); };
    config.setPassword = [&app] { app.SetPassword(); };
    config.searchPage = MakeSensorSearchPage;
    config.transmitterPage = MakeTransmitterPage;
    return config;
}

}  // namespace

std::unique_ptr<CuSetupSheet> MakeCuSetupSheet(CMainFrame& frame, QWidget* parent,
                                               CommContext* comm) {
    return std::make_unique<CuSetupSheetDialog>(cuSheetConfig(frame.app(), comm), parent);
}

std::unique_ptr<RecorderSetupSheet> MakeRecorderSetupSheet(CMainFrame& frame, QWidget* parent) {
    CMonitorApp& app = frame.app();
    RecorderSetupSheetDialog::Settings settings{
        app.user(),
        app.clock(),
        app.testMode() != 0,
        app.appDirectory(),
        app.settings.shortDateFormat,
        app.chosenStartTime,
        [&app] { return app.CheckPassword(false); },
        [&app] { app.SetPassword(); },
    };
    return std::make_unique<RecorderSetupSheetDialog>(parent, std::move(settings));
}

std::optional<Time> ChooseLiveStart(CMainFrame& frame, Logdata& doc) {
    CMonitorApp& app = frame.app();
    CuSetupSheetDialog sheet(cuSheetConfig(app, nullptr), &frame);
    return sheet.ChooseLiveStart(doc.unit, app.transmitters);
}

}  // namespace vantor
