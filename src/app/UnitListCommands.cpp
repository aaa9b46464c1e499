// The collection-unit list and the installer's tools: the "Collection Units" dialog
// before a unit is contacted from the window, "Modify &List", "Operational Mode" and
// its "Test CU/Rep" with the "Test Recorder" window.

#include <QApplication>
#include <memory>

#include "app/AppCommands.h"
#include "app/CMainFrame.h"
#include "app/CMonitorApp.h"
#include "app/TestRecorderWindow.h"
#include "comms/CommSettings.h"
#include "model/Logger.h"
#include "model/LoggerGroup.h"
#include "sensors/UnitType.h"
#include "setup/CollectionUnitsDialog.h"
#include "setup/OperationalModeDialog.h"

namespace vantor {

namespace {

constexpr int kPortStatusPane = 1;

CollectionUnitsContext unitsContext(CMonitorApp& app) {
    return {app.units, app.user(), app.settings.serialNumber, app.settings.alwaysModem,
            nullptr,   {}};
}

}  // namespace

bool AskUnitConnection(CMainFrame& frame, QWidget* parent, Logger& unit, CommSettings* settings) {
    CMonitorApp& app = frame.app();
    CollectionUnitsContext context = unitsContext(app);
    ReadPart readPart{app.settings.readPartOnly != 0, app.settings.readXReadings};
    if (settings != nullptr) {
        readPart = {settings->readPartOnly, settings->readXReadings};
        context.readPart = &readPart;
    }
    if (!EditConnection(parent, unit, context)) return false;
    if (settings != nullptr) {
        settings->readPartOnly = readPart.only;
        settings->readXReadings = readPart.readings;
        app.settings.readPartOnly = readPart.only ? 1 : 0;
        app.settings.readXReadings = readPart.readings;
    }
    return true;
}

void RunModifyListCommand(CMainFrame& frame) {
    CMonitorApp& app = frame.app();
    if (!EditUnitList(&frame, unitsContext(app))) return;
    app.units.Save(app.user());
}

void RunTestUnitCommand(CMainFrame& frame, QWidget* parent) {
    CMonitorApp& app = frame.app();
    auto unit = std::make_unique<Logger>();
    unit->unitType = UnitType::CollectionUnit;
    if (!AskUnitConnection(frame, parent, *unit)) return;
    TestRecorderWindow window(app, std::move(unit), parent);
    window.setPortStatusSink(
        [&frame](const QString& text) { frame.setStatusText(kPortStatusPane, text); });
    window.exec();
}

void RunOperationalModeCommand(CMainFrame& frame) {
    CMonitorApp& app = frame.app();
    OperationalMode mode{app.testMode(), app.repeaterFilter(), app.settings.eepromDelay,
                         app.settings.txpromDelay};
    // "Test CU/Rep" opens over the dialog, which is the modal window then.
    const bool accepted = EditOperationalMode(&frame, mode, app.user(), [&frame] {
        QWidget* over = QApplication::activeModalWidget();
        RunTestUnitCommand(frame, over != nullptr ? over : &frame);
    });
    if (!accepted) return;
    app.setOperationalMode(mode.testMode, mode.repeaterFilter);
    // The delays are written with the next saving of the settings.
    app.settings.eepromDelay = mode.eepromDelay;
    app.settings.txpromDelay = mode.txDelay;
}

}  // namespace vantor
