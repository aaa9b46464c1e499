// The transmitter search page of the collection-unit sheet, offscreen, on a test sheet
// with a real transmitter list and unit; the search runs against the collection-unit
// stand-in on a simulated line whose clock the test moves on.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "cli/ReportingUnit.h"
#include "comms/ScriptedDevice.h"
#include "comms/TestComm.h"
#include "comms/cu/CuReporting.h"
#include "gui/GuiFixture.h"
#include "gui/TestCuSheetHost.h"
#include "platform/QtText.h"
#include "sensors/ReadingCode.h"
#include "sensors/SensorContext.h"
#include "setup/ClearListDialog.h"
#include "setup/RenumberDialog.h"
#include "setup/cu/SensorSearchPage.h"
#include "sheets/SearchPageRules.h"

namespace vantor::test {
namespace {

// Set in a message's path byte, this bit marks a transmitter heard over a repeater. heard() sets
// it unless another path is passed.
constexpr std::uint8_t kRepeatBit = 0x80;

// Builds a sensor with no unit, serial bytes a.b.c with last byte 1, of type InternalMinus40.
// Channel -1 means no channel is allocated: such rows show "---" and renumbering leaves extras at
// -1.
std::unique_ptr<Sensor> transmitter(int a, int b, int c, int channel = -1,
                                    const std::string& name = "N") {
    auto s = std::make_unique<Sensor>(nullptr, channel, Sensor::PackSerial(a, b, c, 1),
                                      SensorType::InternalMinus40, 80, 0, 10);
    s->name = name;
    return s;
}

// Reduces the page's rows to their names, so a test can compare the displayed order as a plain
// list.
std::vector<std::string> names(const std::vector<Sensor*>& rows) {
    std::vector<std::string> out;
    for (const Sensor* s : rows) out.push_back(s->name);
    return out;
}

QString rowText(const SensorSearchPage& page, int row, int column) {
    return page.table()->topLevelItem(row)->text(column);
}

// A transmitter message of an internal sensor 20.11.c heard over a repeater.
NewStyleMessage heard(std::uint8_t c, std::uint8_t reading, std::uint8_t path = 1 | kRepeatBit) {
    // Only byte c, the path and a single reading are filled in. Two messages with the same c are
    // one transmitter to the search, as the repeat of 22 shows.
    NewStyleMessage m;
    m.serialC = c;
    m.path = path;
    m.readings = {reading};
    return m;
}

class SensorSearchPageTest : public ::testing::Test {
protected:
    // The sort direction and the sensor context are not per page, so each test starts from a reset
    // context and ascending order. The destructor resets the context again.
    SensorSearchPageTest() : host(dir.path().toStdString()) {
        sensorContext().reset();
        SensorSearchPage::setSortDescending(false);
    }
    ~SensorSearchPageTest() override { sensorContext().reset(); }

    // The page over the transmitters given, shown, come to the front.
    SensorSearchPage& open() {
        // OnSetActive fills the table and picks the current transmitter, so the tests add
        // transmitters to host.list before calling open().
        page = std::make_unique<SensorSearchPage>(host, nullptr);
        // A fixed size and show() give the header real section positions, which the heading-click
        // test needs to aim its clicks.
        page->resize(900, 400);
        page->show();
        page->OnSetActive();
        return *page;
    }

    // Buttons and the count label are found by object name, so renaming them in the page breaks
    // these lookups.
    QPushButton* button(const char* name) { return page->findChild<QPushButton*>(name); }
    QString count() { return page->findChild<QLabel*>("foundCount")->text(); }

