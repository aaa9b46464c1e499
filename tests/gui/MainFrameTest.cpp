/*
 * Tests the main window and its document frames, built by GuiFixture, which the fixture below
 * extends with helpers. Most tests make a recording with `recording()`, hand it to the window with
 * `show()`, and check menu state, splitter sizes or the settings written to the fixture's store.
 * Closing a frame or the window goes through Qt's deferred deletion, so tests call `settle()`
 * before they check what a close left behind. MainFrameYes builds the base fixture with the flag
 * set; its closing tests get past the stop question to the password dialog, whereas the same close
 * under the default fixture ends at the question.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/AlarmListDialog.h"
#include "app/AppCommands.h"
#include "app/C3WaySplitterFrame.h"
#include "app/DocumentActions.h"
#include "app/FileCommands.h"
#include "app/FileDialogs.h"
#include "app/HelpWindow.h"
#include "app/ProgramIcon.h"
#include "app/ScreenshotMode.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "gui/EventLoopWait.h"
#include "gui/GuiFixture.h"
#include "model/Alarm.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "platform/SystemLanguage.h"
#include "setup/AnnotateDialog.h"
#include "setup/PasswordDialog.h"
#include "shell/HelpContext.h"
#include "shell/LiveDocuments.h"
#include "shell/StoredPassword.h"
#include "views/CListView.h"
#include "views/CNowView.h"

namespace vantor {
namespace {

using test::GuiFixture;
using test::ModalAnswerer;

// Events are processed first so that pending closes post their deleteLater events. DeferredDelete
// is then sent explicitly, because processEvents called outside a running event loop does not
// deliver it. The final pass handles what the deletions posted in turn, such as signals from
// destroyed frames that update menus and settings.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Fixture named after the window under test. It owns nothing beyond GuiFixture's frame, app,
// store, clock, user and temporary dir; the helpers only build documents and read state back.
class MainFrame : public GuiFixture {
protected:
    MainFrame() = default;
    // Passes the flag through to GuiFixture; only MainFrameYes uses this constructor.
    explicit MainFrame(bool userAnswers) : GuiFixture(userAnswers) {}

    // A recording of `channels` channels and five records; live ones record now.
    std::unique_ptr<Logdata> recording(int channels, bool live = false,
                                       const std::string& title = "cold.vtd") {
        // All channels are type 1, and each record holds the code 1200 on every channel. The five
        // records are 60 s apart from 1'700'000'000 - 300, so the last one is at 1'700'000'000 -
        // 60. The caller owns the document until it is shown.
        auto doc = std::make_unique<Logdata>(clock, user);
        test::AddChannels(doc->unit, std::vector<int>(static_cast<std::size_t>(channels), 1));
        std::vector<test::Record> records;
        for (int r = 0; r < 5; ++r)
            records.push_back(test::Record(static_cast<std::size_t>(channels), 1200));
        test::FillRecords(*doc, records, 1'700'000'000 - 300, 60);
        doc->title = title;
        // Live recordings are marked as a LivePC unit with `live` = 2, the same value the watchdog
        // tests later expect to stay unchanged after a refused close.
        if (live) {
            doc->unit.unitType = UnitType::LivePC;
            doc->unit.live = 2;
        }
        return doc;
    }

    // Saves a two-channel recording into the fixture's temporary folder and returns the absolute
    // path. EXPECT_TRUE is used here because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    std::string writeRecording(const std::string& name = "cold.vtd") {
        auto doc = recording(2);
        const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        EXPECT_TRUE(saveDocumentFile(*doc, path));
        return path;
    }

    // Settling after ShowDocument lets the sub-window get its layout and geometry and write them
    // to the settings before the caller measures them.
    C3WaySplitterFrame* show(std::unique_ptr<Logdata> doc) {
        C3WaySplitterFrame* docFrame = frame->ShowDocument(std::move(doc));
        settle();
        return docFrame;
    }

    // refreshCommands recomputes enabling first, so the result does not depend on whether an
    // update has been run yet. A missing action both fails the test and counts as disabled.
    bool enabled(const char* text) {
        frame->refreshCommands();
        QAction* a = frame->action(QString::fromLatin1(text));
        EXPECT_NE(a, nullptr) << text;
        return a != nullptr && a->isEnabled();
    }
    // Same lookup as `enabled()`, but reads the check mark.
    bool checked(const char* text) {
        frame->refreshCommands();
        QAction* a = frame->action(QString::fromLatin1(text));
        EXPECT_NE(a, nullptr) << text;
        return a != nullptr && a->isChecked();
    }
    // The "?" default tells an absent entry apart from an empty one; the recent-files test relies
    // on this when it expects "" for a slot that was emptied.
    std::string stored(const char* section, const std::string& name) {
        return store.getString(section, name, "?");
    }
};

// The bit 32 is the one the "collection unit no longer installed" step below removes. Without it,
// only the collection-unit read item goes off while the toolbar Read stays on. With 64 alone both
// are off. Any non-zero automatic reading disables the ports, recorder-type and file-name items.
TEST_F(MainFrame, ReadAndSetupItemsFollowTheInstalledTypesAndAutomaticReading) {
    struct Case {
        int types;
        int autoRead;
        bool readCu, readToolbar, comPorts, recorderTypes, nameOption;
    };
    const Case cases[] = {
        {32, 0, true, true, true, true, true},    {1, 0, false, true, true, true, true},
        {64, 0, false, false, true, true, true},  {32 | 2, 1, true, true, false, false, false},
        {32, 2, true, true, false, false, false},
    };
    // Each case sets the settings and calls `enabled()`, which refreshes, so no case depends on
    // the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "types " << c.types << " automatic reading " << c.autoRead);
        app.settings.recorderTypes = c.types;
        app.settings.autoReadEnabled = c.autoRead;
        EXPECT_EQ(enabled("&Read Collection Unit"), c.readCu);
        EXPECT_EQ(enabled("Read"), c.readToolbar);
        EXPECT_EQ(enabled("&Com Ports..."), c.comPorts);
        EXPECT_EQ(enabled("&Recorder Types..."), c.recorderTypes);
        EXPECT_EQ(enabled("Based on &Date"), c.nameOption);
    }
}

// The name options are listed in the order whose index fileNameType selects. With 4 set, only the
// fifth, "Based on Project And Date", may carry the check.
TEST_F(MainFrame, TheCurrentNameOptionAndDemonstrationModeCarryCheckMarks) {
    const char* names[] = {"Based on Serial Number",    "Based on Project Name",
                           "Based on Operator Name",    "Based on Date",
                           "Based on Project And Date", "Based on Serial No. And Date",
                           "Based on Project and Month"};
    app.settings.fileNameType = 4;
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(checked(names[i]), i == 4);
    }
    // Demonstration mode starts off in the fixture; `setDemonstrationMode` alone must set the
    // check, with `checked()` refreshing before it reads.
    EXPECT_FALSE(checked("Demonstration mode"));
    app.setDemonstrationMode(true);
    EXPECT_TRUE(checked("Demonstration mode"));
}

// A language file in the App Directory replaces the texts of the menus and the tool bar
// at start-up; the actions are still found by their built-in names, and what the file
// leaves out keeps its built-in text.
TEST(MainFrameLanguage, MenusAndToolBarShowTheTextsOfTheLanguageFile) {
    // Writes the language file under the name StringTable expects for the system language, as id,
    // tab, then UTF-8 text. Ids that are not listed test the fallback to built-in texts.
    QTemporaryDir dir;
    const std::string appDirectory = dir.path().toStdString();
    std::ofstream(
        std::filesystem::path(appDirectory) / StringTable::languageFileName(SystemLanguageId()),
        std::ios::binary)
        << "30200\t&Datei\n"
           "30201\t\xC3\x96&ffnen...\n"
           "30300\tEine Aufzeichnung \xC3\xB6"
           "ffnen\n"
           "30230\t&Ansicht\n"
           "30231\tVer&gr\xC3\xB6\xC3\x9F"
           "ern\n"
           "30261\tLesen\n";
    // The string table is global; the destructor resets it even when an assertion returns early,
    // so later tests see built-in texts again.
    struct BuiltInTextsAfterwards {
        ~BuiltInTextsAfterwards() { strings().reset(); }
    } builtInTextsAfterwards;
    // A bare app is built here rather than through GuiFixture, so that its App Directory is the
    // folder holding the language file.
    MemoryStore store;
    RecordingUser user;
    FixedClock clock{1'700'000'000};
    CMonitorApp app(store, appDirectory, user, clock);
    // InitInstance runs before the frame is built, and the test expects the translated texts to be
    // present as soon as the frame exists.
    app.InitInstance();
    CMainFrame frame(app);

    QStringList menus;
    for (const QAction* menu : frame.menuBar()->actions()) menus << menu->text();
    // Menus whose ids the file leaves out keep their built-in texts, so the translated and
    // untranslated titles are mixed in one bar.
    EXPECT_EQ(menus, (QStringList{"&Datei", "&Ansicht", "&Read", "&Setup", "&Window", "&Help"}));
    // Actions are still found by their built-in names, "Open" and "Read", even though their
    // visible texts are now translated.
    QAction* open = frame.action(QStringLiteral("Open"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), QString::fromUtf8("\xC3\x96&ffnen..."));
    EXPECT_EQ(open->toolTip(), QString::fromUtf8("Eine Aufzeichnung \xC3\xB6"
                                                 "ffnen"));
    QAction* read = frame.action(QStringLiteral("Read"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(), QStringLiteral("Lesen"));
    // The zoom command belongs to DocumentActions rather than the main frame, so this checks that
    // the document actions also take translated texts.
    EXPECT_EQ(frame.documentActions()->action(DocumentActions::Command::ZoomIn)->text(),
              QString::fromUtf8("Ver&gr\xC3\xB6\xC3\x9F"
                                "ern"));
    // "Close" has no entry in the file, so its built-in text with its accelerator must remain.
    QAction* close = frame.action(QStringLiteral("Close"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("&Close"));
}

// Each change of what the enabling reads shows in the menus and the tool bar as it
// happens: nothing computes the state again in between, and no event is handled.
TEST_F(MainFrame, TheCommandsFollowEachChangeAtOnce) {
    // No call here runs refreshCommands or settles, so each action must change as a direct result
    // of the change the step makes.
    C3WaySplitterFrame* docFrame = frame->ShowDocument(recording(2));
    ASSERT_NE(docFrame, nullptr);
    Logdata& doc = docFrame->document();
    // Starting unmodified makes the first step, "modified", a real change to Save.
    doc.SetModifiedFlag(false);
    // Reads an action's current enabled and checked state with no refresh. A missing action gives
    // {false, false} and fails the test.
    const auto state = [this](const char* text) {
        QAction* a = frame->action(QString::fromLatin1(text));
        EXPECT_NE(a, nullptr) << text;
        return a == nullptr ? std::pair(false, false) : std::pair(a->isEnabled(), a->isChecked());
    };
    struct Step {
        const char* name;
        std::function<void()> change;
        const char* action;
        bool enabled;
        bool checked;
    };
    // The steps run in order and each starts from the state the one before left. For example, Save
    // is off after "saved", so "a live record added" has to turn it on again.
    const Step steps[] = {
        {"the document modified", [&] { doc.SetModifiedFlag(); }, "Save", true, false},
        {"the document saved", [&] { doc.SetModifiedFlag(false); }, "Save", false, false},
        {"a live record added", [&] { app.environment().notify(doc, DocumentUpdate::RecordAdded); },
         "Save", true, false},
        {"demonstration mode on", [&] { app.setDemonstrationMode(true); }, "Demonstration mode",
         true, true},
        {"a name option chosen", [&] { RunNameOptionCommand(*frame, 3); }, "Based on Date", true,
         true},
        {"the collection unit no longer installed",
         [&] {
             app.settings.recorderTypes = 1;
             app.SaveChangedSettings();
         },
         "Read Collection Unit", false, false},
        {"automatic reading on",
         [&] {
             app.settings.autoReadEnabled = 1;
             app.SaveChangedSettings();
         },
         "Com Ports", false, false},
    };
    // The collection unit is installed and saved first, so that the later step removing it flips
    // "Read Collection Unit" from on to off.
    app.settings.recorderTypes = 32;
    app.SaveChangedSettings();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Guards against a step that passes because the state was already the expected one before
        // the change.
        ASSERT_NE(state(step.action), std::pair(step.enabled, step.checked)) << "already so";
        step.change();
        EXPECT_EQ(state(step.action), std::pair(step.enabled, step.checked));
    }
}

// A frame opened or closed brings or takes the document commands as it does so; the
// frame's own commands go with the frame itself, when its deletion is handled.
TEST_F(MainFrame, OpeningAndClosingAFrameShowsAtOnce) {
    // Both document-level actions start disabled while no frame is open.
    QAction* font = frame->action(QStringLiteral("Change Font"));
    QAction* close = frame->action(QStringLiteral("Close"));
    ASSERT_TRUE(font && close);
    ASSERT_FALSE(font->isEnabled());
    ASSERT_FALSE(close->isEnabled());
    C3WaySplitterFrame* docFrame = frame->ShowDocument(recording(2));
    EXPECT_TRUE(font->isEnabled());
    EXPECT_TRUE(close->isEnabled());
    // Font follows the close itself, but Close belongs to the frame and only goes once the deleted
    // frame is destroyed, which the explicit DeferredDelete brings about.
    ASSERT_TRUE(docFrame->subWindow()->close());
    EXPECT_FALSE(font->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(close->isEnabled());
}

// Uses `enabled()`, which refreshes, and `settle()`, unlike the "at once" test above.
TEST_F(MainFrame, ChangeFontAndAveragingNeedAnOpenDocument) {
    EXPECT_FALSE(enabled("Change &Font..."));
    EXPECT_FALSE(enabled("Average Readings"));
    C3WaySplitterFrame* docFrame = show(recording(2));
    EXPECT_TRUE(enabled("Change &Font..."));
    EXPECT_TRUE(enabled("Average Readings"));
    ASSERT_TRUE(docFrame->subWindow()->close());
    settle();
    EXPECT_FALSE(enabled("Change &Font..."));
}

// listingShare is the percentage of the right column that the listing takes, as stored in lHeight:
// 100 when not live (the now view is closed), and 80 or 50 for two or three live channels.
TEST_F(MainFrame, AShownDocumentGetsThreePanesArrangedAsANewFrame) {
    struct Case {
        const char* name;
        int channels;
        bool live;
        int listingShare;
    };
    const Case cases[] = {{"not live", 4, false, 100},
                          {"live, two channels", 2, true, 80},
                          {"live, three channels", 3, true, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The raw pointer is taken before ownership moves into the window, so the test can later
        // compare it with the frame's document.
        Logdata* doc = nullptr;
        {
            auto made = recording(c.channels, c.live);
            doc = made.get();
            show(std::move(made));
        }
        C3WaySplitterFrame* docFrame = frame->activeFrame();
        ASSERT_NE(docFrame, nullptr);
        EXPECT_EQ(&docFrame->document(), doc);
        EXPECT_EQ(app.documents().front(), doc);
        EXPECT_EQ(docFrame->layoutMode(), kLayoutHalf);
        EXPECT_EQ(app.settings.window.lWidth, 50);
        EXPECT_EQ(app.settings.window.lHeight, c.listingShare);
        ASSERT_NE(docFrame->listView(), nullptr);
        ASSERT_NE(docFrame->nowView(), nullptr);
        EXPECT_EQ(docFrame->columns()->widget(0), docFrame->chartPane());
        EXPECT_EQ(docFrame->rightColumn()->widget(0), docFrame->listView());
        EXPECT_EQ(docFrame->rightColumn()->widget(1), docFrame->nowView());
        EXPECT_EQ(docFrame->focusProxy(), docFrame->listView()) << "the listing is the active view";

        // The panes share what the platform's frame borders leave, to a pixel or two.
        const QList<int> columns = docFrame->columns()->sizes();
        // A two-pixel tolerance, because the frame borders leave an odd width that cannot split
        // exactly.
        EXPECT_LE(std::abs(columns[0] - columns[1]), 2) << columns[0] << " / " << columns[1];
        const QList<int> rows = docFrame->rightColumn()->sizes();
        const int height = rows[0] + rows[1];
        // For example, with 400 pixels at an 80 share, the listing should be 320 ± 2.
        EXPECT_NEAR(rows[0], height * c.listingShare / 100, 2);
        EXPECT_GE(rows[1], 1);
        // Closing everything and settling makes each case start with no frame; the final check
        // confirms that no document outlived its frame.
        frame->mdiArea()->closeAllSubWindows();
        settle();
    }
    EXPECT_TRUE(app.documents().empty());
}

// A new frame starts in kLayoutHalf, so the first cycle gives kLayoutListing. Not-live frames skip
// kLayoutNow and keep the now pane closed throughout, giving a cycle of three modes against four
// for live ones. A pane counts as closed when its splitter size is at most 1.
TEST_F(MainFrame, ViewsCyclesTheSplitters) {
    struct Step {
        int mode;
        bool graphClosed, rightClosed, listingClosed, nowClosed;
    };
    struct Case {
        const char* name;
        bool live;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"not live",
         false,
         {{kLayoutListing, true, false, false, true},
          {kLayoutGraph, false, true, false, true},
          {kLayoutHalf, false, false, false, true}}},
        {"live",
         true,
         {{kLayoutListing, true, false, false, true},
          {kLayoutNow, true, false, true, false},
          {kLayoutGraph, false, true, true, false},
          {kLayoutHalf, false, false, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C3WaySplitterFrame* docFrame = show(recording(4, c.live));
        for (const Step& step : c.steps) {
            SCOPED_TRACE(testing::Message() << "mode " << step.mode);
            docFrame->cycleLayout();
            settle();
            EXPECT_EQ(docFrame->layoutMode(), step.mode);
            const QList<int> columns = docFrame->columns()->sizes();
            const QList<int> rows = docFrame->rightColumn()->sizes();
            EXPECT_EQ(columns[0] <= 1, step.graphClosed) << columns[0];
            EXPECT_EQ(columns[1] <= 1, step.rightClosed) << columns[1];
            EXPECT_EQ(rows[0] <= 1, step.listingClosed) << rows[0];
            EXPECT_EQ(rows[1] <= 1, step.nowClosed) << rows[1];
        }
        frame->mdiArea()->closeAllSubWindows();
        settle();
    }
}

// The stored rectangle is turned into the left, top, right and bottom fields that the settings
// hold. In the first case the 50 by 50 size grows to 200 by 120, the smallest size a frame opens
// at. In the second, a left edge at client width - 100 with a width of 300 would run 200 past the
// edge, so the frame moves left to width - 300 and keeps its size.
TEST_F(MainFrame, ANewFrameOpensAtTheStoredRectangleWithinTheRules) {
    app.settings.window.maximized = WindowShow::Normal;
    struct Case {
        const char* name;
        QRect stored;  // left, top, width, height
        QRect expected;
    };
    const QSize client = frame->mdiArea()->viewport()->size();
    const Case cases[] = {
        {"50 x 50 opens at 200 x 120", QRect(10, 20, 50, 50), QRect(10, 20, 200, 120)},
        {"past the area: moved in", QRect(client.width() - 100, 30, 300, 150),
         QRect(client.width() - 300, 30, 300, 150)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowLayout& w = app.settings.window;
        w.splitLeft = c.stored.left();
        w.splitTop = c.stored.top();
        w.splitRight = c.stored.left() + c.stored.width();
        w.splitBottom = c.stored.top() + c.stored.height();
        C3WaySplitterFrame* docFrame = show(recording(2));
        EXPECT_EQ(docFrame->subWindow()->geometry(), c.expected);
        frame->mdiArea()->closeAllSubWindows();
        settle();
    }
}

// Right and bottom are stored as edges: 40 + 420 = 460 and 50 + 330 = 380.
TEST_F(MainFrame, AFrameKeepsItsRectangleAndShowStateInTheSettings) {
    app.settings.window.maximized = WindowShow::Normal;
    C3WaySplitterFrame* docFrame = show(recording(2));
    docFrame->subWindow()->setGeometry(40, 50, 420, 330);
    settle();
    EXPECT_EQ(store.getInt("Options", "SplitWindow Left", -1), 40);
    EXPECT_EQ(store.getInt("Options", "SplitWindow Top", -1), 50);
    EXPECT_EQ(store.getInt("Options", "SplitWindow Right", -1), 460);
    EXPECT_EQ(store.getInt("Options", "SplitWindow Bottom", -1), 380);

    // A maximised frame does not overwrite the normal rectangle, so 460 is still stored after
    // maximising.
    docFrame->subWindow()->showMaximized();
    settle();
    EXPECT_EQ(store.getInt("Options", "SplitWindow Right", -1), 460)
        << "a maximised frame keeps the stored one";
    // The show state is recorded when the frame closes, so a frame opened from Normal after that
    // one records Normal again.
    ASSERT_TRUE(docFrame->subWindow()->close());
    settle();
    EXPECT_EQ(app.settings.window.maximized, WindowShow::Maximized);

    app.settings.window.maximized = WindowShow::Normal;
    docFrame = show(recording(2));
    ASSERT_TRUE(docFrame->subWindow()->close());
    settle();
    EXPECT_EQ(app.settings.window.maximized, WindowShow::Normal);

    // The main window's rectangle goes out with the frames' layout.
    frame->setGeometry(30, 40, 900, 650);
    settle();
    docFrame = show(recording(2));
    docFrame->subWindow()->resize(300, 200);
    settle();
    EXPECT_EQ(
        store.getInt("Options", "Window Right", -1) - store.getInt("Options", "Window Left", -1),
        900);
    EXPECT_EQ(
        store.getInt("Options", "Window Bottom", -1) - store.getInt("Options", "Window Top", -1),
        650);
}

// Nothing stored yet: the window takes two thirds of the screen's free area, centred.
// What it was left at is where the next start opens it.
TEST_F(MainFrame, AFirstStartOpensAtTwoThirdsOfTheScreenAndALaterOneWhereItWasLeft) {
    // With no stored rectangle, for example a free area of 1920 by 1040 gives 1280 by 693 (integer
    // thirds), centred.
    app.settings.windowShow = WindowShow::Normal;
    CMainFrame first(app);
    first.showByStoredState();
    settle();
    const QRect area = first.screen()->availableGeometry();
    const QSize twoThirds(area.width() * 2 / 3, area.height() * 2 / 3);
    EXPECT_EQ(first.geometry().size(), twoThirds);
    EXPECT_EQ(first.geometry().center(), area.center());

    // The rectangle is placed at a tenth and an eighth into the area and is half its size, so it
    // differs from the first-start rectangle.
    const QRect left(area.left() + area.width() / 10, area.top() + area.height() / 8,
                     area.width() / 2, area.height() / 2);
    first.setGeometry(left);
    settle();
    ASSERT_TRUE(first.close());
    EXPECT_EQ(store.getInt("Options", "Window Right", -1), left.left() + left.width());

    // A second app reads the same store through LoadState, standing in for the next start of the
    // program.
    CMonitorApp later(store, dir.path().toStdString(), user, clock);
    later.LoadState();
    CMainFrame again(later);
    again.showByStoredState();
    settle();
    EXPECT_EQ(again.geometry(), left);
}

// A rectangle stored at another display scale (or on a larger screen) can be larger
// than the screen and lie off it: the window comes onto the screen's free area at
// most as large as it, and a document frame within it fits its document area.
TEST_F(MainFrame, ARestoredWindowAndFrameAreBroughtOntoTheScreen) {
    // The stored edges deliberately lie before the screen's left edge and reach twice its width
    // and height.
    const QRect area = frame->screen()->availableGeometry();
    const std::pair<const char*, int> stored[] = {
        {"Window Left", area.left() - 300},
        {"Window Top", area.top() + 200},
        {"Window Right", area.left() + 2 * area.width()},
        {"Window Bottom", area.top() + 2 * area.height() + 200},
        {"SplitWindow Left", 60},
        {"SplitWindow Top", 40},
        {"SplitWindow Right", 60 + 2 * area.width()},
        {"SplitWindow Bottom", 40 + 2 * area.height()},
        {"Maximized", 1},
        {"Window Show", 1},
    };
    // These are written straight into the store and read through LoadState, as a real start would
    // read them.
    for (const auto& [name, value] : stored) store.writeInt("Options", name, value);
    app.LoadState();
    CMainFrame restored(app);
    restored.showByStoredState();
    settle();
    const QRect window = restored.frameGeometry();
    EXPECT_TRUE(area.contains(window))
        << window.x() << "," << window.y() << " " << window.width() << "x" << window.height();

    C3WaySplitterFrame* docFrame = restored.ShowDocument(recording(2));
    settle();
    const QRect client(QPoint(0, 0), restored.mdiArea()->viewport()->size());
    // The sub-window's border may lie outside the viewport on the top and left, so the allowed
    // rectangle is widened by one frame width there.
    const int border = restored.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr,
                                                     docFrame->subWindow());
    const QRect shown = docFrame->subWindow()->geometry();
    EXPECT_TRUE(client.adjusted(-border, -border, 0, 0).contains(shown))
        << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height() << " in "
        << client.width() << "x" << client.height();
}

// With six additions and four slots: after a to e the list is e, d, c, b. Adding c again moves it
// to the front rather than duplicating it, giving c, e, d, b.
TEST_F(MainFrame, RecentFilesKeepTheFourLatestInTheStore) {
    for (const char* path :
         {"/d/a.vtd", "/d/b.vtd", "/d/c.vtd", "/d/d.vtd", "/d/e.vtd", "/d/c.vtd"})
        frame->AddRecentFile(path);
    const std::vector<std::string> expected{"/d/c.vtd", "/d/e.vtd", "/d/d.vtd", "/d/b.vtd"};
    EXPECT_EQ(frame->recentFiles(), expected);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stored(kRecentFileSection, "File" + std::to_string(i + 1)),
                  expected[static_cast<std::size_t>(i)]);
        // Each entry also has a menu action whose text is its one-based position, a space and the
        // path.
        EXPECT_NE(frame->action(QStringLiteral("%1 %2").arg(i + 1).arg(
                      QString::fromStdString(expected[static_cast<std::size_t>(i)]))),
                  nullptr);
    }
    // A fresh frame on the same app reads the list back from the store.
    CMainFrame again(app);
    EXPECT_EQ(again.recentFiles(), expected) << "read back at the next start";

    // Opening a real file puts its path first and pushes b off: path, c, e, d.
    const std::string path = writeRecording();
    ASSERT_TRUE(frame->OpenDocument(path));
    EXPECT_EQ(frame->recentFiles().front(), path);

    // A file that has gone leaves the list when it is chosen.
    QAction* gone = frame->action(QStringLiteral("2 /d/c.vtd"));
    ASSERT_NE(gone, nullptr);
    gone->trigger();
    EXPECT_EQ(frame->recentFiles(), (std::vector<std::string>{path, "/d/e.vtd", "/d/d.vtd"}));
    EXPECT_EQ(stored(kRecentFileSection, "File4"), "");
}

// A file named relative to the folder the program started in (as on its command line)
// is listed by its absolute path, so that it opens again from any other folder.
TEST_F(MainFrame, ARecentFileOpenedByARelativeNameReopensFromAnotherFolder) {
    // The guard restores the working folder in its destructor, even when an ASSERT returns early.
    const std::string path = writeRecording("relative.vtd");
    QTemporaryDir elsewhere;
    struct CurrentFolder {
        QString kept = QDir::currentPath();
        ~CurrentFolder() { QDir::setCurrent(kept); }
    } restore;
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // The list and the store hold the absolute path that `writeRecording` returned, not
    // "./relative.vtd".
    ASSERT_TRUE(frame->OpenDocument("./relative.vtd"));
    EXPECT_EQ(frame->recentFiles(), std::vector<std::string>{path});
    EXPECT_EQ(stored(kRecentFileSection, "File1"), path);

    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    QAction* again = frame->action(QStringLiteral("1 %1").arg(QString::fromStdString(path)));
    ASSERT_NE(again, nullptr);
    // Reopening from another folder succeeds with no message. The file is now shown in two frames,
    // but the recent list still has it once.
    again->trigger();
    settle();
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(frame->frames().size(), 2u);
    EXPECT_EQ(frame->recentFiles(), std::vector<std::string>{path});
}

// A failed open reports the file's name, opens no frame and leaves the recent list unchanged.
TEST_F(MainFrame, AFileThatCannotBeReadIsReportedAndOpensNothing) {
    EXPECT_FALSE(frame->OpenDocument(dir.filePath("missing.vtd").toStdString()));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_NE(user.messages[0].find("missing.vtd"), std::string::npos);
    EXPECT_EQ(frame->activeFrame(), nullptr);
    EXPECT_TRUE(frame->recentFiles().empty());
}

TEST_F(MainFrame, ADroppedFileIsOpened) {
    const std::string path = writeRecording("dropped.vtd");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    // The drag-enter must be accepted, or Qt would not deliver the drop to the window.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame.get(), &drop);
    settle();
    ASSERT_NE(frame->activeFrame(), nullptr);
    // Five records show that the dropped file was read, since `recording()` writes five.
    EXPECT_EQ(frame->activeFrame()->document().recordCount, 5);
}

// The status bar holds three panes; pane 2 is the 200-pixel time pane.
TEST_F(MainFrame, TheStatusBarHasThreePanesAndTheHooksReachThem) {
    auto* time = frame->findChild<QLabel*>(QStringLiteral("statusPane2"));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->minimumWidth(), 200);
    EXPECT_NE(frame->findChild<QLabel*>(QStringLiteral("statusPane1")), nullptr);

    QWidget* area = frame->mdiArea()->viewport();
    // A plain mouse move over the document area resets pane 0 to the "press F1" prompt.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), area->mapToGlobal(QPointF(10, 10)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &move);
    EXPECT_EQ(frame->statusText(0).toStdString(), loadString(str::PressF1ForHelp));

    // Each hook writes its own pane: the environment's showStatus goes to pane 0, the view
    // context's read-out to pane 1, and setStatusText to any given index.
    app.environment().showStatus("Saving Freezer");
    EXPECT_EQ(frame->statusText(0), QStringLiteral("Saving Freezer"));
    const Logdata doc(clock, user);
    app.viewContext.statusText(doc, "14:05  -3.5");
    EXPECT_EQ(frame->statusText(1), QStringLiteral("14:05  -3.5"));
    frame->setStatusText(2, QStringLiteral("Next due: "));
    EXPECT_EQ(time->text(), QStringLiteral("Next due: "));
}

// The read-out pane describes the reading under the cursor of one document: it goes
// when that document closes, and stays while another one closes.
TEST_F(MainFrame, TheReadOutOfADocumentIsClearedWhenItCloses) {
    // The read-out belongs to "cold". Closing "dairy" must leave it, and closing "cold" must clear
    // pane 1.
    C3WaySplitterFrame* cold = show(recording(2, false, "cold.vtd"));
    C3WaySplitterFrame* dairy = show(recording(2, false, "dairy.vtd"));
    app.viewContext.statusText(cold->document(), "14:05  -3.5");
    ASSERT_TRUE(dairy->subWindow()->close());
    settle();
    EXPECT_EQ(frame->statusText(1), QStringLiteral("14:05  -3.5"));
    ASSERT_TRUE(cold->subWindow()->close());
    settle();
    EXPECT_EQ(frame->statusText(1), QString());
}

// The main window and the document frames show the program's icon, not the toolkit's;
// the desktop entry names the same icon, which is shipped under that name.
TEST_F(MainFrame, TheWindowsAndTheDesktopEntryShowTheProgramsIcon) {
    // Icons are compared as 32-pixel images because QIcon objects cannot be compared directly.
    const QImage icon = ProgramIcon().pixmap(32).toImage();
    ASSERT_FALSE(icon.isNull()) << "built into the program";
    C3WaySplitterFrame* docFrame = show(recording(2));
    for (const QWidget* window :
         {static_cast<QWidget*>(frame.get()), static_cast<QWidget*>(docFrame->subWindow())})
        EXPECT_EQ(window->windowIcon().pixmap(32).toImage(), icon)
            << window->metaObject()->className();

    // VANTOR_SHARE_SOURCE_DIR comes from the build. The desktop entry must contain the exact line
    // naming the icon, and both icon files must exist under that name.
    QFile entry(QStringLiteral(VANTOR_SHARE_SOURCE_DIR "/applications/vantor.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(entry.readAll())
                    .split(QLatin1Char('\n'))
                    .contains(QStringLiteral("Icon=vantor")));
    for (const char* file : {"/icons/vantor.svg", "/icons/vantor.png"})
        EXPECT_TRUE(
            QFileInfo::exists(QStringLiteral(VANTOR_SHARE_SOURCE_DIR) + QLatin1String(file)))
            << file;
}

// A RecordAdded notification marks the document modified and reaches observers as a LiveRecord
// hint. Redraw arrives as a Plain hint.
TEST_F(MainFrame, ALiveRecordAddedMarksTheDocumentModifiedAndReachesItsViews) {
    C3WaySplitterFrame* docFrame = show(recording(2, true));
    Logdata& doc = docFrame->document();
    std::vector<HintKind> kinds;
    const int observer = doc.AddObserver([&](const Hint& h) { kinds.push_back(h.kind); });
    app.environment().notify(doc, DocumentUpdate::RecordAdded);
    app.environment().notify(doc, DocumentUpdate::Redraw);
    // The observer is removed before the checks, so the lambda that captures the local vector
    // cannot be called after the test ends.
    doc.RemoveObserver(observer);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(kinds, (std::vector<HintKind>{HintKind::LiveRecord, HintKind::Plain}));

    // The environment's addRecentFile reaches the frame's list.
    app.environment().addRecentFile("/d/saved.vtd");
    EXPECT_EQ(frame->recentFiles().front(), "/d/saved.vtd");
}

// Three alarms, two for Freezer. The third is already acknowledged at time 5.
TEST_F(MainFrame, AcknowledgingAFileStampsItsOpenAlarmsInTheStationLog) {
    for (const char* file : {"Freezer.vtd", "Chiller.vtd", "Freezer.vtd"}) {
        auto alarm = std::make_unique<Alarm>(clock.now() - 100);
        alarm->fileName = file;
        app.alarmLog.AddAlarm(std::move(alarm));
    }
    app.alarmLog.at(2).acknowledgedTime = 5;
    // Only open alarms of that file are stamped with the clock's time. The Chiller alarm stays 0
    // and the acknowledged one keeps 5. The alarm log is then written as vt.ala in the fixture's
    // folder.
    app.viewContext.acknowledgeFile("Freezer.vtd");
    EXPECT_EQ(app.alarmLog.at(0).acknowledgedTime, clock.now());
    EXPECT_EQ(app.alarmLog.at(1).acknowledgedTime, 0);
    EXPECT_EQ(app.alarmLog.at(2).acknowledgedTime, 5) << "an acknowledged alarm keeps its time";
    EXPECT_TRUE(std::filesystem::exists(dir.filePath("vt.ala").toStdString()));
}

// --- closing -----------------------------------------------------------------------------

TEST_F(MainFrame, ClosingDuringAutomaticReadingAsksAndNoKeepsTheProgramRunning) {
    // With automatic reading on, closing asks the stop question. Under the default fixture the
    // close is refused, so the documents stay open and the settings are not written.
    app.settings.autoReadEnabled = 1;
    show(recording(2));
    EXPECT_FALSE(frame->close());
    ASSERT_EQ(user.questions.size(), 1u);
    EXPECT_EQ(user.questions[0], loadString(str::StopAutomaticOrLive));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(app.documents().size(), 1u);
    EXPECT_FALSE(store.contains("Options", "Recorder Types")) << "the settings are not saved";
}

// With nothing running, closing asks nothing and writes the settings; the "Recorder Types" entry
// shows that they were saved.
TEST_F(MainFrame, ClosingWithoutAutomaticOrLiveRecordingAsksNothing) {
    show(recording(2));
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(user.questions.empty());
    EXPECT_TRUE(store.contains("Options", "Recorder Types")) << "the settings are saved";
}

// The document is unmodified, so only the stop question applies and no save question follows. The
// title is registered as live, as a resumed recording would be.
TEST_F(MainFrame, UnderTheWatchdogALiveRecordingStopsOnlyWhenTheUserSaysSo) {
    app.settings.watchdog = 1;
    auto doc = recording(2, true, "Freezer.vtd");
    doc->SetModifiedFlag(false);
    RegisterLiveDocument(store, "Freezer.vtd");
    C3WaySplitterFrame* docFrame = show(std::move(doc));
    // A refused stop keeps the frame, the live state and the registration.
    EXPECT_FALSE(docFrame->subWindow()->close());
    EXPECT_EQ(user.questions, std::vector<std::string>{"Stop live recording this window?"});
    EXPECT_EQ(docFrame->document().unit.live, 2);
    EXPECT_EQ(LiveDocumentTitles(store), std::vector<std::string>{"Freezer.vtd"});

    // With the watchdog off, the same frame closes and its title leaves the registry.
    app.settings.watchdog = 0;
    EXPECT_TRUE(docFrame->subWindow()->close());
    EXPECT_TRUE(LiveDocumentTitles(store).empty());
}

// The manual's pictures are taken without a mouse: the command named in the environment
// runs by itself after start-up, found by its menu text or, for a command with only a
// key, by its name.
TEST_F(MainFrame, TheScreenshotVariableRunsTheNamedCommand) {
    // Commands are found either by their menu text ("&Status Bar") or, for a command with no menu
    // item, by its name. Each case checks the effect rather than the command.
    struct Case {
        const char* name;
        std::function<bool()> ran;
    };
    const Case cases[] = {
        {"&Status Bar", [this] { return frame->statusBar()->isHidden(); }},
        {"printerSimulation",
         [] {
             for (QWidget* w : QApplication::topLevelWidgets())
                 if (w->isVisible() && w->inherits("vantor::PrinterSimulationWindow")) return true;
             return false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.ran());
        // The variable is read during StartScreenshotMode and unset right after, so the next case
        // and other tests do not inherit it. The command runs later from the event loop, hence the
        // wait of up to ten seconds.
        qputenv(kScreenshotCommandVariable, c.name);
        StartScreenshotMode(*frame);
        qunsetenv(kScreenshotCommandVariable);
        EXPECT_TRUE(test::waitFor(c.ran, std::chrono::seconds(10)));
    }
    // Printer-simulation windows are top-level and outlive the frame, so they are closed here for
    // the tests that follow.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("vantor::PrinterSimulationWindow")) w->close();
}

// The base is built with the flag set. Closing tests here reach the password dialog after the stop
// question.
class MainFrameYes : public MainFrame {
protected:
    MainFrameYes() : MainFrame(true) {}
};

TEST_F(MainFrameYes, AutomaticReadingStopsWithTheWindowOnlyWithThePassword) {
    app.settings.autoReadEnabled = 1;
    WritePassword(store, "abc");
    show(recording(2));
    std::vector<bool> typeIt;  // per dialog shown: the right password, or Cancel
    auto answerer = [&typeIt](QWidget* w) {
        auto* dialog = qobject_cast<PasswordDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        // The first dialog finds the vector empty and records false, so it is cancelled; every
        // later dialog types the right password.
        typeIt.push_back(!typeIt.empty());
        if (!typeIt.back()) return dialog->reject();
        dialog->enteredEdit()->setText(QStringLiteral("abc"));
        dialog->accept();
    };
    {
        ModalAnswerer answer(answerer);
        // The cancelled password leaves the window open after exactly one dialog, and nothing is
        // saved.
        EXPECT_FALSE(frame->close());
    }
    EXPECT_EQ(typeIt.size(), 1u);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(store.contains("Options", "Recorder Types")) << "the settings are not saved";
    {
        ModalAnswerer answer(answerer);
        EXPECT_TRUE(frame->close());
    }
    EXPECT_EQ(typeIt.size(), 2u);
    // The stop question is asked on each attempt, before the password dialog.
    EXPECT_EQ(user.questions, std::vector<std::string>(2, loadString(str::StopAutomaticOrLive)));
    EXPECT_TRUE(store.contains("Options", "Recorder Types")) << "the settings are saved";
}

TEST_F(MainFrameYes, UnderTheWatchdogALiveRecordingStopsOnlyWithThePassword) {
    app.settings.watchdog = 1;
    WritePassword(store, "abc");
    auto doc = recording(2, true, "Freezer.vtd");
    doc->SetModifiedFlag(false);
    RegisterLiveDocument(store, "Freezer.vtd");
    C3WaySplitterFrame* docFrame = show(std::move(doc));
    // The right password entered earlier does not count: stopping is always asked.
    ASSERT_TRUE(app.accessPassword().lastEnteredPassword().empty());

    // "cba" is wrong and brings the "Incorrect password" message. The dialog then comes again and
    // is cancelled, so the first close uses two entries. The second close uses "abc".
    std::vector<std::string> typed = {"cba", "", "abc"};  // "": Cancel
    std::size_t next = 0;
    auto answerer = [&](QWidget* w) {
        auto* dialog = qobject_cast<PasswordDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        ASSERT_LT(next, typed.size());
        const std::string text = typed[next++];
        if (text.empty()) return dialog->reject();
        dialog->enteredEdit()->setText(QString::fromStdString(text));
        dialog->accept();
    };
    {
        ModalAnswerer answer(answerer);
        EXPECT_FALSE(docFrame->subWindow()->close());
    }
    // Two dialogs were used, one wrong and one cancelled, and the recording is still live.
    EXPECT_EQ(next, 2u);
    EXPECT_EQ(user.messages, std::vector<std::string>{"Incorrect password"});
    EXPECT_EQ(docFrame->document().unit.live, 2);
    {
        ModalAnswerer answer(answerer);
        EXPECT_TRUE(docFrame->subWindow()->close());
    }
    EXPECT_EQ(next, 3u);
    // Each of the two closes asked whether to stop before any password dialog.
    EXPECT_EQ(user.questions.size(), 2u) << "each close asked whether to stop first";
    EXPECT_TRUE(LiveDocumentTitles(store).empty());
}

// The data folder is set so that a save, if one happens, lands in the temporary folder.
TEST_F(MainFrameYes, AnOrderlyCloseSavesTheSettingsAndLeavesNoLiveRecordingToResume) {
    app.settings.dataDirectory = dir.path().toStdString();
    auto live = recording(2, true, "Freezer.vtd");
    live->SetModifiedFlag(false);
    show(std::move(live));
    RegisterLiveDocument(store, "Freezer.vtd");
    // The window's close clears every registered title, including one with no open document.
    RegisterLiveDocument(store, "Chiller.vtd");  // a title whose recording was not resumed
    app.settings.window.lWidth = 37;

    // One stop question because a live recording is open. The settings are written, including the
    // lWidth of 37 under "Lwidth".
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(user.questions, std::vector<std::string>{loadString(str::StopAutomaticOrLive)});
    EXPECT_TRUE(LiveDocumentTitles(store).empty());
    EXPECT_EQ(store.getInt("Options", "Lwidth", 0), 37) << "settings saved";
    settle();
    EXPECT_TRUE(app.documents().empty());
}

// A click on an alarm in the "Alarms" window opens its recording whole, with the views
// at the alarm's time.
TEST_F(MainFrame, AnAlarmsRowOpensItsRecordingAtTheRaisedTime) {
    // 600 records 60 s apart, ending a minute before 1'700'000'000.
    constexpr Time kFirst = 1'700'000'000 - 600 * 60;
    auto doc = std::make_unique<Logdata>(clock, user);
    test::AddChannels(doc->unit, {1, 1});
    test::FillRecords(*doc, std::vector<test::Record>(600, test::Record(2, 1200)), kFirst, 60);
    app.settings.dataDirectory = dir.path().toStdString();
    ASSERT_TRUE(saveDocumentFile(*doc, dir.filePath(QStringLiteral("store.vtd")).toStdString()));
    // 200 intervals after the first record is the 201st record in one-based counting, which is the
    // cursor record the check below expects.
    const Time raised = kFirst + 200 * 60;
    auto alarm = std::make_unique<Alarm>(raised);
    alarm->kind = kAlarmKindAlarm;
    alarm->fileName = "store.vtd";
    alarm->raisedTime = raised;

    // The window loads the App Directory's list first.
    frame->OpenAlarmsWindow();
    AlarmListDialog* alarms = frame->alarmsWindow();
    ASSERT_NE(alarms, nullptr);
    app.alarmLog.AddAlarm(std::move(alarm));
    // The alarm is added after the window loaded its list, so Refresh is needed for row 0 to show
    // it.
    alarms->Refresh();
    settle();
    QTreeView* view = alarms->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(alarms->model()->index(0, 0)).center());
    settle();

    // On failure, the messages the user was shown are printed, to explain why nothing opened.
    ASSERT_EQ(frame->frames().size(), 1u) << testing::PrintToString(user.messages);
    const Logdata& opened = frame->frames().front()->document();
    // Opened "whole" means records 1 to 600 are shown, with the cursor at the raised alarm's
    // record and time.
    EXPECT_EQ(opened.display.firstShownRecord, 1);
    EXPECT_EQ(opened.display.lastShownRecord, 600);
    EXPECT_EQ(opened.display.cursorRecord, 201);
    EXPECT_EQ(opened.display.cursorTime, raised);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(MainFrame, OnlyALiveRecordingAsksAboutItsChangesBeforeItCloses) {
    app.settings.dataDirectory = dir.path().toStdString();
    // A recording that is not live closes without a question, modified or not.
    {
        // The answerer rejects any dialog it sees; answered = 0 proves that none appeared for a
        // modified recording that is not live.
        auto doc = recording(2);
        doc->SetModifiedFlag();
        C3WaySplitterFrame* docFrame = show(std::move(doc));
        ModalAnswerer none([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        EXPECT_TRUE(docFrame->subWindow()->close());
        settle();
        EXPECT_EQ(none.answered, 0);
    }
    struct Case {
        QMessageBox::StandardButton answer;
        bool closes;
        bool saved;
    };
    // Cancel keeps the frame and writes nothing; No closes without saving; Yes saves Freezer.vtd
    // into the data folder and closes.
    const Case cases[] = {{QMessageBox::Cancel, false, false},
                          {QMessageBox::No, true, false},
                          {QMessageBox::Yes, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer);
        // The file is removed first, so only this case's answer can create it.
        std::filesystem::remove(dir.filePath("Freezer.vtd").toStdString());
        auto doc = recording(2, true, "Freezer.vtd");
        doc->SetModifiedFlag();
        RegisterLiveDocument(store, "Freezer.vtd");
        C3WaySplitterFrame* docFrame = show(std::move(doc));
        QMdiSubWindow* sub = docFrame->subWindow();
        ModalAnswerer answer([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_NE(box->text().indexOf(QStringLiteral("Freezer.vtd")), -1);
            box->button(c.answer)->click();
        });
        EXPECT_EQ(sub->close(), c.closes);
        EXPECT_EQ(answer.answered, 1);
        EXPECT_EQ(std::filesystem::exists(dir.filePath("Freezer.vtd").toStdString()), c.saved);
        // The registry empties only when the frame actually closes.
        EXPECT_EQ(LiveDocumentTitles(store).empty(), c.closes)
            << "a closed live recording leaves the registry";
        settle();
        EXPECT_EQ(app.documents().size(), c.closes ? 0u : 1u);
        // A frame kept open by Cancel is unmodified and closed here, so the next case starts with
        // no document.
        if (!c.closes) {
            docFrame->document().SetModifiedFlag(false);
            EXPECT_TRUE(sub->close());
            settle();
        }
    }
}

// F1 in one of the program's dialogs opens the manual at that dialog's topic, in a
// help window that belongs to the dialog (usable while the dialog waits).
TEST_F(MainFrame, F1InADialogOpensItsHelpTopic) {
    std::vector<QUrl> opened;
    const FileDialogs saved = fileDialogs();
    // Opening a URL is caught and recorded, to show that F1 does not open an outside browser. The
    // saved dialogs are restored straight after the key press.
    fileDialogs().openUrl = [&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    Logdata doc(clock, user);
    AnnotateDialog dialog(frame.get(), doc, "dd/MM/yy");
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_F1);
    fileDialogs() = saved;

    EXPECT_TRUE(opened.empty()) << "no outside browser";
    HelpWindow* help = OpenHelpWindow();
    ASSERT_NE(help, nullptr);
    // The help window's parent is the dialog, so it can be used while the dialog waits.
    EXPECT_EQ(help->parentWidget(), &dialog);
    // The expected page and anchor come from the same topic-to-page lookup the program uses, for
    // topic 471.
    const HelpPage page = HelpPageOfTopic(HelpTopic(471));
    EXPECT_TRUE(help->source().path().endsWith(QString::fromStdString(page.file)))
        << help->source().toString().toStdString();
    EXPECT_EQ(help->source().fragment().toStdString(), page.anchor);
}

}  // namespace
}  // namespace vantor
