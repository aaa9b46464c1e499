/*
 * The program's main window: it builds the menus, the tool bar, three status panes and a few
 * actions reached only by their keys, fills the program's and the station's hook tables with
 * lambdas that call back into this window, and shows each opened document in a C3WaySplitterFrame
 * inside its document area. refreshCommands recomputes which commands are enabled and checked,
 * from the settings and the active frame. It runs when a sub-window is activated, when the program
 * signals a change and when a menu is about to show. Closing runs in a fixed order: the monitoring
 * question, then every frame's close, then the heartbeat stop and the state save. The destructor
 * empties the hooks before the document area goes, as the program and the station outlive the
 * window.
 */
#include "app/CMainFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/AlarmListDialog.h"
#include "app/AppCommands.h"
#include "app/AppStation.h"
#include "app/C3WaySplitterFrame.h"
#include "app/CMonitorApp.h"
#include "app/CommProgressDialog.h"
#include "app/DialogHelp.h"
#include "app/DocumentActions.h"
#include "app/FileCommands.h"
#include "app/HeartbeatTimer.h"
#include "app/LiveCollectionWindow.h"
#include "app/LiveValueSharing.h"
#include "app/PrintCommands.h"
#include "app/PrinterSimulationWindow.h"
#include "app/ProgramIcon.h"
#include "app/SummaryCommands.h"
#include "base/FileMessages.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "model/Alarm.h"
#include "model/DocumentCommands.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"
#include "platform/DesktopNotifier.h"
#include "platform/QtText.h"
#include "platform/ServiceNotify.h"
#include "platform/WatchdogLink.h"
#include "setup/AnnotateDialog.h"
#include "setup/PasswordDialog.h"
#include "shell/LiveDocuments.h"
#include "views/DocumentSignals.h"

namespace vantor {

namespace {

// Paths travel as std::string in the file system's 8-bit encoding; QFile's name codecs turn them
// into QString and back, so a name with non-ASCII bytes comes back as it went out.
QString fromPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}
std::string toPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A menu text as `action()` looks it up: without "&", "..." and the key after a TAB.
QString plainText(QString text) {
    // Worked example: "&Save...\tCtrl+S" keeps "&Save..." before the TAB, loses the "&" to give
    // "Save...", then loses the trailing "..." to give "Save".
    text = text.section(QLatin1Char('\t'), 0, 0);
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QStringLiteral("..."))) text.chop(3);
    return text.trimmed();
}

// The name an action is found by: its built-in menu text without "&", "..." and the
// key, the same whatever language the menus are shown in.
QString actionName(int textId) {
    return plainText(qt(builtinText(textId)));
}

// A window's title as its frame shows it: the unsaved mark "[*]" is "*" while the
// window is modified, and nothing otherwise.
QString shownTitle(const QWidget* window) {
    QString title = window->windowTitle();
    title.replace(QStringLiteral("[*]"),
                  window->isWindowModified() ? QStringLiteral("*") : QString());
    return title;
}

// FrameRect's right and bottom lie one past the last pixel, so they are left plus width rather
// than QRect::right(). QRect(10, 20, 100, 50) gives {10, 20, 110, 70}, and qRectOf turns it back
// into the same QRect through width() and height().
FrameRect frameRectOf(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
QRect qRectOf(const FrameRect& r) {
    return {r.left, r.top, r.width(), r.height()};
}

// The seven "&Name Options", in "FileName Type" order.
constexpr int kNameOptions[] = {
    str::MenuNameBySerialNumber,    str::MenuNameByProject,
    str::MenuNameByOperator,        str::MenuNameByDate,
    str::MenuNameByProjectAndDate,  str::MenuNameBySerialAndDate,
    str::MenuNameByProjectAndMonth,
};

}  // namespace

// The order of the steps below matters: the recent list is loaded before the File menu shows it,
// and DocumentActions exists before any builder adds to its View menu.
CMainFrame::CMainFrame(CMonitorApp& app) : app_(app), mdi_(new QMdiArea(this)) {
    setWindowTitle(qtString(str::ApplicationTitle));
    // Every window of the program (document frames, dialogs, the help window) shows
    // the program's icon rather than the toolkit's.
    QApplication::setWindowIcon(ProgramIcon());
    setCentralWidget(mdi_);
    setAcceptDrops(true);
    // Mouse tracking makes the viewport report moves made with no button held; eventFilter turns
    // each one into the F1 hint in pane 0.
    mdiViewport_ = mdi_->viewport();
    mdiViewport_->setMouseTracking(true);
    mdiViewport_->installEventFilter(this);
    // The filter is installed on the whole application, so it sees the events of every window,
    // dialogs included.
    qApp->installEventFilter(new DialogHelpFilter(this));
    loadRecentFiles();
    fillHooks();
    fillStationHooks();
    // buildMenus, buildToolBar and buildStatusBar all append to this object's View menu, so it
    // must exist before them.
    documentActions_ = new DocumentActions(*this);
    buildMenus();
    // The printer simulation has no menu item: only its key opens it.
    auto* printer = new QAction(this);
    printer->setObjectName(QStringLiteral("printerSimulation"));
    printer->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    // Added to the main window rather than to a menu, the shortcut works while any part of this
    // window has focus.
    addAction(printer);
    connect(printer, &QAction::triggered, this, [this] { OpenPrinterSimulation(*this); });
    // Nor has the installer's Operational Mode.
    auto* operationalMode = new QAction(this);
    operationalMode->setObjectName(QStringLiteral("operationalMode"));
    operationalMode->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T));
    addAction(operationalMode);
    connect(operationalMode, &QAction::triggered, this,
            [this] { RunOperationalModeCommand(*this); });
    // Halt has no menu item either.
    auto* halt = new QAction(this);
    halt->setObjectName(QStringLiteral("haltProgram"));
    // KeypadModifier makes the key the asterisk of the numeric keypad only; the asterisk on the
    // main keyboard does not halt.
    halt->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::KeypadModifier | Qt::Key_Asterisk));
    addAction(halt);
    connect(halt, &QAction::triggered, this, [this] { app_.HaltProgram(); });
    // Nor has the demonstration set-up.
    auto* demoSetUp = new QAction(this);
    demoSetUp->setObjectName(QStringLiteral("demonstrationSetUp"));
    demoSetUp->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    addAction(demoSetUp);
    connect(demoSetUp, &QAction::triggered, this, [this] { RunDemoSetUpCommand(*this); });
    // The prompt gets this window as its parent; the destructor swaps it for one with no parent.
    app_.setPasswordPrompt(std::make_unique<PasswordDialogPrompt>(this));
    // The tool bar looks up the Open and Help Topics actions by name, so the menus must be built
    // first.
    buildToolBar();
    buildStatusBar();
    // The heartbeat writes to pane 2, which buildStatusBar has just created.
    heartbeat_ = new HeartbeatTimer(
        app_, [this](const QString& s) { setStatusText(2, s); }, this);
    // The commands follow what their enabling reads: the active frame and its document's
    // modified flag (ShowDocument), the open documents, demonstration mode and the
    // settings.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { refreshCommands(); });
    connect(&app_, &CMonitorApp::documentsChanged, this, [this] { refreshCommands(); });
    connect(&app_, &CMonitorApp::demonstrationModeChanged, this, [this] { refreshCommands(); });
    connect(&app_, &CMonitorApp::settingsChanged, this, [this] { refreshCommands(); });
    WatchSummaryDocuments(*this);
    // One refresh now, so the actions are enabled correctly before any signal arrives.
    refreshCommands();
    // A starting size only; showByStoredState replaces it with the stored geometry when it runs.
    resize(900, 600);
}