    // dir is declared before host, and members are built in declaration order, so the temporary
    // folder exists when host is built from its path.
    QTemporaryDir dir;
    TestCuSheetHost host;
    std::unique_ptr<SensorSearchPage> page;
};

// Of four transmitters, the one with serial bytes 0.0 and the probe are left out on a standard
// unit, so two rows remain, in list order. The code 1215 given to Freezer is cleared to no-signal
// when the page opens.
TEST_F(SensorSearchPageTest, RowsShowTheTransmittersTheUnitTakes) {
    host.list.Add(transmitter(20, 11, 1, 4, "Freezer"));
    host.list.Add(transmitter(0, 0, 2));                  // serial bytes a and b both 0
    host.list.Add(transmitter(103, 11, 3, -1, "Probe"));  // needs the 100-series unit
    host.list.Add(transmitter(20, 11, 5, -1, "Chiller"));
    host.list.at(0).currentCode = 1215;

    SensorSearchPage& p = open();

    ASSERT_EQ(p.table()->topLevelItemCount(), 2);
    EXPECT_EQ(names(p.rows()), (std::vector<std::string>{"Freezer", "Chiller"}));
    Sensor& freezer = host.list.at(0);
    // Expected cells in column order. The value column shows " ****" because opening the page
    // cleared the reading.
    const std::vector<std::string> expected = {freezer.ZoneText(),
                                               freezer.ChannelText(),
                                               freezer.SerialText(),
                                               freezer.LongTypeName(),
                                               " ****",
                                               freezer.HighLimitText(),
                                               freezer.LowLimitText(),
                                               freezer.DelayText(),
                                               "Freezer"};
    for (int c = 0; c < kSearchColumnCount; ++c)
        EXPECT_EQ(rowText(p, 0, c), qt(expected[static_cast<std::size_t>(c)])) << "column " << c;
    // Nothing heard yet on this page: the reading the list had is not shown.
    EXPECT_EQ(freezer.currentCode, kCodeNoSignal);
    // The first row is current and the sheet has its transmitter page.
    EXPECT_EQ(host.current, &freezer);
    EXPECT_TRUE(host.transmitterPage);
    EXPECT_EQ(count(), qtString(str::NoneFound));
    EXPECT_EQ(button("searchButton")->toolTip(), qtString(str::SearchTip));

    // The 100-series unit takes the probe too.
    host.unitDescriptor.cuModel = CuModel::Series100;
    // A change to the unit model takes effect only when RefreshList rebuilds the rows.
    p.RefreshList();
    EXPECT_EQ(p.table()->topLevelItemCount(), 3);
}

// Ascending by value gives "3","2","0","1", so the missing reading sorts after every real value. A
// second click on the same heading turns to descending. The description column then sorts its
// names descending too: "3","2","1","0".
TEST_F(SensorSearchPageTest, ClickingAHeadingSortsAndAgainTurnsTheOrderRound) {
    const int codes[] = {1215, 65000, 1190, 950};  // 21.5, no reading, 19.0, -5.0
    for (int i = 0; i < 4; ++i) host.list.Add(transmitter(20, 11, 1 + i, i, std::to_string(i)));
    SensorSearchPage& p = open();
    // Readings are set after open() because opening clears them to no-signal; RefreshList then
    // shows them.
    for (int i = 0; i < 4; ++i) host.list.at(static_cast<std::size_t>(i)).currentCode = codes[i];
    p.RefreshList();

    QHeaderView* header = p.table()->header();
    // Clicks 5 pixels into the column's header section, at half the header's height, on the
    // viewport that receives header mouse events.
    const auto clickHeading = [header](int column) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    clickHeading(kValueColumn);
    EXPECT_EQ(p.sortColumn(), kValueColumn);
    EXPECT_EQ(names(p.rows()), (std::vector<std::string>{"3", "2", "0", "1"}));
    clickHeading(kValueColumn);
    EXPECT_TRUE(SensorSearchPage::sortDescending());
    EXPECT_EQ(names(p.rows()), (std::vector<std::string>{"1", "0", "2", "3"}));
    // Another column keeps the direction.
    clickHeading(kDescriptionColumn);
    EXPECT_EQ(names(p.rows()), (std::vector<std::string>{"3", "2", "1", "0"}));
}

// Forty transmitters without channels. The renumber dialog opens preset to 32 and the test asks
// for 40. Still, only the first 32 rows in displayed order get channels 0 to 31, and rows 32 to 39
// stay at -1.
TEST_F(SensorSearchPageTest, RenumberingFortyRowsOnAStandardUnitAllocatesThirtyTwo) {
    for (int i = 0; i < 40; ++i) host.list.Add(transmitter(20, 11, 1 + i, -1, std::to_string(i)));
    host.list.at(39).zone = 0;
    SensorSearchPage& p = open();
    const std::vector<Sensor*> order = p.rows();

    int preset = 0;
    // ModalAnswerer runs this on the modal the button opens. A failing ASSERT only leaves the
    // lambda, and preset records what the page offered.
    ModalAnswerer answer([&preset](QWidget* modal) {
        auto* dialog = qobject_cast<RenumberDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        preset = dialog->upTo();
        dialog->setUpTo(40);
        dialog->accept();
    });
    button("renumberButton")->click();

    EXPECT_EQ(preset, 32);
    EXPECT_EQ(host.list.ChannelCount(), 32);
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i]->channelNumber, i < 32 ? static_cast<int>(i) : -1) << "row " << i;
    // The rows show the new channels, in channel order.
    EXPECT_EQ(rowText(p, 0, kChannelColumn).trimmed(), "1");
}

