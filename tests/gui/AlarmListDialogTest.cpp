// The "Alarms" window: its rows, the shared sort direction, acknowledging a file's
// alarms, the password behind its buttons and what closing saves.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AlarmListDialog.h"
#include "base/Clock.h"
#include "base/User.h"
#include "model/AlarmList.h"

namespace vantor::test {
namespace {

// Tests of the alarm list window, built over an AppAlarmList and a FixedClock held by the fixture.
// Its hooks write password checks, file opens, the shown time and closes into fixture fields that
// the tests then inspect. Each test calls open(), which builds the dialog first and only then adds
// the records and calls Refresh, so the rows come from that refresh. What reached disk is checked
// by loading vt.ala from the temporary directory into a fresh AppAlarmList. Tests that loop reset
// the dialog, the file, the list and the recorded results at the start of each pass.
constexpr Time kNow = 1'700'000'000;  // 22:13:20, 14 Nov 2023 UTC

// Inputs for one alarm. An acknowledged time of 0 marks the alarm as still open: the acknowledging
// tests expect such records to be stamped, and records that already have a time to keep it.
struct Record {
    int kind;
    std::uint32_t serial;
    const char* file;
    const char* project;
    Time raised;
    Time acknowledged = 0;
};

// The description is "Probe " plus the project and the value text is always "1.5", which is why
// the expected rows read "Probe Cold store" and "1.5".
std::unique_ptr<Alarm> makeAlarm(const Record& r) {
    auto a = std::make_unique<Alarm>(kNow);
    a->kind = r.kind;
    a->serialNumber = r.serial;
    a->fileName = r.file;
    a->projectName = r.project;
    a->description = std::string("Probe ") + r.project;
    a->valueText = "1.5";
    a->raisedTime = r.raised;
    a->acknowledgedTime = r.acknowledged;
    return a;
}

class AlarmsWindow : public ::testing::Test {
protected:
    // The window over an empty App Directory; the records go in after it loaded.
    AlarmListDialog& open(const std::vector<Record>& records) {
        AlarmListHooks hooks;
        // Each check records its alwaysAsk argument and answers with passwordAllows, so a test can
        // refuse and then allow between button clicks.
        hooks.checkPassword = [this](bool alwaysAsk) {
            passwordAsked.push_back(alwaysAsk);
            return passwordAllows;
        };
        // Records every file the window asks to open and reports fileOpens as the outcome, so one
        // test can cover both a missing file and one that opens.
        hooks.openFile = [this](const std::string& name) {
            opened.push_back(name);
            return fileOpens;
        };
        hooks.showOpenedAt = [this](Time t) { shownAt = t; };
        hooks.closed = [this] { ++closedCount; };
        dialog = std::make_unique<AlarmListDialog>(nullptr, list, appDir(), clock, user, "dd/MM/yy",
                                                   hooks);
        // The dialog already exists when the records arrive, so the rows checked later come from
        // this Refresh.
        for (const Record& r : records) list.AddAlarm(makeAlarm(r));
        dialog->Refresh();
        return *dialog;
    }

    std::string appDir() const { return dir.path().toStdString(); }
    bool fileSaved() const { return std::filesystem::exists(appDir() + "/vt.ala"); }
    // Loads the file on disk into a separate list, so the result shows what was saved rather than
    // the in-memory state.
    std::vector<Time> savedAcknowledgements() const {
        AppAlarmList back;
        back.LoadFromFile(appDir());
        std::vector<Time> out;
        for (std::size_t i = 0; i < back.size(); ++i) out.push_back(back.at(i).acknowledgedTime);
        return out;
    }
    // Texts of one column, top to bottom, in the model's current order; this is how the tests
    // observe sorting.
    std::vector<std::string> column(AlarmColumn c) const {
        std::vector<std::string> out;
        for (int row = 0; row < dialog->model()->rowCount(); ++row)
            out.push_back(dialog->model()->text(row, c));
        return out;
    }

