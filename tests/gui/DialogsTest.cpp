/*
 * Drives the setup dialogs, and the commands that open them, through GoogleTest and Qt. Each test
 * checks what a dialog does to the document, channel list, settings or files it is given on OK, on
 * Cancel and on refused input. Most tests build a dialog directly and call its test hooks:
 * setters, accept, reject, clickCell and stepPart. The command tests instead arm OnModal or
 * ModalAnswerer before running a command, so a queued callback answers the modal dialog once its
 * exec() loop is running. User messages and questions are captured by RecordingUser and compared
 * with loadString texts.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/AppCommands.h"
#include "app/C3WaySplitterFrame.h"
#include "base/MemoryStore.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "gui/GuiFixture.h"
#include "model/DocumentCommands.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "sensors/Sensor.h"
#include "setup/AnnotateDialog.h"
#include "setup/ArchiveDialog.h"
#include "setup/AverageReadingsDialog.h"
#include "setup/ChannelSelectionDialog.h"
#include "setup/ColourListCtrl.h"
#include "setup/CommsDialog.h"
#include "setup/MergeDialog.h"
#include "setup/MissingRecordsDialog.h"
#include "setup/TimeDialog.h"
#include "setup/WhichTypeDialog.h"
#include "setup/WhichUnitsDialog.h"
#include "shell/Settings.h"

namespace vantor::test {
namespace {

// Runs `act` on the next modal dialog as soon as it shows (its exec() is then running).
void OnModal(std::function<void(QDialog&)> act) {
    // A single-shot timer fires only once an event loop runs, which for a modal dialog is the loop
    // inside its exec(). OnModal must therefore be called before the code that opens the dialog;
    // called after it, the call would return only when the dialog had already closed.
    QTimer::singleShot(10, [act] {
        // qobject_cast gives null both while no modal widget is shown yet and when the modal
        // widget is not a QDialog.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            // Re-arms another 10 ms timer with the same act copied into it, polling until a modal
            // dialog is active.
            OnModal(act);  // not shown yet
            return;
        }
        // act runs once per OnModal call, so a test that opens several dialogs in turn must arm
        // OnModal once for each.
        act(*dialog);
    });
}

// --- a recording of two channels, ten records a minute apart ---------------------------

class RecordingFixture : public ::testing::Test {
protected:
    // Builds two channels and ten records starting at kStart, 60 seconds apart; the r-th record
    // holds ReadingCode(500 + r) and ReadingCode(600 + r).
    RecordingFixture() {
        AddChannels(doc.unit, {1, 1});
        std::vector<Record> records;
        for (int r = 0; r < 10; ++r)
            records.push_back({ReadingCode(500 + r), ReadingCode(600 + r)});
        FillRecords(doc, records, kStart, 60);
        // Clearing the flag here means any IsModified() seen true later comes from the dialog
        // under test, not from filling the recording.
        doc.SetModifiedFlag(false);
    }

    // The same value serves as the fixed clock's now and as the first record's time, so now equals
    // the start of the recording.
    static constexpr Time kStart = 1'700'000'000;
    FixedClock clock{kStart};
    RecordingUser user;
    // Declared after clock and user: members initialise in declaration order, so both exist when
    // Logdata is built from them.
    Logdata doc{clock, user};
};

// --- Insert Annotation --------------------------------------------------------------------

using AnnotateTest = RecordingFixture;

// Covers three accept paths. Replacing a note keeps its position, accepting empty text on a record
// without a note adds nothing, and accepting empty text on a noted record removes that note.
TEST_F(AnnotateTest, OkStoresReplacesAndRemovesKeepingOrder) {
    doc.notes.SetNote(7, "seven", CNote::kNoLevel);
    doc.notes.SetNote(3, "three", CNote::kNoLevel);
    // The dialog opens on the record chosen here, which is why recordNumber() starts at 7.
    doc.pointViewsAt(7);

    AnnotateDialog replace(nullptr, doc, "dd/MM/yy");
    EXPECT_EQ(replace.recordNumber(), 7);
    EXPECT_EQ(replace.text(), "seven");  // the record's note is shown
    replace.setText("door open");
    replace.accept();
    ASSERT_EQ(doc.notes.size(), 2u);
    // Notes were added 7 first, then 3, so 7 still being at index 0 shows the text is replaced in
    // place rather than removed and appended.
    EXPECT_EQ(doc.notes.at(0).GetRecordNumber(), 7);  // replaced where it was
    EXPECT_EQ(doc.notes.at(0).GetText(), "door open");
    EXPECT_EQ(doc.notes.at(0).GetValue(), CNote::kNoLevel);
    EXPECT_EQ(doc.notes.at(1).GetRecordNumber(), 3);

    AnnotateDialog emptyOnBare(nullptr, doc, "dd/MM/yy");
    // setRecordNumber reloads the text from that record's note; record 5 has none, so the text is
    // empty and OK leaves two notes.
    emptyOnBare.setRecordNumber(5);
    EXPECT_EQ(emptyOnBare.text(), "");
    emptyOnBare.accept();
    EXPECT_EQ(doc.notes.size(), 2u);

    AnnotateDialog remove(nullptr, doc, "dd/MM/yy");
    remove.setRecordNumber(3);
    EXPECT_EQ(remove.text(), "three");
    remove.setText("");
    remove.accept();
    ASSERT_EQ(doc.notes.size(), 1u);
    EXPECT_EQ(doc.notes.FindNote(3), nullptr);
}

TEST_F(AnnotateTest, TextBeyondLatin1IsKeptAndShownAsTyped) {
    // Mixes characters inside and outside Latin-1 so the round trip through std::string, via
    // toStdString, is checked for both.
    const QString typed = QString::fromUtf8("T\u00FCr offen \u2013 Pr\u00FCfung 5\u00B0C \u2713");
    doc.pointViewsAt(4);
    {
        AnnotateDialog dialog(nullptr, doc, "dd/MM/yy");
        auto* edit = dialog.findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->clear();
        edit->insert(typed);  // as typed or pasted; key clicks know only ASCII
        dialog.accept();
    }
    ASSERT_NE(doc.notes.FindNote(4), nullptr);
    EXPECT_EQ(doc.notes.FindNote(4)->GetText(), typed.toStdString());

    // The cursor is still on record 4, so a new dialog opens on the same note and must show the
    // stored text unchanged in its line edit.
    AnnotateDialog reopened(nullptr, doc, "dd/MM/yy");
    EXPECT_EQ(reopened.findChild<QLineEdit*>()->text(), typed);
}

TEST_F(AnnotateTest, RecordChangeShowsItsTimeAndLeavesTheCursor) {
    doc.notes.SetNote(7, "seven", CNote::kNoLevel);
    doc.pointViewsAt(2);
    AnnotateDialog dialog(nullptr, doc, "dd/MM/yy");
    // Kept to compare after moving away and back; records are a minute apart, so record 8's time
    // text must differ from record 2's.
    const std::string timeOfTwo = dialog.timeText();
    dialog.setRecordNumber(8);
    EXPECT_EQ(dialog.text(), "");  // exact record only: 7's note is not 8's
    EXPECT_NE(dialog.timeText(), timeOfTwo);
    dialog.setRecordNumber(7);
    EXPECT_EQ(dialog.text(), "seven");
    // Moving between records in the dialog changes only the dialog's own record; the document
    // cursor stays where pointViewsAt put it.
    EXPECT_EQ(doc.display.cursorRecord, 2);
    dialog.setRecordNumber(2);
    EXPECT_EQ(dialog.timeText(), timeOfTwo);
}

TEST_F(AnnotateTest, TextIsLimitedToFiftyCharacters) {
    AnnotateDialog dialog(nullptr, doc, "dd/MM/yy");
    dialog.setText(std::string(80, 'x'));
    // Eighty characters set, fifty kept: the dialog applies the limit itself.
    EXPECT_EQ(dialog.text().size(), 50u);
}

// Through AnnotateDocument, OK and Cancel both leave IsModified() true, but only OK stores the
// note: one note after OK, none after Cancel.
TEST_F(AnnotateTest, OkAndCancelBothMarkTheDocumentModified) {
    struct Case {
        bool ok;
        std::size_t notes;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.ok ? "OK" : "Cancel");
        // Each case starts with no notes and an unmodified document, so the Cancel case cannot
        // pass on what the OK case left behind.
        doc.notes.RemoveAllNotes();
        doc.SetModifiedFlag(false);
        // Armed first because AnnotateDocument blocks in the dialog's exec() until this callback
        // accepts or rejects; ok is copied because the lambda runs later, from the timer.
        OnModal([ok = c.ok](QDialog& d) {
            auto* annotate = qobject_cast<AnnotateDialog*>(&d);
            ASSERT_NE(annotate, nullptr);
            annotate->setText("note");
            ok ? annotate->accept() : annotate->reject();
        });
        AnnotateDocument(nullptr, doc, "dd/MM/yy");
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.notes.size(), c.notes);
    }
}

// --- Channel selection and the colour list --------------------------------------------

// Channels 0..2: zones 0, 10, 5; delays 0, 240, 30; red, green, blue.
std::vector<Sensor> ThreeChannels() {
    // Zone 10 and delay 240 are the tops of their ranges, which the click test below wraps from;
    // zone 0 and delay 0 are the bottoms.
    const int zones[3] = {0, 10, 5};
    const int delays[3] = {0, 240, 30};
    // The mixed case checks that sorting by name ignores case: ascending would be Alpha, beta,
    // gamma.
    const char* names[3] = {"beta", "Alpha", "gamma"};
    std::vector<Sensor> channels;
    // Reserving three slots keeps the vector from reallocating while it is filled, since
    // reallocation would copy sensors, and the comment below says a copy loses the channel number.
    channels.reserve(3);
    for (int i = 0; i < 3; ++i) {
        Sensor& s = channels.emplace_back();  // a copy would lose the channel number
        s.channelNumber = i;
        s.zone = zones[i];
        s.alarmDelay = delays[i];
        s.name = names[i];
        // Shifting 0x0000FF by 8 bits per channel gives 0x0000FF, 0x00FF00 and 0xFF0000 for
        // channels 0 to 2; the colour tests read channel 0's value as red.
        s.colour = 0x0000FFu << (8 * i);
    }
    return channels;
}

class ChannelSelectionTest : public ::testing::Test {
protected:
    // Reads each row's channel number from top to bottom, so a sort can be compared as a sequence.
    std::vector<int> channelOrder(ChannelSelectionDialog& dialog) {
        std::vector<int> order;
        for (int r = 0; r < dialog.list()->rowCount(); ++r)
            order.push_back(dialog.channelOfRow(r)->channelNumber);
        return order;
    }

    RecordingUser user;
    std::vector<Sensor> channels = ThreeChannels();
};

// Column 3 is the zone and column 4 the delay, as the text checks show; step -1 is a left click
// and +1 a right click. Zone wraps within 0..10 and delay within 0..240, so zone 0 lowered gives
// 10, and channel 2's zone 5 lowered gives 4.
TEST_F(ChannelSelectionTest, ZoneAndDelayClicksWrapRoundTheirRanges) {
    struct Case {
        int channel;
        int column;
        int step;
        int zone;
        int delay;
    };
    const Case cases[] = {
        {0, 3, -1, 10, 0},                      // left click on zone 0 gives 10
        {1, 3, +1, 0, 240},                     // right click on zone 10 gives 0
        {0, 4, -1, 0, 240},                     // left click on delay 0 gives 240
        {1, 4, +1, 10, 0},                      // above 240 gives 0
        {2, 3, -1, 4, 30},  {2, 1, -1, 5, 30},  // the description column does nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << " column " << c.column);
        // Each case gets fresh channels because clickCell writes into the vector the dialog was
        // given, as the checks on fresh show.
        std::vector<Sensor> fresh = ThreeChannels();
        ChannelSelectionDialog dialog(nullptr, fresh, user);
        const int row = dialog.rowOfChannel(c.channel);
        dialog.clickCell(row, c.column, c.step);
        const Sensor& s = fresh[static_cast<std::size_t>(c.channel)];
        EXPECT_EQ(s.zone, c.zone);
        EXPECT_EQ(s.alarmDelay, c.delay);
        // The cell texts must be rebuilt from the changed sensor, not only the stored values.
        EXPECT_EQ(dialog.list()->cellText(row, 3), s.ZoneText());
        EXPECT_EQ(dialog.list()->cellText(row, 4), s.DelayText());
    }
}

TEST_F(ChannelSelectionTest, RowsShowTheChannelTexts) {
    ChannelSelectionDialog dialog(nullptr, channels, user);
    ASSERT_EQ(dialog.list()->rowCount(), 3);
    // Column 0 shows the channel number plus one, padded to three characters, and column 2 shows
    // the colour as hex: channel 1's 0x00FF00 reads "0x0000ff00". Column 1 is 150 pixels wide.
    EXPECT_EQ(dialog.list()->cellText(0, 0), "  1");
    EXPECT_EQ(dialog.list()->cellText(0, 1), "beta");
    EXPECT_EQ(dialog.list()->cellText(1, 2), "0x0000ff00");
    EXPECT_EQ(dialog.list()->columnWidth(1), 150);
}

TEST_F(ChannelSelectionTest, ClickingTheSameHeadFlipsTheSharedDirection) {
    ChannelSelectionDialog dialog(nullptr, channels, user);
    EXPECT_EQ(channelOrder(dialog), (std::vector<int>{0, 1, 2}));
    // Zones 0, 10, 5 for channels 0, 1, 2 sort ascending to channels 0, 2, 1.
    dialog.sortBy(3);  // zone, ascending: 0, 5, 10
    EXPECT_FALSE(dialog.sortDescending());
    EXPECT_EQ(channelOrder(dialog), (std::vector<int>{0, 2, 1}));
    // The same head clicked again reverses the order: zones 10, 5, 0, giving channels 1, 2, 0.
    dialog.sortBy(3);  // again: descending
    EXPECT_TRUE(dialog.sortDescending());
    EXPECT_EQ(channelOrder(dialog), (std::vector<int>{1, 2, 0}));
    // Names beta, Alpha, gamma sorted descending without regard to case give gamma, beta, Alpha,
    // which are channels 2, 0, 1.
    dialog.sortBy(1);  // another column keeps the direction: names descending, any case
    EXPECT_TRUE(dialog.sortDescending());
    EXPECT_EQ(channelOrder(dialog), (std::vector<int>{2, 0, 1}));
}

// With no row selected, each spin posts SelectLineFirst and changes nothing, giving two messages.
// With a selection, a spin sets every selected channel to the edit's value plus the step: delay 20
// + 1 = 21 on channel 2 only, then zone 3 + 1 = 4 on all three.
TEST_F(ChannelSelectionTest, SpinWithoutSelectionIsRefusedAndWithSelectionApplies) {
    ChannelSelectionDialog dialog(nullptr, channels, user);
    dialog.deselectAll();
    dialog.delayEdit()->setValue(20);
    dialog.spinDelay(+1);
    dialog.spinZone(-1);
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0], loadString(str::SelectLineFirst));
    EXPECT_EQ(channels[0].alarmDelay, 0);
    EXPECT_EQ(channels[0].zone, 0);

    dialog.list()->selectRow(dialog.rowOfChannel(2));
    dialog.spinDelay(+1);
    EXPECT_EQ(channels[2].alarmDelay, 21);
    EXPECT_EQ(channels[0].alarmDelay, 0);  // not selected
    dialog.selectAll();
    dialog.zoneEdit()->setValue(3);
    dialog.spinZone(+1);
    for (const Sensor& s : channels) EXPECT_EQ(s.zone, 4);
    // The spins with a selection added no message.
    EXPECT_EQ(user.messages.size(), 2u);
}

TEST(ColourListCtrlTest, LongTextsEndInEllipsis) {
    // A fake width of 10 per character makes the cut easy to trace. At 150, eleven letters plus
    // "..." (140) are kept, and "short" (50) fits whole. At 4 no letter fits, so only "..." is
    // left.
    const auto width = [](const std::string& s) { return static_cast<int>(s.size()) * 10; };
    EXPECT_EQ(EllipsisText("abcdefghijklmnopqrstu", 150, width), "abcdefghijk...");
    EXPECT_EQ(EllipsisText("short", 150, width), "short");
    EXPECT_EQ(EllipsisText("", 3, width), "");
    EXPECT_EQ(EllipsisText("abcdef", 4, width), "...");
}

TEST(ColourListCtrlTest, RedRowIsDrawnInRed) {
    // ColourValueText turns the value into text that RowColour parses back, and ToQColor maps the
    // low byte to red. Text that is not a colour value, such as "blue", gives no colour.
    const auto colour = RowColour(ColourValueText(0x000000FFu));
    ASSERT_TRUE(colour.has_value());
    const QColor red = ToQColor(*colour);
    EXPECT_EQ(red, QColor(255, 0, 0));
    EXPECT_FALSE(RowColour("blue").has_value());

    QPalette palette;
    // The colour column paints text and background in the row colour, so it shows as a solid
    // block. Other columns draw the row colour as text on the palette's Base; when selected, the
    // row colour becomes the background and the text takes HighlightedText.
    const CellColours block = CellColoursFor(true, red, kColourColumn, false, palette);
    EXPECT_EQ(block.text, red);
    EXPECT_EQ(block.background, red);
    const CellColours text = CellColoursFor(true, red, 1, false, palette);
    EXPECT_EQ(text.text, red);
    EXPECT_EQ(text.background, palette.color(QPalette::Base));
    const CellColours selected = CellColoursFor(true, red, 1, true, palette);
    EXPECT_EQ(selected.background, red);
    EXPECT_EQ(selected.text, palette.color(QPalette::HighlightedText));
}

// --- Communications Setup ---------------------------------------------------------------

TEST(CommsDialogTest, SamePortsAreRefusedOnlyWithAutomaticReading) {
    // Port rows 2 and 3 are both set to 4. With automatic reading, OK is refused with
    // PortsAreTheSame and the dialog stays open until row 3 moves to 5; without it, the same ports
    // are accepted at once.
    for (const bool automatic : {true, false}) {
        SCOPED_TRACE(automatic ? "automatic reading" : "no automatic reading");
        RecordingUser user;
        CommsSettings values;
        values.devices = Settings::defaultComDevices();
        CommsDialog dialog(nullptr, values, unitTypeSet({UnitType::CollectionUnit}), automatic,
                           user);
        dialog.setPort(2, 4);
        dialog.setPort(3, 4);
        dialog.accept();
        if (automatic) {
            ASSERT_EQ(user.messages.size(), 1u);
            EXPECT_EQ(user.messages[0], loadString(str::PortsAreTheSame));
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            dialog.setPort(3, 5);
            dialog.accept();
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

TEST(CommsDialogTest, GroupsFollowTheUnitTypesAndDevicesAreKept) {
    RecordingUser user;
    Settings settings;
    CommsDialog dialog(nullptr, CommsFromSettings(settings),
                       unitTypeSet({UnitType::XC, UnitType::LivePC}), false, user);
    // Port rows are enabled by installed unit type, as the comments name them: with XC and live PC
    // installed, rows 0 and 2 and the network group are on.
    EXPECT_TRUE(dialog.portEnabled(0));   // XC
    EXPECT_FALSE(dialog.portEnabled(1));  // XB
    EXPECT_TRUE(dialog.portEnabled(2));   // CU cable, for live PC
    EXPECT_FALSE(dialog.portEnabled(3));  // modem only for a collection unit
    EXPECT_TRUE(dialog.networkEnabled());

    dialog.setDevice(2, kEmulatedCuDevice);
    dialog.setPort(2, 2);
    // StoreComms writes the dialog's values back: the CU port becomes 2 with its chosen device
    // path, while device 0 keeps its default.
    StoreComms(dialog.values(), settings);
    EXPECT_EQ(settings.cuPort, 2);
    EXPECT_EQ(ComDevicePath(settings, 2), kEmulatedCuDevice);
    EXPECT_EQ(settings.comDevices[0], Settings::defaultComDevices()[0]);
}

TEST(CommsDialogTest, UsbPortIsTheFirstVcpDevice) {
    // Of the (name, device) pairs, the one whose name carries VCP is taken, even after a non-VCP
    // entry; with none, the result is empty.
    EXPECT_EQ(
        FindUsbPort({{"usb-Maker_Serial", "/dev/ttyUSB0"}, {"usb-VCP_Adaptor", "/dev/ttyUSB1"}}),
        "/dev/ttyUSB1");
    EXPECT_EQ(FindUsbPort({{"usb-Maker_Serial", "/dev/ttyUSB0"}}), "");
}

// --- Which Units, Which Type --------------------------------------------------------------

TEST(WhichUnitsDialogTest, NothingTickedIsRefused) {
    RecordingUser user;
    // Passing no types marks a first run: the title is WelcomeTitle, which a nonzero set replaces,
    // as the second dialog checks.
    WhichUnitsDialog dialog(nullptr, 0, user);
    EXPECT_EQ(dialog.windowTitle().toStdString(), loadString(str::WelcomeTitle));
    // OK with nothing ticked shows ChooseOneUnitType and leaves the dialog unaccepted; once types
    // are set, OK succeeds and recorderTypes returns them.
    dialog.accept();
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0], loadString(str::ChooseOneUnitType));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.setRecorderTypes(unitTypeSet({UnitType::XB, UnitType::CollectionUnit}));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.recorderTypes(), unitTypeSet({UnitType::XB, UnitType::CollectionUnit}));

    WhichUnitsDialog again(nullptr, unitTypeSet({UnitType::CollectionUnit}), user);
    EXPECT_NE(again.windowTitle().toStdString(), loadString(str::WelcomeTitle));
}

TEST(WhichUnitsDialogTest, CurrentTypeIsClearedWithItsType) {
    // The current type XC is dropped from the new set, so ChooseUnitTypes resets it to None;
    // CurrentTypeAfter keeps a current type that is still installed.
    int types = unitTypeSet({UnitType::XC, UnitType::CollectionUnit});
    UnitType current = UnitType::XC;
    OnModal([](QDialog& d) {
        qobject_cast<WhichUnitsDialog*>(&d)->setRecorderTypes(
            unitTypeSet({UnitType::CollectionUnit, UnitType::LivePC}));
        d.accept();
    });
    SilentUser user;
    ASSERT_TRUE(ChooseUnitTypes(nullptr, types, current, user));
    EXPECT_EQ(types, unitTypeSet({UnitType::CollectionUnit, UnitType::LivePC}));
    EXPECT_EQ(current, UnitType::None);
    EXPECT_EQ(CurrentTypeAfter(UnitType::CollectionUnit,
                               unitTypeSet({UnitType::CollectionUnit, UnitType::XB})),
              UnitType::CollectionUnit);
}

TEST(WhichTypeDialogTest, OffersInstalledTypesStartingAtTheCurrentOne) {
    struct Case {
        int types;
        UnitType current;
        UnitType initial;
    };
    // Each case gives the installed set, the current type and the type the dialog starts on. That
    // is the current type when installed, otherwise another installed one: XB in case two,
    // CollectionUnit in case three.
    const Case cases[] = {
        {unitTypeSet({UnitType::XC, UnitType::CollectionUnit}), UnitType::CollectionUnit,
         UnitType::CollectionUnit},
        {unitTypeSet({UnitType::XB, UnitType::CollectionUnit}), UnitType::LivePC,
         UnitType::XB},  // live PC not installed
        {unitTypeSet({UnitType::CollectionUnit, UnitType::LivePC}), UnitType::XB,
         UnitType::CollectionUnit},  // XB not installed: never offered
        {unitTypeSet({UnitType::XC, UnitType::XB, UnitType::CollectionUnit, UnitType::LivePC}),
         UnitType::LivePC, UnitType::LivePC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "types " << c.types << " current " << storedNumber(c.current));
        WhichTypeDialog dialog(nullptr, c.types, c.current);
        EXPECT_EQ(dialog.chosenType(), c.initial);
        // Every type is offered exactly when it is installed.
        for (UnitType type :
             {UnitType::XB, UnitType::XC, UnitType::CollectionUnit, UnitType::LivePC})
            EXPECT_EQ(dialog.offered(type), hasUnitType(c.types, type));
    }

    // On OK, ChooseRecorderType returns the chosen type and also stores it in current; on Cancel
    // it returns None and leaves current as it was.
    UnitType current = UnitType::XC;
    OnModal([](QDialog& d) {
        qobject_cast<WhichTypeDialog*>(&d)->choose(UnitType::CollectionUnit);
        d.accept();
    });
    EXPECT_EQ(
        ChooseRecorderType(nullptr, unitTypeSet({UnitType::XC, UnitType::CollectionUnit}), current),
        UnitType::CollectionUnit);
    EXPECT_EQ(current, UnitType::CollectionUnit);
    OnModal([](QDialog& d) { d.reject(); });
    EXPECT_EQ(
        ChooseRecorderType(nullptr, unitTypeSet({UnitType::XC, UnitType::CollectionUnit}), current),
        UnitType::None);
    EXPECT_EQ(current, UnitType::CollectionUnit);
}

// --- Average Readings ---------------------------------------------------------------------

using AverageReadingsTest = RecordingFixture;

TEST_F(AverageReadingsTest, PeriodsNotLongerThanTheIntervalAreDisabled) {
    // With a 600-second interval, choice 1 (5 minutes) and choice 2 (10 minutes) are not longer
    // than the interval and are disabled; choices 0 and 3 to 9 stay enabled.
    doc.unit.interval = 600;
    AverageReadingsDialog dialog(nullptr, doc);
    EXPECT_TRUE(dialog.choiceEnabled(0));
    EXPECT_FALSE(dialog.choiceEnabled(1));  // 5 minutes
    EXPECT_FALSE(dialog.choiceEnabled(2));  // 10 minutes: the interval itself
    for (int choice = 3; choice <= 9; ++choice) EXPECT_TRUE(dialog.choiceEnabled(choice));
    dialog.setChoice(1);
    // Setting a disabled choice yields a period of 0.
    EXPECT_EQ(dialog.chosenPeriod(), 0);
}

// Choice 1 is 300 seconds. Ten one-minute records become two five-minute averages, the interval
// becomes 300 and the document is marked modified.
TEST_F(AverageReadingsTest, OkAveragesToTheChosenPeriod) {
    AverageReadingsDialog dialog(nullptr, doc);
    dialog.setChoice(1);
    ASSERT_EQ(dialog.chosenPeriod(), 300);
    dialog.accept();
    EXPECT_EQ(doc.unit.interval, 300);
    EXPECT_EQ(doc.recordCount, 2);  // ten minutes of readings: two five-minute averages
    EXPECT_TRUE(doc.IsModified());

    // A second dialog accepted with no choice made leaves both the record count and the modified
    // flag as they were.
    AverageReadingsDialog none(nullptr, doc);
    const int records = doc.recordCount;
    doc.SetModifiedFlag(false);
    none.accept();
    EXPECT_EQ(doc.recordCount, records);
    EXPECT_FALSE(doc.IsModified());
}

// --- the time dialog ----------------------------------------------------------------------

TEST(TimeDialogTest, PartsWrapAtTheEndsOfTheirRanges) {
    // StepWrapped moves value by step within lo..hi and wraps past either end: 59 + 1 in 0..59
    // gives 0, 1 - 1 in 1..31 gives 31, 5 + 1 in 1..12 gives 6.
    struct Case {
        int value, step, lo, hi, expected;
    };
    const Case cases[] = {{59, +1, 0, 59, 0}, {0, -1, 0, 59, 59}, {23, +1, 0, 23, 0},
                          {1, -1, 1, 31, 31}, {12, +1, 1, 12, 1}, {5, +1, 1, 12, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " step " << c.step);
        EXPECT_EQ(StepWrapped(c.value, c.step, c.lo, c.hi), c.expected);
    }

    FixedClock clock(0);
    RecordingUser user;
    const Time t = JoinTime({2026, 3, 14, 14, 35, 59});
    TimeDialog dialog(nullptr, "Set PC Time:", t, clock, user, "dd/MM/yy");
    // Part indices as the checks show: 0 second, 1 minute, 2 hour, 4 month. Seconds go 59 to 0
    // while minutes stay 35; then month 3 to 2 and hour 14 to 13.
    dialog.stepPart(0, +1);  // seconds wrap without carrying into the minutes
    TimeParts p = SplitTime(dialog.time());
    EXPECT_EQ(p.second, 0);
    EXPECT_EQ(p.minute, 35);
    dialog.stepPart(4, -1);  // month
    dialog.stepPart(2, -1);  // hour
    p = SplitTime(dialog.time());
    EXPECT_EQ(p.month, 2);
    EXPECT_EQ(p.hour, 13);
}

TEST(TimeDialogTest, ShowOneDayGoesToMidnightOfTheDay) {
    FixedClock clock(0);
    RecordingUser user;
    const Time t = JoinTime({2026, 3, 14, 14, 35, 10});
    TimeDialog dialog(nullptr, loadString(str::ZoomStartCaption), t, clock, user, "dd/MM/yy");
    // With the ZoomStartCaption title the clock button reads "Show One Day". Pressing it sets
    // oneDayChosen and moves the time to 00:00:00 of the same day.
    EXPECT_EQ(dialog.clockButtonWidget()->text().toStdString(), "Show One Day");
    EXPECT_FALSE(dialog.oneDayChosen());
    dialog.clockButton();
    EXPECT_TRUE(dialog.oneDayChosen());
    const TimeParts p = SplitTime(dialog.time());
    EXPECT_EQ(p.hour, 0);
    EXPECT_EQ(p.minute, 0);
    EXPECT_EQ(p.second, 0);
    EXPECT_EQ(p.day, 14);
    EXPECT_EQ(p.month, 3);
    EXPECT_EQ(p.year, 2026);
}

TEST(TimeDialogTest, StartDelayChecksRefuseAndResetToNow) {
    const Time now = JoinTime({2026, 3, 14, 14, 35, 10});
    struct Case {
        Time chosen;
        Time delay;
        int refusal;
    };
    // With an allowed delay of 3600: 60 s in the past is refused as StartTimeInPast, 7200 s ahead
    // as StartDelayTooLarge, while 600 and exactly 3600 ahead pass. A delay of 0 turns both checks
    // off, and 0 means no refusal.
    const Case cases[] = {
        {now - 60, 3600, str::StartTimeInPast},
        {now + 7200, 3600, str::StartDelayTooLarge},
        {now + 600, 3600, 0},
        {now + 3600, 3600, 0},
        {now - 60, 0, 0},  // no allowed delay: no check
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.chosen - now << " delay " << c.delay);
        EXPECT_EQ(StartTimeRefusal(c.chosen, now, c.delay, false), c.refusal);
        FixedClock clock(now);
        RecordingUser user;
        TimeDialog dialog(nullptr, loadString(str::SetStartingTimeTitle), c.chosen, clock, user,
                          "dd/MM/yy", false, c.delay);
        // On refusal the dialog shows the message, stays unaccepted and resets its time to the
        // clock's now.
        dialog.accept();
        if (c.refusal != 0) {
            ASSERT_EQ(user.messages.size(), 1u);
            EXPECT_EQ(user.messages[0], loadString(c.refusal));
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.time(), now);
        } else {
            EXPECT_TRUE(user.messages.empty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
    // With the last flag set, a start 3000 s before now is not refused, whereas with the flag off
    // even 60 s in the past is.
    EXPECT_EQ(StartTimeRefusal(now - 3000, now, 3600, true), 0);  // a whole day from midnight
}

TEST(TimeDialogTest, MovingAPartStopsTheLiveClock) {
    FixedClock clock(JoinTime({2026, 3, 14, 14, 35, 10}));
    RecordingUser user;
    // Time 0 with the live flag starts the dialog on the clock's now, its clock running and the
    // clock button disabled.
    TimeDialog dialog(nullptr, loadString(str::SetPcTimeTitle), 0, clock, user, "yyyy-MM-dd", true);
    EXPECT_EQ(dialog.time(), clock.now());
    EXPECT_TRUE(dialog.clockRunning());
    EXPECT_FALSE(dialog.clockButtonWidget()->isEnabled());
    // Stepping the minute stops the clock and enables the button, leaving now + 60. After the
    // fixed clock moves 5 s on, the button restarts it at the new now.
    dialog.stepPart(1, +1);
    EXPECT_FALSE(dialog.clockRunning());
    EXPECT_TRUE(dialog.clockButtonWidget()->isEnabled());
    EXPECT_EQ(dialog.time(), clock.now() + 60);
    clock.advance(5);
    dialog.clockButton();  // restarts the clock at now
    EXPECT_TRUE(dialog.clockRunning());
    EXPECT_EQ(dialog.time(), clock.now());
}

// --- Missing Records ----------------------------------------------------------------------

TEST(MissingRecordsDialogTest, CancelMarksItCancelled) {
    // The dialog is modeless and shown with show(); setRemaining leaves it uncancelled, and only
    // reject marks it cancelled.
    MissingRecordsDialog dialog(nullptr);
    EXPECT_FALSE(dialog.isModal());
    dialog.show();
    dialog.setRemaining(42);
    EXPECT_FALSE(dialog.cancelled());
    dialog.reject();
    EXPECT_TRUE(dialog.cancelled());
}

// --- Archive ----------------------------------------------------------------------------

TEST(ArchiveDialogTest, MoveTakesTheSelectedFilesAndDatesTheArchive) {
    QTemporaryDir data;
    QTemporaryDir target;
    // Three .vtd files and one .txt go in the data folder; the list holds three entries, so the
    // .txt is not offered.
    for (const char* name : {"a.vtd", "b.vtd", "c.vtd"}) {
        std::ofstream(std::filesystem::path(data.path().toStdString()) / name) << name;
    }
    std::ofstream(std::filesystem::path(data.path().toStdString()) / "notes.txt") << "x";
    Settings settings;
    settings.dataDirectory = data.path().toStdString();
    FixedClock clock(JoinTime({2026, 3, 14, 12, 0, 0}));
    RecordingUser user;
    ArchiveDialog dialog(nullptr, settings, user, clock);
    ASSERT_EQ(dialog.fileList()->count(), 3);
    const std::string before = dialog.lastArchivedText();
    dialog.setTargetFolder(target.path().toStdString());
    dialog.fileList()->item(0)->setSelected(true);
    dialog.fileList()->item(2)->setSelected(true);

    // Items 0 and 2 (a and c) are selected. With true they are moved: present in the target, gone
    // from the data folder and dropped from the list, leaving b. The archive date is taken from
    // the fixed clock.
    const ArchiveResult result = dialog.copySelected(true);
    ASSERT_EQ(result.archived.size(), 2u);
    EXPECT_EQ(result.archived[0].source.filename(), "c.vtd");  // from the last entry up
    EXPECT_TRUE(QFile::exists(target.filePath("a.vtd")));
    EXPECT_TRUE(QFile::exists(target.filePath("c.vtd")));
    EXPECT_FALSE(QFile::exists(data.filePath("a.vtd")));
    ASSERT_EQ(dialog.fileList()->count(), 1);
    EXPECT_EQ(dialog.fileList()->item(0)->text(), "b.vtd");
    EXPECT_EQ(settings.lastArchiveDate, (CalendarDate{14, 3, 2026}));
    EXPECT_NE(dialog.lastArchivedText(), before);
}

// Another file of a selected name already in the archive: the dialog asks its user
// before replacing it, and answered No, the file stays in the list.
TEST(ArchiveDialogTest, AsksBeforeReplacingAnotherFileOfTheSameName) {
    QTemporaryDir data;
    QTemporaryDir target;
    std::ofstream(std::filesystem::path(data.path().toStdString()) / "a.vtd") << "a";
    std::ofstream(std::filesystem::path(target.path().toStdString()) / "a.vtd") << "another";
    Settings settings;
    settings.dataDirectory = data.path().toStdString();
    FixedClock clock(JoinTime({2026, 3, 14, 12, 0, 0}));
    // Built with false; the checks below expect the selected file kept and the other file
    // untouched, as the comment above describes for a No answer.
    RecordingUser user(false);
    ArchiveDialog dialog(nullptr, settings, user, clock);
    dialog.setTargetFolder(target.path().toStdString());
    dialog.fileList()->item(0)->setSelected(true);

    const ArchiveResult result = dialog.copySelected(true);
    ASSERT_EQ(user.questions.size(), 1u);
    // The question must name the clash; the file ends in result.kept, stays in the list, and the
    // target's copy still reads "another".
    EXPECT_NE(user.questions[0].find("is not an earlier state of"), std::string::npos);
    EXPECT_TRUE(result.archived.empty());
    EXPECT_EQ(result.kept.size(), 1u);
    ASSERT_EQ(dialog.fileList()->count(), 1);
    QFile archived(target.filePath("a.vtd"));
    ASSERT_TRUE(archived.open(QIODevice::ReadOnly));
    EXPECT_EQ(archived.readAll(), "another");
}

// --- the commands on the program's settings ------------------------------------------------

using SettingsCommandsTest = GuiFixture;

// RunRecorderTypesCommand writes the chosen types to the store under "Recorder Types" on OK.
TEST_F(SettingsCommandsTest, RecorderTypesAndComPortsSaveOnOkOnly) {
    OnModal([](QDialog& d) {
        qobject_cast<WhichUnitsDialog*>(&d)->setRecorderTypes(
            unitTypeSet({UnitType::CollectionUnit}));
        d.accept();
    });
    EXPECT_TRUE(RunRecorderTypesCommand(*frame));
    EXPECT_EQ(store.readInt(kOptionsSection, "Recorder Types"),
              storedNumber(UnitType::CollectionUnit));

    OnModal([](QDialog& d) {
        auto* comms = qobject_cast<CommsDialog*>(&d);
        // Port 7 with the emulated device is stored both as "COM port for CU" and as the COM7
        // device path.
        comms->setPort(2, 7);
        comms->setDevice(7, kEmulatedCuDevice);
        d.accept();
    });
    EXPECT_TRUE(RunComPortsCommand(*frame));
    EXPECT_EQ(store.readInt(kOptionsSection, "COM port for CU"), 7);
    EXPECT_EQ(store.readString(kPortsSection, "COM7"), std::string(kEmulatedCuDevice));

    // Cancelled with port 9: the command returns false, and neither the settings in memory nor the
    // store leave 7.
    OnModal([](QDialog& d) {
        qobject_cast<CommsDialog*>(&d)->setPort(2, 9);
        d.reject();
    });
    EXPECT_FALSE(RunComPortsCommand(*frame));
    EXPECT_EQ(app.settings.cuPort, 7);
    EXPECT_EQ(store.readInt(kOptionsSection, "COM port for CU"), 7);
}

// --- the commands on the active recording -----------------------------------------------

class RecordingCommandsTest : public GuiFixture {
protected:
    // Builds 1000 records a minute apart from kStart, all shown and the first 20 listed.
    // ShowDocument takes the recording, and doc keeps a non-owning pointer into the frame's
    // document.
    RecordingCommandsTest() {
        auto recording = std::make_unique<Logdata>(app.clock(), app.user());
        AddChannels(recording->unit, {1, 1});
        std::vector<Record> records(1000, Record{500, 600});
        FillRecords(*recording, records, kStart, 60);
        recording->display.firstShownRecord = 1;
        recording->display.lastShownRecord = recording->recordCount;
        doc = &frame->ShowDocument(std::move(recording))->document();
        doc->display.firstListedRecord = 1;
        doc->display.lastListedRecord = 20;
    }

    static constexpr Time kStart = 1'700'000'000;
    Logdata* doc = nullptr;
};

TEST_F(RecordingCommandsTest, DefinedZoomAsksForStartAndEnd) {
    std::vector<std::string> captions;
    // The first TimeDialog gets kStart + 100 minutes and the second kStart + 300. With record n at
    // kStart + (n - 1) * 60, these map to records 101 and 301.
    ModalAnswerer answer([&captions](QWidget* w) {
        auto* dialog = qobject_cast<TimeDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        captions.push_back(dialog->windowTitle().toStdString());
        dialog->setTime(captions.size() == 1 ? kStart + 100 * 60 : kStart + 300 * 60);
        dialog->accept();
    });
    RunDefinedZoomCommand(*frame);
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Set Start Time of Zoom:", "Set End Time of Zoom:"}));
    EXPECT_EQ(doc->display.firstShownRecord, 101);
    EXPECT_EQ(doc->display.lastShownRecord, 301);
}

TEST_F(RecordingCommandsTest, DefinedZoomWithOneDayAsksOnce) {
    ModalAnswerer answer([](QWidget* w) {
        auto* dialog = qobject_cast<TimeDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->setTime(kStart + 3600);
        // Show One Day moves the start to local midnight, before the first record, so the view
        // starts at record 1 and no end dialog follows.
        dialog->clockButton();  // "Show One Day": from midnight, before the recording
        dialog->accept();
    });
    RunDefinedZoomCommand(*frame);
    EXPECT_EQ(answer.answered, 1);
    EXPECT_EQ(doc->display.firstShownRecord, 1);
    // The day ends 24 hours after its local midnight, a minute a record from kStart.
    const Time dayEnd = StartOfDay(kStart + 3600) + 24 * 3600;
    // The last record is the minute count from kStart to the day's end plus one, traced the same
    // way as the zoom start.
    EXPECT_EQ(doc->display.lastShownRecord, static_cast<int>((dayEnd - kStart) / 60) + 1);
}

TEST_F(RecordingCommandsTest, DefinedZoomRefusesAStartOutsideBeforeAskingTheEnd) {
    ModalAnswerer answer([](QWidget* w) {
        auto* dialog = qobject_cast<TimeDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        // A start an hour before the first record is refused with StartTimeOutsideData before any
        // end dialog, so there is one answer and the view stays 1 to 1000.
        dialog->setTime(kStart - 3600);
        dialog->accept();
    });
    RunDefinedZoomCommand(*frame);
    EXPECT_EQ(answer.answered, 1);
    ASSERT_FALSE(user.messages.empty());
    EXPECT_EQ(user.messages.back(), loadString(str::StartTimeOutsideData));
    EXPECT_EQ(doc->display.firstShownRecord, 1);
    EXPECT_EQ(doc->display.lastShownRecord, 1000);
}

TEST_F(RecordingCommandsTest, SelectChannelsTakesTheValuesBackOnOkOnly) {
    // Cancel runs first, so its edits must leave zone 1 and delay 10 for the OK run to start from;
    // channel 0 is never touched.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        ModalAnswerer answer([ok](QWidget* w) {
            auto* dialog = qobject_cast<ChannelSelectionDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            const int row = dialog->rowOfChannel(1);
            dialog->clickCell(row, 3, +1);  // zone 1 -> 2
            dialog->clickCell(row, 4, -1);  // delay 10 -> 9
            ok ? dialog->accept() : dialog->reject();
        });
        RunSelectChannelsCommand(*frame);
        EXPECT_EQ(doc->unit.at(1).zone, ok ? 2 : 1);
        EXPECT_EQ(doc->unit.at(1).alarmDelay, ok ? 9 : 10);
        EXPECT_EQ(doc->unit.at(0).zone, 1);
    }
}

using MergeCommandTest = GuiFixture;

TEST_F(MergeCommandTest, MergesIntoANewRecordingThenRefusesTheSameFileAgain) {
    {
        // Scoped so the source recording is saved and destroyed before the merge reads the file
        // back.
        Logdata source(clock, user);
        AddChannels(source.unit, {1, 1});
        FillRecords(source, std::vector<Record>(10, Record{500, 600}), 1'700'000'000, 60);
        ASSERT_TRUE(saveDocumentFile(source, dir.filePath("a.vtd").toStdString()));
    }
    app.settings.dataDirectory = "/";
    struct ChooserReset {
        // The destructor restores the default chooser even when an ASSERT ends the test early.
        ~ChooserReset() { SetMergeFileChooser({}); }
    } reset;
    QString askedIn;
    // Replaces the file dialog. It records the folder it is asked in, checks the filter and
    // returns the single saved file, using this to reach dir.
    SetMergeFileChooser(
        [this, &askedIn](QWidget*, const QString&, const QString& folder, const QString& filter) {
            askedIn = folder;
            EXPECT_EQ(filter, QStringLiteral("Vantor Files (*.vtd);;Vantor XC Files (*.xc)"));
            return QStringList{dir.filePath(QStringLiteral("a.vtd"))};
        });
    RunMergeCommand(*frame);
    // The chooser opens in the data directory, and after the merge the data directory becomes the
    // merged file's folder.
    EXPECT_EQ(askedIn, QStringLiteral("/"));
    ASSERT_NE(frame->activeFrame(), nullptr);
    Logdata& merged = frame->activeFrame()->document();
    // The merge makes a new recording frame holding the source's 10 records and 2 channels.
    EXPECT_EQ(merged.recordCount, 10);
    EXPECT_EQ(merged.unit.size(), 2u);
    EXPECT_EQ(app.settings.dataDirectory, dir.path().toStdString());

    user.messages.clear();
    // Merging the same file again adds no frame and no channels, and posts one "already been
    // merged" message.
    RunMergeCommand(*frame);
    EXPECT_EQ(frame->frames().size(), 1u);
    EXPECT_EQ(merged.unit.size(), 2u);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_NE(user.messages[0].find("already been merged"), std::string::npos);
}

// Real clicks reach the cell rules: left lowers, right raises.
TEST_F(ChannelSelectionTest, MouseClicksOnTheZoneColumn) {
    ChannelSelectionDialog dialog(nullptr, channels, user);
    // Shown so visualRect and the viewport have real geometry for the clicks. Channel 2's zone 5
    // goes to 4 on a left click, then to 6 after two right clicks.
    dialog.show();
    ColourListCtrl* list = dialog.list();
    const int row = dialog.rowOfChannel(2);
    const QPoint zoneCell = list->visualRect(list->model()->index(row, 3)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, zoneCell);
    EXPECT_EQ(channels[2].zone, 4);
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, zoneCell);
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, zoneCell);
    EXPECT_EQ(channels[2].zone, 6);
}

// The colour column of a red channel is a solid red block on screen.
TEST_F(ChannelSelectionTest, ColourColumnIsDrawnAsABlock) {
    ChannelSelectionDialog dialog(nullptr, channels, user);
    dialog.show();
    ColourListCtrl* list = dialog.list();
    const QRect cell =
        list->visualRect(list->model()->index(dialog.rowOfChannel(0), kColourColumn));
    // Grabs the rendered viewport and reads the pixel at the centre of channel 0's colour cell,
    // which must be red.
    const QImage image = list->viewport()->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(cell.center())), QColor(255, 0, 0));
}

}  // namespace
}  // namespace vantor::test