// The unit forwards four messages within 3.5 s: 22 over a repeater, 40 directly, 22 again with a
// new reading, then 23 over a repeater. Only 22 and 23 are announced, so 40 is passed over for not
// coming through a repeater, and the repeat of 22 adds no row.
TEST_F(SensorSearchPageTest, SearchAnnouncesEachTransmitterOnceAndStopsTheUnitReporting) {
    CuConfig config;
    config.code = 1234;
    CollectionUnit cu(config);
    ReportingUnit unit(cu);
    unit.forward(Millis(500), ForwardedPacket(heard(22, 100)));
    unit.forward(Millis(1000), ForwardedPacket(heard(40, 100, 1)));  // not over a repeater
    unit.forward(Millis(2000), ForwardedPacket(heard(22, 140)));     // heard again
    unit.forward(Millis(3500), ForwardedPacket(heard(23, 90)));
    TestComm comm(unit);
    host.context = &comm.context;
    SensorSearchPage& p = open();

    button("searchButton")->click();
    // Printing the comm user's messages shows why the search did not start.
    ASSERT_TRUE(p.searching()) << ::testing::PrintToString(comm.user.messages);
    ASSERT_FALSE(comm.opener.opened.empty());
    EXPECT_NE(comm.ports.slot(comm.opener.opened.back()).link, nullptr);
    EXPECT_TRUE(unit.reporting());
    // The page sets live to 4 while searching and back to 1 once it stops.
    EXPECT_EQ(host.unitDescriptor.live, 4);
    EXPECT_EQ(button("searchButton")->text(), qtString(str::StopSearchButton));
    EXPECT_TRUE(p.pollTimer().isActive());
    EXPECT_EQ(p.pollTimer().interval(), kPacketPollMs);
    // The polls are called directly instead of waiting for pollTimer, and the simulated line's
    // clock is moved on one poll interval before each.
    for (int poll = 0; poll < 4; ++poll) {
        comm.opener.line.sleep(Millis(kPacketPollMs));
        p.PollForTransmitters();
    }

    EXPECT_EQ(p.foundCount(), 2);
    EXPECT_EQ(count(), qtFormat(str::SearchingFound, {2}));
    ASSERT_EQ(host.list.size(), 2u);
    EXPECT_EQ(p.table()->topLevelItemCount(), 2);
    // The second message of 20.11.22 updated its reading, not the list's length.
    EXPECT_EQ(host.list.at(0).SerialText(), Sensor::Decode(heard(22, 140).text()).SerialText());
    // Its row shows the reading heard last.
    const std::string value = host.list.at(0).CurrentValueText();
    EXPECT_NE(value, " ****");
    ASSERT_NE(p.rows().front(), nullptr);
    // The row order is not assumed; the row holding list entry 0 is found through rows().
    const int row = p.rows().front() == &host.list.at(0) ? 0 : 1;
    EXPECT_EQ(rowText(p, row, kValueColumn), qt(value));

    // A second click on the same button stops the search. reportingSessions of 1 shows reporting
    // was started once and then ended.
    button("searchButton")->click();
    EXPECT_FALSE(p.searching());
    EXPECT_FALSE(unit.reporting());
    EXPECT_EQ(unit.reportingSessions, 1);
    EXPECT_FALSE(p.pollTimer().isActive());
    // The port is closed: its slot holds no link.
    ASSERT_FALSE(comm.opener.opened.empty());
    EXPECT_EQ(comm.ports.slot(comm.opener.opened.back()).link, nullptr);
    EXPECT_EQ(host.unitDescriptor.live, 1);
    EXPECT_EQ(button("searchButton")->text(), qtString(str::SearchButton));
    EXPECT_EQ(count(), qtFormat(str::StoppedSearchFound, {2}));

    // A second search announces only what it has not heard before.
    button("searchButton")->click();
    ASSERT_TRUE(p.searching());
    comm.opener.line.sleep(Millis(kPacketPollMs));
    p.PollForTransmitters();
    // The found count starts again from 0, and 22 and 23 are already known, so nothing new is
    // announced.
    EXPECT_EQ(p.foundCount(), 0);
    // Closing the sheet stops the search and the unit's reporting.
    p.OnSheetClosing();
    EXPECT_FALSE(p.searching());
    EXPECT_FALSE(unit.reporting());
}

