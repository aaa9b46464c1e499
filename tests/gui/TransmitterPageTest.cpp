/*
 * Exercises the transmitter page of the collection-unit set-up sheet, with TestCuSheetHost
 * standing in for the sheet. Each test adds transmitters to the host's list, making the last added
 * current, then builds the page through MakeTransmitterPage and drives its controls. OnSetActive
 * loads the current transmitter into the controls. OnKillActive checks the controls and stores
 * them back into the list entry, returning false and storing nothing when a check fails. Messages
 * and questions go to the host's recording user, and the host counts the page changes asked of it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <memory>
#include <stdexcept>

#include "base/StoredNumber.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "gui/GuiFixture.h"
#include "gui/TestCuSheetHost.h"
#include "setup/TransmitterTypeDialog.h"
#include "setup/cu/TransmitterPage.h"

namespace vantor::test {
namespace {

constexpr std::uint32_t kSerial = 0x140B1601;  // 20.11.22.1, new style
// A second serial, for the tests that need two transmitters in the list.
constexpr std::uint32_t kNextSerial = 0x140B1701;

class TransmitterPageTest : public ::testing::Test {
protected:
    // The page as the sheet makes it, shown and brought to the front.
    TransmitterPage& open() {
        // Destroys any earlier page before making the new one, so a loop that reopens works on a
        // fresh page, and a reference from an earlier open must not be used.
        widget.reset(MakeTransmitterPage(host, nullptr));
        auto* page = dynamic_cast<TransmitterPage*>(widget.get());
        // The factory returns a plain widget. A wrong kind throws here rather than failing later
        // on a null page.
        if (page == nullptr) throw std::logic_error("the factory makes no transmitter page");
        // A fixed size gives the limit bar room for the drag and tooltip positions used below.
        page->resize(720, 460);
        page->show();
        // No sheet exists to call it, so activation is done by hand, loading host.current into the
        // controls.
        page->OnSetActive();
        return *page;
    }

    TestCuSheetHost host;
    std::unique_ptr<QWidget> widget;
};

TEST_F(TransmitterPageTest, FrozenOnAPt100ChannelIsShownInTenthsAndStoredInHundredths) {
    // PT100 limits are stored in hundredths.
    Sensor& t = host.add(kSerial, SensorType::PT100, 2500, 500, 0);
    TransmitterPage& page = open();
    EXPECT_EQ(page.highEdit()->text(), "25.0");  // 25.00 degrees stored
    // Choosing Frozen sets both edits. The transmitter keeps its limits until OnKillActive stores
    // -1500 and -3000.
    page.presetRadio(AlarmPreset::Frozen)->click();
    EXPECT_EQ(page.highEdit()->text(), "-15.0");
    EXPECT_EQ(page.lowEdit()->text(), "-30.0");
    EXPECT_TRUE(page.presetRadio(AlarmPreset::Frozen)->isChecked());
    ASSERT_TRUE(page.OnKillActive());
    EXPECT_EQ(t.highLimit, -1500);
    EXPECT_EQ(t.lowLimit, -3000);
}

TEST_F(TransmitterPageTest, NoneLocksTheLimitsAndTheDelayUntilAnotherPresetIsChosen) {
    Sensor& t = host.add(kSerial, SensorType::InternalMinus40, 80, 0, 0);
    TransmitterPage& page = open();
    // None moves both limits to the ends of the scale and disables the edits, their spin buttons
    // and the delay.
    page.presetRadio(AlarmPreset::None)->click();
    EXPECT_EQ(page.highValue, page.scaleTop);
    EXPECT_EQ(page.lowValue, page.scaleBottom);
    for (QWidget* w :
         {static_cast<QWidget*>(page.highEdit()), static_cast<QWidget*>(page.lowEdit()),
          static_cast<QWidget*>(page.highSpin(1)), static_cast<QWidget*>(page.lowSpin(-1)),
          static_cast<QWidget*>(page.delaySpin())})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    // The bands cannot be dragged either.
    const QPoint boundary(page.barRect().center().x(), page.lowerBoundaryY());
    // Presses on the lower boundary, drags 40 pixels up and releases. The low value stays at the
    // scale's bottom because the bands are locked.
    QTest::mousePress(&page, Qt::LeftButton, {}, boundary);
    QTest::mouseMove(&page, boundary - QPoint(0, 40));
    QTest::mouseRelease(&page, Qt::LeftButton, {}, boundary - QPoint(0, 40));
    EXPECT_EQ(page.lowValue, page.scaleBottom);

    // Special enables the controls again but leaves the limits at the scale's ends, and those ends
    // are stored.
    page.presetRadio(AlarmPreset::Special)->click();
    EXPECT_TRUE(page.highEdit()->isEnabled());
    EXPECT_TRUE(page.delaySpin()->isEnabled());
    EXPECT_TRUE(page.presetRadio(AlarmPreset::Special)->isChecked());
    ASSERT_TRUE(page.OnKillActive());
    EXPECT_EQ(t.highLimit, 910);  // the ends of the range, in tenths
    EXPECT_EQ(t.lowLimit, -560);
}

TEST_F(TransmitterPageTest, LimitsAtTheEndsOfTheRangeOpenLocked) {
    const struct {
        int high, low;
        bool locked;
    } cases[] = {{910, -560, true}, {900, -550, true}, {880, -560, false}};
    for (const auto& c : cases) {
        // Each case adds a new transmitter, which becomes current, and reopens the page on it.
        host.add(kSerial, SensorType::InternalMinus40, c.high, c.low, 0);
        TransmitterPage& page = open();
        EXPECT_EQ(page.presetRadio(AlarmPreset::None)->isChecked(), c.locked) << c.high;
        EXPECT_EQ(page.highEdit()->isEnabled(), !c.locked) << c.high;
        EXPECT_EQ(page.delaySpin()->isEnabled(), !c.locked) << c.high;
    }
}

TEST_F(TransmitterPageTest, ThePresetShownFollowsTheLimitsHoweverTheyChange) {
    host.add(kSerial, SensorType::InternalMinus40, 70, 10, 0);
    TransmitterPage& page = open();
    // Stored 70 and 10 tenths, that is 7 and 1 degrees, match Chilled on opening.
    EXPECT_TRUE(page.presetRadio(AlarmPreset::Chilled)->isChecked());
    page.lowSpin(-1)->click();  // 7 / 0 is still chilled
    EXPECT_TRUE(page.presetRadio(AlarmPreset::Chilled)->isChecked());
    page.highSpin(-1)->click();  // 6 / 0 is not
    EXPECT_TRUE(page.presetRadio(AlarmPreset::Special)->isChecked());
    page.lowEdit()->setText("-30");  // typed limits stay 2 apart: the low one first
    // Setting the high to -15 first would put it under the low of 0, so the low is lowered first.
    // Each edit takes effect only when its Done handler runs.
    page.lowEditDone();
    page.highEdit()->setText("-15");
    page.highEditDone();
    // The typed -15 and -30 match Frozen, so the preset follows typed limits as well as spin
    // clicks.
    EXPECT_TRUE(page.presetRadio(AlarmPreset::Frozen)->isChecked());
}

TEST_F(TransmitterPageTest, FoodPresetsAreOfferedForTemperaturesOnly) {
    const struct {
        SensorType type;
        bool offered;
    } cases[] = {{SensorType::InternalMinus40, true},
                 {SensorType::PT100, true},
                 {SensorType::Count, false},
                 {SensorType::Humidity, false}};
    for (const auto& c : cases) {
        host.add(kSerial, c.type, 20, 10, 0);
        TransmitterPage& page = open();
        EXPECT_EQ(page.presetRadio(AlarmPreset::Frozen)->isEnabled(), c.offered)
            << storedNumber(c.type);
        EXPECT_EQ(page.presetRadio(AlarmPreset::Chilled)->isEnabled(), c.offered)
            << storedNumber(c.type);
        // Special stays available for every type in the cases.
        EXPECT_TRUE(page.presetRadio(AlarmPreset::Special)->isEnabled());
    }
}

TEST_F(TransmitterPageTest, ADoorOpensWithinItsRange) {
    host.add(kSerial, SensorType::Door, 100, -4, 0);
    TransmitterPage& page = open();
    // Stored limits of 100 and -4 open as 60 and 0, within a door's range.
    EXPECT_EQ(page.highEdit()->text(), "60");
    EXPECT_EQ(page.lowEdit()->text(), "0");
}

TEST_F(TransmitterPageTest, LeavingWithoutDescriptionIsRefused) {
    Sensor& t = host.add(kSerial, SensorType::InternalMinus40, 80, 0, 0);
    TransmitterPage& page = open();
    page.descriptionEdit()->clear();
    page.delaySpin()->setValue(30);
    // An empty description refuses the store with a single message. Neither the description nor
    // the delay of 30 reaches the entry, which keeps its earlier delay of 10.
    EXPECT_FALSE(page.OnKillActive());
    ASSERT_EQ(host.person.messages.size(), 1u);
    EXPECT_EQ(host.person.messages[0], loadString(str::DescriptionRequired));
    EXPECT_EQ(t.name, "Cold room");
    EXPECT_EQ(t.alarmDelay, 10);  // nothing stored

    // Once a description is typed, the same store succeeds and writes both fields.
    QTest::keyClicks(page.descriptionEdit(), "Freezer 1");
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_EQ(t.name, "Freezer 1");
    EXPECT_EQ(t.alarmDelay, 30);
}

TEST_F(TransmitterPageTest, TheControlsAreStoredInTheListEntry) {
    Sensor& t = host.add(kSerial, SensorType::InternalMinus40, 80, 0, 4);
    Sensor& other = host.add(kNextSerial, SensorType::InternalMinus40, 80, 0, 2);
    host.current = &t;
    TransmitterPage& page = open();
    // The spin shows the channel number plus one.
    EXPECT_EQ(page.channelSpin()->value(), 5);
    EXPECT_EQ(page.typeLabel()->text(), "Type: Internal -40/+50C");
    EXPECT_EQ(page.serialSpin(0)->value(), 20);
    // The serial parts of this transmitter open locked.
    EXPECT_FALSE(page.serialSpin(0)->isEnabled());
    // Spin value 3 is channel 2, which the other transmitter holds. The store swaps channels: t
    // gets 2 and the other takes t's old 4.
    page.channelSpin()->setValue(3);  // held by the other transmitter
    page.criticalCheck()->click();
    page.zoneRadio(7)->click();
    // A delay of 0 is stored as 1.
    page.delaySpin()->setValue(0);
    ASSERT_TRUE(page.OnKillActive());
    EXPECT_EQ(t.channelNumber, 2);
    EXPECT_EQ(other.channelNumber, 4);
    EXPECT_EQ(t.criticalAlarm, 1);
    EXPECT_EQ(t.zone, 7);
    EXPECT_EQ(t.alarmDelay, 1);
    EXPECT_EQ(host.current, &t);

    // Reloads the controls before the second round of changes.
    page.OnSetActive();
    // Zone 0 stores channel -1 along with zone 0.
    page.zoneRadio(0)->click();  // "Don't use this sensor"
    ASSERT_TRUE(page.OnKillActive());
    EXPECT_EQ(t.channelNumber, -1);
    EXPECT_EQ(t.zone, 0);
}

TEST_F(TransmitterPageTest, TheSerialNumberChangesOnlyBehindTheWarning) {
    Sensor& t = host.add(kHandAddedSerial, SensorType::ExternalMinus40, 80, 0, 0);
    TransmitterPage& page = open();
    // This hand-added serial shows the Change button.
    ASSERT_TRUE(page.changeButton()->isVisibleTo(&page));
    // The question is recorded. Without a yes, the parts stay locked and the button stays usable.
    page.changeButton()->click();  // answered Cancel
    ASSERT_EQ(host.person.questions.size(), 1u);
    EXPECT_EQ(host.person.questions[0], loadString(str::ChangeSerialWarning));
    EXPECT_FALSE(page.serialSpin(0)->isEnabled());
    EXPECT_TRUE(page.changeButton()->isEnabled());

    // After a yes, all three parts unlock and the button is disabled.
    host.person.setAnswer(true);
    page.changeButton()->click();
    for (int part = 0; part < 3; ++part) EXPECT_TRUE(page.serialSpin(part)->isEnabled()) << part;
    EXPECT_FALSE(page.changeButton()->isEnabled());
    page.serialSpin(0)->setValue(20);
    page.serialSpin(1)->setValue(11);
    page.serialSpin(2)->setValue(22);
    ASSERT_TRUE(page.OnKillActive());
    EXPECT_EQ(t.serialNumber, 0x140B1603u);  // the type is the serial's last byte
    // The serial changes in the same entry; no entry is added to the list.
    EXPECT_EQ(host.list.size(), 1u);

    page.OnSetActive();
    // After the serial has been changed, reopening the page hides the Change button.
    EXPECT_FALSE(page.changeButton()->isVisibleTo(&page));
}

TEST_F(TransmitterPageTest, ANewTransmitterAsksForItsTypeOnce) {
    Sensor& t = host.add(kHandAddedSerial, SensorType::NotUsed, 500, 0, -1);
    TransmitterPage& page = open();
    EXPECT_EQ(page.channelSpin()->value(), 1);  // the first free channel offered
    // The empty description makes the first store fail after the type has been asked.
    page.descriptionEdit()->clear();
    ModalAnswerer answerer([](QWidget* modal) {
        auto* dialog = qobject_cast<TransmitterTypeDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The type question opens with type 1 chosen.
        EXPECT_EQ(dialog->chosenType(), 1);
        dialog->radio(15)->click();
        dialog->accept();
    });
    EXPECT_FALSE(page.OnKillActive());  // the type asked, then the description missing
    // The type is asked once. The second store at 814 does not ask again, and the count stays 1.
    EXPECT_EQ(answerer.answered, 1);
    page.descriptionEdit()->setText("Oven");
    ASSERT_TRUE(page.OnKillActive());
    EXPECT_EQ(answerer.answered, 1);
    // Type 15 becomes PT100, and the offered channel spin of 1 is stored as channel 0.
    EXPECT_EQ(t.type, SensorType::PT100);
    // The chosen type 15 appears in the serial's last byte, as in the serial change above.
    EXPECT_EQ(t.serialNumber, 0x0A0A0A0Fu);
    EXPECT_EQ(t.channelNumber, 0);
}

TEST_F(TransmitterPageTest, ACancelledTypeQuestionLeavesTheFirstType) {
    Sensor& t = host.add(kHandAddedSerial, SensorType::NotUsed, 500, 0, -1);
    TransmitterPage& page = open();
    ModalAnswerer answerer([](QWidget* modal) {
        auto* dialog = qobject_cast<TransmitterTypeDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->radio(13)->click();
        // The dialog is rejected, so the clicked type 13 is dropped. The type chosen when the
        // dialog opened, InternalMinus40, is stored, and the store still succeeds.
        dialog->reject();
    });
    ASSERT_TRUE(page.OnKillActive());
    EXPECT_EQ(answerer.answered, 1);
    EXPECT_EQ(t.type, SensorType::InternalMinus40);
}

TEST_F(TransmitterPageTest, DoneStoresAndMovesToTheNextTransmitter) {
    Sensor& first = host.add(kSerial, SensorType::InternalMinus40, 80, 0, 0);
    Sensor& second = host.add(kNextSerial, SensorType::InternalMinus40, 80, 0, 1);
    host.current = &first;
    TransmitterPage& page = open();
    page.delaySpin()->setValue(15);
    // Done stores the page, making the next list entry current and asking the host for the first
    // page.
    page.doneButton()->click();
    EXPECT_EQ(first.alarmDelay, 15);
    EXPECT_EQ(host.current, &second);
    EXPECT_EQ(host.firstPageShown, 1);
    EXPECT_TRUE(page.OnKillActive());  // the sheet leaving the page keeps the next one
    EXPECT_EQ(host.current, &second);

    // Reopening loads the new current transmitter.
    page.OnSetActive();
    EXPECT_EQ(page.transmitter(), &second);
    // Done on the last entry wraps round to the first.
    page.doneButton()->click();
    EXPECT_EQ(host.current, &first);  // after the last one, the first
    EXPECT_EQ(host.firstPageShown, 2);

    // A refused store stays on the page.
    page.OnSetActive();
    // A cleared description makes Done's store fail. The current transmitter and the page count
    // stay as they were.
    page.descriptionEdit()->clear();
    page.doneButton()->click();
    EXPECT_EQ(host.current, &first);
    EXPECT_EQ(host.firstPageShown, 2);
}

TEST_F(TransmitterPageTest, WithoutATransmitterThePageIsDisabledAndLetsGo) {
    TransmitterPage& page = open();
    EXPECT_FALSE(page.isEnabled());
    EXPECT_EQ(page.transmitter(), nullptr);
    // With no transmitter, leaving is allowed, so the sheet can move on.
    EXPECT_TRUE(page.OnKillActive());
}

TEST_F(TransmitterPageTest, TheBandsAndButtonsExplainThemselves) {
    host.add(kSerial, SensorType::InternalMinus40, 80, 0, 0);
    TransmitterPage& page = open();
    const struct {
        QPoint at;
        int tip;
    } bands[] = {{page.aboveBand().center(), str::AboveHighBandTip},
                 {page.betweenBand().center(), str::DragLimitsTip},
                 {page.belowBand().center(), str::BelowLowBandTip}};
    for (const auto& band : bands) {
        // A tooltip help event carries both the local and the global position. Each band answers
        // with its own string.
        QHelpEvent help(QEvent::ToolTip, band.at, page.mapToGlobal(band.at));
        QApplication::sendEvent(&page, &help);
        EXPECT_EQ(QToolTip::text().toStdString(), loadString(band.tip)) << band.tip;
        // Hides the tip so the next band's text is read fresh.
        QToolTip::hideText();
    }
    EXPECT_EQ(page.presetRadio(AlarmPreset::Frozen)->toolTip().toStdString(),
              loadString(str::FrozenPresetTip));
    EXPECT_EQ(page.presetRadio(AlarmPreset::None)->toolTip().toStdString(),
              loadString(str::NoAlarmsPresetTip));
    EXPECT_EQ(page.delaySpin()->toolTip().toStdString(), loadString(str::AlarmDelayTip));
    EXPECT_EQ(page.criticalCheck()->toolTip().toStdString(), loadString(str::CriticalAlarmTip));
    EXPECT_EQ(page.doneButton()->toolTip().toStdString(), loadString(str::TransmitterDoneTip));
}

TEST_F(TransmitterPageTest, TheKeyboardReachesEveryFieldInOrder) {
    host.add(kHandAddedSerial, SensorType::InternalMinus40, 80, 0, 0);
    TransmitterPage& page = open();
    const QWidget* expected[] = {
        page.highEdit(),    page.lowEdit(),         page.presetRadio(AlarmPreset::Frozen),
        page.delaySpin(),   page.descriptionEdit(), page.changeButton(),
        page.channelSpin(), page.criticalCheck(),   page.zoneRadio(0),
        page.doneButton()};
    // Tab from the high limit on: the locked serial parts are skipped, and each radio
    // group is entered at its first button (the arrow keys move within it).
    page.activateWindow();
    // Tab moves focus only in an active window, so the test waits for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.highEdit()->setFocus();
    for (const QWidget* next : expected) {
        QWidget* focused = QApplication::focusWidget();
        // A spin box takes the keys in its own line edit.
        if (focused != nullptr && focused->parentWidget() != nullptr &&
            qobject_cast<QSpinBox*>(focused->parentWidget()) != nullptr)
            focused = focused->parentWidget();
        EXPECT_EQ(focused, next) << (focused ? focused->objectName().toStdString() : "none")
                                 << " instead of " << next->objectName().toStdString();
        // Tab goes to the widget that really has focus, which for a spin box is its inner line
        // edit.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Every label with an '&' mnemonic must have a buddy that receives the focus.
    for (QLabel* label : page.findChildren<QLabel*>()) {
        if (label->text().contains('&')) {
            EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
        }
    }
}

TEST(TransmitterTypeDialog, OffersTheSixteenTypesWithInternalFirstChosen) {
    TransmitterTypeDialog dialog;
    EXPECT_EQ(dialog.windowTitle().toStdString(), loadString(str::TransmitterTypeTitle));
    // The dialog opens with type 1 chosen. The cases check four of the radios' texts, and clicking
    // any one of them makes chosenType follow it.
    EXPECT_EQ(dialog.chosenType(), 1);
    const struct {
        int type;
        const char* text;
    } cases[] = {{0, "&Not Used"},
                 {3, "&Low (-40 to +50) or Air (-40 to +50)"},
                 {14, "Door Open/Close"},
                 {15, "PT100"}};
    for (const auto& c : cases) {
        EXPECT_EQ(dialog.radio(c.type)->text().toStdString(), c.text);
        dialog.radio(c.type)->click();
        EXPECT_EQ(dialog.chosenType(), c.type);
    }
}

}  // namespace
}  // namespace vantor::test
