// The "Collection Units" dialog offscreen: OK's refusal of old units, the refusal to
// delete the last unit, adding and updating, what a chosen unit fills in, the
// read-part fields of a read, and EditConnection with the modem question; and
// "Modify &List" from the main window.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <filesystem>
#include <optional>
#include <string>

#include "app/AppCommands.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "gui/GuiFixture.h"
#include "model/Logger.h"
#include "model/LoggerGroup.h"
#include "sensors/UnitType.h"
#include "setup/CollectionUnitsDialog.h"
#include "setup/ModemConnectionDialog.h"
#include "setup/SelectCodeTypeDialog.h"
#include "shell/Settings.h"

namespace vantor::test {
namespace {

// A list of a modem unit 2001 (contacted last) and a cable unit 3001.
class CollectionUnitsDialogTest : public ::testing::Test {
protected:
    // Tests of the collection units dialog. The fixture keeps a LoggerGroup of two units in a
    // temporary directory and builds a CollectionUnitsContext from its own fields: the units, the
    // user, lastContacted, alwaysModem, an optional ReadPart, and a modem question that counts
    // each ask and answers modemAnswer. This lets each test see what the dialog writes back.
    // Controls are found by object name through child(). The modal flows of EditConnection,
    // CodeTypeChooser and the Modify List command are driven by ModalAnswerer. ModifyListTest uses
    // GuiFixture's program and main frame in place of this fixture.
    CollectionUnitsDialogTest() : units(dir.path().toStdString()) {
        units.Update(2001, "Cold store", "0123 456", "", ConnectionKind::Modem, false);
        units.Update(3001, "Kitchen", "", "", ConnectionKind::Cable, false);
    }

    // A null readPart opens the dialog for editing the list; a non-null one opens it for a read
    // and shows the read-part fields.
    CollectionUnitsContext context(ReadPart* readPart = nullptr) {
        return {units, user, lastContacted, alwaysModem, readPart, [this] {
                    ++modemAsked;
                    return modemAnswer;
                }};
    }

    // A missing name is reported as a test failure and the lookup returns null.
    template <typename T>
    static T* child(QWidget& dialog, const char* name) {
        T* found = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    bool listFileWritten() const {
        return std::filesystem::exists(std::filesystem::path(dir.path().toStdString()) /
                                       LoggerGroup::kFileName);
    }

    QTemporaryDir dir;
    LoggerGroup units;
    RecordingUser user{true};
    // Unit 2001 is the first line of the list, so the dialog opens on row 0.
    int lastContacted = 2001;
    int alwaysModem = 0;
    int modemAsked = 0;
    // Answers: use the modem this time, and don't always use it.
    std::optional<ModemChoice> modemAnswer = ModemChoice{true, false};
};

TEST_F(CollectionUnitsDialogTest, OpensOnTheUnitContactedLast) {
    CollectionUnitsDialog dialog(nullptr, context());
    dialog.show();
    auto* list = child<QListWidget>(dialog, "unitList");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->item(0)->text().toStdString(), UnitListLine(*units.Find(2001)));
    EXPECT_EQ(dialog.fields(), (UnitFields{2001, ConnectionKind::Modem, "0123 456", ""}));
    EXPECT_EQ(dialog.changes(), 0);
    // A modem unit shows its phone number, not a port name.
    EXPECT_TRUE(child<QLineEdit>(dialog, "phoneNumber")->isVisible());
    EXPECT_FALSE(child<QLineEdit>(dialog, "portName")->isVisible());

