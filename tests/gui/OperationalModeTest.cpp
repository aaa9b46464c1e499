// The "Operational Mode" dialog: the delays' ranges, and the command on its key
// storing the run's values where decoding and conversations take them from.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest/QTest>

#include "app/AppCommands.h"
#include "app/TestRecorderWindow.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/User.h"
#include "gui/GuiFixture.h"
#include "model/Logger.h"
#include "sensors/SensorContext.h"
#include "sensors/UnitType.h"
#include "setup/CollectionUnitsDialog.h"
#include "setup/OperationalModeDialog.h"

namespace vantor::test {
namespace {

// Each case fills both delay edits and calls accept(); an accepted pair hides the dialog with no
// message, a refused one keeps it visible with exactly one out-of-range message giving that edit's
// range. From the cases, the EEPROM delay takes 5 to 50 and the TX delay 1 to 6; an empty or
// non-numeric EEPROM entry is refused with the EEPROM range.
TEST(OperationalModeDialog, DelaysOutsideTheirRangesAreRefusedAndTheDialogStays) {
    struct Case {
        const char* eeprom;
        const char* tx;
        bool accepted;
        int refusedMin;  // the range told when refused
        int refusedMax;
    };
    const Case cases[] = {
        {"5", "1", true, 0, 0},    {"50", "6", true, 0, 0},  {"4", "2", false, 5, 50},
        {"51", "2", false, 5, 50}, {"15", "0", false, 1, 6}, {"15", "7", false, 1, 6},
        {"", "2", false, 5, 50},   {"x", "2", false, 5, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.eeprom) + "/" + c.tx);
        // A fresh user and dialog for each case, so messages from one case cannot be counted in
        // the next.
        RecordingUser user;
        // The dialog starts from a default-built mode, so only the two edits set here decide the
        // outcome.
        OperationalModeDialog dialog(nullptr, {}, user);
        dialog.show();
        dialog.findChild<QLineEdit*>(QStringLiteral("eepromDelay"))->setText(c.eeprom);
        dialog.findChild<QLineEdit*>(QStringLiteral("txDelay"))->setText(c.tx);
        // accept() is called directly; the checks that follow expect it to validate and, on a
        // refusal, return with the dialog still open and its result not Accepted.
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(user.messages.empty());
        } else {
            // ASSERT so that messages[0] is only read when exactly one message was recorded.
            ASSERT_EQ(user.messages.size(), 1u);
            // The expected text comes from formatString with the same string id and range, so the
            // test does not hang on the table's wording.
            EXPECT_EQ(user.messages[0],
                      formatString(str::IntegerOutOfRange, {c.refusedMin, c.refusedMax}));
        }
    }
}

// The mode passed in must come back unchanged from mode() and show in the radio buttons; then each
// filter button, clicked in turn, must be read back as its filter.
TEST(OperationalModeDialog, ShowsAndGivesBackTheFourValues) {
    RecordingUser user;
    // A test mode of 1 should check the testMode button and OriginalOnly the originalOnly button,
    // as asserted below.
    const OperationalMode start{1, RepeaterFilter::OriginalOnly, 20, 3};
    OperationalModeDialog dialog(nullptr, start, user);
    EXPECT_EQ(dialog.mode(), start);
    EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("testMode"))->isChecked());
    EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("originalOnly"))->isChecked());
    // The choices are in the order of the decoding's filter.
    const struct {
        const char* name;
        RepeaterFilter filter;
    } choices[] = {{"allRepeats", RepeaterFilter::AllRepeatsAndOriginal},
                   {"firstRepeat", RepeaterFilter::FirstRepeatOnly},
                   {"repeatsOnly", RepeaterFilter::RepeatsOnly},
                   {"originalOnly", RepeaterFilter::OriginalOnly}};
    for (const auto& choice : choices) {
        // click() goes through the button's own handling, so the checked state changes as a user's
        // click would change it before mode() is read.
        dialog.findChild<QRadioButton*>(QString::fromLatin1(choice.name))->click();
        EXPECT_EQ(dialog.mode().repeaterFilter, choice.filter) << choice.name;
    }
}

// Runs against the main window and app that GuiFixture builds; the command is reached through the
// frame's action or RunOperationalModeCommand.
class OperationalModeCommandTest : public GuiFixture {};