// A ScriptedDevice built with only a line speed gets no rules here. The click must leave the page
// idle with its button label unchanged, and the device must never receive "ffCC".
TEST_F(SensorSearchPageTest, WithoutAUnitTheSearchStaysOff) {
    ScriptedDevice nobody(19200);
    TestComm comm(nobody);
    host.context = &comm.context;
    SensorSearchPage& p = open();
    button("searchButton")->click();
    EXPECT_FALSE(p.searching());
    EXPECT_EQ(button("searchButton")->text(), qtString(str::SearchButton));
    const std::string heardOnLine(nobody.received.begin(), nobody.received.end());
    EXPECT_EQ(heardOnLine.find("ffCC"), std::string::npos);
}

// Deleting rows 0 and 1 makes the next remaining row, "2", current, and the transmitter page
// follows it. Deleting every row clears the current transmitter and leaves the sheet without its
// transmitter page.
TEST_F(SensorSearchPageTest, DeleteRemovesTheSelectedAndMovesOnToTheNextRow) {
    for (int i = 0; i < 4; ++i) host.list.Add(transmitter(20, 11, 1 + i, i, std::to_string(i)));
    SensorSearchPage& p = open();
    p.table()->topLevelItem(0)->setSelected(true);
    p.table()->topLevelItem(1)->setSelected(true);
    button("deleteButton")->click();

    EXPECT_EQ(names(p.rows()), (std::vector<std::string>{"2", "3"}));
    ASSERT_EQ(host.list.size(), 2u);
    EXPECT_EQ(host.current->name, "2");
    EXPECT_EQ(host.pageTransmitter, host.current);

    p.table()->selectAll();
    button("deleteButton")->click();
    EXPECT_TRUE(host.list.empty());
    EXPECT_EQ(p.table()->topLevelItemCount(), 0);
    EXPECT_FALSE(host.transmitterPage);
    EXPECT_EQ(host.current, nullptr);
}

// Editing needs exactly one selected row. Add appends a transmitter with serial 10.10.10 and no
// channel, makes it current, shows it on the transmitter page and selects its new row.
TEST_F(SensorSearchPageTest, EditAndAddBringTheTransmitterPageForward) {
    host.list.Add(transmitter(20, 11, 1, 0, "a"));
    host.list.Add(transmitter(20, 11, 2, 1, "b"));
    SensorSearchPage& p = open();

    // Activating a row (a double-click or Enter) edits its transmitter.
    p.table()->setCurrentItem(p.table()->topLevelItem(1));
    emit p.table()->itemActivated(p.table()->topLevelItem(1), 0);
    EXPECT_EQ(host.current->name, "b");
    EXPECT_EQ(host.transmitterPageShown, 1);

    // Two rows selected: nothing to edit.
    p.table()->selectAll();
    button("editButton")->click();
    EXPECT_EQ(host.transmitterPageShown, 1);

    button("addButton")->click();
    ASSERT_EQ(host.list.size(), 3u);
    Sensor& added = host.list.at(2);
    EXPECT_EQ(host.current, &added);
    EXPECT_EQ(host.pageTransmitter, &added);
    EXPECT_EQ(host.transmitterPageShown, 2);
    EXPECT_EQ(added.serialNumber, Sensor::PackSerial(10, 10, 10, 1));
    EXPECT_EQ(added.channelNumber, -1);
    EXPECT_EQ(p.table()->topLevelItemCount(), 3);
    EXPECT_EQ(p.table()->currentItem()->text(kSerialColumn), qt(added.SerialText()));
}

