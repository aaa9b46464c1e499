/*
 * Tests the document actions of the main window against one shown recording. Each command's action
 * has its text, its shortcuts and its place in the View menu. Enabling and check marks follow the
 * document's display fields, its unit and the application settings. Triggering an action changes
 * the document and sends hints, and keys reach the actions both from the main window and from a
 * focused graph or listing. The fixture's Open builds the recording, hands it to the frame and
 * records the kind of every hint the document sends. Set writes the shown window and listed range
 * and refreshes, while the follow-at-once tests change things through commands or views and read
 * the actions with no refresh.
 */
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QtTest/QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GuiFixture.h"
#include "app/C3WaySplitterFrame.h"
#include "app/DocumentActions.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "model/DocumentCommands.h"
#include "model/Hint.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "views/CListView.h"
#include "views/LineChart.h"

namespace vantor {
namespace {

using Command = DocumentActions::Command;
using test::AddChannels;
using test::FillRecords;
using test::Record;

constexpr Time kStart = 1699990020;

// Every command the whole-set checks walk through. A command left out of this list escapes the
// check that nothing is enabled without a document.
const std::vector<Command> kAllCommands = {
    Command::ZoomIn,         Command::ZoomOut,        Command::AllData,
    Command::DefinedZoom,    Command::Beginning,      Command::End,
    Command::ChangeZone,     Command::NewZone,        Command::SelectChannels,
    Command::Grid,           Command::Scaling,        Command::RecordNumbers,
    Command::ShowOriginal,   Command::ShowSimulation, Command::ShowBoth,
    Command::SimulationStep, Command::Annotate,       Command::Views};

// A main window showing one recording of `records` one-minute records whose channels
// lie in the given zones, with the hints its views get recorded.
class DocumentActionsTest : public test::GuiFixture {
protected:
    // Builds a recording with one channel per entry of `zones`, all readings the same code, and
    // hands it to the main window. The asserts stop the test when nothing is shown or there are no
    // actions. Example: Open(300, {1, 2}) gives two channels in zones 1 and 2 and 300 records from
    // kStart, 60 seconds apart.
    void Open(int records, const std::vector<int>& zones) {
        auto doc = std::make_unique<Logdata>(app.clock(), app.user());
        AddChannels(doc->unit, std::vector<int>(zones.size(), 1));
        // Channel i gets zones[i] after AddChannels, and the fill below takes one reading per
        // channel for each record.
        for (std::size_t i = 0; i < zones.size(); ++i) doc->unit.at(i).zone = zones[i];
        FillRecords(*doc,
                    std::vector<Record>(static_cast<std::size_t>(records),
                                        Record(zones.size(), ReadingCode{1200})),
                    kStart, 60);
        // ShowDocument takes the document, so from here on it is reached only through the shown
        // frame, as doc_ is.
        shown = frame->ShowDocument(std::move(doc));
        ASSERT_NE(shown, nullptr);
        actions = frame->documentActions();
        ASSERT_NE(actions, nullptr);
        doc_ = &shown->document();
        // From here on every hint is kept by kind, in order. Tests clear `hints` before the step
        // they check, so Saw looks at that step alone.
        doc_->AddObserver([this](const Hint& h) { hints.push_back(h.kind); });
    }
    Logdata& doc() { return *doc_; }
    // The listing and the window as a test wants them, the actions computed again.
    void Set(int firstShown, int lastShown, int firstListed, int lastListed) {
        // The four fields are written as plain fields, and the refresh after them is what brings
        // the actions in line.
        doc().display.firstShownRecord = firstShown;
        doc().display.lastShownRecord = lastShown;
        doc().display.firstListedRecord = firstListed;
        doc().display.lastListedRecord = lastListed;
        actions->refresh();
    }
    // True when a hint of that kind was sent at any time since `hints` was last cleared.
    bool Saw(HintKind kind) const {
        return std::find(hints.begin(), hints.end(), kind) != hints.end();
    }
    QAction* A(Command c) const { return actions->action(c); }