CMainFrame::~CMainFrame() {
    // The frames close while this window is whole: their documents' views and the
    // commands that watch the active frame must not outlive it, and what the frames
    // tell on their way out reaches no command.
    disconnect(mdi_, nullptr, this, nullptr);
    disconnect(&app_, nullptr, this, nullptr);
    // The station outlives the window: nothing of it reaches this window any more.
    app_.station().hooks = StationHooks{};
    app_.station().setPageWindow(nullptr);
    // The password dialog no longer has this window to show over.
    app_.setPasswordPrompt(std::make_unique<PasswordDialogPrompt>(nullptr));
    // The heartbeat goes before anything else it could reach, so no tick writes into panes of a
    // window being torn down.
    delete heartbeat_;
    heartbeat_ = nullptr;
    delete documentActions_;
    documentActions_ = nullptr;
    // Once mdiViewport_ is null, eventFilter's comparison can no longer match, even though the
    // viewport still sends events while it is destroyed.
    mdiViewport_->removeEventFilter(this);
    mdiViewport_ = nullptr;
    // takeCentralWidget detaches the area, and deleting it closes every frame now, while the panes
    // and liveWindow_ still exist. Each frame leaves the document list with the program's signals
    // blocked, and refreshCommands returns early because mdi_ is null.
    delete takeCentralWidget();
    mdi_ = nullptr;
    // After the frames: a live document that closes with them leaves the collection.
    delete liveWindow_;
    liveWindow_ = nullptr;
}

// --- what the documents and views need of the window -------------------------------

void CMainFrame::fillHooks() {
    // A record added during recording marks the document modified and sends the LiveRecord hint. A
    // live reading only redraws the values and leaves the modified flag alone. Any other update
    // redraws all the views.
    app_.hooks.update = [](Logdata& doc, DocumentUpdate what) {
        if (what == DocumentUpdate::RecordAdded) {
            doc.SetModifiedFlag();
            doc.UpdateAllViews(Hint{HintKind::LiveRecord});
        } else if (what == DocumentUpdate::LiveReading) {
            doc.UpdateAllViews(Hint{HintKind::RedrawValues});
        } else {
            doc.UpdateAllViews();
        }
    };
    // Pane 0 is the stretching message pane; the F1 hint also writes there.
    app_.hooks.status = [this](const std::string& text) { setStatusText(0, qt(text)); };
    // Shown by the desktop's own viewer for text files; no shell command is built.
    app_.hooks.showTextFile = [](const std::string& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(fromPath(path)));
    };
    app_.hooks.addRecentFile = [this](const std::string& path) { AddRecentFile(path); };
    app_.hooks.saveSettings = [this] { app_.SaveChangedSettings(); };
    // Under the watchdog a live recording is stopped only on purpose, and only by
    // someone who knows the password.
    app_.hooks.mayStopLive = [this](Logdata&) {
        // With the watchdog setting at 0 and no command-line watchdog flag, a live recording stops
        // with no questions. Otherwise it needs a yes and then the password; because of the &&, a
        // "no" means the password is never asked for.
        if (app_.settings.watchdog == 0 && !app_.commandLine.watchdog) return true;
        return app_.user().askYesNo(loadString(str::StopLiveQuestion)) && app_.CheckPassword(true);
    };

    // The live collection window goes with the last live recording.
    app_.hooks.liveStopped = [this](Logdata& doc) { liveDocumentGone(&doc); };

    // Every view of every frame is built with this one context, so the font, settings and user
    // filled in here are shared by all of them.
    ViewContext& views = app_.viewContext;
    views.font = DataFont(app_.settings.font);
    views.settings = &app_.settings;
    views.user = &app_.user();
    // The loop walks the alarm log from its end and stamps every unacknowledged alarm of that file
    // with the same time, not only the latest one. With an empty log, i-- > 0 is false at once.
    // The log is saved each time, and an open alarms window is refreshed.
    views.acknowledgeFile = [this](const std::string& title) {
        const Time now = app_.clock().now();
        for (std::size_t i = app_.alarmLog.size(); i-- > 0;) {
            Alarm& alarm = app_.alarmLog.at(i);
            if (alarm.fileName == title && alarm.acknowledgedTime == 0)
                alarm.acknowledgedTime = now;
        }
        app_.alarmLog.SaveToFile(app_.appDirectory(), now, app_.user());
        if (alarmsWindow_ != nullptr) alarmsWindow_->Refresh();
    };
    views.documentMoved = [this] { refreshCommands(); };
    views.annotate = [this](Logdata& doc) {
        AnnotateDocument(this, doc, app_.settings.shortDateFormat);
    };
    // readOutDocument_ records whose text is in pane 1, so the handler in ShowDocument clears that
    // pane only when the same document's frame goes.
    views.statusText = [this](const Logdata& doc, const std::string& text) {
        readOutDocument_ = &doc;
        setStatusText(1, qt(text));
    };
}

