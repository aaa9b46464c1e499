// The summary window of a document: opened from the menu, its lists, sorting, the
// jumps of the views, the zone button, clearing events and "Print Summary".
#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "GuiFixture.h"
#include "app/C3WaySplitterFrame.h"
#include "app/DialogHelp.h"
#include "app/SummaryDialog.h"
#include "model/Alarm.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "setup/ChannelSelectionDialog.h"
#include "setup/ColourListCtrl.h"
#include "shell/AccessPassword.h"

namespace vantor {
namespace {

using test::AddChannels;
using test::FillRecords;
using test::Record;

constexpr Time kStart = 1699990020;
constexpr int kRecords = 600;  // the listing never reaches the end

// Answers the password dialog from a list; nothing (Cancel) once the list is used up.
class ScriptedPrompt : public PasswordPrompt {
public:
    explicit ScriptedPrompt(std::vector<std::string> answers, int& asked)
        : answers_(std::move(answers)), asked_(asked) {}
    std::optional<PasswordEntry> ask() override {
        ++asked_;
        if (next_ >= answers_.size()) return std::nullopt;
        PasswordEntry entry;
        entry.entered = answers_[next_++];
        return entry;
    }

private:
    std::vector<std::string> answers_;
    std::size_t next_ = 0;
    int& asked_;
};

// A collection unit's recording of three temperature channels (the third in zone 2),
// one-minute records; channel 1 peaks at record 90 and dips at record 20. Four events:
// one per channel and "All signals lost".
class SummaryDialogTest : public test::GuiFixture {
protected:
    void SetUp() override { Open(); }

    void Open() {
        auto doc = std::make_unique<Logdata>(app.clock(), app.user());
        doc->unit.unitType = UnitType::CollectionUnit;
        doc->unit.serialNumber = 1234;
        AddChannels(doc->unit, {1, 1, 1});
        // The third channel, index 2, goes to zone 2. The first two stay in the zone the dialog
        // shows first, which its title reports as Zone 1.
        doc->unit.at(2).zone = 2;
        std::vector<Record> records;
        for (int r = 1; r <= kRecords; ++r) {
            // Channel 1 reads 1200 except 1400 at record 90 and 1050 at record 20, so its maximum
            // falls at record 90 and its minimum at record 20. The channels list jumps to those
            // records from its max and min cells.
            const ReadingCode first = r == 90 ? 1400 : (r == 20 ? 1050 : 1200);
            records.push_back({first, 1210, 1220});
        }
        FillRecords(*doc, records, kStart, 60);
        // Four events: channel index 0 at record 30, index 1 (the only critical one) at record 10,
        // index 2 at record 50, and channel -1 at record 70. Zone 1 lists three of them, because
        // channel 3's event is in zone 2.
        AddAlarm(*doc, 0, 300, 30, false);
        AddAlarm(*doc, 1, 100, 10, true);
        AddAlarm(*doc, 2, 200, 50, false);
        // AddAlarm returns the stored alarm by reference, so its kind can still be changed after
        // it is in the document's list.
        AddAlarm(*doc, -1, ValueNoSignal, 70, false).kind = kAlarmKindAllSignalsLost;
        // ShowDocument takes the document. docFrame is the only handle kept, and doc() reaches the
        // document through it.
        docFrame = frame->ShowDocument(std::move(doc));
        ASSERT_NE(docFrame, nullptr);
    }

    static Alarm& AddAlarm(Logdata& doc, int channel, int value, int atRecord, bool critical) {
        auto alarm = std::make_unique<Alarm>();
        alarm->kind = kAlarmKindAlarm;
        alarm->channel = channel;
        alarm->value = value;
        alarm->critical = critical ? 1 : 0;
        // The event is placed at its record's time: record 30 gives kStart + 1740. Each event then
        // lasts 300 seconds.
        alarm->raisedTime = kStart + (atRecord - 1) * 60;
        alarm->endTime = alarm->raisedTime + 300;
        return doc.alarms.AddAlarm(std::move(alarm));
    }