    C3WaySplitterFrame* shown = nullptr;
    DocumentActions* actions = nullptr;
    Logdata* doc_ = nullptr;
    std::vector<HintKind> hints;
};

// With no document shown, refresh must leave every command, every records-per-line choice and line
// widths 1 to 5 disabled. The actions themselves still exist, keep their text and fill a tool bar
// of 9.
TEST_F(DocumentActionsTest, EverythingDisabledWithoutADocument) {
    DocumentActions* a = frame->documentActions();
    ASSERT_NE(a, nullptr);
    a->refresh();
    for (const Command c : kAllCommands) {
        // The command's number names the failing case in the output.
        SCOPED_TRACE(static_cast<int>(c));
        ASSERT_NE(a->action(c), nullptr);
        EXPECT_FALSE(a->action(c)->isEnabled());
    }
    for (const int n : kRecordsPerLineChoices)
        EXPECT_FALSE(a->recordsPerLineAction(n)->isEnabled());
    for (int w = 1; w <= 5; ++w) EXPECT_FALSE(a->lineWidthAction(w)->isEnabled());
    EXPECT_EQ(a->toolBarActions().size(), 9);
    EXPECT_EQ(a->action(Command::NewZone)->text(), QStringLiteral("New Zone"));
}

TEST_F(DocumentActionsTest, MenuCarriesTheCommandsWithTheirKeys) {
    // One zone and 300 records. Each listed command must carry exactly these shortcuts, in this
    // order, and sit in the View menu.
    Open(300, {1});
    // AllData has two keys, the keypad asterisk and U. The keypad entries carry KeypadModifier, so
    // the main keyboard's +, - and * are different keys.
    const std::vector<std::pair<Command, QList<QKeySequence>>> keys = {
        {Command::ZoomIn, {QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)}},
        {Command::ZoomOut, {QKeySequence(Qt::KeypadModifier | Qt::Key_Minus)}},
        {Command::AllData,
         {QKeySequence(Qt::KeypadModifier | Qt::Key_Asterisk), QKeySequence(Qt::Key_U)}},
        {Command::Beginning, {QKeySequence(Qt::Key_Home)}},
        {Command::End, {QKeySequence(Qt::Key_End)}},
        {Command::ChangeZone, {QKeySequence(Qt::Key_Z)}},
        {Command::Grid, {QKeySequence(Qt::Key_G)}},
        {Command::Scaling, {QKeySequence(Qt::Key_L)}},
        {Command::RecordNumbers, {QKeySequence(Qt::Key_N)}},
        {Command::Annotate, {QKeySequence(Qt::Key_A)}},
    };
    for (const auto& [command, sequences] : keys) {
        SCOPED_TRACE(A(command)->text().toStdString());
        EXPECT_EQ(A(command)->shortcuts(), sequences);
        EXPECT_TRUE(actions->viewMenu()->actions().contains(A(command)));
    }
    EXPECT_EQ(A(Command::Annotate)->text(), QStringLiteral("&Annotate"));
    EXPECT_EQ(A(Command::Annotate)->statusTip(), QStringLiteral("Add an annotation to the data"));
    EXPECT_EQ(A(Command::Views)->text(), QStringLiteral("Vie&ws"));
    EXPECT_EQ(actions->recordsPerLineAction(12)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_EQ(actions->recordsPerLineAction(10)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
}

// One row of the state table: a change to make to the document or the application, the action to
// read, and the enabled and checked state expected after a refresh.
struct StateCase {
    const char* name;
    std::function<void(Logdata&, CMonitorApp&)> set;
    std::function<QAction*(DocumentActions&)> action;
    bool enabled;
    bool checked;
};

// The cases run in order on one document and nothing is reset between them, so a row that changes
// nothing reads the state earlier rows left. Every row after "end at the end" keeps its window
// 200..300 with listing 281..300.
TEST_F(DocumentActionsTest, EnablingAndCheckMarksFollowTheDocument) {
    auto of = [](Command c) { return [c](DocumentActions& a) { return a.action(c); }; };
    auto perLine = [](int n) {
        return [n](DocumentActions& a) { return a.recordsPerLineAction(n); };
    };
    // Returns a setter for the shown window fs..ls and the listed rows fl..ll, given as record
    // numbers counted from 1.
    auto window = [](int fs, int ls, int fl, int ll) {
        return [=](Logdata& d, CMonitorApp&) {
            d.display.firstShownRecord = fs;
            d.display.lastShownRecord = ls;
            d.display.firstListedRecord = fl;
            d.display.lastListedRecord = ll;
        };
    };
    auto nothing = [](Logdata&, CMonitorApp&) {};
    // The rows expect the following. Window 1..300 with a 20-row listing leaves room to zoom in,
    // and window 1..40 with listing 1..21 does not. Zoom out and all data are enabled only when
    // the window is short of all 300 records. Beginning needs the listing past record 1, and end
    // needs it short of 300.
    const std::vector<StateCase> cases = {
        {"zoom in with room", window(1, 300, 1, 20), of(Command::ZoomIn), true, false},
        {"zoom in, listing fills half", window(1, 40, 1, 21), of(Command::ZoomIn), false, false},
        {"zoom out showing all", window(1, 300, 1, 20), of(Command::ZoomOut), false, false},
        {"zoom out showing part", window(1, 100, 1, 20), of(Command::ZoomOut), true, false},
        {"all data showing all", window(1, 300, 1, 20), of(Command::AllData), false, false},
        {"all data showing part", window(1, 100, 1, 20), of(Command::AllData), true, false},
        {"beginning at the start", window(1, 100, 1, 20), of(Command::Beginning), false, false},
        {"beginning further on", window(1, 100, 5, 24), of(Command::Beginning), true, false},
        {"end before the end", window(1, 100, 5, 24), of(Command::End), true, false},
        {"end at the end", window(200, 300, 281, 300), of(Command::End), false, false},
        {"one zone", nothing, of(Command::ChangeZone), false, false},
        {"one zone, tool bar", nothing, of(Command::NewZone), false, false},
        {"12 per line with 300 records", nothing, perLine(12), true, false},
        {"1 per line checked", nothing, perLine(1), true, true},
        {"4 per line checked", [](Logdata& d, CMonitorApp&) { d.display.recordsPerLine = 4; },
         perLine(4), true, true},
        {"grid off", nothing, of(Command::Grid), true, false},
        {"grid on", [](Logdata& d, CMonitorApp&) { d.display.showGrid = 1; }, of(Command::Grid),
         true, true},
        {"line width 3", [](Logdata& d, CMonitorApp&) { d.display.lineWidth = 3; },
         [](DocumentActions& a) { return a.lineWidthAction(3); }, true, true},
        {"line width 1 unchecked", [](Logdata& d, CMonitorApp&) { d.display.lineWidth = 3; },
         [](DocumentActions& a) { return a.lineWidthAction(1); }, true, false},
        {"show both", [](Logdata& d, CMonitorApp&) { d.unit.simulationMode = 2; },
         of(Command::ShowBoth), true, true},
        {"show original then", [](Logdata& d, CMonitorApp&) { d.unit.simulationMode = 2; },
         of(Command::ShowOriginal), true, false},
        {"record numbers wanted",
         [](Logdata&, CMonitorApp& a) { a.settings.recordNumbersWanted = 1; },
         of(Command::RecordNumbers), true, true},
        {"record numbers not wanted",
         [](Logdata&, CMonitorApp& a) { a.settings.recordNumbersWanted = 0; },
         of(Command::RecordNumbers), true, false},
        {"defined zoom", nothing, of(Command::DefinedZoom), true, false},
        {"views", nothing, of(Command::Views), true, false},
    };
    // One channel in one zone, so ChangeZone and NewZone stay disabled in the rows that check
    // them.
    Open(300, {1});
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(doc(), app);
        // The setters change fields directly, and this refresh is what updates the actions before
        // they are read.
        actions->refresh();
        QAction* a = c.action(*actions);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->isEnabled(), c.enabled);
        EXPECT_EQ(a->isChecked(), c.checked);
    }
}

// Like StateCase, but the change goes through a command function, a view or the settings, and the
// action is read with no refresh in between.
struct FollowCase {
    const char* name;
    std::function<void(Logdata&, C3WaySplitterFrame&, CMonitorApp&)> change;
    std::function<QAction*(DocumentActions&)> action;
    bool enabled;
    bool checked;
};

// Each change of the document, its views or the settings shows in the actions as it
// happens: nothing computes the state again in between, and no event is handled.
TEST_F(DocumentActionsTest, TheStateFollowsEachChangeAtOnce) {
    auto of = [](Command c) { return [c](DocumentActions& a) { return a.action(c); }; };
    const std::vector<FollowCase> cases = {
        {"a zoom makes zoom out possible",
         [](Logdata& d, C3WaySplitterFrame&, CMonitorApp&) { ZoomIn(d); }, of(Command::ZoomOut),
         true, false},
        {"the grid turned on",
         [](Logdata& d, C3WaySplitterFrame&, CMonitorApp&) { ToggleGrid(d, false); },
         of(Command::Grid), true, true},
        {"four records a line",
         [](Logdata& d, C3WaySplitterFrame&, CMonitorApp&) { SetRecordsPerLine(d, 4); },
         [](DocumentActions& a) { return a.recordsPerLineAction(4); }, true, true},
        {"a wider line", [](Logdata& d, C3WaySplitterFrame&, CMonitorApp&) { SetLineWidth(d, 3); },
         [](DocumentActions& a) { return a.lineWidthAction(3); }, true, true},
        {"both readings shown",
         [](Logdata& d, C3WaySplitterFrame&, CMonitorApp&) { SetSimulationMode(d, 2); },
         of(Command::ShowBoth), true, true},
        {"record numbers no longer wanted",
         [](Logdata& d, C3WaySplitterFrame&, CMonitorApp& a) {
             ToggleRecordNumbers(d, a.settings);
         },
         of(Command::RecordNumbers), true, false},
        {"the listing scrolled on",
         [](Logdata&, C3WaySplitterFrame& f, CMonitorApp&) {
             // Thumb position 100 moves the listing off record 1, which makes Beginning possible.
             f.listView()->VerticalScroll(ScrollCode::ThumbPosition, 100);
         },
         of(Command::Beginning), true, false},
        {"a channel moved to a zone of its own",
         [](Logdata& d, C3WaySplitterFrame&, CMonitorApp&) {
             // The zone is written as a field, and ChannelsSelected is what tells the document's
             // views. After it there are two zones and ChangeZone is enabled.
             d.unit.at(1).zone = 2;
             ChannelsSelected(d);
         },
         of(Command::ChangeZone), true, false},
    };
    // Two channels, both in zone 1 at first, so moving the second one makes a second zone.
    Open(300, {1, 1});
    // Record numbers start wanted so the toggle case can see them turned off. Only that case
    // changes them.
    app.settings.recordNumbersWanted = 1;
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from one record per line, width 1, grid off and simulation mode 0.
        // Both channels are in zone 1, the window is 1..300 with listing 1..20, and Set has
        // refreshed the actions.
        doc().pointViewsAt(1);
        doc().display.recordsPerLine = 1;
        doc().display.lineWidth = 1;
        doc().display.showGrid = 0;
        doc().unit.simulationMode = 0;
        doc().unit.at(1).zone = 1;
        doc().display.ClearShownCounts();
        Set(1, 300, 1, 20);
        QAction* a = c.action(*actions);
        ASSERT_NE(a, nullptr);
        // The action must not already be in the expected state, or the case would pass without the
        // change doing anything.
        ASSERT_NE(std::pair(a->isEnabled(), a->isChecked()), std::pair(c.enabled, c.checked))
            << "already so";
        // No refresh and no event processing follows, so the action must have followed the change
        // by itself.
        c.change(doc(), *shown, app);
        EXPECT_EQ(a->isEnabled(), c.enabled);
        EXPECT_EQ(a->isChecked(), c.checked);
    }
}