// --- what the station needs of the window ---------------------------------------------

void CMainFrame::fillStationHooks() {
    // The page window is a child of this window. The station only holds a pointer to it, which the
    // destructor resets to null.
    pageWindow_ = new CommProgressDialog(this);
    pageWindow_->setObjectName(QStringLiteral("sendingAlarm"));
    // The port status shares pane 1 with the views' read-out, so whichever wrote last is what
    // shows.
    pageWindow_->setPortStatusSink([this](const QString& text) { setStatusText(1, text); });
    AppStation& station = app_.station();
    station.setPageWindow(pageWindow_);

    StationHooks& hooks = station.hooks;
    hooks.readUnit = [this](std::uint32_t serialNumber, int portOverride) {
        return ReadUnitAutomatically(*this, serialNumber, portOverride);
    };
    hooks.beepExclamation = [] { QApplication::beep(); };
    hooks.beepInformation = [] { QApplication::beep(); };
    hooks.refreshSummary = [this] { RefreshSummaryWindows(*this); };
    hooks.alarmsWindowOpen = [this] { return alarmsWindow_ != nullptr; };
    hooks.openAlarmsWindow = [this] { OpenAlarmsWindow(); };
    hooks.refreshAlarmsWindow = [this] {
        if (alarmsWindow_ != nullptr) alarmsWindow_->Refresh();
    };
    hooks.setAlarmsTitle = [this](std::string_view title) {
        if (alarmsWindow_ != nullptr) alarmsWindow_->setTitle(std::string(title));
    };
    // The count of open documents comes from the program's list; each frame adds itself to that
    // list and removes itself from it.
    hooks.openDocumentCount = [this] { return static_cast<int>(app_.documents().size()); };
    // The desktop notifier is created on the first alarm and reused after that. alarmLogged goes
    // through notifyAlarm and checks it for emptiness, so replacing or clearing notifyAlarm
    // changes what a logged alarm does without touching the station's hooks.
    notifyAlarm = [this](const Alarm& alarm) {
        if (!notifier_) notifier_ = std::make_unique<DesktopNotifier>();
        notifier_->Notify(alarm);
    };
    hooks.alarmLogged = [this](const Alarm& alarm) {
        if (notifyAlarm) notifyAlarm(alarm);
    };
}

void CMainFrame::OpenAlarmsWindow() {
    // There is only one alarms window: a second request brings the existing one to the front.
    if (alarmsWindow_ != nullptr) {
        alarmsWindow_->raise();
        alarmsWindow_->activateWindow();
        return;
    }
    AlarmListHooks hooks;
    hooks.checkPassword = [this](bool alwaysAsk) { return app_.CheckPassword(alwaysAsk); };
    hooks.openFile = [this](const std::string& fileName) {
        // Only a plain name inside the data directory is opened. The error_code form of
        // is_regular_file does not throw, and a missing file or a folder gives false, as does a
        // load that fails.
        const std::filesystem::path path =
            std::filesystem::path(app_.settings.dataDirectory) / fileName;
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) return false;
        return OpenDocument(path.string());
    };
    // The whole recording is shown with the views at the alarm's time.
    hooks.showOpenedAt = [this](Time raised) {
        // This relies on OpenDocument having just made the new frame the active one through
        // ShowDocument; with no frame, nothing happens.
        C3WaySplitterFrame* opened = activeFrame();
        if (opened == nullptr) return;
        opened->subWindow()->showMaximized();
        ShowAllData(opened->document());
        MoveToTime(opened->document(), raised);
    };
    hooks.closed = [this] {
        if (alarmsWindow_ == nullptr) return;
        // deleteLater rather than delete, because the dialog calls this hook and must not be
        // destroyed while its own code is still running. The null pointer lets the next
        // OpenAlarmsWindow build a new dialog.
        alarmsWindow_->deleteLater();
        alarmsWindow_ = nullptr;
    };
    alarmsWindow_ =
        new AlarmListDialog(this, app_.alarmLog, app_.appDirectory(), app_.clock(), app_.user(),
                            app_.settings.shortDateFormat, std::move(hooks));
    alarmsWindow_->setObjectName(QStringLiteral("alarmsWindow"));
    alarmsWindow_->show();
}

// --- menus, tool bar, status bar ------------------------------------------------------

QAction* CMainFrame::addMenuAction(QMenu* menu, int textId, std::function<void()> run) {
    QAction* a = menu->addAction(qtString(textId));
    // The object name is the built-in, language-independent name, which action() and the tool bar
    // use to find the command.
    a->setObjectName(actionName(textId));
    connect(a, &QAction::triggered, this, std::move(run));
    return a;
}

QAction* CMainFrame::addCommand(QMenu* menu, int textId, std::function<void()> run,
                                AppCommand command) {
    // Registered commands are the ones refreshCommands enables and checks through AppCommandState;
    // plain menu actions stay enabled unless refreshCommands sets them itself.
    QAction* a = addMenuAction(menu, textId, std::move(run));
    commands_.emplace_back(a, command);
    return a;
}