    QTemporaryDir dir;
    AppAlarmList list;
    FixedClock clock{kNow};
    RecordingUser user;
    bool passwordAllows = true;
    bool fileOpens = false;
    std::vector<bool> passwordAsked;
    std::vector<std::string> opened;
    std::optional<Time> shownAt;
    int closedCount = 0;
    // Declared last, so it is destroyed before the list, the clock and the fields its hooks write
    // to.
    std::unique_ptr<AlarmListDialog> dialog;
};

TEST_F(AlarmsWindow, ShowsTheColumnsAndTheRecordsTexts) {
    AlarmListDialog& d = open({
        {kAlarmKindAlarm, 4021, "north.vtd", "Cold store", kNow - 3600},
        {kAlarmKindAllSignalsLost, 77, "south.vtd", "Freezer", kNow, kNow + 60},
    });
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Alarms"));
    const char* titles[] = {"Type",        "Serial No:", " Files",    "Project",
                            "Description", "Value",      "Received:", "Acknowledged"};
    const int widths[] = {50, 50, 50, 75, 100, 50, 100, 100};
    ASSERT_EQ(d.model()->columnCount(), kAlarmColumnCount);
    for (int c = 0; c < kAlarmColumnCount; ++c) {
        EXPECT_EQ(d.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QString::fromLatin1(titles[c]));
        EXPECT_EQ(d.view()->columnWidth(c), widths[c]) << titles[c];
    }
    // The received times follow from kNow: 3600 s earlier is 21:13, and the acknowledgement at
    // kNow + 60 is 22:14. An open alarm shows an empty Acknowledged cell.
    const std::vector<std::vector<std::string>> rows = {
        {"Alarm : ", "4021", "north.vtd", "Cold store", "Probe Cold store", "1.5",
         "21:13, 14 Nov 2023", ""},
        {"All signals lost", "77", "south.vtd", "Freezer", "Probe Freezer", "1.5",
         "22:13, 14 Nov 2023", "22:14, 14 Nov 2023"},
    };
    ASSERT_EQ(d.model()->rowCount(), 2);
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < kAlarmColumnCount; ++c)
            EXPECT_EQ(d.model()->text(row, static_cast<AlarmColumn>(c)),
                      rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)])
                << "row " << row << " column " << titles[c];
}

TEST_F(AlarmsWindow, HeaderClicksShareOneReverseFlag) {
    AlarmListDialog& d = open({
        {kAlarmKindTimer, 1, "a.vtd", "beta", kNow},            // 20168
        {kAlarmKindAllSignalsLost, 2, "b.vtd", "Alpha", kNow},  // 96
        {kAlarmKindAlarm, 3, "c.vtd", "gamma", kNow},           // 20167
    });
    QHeaderView* header = d.view()->header();
    // Clicks 5 pixels inside the column's header section, at half the header's height.
    auto click = [&](AlarmColumn c) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(static_cast<int>(c)) + 5, header->height() / 2));
    };
    d.show();

    // The first click sorts ascending by type, following the numbers noted beside the records (96,
    // 20167, 20168), so the serials read 2, 3, 1. A second click on the same column sets the
    // reverse flag and gives 1, 3, 2.
    click(AlarmColumn::Type);
    EXPECT_EQ(column(AlarmColumn::SerialNo), (std::vector<std::string>{"2", "3", "1"}));
    EXPECT_FALSE(d.reversed());
    click(AlarmColumn::Type);
    EXPECT_EQ(column(AlarmColumn::SerialNo), (std::vector<std::string>{"1", "3", "2"}));
    EXPECT_TRUE(d.reversed());
    // Another column keeps the direction; the text comparison ignores case.
    click(AlarmColumn::Project);
    EXPECT_EQ(column(AlarmColumn::Project), (std::vector<std::string>{"gamma", "beta", "Alpha"}));
    EXPECT_TRUE(d.reversed());
    // Clicking Project a second time clears the shared flag, so the order is ascending again.
    click(AlarmColumn::Project);
    EXPECT_EQ(column(AlarmColumn::Project), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    // "Acknowledged" leaves the rows as they stand.
    click(AlarmColumn::Acknowledged);
    EXPECT_EQ(column(AlarmColumn::Project), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
}

TEST_F(AlarmsWindow, AcknowledgeFileStampsOnlyThatFilesOpenAlarmsAndSaves) {
    AlarmListDialog& d = open({
        {kAlarmKindAlarm, 1, "a.vtd", "p", kNow - 50},
        {kAlarmKindAlarm, 1, "b.vtd", "p", kNow - 40},
        {kAlarmKindAlarm, 1, "a.vtd", "p", kNow - 30, kNow - 10},
        {kAlarmKindAlarm, 1, "a.vtd", "p", kNow - 20},
    });
    // The stamp comes from the clock at the moment of acknowledging: kNow + 100 is 22:15:00, the
    // text row 0 shows below.
    clock.set(kNow + 100);
    d.AcknowledgeFile("a.vtd");
    // Records 0 and 3 are open a.vtd alarms and get the stamp. Record 1 belongs to b.vtd and stays
    // 0, and record 2 keeps its earlier kNow - 10.
    const std::vector<Time> expected = {kNow + 100, 0, kNow - 10, kNow + 100};
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list.at(i).acknowledgedTime, expected[i]) << "record " << i;
    // Acknowledging writes the file by itself, with no save button pressed.
    EXPECT_EQ(savedAcknowledgements(), expected);
    EXPECT_EQ(column(AlarmColumn::Acknowledged)[0], "22:15, 14 Nov 2023") << "rows refreshed";
}

