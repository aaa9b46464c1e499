// The read commands: "Rea&d XC", "&Read XB", "&Read Collection Unit", the tool bar's
// "Read" and "&Demonstration mode". A read makes a new recording from a unit (or, in
// demonstration mode, from the demonstration document of the unit's type) and shows
// it in a new frame.

#include <QMdiSubWindow>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppCommands.h"
#include "app/C3WaySplitterFrame.h"
#include "app/CMainFrame.h"
#include "app/CMonitorApp.h"
#include "app/CommProgressDialog.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "comms/CommSettings.h"
#include "comms/PortTable.h"
#include "comms/cu/ReadCollectionUnit.h"
#include "model/DocumentFile.h"
#include "model/DocumentLifecycle.h"
#include "model/Logdata.h"
#include "platform/AppPaths.h"
#include "recorders/RecorderRequest.h"
#include "recorders/xb/XbOperations.h"
#include "recorders/xc/XcOperations.h"
#include "sensors/SensorUnit.h"
#include "setup/WhichTypeDialog.h"
#include "shell/Settings.h"

namespace vantor {
namespace {

constexpr const char* kApplicationTitle = "Vantor";
// As the main window shows it whenever it refreshes its commands.
constexpr const char* kDemonstrationTitle = "Vantor (Demonstration)";
constexpr int kPortStatusPane = 1;

// The reading flag of the application, set for the length of one read, however it
// ends.
class ReadInProgress {
public:
    explicit ReadInProgress(CMonitorApp& app) : app_(app) { app_.readingInProgress = true; }
    ~ReadInProgress() { app_.readingInProgress = false; }
    ReadInProgress(const ReadInProgress&) = delete;
    ReadInProgress& operator=(const ReadInProgress&) = delete;

private:
    CMonitorApp& app_;
};

// The collection unit read into `doc` behind the communications window: the unit
// found on the port, or the one with `unitCode` through `overridePort` when they are
// not 0. A manual read asks for the unit's connection when the unit is not simply
// found on the cable; an automatic one never waits on a dialog.
ReadOutcome readCollectionUnit(CMainFrame& frame, Logdata& doc, int unitCode = 0,
                               int overridePort = 0) {
    CMonitorApp& app = frame.app();
    CommProgressDialog dialog(&frame);
    dialog.setPortStatusSink(
        [&frame](const QString& text) { frame.setStatusText(kPortStatusPane, text); });
    dialog.show();

    PortTable& ports = app.ports();
    CuReadRequest request(ports.opener(), app.commSettings(), app.user(), dialog, app.store());
    request.ports = &ports;
    request.rememberedCuCode = app.settings.serialNumber;
    request.units = &app.units;
    request.transmitters = &app.transmitters;
    request.anyLiveDocument = [&app] { return app.anyDocumentLive(); };
    request.unitCode = unitCode;
    request.settings.overridePort = overridePort;
    if (unitCode == 0) {
        request.editConnection = [&frame, &dialog](Logger& unit, CommSettings& settings) {
            return AskUnitConnection(frame, &dialog, unit, &settings);
        };
    }
    const CuReadResult read = ReadCollectionUnit(request, doc);
    if (read.result == CommResult::Ok) app.settings.serialNumber = read.cuCode;
    return read.outcome;
}

// An XB or XC recorder read into `doc` behind the communications window.
ReadOutcome readRecorder(CMainFrame& frame, Logdata& doc, UnitType unitType) {
    CMonitorApp& app = frame.app();
    CommProgressDialog dialog(&frame);
    dialog.setPortStatusSink(
        [&frame](const QString& text) { frame.setStatusText(kPortStatusPane, text); });
    dialog.show();

    RecorderRequest request(app.ports().opener(), app.commSettings(), app.user(), dialog,
                            app.clock());
    request.ports = &app.ports();
    request.appDirectory = app.appDirectory();
    const RecorderReadResult read =
        unitType == UnitType::XB ? ReadXB(request, doc) : ReadXC(request, doc);
    return read.outcome;
}

// The demonstration document of a unit type, from the App Directory or else from the
// files installed with the program.
bool loadDemonstration(CMonitorApp& app, Logdata& doc, UnitType unitType, DocumentEnvironment env) {
    const AppPaths paths(app.appDirectory());
    const std::string shipped = paths.findShippedFile(DemonstrationFileName(unitType));
    if (!shipped.empty()) env.appDirectory = std::filesystem::path(shipped).parent_path().string();
    return LoadDemonstrationDocument(doc, unitType, env);
}

// A new reading replaces any other open recording of the same title.
void closeOtherFramesTitled(CMainFrame& frame, C3WaySplitterFrame* kept) {
    const std::string title = kept->document().title;
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList()) {
        auto* other = qobject_cast<C3WaySplitterFrame*>(sub->widget());
        if (other != nullptr && other != kept && other->document().title == title) sub->close();
    }
}

Logdata* showNewDocument(CMainFrame& frame, std::unique_ptr<Logdata> doc, NewDocumentStep step) {
    C3WaySplitterFrame* shown = frame.ShowDocument(std::move(doc));
    if (shown == nullptr) return nullptr;
    // A demonstration document is only shown.
    if (step == NewDocumentStep::Shown) return &shown->document();
    // A manual reading is named by the user ("&Save"); an automatic one is saved.
    if (step == NewDocumentStep::AskForName) RunSaveCommand(frame);
    closeOtherFramesTitled(frame, shown);
    return &shown->document();
}

void readUnit(CMainFrame& frame, UnitType unitType) {
    CMonitorApp& app = frame.app();
    if (app.readingInProgress) return;  // one read at a time
    const ReadInProgress reading(app);
    app.requestedUnitType = unitType;

    auto doc = std::make_unique<Logdata>(app.clock(), app.user());
    ReadOutcome outcome;
    outcome.manual = true;
    if (app.demonstrationMode()) {
        outcome.started = app.clock().now();
        outcome.demonstration = true;
        outcome.result = 1;
        if (!loadDemonstration(app, *doc, unitType, app.environment())) return;
    } else if (unitType == UnitType::CollectionUnit) {
        outcome = readCollectionUnit(frame, *doc);
    } else {
        outcome = readRecorder(frame, *doc, unitType);
    }

    const NewDocumentResult finished = FinishNewDocument(*doc, outcome, app.environment());
    if (finished.step == NewDocumentStep::Failed) return;
    showNewDocument(frame, std::move(doc), finished.step);
}

}  // namespace