void CMainFrame::buildMenus() {
    buildFileMenu();
    // The View menu comes from DocumentActions; when it gives none, Summary, Alarms and the bar
    // toggles have no menu.
    if (QMenu* view = documentActions_->viewMenu()) {
        view->addSeparator();
        addCommand(
            view, str::MenuSummary, [this] { RunSummaryCommand(*this); }, AppCommand::Summary)
            ->setCheckable(true);
        menuBar()->addMenu(view);
        // Refreshing as the menu opens keeps the check marks current even for states that send no
        // signal, such as whether the summary is shown.
        connect(view, &QMenu::aboutToShow, this, [this] { refreshCommands(); });
    }
    buildReadMenu();
    buildSetupMenu();
    buildWindowMenu();
    buildHelpMenu();
}

void CMainFrame::buildFileMenu() {
    QMenu* file = menuBar()->addMenu(qtString(str::MenuFile));
    QAction* open = addMenuAction(file, str::MenuOpen, [this] { RunOpenCommand(*this); });
    open->setShortcut(QKeySequence::Open);
    open->setToolTip(qtString(str::OpenTip));
    closeAction_ = addMenuAction(file, str::MenuClose, [this] { RunCloseCommand(*this); });
    // The desktop's key for closing a document.
    closeAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    saveAction_ = addMenuAction(file, str::MenuSave, [this] { RunSaveCommand(*this); });
    saveAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    saveAction_->setToolTip(qtString(str::SaveTip));
    saveAsAction_ =
        addMenuAction(file, str::MenuSaveAsExport, [this] { RunSaveAsExportCommand(*this); });
    file->addSeparator();
    const auto addPrint = [&](int textId, PrintCommand command) {
        printActions_.push_back(
            addMenuAction(file, textId, [this, command] { RunPrintCommand(*this, command); }));
    };
    addPrint(str::MenuPrintGraph, PrintCommand::PrintGraph);
    addPrint(str::MenuPrintListing, PrintCommand::PrintListing);
    addPrint(str::MenuPreviewGraph, PrintCommand::PreviewGraph);
    addPrint(str::MenuPreviewListing, PrintCommand::PreviewListing);
    addPrint(str::MenuPrintToPdf, PrintCommand::PrintToPdf);
    // The first print action, Print Graph, takes the desktop's Print key.
    printActions_.front()->setShortcut(QKeySequence::Print);
    file->addSeparator();
    addMenuAction(file, str::MenuMerge, [this] { RunMergeCommand(*this); });
    addMenuAction(file, str::MenuArchive, [this] { RunArchiveCommand(*this); });
    recentSeparator_ = file->addSeparator();
    // A fixed set of kRecentFiles actions is created once, and refreshRecentFiles shows or hides
    // them. Each lambda holds its index rather than a path, so it reads the list as it is when
    // clicked; an index past the end does nothing.
    for (int i = 0; i < kRecentFiles; ++i) {
        QAction* a = file->addAction(QString());
        connect(a, &QAction::triggered, this, [this, i] {
            if (i >= static_cast<int>(recentFiles_.size())) return;
            // A copy, not a reference: OpenDocument calls AddRecentFile, which reorders
            // recentFiles_, and a reference would then name another entry.
            const std::string path = recentFiles_[static_cast<std::size_t>(i)];
            // A file that has gone leaves the list, as it can no longer be opened.
            if (!OpenDocument(path)) RemoveRecentFile(path);
        });
        recentActions_[static_cast<std::size_t>(i)] = a;
    }
    file->addSeparator();
    // Exit goes through close(), and so through closeEvent with its questions.
    QAction* exit = addMenuAction(file, str::MenuExit, [this] { close(); });
    exit->setShortcut(QKeySequence::Quit);
    connect(file, &QMenu::aboutToShow, this, [this] { refreshCommands(); });
    refreshRecentFiles();
}

void CMainFrame::buildReadMenu() {
    QMenu* read = menuBar()->addMenu(qtString(str::MenuRead));
    addCommand(
        read, str::MenuReadXc, [this] { RunReadXcCommand(*this); }, AppCommand::ReadXC);
    addCommand(
        read, str::MenuReadXb, [this] { RunReadXbCommand(*this); }, AppCommand::ReadXB);
    addCommand(
        read, str::MenuReadCollectionUnit, [this] { RunReadCollectionUnitCommand(*this); },
        AppCommand::ReadCollectionUnit);
    read->addSeparator();
    QAction* demo = addCommand(
        read, str::MenuDemonstrationMode, [this] { RunDemonstrationModeCommand(*this); },
        AppCommand::DemonstrationMode);
    demo->setCheckable(true);
    demo->setStatusTip(qtString(str::DemonstrationModeTip));
    connect(read, &QMenu::aboutToShow, this, [this] { refreshCommands(); });
}