TEST_F(DocumentActionsTest, RecordsPerLineFollowTheShownChannels) {
    // With two channels shown, 12 records a line is disabled while 4 stays enabled. With one
    // channel, 12 was enabled.
    Open(300, {1, 1});
    actions->refresh();
    EXPECT_FALSE(actions->recordsPerLineAction(12)->isEnabled());  // two shown channels
    EXPECT_TRUE(actions->recordsPerLineAction(4)->isEnabled());
    EXPECT_FALSE(A(Command::ChangeZone)->isEnabled());  // one zone, and it has channels
}

TEST_F(DocumentActionsTest, TriggeringChangesTheDocumentAndTellsTheViews) {
    // Zones 1 and 2, so NewZone has a zone to go to.
    Open(300, {1, 2});
    Set(1, 300, 1, 20);
    hints.clear();
    A(Command::ZoomIn)->trigger();
    // Window 1..300 spans 299, and zoom in halves it to 299 / 2 = 149 in integer division,
    // wherever the window then lies.
    EXPECT_EQ(doc().display.lastShownRecord - doc().display.firstShownRecord, 299 / 2);
    EXPECT_TRUE(doc().IsModified());
    EXPECT_TRUE(Saw(HintKind::ShownWindow));
    EXPECT_TRUE(Saw(HintKind::BringRecord));
    // The state follows at once: the window is no longer all the data.
    EXPECT_TRUE(A(Command::AllData)->isEnabled());

    hints.clear();
    // One trigger sets showGrid to 1 and checks the action at once, with no refresh.
    A(Command::Grid)->trigger();
    EXPECT_EQ(doc().display.showGrid, 1);
    EXPECT_TRUE(A(Command::Grid)->isChecked());
    EXPECT_TRUE(Saw(HintKind::Grid));

    hints.clear();
    // NewZone moves to zone 2 and puts the scaling sensor on the second channel, the only one in
    // zone 2.
    A(Command::NewZone)->trigger();
    EXPECT_EQ(doc().display.currentZone, 2);
    EXPECT_EQ(doc().display.scaleSensor, &doc().unit.at(1));
    EXPECT_TRUE(Saw(HintKind::Plain));

    hints.clear();
    // The step leaves simulation mode 1, checks Show Simulation and writes the string table's
    // show-simulation-only text to status pane 0.
    A(Command::SimulationStep)->trigger();
    EXPECT_EQ(doc().unit.simulationMode, 1);
    EXPECT_TRUE(A(Command::ShowSimulation)->isChecked());
    EXPECT_EQ(frame->statusText(0), QString::fromLatin1(loadString(str::ShowSimulationOnly)));

    hints.clear();
    // Scaling is seen here only as the ScalingDialog hint it sends.
    A(Command::Scaling)->trigger();
    EXPECT_TRUE(Saw(HintKind::ScalingDialog));

    hints.clear();
    actions->lineWidthAction(4)->trigger();
    EXPECT_EQ(doc().display.lineWidth, 4);
    EXPECT_TRUE(actions->lineWidthAction(4)->isChecked());

    // Views changes the frame's layout mode. Only the change is checked, not which mode follows.
    const int mode = shown->layoutMode();
    A(Command::Views)->trigger();
    EXPECT_NE(shown->layoutMode(), mode);
}

