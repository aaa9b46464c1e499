// The set-up commands: "Set &Up XC", "&Set Up XB", "&Set Up Collection Unit", the tool
// bar's "Setup", "&Upgrade", "Start Live &PC" and the demonstration set-up. A set-up
// talks to the unit behind the communications window on a scratch recording that is
// thrown away afterwards; the sheets edit what was read before it is sent.

#include <QDialog>
#include <memory>

#include "app/AppCommands.h"
#include "app/CMainFrame.h"
#include "app/CMonitorApp.h"
#include "app/CommProgressDialog.h"
#include "app/LiveValueSharing.h"
#include "app/SetupSheets.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "comms/CommContext.h"
#include "comms/CommSettings.h"
#include "comms/PortSession.h"
#include "comms/PortTable.h"
#include "comms/cu/CuProgramFile.h"
#include "comms/cu/SetupCollectionUnit.h"
#include "model/DocumentLifecycle.h"
#include "model/LiveRecording.h"
#include "model/Logdata.h"
#include "recorders/RecorderRequest.h"
#include "recorders/RecorderSetupSheet.h"
#include "recorders/xb/XbOperations.h"
#include "recorders/xc/XcOperations.h"
#include "sensors/SensorUnit.h"
#include "setup/SelectCodeTypeDialog.h"
#include "setup/TimeDialog.h"
#include "setup/WhichTypeDialog.h"
#include "shell/DemoSetUp.h"
#include "shell/Settings.h"

