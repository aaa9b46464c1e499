/*
 * Drives the main window's file, settings, help and About commands against real files in a
 * temporary folder, with the settings held in an in-memory store. The fixture swaps the open, save
 * and font dialogs and the desktop's URL opener for scripted hooks. Each hook records the request
 * and returns the choice the test set beforehand. A scripted user records messages and questions
 * and answers them all alike. Helpers build recordings in memory and write XA and XC files byte by
 * byte. Tests then run a command, flush deferred deletions where windows close, and check the
 * documents held, the files written and the stored settings.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppCommands.h"
#include "app/C3WaySplitterFrame.h"
#include "app/CMainFrame.h"
#include "app/CMonitorApp.h"
#include "app/DialogHelp.h"
#include "app/DocumentActions.h"
#include "app/FileCommands.h"
#include "app/FileDialogs.h"
#include "app/HelpWindow.h"
#include "base/Clock.h"
#include "base/MemoryStore.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "comms/cu/CuProgramFile.h"
#include "gui/GuiFixture.h"
#include "model/DocumentFile.h"
#include "model/DocumentLifecycle.h"
#include "model/Hint.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "setup/AnnotateDialog.h"
#include "setup/AverageReadingsDialog.h"
#include "setup/ClearListDialog.h"
#include "setup/MergeDialog.h"
#include "setup/PasswordDialog.h"
#include "setup/Pt100OffsetsDialog.h"
#include "setup/RenumberDialog.h"
#include "setup/ServiceProvidersDialog.h"
#include "setup/TransmitterTypeDialog.h"
#include "shell/HelpContext.h"
#include "support/ByteImage.h"

namespace vantor {
namespace {

using test::ByteImage;
using test::ModalAnswerer;

constexpr Time kStart = 1'699'990'020;  // a whole minute
// Seconds between records, so record n + 1 starts at kStart + n * kInterval.
constexpr int kInterval = 60;

// Answers every question as told and keeps what it was told and asked.
class ScriptedUser final : public User {
public:
    void message(std::string_view text) override { messages.emplace_back(text); }
    bool askYesNo(std::string_view q) override {
        questions.emplace_back(q);
        return answer;
    }
    // Retry questions get the same scripted answer and are recorded with the yes/no questions.
    bool askRetryCancel(std::string_view q) override { return askYesNo(q); }

    // One answer for every question. A test that needs No sets it before the command.
    bool answer = true;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
};

// The data part after the unit part: tagged times, the count, the readings, then the
// listing layout, grid, time marker 32 (times as stored) and five reserved words.
ByteImage& dataPart(ByteImage& f, int records, const std::function<void(ByteImage&)>& readings) {
    // Each time follows its tag as a 32-bit value derived from kStart.
    f.str(" Stt")
        .u32(kStart)
        .str(" End")
        .u32(kStart + 99999)
        .str(" Ini")
        .u32(kStart - 3600)
        .str(" Rec");
    // The record count is written as a 16-bit value.
    f.u16(static_cast<unsigned>(records));
    // The caller writes the readings, so XA and XC files share everything after their unit part.
    readings(f);
    f.u16(1).u16(0).u16(32);
    for (int i = 0; i < 5; ++i) f.u16(0);
    return f;
}

// An XA file of a collection unit (basic layout) with two channels and `records`
// records, codes high byte first.
std::string xaFile(int records) {
    ByteImage f;
    f.str("VT1").u16(1).u16(2500).u16(kInterval).u16(1).u16(0);
    f.u16(2).u8(0).u8(1).u16(80).u16(0).u8(1).u8(1).u16(80).u16(0);
    f.str("Cold store").str("Chiller").str("Ann");
    dataPart(f, records, [records](ByteImage& g) {
        // Two bytes per reading and two readings per record make 160 bytes of readings for 40
        // records. A 0xFF pair and the 16 bytes of layout and reserved words follow them.
        for (int r = 0; r < records; ++r)
            for (unsigned slot = 0; slot < 2; ++slot)
                g.u8(0x02).u8(static_cast<unsigned>(r) + slot * 16);
        g.u8(0xFF).u8(0xFF);
    });
    return f.text();
}

// An XC file with one channel and one byte per reading.
std::string xcFile(int records) {
    ByteImage f;
    f.str("VT1").u16(20).u16(0x1D05).u16(kInterval).u16(1).u16(0);
    f.u16(1).u8(0).u8(1).u16(80).u16(0);
    f.str("Dairy").str("Probe").str("Ann");
    dataPart(f, records, [records](ByteImage& g) {
        // One byte per reading, and r % 64 keeps every code within 0x40..0x7F.
        for (int r = 0; r < records; ++r) g.u8(0x40 + static_cast<unsigned>(r % 64));
        g.u8(0xFF);
    });
    return f.text();
}

void writeFile(const std::string& path, const std::string& bytes) {
    // Binary mode writes the bytes as built, with no line-ending translation.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A main window over an in-memory store, the file dialogs replaced by scripted choices
// and the desktop by a list of the pages it was asked to show.
class FileCommands : public ::testing::Test {
protected:
    // The members the application is built from are declared before it, so they are already
    // constructed here. LoadState then reads the store, and the data folder is pointed at the
    // temporary folder.
    FileCommands() : app(store, dir.path().toStdString(), user, clock) {
        app.LoadState();
        app.settings.dataDirectory = dataDir();
        frame = std::make_unique<CMainFrame>(app);
        frame->resize(1000, 700);
        // The window is shown and made active so that key presses and active-frame lookups have a
        // window to work on.
        frame->show();
        QApplication::setActiveWindow(frame.get());
        // What a TAB export shows goes to the file commands' own desktop hand-off.
        app.hooks.showTextFile = nullptr;

        // The real hooks are saved and put back in the destructor, because the lambdas below hold
        // this fixture's address.
        saved_ = fileDialogs();
        fileDialogs().open = [this](const FileDialogRequest& r) {
            openRequests.push_back(r);
            return openChoice;
        };
        fileDialogs().save = [this](const FileDialogRequest& r) {
            saveRequests.push_back(r);
            return saveChoice;
        };
        fileDialogs().font = [this](QWidget*, const QFont& initial) {
            fontsOffered.push_back(initial);
            return fontChoice;
        };
        fileDialogs().openUrl = [this](const QUrl& url) {
            urls.push_back(url);
            return desktopShows;
        };
    }
    ~FileCommands() override {
        // The main window goes first, while the scripted hooks still point at live fields. Only
        // then are the saved hooks restored, so the shared hooks never keep lambdas into a
        // destroyed fixture.
        frame.reset();
        fileDialogs() = saved_;
    }

    std::string dataDir() const { return dir.path().toStdString(); }
    std::string path(const std::string& name) const { return dataDir() + "/" + name; }

    // Two channels with codes 500 + r and 600 + r, so every record differs. The shown window
    // covers all records, 1..recordCount.
    std::unique_ptr<Logdata> recording(int records) {
        auto doc = std::make_unique<Logdata>(clock, user);
        doc->unit.unitType = UnitType::CollectionUnit;
        doc->unit.interval = kInterval;
        test::AddChannels(doc->unit, {1, 1});
        std::vector<test::Record> rows;
        for (int r = 0; r < records; ++r)
            rows.push_back({static_cast<ReadingCode>(500 + r), static_cast<ReadingCode>(600 + r)});
        test::FillRecords(*doc, rows, kStart, kInterval);
        doc->display.firstShownRecord = 1;
        doc->display.lastShownRecord = doc->recordCount;
        return doc;
    }

    Logdata& show(int records) {
        C3WaySplitterFrame* shown = frame->ShowDocument(recording(records));
        // Events from showing the new frame are handled before the test reads or acts on it.
        QApplication::processEvents();
        return shown->document();
    }

    Logdata* activeDocument() const {
        C3WaySplitterFrame* active = frame->activeFrame();
        // Null when no recording frame is active.
        return active != nullptr ? &active->document() : nullptr;
    }

    QTemporaryDir dir;
    MemoryStore store;
    ScriptedUser user;
    FixedClock clock{1'700'000'000};
    CMonitorApp app;
    std::unique_ptr<CMainFrame> frame;

    // A default choice has no file name. CancelledOpenChangesNothing uses it as a cancelled
    // dialog.
    FileDialogChoice openChoice;
    FileDialogChoice saveChoice;
    std::optional<QFont> fontChoice;
    // What openUrl reports back, as if the desktop had shown the page.
    bool desktopShows = true;
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;
    std::vector<QFont> fontsOffered;
    std::vector<QUrl> urls;

private:
    FileDialogs saved_;
};

// --- opening ------------------------------------------------------------------------

struct OpenCase {
    const char* name;
    const char* file;
    int filter;         // the open dialog's filter chosen
    UnitType unitType;  // of the document shown
    int records;
};

// Writes one file of each kind into a subfolder and opens each through the scripted dialog with
// its filter. The filters are 1 document, 2 XA, 3 XC and 4 VT1, the order of the list checked at
// the end.
TEST_F(FileCommands, OpenShowsRecordingsAndImportsByTheFilterChosen) {
    const std::string sub = path("store");
    QDir().mkpath(QString::fromStdString(sub));
    saveDocumentFile(*recording(30), sub + "/plain.vtd");
    writeFile(sub + "/old.xa", xaFile(12));
    writeFile(sub + "/old.xc", xcFile(9));
    // The VT1 file has XC content, so it is read as an XC unit.
    writeFile(sub + "/old.vt1", xcFile(7));

    const OpenCase cases[] = {
        {"recording", "plain.vtd", 1, UnitType::CollectionUnit, 30},
        {"XA import", "old.xa", 2, UnitType::CollectionUnit, 12},
        {"XC import", "old.xc", 3, UnitType::XC, 9},
        {"VT1 import", "old.vt1", 4, UnitType::XC, 7},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The data folder is reset before each open, so every case shows the chosen folder being
        // taken over again.
        app.settings.dataDirectory = dataDir();
        openChoice = {QString::fromStdString(sub + "/" + c.file), c.filter};
        const std::size_t before = app.documents().size();
        RunOpenCommand(*frame);
        QApplication::processEvents();

        ASSERT_EQ(app.documents().size(), before + 1);
        // front() must be the recording just opened, since each case checks its own record count
        // there.
        const Logdata& doc = *app.documents().front();
        EXPECT_EQ(doc.unit.unitType, c.unitType);
        EXPECT_EQ(doc.recordCount, c.records);
        EXPECT_EQ(doc.title, c.file);
        // The folder chosen becomes the data folder.
        EXPECT_EQ(app.settings.dataDirectory, sub);
        EXPECT_TRUE(user.messages.empty()) << user.messages.front();
    }

    // The first open's request, made while the data folder was still the temporary folder itself.
    const FileDialogRequest& request = openRequests.front();
    EXPECT_EQ(request.title.toStdString(), loadString(str::OpenDataFileTitle));
    EXPECT_EQ(request.directory.toStdString(), dataDir());
    EXPECT_EQ(request.filters, QStringList({"Vantor Files (*.vtd)", "Vantor XA Files (*.xa)",
                                            "Vantor XC Files (*.xc)", "Vantor Vt1 Files (*.vt1)"}));
}

TEST_F(FileCommands, OpenFileByKindImportsByExtensionAndRefusesABrokenFile) {
    // The upper-case extension still selects the XA import.
    writeFile(path("unit.XA"), xaFile(5));
    ASSERT_TRUE(OpenFileByKind(*frame, path("unit.XA")));
    ASSERT_EQ(app.documents().size(), 1u);
    EXPECT_EQ(app.documents().front()->unit.unitType, UnitType::CollectionUnit);
    EXPECT_EQ(app.documents().front()->recordCount, 5);

    // A file that ends inside its readings is reported and not shown in part.
    const std::string whole = xaFile(40);
    // xaFile(40) has 18 bytes after its 160 bytes of readings. Cutting 60 also removes 42 bytes of
    // readings, so the file ends inside them.
    writeFile(path("cut.xa"), whole.substr(0, whole.size() - 60));
    EXPECT_FALSE(OpenFileByKind(*frame, path("cut.xa")));
    // A missing file fails the same way and adds the second message. Neither failure adds a
    // document.
    EXPECT_FALSE(OpenFileByKind(*frame, path("missing.xc")));
    EXPECT_EQ(app.documents().size(), 1u);
    ASSERT_EQ(user.messages.size(), 2u);
    for (const std::string& m : user.messages) {
        // rfind at 0 checks a prefix: each message starts with the text followed by the data
        // folder path.
        EXPECT_EQ(m.rfind("Cannot open file " + dataDir(), 0), 0u) << m;
    }
}

TEST_F(FileCommands, CancelledOpenChangesNothing) {
    // A cancelled open must leave the documents and the data folder as they were.
    openChoice = {};
    RunOpenCommand(*frame);
    EXPECT_TRUE(app.documents().empty());
    EXPECT_EQ(app.settings.dataDirectory, dataDir());
}

// --- saving ---------------------------------------------------------------------------

TEST_F(FileCommands, SaveOfAZoomedWindowAsksThenKeepsOnlyTheShownRecords) {
    Logdata& doc = show(100);
    ASSERT_EQ(activeDocument(), &doc);
    // Window 11..20 keeps ten records.
    doc.display.firstShownRecord = 11;
    doc.display.lastShownRecord = 20;
    saveChoice = {QString::fromStdString(path("cut")), 1};

    RunSaveCommand(*frame);

    ASSERT_EQ(user.questions.size(), 1u);
    // The question comes before the save dialog, and only once.
    EXPECT_EQ(user.questions[0], loadString(str::SaveShownDataQuestion));
    ASSERT_EQ(saveRequests.size(), 1u);
    // "&Save" offers the document file only, named by the naming rule, in the data folder.
    EXPECT_EQ(saveRequests[0].filters, QStringList({"Vantor File (*.vtd)"}));
    EXPECT_EQ(saveRequests[0].directory.toStdString(), dataDir());
    EXPECT_EQ(saveRequests[0].fileName.toStdString(), DefaultDocumentName(doc, app.environment()));
    // Records 1..10 are gone, so the saved recording starts at record 11, kStart + 10 * 60.
    EXPECT_EQ(doc.recordCount, 10);
    EXPECT_EQ(doc.title, "cut.vtd");

    Logdata reread(clock, user);
    std::string error;
    // Reading the file back checks that the cut recording, not the full one, was written.
    ASSERT_TRUE(loadDocumentFile(reread, path("cut.vtd"), error)) << error;
    EXPECT_EQ(reread.recordCount, 10);
    EXPECT_EQ(reread.startTime, kStart + 10 * kInterval);
    // The settings were written back with the save (the data folder may have changed).
    EXPECT_EQ(store.readString("Options", "Data Directory"), dataDir());
}

TEST_F(FileCommands, CancelOfTheQuestionSavesNothingAndKeepsTheRecords) {
    Logdata& doc = show(100);
    doc.display.firstShownRecord = 11;
    doc.display.lastShownRecord = 20;
    // No to the question stops the command before the save dialog, so nothing is cut or written.
    user.answer = false;
    saveChoice = {QString::fromStdString(path("never")), 1};

    RunSaveCommand(*frame);

    EXPECT_EQ(user.questions.size(), 1u);
    EXPECT_TRUE(saveRequests.empty());
    EXPECT_EQ(doc.recordCount, 100);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("never.vtd"))));
}

// Ctrl+S while zoomed, the question answered Yes and the save dialog then cancelled:
// the recording is as it was, every record in its place.
TEST_F(FileCommands, CancelOfTheSaveDialogAfterTheQuestionKeepsEveryRecord) {
    Logdata& doc = show(100);
    // The note on record 15 must be found there unchanged after the cancelled save.
    doc.notes.SetNote(15, "door", CNote::kNoLevel);
    frame->documentActions()->action(DocumentActions::Command::ZoomIn)->trigger();
    const int first = doc.display.firstShownRecord;
    const int last = doc.display.lastShownRecord;
    // Zoom in must have narrowed the window, so the question about saving only the shown data is
    // asked.
    ASSERT_TRUE(first > 1 || last < 99);
    const Time start = doc.startTime;
    user.answer = true;
    // Yes to the question, then a cancelled save dialog.
    saveChoice = {};
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));

    // Ctrl+S reaches the command through the window's shortcut, as a user's key would.
    QTest::keyClick(frame.get(), Qt::Key_S, Qt::ControlModifier);

    EXPECT_EQ(user.questions, std::vector<std::string>{loadString(str::SaveShownDataQuestion)});
    ASSERT_EQ(saveRequests.size(), 1u);
    EXPECT_EQ(doc.recordCount, 100);
    EXPECT_EQ(doc.startTime, start);
    EXPECT_EQ(doc.display.firstShownRecord, first);
    EXPECT_EQ(doc.display.lastShownRecord, last);
    ASSERT_NE(doc.notes.FindNote(15), nullptr);
    EXPECT_EQ(doc.notes.FindNote(15)->GetText(), "door");
    EXPECT_FALSE(doc.HasUnsavedData());
}

// One export: the filter index chosen, the file that must appear for the name "out", a separator
// its text must hold (0: not checked), and whether the desktop is asked to show it.
struct ExportCase {
    const char* name;
    int filter;
    const char* written;  // the file written for the chosen name "out"
    char separator;
    bool shown;  // opened in the desktop's viewer
};

TEST_F(FileCommands, SaveAsExportWritesTheChosenKind) {
    Logdata& doc = show(25);
    const ExportCase cases[] = {
        {"csv", 2, "out.csv", ',', false},
        {"txt", 3, "out.txt", '\t', true},
        {"document", 1, "out.vtd", 0, false},
    };
    for (const ExportCase& c : cases) {
        SCOPED_TRACE(c.name);
        urls.clear();
        // The filter adds the suffix: "out" with filter 2 is written as out.csv.
        saveChoice = {QString::fromStdString(path("out")), c.filter};
        RunSaveAsExportCommand(*frame);

        const std::string written = path(c.written);
        ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(written)));
        if (c.separator != 0) {
            const std::string text = readFile(written);
            EXPECT_NE(text.find(c.separator), std::string::npos);
        }
        // The title follows the file just written, text exports included.
        EXPECT_EQ(doc.title, c.written);
        ASSERT_EQ(urls.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(urls[0], QUrl::fromLocalFile(QString::fromStdString(written)));
        }
    }
    // The whole recording was kept (nothing was zoomed), and no question asked.
    EXPECT_EQ(doc.recordCount, 25);
    EXPECT_TRUE(user.questions.empty());

    // The export filters, preselected by the file kind the document has now.
    const FileDialogRequest& last = saveRequests.back();
    EXPECT_EQ(last.filters,
              QStringList({"Vantor File (*.vtd)", "CSV File (*.csv)", "Text File (*.txt)"}));
    // saveRequests[1] is the txt export's request, made while the document's file kind was still
    // the csv written first.
    EXPECT_EQ(saveRequests[1].selectedFilter, 2);  // after the csv export
    EXPECT_EQ(saveRequests[1].defaultSuffix, "csv");
}

TEST_F(FileCommands, SaveToAMissingFolderTellsTheUserWhy) {
    show(10);
    // Filter 2 adds .csv, so the message names the path ending in no/such/folder/x.csv.
    saveChoice = {QString::fromStdString(path("no/such/folder/x")), 2};
    RunSaveAsExportCommand(*frame);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0],
              formatString(str::IncorrectFileName, {path("no/such/folder/x.csv")}));
}

// --- closing ------------------------------------------------------------------------------

TEST_F(FileCommands, CloseClosesTheActiveRecordingOnly) {
    // Two recordings: the second one shown is the active one and the one closed.
    show(5);
    Logdata& second = show(6);
    ASSERT_EQ(activeDocument(), &second);
    RunCloseCommand(*frame);
    // The sub-window is deleted through a posted DeferredDelete. Sending those events removes the
    // document before the count is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ASSERT_EQ(app.documents().size(), 1u);
    EXPECT_EQ(app.documents().front()->recordCount, 5);
    EXPECT_TRUE(user.questions.empty());
}

TEST_F(FileCommands, CloseOfALiveRecordingFollowsTheClosingRules) {
    Logdata& live = show(5);
    live.unit.live = 2;
    app.settings.watchdog = 1;  // stopping a live recording is then asked
    // No keeps the recording open and live. The second close, answered Yes, closes it.
    user.answer = false;
    RunCloseCommand(*frame);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(user.questions.size(), 1u);
    ASSERT_EQ(app.documents().size(), 1u);
    EXPECT_EQ(live.unit.live, 2);

    user.answer = true;
    RunCloseCommand(*frame);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(user.questions.size(), 2u);
    EXPECT_TRUE(app.documents().empty());
}

// --- data in no file ------------------------------------------------------------------

// A recording whose data are in no file yet asks "Save changes to <name>?" however it
// is closed, and its title carries the unsaved mark meanwhile: Cancel keeps it open,
// Discard closes it, Save runs "&Save" (whose own Cancel keeps it open too).
TEST_F(FileCommands, DataInNoFileIsAskedAboutHoweverTheRecordingIsClosed) {
    struct Case {
        const char* name;
        std::function<bool()> close;  // true: the way of closing reported a close
        QMessageBox::StandardButton answer;
        const char* saveAs;  // the save dialog's choice; null: cancelled
        bool closes;
    };
    // Each case shows its own recording, so the active frame is looked up when the close runs.
    const auto subWindow = [this] { return frame->activeFrame()->subWindow(); };
    const auto ctrlW = [this] {
        QTest::keyClick(frame.get(), Qt::Key_W, Qt::ControlModifier);
        return true;
    };
    const Case cases[] = {
        {"File > Close, Cancel",
         [this] {
             frame->action("Close")->trigger();
             return true;
         },
         QMessageBox::Cancel, nullptr, false},
        {"Ctrl+W, Discard", ctrlW, QMessageBox::Discard, nullptr, true},
        {"the frame's close button, Save", [&] { return subWindow()->close(); }, QMessageBox::Save,
         "kept", true},
        {"File > Exit, Save but its dialog cancelled",
         [this] {
             frame->action("Exit")->trigger();
             return true;
         },
         QMessageBox::Save, nullptr, false},
        {"the main window's close, Discard", [this] { return frame->close(); },
         QMessageBox::Discard, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys go to the main window, active again after the last question.
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        Logdata& doc = show(30);
        // The title is held as UTF-8 bytes, and the window title must read it as UTF-8 to show the
        // ü.
        doc.title = "K\xC3\xBChlraum.vtd";
        // DataChanged makes the data count as in no file, which gives the [*] mark and the
        // question on close.
        doc.DataChanged();
        C3WaySplitterFrame* docFrame = frame->activeFrame();
        ASSERT_NE(docFrame, nullptr);
        // The name as the file system spells it, with the unsaved mark.
        EXPECT_TRUE(docFrame->windowTitle().startsWith(QStringLiteral("Kühlraum.vtd[*]")))
            << docFrame->windowTitle().toStdString();
        EXPECT_TRUE(docFrame->subWindow()->isWindowModified());

        saveRequests.clear();
        // A null saveAs gives an empty name, read as a cancelled save dialog. Filter 1 is the
        // document file.
        saveChoice = {c.saveAs != nullptr ? QString::fromStdString(path(c.saveAs)) : QString(), 1};
        QString asked;
        int answered = 0;
        {
            // Each modal window must be the message box. Its text is kept and the case's button
            // clicked, and `answered` must come to exactly 1.
            ModalAnswerer answer([&](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                ASSERT_NE(box, nullptr);
                asked = box->text();
                box->button(c.answer)->click();
            });
            c.close();
            // Deferred deletion is flushed so that a closed frame and its document are gone before
            // the counts are read.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            answered = answer.answered;
        }
        EXPECT_EQ(answered, 1);
        EXPECT_EQ(asked, QStringLiteral("Save changes to Kühlraum.vtd?"));
        // Only a Save answer opens the save dialog, and only once.
        EXPECT_EQ(saveRequests.size(), c.answer == QMessageBox::Save ? 1u : 0u);
        ASSERT_EQ(app.documents().size(), c.closes ? 0u : 1u);
        if (c.saveAs != nullptr) {
            Logdata reread(clock, user);
            std::string error;
            ASSERT_TRUE(loadDocumentFile(reread, path(std::string(c.saveAs) + ".vtd"), error))
                << error;
            EXPECT_EQ(reread.recordCount, 30);
        }
        if (!c.closes) {
            // Still open, still unsaved; let it go for the next case.
            EXPECT_TRUE(doc.HasUnsavedData());
            EXPECT_TRUE(frame->isVisible());
            // Discard lets the still-open recording close, so the next case starts with no
            // documents.
            ModalAnswerer discard([](QWidget* w) {
                qobject_cast<QMessageBox*>(w)->button(QMessageBox::Discard)->click();
            });
            EXPECT_TRUE(frame->activeFrame()->subWindow()->close());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// What puts data in no file: an import, a merge, averaging, an annotation; zooming and
// the line width change only how the recording is seen and never ask.
TEST_F(FileCommands, OnlyChangesOfTheDataAskBeforeClosing) {
    // Each case leaves an active frame whose recording must ask on close or not. The frame is then
    // closed with Discard, so the next case starts empty.
    const std::string xc = path("probe.xc");
    writeFile(xc, xcFile(12));
    {
        auto stored = recording(20);
        ASSERT_TRUE(saveDocumentFile(*stored, path("merged.vtd")));
    }
    // The merge takes merged.vtd with no dialog. The chooser is cleared at the end so later tests
    // get the usual one.
    SetMergeFileChooser([this](QWidget*, const QString&, const QString&, const QString&) {
        return QStringList{QString::fromStdString(path("merged.vtd"))};
    });
    struct Case {
        const char* name;
        std::function<void()> change;  // leaves the recording changed in the active frame
        bool asks;
    };
    const Case cases[] = {
        {"import", [&] { ASSERT_TRUE(OpenFileByKind(*frame, xc)); }, true},
        {"merge", [this] { frame->action("Merge")->trigger(); }, true},
        {"averaging",
         [this] {
             Logdata& doc = show(60);
             AverageReadingsDialog dialog(frame.get(), doc);
             // Takes the first choice the dialog enables, counting from 1.
             int choice = 1;
             while (!dialog.choiceEnabled(choice)) ++choice;
             dialog.setChoice(choice);
             dialog.accept();
         },
         true},
        {"annotation",
         [this] {
             Logdata& doc = show(20);
             AnnotateDialog dialog(frame.get(), doc, "%d/%m/%y");
             dialog.setText("door open");
             dialog.accept();
         },
         true},
        {"zoom and line width",
         [this] {
             show(100);
             frame->documentActions()->action(DocumentActions::Command::ZoomIn)->trigger();
             frame->documentActions()->lineWidthAction(3)->trigger();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        QApplication::processEvents();
        C3WaySplitterFrame* docFrame = frame->activeFrame();
        ASSERT_NE(docFrame, nullptr);
        Logdata& doc = docFrame->document();
        // IsModified is true in every case, while HasUnsavedData and the window's mark follow only
        // changes of the data.
        EXPECT_EQ(doc.HasUnsavedData(), c.asks);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(docFrame->subWindow()->isWindowModified(), c.asks);
        // The commands are refreshed here before Save's enabled state is read.
        frame->refreshCommands();
        EXPECT_TRUE(frame->action("Save")->isEnabled());

        // Discard is clicked if a question comes, and `answered` shows whether one came at all.
        ModalAnswerer answer([](QWidget* w) {
            qobject_cast<QMessageBox*>(w)->button(QMessageBox::Discard)->click();
        });
        EXPECT_TRUE(docFrame->subWindow()->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(answer.answered, c.asks ? 1 : 0);
        EXPECT_TRUE(app.documents().empty());
    }
    SetMergeFileChooser({});
}

// A recording saved under a name is in its file again: the mark goes, closing asks
// nothing; an export of it to text leaves it unsaved.
TEST_F(FileCommands, SavingTheDocumentFileClearsTheUnsavedMark) {
    Logdata& doc = show(10);
    doc.DataChanged();
    C3WaySplitterFrame* docFrame = frame->activeFrame();
    // A csv export comes first, and the recording is still in no document file afterwards.
    saveChoice = {QString::fromStdString(path("out")), 2};
    RunSaveAsExportCommand(*frame);
    EXPECT_TRUE(doc.HasUnsavedData());
    EXPECT_TRUE(docFrame->isWindowModified());

    saveChoice = {QString::fromStdString(path("out")), 1};
    // Filter 1 writes out.vtd, after which the mark and the unsaved state are gone.
    RunSaveCommand(*frame);
    EXPECT_FALSE(doc.HasUnsavedData());
    EXPECT_FALSE(docFrame->isWindowModified());
    EXPECT_TRUE(docFrame->windowTitle().startsWith(QStringLiteral("out.vtd[*]")));

    // Any dialog shown on close would be rejected and counted, and none may appear.
    ModalAnswerer none([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_TRUE(docFrame->subWindow()->close());
    EXPECT_EQ(none.answered, 0);
}

// --- settings -----------------------------------------------------------------------------

TEST_F(FileCommands, NameOptionsSetAndSaveTheNamingRule) {
    // From 6 down to 0 each call changes the stored value and ends at 0, so the refused change
    // below is seen against a known value.
    for (int type = 6; type >= 0; --type) {
        SCOPED_TRACE(type);
        RunNameOptionCommand(*frame, type);
        EXPECT_EQ(app.settings.fileNameType, type);
        EXPECT_EQ(store.readInt("Options", "FileName Type"), type);
    }
    // Not while automatic readings are being named by it.
    app.settings.autoReadEnabled = 1;
    // Naming rule 3 is refused while automatic reading is on, so 0 stays.
    RunNameOptionCommand(*frame, 3);
    EXPECT_EQ(app.settings.fileNameType, 0);
}

TEST_F(FileCommands, ChangeFontStoresTheFontAndRedrawsEveryRecording) {
    std::vector<HintKind> hints;
    Logdata& a = show(5);
    Logdata& b = show(5);
    // One observer per recording collects the hints the font change sends. Both are removed at the
    // end.
    const int idA = a.AddObserver([&hints](const Hint& h) { hints.push_back(h.kind); });
    const int idB = b.AddObserver([&hints](const Hint& h) { hints.push_back(h.kind); });

    QFont chosen(QStringLiteral("Courier New"));
    chosen.setPixelSize(17);
    chosen.setWeight(QFont::Bold);
    fontChoice = chosen;
    RunChangeFontCommand(*frame);

    ASSERT_EQ(fontsOffered.size(), 1u);
    // The dialog is offered the font the settings held before: Arial at 12 pixels.
    EXPECT_EQ(fontsOffered[0].family(), QStringLiteral("Arial"));
    EXPECT_EQ(fontsOffered[0].pixelSize(), 12);
    EXPECT_EQ(app.settings.font.face, "Courier New");
    // A pixel size of 17 is stored as height -17, and bold as weight 700. DataFont reads either
    // sign as that pixel size.
    EXPECT_EQ(app.settings.font.height, -17);
    EXPECT_EQ(app.settings.font.weight, 700);
    EXPECT_EQ(store.readString("Options", "Font"), "Courier New");
    EXPECT_EQ(store.readInt("Options", "Font Height"), -17);
    EXPECT_EQ(app.viewContext.font.pixelSize(), 17);
    EXPECT_EQ(app.viewContext.font.family(), QStringLiteral("Courier New"));
    // One Plain hint per recording, two in all.
    EXPECT_EQ(std::count(hints.begin(), hints.end(), HintKind::Plain), 2);

    // Cancel leaves everything as it is.
    hints.clear();
    // An empty choice is a cancelled font dialog.
    fontChoice.reset();
    RunChangeFontCommand(*frame);
    EXPECT_EQ(app.settings.font.height, -17);
    EXPECT_TRUE(hints.empty());
    a.RemoveObserver(idA);
    b.RemoveObserver(idB);
}

TEST(FileCommandsFont, DataFontFollowsTheStoredHeightAndWeight) {
    EXPECT_EQ(DataFont({"Arial", -12, 400}).pixelSize(), 12);
    EXPECT_EQ(DataFont({"Arial", 15, 400}).pixelSize(), 15);
    // Weight 0 gives QFont::Normal.
    EXPECT_EQ(DataFont({"Arial", -12, 0}).weight(), QFont::Normal);  // "any weight"
    EXPECT_EQ(DataFont({"", -12, 700}).family(), QStringLiteral("Arial"));
    // A 40-character face is cut to kFontFaceMax when stored.
    const std::string longFace(40, 'F');
    QFont font(QString::fromStdString(longFace));
    font.setPixelSize(9);
    EXPECT_EQ(FontSettingOf(font).face.size(), kFontFaceMax);
}

// --- help -----------------------------------------------------------------------------------

TEST_F(FileCommands, HelpOpensThePageOfTheContext) {
    struct Case {
        int context;
        const char* page;
        const char* anchor;
    };
    // Each help context with the page and anchor the help window must show. Ids outside the table
    // fall back to index.html with no fragment.
    const Case cases[] = {
        {57603, "saving.html", "topic-3"},            // save
        {0x10000 + 57603, "saving.html", "topic-3"},  // only the low 16 bits count
        {471, "annotations.html", "topic-17"},        // Insert Annotation
        {476, "zones.html", "topic-24"},              // channel selection
        {470, "alarms.html", "topic-15"},             // the alarm list
        {478, "communications.html", "topic-26"},     // communications set-up
        {487, "setup-cu.html", "topic-43"},           // a unit's general set-up
        {474, "automatic-reading.html", "topic-20"},  // automatic reading set-up
        {494, "summary.html", "topic-53"},            // the summary
        {57607, "printing.html", "topic-7"},          // print
        {485, "settings.html", "topic-39"},           // password
        {0, "index.html", ""},
        {12345, "index.html", ""},  // not in the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context);
        RunHelpCommand(frame.get(), c.context);
        // OpenHelpWindow returns the window the command showed.
        HelpWindow* help = OpenHelpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        const QUrl shown = help->source();
        EXPECT_TRUE(shown.isLocalFile());
        EXPECT_EQ(QFileInfo(shown.toLocalFile()).fileName().toStdString(), c.page);
        EXPECT_TRUE(QFileInfo(shown.toLocalFile()).isFile());
        EXPECT_EQ(shown.fragment().toStdString(), c.anchor);
        // The page file was read as well, so the browser holds text.
        EXPECT_FALSE(help->browser()->toPlainText().isEmpty());
    }
    // The manual is read in the program: nothing goes to the desktop, and nobody is
    // told to install a browser.
    EXPECT_TRUE(urls.empty());
    EXPECT_TRUE(user.messages.empty());
}

// One help window serves every request; its contents list the manual's pages, and
// Back, Forward and Contents move through what was read.
TEST_F(FileCommands, TheHelpWindowHasContentsBackAndForward) {
    RunHelpCommand(frame.get(), 0);
    HelpWindow* help = OpenHelpWindow();
    ASSERT_NE(help, nullptr);
    // The file name of the page shown, without folder or fragment.
    const auto page = [help] { return QFileInfo(help->source().toLocalFile()).fileName(); };
    EXPECT_EQ(page(), QStringLiteral("index.html"));
    QStringList listed;
    for (int row = 0; row < help->contents()->count(); ++row) {
        // Each contents row holds its page's URL under Qt::UserRole.
        const QUrl target = help->contents()->item(row)->data(Qt::UserRole).toUrl();
        listed << QFileInfo(target.toLocalFile()).fileName();
    }
    EXPECT_EQ(listed,
              (QStringList{"index.html",          "reading.html",        "window.html",
                           "zooming.html",        "zones.html",          "annotations.html",
                           "alarms.html",         "summary.html",        "printing.html",
                           "saving.html",         "setup-cu.html",       "transmitters.html",
                           "setup-recorder.html", "communications.html", "automatic-reading.html",
                           "live.html",           "sharing.html",        "settings.html",
                           "command-line.html",   "troubleshooting.html"}));
    // Nothing was read before the index, so Back starts disabled.
    EXPECT_FALSE(help->backAction()->isEnabled());

    RunHelpCommand(frame.get(), 471);
    EXPECT_EQ(OpenHelpWindow(), help) << "the same window shows the next topic";
    EXPECT_EQ(page(), QStringLiteral("annotations.html"));
    QListWidget* contents = help->contents();
    // Row 9 is saving.html, counting index.html as row 0. A click there loads it and selects the
    // row.
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {},
                      contents->visualItemRect(contents->item(9)).center());
    EXPECT_EQ(page(), QStringLiteral("saving.html"));
    EXPECT_EQ(help->contents()->currentRow(), 9);

    ASSERT_TRUE(help->backAction()->isEnabled());
    help->backAction()->trigger();
    EXPECT_EQ(page(), QStringLiteral("annotations.html"));
    // Going back to annotations.html selects its row, 5, again.
    EXPECT_EQ(help->contents()->currentRow(), 5);
    help->backAction()->trigger();
    EXPECT_EQ(page(), QStringLiteral("index.html"));
    ASSERT_TRUE(help->forwardAction()->isEnabled());
    help->forwardAction()->trigger();
    EXPECT_EQ(page(), QStringLiteral("annotations.html"));
    help->contentsAction()->trigger();
    EXPECT_EQ(page(), QStringLiteral("index.html"));
    EXPECT_TRUE(urls.empty());
}

// The manual's pages as text, by file name.
std::map<QString, QString> manualPages(const QDir& manual) {
    std::map<QString, QString> pages;
    for (const QString& name : manual.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        QFile file(manual.filePath(name));
        // Files that cannot be opened are left out of the map.
        if (file.open(QIODevice::ReadOnly)) pages[name] = QString::fromUtf8(file.readAll());
    }
    return pages;
}

bool hasAnchor(const QString& html, const QString& anchor) {
    // A plain text search for id="anchor", so an anchor written any other way is not found.
    return html.contains(QStringLiteral("id=\"%1\"").arg(anchor));
}

// Every topic of the help table has a page of the shipped manual with its anchor.
TEST(FileCommandsHelp, TheManualExplainsEveryTopic) {
    const QString index = FindHelpIndex({});
    ASSERT_FALSE(index.isEmpty()) << "the manual is not found beside the program";
    const QDir manual = QFileInfo(index).dir();
    std::set<int> topics;
    // Every 16-bit context id is mapped, and the distinct topics other than the default are kept.
    // There must be 54.
    for (unsigned id = 0; id <= 0xFFFF; ++id)
        if (const int topic = HelpTopic(id); topic != kDefaultHelpTopic) topics.insert(topic);
    EXPECT_EQ(topics.size(), 54u);
    for (const int topic : topics) {
        SCOPED_TRACE(topic);
        const HelpPage page = HelpPageOfTopic(topic);
        QFile file(manual.filePath(QString::fromStdString(page.file)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.file;
        const std::string html = file.readAll().toStdString();
        EXPECT_NE(html.find("id=\"" + page.anchor + "\""), std::string::npos) << page.file;
        // One place explains it: no other page has the topic's anchor.
        for (const auto& [name, other] : manualPages(manual)) {
            if (name.toStdString() == page.file) continue;
            EXPECT_FALSE(hasAnchor(other, QString::fromStdString(page.anchor)))
                << name.toStdString();
        }
    }
}

// F1 in a dialog opens the page that explains that dialog.
TEST(FileCommandsHelp, EachDialogHasItsOwnPage) {
    struct Case {
        std::function<std::unique_ptr<QDialog>()> make;
        const char* page;
        const char* anchor;
    };
    const Case cases[] = {
        {[] { return std::make_unique<PasswordDialog>(nullptr); }, "settings.html", "topic-39"},
        {[] { return std::make_unique<RenumberDialog>(nullptr, 5); }, "transmitters.html",
         "topic-42"},
        {[] { return std::make_unique<ClearListDialog>(nullptr); }, "transmitters.html",
         "topic-25"},
        {[] { return std::make_unique<TransmitterTypeDialog>(nullptr); }, "transmitters.html",
         "topic-13"},
        {[] { return std::make_unique<ServiceProvidersDialog>(nullptr); }, "automatic-reading.html",
         "topic-48"},
        {[] { return std::make_unique<Pt100OffsetsDialog>(nullptr, Pt100Offsets{}); },
         "setup-recorder.html", "topic-23"},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<QDialog> dialog = c.make();
        SCOPED_TRACE(dialog->metaObject()->className());
        const int context = DialogHelpContext(dialog.get());
        // A dialog with no help context gives 0, which the assert refuses.
        ASSERT_NE(context, 0);
        const HelpPage page = HelpPageOfTopic(HelpTopic(static_cast<unsigned>(context)));
        EXPECT_EQ(page.file, c.page);
        EXPECT_EQ(page.anchor, c.anchor);
    }
}

// Every link between the pages leads to a page and an anchor that exist, every page is
// in the contents, and every picture is there with a text for readers who cannot see
// it.
TEST(FileCommandsHelp, TheManualsLinksAndPicturesResolve) {
    const QString index = FindHelpIndex({});
    ASSERT_FALSE(index.isEmpty()) << "the manual is not found beside the program";
    const QDir manual = QFileInfo(index).dir();
    const std::map<QString, QString> pages = manualPages(manual);
    ASSERT_TRUE(pages.count(QStringLiteral("index.html")));

    // The path part excludes quotes, ':' and '#'. Links with a scheme do not match at all, and an
    // href of only #anchor gives an empty path, meaning the page itself.
    const QRegularExpression link(QStringLiteral("href=\"([^\":#]*)(?:#([^\"]*))?\""));
    const QRegularExpression image(QStringLiteral("<img\\b[^>]*>"));
    const QRegularExpression source(QStringLiteral("src=\"([^\"]+)\""));
    const QRegularExpression alt(QStringLiteral("alt=\"([^\"]*)\""));
    std::set<QString> linkedFromContents;
    int pictures = 0;
    for (const auto& [name, html] : pages) {
        SCOPED_TRACE(name.toStdString());
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString target = m.captured(1).isEmpty() ? name : m.captured(1);
            // Style sheets are not pages and are not checked.
            if (target.endsWith(QStringLiteral(".css"))) continue;
            ASSERT_TRUE(pages.count(target)) << "link to " << target.toStdString();
            if (!m.captured(2).isEmpty()) {
                EXPECT_TRUE(hasAnchor(pages.at(target), m.captured(2)))
                    << "link to " << target.toStdString() << "#" << m.captured(2).toStdString();
            }
            // Links out of index.html, including any to itself or to its own anchors, make up the
            // contents. Every page must be among them, index.html too.
            if (name == QStringLiteral("index.html")) linkedFromContents.insert(target);
        }
        for (auto it = image.globalMatch(html); it.hasNext();) {
            const QString tag = it.next().captured(0);
            ++pictures;
            const QString file = source.match(tag).captured(1);
            EXPECT_TRUE(QFileInfo(manual.filePath(file)).isFile()) << file.toStdString();
            // The alt text must hold more than spaces.
            EXPECT_FALSE(alt.match(tag).captured(1).trimmed().isEmpty()) << file.toStdString();
        }
    }
    EXPECT_GT(pictures, 0);
    for (const auto& [name, html] : pages)
        EXPECT_TRUE(linkedFromContents.count(name))
            << name.toStdString() << " is not in the contents";
}

// --- About ------------------------------------------------------------------------------------

TEST(FileCommandsAbout, ShowsVersionMemoryAndTheProgramFilesHeld) {
    QTemporaryDir appDir;
    const std::string folder = appDir.path().toStdString();
    std::string image(CuProgramImage::kFileSize, '\0');
    image[1] = 4;
    image[2] = 21;
    unsigned sum = 0;
    for (std::size_t i = 0; i < image.size(); ++i) {
        if (i >= 3) image[i] = static_cast<char>((i * 7) & 0xFF);
        // The expected sum covers the bytes from 6 on and is kept to 16 bits, as sum(5) must
        // return.
        if (i >= 6) sum += static_cast<unsigned char>(image[i]);
    }
    writeFile(folder + "/cu.cod", image);
    // Only 100 bytes, shorter than a program file, so the 100-series load below fails.
    writeFile(folder + "/cu100.cod", image.substr(0, 100));  // not a program file

    const CuProgramFile version = LoadProgramFile(folder, CuModel::Standard);
    ASSERT_TRUE(version.ok());
    EXPECT_EQ(version.image->versionMajor(), 4);
    EXPECT_EQ(version.image->versionMinor(), 21);
    EXPECT_EQ(version.image->sum(5), sum & 0xFFFF);
    EXPECT_FALSE(LoadProgramFile(folder, CuModel::Series100).ok());

    // 5 * 1024 * 1024 bytes of memory are shown as 5120 KB.
    const std::string text = AboutText(folder, 5u * 1024 * 1024);
    EXPECT_NE(text.find("4.40.04"), std::string::npos);
    EXPECT_NE(text.find("Nov 27 2003"), std::string::npos);
    EXPECT_NE(text.find("5120 KB"), std::string::npos);
    EXPECT_NE(text.find(formatString(str::CuCodeVersion,
                                     {4LL, 21LL, static_cast<long long>(sum & 0xFFFF)})),
              std::string::npos);
    // The short file is reported by name as installed, but gets no 100-series version line.
    EXPECT_NE(text.find("\"cu100.cod\" is installed"), std::string::npos);
    EXPECT_EQ(text.find("100-series CU code version"), std::string::npos);
}

}  // namespace
}  // namespace vantor
