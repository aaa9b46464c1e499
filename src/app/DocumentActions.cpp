#include "app/DocumentActions.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include "app/AppCommands.h"
#include "app/C3WaySplitterFrame.h"
#include "app/CMainFrame.h"
#include "app/CMonitorApp.h"
#include "model/DocumentCommands.h"
#include "model/Logdata.h"

namespace vantor {

namespace {

constexpr int kRefreshMs = 300;
constexpr int kMessagePane = 0;

QKeySequence keypad(int key) {
    return QKeySequence(QKeyCombination(Qt::KeypadModifier, Qt::Key(key)));
}

QString perLineText(int n) {
    switch (n) {
        case 1:
            return QStringLiteral("&1 Record per Line");
        case 10:
            return QStringLiteral("1&0 Records per Line");
        case 12:
            return QStringLiteral("1&2 Records per Line");
        default:
            return QStringLiteral("&%1 Records per Line").arg(n);
    }
}

QKeySequence perLineKey(int n) {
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
    : QObject(&frame),
      frame_(frame),
      menu_(new QMenu(QStringLiteral("&View"), &frame)),
      timer_(new QTimer(this)) {
    buildMenu();
    connect(menu_, &QMenu::aboutToShow, this, [this] { refresh(); });
    if (QMdiArea* area = frame.mdiArea()) {
        connect(area, &QMdiArea::subWindowActivated, this, [this] { refresh(); });
    }
    connect(timer_, &QTimer::timeout, this, [this] { refresh(); });
    timer_->start(kRefreshMs);
    qApp->installEventFilter(this);
    refresh();
}

DocumentActions::~DocumentActions() {
    qApp->removeEventFilter(this);
    watch(nullptr);
}

void DocumentActions::buildMenu() {
    using C = Command;
    auto always = std::function<bool(Logdata&)>{};

    add(
        C::ZoomIn, QStringLiteral("Zoom &In"),
        QStringLiteral("Show half as many records round the listing"),
        [](C3WaySplitterFrame& f) { ZoomIn(f.document()); },
        [](Logdata& d) { return CanZoomIn(d); })
        ->setShortcut(keypad(Qt::Key_Plus));
    add(
        C::ZoomOut, QStringLiteral("Zoom &Out"), QStringLiteral("Show twice as many records"),
        [](C3WaySplitterFrame& f) { ZoomOut(f.document()); },
        [](Logdata& d) { return CanZoomOut(d); })
        ->setShortcut(keypad(Qt::Key_Minus));
    add(
        C::AllData, QStringLiteral("&All Data"),
        QStringLiteral("Show every record of the recording"),
        [](C3WaySplitterFrame& f) { ShowAllData(f.document()); },
        [](Logdata& d) { return CanShowAllData(d); })
        ->setShortcuts({keypad(Qt::Key_Asterisk), QKeySequence(Qt::Key_U)});
    add(C::DefinedZoom, QStringLiteral("&Defined Zoom"),
        QStringLiteral("Show the records between two times"),
        [this](C3WaySplitterFrame&) { RunDefinedZoomCommand(frame_); });
    menu_->addSeparator();
    add(
        C::Beginning, QStringLiteral("&Beginning"), QStringLiteral("Go to the first record"),
        [](C3WaySplitterFrame& f) { GoToBeginning(f.document()); },
        [](Logdata& d) { return CanGoToBeginning(d); })
        ->setShortcut(QKeySequence(Qt::Key_Home));
    add(
        C::End, QStringLiteral("&End"), QStringLiteral("Go to the last record"),
        [](C3WaySplitterFrame& f) { GoToEnd(f.document()); },
        [](Logdata& d) { return CanGoToEnd(d); })
        ->setShortcut(QKeySequence(Qt::Key_End));
    menu_->addSeparator();
    add(
        C::ChangeZone, QStringLiteral("Change &Zone"),
        QStringLiteral("Show the channels of the next zone"),
        [](C3WaySplitterFrame& f) { ChangeZone(f.document()); },
        [](Logdata& d) { return CanChangeZone(d); })
        ->setShortcut(QKeySequence(Qt::Key_Z));
    add(C::SelectChannels, QStringLiteral("Select &Channels"),
        QStringLiteral("Choose the zone, alarm delay and colour of each channel"),
        [this](C3WaySplitterFrame&) { RunSelectChannelsCommand(frame_); });

    QMenu* perLine = menu_->addMenu(QStringLiteral("Records per &Line"));
    auto* perLineGroup = new QActionGroup(this);
    for (const int n : kRecordsPerLineChoices) {
        QAction* a = makeAction(
            perLineText(n), QStringLiteral("List %1 record(s) of each channel on a line").arg(n),
            [n](C3WaySplitterFrame& f) { SetRecordsPerLine(f.document(), n); },
            [n](Logdata& d) { return CanSetRecordsPerLine(d, n); },
            [n](Logdata& d) { return d.display.recordsPerLine == n; });
        a->setShortcut(perLineKey(n));
        perLineGroup->addAction(a);
        perLine->addAction(a);
        perLine_[n] = a;
    }
    QMenu* width = menu_->addMenu(QStringLiteral("Graph Line &Width"));
    auto* widthGroup = new QActionGroup(this);
    for (int w = 1; w <= 5; ++w) {
        QAction* a = makeAction(
            QStringLiteral("&%1").arg(w),
            QStringLiteral("Draw the graph's lines %1 pixel(s) wide").arg(w),
            [w](C3WaySplitterFrame& f) { SetLineWidth(f.document(), w); }, always,
            [w](Logdata& d) { return d.display.lineWidth == w; });
        widthGroup->addAction(a);
        width->addAction(a);
        lineWidth_[w] = a;
    }
    menu_->addSeparator();
    add(
        C::Grid, QStringLiteral("&Grid"), QStringLiteral("Show or hide the graph's grid"),
        [this](C3WaySplitterFrame& f) { ToggleGrid(f.document(), frame_.app().anyDocumentLive()); },
        always, [](Logdata& d) { return d.display.showGrid != 0; })
        ->setShortcut(QKeySequence(Qt::Key_G));
    add(C::Scaling, QStringLiteral("Sca&Ling"), QStringLiteral("Set the scale of the graph"),
        [](C3WaySplitterFrame& f) { RequestScalingDialog(f.document()); })
        ->setShortcut(QKeySequence(Qt::Key_L));
    add(
        C::RecordNumbers, QStringLiteral("Record &Numbers"),
        QStringLiteral("Show or hide the record numbers of the listing"),
        [this](C3WaySplitterFrame& f) { ToggleRecordNumbers(f.document(), frame_.app().settings); },
        always, [this](Logdata&) { return frame_.app().settings.recordNumbersWanted != 0; })
        ->setShortcut(QKeySequence(Qt::Key_N));
    menu_->addSeparator();
    auto* simulation = new QActionGroup(this);
    const std::pair<Command, const char*> modes[] = {{C::ShowOriginal, "Show Original"},
                                                     {C::ShowSimulation, "Show Simulation"},
                                                     {C::ShowBoth, "Show Both"}};
    for (int mode = 0; mode < 3; ++mode) {
        const auto& [command, text] = modes[mode];
        simulation->addAction(add(
            command, QString::fromLatin1(text),
            mode == 0 ? QStringLiteral("Show the recorded readings")
            : mode == 1
                ? QStringLiteral("Show the readings smoothed over each channel's alarm delay")
                : QStringLiteral("Show the recorded and the smoothed readings"),
            [mode](C3WaySplitterFrame& f) { SetSimulationMode(f.document(), mode); }, always,
            [mode](Logdata& d) { return d.unit.simulationMode == mode; }));
    }
    menu_->addSeparator();
    add(C::Annotate, QStringLiteral("&Annotate"), QStringLiteral("Add an annotation to the data"),
        [this](C3WaySplitterFrame&) { RunAnnotateCommand(frame_); })
        ->setShortcut(QKeySequence(Qt::Key_A));
    add(C::Views, QStringLiteral("Vie&ws"),
        QStringLiteral("Change the arrangement of the graph, listing and current readings"),
        [](C3WaySplitterFrame& f) { f.cycleLayout(); });

    // The tool bar's own commands, not in the menu.
    QAction* newZone = makeAction(
        QStringLiteral("New Zone"), QStringLiteral("Show the channels of the next zone"),
        [](C3WaySplitterFrame& f) { ChangeZone(f.document()); },
        [](Logdata& d) { return CanChangeZone(d); }, {});
    commands_[C::NewZone] = newZone;
    QAction* step =
        makeAction(QStringLiteral("Simulation"),
                   QStringLiteral("Step through original, simulated and both readings"),
                   [this](C3WaySplitterFrame& f) {
                       showStatus(QString::fromLatin1(StepSimulationMode(f.document())));
                   },
                   always, {});
    commands_[C::SimulationStep] = step;
}

QAction* DocumentActions::add(Command command, const QString& text, const QString& tip,
                              std::function<void(C3WaySplitterFrame&)> run,
                              std::function<bool(Logdata&)> enabled,
                              std::function<bool(Logdata&)> checked) {
    QAction* a = makeAction(text, tip, std::move(run), std::move(enabled), std::move(checked));
    menu_->addAction(a);
    commands_[command] = a;
    return a;
}

// Every action runs on the active frame, only while its rule lets it (a key may come
// before the state was computed again), and leaves the state computed afresh.
QAction* DocumentActions::makeAction(const QString& text, const QString& tip,
                                     std::function<void(C3WaySplitterFrame&)> run,
                                     std::function<bool(Logdata&)> enabled,
                                     std::function<bool(Logdata&)> checked) {
    auto* a = new QAction(text, this);
    a->setStatusTip(tip);
    QString toolTip = text;
    toolTip.remove(QLatin1Char('&'));
    a->setToolTip(toolTip);
    a->setCheckable(static_cast<bool>(checked));
    // Keys reach the actions from anywhere in the main window (its frames included).
    frame_.addAction(a);
    connect(a, &QAction::triggered, this, [this, run, enabled] {
        C3WaySplitterFrame* f = frame_.activeFrame();
        if (f != nullptr && (!enabled || enabled(f->document()))) run(*f);
        refresh();
    });
    entries_.push_back({a, std::move(enabled), std::move(checked)});
    return a;
}

QList<QAction*> DocumentActions::toolBarActions() const {
    using C = Command;
    QList<QAction*> list;
    for (const Command c : {C::ZoomIn, C::ZoomOut, C::AllData, C::Beginning, C::End, C::NewZone,
                            C::SimulationStep, C::Grid, C::Scaling}) {
        list.append(action(c));
    }
    return list;
}

QAction* DocumentActions::action(Command command) const {
    const auto it = commands_.find(command);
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
    watch(f);
    for (const Entry& e : entries_) {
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

// Observes the active frame's document, so that what a command or a view changes shows
// at once in the tool bar.
void DocumentActions::watch(C3WaySplitterFrame* frame) {
    if (frame == watched_.data() && (frame == nullptr || observer_ != 0)) return;
    // A frame half way through its destruction is no longer a C3WaySplitterFrame to
    // qobject_cast, and its document may be gone already.
    if (auto* old = qobject_cast<C3WaySplitterFrame*>(watched_.data());
        old != nullptr && observer_ != 0) {
        old->document().RemoveObserver(observer_);
    }
    observer_ = 0;
    watched_ = frame;
    if (frame != nullptr) {
        observer_ = frame->document().AddObserver([this](const Hint&) { refresh(); });
    }
}

void DocumentActions::showStatus(const QString& text) {
    frame_.setStatusText(kMessagePane, text);
}

// A key is about to be matched against the shortcuts: the rules are applied first, so
// that a key never meets a state computed before the listing moved.
bool DocumentActions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->window() == &frame_) refresh();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vantor