    Logdata& doc() { return docFrame->document(); }

    // Triggers the menu action, then finds the dialog among docFrame's children. If the action is
    // missing, it returns null with a failed expectation.
    SummaryDialog* OpenFromMenu() {
        QAction* command = frame->action(QStringLiteral("Summary"));
        EXPECT_NE(command, nullptr);
        if (command == nullptr) return nullptr;
        command->trigger();
        return summary();
    }
    // Null until the dialog has first been made under docFrame. After Open runs again, it searches
    // the newest document's frame.
    SummaryDialog* summary() const { return docFrame->findChild<SummaryDialog*>(); }

    template <typename T>
    T* child(const char* name) const {
        // Finds controls by object name. It dereferences summary(), so a dialog must already be
        // open.
        return summary()->findChild<T*>(QString::fromLatin1(name));
    }

    // Collects one column's texts from top to bottom, so a comparison checks both content and
    // order.
    static std::vector<std::string> Column(const ColourListCtrl* list, int column) {
        std::vector<std::string> texts;
        for (int r = 0; r < list->rowCount(); ++r) texts.push_back(list->cellText(r, column));
        return texts;
    }

    static void ClickHead(ColourListCtrl* list, int column) {
        QHeaderView* head = list->horizontalHeader();
        // Clicks 5 pixels inside the section's left edge, at half the header's height, so the
        // click lands in the section even when it is narrow.
        QTest::mouseClick(head->viewport(), Qt::LeftButton, {},
                          QPoint(head->sectionViewportPosition(column) + 5, head->height() / 2));
    }

    static void ClickCell(ColourListCtrl* list, int row, int column) {
        // Clicks the centre of the cell's rectangle. The cell must be visible in the viewport for
        // the click to reach it.
        const QRect cell = list->visualRect(list->model()->index(row, column));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }

    C3WaySplitterFrame* docFrame = nullptr;
};

TEST_F(SummaryDialogTest, TheMenuCommandShowsAndHidesTheSummary) {
    SummaryDialog* dialog = OpenFromMenu();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Summary: Zone 1"));
    EXPECT_EQ(app.settings.summaryWanted, 1);
    EXPECT_EQ(store.readInt("Options", "Summary Wanted"), 1);
    EXPECT_TRUE(frame->action(QStringLiteral("Summary"))->isChecked());

    // The identity of a collection unit: two serial parts, the project shown.
    EXPECT_EQ(child<QLineEdit>("serialText2")->text(), QStringLiteral("12"));
    EXPECT_EQ(child<QLineEdit>("serialText3")->text(), QStringLiteral("34"));
    // A collection unit hides the first serial part.
    EXPECT_FALSE(child<QLineEdit>("serialText1")->isVisible());
    EXPECT_TRUE(child<QLineEdit>("projectText")->isVisible());
    EXPECT_TRUE(child<QLineEdit>("periodText")->isReadOnly());
    // The 60-second record period is shown as minutes and zero-padded seconds.
    EXPECT_EQ(child<QLineEdit>("periodText")->text(), QStringLiteral("1 m 00 s"));
    EXPECT_EQ(child<QLineEdit>("recordCount")->text(), QStringLiteral("600"));

    // Events of zone 1 and of no channel; the critical one red.
    ColourListCtrl* events = dialog->eventsList();
    ASSERT_EQ(events->columnCount(), 12);
    // Column 5 holds channel numbers. The event with no channel shows "---", and channel 3's event
    // is absent because it is in zone 2.
    EXPECT_EQ(Column(events, 5), (std::vector<std::string>{"  1", "  2", "---"}));
    // Only channel 2's event is critical, and only its row carries a non-zero colour value.
    EXPECT_EQ(Column(events, kColourColumn),
              (std::vector<std::string>{"0x00000000", "0x000000ff", "0x00000000"}));
    EXPECT_EQ(events->cellText(2, 6), "All signals lost");
    // Columns 1 to 4 and 11 are hidden. The failure message names the column.
    for (int c : {1, 2, 3, 4, 11}) EXPECT_TRUE(events->isColumnHidden(c)) << c;
    EXPECT_FALSE(events->isColumnHidden(6));
    EXPECT_EQ(events->model()->headerData(6, Qt::Horizontal).toString(),
              QStringLiteral("Description"));

    // The zone's channels, each in its colour; the serial numbers of a collection unit.
    ColourListCtrl* channels = dialog->channelsList();
    ASSERT_EQ(channels->columnCount(), 11);
    EXPECT_EQ(Column(channels, 0), (std::vector<std::string>{"  1", "  2"}));
    // Each channel row carries its sensor's colour in the hidden colour column.
    EXPECT_EQ(channels->cellText(0, kColourColumn), ColourValueText(doc().unit.at(0).colour));
    EXPECT_TRUE(channels->isColumnHidden(kColourColumn));
    EXPECT_EQ(channels->cellText(1, 10), doc().unit.at(1).SerialText());
    EXPECT_EQ(DialogHelpContext(dialog), 494);

    // A second trigger hides the dialog and clears the wish in both the settings and the stored
    // options.
    frame->action(QStringLiteral("Summary"))->trigger();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(app.settings.summaryWanted, 0);
    EXPECT_EQ(store.readInt("Options", "Summary Wanted"), 0);
}

TEST_F(SummaryDialogTest, HeaderClicksSortAndTheSameHeadReverses) {
    SummaryDialog* dialog = OpenFromMenu();
    ASSERT_NE(dialog, nullptr);
    ColourListCtrl* events = dialog->eventsList();
    const Sensor& s = doc().unit.at(0);
    // Ascending by Value: the no-signal event's "*****" comes first, then 100 and 300. All are
    // formatted with channel 1's sensor.
    ClickHead(events, 7);  // Value
    EXPECT_EQ(Column(events, 7),
              (std::vector<std::string>{"*****", s.ValueText(100), s.ValueText(300)}));
    // A second click on the same head reverses the order.
    ClickHead(events, 7);
    EXPECT_EQ(Column(events, 7),
              (std::vector<std::string>{s.ValueText(300), s.ValueText(100), "*****"}));

    // The direction is shared: the channels sorted by a new head keep it.
    ColourListCtrl* channels = dialog->channelsList();
    // The descending direction left by the events list carries over, so this first click on the
    // channels list sorts it "  2" before "  1".
    ClickHead(channels, 0);
    EXPECT_EQ(Column(channels, 0), (std::vector<std::string>{"  2", "  1"}));
}

TEST_F(SummaryDialogTest, ClicksMoveTheViewsToTheTimes) {
    SummaryDialog* dialog = OpenFromMenu();
    ASSERT_NE(dialog, nullptr);
    struct ClickCase {
        bool events;
        int row;
        int column;
        int record;  // where the views point afterwards
    };
    // Event rows keep the order they were added in: row 0 is channel 1's event at record 30, and
    // row 2 is the no-channel one at 70. Clicking the name column moves nothing, so the cursor
    // stays where the case before left it, at record 20.
    const ClickCase cases[] = {
        {true, 0, 6, 30},   // the event of channel 1
        {true, 2, 0, 70},   // "All signals lost"
        {false, 0, 7, 90},  // channel 1's maximum
        {false, 0, 8, 20},  // its minimum
        {false, 0, 1, 20},  // its name: nowhere
    };
    // The cases run in order on one dialog, and the last one depends on the one before it.
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.events << " " << c.row << " " << c.column);
        ClickCell(c.events ? dialog->eventsList() : dialog->channelsList(), c.row, c.column);
        EXPECT_EQ(doc().display.cursorRecord, c.record);
        // Besides moving the cursor, each jump scrolls the shown range to include that record.
        EXPECT_LE(doc().display.firstShownRecord, c.record);
        EXPECT_GE(doc().display.lastShownRecord, c.record);
    }
}