    // Choosing the other unit fills in its values without counting as a change.
    list->setCurrentRow(1);
    EXPECT_EQ(dialog.fields(), (UnitFields{3001, ConnectionKind::Cable, "", ""}));
    EXPECT_EQ(dialog.changes(), 0);
    EXPECT_FALSE(child<QLineEdit>(dialog, "phoneNumber")->isVisible());
    // Switching the unit to an extra port shows the port name field and counts as a connection
    // change rather than a details change.
    child<QRadioButton>(dialog, "byExtraPort")->click();
    EXPECT_TRUE(child<QLineEdit>(dialog, "portName")->isVisible());
    EXPECT_EQ(dialog.changes(), kConnectionChoiceChanged);
}

// The keyboard goes from the list and its buttons to the fields, top to bottom.
TEST_F(CollectionUnitsDialogTest, TabOrderFollowsTheLayout) {
    CollectionUnitsDialog dialog(nullptr, context());
    const QStringList expected{"unitList",    "addUpdateUnit", "deleteUnit", "serialNumber",
                               "byCable",     "byRadio",       "byModem",    "byExtraPort",
                               "phoneNumber", "portName",      "readPart",   "readCount"};
    QStringList seen;
    QWidget* w = dialog.findChild<QWidget*>(QStringLiteral("unitList"));
    // Walks at most 60 steps along the focus chain from the list, noting each expected name the
    // first time it appears; other widgets in the chain are skipped.
    for (int i = 0; w != nullptr && i < 60 && seen.size() < expected.size(); ++i) {
        if (expected.contains(w->objectName()) && !seen.contains(w->objectName()))
            seen.append(w->objectName());
        w = w->nextInFocusChain();
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(CollectionUnitsDialogTest, OkBelowSerialNumber1000IsRefusedAndTheDialogStays) {
    CollectionUnitsDialog dialog(nullptr, context());
    dialog.show();
    // Editing the serial number counts as a details change before anything is accepted.
    child<QSpinBox>(dialog, "serialNumber")->setValue(999);
    EXPECT_EQ(dialog.changes(), kUnitDetailsChanged);
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0], loadString(str::UnitsBefore1000NotRead));
    EXPECT_EQ(units.Find(999), nullptr);

    // The same unit numbered 1000 is taken into the list.
    child<QSpinBox>(dialog, "serialNumber")->setValue(1000);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_NE(units.Find(1000), nullptr);
    EXPECT_TRUE(listFileWritten());
}

TEST_F(CollectionUnitsDialogTest, DeletingTheLastUnitIsRefused) {
    CollectionUnitsDialog dialog(nullptr, context());
    dialog.show();
    auto* list = child<QListWidget>(dialog, "unitList");
    auto* remove = child<QPushButton>(dialog, "deleteUnit");
    // The first delete removes 2001 without any message, leaving only 3001.
    remove->click();  // 2001, the line selected
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(units.Find(2001), nullptr);
    EXPECT_TRUE(user.messages.empty());

    // Deleting the only remaining unit is refused with a message, and the unit stays in the list.
    list->setCurrentRow(0);
    remove->click();
    EXPECT_EQ(list->count(), 1);
    EXPECT_NE(units.Find(3001), nullptr);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0], loadString(str::AtLeastOneUnit));
}

TEST_F(CollectionUnitsDialogTest, AddUpdateAddsANewUnitAndUpdatesAKnownOne) {
    CollectionUnitsDialog dialog(nullptr, context());
    dialog.show();
    auto* list = child<QListWidget>(dialog, "unitList");
    child<QSpinBox>(dialog, "serialNumber")->setValue(4001);
    child<QRadioButton>(dialog, "byExtraPort")->click();
    child<QLineEdit>(dialog, "portName")->setText(QStringLiteral("COM7"));
    // A serial number not yet in the list is added as a new line at the end, selected, and made
    // the unit contacted last.
    child<QPushButton>(dialog, "addUpdateUnit")->click();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(lastContacted, 4001);
    EXPECT_EQ(list->currentRow(), 2);
    // A new unit is named NewCU, and its line ends with the port name.
    EXPECT_EQ(list->item(2)->text().toStdString(), "4001:  NewCU                    COM7");

    // The modem unit moved to the radio keeps its project.
    list->setCurrentRow(0);
    child<QRadioButton>(dialog, "byRadio")->click();
    child<QPushButton>(dialog, "addUpdateUnit")->click();
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(units.Find(2001)->connection, ConnectionKind::Radio);
    EXPECT_EQ(units.Find(2001)->projectName, "Cold store");
    EXPECT_EQ(lastContacted, 2001);
}

TEST_F(CollectionUnitsDialogTest, ReadPartCountIsOfferedForAReadWhenTicked) {
    ReadPart part{false, 250};
    CollectionUnitsDialog forRead(nullptr, context(&part));
    forRead.show();
    auto* box = child<QCheckBox>(forRead, "readPart");
    auto* count = child<QSpinBox>(forRead, "readCount");
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(count->isVisible());
    box->click();
    EXPECT_TRUE(count->isVisible());
    // The count starts from the ReadPart passed in and ranges from 1 to 99999.
    EXPECT_EQ(count->value(), 250);
    EXPECT_EQ(count->maximum(), 99999);
    EXPECT_EQ(count->minimum(), 1);
    count->setValue(40);
    child<QListWidget>(forRead, "unitList")->setCurrentRow(1);  // the cable unit: no question
    forRead.accept();
    EXPECT_EQ(forRead.result(), QDialog::Accepted);
    // Accepting writes the tick and the count back into the ReadPart.
    EXPECT_TRUE(part.only);
    EXPECT_EQ(part.readings, 40);

    CollectionUnitsDialog forList(nullptr, context());
    forList.show();
    EXPECT_FALSE(child<QCheckBox>(forList, "readPart")->isVisible());
    EXPECT_FALSE(child<QSpinBox>(forList, "readCount")->isVisible());
}