// The commands with a dialog open it on the active document; cancelled, the window
// stays (an annotation marks the document modified even then).
TEST_F(DocumentActionsTest, DialogCommandsOpenTheirDialog) {
    Open(300, {1});
    // Each dialog command, with whether a rejected dialog still leaves the document modified.
    const std::vector<std::pair<Command, bool>> cases = {
        {Command::DefinedZoom, false}, {Command::SelectChannels, false}, {Command::Annotate, true}};
    for (const auto& [c, modified] : cases) {
        SCOPED_TRACE(A(c)->text().toStdString());
        // Each case restarts from window 1..300 and an unmodified document, so the checks see only
        // what this command did.
        Set(1, 300, 1, 20);
        doc().SetModifiedFlag(false);
        // Each modal window that is a dialog is rejected. `answered` counts the modal windows
        // seen, which must be exactly one per command.
        test::ModalAnswerer answer([](QWidget* w) {
            if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
        });
        A(c)->trigger();
        EXPECT_EQ(answer.answered, 1);
        EXPECT_EQ(doc().display.firstShownRecord, 1);
        EXPECT_EQ(doc().display.lastShownRecord, 300);
        EXPECT_EQ(doc().IsModified(), modified);
    }
}

TEST_F(DocumentActionsTest, AClosedFrameLeavesTheActionsDisabled) {
    Open(300, {1});
    actions->refresh();
    EXPECT_TRUE(A(Command::Grid)->isEnabled());
    // Closing the sub-windows only schedules their deletion. Sending the posted DeferredDelete
    // events deletes the frame before the refresh, so the refresh finds no document.
    frame->mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    actions->refresh();
    EXPECT_FALSE(A(Command::Grid)->isEnabled());
    A(Command::Grid)->trigger();  // nothing to act on, and nothing breaks
}