TEST_F(SummaryDialogTest, TheZoneButtonShowsTheNextZone) {
    SummaryDialog* dialog = OpenFromMenu();
    ASSERT_NE(dialog, nullptr);
    // One click moves from zone 1 to zone 2. The title and both lists follow, and the no-channel
    // event is listed in zone 2 as well.
    child<QPushButton>("zoneButton")->click();
    EXPECT_EQ(doc().display.currentZone, 2);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Summary: Zone 2"));
    EXPECT_EQ(Column(dialog->channelsList(), 0), std::vector<std::string>{"  3"});
    EXPECT_EQ(Column(dialog->eventsList(), 5), (std::vector<std::string>{"  3", "---"}));
}

TEST_F(SummaryDialogTest, TheChannelsButtonSelectsChannelsAndRefreshes) {
    SummaryDialog* dialog = OpenFromMenu();
    ASSERT_NE(dialog, nullptr);
    bool selectionShown = false;
    {
        // Channel 2 moves to zone 2.
        test::ModalAnswerer answer([&selectionShown](QWidget* w) {
            // The answerer sees every modal widget and leaves alone any that is not the channel
            // selection.
            auto* selection = qobject_cast<ChannelSelectionDialog*>(w);
            if (selection == nullptr) return;
            selectionShown = true;
            // Channel index 1 is the one listed as "  2".
            selection->list()->selectRow(selection->rowOfChannel(1));
            selection->zoneEdit()->setValue(2);
            // applyZoneEdit stores the edited zone on the selected row before accept closes the
            // selection.
            selection->applyZoneEdit();
            selection->accept();
        });
        // The modal selection runs inside this click while the answerer is in scope. The braces
        // end the answerer before the checks.
        child<QPushButton>("channelsButton")->click();
    }
    EXPECT_TRUE(selectionShown);
    // After the selection is accepted, both lists are rebuilt for zone 1: channel 1, its event,
    // and the no-channel event.
    EXPECT_EQ(doc().unit.at(1).zone, 2);
    EXPECT_EQ(Column(dialog->channelsList(), 0), std::vector<std::string>{"  1"});
    EXPECT_EQ(Column(dialog->eventsList(), 5), (std::vector<std::string>{"  1", "---"}));
}

TEST_F(SummaryDialogTest, ClearingEventsNeedsThePassword) {
    // The password is put into the stored options before anything asks for it.
    store.writeString("Options", "XYset", "terc3s");  // "s3cret"
    int asked = 0;
    SummaryDialog* dialog = OpenFromMenu();
    ASSERT_NE(dialog, nullptr);

    // A wrong answer is asked again. The second ask gets Cancel, which leaves all four alarms and
    // the three listed rows.
    app.setPasswordPrompt(
        std::make_unique<ScriptedPrompt>(std::vector<std::string>{"wrong"}, asked));
    child<QPushButton>("clearEventsButton")->click();
    EXPECT_EQ(asked, 2);  // the wrong one, then Cancel
    EXPECT_EQ(dialog->eventsList()->rowCount(), 3);
    EXPECT_EQ(doc().alarms.size(), 4u);

    // A fresh prompt with the right answer. The same counter keeps counting.
    app.setPasswordPrompt(
        std::make_unique<ScriptedPrompt>(std::vector<std::string>{"s3cret"}, asked));
    child<QPushButton>("clearEventsButton")->click();
    // The right answer clears every event, including zone 2's that the list never showed: the
    // document's alarm list ends empty.
    EXPECT_EQ(dialog->eventsList()->rowCount(), 0);
    EXPECT_TRUE(doc().alarms.empty());
}