TEST_F(OperationalModeCommandTest, KeyOpensTheDialogAndOkSetsTheRunsValues) {
    // The action is looked up by object name, so renaming it in the frame stops the test at the
    // ASSERT below.
    QAction* key = frame->findChild<QAction*>(QStringLiteral("operationalMode"));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T));
    // Picks test mode and the RepeatsOnly filter, types delays 30 and 4, and accepts.
    ModalAnswerer answerer([](QWidget* modal) {
        auto* dialog = qobject_cast<OperationalModeDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QRadioButton*>(QStringLiteral("testMode"))->click();
        dialog->findChild<QRadioButton*>(QStringLiteral("repeatsOnly"))->click();
        dialog->findChild<QLineEdit*>(QStringLiteral("eepromDelay"))->setText("30");
        dialog->findChild<QLineEdit*>(QStringLiteral("txDelay"))->setText("4");
        dialog->accept();
    });
    // trigger() returns only after the modal dialog was answered, as answered being 1 shows, so
    // the checks below see the stored values.
    key->trigger();
    EXPECT_EQ(answerer.answered, 1);
    // One accept must reach every holder of the run's values: the app's getters, the sensor
    // context decoding reads, the communication settings and the saved delays.
    EXPECT_EQ(app.testMode(), 1);
    EXPECT_EQ(app.repeaterFilter(), RepeaterFilter::RepeatsOnly);
    EXPECT_EQ(sensorContext().testMode, 1);
    EXPECT_EQ(sensorContext().repeaterFilter, RepeaterFilter::RepeatsOnly);
    EXPECT_EQ(app.commSettings().testMode, 1);
    EXPECT_EQ(app.settings.eepromDelay, 30);
    EXPECT_EQ(app.settings.txpromDelay, 4);

    // Cancel changes nothing.
    ModalAnswerer cancel([](QWidget* modal) {
        auto* dialog = qobject_cast<OperationalModeDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QRadioButton*>(QStringLiteral("standardMode"))->click();
        dialog->reject();
    });
    // Runs the command through the free function; after reject() the test mode stays 1 even though
    // standardMode was clicked.
    RunOperationalModeCommand(*frame);
    EXPECT_EQ(app.testMode(), 1);
    // Leaves the app in standard mode with all repeats once the test ends.
    app.setOperationalMode(0, RepeaterFilter::AllRepeatsAndOriginal);
}

// "Test CU/Rep" asks for the temporary unit's connection; cancelling it opens no
// test window and leaves the dialog open.
TEST_F(OperationalModeCommandTest, TestCuRepAsksForTheConnectionFirst) {
    // connectionAsked records that the collection units dialog opened; backToTheDialog that the
    // mode dialog showed again after it.
    bool connectionAsked = false;
    bool backToTheDialog = false;
    ModalAnswerer answerer([&](QWidget* modal) {
        // The mode dialog is met twice: first Test CU/Rep is pressed, then, once the connection
        // was asked, it is rejected to end the command.
        if (auto* mode = qobject_cast<OperationalModeDialog*>(modal)) {
            if (connectionAsked) {
                backToTheDialog = true;
                mode->reject();
                return;
            }
            // Clicked from a timer of its own: the answerer's does not fire while its
            // slot runs the dialog the click opens.
            QPushButton* test = mode->findChild<QPushButton*>(QStringLiteral("testCuRep"));
            // The button is the timer's context object, so the queued click is dropped if the
            // button is destroyed before it runs.
            QTimer::singleShot(0, test, [test] { test->click(); });
        } else if (auto* units = qobject_cast<CollectionUnitsDialog*>(modal)) {
            connectionAsked = true;
            // Rejecting the connection dialog is the cancel whose effect is checked below.
            units->reject();
        }
    });
    RunOperationalModeCommand(*frame);
    EXPECT_TRUE(connectionAsked);
    EXPECT_TRUE(backToTheDialog);
    // A null from findChild means no QDialog named TestRecorderWindow is under the frame after the
    // cancel.
    EXPECT_EQ(frame->findChild<QDialog*>(QStringLiteral("TestRecorderWindow")), nullptr);
}

class TestCuRepTest : public GuiFixture {
protected:
    // Built with GuiFixture(true) rather than the default the command tests above use.
    TestCuRepTest() : GuiFixture(true) {}
};

// With the connection given, the "Test Recorder" window opens on a temporary
// collection unit with that code; closing it goes back to the dialog.
TEST_F(TestCuRepTest, OpensTheTestRecorderOnTheUnitChosen) {
    int testWindows = 0;
    int testedCode = 0;
    UnitType testedType = UnitType::None;
    bool backToTheDialog = false;
    // Three modals are answered in turn: the mode dialog, whose Test CU/Rep is clicked from a
    // queued timer; the collection units dialog, given serial number 4321 and accepted; and the
    // test recorder window, whose unit is read before it is closed. The mode dialog then shows
    // again and is rejected.
    ModalAnswerer answerer([&](QWidget* modal) {
        if (auto* mode = qobject_cast<OperationalModeDialog*>(modal)) {
            // A test window already seen marks the mode dialog's second showing.
            if (testWindows > 0) {
                backToTheDialog = true;
                mode->reject();
                return;
            }
            QPushButton* test = mode->findChild<QPushButton*>(QStringLiteral("testCuRep"));
            QTimer::singleShot(0, test, [test] { test->click(); });
        } else if (auto* units = qobject_cast<CollectionUnitsDialog*>(modal)) {
            units->findChild<QSpinBox*>(QStringLiteral("serialNumber"))->setValue(4321);
            units->accept();
        } else if (auto* window = qobject_cast<TestRecorderWindow*>(modal)) {
            ++testWindows;
            // The unit is read before close(), while the window is still open.
            testedCode = window->unit().serialNumber;
            testedType = window->unit().unitType;
            window->close();
        }
    });
    RunOperationalModeCommand(*frame);
    EXPECT_EQ(testWindows, 1);
    EXPECT_EQ(testedCode, 4321);
    // The temporary unit is a collection unit whose serial number is the one typed in.
    EXPECT_EQ(testedType, UnitType::CollectionUnit);
    EXPECT_TRUE(backToTheDialog);
}

}  // namespace
}  // namespace vantor::test