// One key with its modifiers, and a check of the document, the application and the hints sent that
// is true when the key did its command.
struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::function<bool(const Logdata&, const CMonitorApp&, const std::vector<HintKind>&)> done;
};

// Every key starts from the window 76..225 with the listing 100..119 in it and the
// cursor at 100, so that each command has something to do.
TEST_F(DocumentActionsTest, KeysReachTheActions) {
    using Check =
        std::function<bool(const Logdata&, const CMonitorApp&, const std::vector<HintKind>&)>;
    // True when the shown window is exactly first..last.
    auto window = [](int first, int last) -> Check {
        return [=](const Logdata& d, const CMonitorApp&, const std::vector<HintKind>&) {
            return d.display.firstShownRecord == first && d.display.lastShownRecord == last;
        };
    };
    auto perLine = [](int n) -> Check {
        return [n](const Logdata& d, const CMonitorApp&, const std::vector<HintKind>&) {
            return d.display.recordsPerLine == n;
        };
    };
    // From window 76..225 (span 149) around record 100: keypad + halves the span to 74 as 63..137,
    // and keypad - doubles it to 298 and stops at record 1 as 1..299. Home keeps 150 records from
    // record 1, and End keeps the last 150 as 151..300.
    const std::vector<KeyCase> cases = {
        {"keypad + zooms in", Qt::Key_Plus, Qt::KeypadModifier, window(63, 137)},
        {"keypad - zooms out", Qt::Key_Minus, Qt::KeypadModifier, window(1, 299)},
        {"keypad * shows all", Qt::Key_Asterisk, Qt::KeypadModifier, window(1, 300)},
        {"U shows all", Qt::Key_U, Qt::NoModifier, window(1, 300)},
        {"Home goes to the beginning", Qt::Key_Home, Qt::NoModifier, window(1, 150)},
        {"End goes to the end", Qt::Key_End, Qt::NoModifier, window(151, 300)},
        {"Z changes zone", Qt::Key_Z, Qt::NoModifier,
         [](const Logdata& d, const CMonitorApp&, const std::vector<HintKind>&) {
             // Zones 1 and 2 exist and only this case presses Z, so a single press must land on
             // zone 2.
             return d.display.currentZone == 2;
         }},
        {"G toggles the grid", Qt::Key_G, Qt::NoModifier,
         [](const Logdata& d, const CMonitorApp&, const std::vector<HintKind>&) {
             return d.display.showGrid == 1;
         }},
        {"L asks for scaling", Qt::Key_L, Qt::NoModifier,
         [](const Logdata&, const CMonitorApp&, const std::vector<HintKind>& h) {
             return std::find(h.begin(), h.end(), HintKind::ScalingDialog) != h.end();
         }},
        {"N toggles record numbers", Qt::Key_N, Qt::NoModifier,
         [](const Logdata&, const CMonitorApp& a, const std::vector<HintKind>&) {
             return a.settings.recordNumbersWanted == 0;
         }},
        {"Ctrl+2", Qt::Key_2, Qt::ControlModifier, perLine(2)},
        {"Ctrl+4", Qt::Key_4, Qt::ControlModifier, perLine(4)},
        {"Ctrl+8", Qt::Key_8, Qt::ControlModifier, perLine(8)},
        {"Ctrl+0", Qt::Key_0, Qt::ControlModifier, perLine(10)},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, perLine(12)},
        {"Ctrl+1", Qt::Key_1, Qt::ControlModifier, perLine(1)},
    };
    Open(300, {1, 2});
    // Keys go to the active window, so the test waits until the main window is active before
    // pressing any.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    app.settings.recordNumbersWanted = 1;
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        doc().pointViewsAt(100);
        // Each key starts from the same window, listing and cursor, with the hint list empty.
        // Grid, zone, record numbers and records per line are not reset, so each toggling key
        // appears once.
        Set(76, 225, 100, 119);
        hints.clear();
        QTest::keyClick(frame.get(), c.key, c.modifiers);
        EXPECT_TRUE(c.done(doc(), app, hints));
    }
    // A plain "+" is not the keypad's.
    Set(1, 300, 100, 119);
    QTest::keyClick(frame.get(), Qt::Key_Plus, Qt::NoModifier);
    EXPECT_EQ(doc().display.lastShownRecord, 300);
}