// EditConnection on the modem unit contacted last, left as it is: the modem question
// decides this contact, and the list keeps the modem.
TEST_F(CollectionUnitsDialogTest, EditConnectionAsksAboutTheModemAndStoresTheContact) {
    struct Case {
        ModemChoice answer;
        ConnectionKind expected;
        int alwaysAfter;
    };
    // useModem decides this contact's connection, and alwaysModem true sets the stored flag to 1.
    const Case cases[] = {
        {{true, false}, ConnectionKind::Modem, 0},
        {{false, false}, ConnectionKind::Cable, 0},
        {{true, true}, ConnectionKind::Modem, 1},
    };
    for (const Case& c : cases) {
        modemAnswer = c.answer;
        modemAsked = 0;
        alwaysModem = 0;
        lastContacted = 2001;
        Logger unit;
        unit.unitType = UnitType::CollectionUnit;
        unit.connection = ConnectionKind::Unknown;
        ModalAnswerer answerer([](QWidget* modal) {
            auto* dialog = qobject_cast<CollectionUnitsDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // The modem unit is shown on the cable until the question is answered.
            EXPECT_EQ(dialog->fields().connection, ConnectionKind::Cable);
            dialog->accept();
        });
        // The unit starts with an unknown connection. After the dialog is accepted, the modem
        // question is asked once, and the serial number and phone come from the listed unit.
        ASSERT_TRUE(EditConnection(nullptr, unit, context()));
        EXPECT_EQ(modemAsked, 1);
        EXPECT_EQ(unit.serialNumber, 2001);
        EXPECT_EQ(unit.unitPhone, "0123 456");
        EXPECT_EQ(unit.connection, c.expected);
        EXPECT_EQ(alwaysModem, c.alwaysAfter);
        // The answer applies to this contact only; the unit in the list stays on the modem.
        EXPECT_EQ(units.Find(2001)->connection, ConnectionKind::Modem);
    }
}

TEST_F(CollectionUnitsDialogTest, ModemAndCodeTypeDialogsGiveTheirChoice) {
    ModemConnectionDialog modem;
    // The modem dialog starts with use-modem chosen.
    EXPECT_EQ(modem.choice().useModem, true);
    modem.findChild<QRadioButton*>(QStringLiteral("cableThisTime"))->click();
    modem.findChild<QCheckBox*>(QStringLiteral("alwaysModem"))->click();
    EXPECT_FALSE(modem.choice().useModem);
    EXPECT_TRUE(modem.choice().alwaysModem);

    for (CuModel model : {CuModel::Standard, CuModel::Series100}) {
        SelectCodeTypeDialog dialog(nullptr, model);
        EXPECT_EQ(dialog.model(), model);
    }
    SelectCodeTypeDialog dialog(nullptr, CuModel::Standard);
    dialog.findChild<QRadioButton*>(QStringLiteral("highPrecisionCode"))->click();
    EXPECT_EQ(dialog.model(), CuModel::Series100);

    ModalAnswerer cancel([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    // Rejecting the code type dialog makes the chooser return no model.
    EXPECT_FALSE(CodeTypeChooser(nullptr)(CuModel::Series100).has_value());
}

class ModifyListTest : public GuiFixture {
protected:
    ModifyListTest() : GuiFixture(true) {
        app.units.Update(2001, "Cold store", "", "", ConnectionKind::Cable, false);
        app.settings.serialNumber = 2001;
    }
};

TEST_F(ModifyListTest, EnabledForCollectionUnitsWithoutAutomaticReadingAndSavesTheList) {
    QAction* modify = frame->action(QStringLiteral("Modify List"));
    ASSERT_NE(modify, nullptr);
    struct Case {
        int types;
        int autoRead;
        bool enabled;
    };
    // Only the collection unit type with automatic reading off enables the command.
    const Case cases[] = {
        {unitTypeSet({UnitType::CollectionUnit}), 0, true},
        {unitTypeSet({UnitType::XB, UnitType::XC}), 0, false},
        {unitTypeSet({UnitType::CollectionUnit}), 1, false},
    };
    for (const Case& c : cases) {
        app.settings.recorderTypes = c.types;
        app.settings.autoReadEnabled = c.autoRead;
        frame->refreshCommands();
        EXPECT_EQ(modify->isEnabled(), c.enabled) << c.types << " " << c.autoRead;
    }

    {
        ModalAnswerer answerer([](QWidget* modal) {
            auto* dialog = qobject_cast<CollectionUnitsDialog*>(modal);
            // Other modal windows may reach the answerer; it acts only on the units dialog.
            if (dialog == nullptr) return;
            dialog->findChild<QSpinBox*>(QStringLiteral("serialNumber"))->setValue(5005);
            dialog->findChild<QPushButton*>(QStringLiteral("addUpdateUnit"))->click();
            dialog->reject();
        });
        // Unit 5005 is added and the dialog is cancelled; the checks after this block show the
        // list file still unwritten.
        RunModifyListCommand(*frame);
        EXPECT_EQ(answerer.answered, 1);
    }
    // Cancel keeps the list file as it was.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.path().toStdString()) /
                                         LoggerGroup::kFileName));

    ModalAnswerer ok([](QWidget* modal) {
        auto* dialog = qobject_cast<CollectionUnitsDialog*>(modal);
        if (dialog != nullptr) dialog->accept();
    });
    // The add made during the cancelled run is still in the program's list, so accepting this time
    // saves 5005 together with 2001.
    RunModifyListCommand(*frame);
    LoggerGroup saved(dir.path().toStdString());
    saved.Load();
    EXPECT_NE(saved.Find(5005), nullptr);
    EXPECT_NE(saved.Find(2001), nullptr);
}

}  // namespace
}  // namespace vantor::test