// The first click gets the person's default answer and nothing changes. After setAnswer(true),
// both channels are taken off. The second of the two questions asked is the unallocate-all
// question.
TEST_F(SensorSearchPageTest, UnallocateAsksFirst) {
    host.list.Add(transmitter(20, 11, 1, 0));
    host.list.Add(transmitter(20, 11, 2, 1));
    host.unitDescriptor.AddChannel(transmitter(20, 11, 1, 0));
    host.unitDescriptor.AddChannel(transmitter(20, 11, 2, 1));
    SensorSearchPage& p = open();

    button("unallocateButton")->click();  // answered Cancel
    EXPECT_EQ(host.list.ChannelCount(), 2);
    host.person.setAnswer(true);
    button("unallocateButton")->click();
    EXPECT_EQ(host.list.ChannelCount(), 0);
    ASSERT_EQ(host.person.questions.size(), 2u);
    EXPECT_EQ(host.person.questions[1], loadString(str::UnallocateAllQuestion));
    EXPECT_EQ(rowText(p, 0, kChannelColumn), "---");
    // Leaving the page, the unit takes the list's (empty) allocation.
    EXPECT_TRUE(p.OnKillActive());
    EXPECT_EQ(host.unitDescriptor.size(), 0u);
}

// In each case a two-transmitter list is saved to its file, a choice is made in ClearListDialog,
// and then the confirmation is answered. Clearing for clarity empties the list but keeps the file.
// Clearing permanently with a yes removes the file and leaves the backup copy. A no keeps
// everything.
TEST_F(SensorSearchPageTest, ClearingForClarityOrForGood) {
    struct Case {
        ClearListChoice choice;
        bool answer;
        int question;
        bool cleared;
        bool fileKept;
    };
    const Case cases[] = {
        {ClearListChoice::ForClarity, false, str::ClearListQuestion, false, true},
        {ClearListChoice::ForClarity, true, str::ClearListQuestion, true, true},
        {ClearListChoice::Permanently, false, str::DeleteListPermanentlyQuestion, false, true},
        {ClearListChoice::Permanently, true, str::DeleteListPermanentlyQuestion, true, false},
    };
    const std::filesystem::path folder = dir.path().toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "choice " << static_cast<int>(c.choice) << " answer " << c.answer);
        // Resets between cases: drops the shown transmitter, empties the list and removes any
        // backup the previous case left.
        host.ShowTransmitter(nullptr);
        host.list.RemoveAll();
        std::filesystem::remove(folder / SensorGroup::kBackupFileName);
        host.list.Add(transmitter(20, 11, 1, 0));
        host.list.Add(transmitter(20, 11, 2, 1));
        ASSERT_EQ(host.list.Save(host.directory, host.person), 1);
        host.person.questions.clear();
        host.person.setAnswer(c.answer);
        SensorSearchPage& p = open();

        // Captures c by reference, so each case's answerer picks that case's choice.
        ModalAnswerer answer([&c](QWidget* modal) {
            auto* dialog = qobject_cast<ClearListDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->choose(c.choice);
            dialog->accept();
        });
        button("clearButton")->click();

        EXPECT_EQ(host.person.questions, (std::vector<std::string>{loadString(c.question)}));
        EXPECT_EQ(host.list.empty(), c.cleared);
        EXPECT_EQ(p.table()->topLevelItemCount(), c.cleared ? 0 : 2);
        EXPECT_EQ(host.transmitterPage, !c.cleared);
        EXPECT_EQ(std::filesystem::exists(folder / SensorGroup::kFileName), c.fileKept);
        EXPECT_EQ(std::filesystem::exists(folder / SensorGroup::kBackupFileName), !c.fileKept);
    }
}