// The keypad's +, - and * work as the tool bar's buttons do with the graph or the
// listing focused, as the user has them after a click into the window: through the
// shortcut map where the platform matches keypad shortcuts (this one), and where it
// does not (the xkb platforms leave the keypad modifier out of the keys a shortcut is
// matched against), as the key press the focused view is then given.
TEST_F(DocumentActionsTest, KeypadZoomsWithAViewFocused) {
    // A keypad key and the window it must leave, the same numbers as in KeysReachTheActions.
    struct Key {
        Qt::Key key;
        int first, last;
    };
    const Key keys[] = {
        {Qt::Key_Plus, 63, 137}, {Qt::Key_Minus, 1, 299}, {Qt::Key_Asterisk, 1, 300}};
    struct Delivery {
        const char* name;
        void (*press)(QWidget* focused, Qt::Key key);
    };
    const Delivery deliveries[] = {
        {"key click",
         [](QWidget* focused, Qt::Key key) { QTest::keyClick(focused, key, Qt::KeypadModifier); }},
        {"key press past the shortcut map",
         [](QWidget* focused, Qt::Key key) {
             // A spontaneous press, as the platform delivers it once its shortcut
             // matching found nothing (one sent as from the program is matched again).
             QKeyEvent press(QEvent::KeyPress, key, Qt::KeypadModifier, QString());
             QSpontaneKeyEvent::setSpontaneous(&press);
             qApp->notify(focused, &press);  // sendEvent would take the flag off
         }},
    };
    Open(300, {1});
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    // The graph and the listing are the views tried. Each is focused in turn and given both
    // deliveries of all three keys.
    QWidget* chart = shown->findChild<LineChart*>();
    ASSERT_NE(chart, nullptr);
    for (QWidget* view : {chart, static_cast<QWidget*>(shown->listView())}) {
        SCOPED_TRACE(view->metaObject()->className());
        view->setFocus();
        // Focus changes through the event loop, so the test waits for it rather than checking at
        // once.
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->hasFocus(); }));
        for (const Delivery& d : deliveries) {
            SCOPED_TRACE(d.name);
            for (const Key& k : keys) {
                SCOPED_TRACE(QKeySequence(k.key).toString().toStdString());
                doc().pointViewsAt(100);
                Set(76, 225, 100, 119);
                d.press(view, k.key);
                EXPECT_EQ(doc().display.firstShownRecord, k.first);
                EXPECT_EQ(doc().display.lastShownRecord, k.last);
            }
        }
        // Keys of the main keyboard are not the keypad's.
        Set(1, 300, 100, 119);
        // A main-keyboard plus with its text, delivered as spontaneous, must leave the window at
        // 1..300.
        QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
        QSpontaneKeyEvent::setSpontaneous(&plus);
        qApp->notify(view, &plus);
        EXPECT_EQ(doc().display.lastShownRecord, 300);
    }
}