namespace vantor {
namespace {

constexpr int kPortStatusPane = 1;

// One conversation at a time: a set-up shares the reading flag with the reads.
class ConversationInProgress {
public:
    explicit ConversationInProgress(CMonitorApp& app) : app_(app) { app_.readingInProgress = true; }
    ~ConversationInProgress() { app_.readingInProgress = false; }
    ConversationInProgress(const ConversationInProgress&) = delete;
    ConversationInProgress& operator=(const ConversationInProgress&) = delete;

private:
    CMonitorApp& app_;
};

// Before the first set-up of a run the PC's clock is confirmed, since the unit takes
// its time from it; not while a live recording runs, whose records follow that clock.
// False when the user cancelled: the set-up is abandoned.
bool confirmPcClock(CMainFrame& frame) {
    CMonitorApp& app = frame.app();
    if (app.pcClockConfirmed || app.anyDocumentLive()) return true;
    TimeDialog dialog(&frame, loadString(str::SetPcTimeTitle), app.clock().now(), app.clock(),
                      app.user(), app.settings.shortDateFormat, /*live=*/true);
    if (dialog.exec() != QDialog::Accepted) return false;
    app.pcClockConfirmed = true;
    // The clock is left as it is when it cannot be set; the set-up goes on.
    if (app.setPcClock) app.setPcClock(dialog.time());
    return true;
}

void redrawDocuments(CMonitorApp& app) {
    for (Logdata* doc : app.documents()) doc->UpdateAllViews();
}

void showProgress(CMainFrame& frame, CommProgressDialog& dialog) {
    dialog.setPortStatusSink(
        [&frame](const QString& text) { frame.setStatusText(kPortStatusPane, text); });
    dialog.show();
}

void setUpRecorder(CMainFrame& frame, UnitType unitType) {
    CMonitorApp& app = frame.app();
    if (app.readingInProgress || !confirmPcClock(frame)) return;
    const ConversationInProgress conversation(app);
    app.requestedUnitType = unitType;

    CommProgressDialog dialog(&frame);
    showProgress(frame, dialog);
    RecorderRequest request(app.ports().opener(), app.commSettings(), app.user(), dialog,
                            app.clock());
    request.ports = &app.ports();
    request.appDirectory = app.appDirectory();
    request.demonstrationMode = app.demonstrationMode();
    Logdata scratch(app.clock(), app.user());
    const std::unique_ptr<RecorderSetupSheet> sheet = MakeRecorderSetupSheet(frame, &frame);
    if (unitType == UnitType::XB)
        SetUpXB(request, scratch, *sheet);
    else
        SetUpXC(request, scratch, *sheet);
    dialog.sessionEnded();
    redrawDocuments(app);
}

// A conversation with a collection unit: `converse` on a session for the scratch
// recording's unit. Afterwards the unit list and the CU code contacted last are kept.
template <typename Converse>
void talkToCollectionUnit(CMainFrame& frame, Converse converse) {
    CMonitorApp& app = frame.app();
    if (app.readingInProgress || !confirmPcClock(frame)) return;
    const ConversationInProgress conversation(app);
    app.requestedUnitType = UnitType::CollectionUnit;

    CommProgressDialog dialog(&frame);
    showProgress(frame, dialog);
    CommSettings comm = app.commSettings();
    CommContext context(app.ports(), comm, app.user(), dialog);
    context.transmitters = &app.transmitters;
    context.units = &app.units;
    context.demonstrationMode = app.demonstrationMode();
    context.rememberedCuCode = app.settings.serialNumber;
    context.anyLiveDocument = [&app] { return app.anyDocumentLive(); };
    context.cuProgramImage = ProgramImagesIn(app.appDirectory());
    context.editConnection = [&frame, &dialog](Logger& unit) {
        return AskUnitConnection(frame, &dialog, unit);
    };

    Logdata scratch(app.clock(), app.user());
    PrepareUnitRead(scratch, UnitType::CollectionUnit);
    const std::unique_ptr<CuSetupSheet> sheet = MakeCuSetupSheet(frame, &frame, &context);
    CommResult result = CommResult::Failed;
    {
        PortSession session(context, scratch.unit);
        result = converse(session, scratch, *sheet);
        session.ClosePort(true);
    }
    dialog.sessionEnded();
    if (result == CommResult::Ok) {
        app.settings.serialNumber = context.rememberedCuCode;
        app.units.Save(app.user());
        app.SaveChangedSettings();
    }
    redrawDocuments(app);
}

void setUpCollectionUnit(CMainFrame& frame) {
    talkToCollectionUnit(frame, [&frame](PortSession& session, Logdata& doc, CuSetupSheet& sheet) {
        CMonitorApp& app = frame.app();
        return SetupCU(0, session, doc, app.transmitters, app.clock(), sheet);
    });
}

void startLivePc(CMainFrame& frame) {
    CMonitorApp& app = frame.app();
    if (app.readingInProgress) return;
    app.requestedUnitType = UnitType::LivePC;
    // The live window collects into the document where it stays: the frame takes the
    // document itself, not a copy.
    auto doc = std::make_unique<Logdata>(app.clock(), app.user());
    LiveStartHooks hooks;
    hooks.chooseStart = [&frame](Logdata& live) { return ChooseLiveStart(frame, live); };
    hooks.openLiveWindow = [&frame](Logdata& live) { return frame.OpenLiveWindow(live); };
    if (!StartLiveRecording(*doc, hooks, app.environment())) return;
    const Logdata* live = doc.get();
    if (frame.ShowDocument(std::move(doc)) == nullptr) return;
    // The user names the live recording's file before its first record is saved.
    RunSaveAsExportCommand(frame);
    ShareNewLiveDocument(frame, live);
}

void setUpType(CMainFrame& frame, UnitType type) {
    switch (type) {
        case UnitType::XB:
        case UnitType::XC:
            setUpRecorder(frame, type);
            break;
        case UnitType::CollectionUnit:
            setUpCollectionUnit(frame);
            break;
        case UnitType::LivePC:
            startLivePc(frame);
            break;
        default:
            break;
    }
}

// The demonstration set-up asks the program through the window.
class WindowDemoSetUp final : public DemoSetUpHost {
public:
    explicit WindowDemoSetUp(CMainFrame& frame) : frame_(frame) {}
    void setDemonstrationMode(bool on) override { frame_.app().setDemonstrationMode(on); }
    std::optional<UnitType> askUnitType(UnitType preset) override {
        UnitType current = preset;
        const UnitType chosen =
            ChooseRecorderType(&frame_, frame_.app().settings.recorderTypes, current);
        if (chosen == UnitType::None) return std::nullopt;
        return chosen;
    }
    void setUp(UnitType unitType) override { setUpType(frame_, unitType); }

private:
    CMainFrame& frame_;
};

bool singleType(int types) {
    return types != 0 && (types & (types - 1)) == 0;
}

}  // namespace

void RunSetUpXcCommand(CMainFrame& frame) {
    setUpRecorder(frame, UnitType::XC);
}

void RunSetUpXbCommand(CMainFrame& frame) {
    setUpRecorder(frame, UnitType::XB);
}

void RunSetUpCollectionUnitCommand(CMainFrame& frame) {
    setUpCollectionUnit(frame);
}

void RunSetUpToolbarCommand(CMainFrame& frame) {
    CMonitorApp& app = frame.app();
    if (app.readingInProgress) return;
    const int types = app.settings.recorderTypes;
    UnitType type = fromStoredNumber<UnitType>(types);
    if (!singleType(types)) {
        type = ChooseRecorderType(&frame, types, app.settings.currentType);
        if (type == UnitType::None) return;
        app.settings.currentType = type;
    }
    setUpType(frame, type);
}

void RunUpgradeCommand(CMainFrame& frame) {
    talkToCollectionUnit(frame, [&frame](PortSession& session, Logdata& doc, CuSetupSheet& sheet) {
        CMonitorApp& app = frame.app();
        CuUpgradeChoices choices;
        choices.appDirectory = app.appDirectory();
        choices.chooseCodeType = CodeTypeChooser(&frame);
        return UpgradeCU(session, doc, app.transmitters, app.clock(), sheet, choices);
    });
}

void RunStartLivePcCommand(CMainFrame& frame) {
    startLivePc(frame);
}

void RunDemoSetUpCommand(CMainFrame& frame) {
    WindowDemoSetUp host(frame);
    DemoSetUp(host, frame.app().requestedUnitType);
}

}  // namespace vantor
