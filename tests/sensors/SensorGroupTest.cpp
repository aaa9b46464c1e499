/*
 * Checks SensorGroup, an ordered list of owned sensors with a current position that Add, Remove
 * and the walk methods share. Add accepts or refuses a sensor by its serial rule. AddFound either
 * merges a repeat transmitter into its existing entry or adds and names a new one. AddCopy clones
 * a sensor and gives it a colour. Serialize writes each record plus a default terminator record,
 * and reads records until a serial-zero one. Save and Load frame that list in a file with a
 * version and title header. DeleteFileKeepingBackup moves the file's bytes to a backup before
 * clearing the list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "base/User.h"
#include "sensors/SensorGroup.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using Bytes = test::FileBytes;
using test::AppendBytes;
using test::AppendText;
using test::ReadFileBytes;
using test::WriteFileBytes;

// Builds a sensor with only the fields these tests compare. Channel -1 means unallocated, and "N"
// is the description a new sensor gets by default.
std::unique_ptr<Sensor> makeSensor(std::uint32_t serial, int type = 1, int channel = -1,
                                   const std::string& name = "N") {
    auto s = std::make_unique<Sensor>();
    s->serialNumber = serial;
    s->type = fromStoredNumber<SensorType>(type);
    s->channelNumber = channel;
    s->name = name;
    return s;
}

std::vector<std::uint32_t> serials(const SensorGroup& group) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < group.size(); ++i) out.push_back(group.at(i).serialNumber);
    return out;
}

// sensorContext is shared state, and AddFound naming reads its testMode, so it is reset before and
// after each test to keep values from leaking between them.
class SensorGroupTest : public ::testing::Test {
protected:
    void SetUp() override { sensorContext().reset(); }
    void TearDown() override { sensorContext().reset(); }
    std::string dir() const { return dir_.string(); }

    test::TempFolder temp_;
    // Initialised from temp_, which works only because temp_ is declared, and so constructed,
    // first.
    fs::path dir_ = temp_.path();
};

// --- adding --------------------------------------------------------------------------

TEST_F(SensorGroupTest, AddRefusesNewStyleSensorsWithoutBytesBAndC) {
    struct Case {
        const char* what;
        int newStyle;
        std::uint32_t serial;
        bool added;
    };
    const Case cases[] = {
        {"new style, b = c = 0", 1, 0x05000007, false},
        {"new style, b set", 1, 0x05010007, true},
        {"new style, c set", 1, 0x05000107, true},
        {"old style, b = c = 0", 0, 0x05000007, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool atHead : {false, true}) {
            SensorGroup group;
            auto s = makeSensor(c.serial);
            s->newStyle = c.newStyle;
            Sensor* raw = s.get();
            Sensor* result = group.Add(std::move(s), atHead);
            EXPECT_EQ(result, c.added ? raw : nullptr);
            EXPECT_EQ(group.size(), c.added ? 1u : 0u);
        }
    }
}

// Adding moves the position to the new entry: after a head insert, Next gives the old head. After
// a tail insert of 04, Previous gives 02.
TEST_F(SensorGroupTest, AddPlacesAtHeadOrTailAndMovesThePosition) {
    SensorGroup group;
    group.Add(makeSensor(0x0A0A0A01));
    group.Add(makeSensor(0x0A0A0A02));
    ASSERT_NE(group.Add(makeSensor(0x0A0A0A03), true), nullptr);
    EXPECT_EQ(serials(group), (std::vector<std::uint32_t>{0x0A0A0A03, 0x0A0A0A01, 0x0A0A0A02}));
    // The position is at the new head: the next one is the old head.
    EXPECT_EQ(group.Next()->serialNumber, 0x0A0A0A01u);
    EXPECT_EQ(group.Next()->serialNumber, 0x0A0A0A02u);

    group.Add(makeSensor(0x0A0A0A04));
    EXPECT_EQ(group.Previous()->serialNumber, 0x0A0A0A02u);
}

// Walking off either end leaves the position outside the list, so the opposite step also returns
// null instead of stepping back to the last entry.
TEST_F(SensorGroupTest, NavigationWalksBothWaysAndStopsAtTheEnds) {
    SensorGroup empty;
    EXPECT_EQ(empty.First(), nullptr);
    EXPECT_EQ(empty.Last(), nullptr);
    EXPECT_EQ(empty.Next(), nullptr);
    EXPECT_EQ(empty.Previous(), nullptr);

    SensorGroup group;
    for (std::uint32_t i = 1; i <= 3; ++i) group.Add(makeSensor(0x0A0A0A00 + i));
    std::vector<std::uint32_t> forward;
    for (Sensor* s = group.First(); s != nullptr; s = group.Next())
        forward.push_back(s->serialNumber);
    EXPECT_EQ(forward, (std::vector<std::uint32_t>{0x0A0A0A01, 0x0A0A0A02, 0x0A0A0A03}));
    EXPECT_EQ(group.Next(), nullptr);  // stays off the end
    EXPECT_EQ(group.Previous(), nullptr);

    std::vector<std::uint32_t> backward;
    for (Sensor* s = group.Last(); s != nullptr; s = group.Previous())
        backward.push_back(s->serialNumber);
    EXPECT_EQ(backward, (std::vector<std::uint32_t>{0x0A0A0A03, 0x0A0A0A02, 0x0A0A0A01}));
    EXPECT_EQ(group.Next(), nullptr);
}

// A match needs both the serial number and the type. A repeat copies in only the seven raw bytes
// and the current code, so the entry keeps its name, channel 4 and the default high limit of 80,
// even though the newcomer carries 5.
TEST_F(SensorGroupTest, AddFoundMatchesOnSerialNumberAndTypeTogether) {
    SensorGroup group;
    auto first = makeSensor(0x0A141E01, 1, 4, "Cold store");
    first->rawBytes = {1, 1, 1, 1, 1, 1, 1};
    Sensor* entry = group.AddFound(std::move(first));
    ASSERT_NE(entry, nullptr);

    // The same transmitter again: its message bytes and reading are taken over, all
    // seven bytes, and nothing else.
    auto again = makeSensor(0x0A141E01, 1, -1, "N");
    again->rawBytes = {9, 8, 7, 6, 5, 4, 3};
    again->currentCode = 1234;
    again->highLimit = 5;
    EXPECT_EQ(group.AddFound(std::move(again)), entry);
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(entry->rawBytes, (std::array<std::uint8_t, 7>{9, 8, 7, 6, 5, 4, 3}));
    EXPECT_EQ(entry->currentCode, 1234);
    EXPECT_EQ(entry->name, "Cold store");
    EXPECT_EQ(entry->channelNumber, 4);
    EXPECT_EQ(entry->highLimit, 80);

    // The same serial number with a second type is a second entry.
    Sensor* second = group.AddFound(makeSensor(0x0A141E01, 13));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, entry);
    EXPECT_EQ(group.size(), 2u);
    EXPECT_EQ(group.AddFound(makeSensor(0x0A141E02, 1))->serialNumber, 0x0A141E02u);
    EXPECT_EQ(group.size(), 3u);
}

// Only an empty description is replaced. The generated name joins the serial bytes as text with a
// suffix for the kind. Old-style serials and repeaters in test mode add a fourth part and use
// different suffixes.
TEST_F(SensorGroupTest, AddFoundNamesANewSensorWithoutADescription) {
    struct Case {
        const char* what;
        int newStyle;
        std::uint32_t serial;
        int type;
        int testMode;
        std::string name;      // as handed in
        std::string expected;  // of the entry
    };
    const std::vector<Case> cases = {
        {"PT100", 1, 0x650B1600 | 15, 15, 0, "", "101.11.22pt100"},
        {"infrared", 1, 0x6E0B1600 | 17, 17, 0, "", "110.11.22InfraR"},
        {"internal", 1, 0x140B1601, 1, 0, "", "20.11.22int"},
        {"counter", 1, 0x140B160D, 13, 0, "", "20.11.22event"},
        {"door", 1, 0x140B160E, 14, 0, "", "20.11.22event"},
        {"external probe", 1, 0x140B1603, 3, 0, "", "20.11.22ext"},
        {"humidity", 1, 0x140B160A, 10, 0, "", "20.11.22ext"},
        {"repeater", 1, 0x050B1680, 128, 0, "", "05.11.22rep"},
        {"repeater in Test Mode", 1, 0x050B1682, 130, 1, "", "05.11.22.130rep2"},
        {"old style", 0, 0x01051E28, 8, 0, "", "01.05.30.40ext"},
        {"old-style repeater heard on path 3", 0, 0x03021E28, 129, 1, "", "03.02.30.40rep2"},
        {"old style past the first path", 0, 0x03051E28, 8, 0, "", "03.05.30.40rep"},
        {"the placeholder description is kept", 1, 0x140B1601, 1, 0, "N", "N"},
        {"a description is kept", 1, 0x140B1601, 1, 0, "Freezer", "Freezer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sensorContext().testMode = c.testMode;
        SensorGroup group;
        auto sensor = makeSensor(c.serial, c.type, -1, c.name);
        sensor->newStyle = c.newStyle;
        Sensor* entry = group.AddFound(std::move(sensor));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->name, c.expected);
    }
}

// Naming happens only when AddFound creates an entry, so a renamed entry heard again keeps its
// name. A refused sensor is neither named nor added.
TEST_F(SensorGroupTest, AddFoundNamesOnlyWhatItAdds) {
    SensorGroup group;
    Sensor* internal = group.AddFound(makeSensor(0x140B1601, 1, -1, ""));
    ASSERT_NE(internal, nullptr);
    internal->SetName("Cold room");
    // Heard again without a description: the entry keeps the name it was given.
    EXPECT_EQ(group.AddFound(makeSensor(0x140B1601, 1, -1, "")), internal);
    // The transmitter's probe shares the serial text and is told apart by its kind.
    Sensor* probe = group.AddFound(makeSensor(0x140B1603, 3, -1, ""));
    ASSERT_NE(probe, nullptr);
    EXPECT_NE(probe, internal);
    EXPECT_EQ(internal->name, "Cold room");
    EXPECT_EQ(probe->name, "20.11.22ext");
    // Refused by the add rule: nothing is named or added.
    EXPECT_EQ(group.AddFound(makeSensor(0x14000001, 1, -1, "")), nullptr);
    EXPECT_EQ(group.size(), 2u);
}

// AddCopy makes a separate object with the same channel and name. A colour of 0 becomes the
// default colour for the channel (index 3 here), and a set colour is kept. The copy obeys the same
// add rule as Add.
TEST_F(SensorGroupTest, AddCopyKeepsTheChannelAndColoursAnUncolouredCopy) {
    SensorGroup group;
    auto original = makeSensor(0x0A141E01, 1, 3, "Chiller");
    Sensor* uncoloured = group.AddCopy(*original);
    ASSERT_NE(uncoloured, nullptr);
    EXPECT_NE(uncoloured, original.get());
    EXPECT_EQ(uncoloured->channelNumber, 3);
    EXPECT_EQ(uncoloured->name, "Chiller");
    EXPECT_EQ(uncoloured->colour, defaultChannelColours()[3]);

    original->colour = 0x00ABCDEF;
    EXPECT_EQ(group.AddCopy(*original)->colour, 0x00ABCDEFu);

    auto refused = makeSensor(0x05000001);
    EXPECT_EQ(group.AddCopy(*refused), nullptr);
    EXPECT_EQ(group.size(), 2u);
}

// --- lookups -------------------------------------------------------------------------

TEST_F(SensorGroupTest, LookupsReturnTheFirstMatch) {
    SensorGroup group;
    group.Add(makeSensor(0x0A0A0A01, 1, 2, "first on 2"));
    group.Add(makeSensor(0x0A0A0A02, 1, -1));
    group.Add(makeSensor(0x0A0A0A03, 1, 2, "second on 2"));
    group.Add(makeSensor(0x0A0A0A04, 1, 0));

    EXPECT_EQ(group.FindChannel(2)->name, "first on 2");
    EXPECT_EQ(group.FindChannel(0)->serialNumber, 0x0A0A0A04u);
    EXPECT_EQ(group.FindChannel(7), nullptr);
    EXPECT_EQ(group.FindSerial(0x0A0A0A03)->name, "second on 2");
    EXPECT_EQ(group.FindSerial(0x0A0A0A09), nullptr);
    EXPECT_EQ(group.ChannelOfSerial(0x0A0A0A04), 0);
    EXPECT_EQ(group.ChannelOfSerial(0x0A0A0A02), -1);
    EXPECT_EQ(group.ChannelOfSerial(0x0A0A0A09), -1);
    EXPECT_EQ(group.ChannelCount(), 3);

    group.UnallocateAll();
    EXPECT_EQ(group.ChannelCount(), 0);
    EXPECT_EQ(group.FindChannel(2), nullptr);
    EXPECT_EQ(group.size(), 4u);

    group.RemoveAll();
    EXPECT_TRUE(group.empty());
    EXPECT_EQ(group.First(), nullptr);
}

// Removal goes by pointer identity, so an equal but foreign sensor and null both return false and
// change nothing.
TEST_F(SensorGroupTest, RemoveTakesOutOnlyThatEntry) {
    SensorGroup group;
    group.Add(makeSensor(0x0A0A0A01));
    Sensor* middle = group.Add(makeSensor(0x0A0A0A02));
    group.Add(makeSensor(0x0A0A0A03));
    Sensor stranger;

    EXPECT_FALSE(group.Remove(&stranger));
    EXPECT_FALSE(group.Remove(nullptr));
    EXPECT_EQ(group.size(), 3u);
    EXPECT_TRUE(group.Remove(middle));
    EXPECT_EQ(serials(group), (std::vector<std::uint32_t>{0x0A0A0A01, 0x0A0A0A03}));
    // Navigation goes on from where it stood: the last entry, then past the end.
    EXPECT_EQ(group.Previous()->serialNumber, 0x0A0A0A01u);
    EXPECT_EQ(group.Next()->serialNumber, 0x0A0A0A03u);
    EXPECT_EQ(group.Next(), nullptr);
}

// --- the list framing ------------------------------------------------------------------

TEST_F(SensorGroupTest, FramingRoundTripEndsWithADefaultRecord) {
    SensorGroup group;
    group.Add(makeSensor(0x0A141E01, 1, 0, "Freezer"));
    group.Add(makeSensor(0x0A141E02, 15, -1, "Probe"));
    std::stringstream stream;
    ArchiveWriter writer(stream);
    group.Serialize(writer);

    // Each sensor's own record in list order, then a default one.
    const auto recordOf = [](const Sensor& sensor) {
        std::stringstream out;
        ArchiveWriter recordWriter(out);
        sensor.Serialize(recordWriter);
        return out.str();
    };
    EXPECT_EQ(stream.str(), recordOf(group.at(0)) + recordOf(group.at(1)) + recordOf(Sensor()));

    SensorGroup loaded;
    loaded.Add(makeSensor(0x0B0B0B0B));  // replaced by the load
    ArchiveReader reader(stream);
    loaded.Serialize(reader);
    EXPECT_TRUE(reader.atEnd());
    ASSERT_EQ(serials(loaded), (std::vector<std::uint32_t>{0x0A141E01, 0x0A141E02}));
    EXPECT_EQ(loaded.at(0).name, "Freezer");
    EXPECT_EQ(loaded.at(0).channelNumber, 0);
    EXPECT_EQ(loaded.at(1).type, SensorType::PT100);
    EXPECT_EQ(loaded.at(1).channelNumber, -1);
}

// Any serial-zero record ends the list, not only the final default record. Records after it are
// left unread in the stream for the caller.
TEST_F(SensorGroupTest, ASerialZeroRecordEndsTheListWhereItStands) {
    std::stringstream stream;
    ArchiveWriter writer(stream);
    makeSensor(0x0A141E01)->Serialize(writer);
    makeSensor(0)->Serialize(writer);
    makeSensor(0x0A141E02)->Serialize(writer);
    Sensor().Serialize(writer);

    SensorGroup group;
    ArchiveReader reader(stream);
    group.Serialize(reader);
    EXPECT_EQ(serials(group), (std::vector<std::uint32_t>{0x0A141E01}));
    // The reader stands at the record after the one that ended the list.
    Sensor next;
    next.Serialize(reader);
    EXPECT_EQ(next.serialNumber, 0x0A141E02u);
}

// Three bytes short of one record, the read throws ArchiveError. The group still holds its earlier
// entry, so a failed read leaves the list unchanged.
TEST_F(SensorGroupTest, ADamagedListLeavesTheListAsItWas) {
    std::stringstream stream;
    ArchiveWriter writer(stream);
    makeSensor(0x0A141E01)->Serialize(writer);
    std::string bytes = stream.str();
    std::stringstream cut(bytes.substr(0, bytes.size() - 3));

    SensorGroup group;
    group.Add(makeSensor(0x0B0B0B0B));
    ArchiveReader reader(cut);
    EXPECT_THROW(group.Serialize(reader), ArchiveError);
    EXPECT_EQ(serials(group), (std::vector<std::uint32_t>{0x0B0B0B0B}));
}

// --- the file ----------------------------------------------------------------------------

TEST_F(SensorGroupTest, SavedFileHasItsExactBytesAndLoadsBack) {
    SensorGroup group;
    auto s = makeSensor(0x0A141E28, 1, 2, "Fridge");
    s->highLimit = 50;
    s->lowLimit = -20;
    s->colour = 0x00112233;
    group.Add(std::move(s));
    RecordingUser user;
    ASSERT_EQ(group.Save(dir(), user), 1);
    EXPECT_TRUE(user.messages.empty());

    Bytes expected;
    AppendBytes(expected, {0x01, 0x00});
    AppendText(expected, "Vantor Radio Sensors");
    // the sensor: version 2, serial, type, channel, high, low, name, delay, new style,
    // record column, zone, critical, colour
    AppendBytes(expected, {0x02, 0x00, 0x28, 0x1E, 0x14, 0x0A, 0x01, 0x00, 0x02, 0x00, 0x32, 0x00,
                           0xEC, 0xFF});
    AppendText(expected, "Fridge");
    AppendBytes(expected, {0x0A, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x33, 0x22,
                           0x11, 0x00});
    // the terminator: a default sensor
    AppendBytes(expected, {0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x50, 0x00,
                           0x00, 0x00});
    AppendText(expected, "N");
    AppendBytes(expected, {0x0A, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
                           0x00, 0xFF});
    EXPECT_EQ(ReadFileBytes(dir_ / "vt.sen"), expected);

    SensorGroup loaded;
    ASSERT_EQ(loaded.Load(dir()), 1);
    EXPECT_EQ(loaded.version, 1);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded.at(0).name, "Fridge");
    EXPECT_EQ(loaded.at(0).lowLimit, -20);
    EXPECT_EQ(loaded.at(0).colour, 0x00112233u);
}

// A missing file and a file with another title both load 0. In the foreign case the existing entry
// stays in place.
TEST_F(SensorGroupTest, MissingOrForeignFilesLoadNothing) {
    SensorGroup group;
    EXPECT_EQ(group.Load(dir()), 0);

    Bytes foreign;
    AppendBytes(foreign, {0x01, 0x00});
    AppendText(foreign, "Other Radio Sensors");
    WriteFileBytes(dir_ / "vt.sen", foreign);
    group.Add(makeSensor(0x0B0B0B0B));
    EXPECT_EQ(group.Load(dir()), 0);
    EXPECT_EQ(serials(group), (std::vector<std::uint32_t>{0x0B0B0B0B}));
}

// Only the terminator is cut, plus 10 bytes of the last record, so the failure comes from a
// partial record rather than a missing end, and it must throw instead of returning 0.
TEST_F(SensorGroupTest, ATruncatedLastRecordThrows) {
    SensorGroup group;
    group.Add(makeSensor(0x0A141E01));
    group.Add(makeSensor(0x0A141E02));
    SilentUser user;
    ASSERT_EQ(group.Save(dir(), user), 1);
    Bytes bytes = ReadFileBytes(dir_ / "vt.sen");
    // Drop the terminator and half of the last sensor record.
    std::stringstream terminator;
    ArchiveWriter writer(terminator);
    Sensor().Serialize(writer);
    bytes.resize(bytes.size() - terminator.str().size() - 10);
    WriteFileBytes(dir_ / "vt.sen", bytes);

    SensorGroup loaded;
    EXPECT_THROW(loaded.Load(dir()), ArchiveError);
}

// A save into a missing folder returns 0 and reports one message naming the full file path and the
// system reason. The list is kept.
TEST_F(SensorGroupTest, SaveIntoAMissingFolderReportsThePath) {
    SensorGroup group;
    group.Add(makeSensor(0x0A141E01));
    RecordingUser user;
    const fs::path missing = dir_ / "missing";
    EXPECT_EQ(group.Save(missing.string(), user), 0);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0], "Cannot save file " + (missing / "vt.sen").string() +
                                    "\nReason: No such file or directory");
    EXPECT_EQ(group.size(), 1u);
}

// A directory at the backup path makes the backup fail, which returns false and leaves both the
// file and the list untouched. With the way clear, the backup holds the saved bytes exactly. A
// second delete with no file still clears the list and does not overwrite the earlier backup.
TEST_F(SensorGroupTest, DeletingTheFileKeepsAByteCopy) {
    SensorGroup blocked;
    blocked.Add(makeSensor(0x0A141E01));
    SilentUser silent;
    ASSERT_EQ(blocked.Save(dir(), silent), 1);
    // A backup that cannot be written keeps the file and the list.
    fs::create_directories(dir_ / "vt.bsn" / "inside");
    EXPECT_FALSE(blocked.DeleteFileKeepingBackup(dir()));
    EXPECT_TRUE(fs::exists(dir_ / "vt.sen"));
    EXPECT_EQ(blocked.size(), 1u);
    fs::remove_all(dir_ / "vt.bsn");

    SensorGroup group;
    group.Add(makeSensor(0x0A141E01, 1, 0, "Fridge"));
    SilentUser user;
    ASSERT_EQ(group.Save(dir(), user), 1);
    const Bytes saved = ReadFileBytes(dir_ / "vt.sen");

    EXPECT_TRUE(group.DeleteFileKeepingBackup(dir()));
    EXPECT_TRUE(group.empty());
    EXPECT_FALSE(fs::exists(dir_ / "vt.sen"));
    EXPECT_EQ(ReadFileBytes(dir_ / "vt.bsn"), saved);

    // Nothing to back up: the list is cleared and the old backup stays.
    group.Add(makeSensor(0x0A141E02));
    EXPECT_TRUE(group.DeleteFileKeepingBackup(dir()));
    EXPECT_TRUE(group.empty());
    EXPECT_EQ(ReadFileBytes(dir_ / "vt.bsn"), saved);
}

}  // namespace
}  // namespace vantor