// A directory with something inside sits at the backup name, so the copy cannot be made. The
// permanent clear then reports TransmitterListNotDeleted and keeps the list, its file and the
// current transmitter.
TEST_F(SensorSearchPageTest, ListWhoseFileCannotBeDeletedIsKept) {
    host.list.Add(transmitter(20, 11, 1, 0));
    ASSERT_EQ(host.list.Save(host.directory, host.person), 1);
    // A folder where the copy of the list would go: no copy, so no deleting.
    const std::filesystem::path folder = dir.path().toStdString();
    std::filesystem::create_directories(folder / SensorGroup::kBackupFileName / "x");
    host.person.setAnswer(true);
    SensorSearchPage& p = open();

    ModalAnswerer answer([](QWidget* modal) {
        auto* dialog = qobject_cast<ClearListDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->choose(ClearListChoice::Permanently);
        dialog->accept();
    });
    button("clearButton")->click();

    EXPECT_EQ(host.person.messages,
              (std::vector<std::string>{loadString(str::TransmitterListNotDeleted)}));
    EXPECT_EQ(host.list.size(), 1u);
    EXPECT_EQ(p.table()->topLevelItemCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(folder / SensorGroup::kFileName));
    EXPECT_EQ(host.current, &host.list.at(0));
}

// The rename and the added row exist only in memory. Reload drops both and makes the entry saved
// as "saved" current again.
TEST_F(SensorSearchPageTest, ReloadTakesTheListFromItsFile) {
    host.list.Add(transmitter(20, 11, 1, 0, "saved"));
    ASSERT_EQ(host.list.Save(host.directory, host.person), 1);
    SensorSearchPage& p = open();
    host.list.at(0).name = "changed";
    button("addButton")->click();
    ASSERT_EQ(p.table()->topLevelItemCount(), 2);

    button("reloadButton")->click();

    ASSERT_EQ(host.list.size(), 1u);
    EXPECT_EQ(names(p.rows()), (std::vector<std::string>{"saved"}));
    EXPECT_EQ(host.current, &host.list.at(0));
}

// On opening, the list's channels are replaced by the unit's. "was first" loses channel 0,
// "second" takes it, and "unit only", found only on the unit, joins the rows with channel 5. The
// rows are sorted by channel, with unallocated rows last.
TEST_F(SensorSearchPageTest, ComingToTheFrontTakesTheUnitsChannelsSortedByChannel) {
    host.list.Add(transmitter(20, 11, 1, 0, "was first"));
    host.list.Add(transmitter(20, 11, 2, -1, "second"));
    host.unitDescriptor.AddChannel(transmitter(20, 11, 2, 0, "second"));
    host.unitDescriptor.AddChannel(transmitter(20, 11, 3, 5, "unit only"));
    SensorSearchPage::setSortDescending(false);
    SensorSearchPage& p = open();

    EXPECT_EQ(p.sortColumn(), kChannelColumn);
    EXPECT_EQ(names(p.rows()), (std::vector<std::string>{"second", "unit only", "was first"}));
    EXPECT_EQ(host.list.at(0).channelNumber, -1);

    // The unit takes the list's channels back when the page leaves.
    host.list.at(0).channelNumber = 1;
    // After "was first" is given channel 1, leaving the page copies the list's three channels to
    // the unit. Index 1 holding "was first" shows the unit's order follows channel numbers.
    EXPECT_TRUE(p.OnKillActive());
    ASSERT_EQ(host.unitDescriptor.size(), 3u);
    EXPECT_EQ(host.unitDescriptor.at(1).name, "was first");
}

// The given 32 is the starting value, and setUpTo clamps anything outside 1 to 999: 0 becomes 1
// and 1000 becomes 999.
TEST(RenumberDialogTest, NumberStaysWithinOneTo999) {
    RenumberDialog dialog(nullptr, 32);
    EXPECT_EQ(dialog.upTo(), 32);
    EXPECT_EQ(dialog.findChild<QSpinBox*>("renumberUpTo")->minimum(), 1);
    dialog.setUpTo(0);
    EXPECT_EQ(dialog.upTo(), 1);
    dialog.setUpTo(1000);
    EXPECT_EQ(dialog.upTo(), 999);
}

// The dialog starts on ForClarity, and AskClearList returns nullopt when the dialog is rejected.
TEST(ClearListDialogTest, ClarityIsOfferedFirstAndCancelClearsNothing) {
    ClearListDialog dialog(nullptr);
    EXPECT_EQ(dialog.choice(), ClearListChoice::ForClarity);
    dialog.choose(ClearListChoice::Permanently);
    EXPECT_EQ(dialog.choice(), ClearListChoice::Permanently);

    ModalAnswerer answer([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(AskClearList(nullptr), std::nullopt);
}

}  // namespace
}  // namespace vantor::test