TEST_F(AlarmsWindow, ClickOnARowOpensItsFileAndAcknowledgesItEitherWay) {
    struct Case {
        bool opens;
        std::vector<std::string> messages;
        std::optional<Time> shownAt;
    };
    const Case cases[] = {
        {false, {"Cannot find file"}, std::nullopt},
        {true, {}, kNow - 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opens ? "file opens" : "file missing");
        // The previous window and its hooks are destroyed first, then the file, the list and the
        // recorded results are cleared.
        dialog.reset();
        std::filesystem::remove(appDir() + "/vt.ala");
        list.RemoveAllAlarms();
        user.messages.clear();
        opened.clear();
        shownAt.reset();
        fileOpens = c.opens;
        AlarmListDialog& d = open({
            {kAlarmKindAlarm, 1, "gone.vtd", "p", kNow - 60},
            {kAlarmKindAlarm, 1, "other.vtd", "p", kNow - 45},
            {kAlarmKindTest, 1, "gone.vtd", "p", kNow - 30},
        });
        d.show();
        QTreeView* view = d.view();
        // Row 2 is the test alarm of gone.vtd, raised at kNow - 30; clicking it asks once for that
        // file.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(d.model()->index(2, 0)).center());
        EXPECT_EQ(opened, std::vector<std::string>{"gone.vtd"});
        EXPECT_EQ(user.messages, c.messages);
        // Only a file that opened passes the row's raised time to showOpenedAt; a missing file
        // produces the message instead.
        EXPECT_EQ(shownAt, c.shownAt);
        // In both cases the two open gone.vtd alarms are stamped with the clock time, kNow, and
        // saved, while other.vtd stays at 0.
        EXPECT_EQ(savedAcknowledgements(), (std::vector<Time>{kNow, 0, kNow}));
    }
}

TEST_F(AlarmsWindow, ButtonsWaitForThePasswordAndClearLeavesTheFile) {
    AlarmListDialog& d = open({{kAlarmKindAlarm, 1, "a.vtd", "p", kNow}});
    EXPECT_TRUE(passwordAsked.empty()) << "an event opening the window waits for nobody";
    d.saveButton()->click();
    ASSERT_TRUE(fileSaved());

    // With the password refused, Clear leaves both the list and the rows unchanged.
    passwordAllows = false;
    d.clearButton()->click();
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(d.model()->rowCount(), 1);

    passwordAllows = true;
    d.clearButton()->click();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(d.model()->rowCount(), 0);
    EXPECT_EQ(savedAcknowledgements().size(), 1u) << "the file keeps the alarm until a save";
    d.loadButton()->click();
    EXPECT_EQ(d.model()->rowCount(), 1);
    // Four clicks (save, two clears and load) each asked for the password once, always with
    // alwaysAsk false.
    EXPECT_EQ(passwordAsked, (std::vector<bool>(4, false)));
}

TEST_F(AlarmsWindow, EscClosesWithoutSavingAndTheCloseBoxSaves) {
    struct Case {
        const char* how;
        bool saves;
    };
    // Each pass removes the file and opens a new dialog in place of the old one, so only this
    // pass's way of closing can create the file.
    for (const Case& c : {Case{"Esc", false}, Case{"close box", true}}) {
        SCOPED_TRACE(c.how);
        std::filesystem::remove(appDir() + "/vt.ala");
        list.RemoveAllAlarms();
        closedCount = 0;
        AlarmListDialog& d = open({{kAlarmKindAlarm, 1, "a.vtd", "p", kNow}});
        d.show();
        if (c.saves)
            d.close();
        else
            QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
        // Both ways of closing report through the closed hook exactly once.
        EXPECT_EQ(closedCount, 1);
        EXPECT_EQ(fileSaved(), c.saves);
    }
}

TEST_F(AlarmsWindow, TitleShowsTheCountdownAndComesBack) {
    AlarmListDialog& d = open({});
    d.ShowSendCountdown("Alarm will be sent in < 3 min");
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Alarm will be sent in < 3 min"));
    d.RestoreTitle();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Alarms"));
}

}  // namespace
}  // namespace vantor::test
