/*
 * Builds the document commands of the View menu and the tool bar as QActions, and keeps their
 * enabled and checked states in step with the active document frame. makeAction pairs each action
 * with a run function, an optional enabling rule and an optional check rule, and keeps them in
 * entries_. A trigger runs on the active frame only while the rule allows it. refresh applies
 * every rule to the active frame's document. It runs when the menu is about to show, when another
 * subwindow is activated, when the settings change, and when the watched document signals a
 * change. A filter on the main window catches the keypad keys that shortcut matching misses.
 */
#include "app/DocumentActions.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>

#include "app/AppCommands.h"
#include "app/C3WaySplitterFrame.h"
#include "app/CMainFrame.h"
#include "app/CMonitorApp.h"
#include "base/StringId.h"
#include "model/DocumentCommands.h"
#include "model/Logdata.h"
#include "platform/QtText.h"
#include "views/DocumentSignals.h"

namespace vantor {

namespace {

// The status bar pane that showStatus writes to.
constexpr int kMessagePane = 0;

QKeySequence keypad(int key) {
    // The keypad modifier makes the shortcut the keypad's key, not the same key on the main
    // keyboard.
    return QKeySequence(QKeyCombination(Qt::KeypadModifier, Qt::Key(key)));
}

QString perLineText(int n) {
    // Only 1, 10 and 12 have texts of their own; any other count goes into the formatted text, so
    // 4 gives that text with 4.
    switch (n) {
        case 1:
            return qtString(str::MenuOneRecordPerLine);
        case 10:
            return qtString(str::MenuTenRecordsPerLine);
        case 12:
            return qtString(str::MenuTwelveRecordsPerLine);
        default:
            return qtFormat(str::MenuNRecordsPerLine, {n});
    }
}

QKeySequence perLineKey(int n) {
    // Ctrl with a digit; 10 takes Ctrl+0 and 12 takes Ctrl+A. Any other count gets an empty
    // sequence, that is, no shortcut.
    switch (n) {
        case 1:
            return QKeySequence(Qt::CTRL | Qt::Key_1);
        case 2:
            return QKeySequence(Qt::CTRL | Qt::Key_2);
        case 4:
            return QKeySequence(Qt::CTRL | Qt::Key_4);
        case 8:
            return QKeySequence(Qt::CTRL | Qt::Key_8);
        case 10:
            return QKeySequence(Qt::CTRL | Qt::Key_0);
        case 12:
            return QKeySequence(Qt::CTRL | Qt::Key_A);
        default:
            return {};
    }
}

}  // namespace

DocumentActions::DocumentActions(CMainFrame& frame)
    : QObject(&frame), frame_(frame), menu_(new QMenu(qtString(str::MenuView), &frame)) {
    buildMenu();
    connect(menu_, &QMenu::aboutToShow, this, [this] { refresh(); });
    if (QMdiArea* area = frame.mdiArea()) {
        connect(area, &QMdiArea::subWindowActivated, this, [this] { refresh(); });
    }
    // "Record Numbers Wanted" is a setting.
    connect(&frame.app(), &CMonitorApp::settingsChanged, this, [this] { refresh(); });
    // The filter catches keypad keys at the main window; see eventFilter.
    frame.installEventFilter(this);
    // The first refresh sets the states, and starts the watch, before the menu is first shown.
    refresh();
}

DocumentActions::~DocumentActions() {
    // Disconnects from the last watched document's signals.
    watch(nullptr);
}

void DocumentActions::buildMenu() {
    using C = Command;
    // An empty rule counts as "always enabled", both in refresh and when the action is triggered.
    auto always = std::function<bool(Logdata&)>{};

    add(
        C::ZoomIn, qtString(str::MenuZoomIn), qtString(str::ZoomInTip),
        [](C3WaySplitterFrame& f) { ZoomIn(f.document()); },
        [](Logdata& d) { return CanZoomIn(d); })
        ->setShortcut(keypad(Qt::Key_Plus));
    add(
        C::ZoomOut, qtString(str::MenuZoomOut), qtString(str::ZoomOutTip),
        [](C3WaySplitterFrame& f) { ZoomOut(f.document()); },
        [](Logdata& d) { return CanZoomOut(d); })
        ->setShortcut(keypad(Qt::Key_Minus));
    add(
        C::AllData, qtString(str::MenuAllData), qtString(str::AllDataTip),
        [](C3WaySplitterFrame& f) { ShowAllData(f.document()); },
        [](Logdata& d) { return CanShowAllData(d); })
        ->setShortcuts({keypad(Qt::Key_Asterisk), QKeySequence(Qt::Key_U)});
    // With no rule, this is enabled whenever a frame is active. It runs through the main window
    // rather than the document.
    add(C::DefinedZoom, qtString(str::MenuDefinedZoom), qtString(str::DefinedZoomTip),
        [this](C3WaySplitterFrame&) { RunDefinedZoomCommand(frame_); });
    menu_->addSeparator();
    add(
        C::Beginning, qtString(str::MenuBeginning), qtString(str::BeginningTip),
        [](C3WaySplitterFrame& f) { GoToBeginning(f.document()); },
        [](Logdata& d) { return CanGoToBeginning(d); })
        ->setShortcut(QKeySequence(Qt::Key_Home));
    add(
        C::End, qtString(str::MenuEnd), qtString(str::EndTip),
        [](C3WaySplitterFrame& f) { GoToEnd(f.document()); },
        [](Logdata& d) { return CanGoToEnd(d); })
        ->setShortcut(QKeySequence(Qt::Key_End));
    menu_->addSeparator();
    add(
        C::ChangeZone, qtString(str::MenuChangeZone), qtString(str::ChangeZoneTip),
        [](C3WaySplitterFrame& f) { ChangeZone(f.document()); },
        [](Logdata& d) { return CanChangeZone(d); })
        ->setShortcut(QKeySequence(Qt::Key_Z));
    add(C::SelectChannels, qtString(str::MenuSelectChannels), qtString(str::SelectChannelsTip),
        [this](C3WaySplitterFrame&) { RunSelectChannelsCommand(frame_); });

    QMenu* perLine = menu_->addMenu(qtString(str::MenuRecordsPerLine));
    auto* perLineGroup = new QActionGroup(this);
    // The actions share an exclusive group, so one count is checked; perLine_ keeps them by count
    // for recordsPerLineAction.
    for (const int n : kRecordsPerLineChoices) {
        QAction* a = makeAction(
            perLineText(n), qtFormat(str::RecordsPerLineTip, {n}),
            [n](C3WaySplitterFrame& f) { SetRecordsPerLine(f.document(), n); },
            [n](Logdata& d) { return CanSetRecordsPerLine(d, n); },
            [n](Logdata& d) { return d.display.recordsPerLine == n; });
        a->setShortcut(perLineKey(n));
        perLineGroup->addAction(a);
        perLine->addAction(a);
        perLine_[n] = a;
    }
    QMenu* width = menu_->addMenu(qtString(str::MenuGraphLineWidth));
    auto* widthGroup = new QActionGroup(this);
    // Widths 1 to 5, each shown with its digit as the mnemonic.
    for (int w = 1; w <= 5; ++w) {
        QAction* a = makeAction(
            QStringLiteral("&%1").arg(w), qtFormat(str::LineWidthTip, {w}),
            [w](C3WaySplitterFrame& f) { SetLineWidth(f.document(), w); }, always,
            [w](Logdata& d) { return d.display.lineWidth == w; });
        widthGroup->addAction(a);
        width->addAction(a);
        lineWidth_[w] = a;
    }
    menu_->addSeparator();
    add(
        C::Grid, qtString(str::MenuGrid), qtString(str::GridTip),
        [this](C3WaySplitterFrame& f) { ToggleGrid(f.document(), frame_.app().anyDocumentLive()); },
        always, [](Logdata& d) { return d.display.showGrid != 0; })
        ->setShortcut(QKeySequence(Qt::Key_G));
    add(C::Scaling, qtString(str::MenuScaling), qtString(str::ScalingTip),
        [](C3WaySplitterFrame& f) { RequestScalingDialog(f.document()); })
        ->setShortcut(QKeySequence(Qt::Key_L));
    add(
        C::RecordNumbers, qtString(str::MenuRecordNumbers), qtString(str::RecordNumbersTip),
        [this](C3WaySplitterFrame& f) {
            // The setting is program-wide, so the check rule reads the settings rather than the
            // document. Emitting settingsChanged refreshes these actions through the constructor's
            // connection, and tells other listeners too.
            ToggleRecordNumbers(f.document(), frame_.app().settings);
            emit frame_.app().settingsChanged();
        },
        always, [this](Logdata&) { return frame_.app().settings.recordNumbersWanted != 0; })
        ->setShortcut(QKeySequence(Qt::Key_N));
    menu_->addSeparator();
    auto* simulation = new QActionGroup(this);
    struct Mode {
        Command command;
        int text;
        int tip;
    };
    const Mode modes[] = {{C::ShowOriginal, str::MenuShowOriginal, str::ShowOriginalTip},
                          {C::ShowSimulation, str::MenuShowSimulation, str::ShowSimulationTip},
                          {C::ShowBoth, str::MenuShowBoth, str::ShowBothTip}};
    // The index 0, 1 or 2 is the value stored in the unit's simulation mode and compared by the
    // check rule. The group keeps one mode checked.
    for (int mode = 0; mode < 3; ++mode) {
        const Mode& m = modes[mode];
        simulation->addAction(add(
            m.command, qtString(m.text), qtString(m.tip),
            [mode](C3WaySplitterFrame& f) { SetSimulationMode(f.document(), mode); }, always,
            [mode](Logdata& d) { return d.unit.simulationMode == mode; }));
    }
    menu_->addSeparator();
    add(C::Annotate, qtString(str::MenuAnnotate), qtString(str::AnnotateTip),
        [this](C3WaySplitterFrame&) { RunAnnotateCommand(frame_); })
        ->setShortcut(QKeySequence(Qt::Key_A));
    add(C::Views, qtString(str::MenuViews), qtString(str::ViewsTip),
        [](C3WaySplitterFrame& f) { f.cycleLayout(); });

    // The tool bar's own commands, not in the menu.
    QAction* newZone = makeAction(
        qtString(str::ToolNewZone), qtString(str::ChangeZoneTip),
        [](C3WaySplitterFrame& f) { ChangeZone(f.document()); },
        [](Logdata& d) { return CanChangeZone(d); }, {});
    commands_[C::NewZone] = newZone;
    QAction* step =
        makeAction(qtString(str::ToolSimulation), qtString(str::SimulationStepTip),
                   [this](C3WaySplitterFrame& f) {
                       // The text returned by the step is shown in the message pane.
                       showStatus(QString::fromLatin1(StepSimulationMode(f.document())));
                   },
                   always, {});
    commands_[C::SimulationStep] = step;
}

QAction* DocumentActions::add(Command command, const QString& text, const QString& tip,
                              std::function<void(C3WaySplitterFrame&)> run,
                              std::function<bool(Logdata&)> enabled,
                              std::function<bool(Logdata&)> checked) {
    // Besides making the action, add puts it in the menu and registers it by command. It returns
    // the action so that the caller can set its shortcut.
    QAction* a = makeAction(text, tip, std::move(run), std::move(enabled), std::move(checked));
    menu_->addAction(a);
    commands_[command] = a;
    return a;
}

// Every action runs on the active frame, and only while its rule lets it.
QAction* DocumentActions::makeAction(const QString& text, const QString& tip,
                                     std::function<void(C3WaySplitterFrame&)> run,
                                     std::function<bool(Logdata&)> enabled,
                                     std::function<bool(Logdata&)> checked) {
    auto* a = new QAction(text, this);
    a->setStatusTip(tip);
    QString toolTip = text;
    toolTip.remove(QLatin1Char('&'));
    a->setToolTip(toolTip);
    // The action is checkable only when a check rule is given.
    a->setCheckable(static_cast<bool>(checked));
    // Keys reach the actions from anywhere in the main window (its frames included).
    frame_.addAction(a);
    // The rule is tested again at the trigger, because a shortcut can fire when the state has
    // changed since the last refresh.
    connect(a, &QAction::triggered, this, [this, run, enabled] {
        C3WaySplitterFrame* f = frame_.activeFrame();
        if (f != nullptr && (!enabled || enabled(f->document()))) run(*f);
    });
    // The entries keep the order in which the actions were made; keypadAction returns the first
    // match in that order.
    entries_.push_back({a, std::move(enabled), std::move(checked)});
    return a;
}

QList<QAction*> DocumentActions::toolBarActions() const {
    using C = Command;
    QList<QAction*> list;
    // Every command listed here is registered in buildMenu, so none of the entries is null.
    for (const Command c : {C::ZoomIn, C::ZoomOut, C::AllData, C::Beginning, C::End, C::NewZone,
                            C::SimulationStep, C::Grid, C::Scaling}) {
        list.append(action(c));
    }
    return list;
}

QAction* DocumentActions::action(Command command) const {
    const auto it = commands_.find(command);
    // Null for a command that was never registered.
    return it == commands_.end() ? nullptr : it->second;
}

QAction* DocumentActions::recordsPerLineAction(int n) const {
    const auto it = perLine_.find(n);
    return it == perLine_.end() ? nullptr : it->second;
}

QAction* DocumentActions::lineWidthAction(int width) const {
    const auto it = lineWidth_.find(width);
    return it == lineWidth_.end() ? nullptr : it->second;
}

void DocumentActions::refresh() {
    // A rule may tell the document's views (the shown-channel count does not, but keep
    // a refresh from ever starting another).
    if (refreshing_) return;
    refreshing_ = true;
    C3WaySplitterFrame* f = frame_.activeFrame();
    // Watching first makes the document's signals follow the active frame.
    watch(f);
    for (const Entry& e : entries_) {
        // With no active frame, every action is disabled and every checkable one is unchecked.
        if (f == nullptr) {
            e.action->setEnabled(false);
            if (e.checked) e.action->setChecked(false);
            continue;
        }
        Logdata& doc = f->document();
        e.action->setEnabled(!e.enabled || e.enabled(doc));
        if (e.checked) e.action->setChecked(e.checked(doc));
    }
    refreshing_ = false;
}

// Follows the active frame's document, so that what a command or a view changes shows
// at once in the menu and the tool bar. The signals go with the frame that closes.
void DocumentActions::watch(C3WaySplitterFrame* frame) {
    DocumentSignals* notices = frame != nullptr ? &frame->notices() : nullptr;
    // The same notices as before need no reconnection. watched_ is a guarded pointer, so it
    // becomes null once the old frame's notices are destroyed, and the disconnect below is then
    // skipped.
    if (notices == watched_.data()) return;
    // Only this object's connections to the old notices are removed.
    if (watched_) disconnect(watched_, nullptr, this, nullptr);
    watched_ = notices;
    if (notices == nullptr) return;
    connect(notices, &DocumentSignals::changed, this, [this] { refresh(); });
    connect(notices, &DocumentSignals::shownRecordsMoved, this, [this] { refresh(); });
}

// The keyboard maps of the xkb platforms leave the keypad modifier out of the keys a
// shortcut is matched against, so a shortcut of the keypad's +, - or * never fires
// there. The key press then goes on from the focused view to the main window, where
// it is taken here for the action that shows the key.
bool DocumentActions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        if (QAction* a = keypadAction(*static_cast<QKeyEvent*>(event))) {
            // The states are brought up to date before the trigger, because they may be stale
            // since the last refresh.
            refresh();
            if (a->isEnabled()) a->trigger();
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// The action whose shortcut is this keypad key (Shift, which NumLock off may add,
// left aside).
QAction* DocumentActions::keypadAction(const QKeyEvent& key) const {
    // NumLock off can add Shift to a keypad key, for example giving Keypad|Shift, which is
    // compared as Keypad.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::ShiftModifier;
    if (modifiers != Qt::KeypadModifier) return nullptr;
    const QKeyCombination pressed(Qt::KeypadModifier, Qt::Key(key.key()));
    for (const Entry& e : entries_) {
        for (const QKeySequence& s : e.action->shortcuts()) {
            // Only single-key sequences are compared. For example, the keypad's + matches the Zoom
            // In shortcut and returns that action.
            if (s.count() == 1 && s[0] == pressed) return e.action;
        }
    }
    return nullptr;
}

void DocumentActions::showStatus(const QString& text) {
    frame_.setStatusText(kMessagePane, text);
}

}  // namespace vantor