void CMainFrame::buildSetupMenu() {
    QMenu* setup = menuBar()->addMenu(qtString(str::MenuSetup));
    addCommand(
        setup, str::MenuSetUpXc, [this] { RunSetUpXcCommand(*this); }, AppCommand::SetUpXC);
    addCommand(
        setup, str::MenuSetUpXb, [this] { RunSetUpXbCommand(*this); }, AppCommand::SetUpXB);
    addCommand(
        setup, str::MenuSetUpCollectionUnit, [this] { RunSetUpCollectionUnitCommand(*this); },
        AppCommand::SetUpCollectionUnit);
    addCommand(
        setup, str::MenuUpgrade, [this] { RunUpgradeCommand(*this); }, AppCommand::Upgrade)
        ->setStatusTip(qtString(str::UpgradeTip));
    addCommand(
        setup, str::MenuStartLivePc, [this] { RunStartLivePcCommand(*this); },
        AppCommand::StartLivePc)
        ->setStatusTip(qtString(str::StartLivePcTip));
    setup->addSeparator();
    addCommand(
        setup, str::MenuComPorts, [this] { RunComPortsCommand(*this); }, AppCommand::ComPorts);
    addCommand(
        setup, str::MenuRecorderTypes, [this] { RunRecorderTypesCommand(*this); },
        AppCommand::RecorderTypes);
    QMenu* names = setup->addMenu(qtString(str::MenuNameOptions));
    // The seven entries of kNameOptions; the index is both the argument to RunNameOptionCommand
    // and the nameOption that commandState checks against the setting.
    for (int type = 0; type < 7; ++type) {
        QAction* a = addMenuAction(names, kNameOptions[type],
                                   [this, type] { RunNameOptionCommand(*this, type); });
        a->setCheckable(true);
        nameOptions_.emplace_back(a, type);
    }
    setup->addSeparator();
    addCommand(
        setup, str::MenuAutomaticReading, [this] { RunAutomaticReadingCommand(*this); },
        AppCommand::AutomaticReading);
    addCommand(
        setup, str::MenuModifyList, [this] { RunModifyListCommand(*this); },
        AppCommand::ModifyList);
    QAction* watchdog =
        addMenuAction(setup, str::MenuStartWatchdog, [this] { RunStartWatchdogCommand(*this); });
    watchdog->setStatusTip(qtString(str::StartWatchdogTip));
    QAction* password = addMenuAction(setup, str::MenuSetPassword, [this] { app_.SetPassword(); });
    password->setStatusTip(qtString(str::SetPasswordTip));
    setup->addSeparator();
    addCommand(
        setup, str::MenuChangeFont, [this] { RunChangeFontCommand(*this); },
        AppCommand::ChangeFont);
    // Average Readings is kept out of commands_; refreshCommands enables it only while a frame is
    // active.
    averageAction_ = addMenuAction(setup, str::MenuAverageReadings,
                                   [this] { RunAverageReadingsCommand(*this); });
    setup->addSeparator();
    addCommand(
        setup, str::MenuShareLiveValues, [this] { RunShareLiveValuesCommand(*this); },
        AppCommand::SendDdeData)
        ->setCheckable(true);
    connect(setup, &QMenu::aboutToShow, this, [this] { refreshCommands(); });
}

void CMainFrame::buildWindowMenu() {
    windowMenu_ = menuBar()->addMenu(qtString(str::MenuWindow));
    connect(windowMenu_, &QMenu::aboutToShow, this, [this] { refreshWindowList(); });
    refreshWindowList();
}

void CMainFrame::refreshWindowList() {
    // The menu is rebuilt each time it opens: clear() removes the old entries, and each sub-window
    // gets "&1", "&2"… with its shown title, the active one checked. Because the list is rebuilt
    // before every showing, the captured sub pointers belong to current sub-windows.
    windowMenu_->clear();
    addMenuAction(windowMenu_, str::MenuCascade, [this] { mdi_->cascadeSubWindows(); });
    addMenuAction(windowMenu_, str::MenuTile, [this] { tileHorizontally(); });
    const QList<QMdiSubWindow*> subs = mdi_->subWindowList();
    if (subs.isEmpty()) return;
    windowMenu_->addSeparator();
    int n = 1;
    for (QMdiSubWindow* sub : subs) {
        QAction* a = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(n++).arg(shownTitle(sub)));
        a->setCheckable(true);
        a->setChecked(sub == mdi_->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, sub] { mdi_->setActiveSubWindow(sub); });
    }
}

void CMainFrame::buildHelpMenu() {
    QMenu* help = menuBar()->addMenu(qtString(str::MenuHelp));
    QAction* contents =
        addMenuAction(help, str::MenuHelpTopics, [this] { RunHelpCommand(this, 0); });
    contents->setShortcut(QKeySequence::HelpContents);
    contents->setToolTip(qtString(str::HelpTopicsTip));
    addMenuAction(help, str::MenuVersion, [this] { RunAboutCommand(*this); });
}

void CMainFrame::buildToolBar() {
    toolBar_ = addToolBar(qtString(str::ToolBarTitle));
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    QStyle* s = style();
    // Found by object name, so this works whatever language the menu texts are in.
    QAction* open = action(actionName(str::MenuOpen));
    open->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
    toolBar_->addAction(open);
    saveAction_->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    toolBar_->addAction(saveAction_);
    // The tool bar's Read and Set Up have no menu items; they join commands_ directly so that they
    // are enabled like the menu commands.
    QAction* read =
        toolBar_->addAction(s->standardIcon(QStyle::SP_ArrowDown), qtString(str::ToolRead));
    read->setObjectName(actionName(str::ToolRead));
    read->setToolTip(qtString(str::ReadTip));
    read->setStatusTip(read->toolTip());
    connect(read, &QAction::triggered, this, [this] { RunReadToolbarCommand(*this); });
    commands_.emplace_back(read, AppCommand::ReadToolbar);
    QAction* setUp = toolBar_->addAction(s->standardIcon(QStyle::SP_FileDialogDetailedView),
                                         qtString(str::ToolSetup));
    setUp->setObjectName(actionName(str::ToolSetup));
    setUp->setToolTip(qtString(str::SetupTip));
    setUp->setStatusTip(setUp->toolTip());
    connect(setUp, &QAction::triggered, this, [this] { RunSetUpToolbarCommand(*this); });
    commands_.emplace_back(setUp, AppCommand::SetUpToolbar);
    toolBar_->addSeparator();
    toolBar_->addActions(documentActions_->toolBarActions());
    toolBar_->addSeparator();
    QAction* help = action(actionName(str::MenuHelpTopics));
    help->setIcon(s->standardIcon(QStyle::SP_DialogHelpButton));
    toolBar_->addAction(help);

    // Alarms and the tool bar toggle go into the View menu here, after Summary, because the toggle
    // exists only once the tool bar does; buildStatusBar then adds its own toggle last.
    if (QMenu* view = documentActions_->viewMenu()) {
        view->addSeparator();
        QAction* alarms = addMenuAction(view, str::MenuAlarms, [this] { RunAlarmsCommand(*this); });
        alarms->setStatusTip(qtString(str::AlarmsTip));
        QAction* bar = toolBar_->toggleViewAction();
        bar->setText(qtString(str::MenuToolbar));
        view->addAction(bar);
    }
}