// Runs with a temporary folder as the current one.
class SummaryPrintTest : public SummaryDialogTest {
protected:
    // The base SetUp runs first, so the document exists. The change of folder makes the summary
    // file land in the temporary folder. The hook records the path it is asked to show instead of
    // opening it.
    void SetUp() override {
        SummaryDialogTest::SetUp();
        saved_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        app.hooks.showTextFile = [this](const std::string& path) { shownFiles.push_back(path); };
    }
    // QTemporaryDir removes its folder in its destructor, which runs after the old current folder
    // is restored.
    void TearDown() override { QDir::setCurrent(saved_); }

    QTemporaryDir folder;
    std::vector<std::string> shownFiles;

private:
    QString saved_;
};

TEST_F(SummaryPrintTest, PrintSummaryWritesTheFileAndShowsIt) {
    ASSERT_NE(OpenFromMenu(), nullptr);
    child<QPushButton>("printSummaryButton")->click();
    // The expected file is summary.txt in the current folder.
    const std::string path =
        QDir(folder.path()).filePath(QStringLiteral("summary.txt")).toStdString();
    EXPECT_EQ(shownFiles, std::vector<std::string>{path});
    std::ifstream in(path, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    const std::string text = read.str();
    // The file is read in binary so its "\r\n" line ends stay for the finds. The serial is printed
    // as its two parts joined by a dash.
    EXPECT_NE(text.find("Vantor recorder s/no.\t12-34"), std::string::npos);
    EXPECT_NE(text.find("Recording every \t1 mins 0 secs\r\n"), std::string::npos);
    EXPECT_NE(text.find("600\treadings stored\r\n"), std::string::npos);
    EXPECT_NE(text.find("End of Data"), std::string::npos);
    // Success shows the user no message.
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(SummaryPrintTest, AFileThatCannotBeMadeIsReported) {
    // A folder named summary.txt stops the file from being created.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("summary.txt")));  // in the way
    ASSERT_NE(OpenFromMenu(), nullptr);
    child<QPushButton>("printSummaryButton")->click();
    const std::string path =
        QDir(folder.path()).filePath(QStringLiteral("summary.txt")).toStdString();
    ASSERT_EQ(user.messages.size(), 1u);
    // rfind at position 0 checks that the message begins with "Cannot save file" and the path.
    // More text may follow.
    EXPECT_EQ(user.messages[0].rfind("Cannot save file " + path, 0), 0u) << user.messages[0];
    // When saving fails, nothing is passed to the viewer hook.
    EXPECT_TRUE(shownFiles.empty());
}

TEST_F(SummaryDialogTest, OkAndClosingOnlyHideAndTheWindowGoesWithItsDocument) {
    SummaryDialog* dialog = OpenFromMenu();
    ASSERT_NE(dialog, nullptr);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    // Ok hides the dialog and clears the wish to see the summary.
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(app.settings.summaryWanted, 0);

    frame->action(QStringLiteral("Summary"))->trigger();
    // Triggering the command again shows the same object, not a new dialog.
    EXPECT_EQ(summary(), dialog) << "one window per document, shown again";
    EXPECT_TRUE(dialog->isVisible());
    // Closing the window only hides it as well; the object remains.
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(app.settings.summaryWanted, 0);

    // The QPointer turns null once the dialog is deleted with its document's window.
    QPointer<SummaryDialog> gone = dialog;
    // The document is marked unmodified so that closing the window completes and returns true.
    doc().SetModifiedFlag(false);
    ASSERT_TRUE(docFrame->subWindow()->close());
    // Runs the posted deferred deletions now, so the dialog's deletion can be checked at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST_F(SummaryDialogTest, WantedAtStartTheSummaryOpensWithTheDocument) {
    // With the wish set before Open, a second document opens with its own summary showing all four
    // of its alarms.
    app.settings.summaryWanted = 1;
    Open();
    ASSERT_NE(summary(), nullptr);
    EXPECT_TRUE(summary()->isVisible());
    EXPECT_EQ(summary()->document().alarms.size(), 4u);
}

}  // namespace
}  // namespace vantor
