/*
 * Tests the setup save/restore page offscreen. They check which file filter and test-file path
 * each unit type gets, a setup saved on one collection unit and restored onto another, test-mode
 * restoring, cancelled or failing files, and the password and done buttons. ChosenFile replaces
 * setupFileChooser() for its lifetime, so button clicks get a fixed path without a dialog, and it
 * records what was asked. SetupFileActions ties a page to a unit, its sensor list and a
 * RecordingUser, with one callback run before saving and one after restoring. The tests count
 * those callbacks and read the user's messages to see which path each step took.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "base/User.h"
#include "model/Logger.h"
#include "model/SetupFile.h"
#include "sensors/Sensor.h"
#include "sensors/SensorGroup.h"
#include "setup/SaveRestorePage.h"

namespace vantor {
namespace {

// Answers the file dialogs with one path, and counts them; puts the real ones back.
class ChosenFile {
public:
    // The lambda captures this, so the object must outlive every call made through
    // setupFileChooser(); the destructor puts the default back before the object goes. An empty
    // path is how the tests model a cancelled dialog.
    explicit ChosenFile(QString path) {
        setupFileChooser() = [this, path](QWidget*, const QString& filter, bool forSaving) {
            ++asked;
            lastFilter = filter;
            lastForSaving = forSaving;
            return path;
        };
    }
    // Because the default comes back here, a ChosenFile declared in an inner block, as in the
    // cancel test, stops answering at the end of that block.
    ~ChosenFile() { setupFileChooser() = defaultSetupFileChooser(); }
    int asked = 0;
    QString lastFilter;
    bool lastForSaving = false;
};

// A collection unit with its own identity and way of being reached.
void makeCollectionUnit(Logger& unit, int serial, ConnectionKind connection) {
    unit.unitType = UnitType::CollectionUnit;
    unit.serialNumber = serial;
    unit.connection = connection;
}

// Each case sets only the type and serial prefix on an otherwise default Logger. For XB the prefix
// alone picks the file: 100 gives test.sxb and 101 gives testPT100.sxb. CollectionUnit and LivePC
// share the .scu kind.
TEST(SaveRestorePageTest, FileKindFollowsTheUnit) {
    struct Case {
        UnitType type;
        int serialPrefix;
        const char* filter;
        const char* testFile;
    };
    const Case cases[] = {
        {UnitType::CollectionUnit, 0, "SetUp Files (*.scu)", "test.scu"},
        {UnitType::LivePC, 0, "SetUp Files (*.scu)", "test.scu"},
        {UnitType::XC, 120, "SetUp Files (*.sxc)", "test.sxc"},
        {UnitType::XB, 100, "SetUp Files (*.sxb)", "test.sxb"},
        {UnitType::XB, 101, "SetUp Files (*.sxb)", "testPT100.sxb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.testFile);
        Logger unit;
        unit.unitType = c.type;
        unit.serialPrefix = c.serialPrefix;
        // Default actions and no parent are enough here, since only the filter and the test path
        // are checked.
        SaveRestorePage page(unit, false, "/prog", {}, nullptr);
        EXPECT_EQ(page.fileFilter().toStdString(), c.filter);
        EXPECT_EQ(TestSetupFilePath("/prog", unit), std::string("/prog/") + c.testFile);
    }
}

// Saves a collection unit with serial 1234 on a modem and one sensor, then restores the file onto
// a unit with serial 5678 on radio. The restored unit takes the project name and the sensor but
// keeps its own serial, connection and type.
TEST(SaveRestorePageTest, SavedSetupRestoresOntoAnotherUnitKeepingItsIdentity) {
    QTemporaryDir dir;
    const QString path = dir.filePath("kitchen.scu");
    RecordingUser user;

    Logger first;
    makeCollectionUnit(first, 1234, ConnectionKind::Modem);
    SensorGroup firstList;
    auto sensor = std::make_unique<Sensor>();
    sensor->serialNumber = 0x0E010203;
    sensor->channelNumber = 0;
    sensor->name = "Freezer";
    firstList.Add(std::move(sensor));
    int writtenBack = 0;
    SaveRestorePage firstPage(first, false, dir.path().toStdString(),
                              SetupFileActions(first, firstList, user,
                                               [&] {
                                                   ++writtenBack;
                                                   first.projectName = "Kitchen";
                                                   first.BuildChannels(firstList);
                                               },
                                               {}),
                              nullptr);
    // The same ChosenFile answers both the save and the later restore, so both pages use
    // kitchen.scu in the temporary folder.
    ChosenFile chosen(path);
    firstPage.saveButton()->click();
    EXPECT_EQ(chosen.asked, 1);
    EXPECT_TRUE(chosen.lastForSaving);
    EXPECT_EQ(chosen.lastFilter, "SetUp Files (*.scu)");
    EXPECT_EQ(writtenBack, 1);  // the sheet's values reach the unit before it is saved

    Logger second;
    makeCollectionUnit(second, 5678, ConnectionKind::Radio);
    SensorGroup secondList;
    int reloaded = 0;
    SaveRestorePage secondPage(second, false, dir.path().toStdString(),
                               SetupFileActions(second, secondList, user, {}, [&] { ++reloaded; }),
                               nullptr);
    secondPage.restoreButton()->click();
    EXPECT_FALSE(chosen.lastForSaving);
    EXPECT_EQ(reloaded, 1);
    EXPECT_EQ(second.projectName, "Kitchen");
    EXPECT_EQ(second.serialNumber, 5678);
    EXPECT_EQ(second.connection, ConnectionKind::Radio);
    EXPECT_EQ(second.unitType, UnitType::CollectionUnit);
    ASSERT_EQ(secondList.size(), 1u);
    EXPECT_EQ(secondList.at(0).name, "Freezer");
    // The restored sensor points at the unit it was restored onto, not at the first unit.
    EXPECT_EQ(secondList.at(0).unit, &second);
    EXPECT_TRUE(user.messages.empty());
}

// In test mode the page restores test.scu from its own folder. The chooser, set to a different
// file, must not be asked at all.
TEST(SaveRestorePageTest, TestModeRestoresItsOwnFileWithoutAsking) {
    QTemporaryDir dir;
    RecordingUser user;
    Logger saved;
    makeCollectionUnit(saved, 1, ConnectionKind::Cable);
    saved.operatorName = "Tester";
    SensorGroup list;
    ASSERT_TRUE(SaveSetupFile(dir.filePath("test.scu").toStdString(), saved, list, user));

    Logger unit;
    makeCollectionUnit(unit, 2, ConnectionKind::Cable);
    SaveRestorePage page(unit, true, dir.path().toStdString(),
                         SetupFileActions(unit, list, user, {}, {}), nullptr);
    ChosenFile chosen(dir.filePath("other.scu"));
    EXPECT_TRUE(page.restoreSetup());
    EXPECT_EQ(chosen.asked, 0);
    EXPECT_EQ(unit.operatorName, "Tester");
}

// One page meets a cancelled dialog for restore and save, a missing file to restore, and a save
// into a folder that does not exist. None may run the reload callback or change the project name.
// Only the last two give messages, in that order, so a cancel is silent.
TEST(SaveRestorePageTest, CancelledOrFailedFileLeavesTheUnitAlone) {
    QTemporaryDir dir;
    RecordingUser user;
    Logger unit;
    makeCollectionUnit(unit, 7, ConnectionKind::Cable);
    unit.projectName = "Before";
    SensorGroup list;
    int reloaded = 0;
    SaveRestorePage page(unit, false, dir.path().toStdString(),
                         SetupFileActions(unit, list, user, {}, [&] { ++reloaded; }), nullptr);
    {
        ChosenFile cancelled{QString()};
        EXPECT_FALSE(page.restoreSetup());
        EXPECT_FALSE(page.saveSetup());
    }
    {
        ChosenFile missing(dir.filePath("missing.scu"));
        EXPECT_FALSE(page.restoreSetup());
    }
    {
        ChosenFile unwritable(dir.filePath("no-such-folder/x.scu"));
        EXPECT_FALSE(page.saveSetup());
    }
    EXPECT_EQ(reloaded, 0);
    EXPECT_EQ(unit.projectName, "Before");
    ASSERT_EQ(user.messages.size(), 2u);
    // rfind from position 0 matches only at the start, so this checks that each message begins
    // with the given words.
    EXPECT_EQ(user.messages[0].rfind("Cannot open file", 0), 0u);
    EXPECT_EQ(user.messages[1].rfind("Cannot save file", 0), 0u);
}

// Uses a bare SaveRestoreActions with only these two callbacks set, and an empty program folder.
TEST(SaveRestorePageTest, PasswordAndDoneRunTheirActions) {
    Logger unit;
    makeCollectionUnit(unit, 7, ConnectionKind::Cable);
    int password = 0;
    int done = 0;
    SaveRestoreActions actions;
    actions.setPassword = [&] { ++password; };
    actions.done = [&] { ++done; };
    SaveRestorePage page(unit, false, "", actions, nullptr);
    page.passwordButton()->click();
    page.doneButton()->click();
    EXPECT_EQ(password, 1);
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace vantor