void CMainFrame::buildStatusBar() {
    // Three panes: 0 stretches for messages and hints; 1 is permanent, for a view's read-out and
    // the port status; 2 is the heartbeat's clock, at least 200 pixels wide.
    for (std::size_t i = 0; i < panes_.size(); ++i) {
        panes_[i] = new QLabel(this);
        panes_[i]->setObjectName(QStringLiteral("statusPane%1").arg(i));
    }
    statusBar()->addWidget(panes_[0], 1);
    statusBar()->addPermanentWidget(panes_[1]);
    panes_[2]->setMinimumWidth(200);
    panes_[2]->setText(qt(loadString(str::TimeNow)));
    statusBar()->addPermanentWidget(panes_[2]);
    if (QMenu* view = documentActions_->viewMenu()) {
        QAction* bar = view->addAction(qtString(str::MenuStatusBar));
        bar->setCheckable(true);
        bar->setChecked(true);
        // Hiding the bar through the menu item only hides it; the panes and what writes to them
        // stay.
        connect(bar, &QAction::toggled, statusBar(), &QStatusBar::setVisible);
    }
}

// The first pass matches object names, which hold built-in names. For example, action("&Open...")
// looks for "Open". The second pass compares shown texts and skips actions that open a submenu, so
// a submenu titled like a command is never returned. With no match, the result is null.
QAction* CMainFrame::action(const QString& text) const {
    const QString wanted = plainText(text);
    const QList<QAction*> all = findChildren<QAction*>();
    for (QAction* a : all) {
        if (a->objectName() == wanted) return a;
    }
    for (QAction* a : all) {
        if (plainText(a->text()) == wanted && a->menu() == nullptr) return a;
    }
    return nullptr;
}

void CMainFrame::setStatusText(int pane, const QString& text) {
    // A pane number outside 0–2 is ignored, and statusText returns an empty string for it.
    if (pane < 0 || pane >= static_cast<int>(panes_.size())) return;
    panes_[static_cast<std::size_t>(pane)]->setText(text);
}

QString CMainFrame::statusText(int pane) const {
    if (pane < 0 || pane >= static_cast<int>(panes_.size())) return {};
    return panes_[static_cast<std::size_t>(pane)]->text();
}

// --- enabling ---------------------------------------------------------------------------

CommandState CMainFrame::commandState(AppCommand command, int nameOption) const {
    // The context is built afresh for each command, so one refresh reads the settings and the
    // document list once per action.
    AppCommandContext context;
    context.recorderTypes = app_.settings.recorderTypes;
    context.autoReadEnabled = app_.settings.autoReadEnabled;
    context.fileNameType = app_.settings.fileNameType;
    context.openDocuments = static_cast<int>(app_.documents().size());
    context.demonstrationMode = app_.demonstrationMode();
    context.ddeRunning = LiveValuesShared(*this);
    context.summaryShown = SummaryShown(*this);
    context.nameOption = nameOption;
    return AppCommandState(command, context);
}

void CMainFrame::refreshCommands() {
    // mdi_ is null only while the destructor runs; the frames closing then must not reach the
    // actions.
    if (mdi_ == nullptr) return;
    for (auto& [a, command] : commands_) {
        const CommandState state = commandState(command);
        a->setEnabled(state.enabled);
        if (a->isCheckable()) a->setChecked(state.checked);
    }
    for (auto& [a, type] : nameOptions_) {
        const CommandState state = commandState(AppCommand::NameOption, type);
        a->setEnabled(state.enabled);
        a->setChecked(state.checked);
    }
    // These five actions depend only on the active frame; Save also needs the frame's document to
    // be modified.
    C3WaySplitterFrame* active = activeFrame();
    saveAction_->setEnabled(active != nullptr && active->document().IsModified());
    saveAsAction_->setEnabled(active != nullptr);
    closeAction_->setEnabled(active != nullptr);
    averageAction_->setEnabled(active != nullptr);
    for (QAction* print : printActions_) print->setEnabled(active != nullptr);
}

// --- recent files -------------------------------------------------------------------------

void CMainFrame::loadRecentFiles() {
    recentFiles_.clear();
    // The keys File1 to FilekRecentFiles are read in order; empty values and repeats are dropped.
    // For example, File1=a, File2 empty, File3=a, File4=b gives [a, b].
    for (int i = 1; i <= kRecentFiles; ++i) {
        const std::string path =
            app_.store().getString(kRecentFileSection, "File" + std::to_string(i), "");
        if (!path.empty() &&
            std::find(recentFiles_.begin(), recentFiles_.end(), path) == recentFiles_.end())
            recentFiles_.push_back(path);
    }
}

void CMainFrame::saveRecentFiles() {
    // Every key is written, with empty values past the end of the list, so a shorter list leaves
    // no stale names in the store.
    for (int i = 0; i < kRecentFiles; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        app_.store().writeString(kRecentFileSection, "File" + std::to_string(i + 1),
                                 at < recentFiles_.size() ? recentFiles_[at] : std::string());
    }
}

void CMainFrame::AddRecentFile(const std::string& name) {
    if (name.empty()) return;
    // A name relative to the folder the program was started in (a command-line
    // argument) would name another file, or none, when chosen from another folder.
    std::error_code error;
    // The error_code form does not throw; when absolute() fails, the name is kept as given.
    // lexically_normal removes "." and ".." parts, so one file reached two ways is still a single
    // entry.
    const std::filesystem::path absolute = std::filesystem::absolute(name, error);
    const std::string path = error ? name : absolute.lexically_normal().string();
    // Erasing before inserting moves an existing name to the front instead of adding it twice.
    // With [x, y, z], adding y gives [y, x, z]; then the list is cut to kRecentFiles.
    std::erase(recentFiles_, path);
    recentFiles_.insert(recentFiles_.begin(), path);
    if (recentFiles_.size() > static_cast<std::size_t>(kRecentFiles))
        recentFiles_.resize(kRecentFiles);
    saveRecentFiles();
    refreshRecentFiles();
}