Logdata* ReadUnitAutomatically(CMainFrame& frame, std::uint32_t serialNumber, int portOverride) {
    CMonitorApp& app = frame.app();
    if (app.readingInProgress) return nullptr;
    const ReadInProgress reading(app);
    app.requestedUnitType = UnitType::CollectionUnit;

    auto doc = std::make_unique<Logdata>(app.clock(), app.user());
    ReadOutcome outcome =
        readCollectionUnit(frame, *doc, static_cast<int>(serialNumber), portOverride);
    outcome.manual = false;
    const NewDocumentResult finished = FinishNewDocument(*doc, outcome, app.environment());
    if (finished.step == NewDocumentStep::Failed) return nullptr;
    return showNewDocument(frame, std::move(doc), finished.step);
}

namespace {

bool singleType(int types) {
    return types != 0 && (types & (types - 1)) == 0;
}

}  // namespace

void RunReadCollectionUnitCommand(CMainFrame& frame) {
    readUnit(frame, UnitType::CollectionUnit);
}

void RunReadXbCommand(CMainFrame& frame) {
    readUnit(frame, UnitType::XB);
}

void RunReadXcCommand(CMainFrame& frame) {
    readUnit(frame, UnitType::XC);
}

void RunReadToolbarCommand(CMainFrame& frame) {
    CMonitorApp& app = frame.app();
    if (app.readingInProgress) return;
    // The live PC type is started, not read: it is never offered here.
    const int readable = app.settings.recorderTypes &
                         unitTypeSet({UnitType::XB, UnitType::XC, UnitType::CollectionUnit});
    // A set of one type is that type's number.
    UnitType type = fromStoredNumber<UnitType>(readable);
    if (!singleType(readable)) {
        type = ChooseRecorderType(&frame, readable, app.settings.currentType);
        if (type == UnitType::None) return;
        app.settings.currentType = type;
    }
    readUnit(frame, type);
}

void RunDemonstrationModeCommand(CMainFrame& frame) {
    CMonitorApp& app = frame.app();
    app.setDemonstrationMode(!app.demonstrationMode());
    frame.setWindowTitle(
        QString::fromLatin1(app.demonstrationMode() ? kDemonstrationTitle : kApplicationTitle));
}

}  // namespace vantor