TEST_F(DocumentActionsTest, KeysMeetTheStateOfTheMoment) {
    // The key must act on the state at the moment it arrives, not on what the last refresh
    // computed.
    Open(300, {1});
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    Set(1, 40, 1, 21);  // the listing fills half the window: no zoom in
    // Zoom in is disabled, so the key leaves window 1..40 and sends the user no message.
    QTest::keyClick(frame.get(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(doc().display.firstShownRecord, 1);
    EXPECT_EQ(doc().display.lastShownRecord, 40);
    EXPECT_TRUE(user.messages.empty());
    ASSERT_FALSE(A(Command::ZoomIn)->isEnabled());
    // The listing shrinks to a few rows and lays itself out again, without a hint and
    // with no event handled in between: the key finds zoom in allowed.
    CListView* listing = shown->listView();
    // The new height keeps everything outside the listing area and gives the area room for six
    // lines.
    listing->resize(listing->width(), listing->height() - listing->listingArea().height() +
                                          6 * listing->lineHeight());
    // repaint paints now rather than queuing, and the assert after it checks that the listed range
    // has shrunk.
    listing->repaint();
    // Twice the listed span must be below 39 / 2 = 19, half of window 1..40's span of 39. Six rows
    // give 2 * 5 = 10.
    ASSERT_LT(2 * (doc().display.lastListedRecord - doc().display.firstListedRecord), 39 / 2);
    EXPECT_TRUE(A(Command::ZoomIn)->isEnabled());
    QTest::keyClick(frame.get(), Qt::Key_Plus, Qt::KeypadModifier);
    // With zoom in now allowed, the key halves the span 39 to 19.
    EXPECT_EQ(doc().display.lastShownRecord - doc().display.firstShownRecord, 39 / 2);
}

}  // namespace
}  // namespace vantor
