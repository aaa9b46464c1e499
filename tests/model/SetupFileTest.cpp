/*
 * Tests saving a unit's set-up to a file and restoring it onto a unit and its transmitter list.
 * Each test builds a Logger and SensorGroup with the helpers below and saves them with
 * SaveSetupFile. It then either restores them with RestoreSetupFile or reads the bytes back
 * through ArchiveReader to check the layout. RecordingUser captures what the user is told, so
 * tests can require silence on success and exactly one message on failure. The fixture resets the
 * shared sensor context before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "archive/ArchiveReader.h"
#include "base/User.h"
#include "model/Logger.h"
#include "model/SetupFile.h"
#include "sensors/SensorContext.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

// Builds one free-standing transmitter of a fixed type; a channel of -1 is used below for a
// transmitter that stays in the list but sits on no channel of the unit.
std::unique_ptr<Sensor> transmitter(std::uint32_t serial, int channel, const std::string& name) {
    auto s = std::make_unique<Sensor>();
    s->serialNumber = serial;
    s->channelNumber = channel;
    s->name = name;
    s->type = SensorType::InternalMinus40;
    return s;
}

// The unit a set-up was saved from: collection unit 12-34 on a cable, every 5 minutes,
// with two of the three transmitters of its list on channels.
void savedUnit(Logger& unit, SensorGroup& list) {
    unit.unitType = UnitType::CollectionUnit;
    unit.serialNumber = 1234;
    unit.serialPrefix = 3;
    unit.cuModel = CuModel::Standard;
    unit.connection = ConnectionKind::Cable;
    unit.interval = 300;
    unit.projectName = "Cold store";
    unit.callMode = 1;
    unit.callHour = 6;
    unit.printHours = 48;
    unit.printoutOption = 1;
    // The Adds must come before BuildChannels, which builds the unit's channels from the list as
    // it stands; Spare, on channel -1, is in the list but not among the channels, as the restore
    // test checks.
    list.Add(transmitter(Sensor::PackSerial(20, 11, 3, 0), 0, "Chiller"));
    list.Add(transmitter(Sensor::PackSerial(20, 11, 4, 0), 1, "Freezer"));
    list.Add(transmitter(Sensor::PackSerial(20, 11, 5, 0), -1, "Spare"));
    unit.BuildChannels(list);
}

// Another unit, 100-series, reached by modem, with settings of its own.
void otherUnit(Logger& unit, SensorGroup& list) {
    unit.unitType = UnitType::CollectionUnit;
    unit.serialNumber = 4321;
    unit.serialPrefix = 9;
    unit.cuModel = CuModel::Series100;
    unit.connection = ConnectionKind::Modem;
    unit.interval = 60;
    unit.projectName = "Dairy";
    unit.printHours = 2;
    unit.printoutOption = 0;
    list.Add(transmitter(Sensor::PackSerial(20, 12, 7, 0), 0, "Milk"));
    unit.BuildChannels(list);
}

// Called below with a Logger as well as a SensorGroup, so names(unit) lists the unit's channel
// sensors and names(list) the whole transmitter list.
std::vector<std::string> names(const SensorGroup& list) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(list.at(i).name);
    return out;
}

class SetupFileTest : public ::testing::Test {
protected:
    // sensorContext() is state shared beyond one fixture, so it is cleared on both sides and no
    // test sees what another left there.
    void SetUp() override { sensorContext().reset(); }
    void TearDown() override { sensorContext().reset(); }

    // The default name carries the scu extension that SetupFileExtension gives a collection unit.
    std::string path(const std::string& name = "site.scu") const { return (temp_ / name).string(); }

    test::TempFolder temp_;
};

TEST_F(SetupFileTest, TheFileKindFollowsTheUnit) {
    // Of the four types checked, XB and XC get extensions of their own, while LivePC shares scu
    // with the collection unit.
    EXPECT_EQ(SetupFileExtension(UnitType::XB), "sxb");
    EXPECT_EQ(SetupFileExtension(UnitType::XC), "sxc");
    EXPECT_EQ(SetupFileExtension(UnitType::CollectionUnit), "scu");
    EXPECT_EQ(SetupFileExtension(UnitType::LivePC), "scu");
}

// A set-up restored onto another unit brings its settings and transmitters, but the
// unit stays the unit it is.
TEST_F(SetupFileTest, RestoredOntoAnotherUnitItKeepsItsIdentity) {
    Logger saved;
    SensorGroup savedList;
    savedUnit(saved, savedList);
    RecordingUser user;
    // The save must succeed silently before the restore is worth testing.
    ASSERT_TRUE(SaveSetupFile(path(), saved, savedList, user));
    EXPECT_TRUE(user.messages.empty());

    Logger unit;
    SensorGroup list;
    // The target starts as a different unit with different settings, so every value that changes
    // must have come from the file.
    otherUnit(unit, list);
    // On failure the captured messages are printed, showing why the restore refused.
    ASSERT_TRUE(RestoreSetupFile(path(), unit, list, user))
        << ::testing::PrintToString(user.messages);
    EXPECT_TRUE(user.messages.empty());

    // Every setting below comes from the file: 300, not the target's 60, and so on.
    EXPECT_EQ(unit.interval, 300);
    EXPECT_EQ(unit.projectName, "Cold store");
    EXPECT_EQ(unit.callMode, 1);
    EXPECT_EQ(unit.callHour, 6);
    EXPECT_EQ(unit.printHours, 48);
    EXPECT_EQ(unit.printoutOption, 1);
    // Only Chiller and Freezer had channels when saved, so the unit's restored channels are those
    // two, and Milk is gone.
    EXPECT_EQ(names(unit), (std::vector<std::string>{"Chiller", "Freezer"}));
    // Kept from the unit restored onto.
    EXPECT_EQ(unit.unitType, UnitType::CollectionUnit);
    // Serial, prefix, model and connection are identity, not settings, so they stay 4321, 9,
    // Series100 and Modem.
    EXPECT_EQ(unit.serialNumber, 4321);
    EXPECT_EQ(unit.serialPrefix, 9);
    EXPECT_EQ(unit.cuModel, CuModel::Series100);
    EXPECT_EQ(unit.connection, ConnectionKind::Modem);

    // The list is replaced whole: all three saved transmitters, Spare included, and no Milk.
    EXPECT_EQ(names(list), (std::vector<std::string>{"Chiller", "Freezer", "Spare"}));
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Each restored sensor points at the unit it was restored onto, not the one it was saved
        // from, and keeps its saved channel, -1 for Spare.
        EXPECT_EQ(list.at(i).unit, &unit) << i;
        EXPECT_EQ(list.at(i).channelNumber, savedList.at(i).channelNumber) << i;
    }
}

// The file is the unit record, the two words and the transmitter list, in that order
// and nothing after; an XB recorder's file has no transmitter list.
TEST_F(SetupFileTest, TheFileHoldsTheRecordTheWordsAndTheList) {
    // XB is included because its file ends after the two words, with no list.
    for (const UnitType type : {UnitType::CollectionUnit, UnitType::LivePC, UnitType::XB}) {
        SCOPED_TRACE(static_cast<int>(type));
        Logger saved;
        SensorGroup savedList;
        savedUnit(saved, savedList);
        saved.unitType = type;
        // Distinct word values let the test tell the two words apart and check their order.
        saved.printHours = 0x1234;
        saved.printoutOption = 0x0102;
        RecordingUser user;
        ASSERT_TRUE(SaveSetupFile(path(), saved, savedList, user));

        std::ifstream in(path(), std::ios::binary);
        ArchiveReader archive(in);
        Logger read;
        // Reading the record through the archive consumes exactly the unit record, so the next
        // readWord returns the first word after it.
        read.Serialize(archive, user);
        EXPECT_EQ(read.unitType, type);
        EXPECT_EQ(read.interval, 300);
        // The words follow the record in the order print hours, then printout option.
        EXPECT_EQ(archive.readWord(), 0x1234);
        EXPECT_EQ(archive.readWord(), 0x0102);
        if (type != UnitType::XB) {
            SensorGroup list;
            list.Serialize(archive);
            EXPECT_EQ(names(list), (std::vector<std::string>{"Chiller", "Freezer", "Spare"}));
        }
        // Nothing may follow the list, or the words for XB.
        EXPECT_TRUE(archive.atEnd());
    }
}

// A file cut short anywhere, or not a set-up file at all, changes nothing and says
// which file could not be opened.
TEST_F(SetupFileTest, ADamagedFileLeavesUnitAndListAsTheyWere) {
    Logger saved;
    SensorGroup savedList;
    savedUnit(saved, savedList);
    RecordingUser quiet;
    ASSERT_TRUE(SaveSetupFile(path("good.scu"), saved, savedList, quiet));
    const test::FileBytes good = test::ReadFileBytes(path("good.scu"));
    // The file must be longer than 200 bytes so that a cut after 40 bytes falls inside the unit
    // record and a cut 10 bytes from the end falls inside the list, as the case names say.
    ASSERT_GT(good.size(), 200u);

    struct Case {
        const char* what;
        test::FileBytes bytes;
        const char* part;
    };
    // Each case gives the bytes written and the part the message must name; the three-byte case is
    // a record whose version no unit has.
    const std::vector<Case> cases = {
        {"empty", {}, "unit record"},
        {"cut in the unit record", test::FileBytes(good.begin(), good.begin() + 40), "unit record"},
        {"cut in the transmitter list", test::FileBytes(good.begin(), good.end() - 10),
         "transmitter list"},
        {"a record version no unit has", test::FileBytes{0x09, 0x00, 0x00}, "unit record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case overwrites the same path, so the message can be matched against path().
        test::WriteFileBytes(path(), c.bytes);
        Logger unit;
        SensorGroup list;
        // The target is rebuilt for each case so that any change a failed restore made would show.
        otherUnit(unit, list);
        RecordingUser user;
        EXPECT_FALSE(RestoreSetupFile(path(), unit, list, user));
        ASSERT_EQ(user.messages.size(), 1u);
        // rfind at 0 is a starts-with test: the message opens with the path and a line break, and
        // the part follows.
        EXPECT_EQ(user.messages[0].rfind("Cannot open file " + path() + "\n", 0), 0u)
            << user.messages[0];
        EXPECT_NE(user.messages[0].find(c.part), std::string::npos) << user.messages[0];
        // Even a file cut only in the list, after a whole unit record, leaves the unit's settings
        // and channels untouched: a restore changes everything or nothing.
        EXPECT_EQ(unit.interval, 60);
        EXPECT_EQ(unit.projectName, "Dairy");
        EXPECT_EQ(unit.printHours, 2);
        EXPECT_EQ(names(unit), std::vector<std::string>{"Milk"});
        EXPECT_EQ(names(list), std::vector<std::string>{"Milk"});
    }
}

TEST_F(SetupFileTest, FilesThatCannotBeOpenedOrWrittenAreTold) {
    Logger unit;
    SensorGroup list;
    otherUnit(unit, list);
    RecordingUser user;
    const std::string missing = path("missing.scu");
    EXPECT_FALSE(RestoreSetupFile(missing, unit, list, user));
    // A folder exists but cannot be opened as a set-up file, so it gives the same message as a
    // missing file.
    EXPECT_FALSE(RestoreSetupFile(temp_.path().string(), unit, list, user));
    // Here the messages are exactly "Cannot open file" and the path, with no line break and no
    // part named, unlike the damaged-file messages.
    EXPECT_EQ(user.messages,
              (std::vector<std::string>{"Cannot open file " + missing,
                                        "Cannot open file " + temp_.path().string()}));
    EXPECT_EQ(unit.projectName, "Dairy");

    user.messages.clear();
    // The parent folder does not exist, so the file cannot be created.
    const std::string unwritable = (temp_ / "no-such-folder" / "site.scu").string();
    EXPECT_FALSE(SaveSetupFile(unwritable, unit, list, user));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].rfind("Cannot save file " + unwritable, 0), 0u) << user.messages[0];
    // A failed save leaves no file behind.
    EXPECT_FALSE(fs::exists(unwritable));
}

}  // namespace
}  // namespace vantor