void CMainFrame::RemoveRecentFile(const std::string& path) {
    // The match is on the exact string; names opened from this list are the ones AddRecentFile
    // stored, so they compare equal.
    std::erase(recentFiles_, path);
    saveRecentFiles();
    refreshRecentFiles();
}

void CMainFrame::refreshRecentFiles() {
    for (std::size_t i = 0; i < recentActions_.size(); ++i) {
        QAction* a = recentActions_[i];
        if (a == nullptr) continue;
        const bool used = i < recentFiles_.size();
        a->setVisible(used);
        if (used) {
            // Entries are numbered from 1 with "&", so the first file's access key is 1.
            a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(fromPath(recentFiles_[i])));
            a->setToolTip(fromPath(recentFiles_[i]));
        }
    }
    if (recentSeparator_ != nullptr) recentSeparator_->setVisible(!recentFiles_.empty());
}

// --- documents ----------------------------------------------------------------------------

void CMainFrame::liveDocumentGone(const Logdata* doc) {
    // The live window decides through Stopped() whether it has nothing left to collect.
    // deleteLater lets any of its own code that is still running finish first.
    if (liveWindow_ != nullptr && liveWindow_->Stopped(doc)) {
        liveWindow_->deleteLater();
        liveWindow_ = nullptr;
    }
}

bool CMainFrame::OpenLiveWindow(Logdata& doc) {
    // The live window is created on demand and shared by every live recording.
    if (liveWindow_ == nullptr) liveWindow_ = new LiveCollectionWindow(app_, this);
    if (liveWindow_->Open(doc)) return true;
    // A window whose link could not start collects nothing.
    if (liveWindow_->collector().documents().empty()) {
        delete liveWindow_;
        liveWindow_ = nullptr;
    }
    return false;
}

C3WaySplitterFrame* CMainFrame::ShowDocument(std::unique_ptr<Logdata> doc) {
    // The frame takes ownership of the document, and closing the frame deletes both; a null
    // document shows nothing.
    if (!doc) return nullptr;
    // What the graph shows first: the whole recording.
    if (doc->display.lastShownRecord <= 0) {
        doc->display.firstShownRecord = 1;
        doc->display.lastShownRecord = std::max(doc->recordCount, 1);
    }
    auto* frame = new C3WaySplitterFrame(app_, std::move(doc));
    connect(&frame->notices(), &DocumentSignals::modifiedChanged, this,
            [this] { refreshCommands(); });
    // The read-out of a closed document describes nothing that is still shown. The
    // document is only compared: it is gone when the frame is.
    connect(frame, &QObject::destroyed, this, [this, shown = &frame->document()] {
        // A frame may go without its document being closed; it is collected no more.
        liveDocumentGone(shown);
        if (readOutDocument_ != shown) return;
        readOutDocument_ = nullptr;
        setStatusText(1, QString());
    });
    // The sub-window is deleted when closed, which takes the frame and its document with it.
    QMdiSubWindow* sub = mdi_->addSubWindow(frame);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Ctrl+W is File > Close's: the sub-window's own close keeps only its other keys,
    // or the key would be ambiguous and do nothing.
    if (QMenu* system = sub->systemMenu()) {
        for (QAction* a : system->actions()) {
            QList<QKeySequence> keys = a->shortcuts();
            if (keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_W)) > 0) a->setShortcuts(keys);
        }
    }
    // The frame is placed and sized first, because arrangeNewFrame applies its shares to the
    // splitters' current widths.
    placeNewFrame(sub);
    frame->arrangeNewFrame();
    mdi_->setActiveSubWindow(sub);
    // The frame's focus proxy passes focus to its listing, so the keys go there.
    frame->setFocus();
    refreshCommands();
    return frame;
}

void CMainFrame::placeNewFrame(QMdiSubWindow* sub) {
    const WindowLayout& window = app_.settings.window;
    // The style's sub-window border width goes to NewFrameRect along with the stored rectangle and
    // the area's size.
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    const QSize client = mdi_->viewport()->size();
    const FrameRect r =
        NewFrameRect({window.splitLeft, window.splitTop, window.splitRight, window.splitBottom},
                     client.width(), client.height(), border);
    sub->setGeometry(r.left, r.top, r.width(), r.height());
    // The show state is the one the last frame stored in the settings when it closed or was
    // destroyed.
    if (window.maximized == WindowShow::Maximized)
        sub->showMaximized();
    else
        sub->show();
}

bool CMainFrame::OpenDocument(const std::string& path) {
    auto doc = std::make_unique<Logdata>(app_.clock(), app_.user());
    std::string error;
    // A file that fails to load shows its name with the error and is not added to the recent list.
    if (!loadDocumentFile(*doc, path, error)) {
        app_.user().message(fileNameForMessage(path) + ": " + error);
        return false;
    }
    AddRecentFile(path);
    ShowDocument(std::move(doc));
    return true;
}

C3WaySplitterFrame* CMainFrame::activeFrame() const {
    if (mdi_ == nullptr) return nullptr;
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    // activeSubWindow is null while the main window itself is inactive; currentSubWindow still
    // names the last active one, so commands keep their frame when focus is elsewhere.
    if (sub == nullptr) sub = mdi_->currentSubWindow();
    return sub != nullptr ? qobject_cast<C3WaySplitterFrame*>(sub->widget()) : nullptr;
}

std::vector<C3WaySplitterFrame*> CMainFrame::frames() const {
    std::vector<C3WaySplitterFrame*> result;
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        // Sub-windows whose widget is not a document frame are skipped.
        if (auto* frame = qobject_cast<C3WaySplitterFrame*>(sub->widget())) result.push_back(frame);
    }
    return result;
}

