// The commands of unattended monitoring: "&Automatic Reading", the "Alarms" window
// and "Start &Watchdog".

#include <QDialog>

#include "app/AppCommands.h"
#include "app/CMainFrame.h"
#include "app/CMonitorApp.h"
#include "monitoring/AutomaticReadingSetup.h"
#include "platform/WatchdogLink.h"
#include "sensors/SensorContext.h"
#include "setup/AutomaticReadingDialog.h"

namespace vantor {

void RunAutomaticReadingCommand(CMainFrame& frame) {
    CMonitorApp& app = frame.app();
    const auto checkPassword = [&app](bool alwaysAsk) { return app.CheckPassword(alwaysAsk); };
    // Nothing opens unless MayOpenAutomaticReadingSetup allows it. It weighs whether automatic
    // reading is enabled and whether any recording is live, and it may run the password check.
    if (!MayOpenAutomaticReadingSetup(app.settings.autoReadEnabled, app.anyDocumentLive(),
                                      checkPassword))
        return;
    // The dialog gets only the stop hook, for use while it is open. The fuller set below goes to
    // ApplyAutomaticReadingSetup with the current time, and only after the dialog is accepted.
    AutomaticReadingDialogHooks dialogHooks;
    dialogHooks.stopAutomaticConnections = [&app] { app.StopAutomaticConnections(); };
    AutomaticReadingDialog dialog(&frame, AutomaticReadingFromSettings(app.settings), app.clock(),
                                  app.user(), app.settings.shortDateFormat, app.testMode() != 0,
                                  app.watchdog().watchdogEnabled(), std::move(dialogHooks));
    // A cancelled dialog applies nothing to the settings.
    if (dialog.exec() != QDialog::Accepted) return;

    AutomaticReadingHooks hooks;
    hooks.stopAutomaticConnections = [&app] { app.StopAutomaticConnections(); };
    hooks.startAutomaticReading = [&app] { app.StartAutomaticReading(); };
    hooks.openAlarmList = [&frame] { frame.OpenAlarmsWindow(); };
    hooks.saveSettings = [&app] { app.SaveChangedSettings(); };
    ApplyAutomaticReadingSetup(dialog.result(), app.clock().now(), app.settings, hooks);
}

void RunAlarmsCommand(CMainFrame& frame) {
    frame.OpenAlarmsWindow();
}

void RunStartWatchdogCommand(CMainFrame& frame) {
    // The command runs no checks of its own; starting is left entirely to the watchdog link.
    frame.app().watchdog().StartWatchdog();
}

}  // namespace vantor
