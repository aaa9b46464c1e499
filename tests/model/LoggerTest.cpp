/*
 * Tests Logger, the recorder unit model: its defaults, ResetUnit and CopyFrom, its serial text,
 * and reading and writing its archive record through the recordOf and readRecord helpers. Record
 * tests fix the current version 7 byte for byte, check round trips, damaged input, and older
 * versions 1 to 6, which writeOldRecord builds word by word. Channel tests cover how sensors join
 * a unit, how a unit is built from a transmitter list, and how it writes its allocation back.
 * sensorContext() is shared state, reset before and after each test so that no test sees
 * another's.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "base/User.h"
#include "model/Logger.h"
#include "model/UnitField.h"

namespace vantor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The one message a load gives when it has to add the default channel.
constexpr const char* kNoChannelsText = "No channels set: setting to one";

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override { sensorContext().reset(); }
    void TearDown() override { sensorContext().reset(); }
};

// Builds a sensor that belongs to no unit. Channel -1 leaves it unallocated, and the type goes
// through fromStoredNumber, so any stored number, named or not, can be given.
std::unique_ptr<Sensor> makeSensor(std::uint32_t serial, int channel, const std::string& name,
                                   int type = 1) {
    auto s = std::make_unique<Sensor>();
    s->serialNumber = serial;
    s->channelNumber = channel;
    s->name = name;
    s->type = fromStoredNumber<SensorType>(type);
    return s;
}

// Every field away from its default, the runtime-only ones included.
void setEveryField(Logger& u) {
    u.unitType = UnitType::CollectionUnit;
    u.serialPrefix = 0x21;
    u.lastAlarmChannel = 7;
    u.interval = 900;
    u.live = 2;
    u.recordingStart = 1'600'000'000;
    u.loadedVersion = 3;
    u.showLimits = 0;
    u.xbSetupFlag = 1;
    u.simulationMode = 2;
    u.cuModel = CuModel::Series100;
    u.xbSetupBits = 3;
    u.startDelay = 45;
    u.serialNumber = 4321;
    u.projectName = "North store";
    u.operatorName = "J. Bloggs";
    u.callNumber = "0123 4567";
    u.unitPhone = "0987 6543";
    u.serviceNumber = "+44 7000";
    u.modemInit = "AT&F";
    u.extraPort = "COM7";
    u.printHours = 12;
    u.modelByte = 0x44;
    u.keepOldData = 1;
    u.printoutOption = 1;
    u.modeFlag = 1;
    u.statusBit0 = 1;
    u.setupTime = 1'500'000'000;
    u.connection = ConnectionKind::Network;
    u.baudRate = 19200;
    u.plainModem = 1;
    u.callMode = 5;
    u.oversightService = 1;
    u.oldCalibration = -3;
    u.callHour = 22;
    u.asciiOutput = 2;
    u.answerRings = 4;
    u.timerEvent = 1;
    u.beepOnAlarm = 1;
    u.alarmToSend = 1;
}

// The fields the unit record carries.
void expectStoredFieldsEqual(const Logger& a, const Logger& b) {
    EXPECT_EQ(a.unitType, b.unitType);
    EXPECT_EQ(a.serialNumber, b.serialNumber);
    EXPECT_EQ(a.serialPrefix, b.serialPrefix);
    EXPECT_EQ(a.lastAlarmChannel, b.lastAlarmChannel);
    EXPECT_EQ(a.interval, b.interval);
    EXPECT_EQ(a.modeFlag, b.modeFlag);
    EXPECT_EQ(a.showLimits, b.showLimits);
    EXPECT_EQ(a.xbSetupBits, b.xbSetupBits);
    EXPECT_EQ(a.projectName, b.projectName);
    EXPECT_EQ(a.operatorName, b.operatorName);
    EXPECT_EQ(a.unitPhone, b.unitPhone);
    EXPECT_EQ(a.serviceNumber, b.serviceNumber);
    EXPECT_EQ(a.modemInit, b.modemInit);
    EXPECT_EQ(a.extraPort, b.extraPort);
    EXPECT_EQ(a.callNumber, b.callNumber);
    EXPECT_EQ(a.simulationMode, b.simulationMode);
    EXPECT_EQ(a.answerRings, b.answerRings);
    EXPECT_EQ(a.asciiOutput, b.asciiOutput);
    EXPECT_EQ(a.connection, b.connection);
    EXPECT_EQ(a.beepOnAlarm, b.beepOnAlarm);
    EXPECT_EQ(a.callHour, b.callHour);
    EXPECT_EQ(a.printHours, b.printHours);
    EXPECT_EQ(a.callMode, b.callMode);
    EXPECT_EQ(a.plainModem, b.plainModem);
    EXPECT_EQ(a.cuModel, b.cuModel);
    EXPECT_EQ(a.xbSetupFlag, b.xbSetupFlag);
}

// Adds the fields outside the record, so it compares everything setEveryField touches.
void expectAllFieldsEqual(const Logger& a, const Logger& b) {
    expectStoredFieldsEqual(a, b);
    EXPECT_EQ(a.modelByte, b.modelByte);
    EXPECT_EQ(a.live, b.live);
    EXPECT_EQ(a.recordingStart, b.recordingStart);
    EXPECT_EQ(a.loadedVersion, b.loadedVersion);
    EXPECT_EQ(a.startDelay, b.startDelay);
    EXPECT_EQ(a.keepOldData, b.keepOldData);
    EXPECT_EQ(a.printoutOption, b.printoutOption);
    EXPECT_EQ(a.statusBit0, b.statusBit0);
    EXPECT_EQ(a.setupTime, b.setupTime);
    EXPECT_EQ(a.baudRate, b.baudRate);
    EXPECT_EQ(a.oversightService, b.oversightService);
    EXPECT_EQ(a.oldCalibration, b.oldCalibration);
    EXPECT_EQ(a.timerEvent, b.timerEvent);
    EXPECT_EQ(a.alarmToSend, b.alarmToSend);
}

// Writes the unit's record into a string that holds raw archive bytes, not text.
std::string recordOf(const Logger& unit) {
    std::stringstream out;
    ArchiveWriter writer(out);
    unit.Serialize(writer);
    return out.str();
}

// Loads a record from those bytes. Anything the load reports goes to user, and a damaged record
// shows up as an ArchiveError thrown from Serialize.
void readRecord(Logger& unit, const std::string& bytes, User& user) {
    std::stringstream in(bytes);
    ArchiveReader reader(in);
    unit.Serialize(reader, user);
}

// --- defaults, copies, texts ----------------------------------------------------------

TEST_F(LoggerTest, ResetUnitRestoresTheDefaultsAndDropsTheChannels) {
    // First pins a fresh Logger's defaults. Then a unit with every field changed and one channel
    // must, after ResetUnit, have no channels and match those defaults in every field.
    Logger unit;
    EXPECT_EQ(unit.projectName, "Project");
    EXPECT_EQ(unit.operatorName, "Operator");
    EXPECT_EQ(unit.callNumber, "?");
    EXPECT_EQ(unit.unitPhone, "?");
    EXPECT_EQ(unit.serviceNumber, "?");
    EXPECT_EQ(unit.modemInit, "ATX2V1E0S0=2&W0Z0");
    EXPECT_EQ(unit.extraPort, "");
    EXPECT_EQ(unit.unitType, UnitType::XB);
    EXPECT_EQ(unit.interval, 60);
    EXPECT_EQ(unit.cuModel, CuModel::Standard);
    EXPECT_EQ(unit.showLimits, 1);
    EXPECT_EQ(unit.baudRate, 9600);
    EXPECT_EQ(unit.lastAlarmChannel, 1);

    Logger used;
    setEveryField(used);
    used.recordingStart = 0;  // belongs to the recording's time base, not reset
    used.AddChannel(makeSensor(0x0A0A0A01, 0, "A"));
    used.ResetUnit();
    EXPECT_TRUE(used.empty());
    expectAllFieldsEqual(used, unit);
}

TEST_F(LoggerTest, CopyFromTakesEveryFieldAndOwnCopiesOfTheChannels) {
    // CopyFrom must replace the target's own channel list (Old is gone) with new Sensor objects,
    // each pointing back at the copy through unit, and take every field.
    Logger from;
    setEveryField(from);
    from.AddChannel(makeSensor(0x0A0A0A01, 4, "Fridge"));
    from.AddChannel(makeSensor(0x0A0A0A02, -1, "Spare"));

    Logger copy;
    copy.AddChannel(makeSensor(0x0B0B0B0B, 0, "Old"));
    copy.CopyFrom(from);
    expectAllFieldsEqual(copy, from);
    ASSERT_EQ(copy.size(), 2u);
    for (std::size_t i = 0; i < copy.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(&copy.at(i), &from.at(i));
        EXPECT_EQ(copy.at(i).unit, &copy);
        EXPECT_EQ(copy.at(i).serialNumber, from.at(i).serialNumber);
        EXPECT_EQ(copy.at(i).channelNumber, from.at(i).channelNumber);
        EXPECT_EQ(copy.at(i).name, from.at(i).name);
    }
}

// Every field of the table a value of its own, away from its default.
void setDistinctValues(Logger& unit) {
    // n rises by one before each field, so the first field gets 11, the next 12, and so on.
    // Strings become "text 11" and so on, enums the enum for n, and numbers n itself.
    int n = 10;
    for (const UnitField& field : unitFields()) {
        ++n;
        std::visit(
            [&](const auto& m) {
                // Each variant alternative holds a pointer to a Logger member, and the member's
                // type picks how the value is made.
                auto& value = unit.*(m.member);
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    value = "text " + std::to_string(n);
                } else if constexpr (std::is_enum_v<T>) {
                    value = fromStoredNumber<T>(n);
                } else {
                    value = n;
                }
            },
            field.value);
    }
    unit.xbSetupFlag = 1;  // a load takes any value above 1 as 0
}

// Compares one table field of two units through its member pointer.
bool sameValue(const Logger& a, const Logger& b, const UnitField& field) {
    return std::visit([&](const auto& m) { return a.*(m.member) == b.*(m.member); }, field.value);
}

// True when the unit's field equals the default that the table gives for it.
bool hasDefault(const Logger& unit, const UnitField& field) {
    return std::visit([&](const auto& m) { return unit.*(m.member) == m.byDefault; }, field.value);
}

TEST_F(LoggerTest, EveryFieldOfTheTableIsResetCopiedAndStored) {
    // Uses the field table to check every field at once. The distinct values must differ from the
    // table defaults, a fresh Logger must hold those defaults, CopyFrom must take every field, and
    // a record round trip must keep each field whose encoding is not None. loadedVersion is set by
    // the load itself, to kRecordVersion.
    Logger from;
    setDistinctValues(from);
    from.AddChannel(makeSensor(0x0A0A0A01, 0, "A"));
    ASSERT_NE(from.unitType, UnitType::XC);  // an XC unit stores its model byte as the prefix

    Logger copy;
    copy.CopyFrom(from);
    const Logger untouched;
    Logger loaded;
    RecordingUser user;
    readRecord(loaded, recordOf(from), user);
    EXPECT_TRUE(user.messages.empty());
    for (const UnitField& field : unitFields()) {
        SCOPED_TRACE(field.name);
        ASSERT_FALSE(hasDefault(from, field));
        EXPECT_TRUE(hasDefault(untouched, field));
        EXPECT_TRUE(sameValue(copy, from, field));
        if (field.encoding != UnitEncoding::None) {
            EXPECT_TRUE(sameValue(loaded, from, field));
        } else if (std::string_view(field.name) != "loadedVersion") {
            // Not in the record: the loading unit keeps its own value.
            EXPECT_TRUE(sameValue(loaded, untouched, field));
        }
    }
    EXPECT_EQ(loaded.loadedVersion, Logger::kRecordVersion);

    // After ResetUnit, every table field is back at its table default.
    from.ResetUnit();
    for (const UnitField& field : unitFields()) {
        SCOPED_TRACE(field.name);
        EXPECT_TRUE(hasDefault(from, field));
    }
}

TEST_F(LoggerTest, SerialTextFollowsTheUnitType) {
    // Each part is two decimal digits. XB: the prefix, then the serial's high and low bytes, so
    // 0x0A14 gives 03-10-20. XC: the model byte in place of the prefix. Collection unit: the
    // serial split by 100, so 1234 gives 12-34 and 5 gives 00-05. Live PC: just PC. Any other type
    // gives a fixed notice.
    struct Case {
        UnitType unitType;
        int serialPrefix;
        int modelByte;
        int serialNumber;
        const char* text;
    };
    const Case cases[] = {
        {UnitType::XB, 3, 99, 0x0A14, "03-10-20"},
        {UnitType::XC, 99, 7, 0x0A14, "07-10-20"},
        {UnitType::CollectionUnit, 3, 7, 1234, "12-34"},
        {UnitType::CollectionUnit, 3, 7, 5, "00-05"},
        {UnitType::LivePC, 3, 7, 1234, "PC"},
        {fromStoredNumber<UnitType>(4), 3, 7, 1234, "Recorder type?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Logger unit;
        unit.unitType = c.unitType;
        unit.serialPrefix = c.serialPrefix;
        unit.modelByte = c.modelByte;
        unit.serialNumber = c.serialNumber;
        EXPECT_EQ(unit.SerialText(), c.text);
    }
}

// --- the record, version 7 -------------------------------------------------------------

TEST_F(LoggerTest, RecordRoundTripOfAFullySetUnit) {
    // Stored fields and two channels, in order, survive a write and read. Each loaded channel
    // points back at the loaded unit and takes its index as its record column, and the load sets
    // loadedVersion to 7.
    Logger from;
    setEveryField(from);
    from.AddChannel(makeSensor(0x0A0A0A01, 3, "Freezer"));
    from.AddChannel(makeSensor(0x0A0A0A02, 0, "Chiller", 15));

    Logger loaded;
    RecordingUser user;
    readRecord(loaded, recordOf(from), user);
    EXPECT_TRUE(user.messages.empty());
    expectStoredFieldsEqual(loaded, from);
    EXPECT_EQ(loaded.loadedVersion, 7);
    ASSERT_EQ(loaded.size(), 2u);
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded.at(i).serialNumber, from.at(i).serialNumber);
        EXPECT_EQ(loaded.at(i).channelNumber, from.at(i).channelNumber);
        EXPECT_EQ(loaded.at(i).name, from.at(i).name);
        EXPECT_EQ(loaded.at(i).type, from.at(i).type);
        EXPECT_EQ(loaded.at(i).unit, &loaded);
        EXPECT_EQ(loaded.at(i).recordColumn, static_cast<int>(i));
    }
}

TEST_F(LoggerTest, Version7RecordStartsWithTheFieldsInOrder) {
    // Fixes the start of the version 7 record for an XC unit, with values chosen to show how each
    // field is written.
    Logger unit;
    unit.unitType = UnitType::XC;
    unit.serialNumber = 0x1234;
    unit.serialPrefix = 0x55;
    unit.modelByte = 0x12;
    unit.lastAlarmChannel = 0x102;
    unit.interval = 600;
    unit.modeFlag = 1;
    unit.showLimits = 0;
    unit.xbSetupBits = 0x1FF;
    unit.projectName = "P";
    unit.operatorName = "O";
    unit.unitPhone = "U";
    unit.serviceNumber = "S";
    unit.modemInit = "M";
    unit.extraPort = "E";
    unit.callNumber = "C";
    unit.simulationMode = 2;
    unit.answerRings = 3;
    unit.asciiOutput = 1;
    unit.connection = ConnectionKind::Modem;
    unit.beepOnAlarm = 1;
    unit.callHour = 0x117;
    unit.printHours = 5;
    unit.callMode = 4;
    unit.plainModem = 1;
    unit.cuModel = CuModel::Series100;
    unit.xbSetupFlag = 1;
    unit.AddChannel(makeSensor(0x0A0A0A01, 0, "A"));

    // Words go low byte first, and texts carry a one-byte length. An XC unit writes its model byte
    // 0x12 where the prefix goes, so 0x55 never appears. Some fields keep only their low byte in
    // the word: alarm channel 0x102 is written 02 00, set-up bits 0x1FF as FF 00, and call hour
    // 0x117 as 17 00. Interval 600 is 0x0258, so 58 02, and the Modem connection is 2.
    const Bytes expected = {
        0x07, 0x00, 0x06, 'V',  'a',  'n',  't',  'o',  'r',  // version, signature
        0x02, 0x00, 0x34, 0x12,                               // type, serial number
        0x12, 0x00, 0x02, 0x00,                               // model byte, alarm channel
        0x58, 0x02, 0x01, 0x00, 0x00, 0x00, 0xFF, 0x00,       // interval, mode, limits, bits
        0x01, 'P',  0x01, 'O',  0x01, 'U',  0x01, 'S',  0x01, 'M',  0x01, 'E',
        0x01, 'C',  0x02, 0x00, 0x03, 0x00, 0x01, 0x00, 0x02, 0x00, 0x01, 0x00,  // field 12
        0x17, 0x00,                                                              // call hour
        0x05, 0x00, 0x04, 0x00, 0x01, 0x00, 0x10, 0x00, 0x01, 0x00,              // field 14
        0x02, 0x00,  // the first sensor record's version
    };
    const std::string bytes = recordOf(unit);
    // Only this leading part is compared; the sensor record after it is checked by the round-trip
    // tests.
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(expected.size())), expected);
}

// A word holds 0 to 0xFFFF, so 0xFFFF for interval and serial number must come back unchanged, as
// must the Unknown connection. A set-up flag above 1 loads as 0.
TEST_F(LoggerTest, WordsKeepTheirRangeOnTheWayBack) {
    struct Case {
        const char* what;
        int interval;
        int serialNumber;
        ConnectionKind connection;
        int xbSetupFlag;
        int loadedXbSetupFlag;
    };
    const Case cases[] = {
        {"largest words", 0xFFFF, 0xFFFF, ConnectionKind::Unknown, 1, 1},
        {"ordinary", 60, 1234, ConnectionKind::Radio, 0, 0},
        {"set-up flag above 1", 60, 1234, ConnectionKind::Cable, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Logger unit;
        unit.unitType = UnitType::CollectionUnit;
        unit.interval = c.interval;
        unit.serialNumber = c.serialNumber;
        unit.connection = c.connection;
        unit.xbSetupFlag = c.xbSetupFlag;
        unit.AddChannel(makeSensor(0x0A0A0A01, 0, "A"));
        Logger loaded;
        SilentUser user;
        readRecord(loaded, recordOf(unit), user);
        EXPECT_EQ(loaded.interval, c.interval);
        EXPECT_EQ(loaded.serialNumber, c.serialNumber);
        EXPECT_EQ(loaded.connection, c.connection);
        EXPECT_EQ(loaded.xbSetupFlag, c.loadedXbSetupFlag);
    }
}

TEST_F(LoggerTest, RecorderPrefixFollowsTheUnitType) {
    // The loaded text shows what landed in the prefix slot: the model byte for XC, the prefix for
    // XB, then 03-04 from serial 0x0304.
    struct Case {
        const char* what;
        UnitType unitType;
        int serialPrefix;
        int modelByte;
        int loadedPrefix;
        int loadedModelByte;
        const char* text;
    };
    const Case cases[] = {
        // An XC recorder keeps its model byte in both places.
        {"XC", UnitType::XC, 12, 12, 12, 12, "12-03-04"},
        {"XC, prefix differing", UnitType::XC, 40, 12, 12, 12, "12-03-04"},
        // Any other unit stores its prefix and leaves the model byte alone.
        {"XB", UnitType::XB, 3, 12, 3, 0, "03-03-04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Logger unit;
        unit.unitType = c.unitType;
        unit.serialPrefix = c.serialPrefix;
        unit.modelByte = c.modelByte;
        unit.serialNumber = 0x0304;
        unit.AddChannel(makeSensor(0x0A0A0A01, 0, "A"));
        Logger loaded;
        SilentUser user;
        readRecord(loaded, recordOf(unit), user);
        EXPECT_EQ(loaded.serialPrefix, c.loadedPrefix);
        EXPECT_EQ(loaded.modelByte, c.loadedModelByte);
        EXPECT_EQ(loaded.SerialText(), c.text);
    }
}

TEST_F(LoggerTest, ARecordWithoutChannelsGetsTheDefaultChannelOnce) {
    // Two sources have no usable channel: an empty unit, and one whose only sensor is unallocated.
    // Loading either record must add one Default channel on channel 0 and report kNoChannelsText
    // exactly once.
    Logger unit;
    unit.AddChannel(makeSensor(0x0A0A0A05, -1, "Unallocated"));
    Logger empty;
    for (const Logger* from : {&empty, &unit}) {
        SCOPED_TRACE(from->size());
        Logger loaded;
        RecordingUser user;
        readRecord(loaded, recordOf(*from), user);
        EXPECT_EQ(user.messages, std::vector<std::string>{kNoChannelsText});
        EXPECT_EQ(loaded.ChannelCount(), 1);
        const Sensor* channel = loaded.FindChannel(0);
        ASSERT_NE(channel, nullptr);
        EXPECT_EQ(channel->name, "Default");
        EXPECT_EQ(channel->serialNumber, 0x0A0A0A01u);
        EXPECT_EQ(channel->type, SensorType::ExternalMinus90);
        EXPECT_EQ(channel->highLimit, 80);
        EXPECT_EQ(channel->lowLimit, 0);
        EXPECT_EQ(channel->unit, &loaded);
        EXPECT_EQ(channel->colour, defaultChannelColours()[0]);

        // A second call finds the channel and does nothing.
        loaded.EnsureOneChannel(user);
        EXPECT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(loaded.ChannelCount(), 1);
    }
}

TEST_F(LoggerTest, DamagedRecordsThrowAndNeverCrash) {
    Logger unit;
    setEveryField(unit);
    unit.AddChannel(makeSensor(0x0A0A0A01, 0, "Freezer"));
    const std::string bytes = recordOf(unit);
    // A record truncated at every length, from empty to one byte short, must throw ArchiveError
    // rather than crash.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        Logger loaded;
        SilentUser user;
        EXPECT_THROW(readRecord(loaded, bytes.substr(0, cut), user), ArchiveError);
    }
    // Byte 0 is the low byte of the version word. 0 and 8 lie just outside versions 1 to 7, and
    // 0xFF far above them, so each must throw.
    for (std::uint8_t version : {0, 8, 0xFF}) {
        SCOPED_TRACE(static_cast<int>(version));
        std::string other = bytes;
        other[0] = static_cast<char>(version);
        Logger loaded;
        SilentUser user;
        EXPECT_THROW(readRecord(loaded, other, user), ArchiveError);
    }
}

// --- older records -----------------------------------------------------------------------

struct OldEntry {
    // The entry's index byte. An entry with index 0 ends an old channel table.
    int index;
    // In version 1, an unused entry carries no body after this byte.
    bool inUse;
    int high;  // as stored
    int low;
    std::string description;
    std::uint32_t serial;
    int type;
};

// Only the low byte of some words is loaded, so prefix 0x0107 gives 7 and oldCalibration 0x1FF
// gives -1 read signed.
struct OldRecord {
    int version = 7;
    int serialNumber = 2345;
    int prefix = 0x0107;   // field 5, versions 3 on
    int alarmChannel = 2;  // field 6, versions 4 on
    std::vector<int> channel0Calibration = {0x01, 0x02, 0xFE, 0x104};
    std::vector<int> channel1Calibration = {0x05, 0xFF, 0x06};  // versions 2 on
    int oldCalibration = 0x1FF;
    ConnectionKind connection = ConnectionKind::Radio;  // field 12
    int connectionWord = 0x85;
    std::vector<OldEntry> entries;
};

// Writes an old unit record field by field, with the same version checks the reader must make: the
// prefix from version 3, the alarm channel from 4, the call number from 5, and channel 1
// calibration from 2. Each entry is an index byte and an in-use byte, then its body unless the
// record is version 1 and the entry is unused.
void writeOldRecord(ArchiveWriter& w, const OldRecord& r) {
    auto word = [&w](int v) { w.writeWord(static_cast<std::uint16_t>(v)); };
    word(r.version);
    w.writeString("Vantor");
    word(storedNumber(UnitType::XB));
    word(r.serialNumber);
    if (r.version >= 3) word(r.prefix);
    if (r.version >= 4) word(r.alarmChannel);
    for (int v : {300, 1, 0, 2}) word(v);  // interval, mode, limits, set-up bits
    for (const char* text : {"Proj", "Op", "Phone", "Service", "Init", "Port"}) w.writeString(text);
    if (r.version >= 5) w.writeString("Call");
    for (int v : r.channel0Calibration) word(v);
    if (r.version >= 2) {
        for (int v : r.channel1Calibration) word(v);
    }
    word(r.oldCalibration);
    for (int v : {1, 2, 1, storedNumber(r.connection), 1}) word(v);  // field 12
    word(9);                                                         // call hour
    word(6);                                                         // print hours
    word(r.connectionWord);
    // Three words the loader must read past. Their values are never checked.
    for (int v : {0x1111, 0x2222, 0x3333}) word(v);
    for (const OldEntry& e : r.entries) {
        w.writeByte(static_cast<std::uint8_t>(e.index));
        w.writeByte(e.inUse ? 1 : 0);
        if (r.version >= 2 || e.inUse) {
            word(e.high);
            word(e.low);
            w.writeString(e.description);
            w.writeDword(e.serial);
            word(e.type);
            // Four more words per entry body that the loader must consume.
            for (int i = 0; i < 4; ++i) word(0x4444);
        }
    }
}

constexpr std::uint16_t kAfterRecord = 0xBEEF;

// Reads the record and checks that it took exactly its own bytes.
void readOldRecord(Logger& unit, const OldRecord& r, User& user) {
    std::stringstream stream;
    ArchiveWriter writer(stream);
    writeOldRecord(writer, r);
    writer.writeWord(kAfterRecord);
    ArchiveReader reader(stream);
    unit.Serialize(reader, user);
    EXPECT_EQ(reader.readWord(), kAfterRecord);
}

// Entries 31 down to 0, the given ones in use.
std::vector<OldEntry> fullTable(const std::vector<OldEntry>& used) {
    std::vector<OldEntry> entries;
    for (int index = 31; index >= 0; --index) {
        // Unused entries with empty bodies. For versions 2 on, their bodies are still written.
        OldEntry entry{index, false, 0, 0, "", 0, 0};
        for (const OldEntry& u : used) {
            if (u.index == index) entry = u;
        }
        entries.push_back(entry);
    }
    return entries;
}

TEST_F(LoggerTest, Version6RecordTakesTheOldConnectionWordAndChannelTable) {
    // Bit 0x80 of the connection word gives Modem; without it, field 12's Radio stays. The word
    // also sets callMode: 8 for both 0x85 and 0x05, and 130 for 0x1FF. The unit's earlier
    // Series100 model and set-up flag 1 must be replaced by Standard and 0.
    struct Case {
        const char* what;
        int connectionWord;
        ConnectionKind connection;
        int callMode;
    };
    const Case cases[] = {
        {"modem bit set", 0x85, ConnectionKind::Modem, 8},
        {"modem bit clear", 0x05, ConnectionKind::Radio, 8},
        {"high bits beyond the byte", 0x1FF, ConnectionKind::Modem, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OldRecord record;
        record.version = 6;
        record.connectionWord = c.connectionWord;
        // The entries are stored in file order 5, 1, 0, and the loaded channels keep that order,
        // so door, outside and inside are at 0, 1 and 2.
        record.entries = fullTable({
            {5, true, 65516, 30001, "Door", 0x0A0B0C05, 14},
            {1, true, 300, 200, "Outside", 0x0A0B0C01, 1},
            {0, true, 30000, 65535, "Inside", 0x0A0B0C00, 1},
        });
        Logger unit;
        unit.cuModel = CuModel::Series100;
        unit.xbSetupFlag = 1;
        RecordingUser user;
        readOldRecord(unit, record, user);
        EXPECT_TRUE(user.messages.empty());

        EXPECT_EQ(unit.loadedVersion, 6);
        EXPECT_EQ(unit.serialNumber, 2345);
        EXPECT_EQ(unit.serialPrefix, 7);
        EXPECT_EQ(unit.lastAlarmChannel, 2);
        EXPECT_EQ(unit.interval, 300);
        EXPECT_EQ(unit.callNumber, "Call");
        EXPECT_EQ(unit.extraPort, "Port");
        EXPECT_EQ(unit.oldCalibration, -1);
        EXPECT_EQ(unit.connection, c.connection);
        EXPECT_EQ(unit.callMode, c.callMode);
        EXPECT_EQ(unit.plainModem, 1);
        EXPECT_EQ(unit.cuModel, CuModel::Standard);
        EXPECT_EQ(unit.xbSetupFlag, 0);
        EXPECT_EQ(unit.callHour, 9);
        EXPECT_EQ(unit.printHours, 6);

        ASSERT_EQ(unit.size(), 3u);
        const Sensor& door = unit.at(0);
        const Sensor& outside = unit.at(1);
        const Sensor& inside = unit.at(2);
        EXPECT_EQ(door.channelNumber, 5);
        EXPECT_EQ(door.type, SensorType::Door);
        // Limits are read as signed 16-bit words: 65516 becomes -20, and 65535 becomes -1.
        EXPECT_EQ(door.highLimit, -20);
        EXPECT_EQ(door.lowLimit, 30001 - 65536);
        EXPECT_EQ(inside.highLimit, 30000);
        EXPECT_EQ(inside.lowLimit, -1);
        for (std::size_t i = 0; i < unit.size(); ++i) {
            SCOPED_TRACE(i);
            // An old load gives every channel zone 1, a nonzero critical alarm and its index as
            // record column.
            EXPECT_EQ(unit.at(i).zone, 1);
            EXPECT_NE(unit.at(i).criticalAlarm, 0);
            EXPECT_EQ(unit.at(i).recordColumn, static_cast<int>(i));
            EXPECT_EQ(unit.at(i).unit, &unit);
        }
        EXPECT_EQ(outside.name, "Outside");
        EXPECT_EQ(outside.serialNumber, 0x0A0B0C01u);
        EXPECT_EQ(inside.channelNumber, 0);
        // Channel 0: spare, A, B, C; channel 1: A, B, C; the low bytes, signed.
        EXPECT_EQ(inside.calOffsetSpare, 1);
        EXPECT_EQ(inside.calOffsetA, 2);
        // 0xFE read signed is -2, and 0x104 keeps only its low byte, 4.
        EXPECT_EQ(inside.calOffsetB, -2);
        EXPECT_EQ(inside.calOffsetC, 4);
        EXPECT_EQ(outside.calOffsetA, 5);
        EXPECT_EQ(outside.calOffsetB, -1);
        EXPECT_EQ(outside.calOffsetC, 6);
        // Only channels 0 and 1 carry calibration in the old record, so the door on channel 5
        // keeps 0.
        EXPECT_EQ(door.calOffsetA, 0);
    }
}

TEST_F(LoggerTest, Version1RecordHasNoPrefixCallNumberOrUnusedEntryBodies) {
    // Version 1 has no prefix, alarm channel, call number or channel 1 calibration, so those keep
    // 0, 1 and "?". Word 0x80 gives Modem with callMode 3. The unused entry 2 has no body, and
    // entry 0 ends the table.
    OldRecord record;
    record.version = 1;
    record.connectionWord = 0x80;
    record.entries = {
        {3, true, 100, 0, "Three", 0x0A0B0C03, 1},
        {2, false, 0, 0, "", 0, 0},  // no body in version 1
        {0, true, 50, 10, "Zero", 0x0A0B0C00, 1},
    };
    Logger unit;
    RecordingUser user;
    readOldRecord(unit, record, user);
    EXPECT_EQ(unit.loadedVersion, 1);
    EXPECT_EQ(unit.serialPrefix, 0);
    EXPECT_EQ(unit.lastAlarmChannel, 1);
    EXPECT_EQ(unit.callNumber, "?");
    EXPECT_EQ(unit.connection, ConnectionKind::Modem);
    EXPECT_EQ(unit.callMode, 3);
    ASSERT_EQ(unit.size(), 2u);
    EXPECT_EQ(unit.at(0).channelNumber, 3);
    EXPECT_EQ(unit.at(1).name, "Zero");
    // Entry 0 takes channel 0's calibration: 0x104 gives C 4, and 0xFE gives B -2.
    EXPECT_EQ(unit.at(1).calOffsetC, 4);
    EXPECT_EQ(unit.at(1).calOffsetB, -2);
}

TEST_F(LoggerTest, OldTableWithoutIndexZeroEndsAfterItsEntries) {
    // With no index 0, the table ends after its 32 entries, and readOldRecord's trailing word
    // shows that nothing more was read. Only entry 4 is in use.
    OldRecord record;
    record.version = 6;
    for (int index = 1; index <= 32; ++index) {
        record.entries.push_back({index, index == 4, 100, 0, "E", 0x0A0B0C00u + index, 1});
    }
    Logger unit;
    RecordingUser user;
    readOldRecord(unit, record, user);
    ASSERT_EQ(unit.size(), 1u);
    EXPECT_EQ(unit.at(0).channelNumber, 4);
}

TEST_F(LoggerTest, OldTableWithNothingInUseGetsTheDefaultChannel) {
    // A full table with nothing in use leaves no channel, so the load adds the Default channel and
    // reports it.
    OldRecord record;
    record.version = 6;
    record.entries = fullTable({});
    Logger unit;
    RecordingUser user;
    readOldRecord(unit, record, user);
    EXPECT_EQ(user.messages, std::vector<std::string>{kNoChannelsText});
    ASSERT_EQ(unit.size(), 1u);
    EXPECT_EQ(unit.at(0).name, "Default");
}

// An old cable channel without a serial number must survive being saved in the
// current record, where a serial number 0 ends the channel list.
TEST_F(LoggerTest, OldChannelWithoutSerialNumberSurvivesASaveAndReload) {
    OldRecord record;
    record.version = 6;
    record.entries = fullTable({{1, true, 100, 0, "Door", 0, 14}, {0, true, 100, 0, "Air", 0, 1}});
    Logger unit;
    RecordingUser user;
    readOldRecord(unit, record, user);
    ASSERT_EQ(unit.ChannelCount(), 2);

    Logger reloaded;
    readRecord(reloaded, recordOf(unit), user);
    ASSERT_EQ(reloaded.ChannelCount(), 2);
    EXPECT_TRUE(user.messages.empty());
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reloaded.at(i).name, unit.at(i).name);
        EXPECT_EQ(reloaded.at(i).channelNumber, unit.at(i).channelNumber);
        // Nonzero serials after the reload show that neither channel went through the current
        // record as serial 0.
        EXPECT_NE(reloaded.at(i).serialNumber, 0u);
    }
}

TEST_F(LoggerTest, DefaultChannelKeepsItsColumnThroughASaveAndReload) {
    // EnsureOneChannel adds the Default channel beside an unallocated sensor. Its record column
    // must be the same after the record is written and read back.
    Logger unit;
    unit.AddChannel(makeSensor(0x0A0A0A05, -1, "Unallocated"));
    RecordingUser user;
    unit.EnsureOneChannel(user);
    const Sensor* channel = unit.FindChannel(0);
    ASSERT_NE(channel, nullptr);

    Logger reloaded;
    readRecord(reloaded, recordOf(unit), user);
    const Sensor* again = reloaded.FindChannel(0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->recordColumn, channel->recordColumn);
}

// --- channels ----------------------------------------------------------------------------

TEST_F(LoggerTest, AddChannelTakesTheNextColumnAndAColour) {
    // AddChannel with true puts the sensor first, as at(0) shows. A record column counts the
    // numbered channels added before it, so A gets 0, and both the unallocated sensor and C get 1.
    // A sensor without its own colour takes the default colour for its channel number, or
    // kColourUnassigned when unallocated; a colour already set is kept.
    Logger unit;
    unit.AddChannel(makeSensor(0x0A0A0A01, 2, "A"));
    unit.AddChannel(makeSensor(0x0A0A0A02, -1, "Unallocated"));
    auto coloured = makeSensor(0x0A0A0A03, 5, "C");
    coloured->colour = 0x00123456;
    Sensor* c = unit.AddChannel(std::move(coloured), true);

    ASSERT_NE(c, nullptr);
    EXPECT_EQ(&unit.at(0), c);
    EXPECT_EQ(c->recordColumn, 1);  // one channel before it had a number
    EXPECT_EQ(c->colour, 0x00123456u);
    EXPECT_EQ(c->unit, &unit);
    EXPECT_EQ(unit.at(1).recordColumn, 0);
    EXPECT_EQ(unit.at(1).colour, defaultChannelColours()[2]);
    EXPECT_EQ(unit.at(2).recordColumn, 1);
    EXPECT_EQ(unit.at(2).colour, kColourUnassigned);
    // The list's add rule still holds.
    EXPECT_EQ(unit.AddChannel(makeSensor(0x05000001, 6, "Noise")), nullptr);
}

TEST_F(LoggerTest, BuildChannelsFollowsTheUnitModel) {
    SensorGroup transmitters;
    // Out of channel order on purpose; the second sensor on channel 0 is never taken.
    transmitters.Add(makeSensor(0x0A0B0C28, 40, "forty"));
    transmitters.Add(makeSensor(0x0A0B0C18, 24, "twenty-four"));
    transmitters.Add(makeSensor(0x0A0B0C00, 0, "zero"));
    transmitters.Add(makeSensor(0x78010203, 3, "wide serial"));  // 120.1.2.3
    transmitters.Add(makeSensor(0x0A0B0C1F, 31, "thirty-one"));
    transmitters.Add(makeSensor(0x0A0B0C17, 23, "twenty-three"));
    transmitters.Add(makeSensor(0x0A0B0CFF, -1, "unallocated"));
    transmitters.Add(makeSensor(0x0A0B0C01, 0, "zero again"));
    transmitters.at(0).colour = 0x00ABCDEF;

    // BuildChannels drops the unit's old channel 7 and copies sensors from the list in channel
    // order. The range depends on the model. The standard CU takes channels 0 to 31 but not the
    // wide-serial sensor on 3. The series-100 CU takes only channels below 24, that sensor
    // included. An XB takes every allocated channel. The unallocated sensor never joins.
    struct Case {
        const char* what;
        UnitType unitType;
        CuModel cuModel;
        std::vector<int> channels;
    };
    const Case cases[] = {
        {"32-channel CU", UnitType::CollectionUnit, CuModel::Standard, {0, 23, 24, 31}},
        {"24-channel CU", UnitType::CollectionUnit, CuModel::Series100, {0, 3, 23}},
        {"XB recorder", UnitType::XB, CuModel::Standard, {0, 3, 23, 24, 31, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Logger unit;
        unit.unitType = c.unitType;
        unit.cuModel = c.cuModel;
        unit.AddChannel(makeSensor(0x0B0B0B0B, 7, "old channel"));
        unit.BuildChannels(transmitters);

        std::vector<int> channels;
        for (std::size_t i = 0; i < unit.size(); ++i) {
            const Sensor& s = unit.at(i);
            channels.push_back(s.channelNumber);
            EXPECT_EQ(s.recordColumn, static_cast<int>(i));
            EXPECT_EQ(s.unit, &unit);
            // Each channel is a copy carrying the serial of the list's sensor on that channel.
            // With two sensors on channel 0, the one added first is used.
            EXPECT_EQ(s.serialNumber, transmitters.FindChannel(s.channelNumber)->serialNumber);
            EXPECT_NE(&s, transmitters.FindChannel(s.channelNumber));
            // forty keeps the colour set on it in the list; every other copy takes the default
            // colour for its channel number.
            const std::uint32_t colour =
                s.channelNumber == 40
                    ? 0x00ABCDEFu
                    : defaultChannelColours()[static_cast<std::size_t>(s.channelNumber)];
            EXPECT_EQ(s.colour, colour);
        }
        EXPECT_EQ(channels, c.channels);
        EXPECT_EQ(unit.FindChannel(0)->name, "zero");
    }
    // Building only copies: the list keeps all eight sensors, and its own unassigned colours stay
    // unassigned.
    EXPECT_EQ(transmitters.size(), 8u);
    EXPECT_EQ(transmitters.at(1).colour, kColourUnassigned);
}

TEST_F(LoggerTest, UpdateTransmitterListWritesTheUnitsAllocationBack) {
    // UpdateTransmitterList matches the unit's channels to the list by serial. A known serial
    // takes the unit's channel number, name and high limit. A serial the unit lacks is set to -1.
    // A new allocated serial is appended, and the unit's unallocated sensor is not added. List
    // entries never point back at the unit, and the unit keeps its three channels.
    SensorGroup transmitters;
    transmitters.Add(makeSensor(0x0A0B0C01, 5, "old name"));
    transmitters.Add(makeSensor(0x0A0B0C02, 7, "no longer used"));
    transmitters.Add(makeSensor(0x0A0B0C03, -1, "spare"));

    Logger unit;
    unit.unitType = UnitType::CollectionUnit;
    auto renamed = makeSensor(0x0A0B0C01, 2, "new name");
    renamed->highLimit = 45;
    unit.AddChannel(std::move(renamed));
    unit.AddChannel(makeSensor(0x0A0B0C04, 3, "new transmitter"));
    unit.AddChannel(makeSensor(0x0A0B0C05, -1, "not allocated"));
    unit.UpdateTransmitterList(transmitters);

    ASSERT_EQ(transmitters.size(), 4u);
    const Sensor* first = transmitters.FindSerial(0x0A0B0C01);
    // The updated sensor stays in its place in the list instead of being added again.
    EXPECT_EQ(first, &transmitters.at(0));
    EXPECT_EQ(first->channelNumber, 2);
    EXPECT_EQ(first->name, "new name");
    EXPECT_EQ(first->highLimit, 45);
    EXPECT_EQ(first->unit, nullptr);
    EXPECT_EQ(transmitters.ChannelOfSerial(0x0A0B0C02), -1);
    EXPECT_EQ(transmitters.ChannelOfSerial(0x0A0B0C03), -1);
    const Sensor* added = transmitters.FindSerial(0x0A0B0C04);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->channelNumber, 3);
    EXPECT_EQ(added->name, "new transmitter");
    EXPECT_EQ(added->unit, nullptr);
    EXPECT_EQ(transmitters.FindSerial(0x0A0B0C05), nullptr);
    EXPECT_EQ(unit.size(), 3u);
}

}  // namespace
}  // namespace vantor