void CMainFrame::tileHorizontally() {
    QList<QMdiSubWindow*> subs;
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        // Minimised sub-windows stay where they are and take no share of the height.
        if (!sub->isMinimized()) subs.push_back(sub);
    }
    if (subs.isEmpty()) return;
    const QSize client = mdi_->viewport()->size();
    // The heights are equal and rounded down: 4 windows in 600 pixels are placed at 0, 150, 300
    // and 450; any remainder stays empty at the bottom; with more windows than pixels, each is
    // still 1 pixel high.
    const int height = std::max(client.height() / static_cast<int>(subs.size()), 1);
    int top = 0;
    for (QMdiSubWindow* sub : subs) {
        sub->showNormal();
        sub->setGeometry(0, top, client.width(), height);
        top += height;
    }
}

// --- the window itself --------------------------------------------------------------------

void CMainFrame::showByStoredState() {
    const WindowLayout& window = app_.settings.window;
    std::optional<FrameRect> stored;
    // Without a stored rectangle, stored stays empty and MainWindowRect chooses from the screen's
    // area alone.
    if (HasStoredWindowRectangle(app_.store()))
        stored =
            FrameRect{window.windowLeft, window.windowTop, window.windowRight, window.windowBottom};
    // The screen the window was on, when it is still there; else the main one.
    QScreen* screen = nullptr;
    // The screen under the middle of the stored rectangle; when it is on no screen any more,
    // screenAt gives null and the primary screen is used.
    if (stored)
        screen = QGuiApplication::screenAt(
            QPoint((stored->left + stored->right) / 2, (stored->top + stored->bottom) / 2));
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const FrameRect area =
        screen != nullptr ? frameRectOf(screen->availableGeometry()) : FrameRect{};
    // With no screen at all, area stays empty and the geometry is left as it is.
    if (area.width() > 0) setGeometry(qRectOf(MainWindowRect(stored, area)));

    const WindowShow state = app_.settings.windowShow;
    if (state == WindowShow::Maximized) {
        showMaximized();
    } else if (isMinimizedShow(state)) {
        showMinimized();
    } else {
        show();
        // The frame the window system puts round the window is known once it is shown:
        // the window with its frame goes onto the area.
        const QRect inner = geometry();
        const QRect outer = frameGeometry();
        if (area.width() > 0 && outer != inner) {
            const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                                 outer.right() - inner.right(), outer.bottom() - inner.bottom());
            setGeometry(qRectOf(MainWindowRect(frameRectOf(outer), area)).marginsRemoved(frame));
        }
    }
}

void CMainFrame::storeWindowRectangle() {
    WindowLayout& window = app_.settings.window;
    app_.settings.windowShow = windowShowOf(isMaximized(), isMinimized());
    // normalGeometry is the restored rectangle while the window is maximised or minimised, so the
    // stored rectangle is never the full screen; right and bottom are stored one past the edge.
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    window.windowLeft = r.left();
    window.windowTop = r.top();
    window.windowRight = r.left() + r.width();
    window.windowBottom = r.top() + r.height();
}

bool CMainFrame::closeAllFrames() {
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        // The loop stops at the first frame that refuses to close; frames closed before it stay
        // closed.
        if (!sub->close()) return false;
    }
    return true;
}

bool CMainFrame::mayCloseMonitoring() {
    WatchdogLink& watchdog = app_.watchdog();
    // While automatic reading runs or a recording is live, closing needs a yes and then the
    // password. The else branch turns the watchdog off with no question when its watchdogWindow
    // value is nonzero.
    if (app_.settings.autoReadEnabled != 0 || app_.anyDocumentLive()) {
        if (!app_.user().askYesNo(loadString(str::StopAutomaticOrLive)) ||
            !app_.CheckPassword(true))
            return false;
        // Stopped on purpose: the watchdog must not start the program again.
        if (watchdog.watchdogEnabled()) watchdog.DisableWatchdog();
    } else if (watchdog.watchdogEnabled() && watchdog.watchdogWindow() != 0) {
        watchdog.DisableWatchdog();
    }
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!mayCloseMonitoring()) {
        event->ignore();
        return;
    }
    // Every frame closes first (a live recording may still ask about its changes); only
    // a close that will happen stops the heartbeat.
    if (!closeAllFrames()) {
        event->ignore();
        return;
    }
    // Everything from here on runs only for a close that will happen.
    delete heartbeat_;
    heartbeat_ = nullptr;
    app_.serviceNotify().Stopping();
    app_.StopAutomaticConnections();
    storeWindowRectangle();
    app_.SaveState();
    // An orderly end: nothing is left to resume at the next start.
    ClearLiveDocuments(app_.store());
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Any drop that carries URLs is accepted; dropEvent then ignores those that are not local
    // files.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    for (const QUrl& url : urls) {
        // OpenFileByKind chooses how each dropped file is opened.
        if (url.isLocalFile()) OpenFileByKind(*this, toPath(url.toLocalFile()));
    }
}

// The window values go out with every frame resize (SaveWindowLayout), so they follow
// the window as it moves.
void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // While the window is hidden, for example after the constructor's resize, nothing is stored,
    // so the values read at the start are not overwritten before showByStoredState uses them.
    if (isVisible()) storeWindowRectangle();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (isVisible()) storeWindowRectangle();
}

void CMainFrame::mouseMoveEvent(QMouseEvent* event) {
    // Mouse moves over the main window itself reset pane 0 to the F1 hint, as moves over the
    // document area do through eventFilter.
    setStatusText(0, qt(loadString(str::PressF1ForHelp)));
    QMainWindow::mouseMoveEvent(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // Compared, never called: while the area is being destroyed its viewport still
    // sends events here, and the area is no longer a scroll area then.
    if (watched == mdiViewport_ && event->type() == QEvent::MouseMove)
        setStatusText(0, qt(loadString(str::PressF1ForHelp)));
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace vantor
