/*
 * Tests how a Sensor is built and copied and how it is written to and read from its binary archive
 * record. The copy tests split the fields into two groups. Transmitter fields travel with a copy
 * or an assignment. Place fields, such as channel, unit and file or view statistics, stay with the
 * target or fall back to their defaults. The record tests build raw little-endian byte sequences
 * and check writing, every record version when reading, word decoding, name cutting and truncated
 * input. A fixture resets the program-wide sensorContext around each object test so that edits to
 * the colour table do not leak between tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "sensors/FakeUnit.h"
#include "sensors/Sensor.h"

namespace vantor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Only the object tests use this fixture, because they read or change the shared colour table
// through AssignColour and the constructor; the record tests run without it.
class SensorObjectTest : public ::testing::Test {
protected:
    // Resetting before the test as well as after keeps a test from seeing state left by one that
    // ran outside this fixture.
    void SetUp() override { sensorContext().reset(); }
    void TearDown() override { sensorContext().reset(); }
};

// --- construction and the copy rule -------------------------------------------------------

TEST_F(SensorObjectTest, FullConstructor) {
    FakeUnit unit;
    unit.recordingStart = 1'600'000'000;
    // The constructor copies the unit's recordingStart into both file extreme times, so
    // 1'600'000'000 appears in fileMaxTime and fileMinTime below.
    const Sensor s(&unit, 3, Sensor::PackSerial(1, 10, 2, 3), SensorType::PT100, 500, -100, 20);
    EXPECT_EQ(s.unit, &unit);
    EXPECT_EQ(s.channelNumber, 3);
    // PackSerial places its four parts from most to least significant: 1, 10, 2, 3 become 0x01,
    // 0x0A, 0x02, 0x03.
    EXPECT_EQ(s.serialNumber, 0x010A0203u);
    EXPECT_EQ(s.type, SensorType::PT100);
    EXPECT_EQ(s.highLimit, 500);
    EXPECT_EQ(s.lowLimit, -100);
    EXPECT_EQ(s.alarmDelay, 20);
    EXPECT_EQ(s.fileMaxTime, 1'600'000'000);
    EXPECT_EQ(s.fileMinTime, 1'600'000'000);
    EXPECT_EQ(s.colour, defaultChannelColours()[3]);
    EXPECT_EQ(s.newStyle, 1);  // byte b above 9

    // Byte b of 9 is not above 9, so newStyle is 0, and channel 40 lies beyond the default colour
    // table.
    const Sensor old(&unit, 40, Sensor::PackSerial(1, 9, 2, 3), SensorType::InternalMinus40, 80, 0,
                     10);
    EXPECT_EQ(old.newStyle, 0);
    EXPECT_EQ(old.colour, kColourUnassigned);  // no colour beyond the table

    // With no unit there is no recording start, so the extreme times stay 0.
    const Sensor alone(nullptr, 0, 0, SensorType::InternalMinus40, 80, 0, 10);
    EXPECT_EQ(alone.fileMaxTime, 0);
}

// AssignColour reads the colour for the sensor's channel from sensorContext().channelColours,
// which this test edits at index 5.
TEST_F(SensorObjectTest, AssignColourFromTheProgramTable) {
    sensorContext().channelColours[5] = 0x00123456;
    Sensor s;
    s.colour = 0x00ABCDEF;
    // A default Sensor has no allocated channel, so its colour must survive the call untouched.
    s.AssignColour();  // not allocated: unchanged
    EXPECT_EQ(s.colour, 0x00ABCDEFu);
    s.channelNumber = 5;
    s.AssignColour();
    EXPECT_EQ(s.colour, 0x00123456u);
    s.channelNumber = 31;
    s.AssignColour();
    EXPECT_EQ(s.colour, defaultChannelColours()[31]);
    // Channel 32 is one past the last table index tested here; the expected value is the colour
    // already left by channel 31.
    s.channelNumber = 32;
    s.AssignColour();
    EXPECT_EQ(s.colour, defaultChannelColours()[31]);
}

TEST_F(SensorObjectTest, SerialBytes) {
    Sensor s;
    // For example 0x1FE keeps its low byte 0xFE and -1 becomes 0xFF, giving 0xFE02FF04.
    s.serialNumber = Sensor::PackSerial(0x1FE, 2, -1, 4);  // each part taken as 8 bits
    EXPECT_EQ(s.serialNumber, 0xFE02FF04u);
    EXPECT_EQ(s.serialByteA(), 0xFE);
    EXPECT_EQ(s.serialByteB(), 2);
    EXPECT_EQ(s.serialByteC(), 0xFF);
    EXPECT_EQ(s.serialByteD(), 4);
}

// Every field set away from its default.
Sensor fullySet(const SensorUnit* unit) {
    // Every value differs from a default Sensor, so a field that the copy rule wrongly carries or
    // drops shows up as a mismatch.
    Sensor s;
    s.rawBytes = {1, 2, 3, 4, 5, 6, 7};
    s.serialNumber = 0x01020304;
    s.channelNumber = 6;
    s.recordColumn = 4;
    s.seenInSearch = 1;
    s.valid = 0;
    s.warningFlag = 64;
    s.type = SensorType::Door;
    s.newStyle = 0;
    s.repeatedFlag = 1;
    s.zone = 7;
    s.criticalAlarm = 128;
    s.name = "Loading bay";
    s.doorCounterPrev = 11;
    s.doorTotalPrev = 12;
    s.doorState = 1;
    s.loadedSchema = 2;
    s.unit = unit;
    // Two distinct shared objects let the checks compare pointer identity: a copy must share these
    // very channels, not new ones.
    s.secondChannel = std::make_shared<Sensor>();
    s.eventChannel = std::make_shared<Sensor>();
    s.extraText = "extra";
    s.currentCode = 120;
    s.doorOtherTotal = 33;
    s.latestCode = 110;
    s.calOffsetSpare = 9;
    s.calOffsetA = 1;
    s.calOffsetB = 2;
    s.calOffsetC = 3;
    s.recorderCalValues = {1, 2, 3, 4, 5, 6, 7};
    s.recorderCalCodes = {10, 20, 30, 40, 50, 60, 70};
    s.colour = 0x00112233;
    s.fileMax = 900;
    s.fileMin = -50;
    s.highLimit = 300;
    s.lowLimit = -20;
    s.alarmDelay = 45;
    s.fileMaxTime = 1000;
    s.fileMinTime = 2000;
    s.fileAverage = 1.5;
    s.viewAverage = 2.5;
    s.alarmStatus = 3;
    s.delayCount = 17;
    s.peakValue = 950;
    s.scaleStep = 50;
    s.viewMaxScaled = 90;
    s.viewMinScaled = -5;
    s.viewMax = 800;
    s.viewMin = -40;
    s.viewMaxTime = 3000;
    s.viewMinTime = 4000;
    s.secondsSinceReading = 99;
    return s;
}

// The fields the copy rule carries over.
void expectTransmitterFieldsEqual(const Sensor& copy, const Sensor& from) {
    // Only raw bytes 0 to 5 travel with a copy; byte 6 belongs to the place and is checked in
    // expectPlaceFieldsEqual.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(copy.rawBytes[i], from.rawBytes[i]) << "R" << i;
    EXPECT_EQ(copy.serialNumber, from.serialNumber);
    EXPECT_EQ(copy.seenInSearch, from.seenInSearch);
    EXPECT_EQ(copy.name, from.name);
    EXPECT_EQ(copy.highLimit, from.highLimit);
    EXPECT_EQ(copy.lowLimit, from.lowLimit);
    EXPECT_EQ(copy.alarmDelay, from.alarmDelay);
    EXPECT_EQ(copy.valid, from.valid);
    EXPECT_EQ(copy.warningFlag, from.warningFlag);
    EXPECT_EQ(copy.type, from.type);
    // shared_ptr equality compares the stored pointers, so this passes only when the copy shares
    // the source's second channel object.
    EXPECT_EQ(copy.secondChannel, from.secondChannel);
    EXPECT_EQ(copy.eventChannel, from.eventChannel);
    EXPECT_EQ(copy.newStyle, from.newStyle);
    EXPECT_EQ(copy.calOffsetSpare, from.calOffsetSpare);
    EXPECT_EQ(copy.calOffsetA, from.calOffsetA);
    EXPECT_EQ(copy.calOffsetB, from.calOffsetB);
    EXPECT_EQ(copy.calOffsetC, from.calOffsetC);
    EXPECT_EQ(copy.recorderCalValues, from.recorderCalValues);
    EXPECT_EQ(copy.recorderCalCodes, from.recorderCalCodes);
    EXPECT_EQ(copy.doorCounterPrev, from.doorCounterPrev);
    EXPECT_EQ(copy.doorTotalPrev, from.doorTotalPrev);
    EXPECT_EQ(copy.doorState, from.doorState);
    EXPECT_EQ(copy.extraText, from.extraText);
    EXPECT_EQ(copy.currentCode, from.currentCode);
    EXPECT_EQ(copy.doorOtherTotal, from.doorOtherTotal);
    EXPECT_EQ(copy.latestCode, from.latestCode);
    EXPECT_EQ(copy.colour, from.colour);
    EXPECT_EQ(copy.zone, from.zone);
    EXPECT_EQ(copy.recordColumn, from.recordColumn);
    EXPECT_EQ(copy.delayCount, from.delayCount);
    EXPECT_EQ(copy.criticalAlarm, from.criticalAlarm);
}

// The fields that belong to the place a sensor sits in, compared with `place`.
void expectPlaceFieldsEqual(const Sensor& s, const Sensor& place) {
    // These fields describe where and how the sensor was recorded, not the transmitter itself, so
    // copying must leave them alone.
    EXPECT_EQ(s.channelNumber, place.channelNumber);
    EXPECT_EQ(s.unit, place.unit);
    EXPECT_EQ(s.rawBytes[6], place.rawBytes[6]);
    EXPECT_EQ(s.fileMax, place.fileMax);
    EXPECT_EQ(s.fileMin, place.fileMin);
    EXPECT_EQ(s.fileMaxTime, place.fileMaxTime);
    EXPECT_EQ(s.fileMinTime, place.fileMinTime);
    EXPECT_EQ(s.fileAverage, place.fileAverage);
    EXPECT_EQ(s.viewAverage, place.viewAverage);
    EXPECT_EQ(s.viewMax, place.viewMax);
    EXPECT_EQ(s.viewMin, place.viewMin);
    EXPECT_EQ(s.viewMaxTime, place.viewMaxTime);
    EXPECT_EQ(s.viewMinTime, place.viewMinTime);
}

TEST_F(SensorObjectTest, CopyConstructionFollowsTheCopyRule) {
    FakeUnit unit;
    const Sensor from = fullySet(&unit);
    // A copy-constructed sensor has no place of its own, so its place fields must equal those of a
    // default Sensor.
    const Sensor copy(from);
    expectTransmitterFieldsEqual(copy, from);
    expectPlaceFieldsEqual(copy, Sensor());
}

// Sets every place field away from its default, so that an assignment which overwrote the place
// would be caught.
void setPlace(Sensor& s, const SensorUnit* unit) {
    s.channelNumber = 2;
    s.unit = unit;
    s.rawBytes[6] = 0xEE;
    s.fileMax = 123;
    s.fileMin = -3;
    s.fileMaxTime = 77;
    s.fileMinTime = 78;
    s.fileAverage = 9.25;
    s.viewAverage = 8.5;
    s.viewMax = 100;
    s.viewMin = 1;
    s.viewMaxTime = 79;
    s.viewMinTime = 80;
}

TEST_F(SensorObjectTest, AssignmentKeepsTheTargetsPlace) {
    FakeUnit unitA;
    FakeUnit unitB;
    // The source lives on unitA and the target on unitB; after assignment the target must still
    // point at unitB.
    const Sensor from = fullySet(&unitA);
    Sensor target;
    setPlace(target, &unitB);
    // A separate sensor with the same place values serves as the reference, since the target
    // itself changes.
    Sensor expected;
    setPlace(expected, &unitB);

    target = from;
    expectTransmitterFieldsEqual(target, from);
    expectPlaceFieldsEqual(target, expected);

    Sensor& self = target;
    target = self;  // self-assignment changes nothing
    expectTransmitterFieldsEqual(target, from);
    expectPlaceFieldsEqual(target, expected);
}

// --- the serialised record -------------------------------------------------------------------

Bytes written(const Sensor& s) {
    // Serialises through an ArchiveWriter into a string stream and returns the raw bytes, so tests
    // can compare them byte for byte.
    std::ostringstream out;
    ArchiveWriter archive(out);
    s.Serialize(archive);
    const std::string text = out.str();
    return Bytes(text.begin(), text.end());
}

// Reads a record through an ArchiveReader into a default Sensor.
Sensor loaded(const Bytes& bytes) {
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    ArchiveReader archive(in);
    Sensor s;
    s.Serialize(archive);
    // atEnd confirms that the reader consumed exactly the record, no fewer bytes and no trailing
    // ones.
    EXPECT_TRUE(archive.atEnd());
    return s;
}

// Version 0 body: serial 01.02.03.04, type 15, channel 2, limits -10 and 300,
// name "Cold", delay 30.
Bytes version0Body(std::uint8_t version) {
    // Layout, all little-endian: version word at 0, serial dword at 2, type word at 6, channel at
    // 8, high limit at 10, low limit at 12, a name length byte at 14 and its bytes, then the delay
    // word; for example 0xF6 0xFF is 0xFFF6, which reads as -10.
    return {version, 0x00, 0x04, 0x03, 0x02, 0x01, 0x0F, 0x00, 0x02, 0x00, 0xF6,
            0xFF,    0x2C, 0x01, 0x04, 'C',  'o',  'l',  'd',  0x1E, 0x00};
}

// Takes the left side by value so it can append to it and return it without touching the caller's
// vector.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Channel and record column -1 mean unallocated and are written as the word 0xFFFF.
Sensor knownSensor() {
    Sensor s;
    s.serialNumber = Sensor::PackSerial(1, 2, 3, 4);
    s.type = SensorType::PT100;
    s.channelNumber = -1;
    s.highLimit = -10;
    s.lowLimit = 300;
    s.name = "Cold room";
    s.alarmDelay = 30;
    s.newStyle = 1;
    s.recordColumn = -1;
    s.zone = 3;
    s.criticalAlarm = 128;
    s.colour = 0x00112233;
    return s;
}

TEST(SensorRecord, WritesVersion2) {
    // Version 2 is the version 0 body followed by words for new style, record column, zone and
    // critical, then a colour dword; "Cold room" gives a name length byte of 9.
    const Bytes expected = {
        0x02, 0x00,                                                        // version
        0x04, 0x03, 0x02, 0x01,                                            // serial number
        0x0F, 0x00,                                                        // type
        0xFF, 0xFF,                                                        // channel -1
        0xF6, 0xFF,                                                        // high limit -10
        0x2C, 0x01,                                                        // low limit 300
        0x09, 'C',  'o',  'l',  'd', ' ', 'r', 'o', 'o', 'm', 0x1E, 0x00,  // delay
        0x01, 0x00,                                                        // new style
        0xFF, 0xFF,                                                        // record column -1
        0x03, 0x00,                                                        // zone
        0x80, 0x00,                                                        // critical
        0x33, 0x22, 0x11, 0x00,                                            // colour
    };
    EXPECT_EQ(written(knownSensor()), expected);
}

// A type code without a name is written back as it was read.
TEST(SensorRecord, UnknownTypeCodesRoundTrip) {
    // None of these codes has a named SensorType, yet both writing and reading must keep the exact
    // number, up to the full 16-bit 0xFFFF.
    for (const int code : {16, 200, 0xFFFF}) {
        SCOPED_TRACE(code);
        Sensor s = knownSensor();
        s.type = fromStoredNumber<SensorType>(code);
        const Bytes bytes = written(s);
        // Bytes 6 and 7 hold the type word; recombining them little-endian gives back the code.
        EXPECT_EQ(bytes[6] | bytes[7] << 8, code);
        EXPECT_EQ(storedNumber(loaded(bytes).type), code);
    }
}

TEST(SensorRecord, RoundTrip) {
    Sensor s = knownSensor();
    s.channelNumber = 12;
    s.recordColumn = 7;
    s.newStyle = 0;
    const Sensor back = loaded(written(s));
    // loadedSchema records the version word that was read, here 2 from the writer.
    EXPECT_EQ(back.loadedSchema, 2);
    EXPECT_EQ(back.serialNumber, s.serialNumber);
    EXPECT_EQ(back.type, SensorType::PT100);
    EXPECT_EQ(back.channelNumber, 12);
    EXPECT_EQ(back.highLimit, -10);
    EXPECT_EQ(back.lowLimit, 300);
    EXPECT_EQ(back.name, "Cold room");
    EXPECT_EQ(back.alarmDelay, 30);
    EXPECT_EQ(back.newStyle, 0);
    EXPECT_EQ(back.recordColumn, 7);
    EXPECT_EQ(back.zone, 3);
    EXPECT_EQ(back.criticalAlarm, 128);
    EXPECT_EQ(back.colour, 0x00112233u);

    // The -1 values written as 0xFFFF must read back as -1 rather than 65535.
    const Sensor unallocated = loaded(written(knownSensor()));
    EXPECT_EQ(unallocated.channelNumber, -1);
    EXPECT_EQ(unallocated.recordColumn, -1);
}

// The expected values after loading one record; the fields shared with version 0 are checked the
// same way for every case.
struct VersionCase {
    const char* what;
    Bytes record;
    int schema;
    int newStyle;
    int recordColumn;
    int zone;
    int critical;
    std::uint32_t colour;
};

// Version 0 has no tail, so new style 1, column -1, zone 1, critical 0 and the unassigned colour
// are the defaults. Version 1 adds only a new-style word: 0x00 0x01 is 0x0100, and its low byte
// gives 0. In the version 2 case zone 0x0204 reads as 4 and critical 0x0180 as 128, so only the
// low byte is kept. The colour dword 0xFF000000 is kept whole.
TEST(SensorRecord, ReadsEveryVersion) {
    const std::vector<VersionCase> cases = {
        {"version 0 keeps the defaults", version0Body(0), 0, 1, -1, 1, 0, kColourUnassigned},
        {"version 1 takes the low byte of new style", version0Body(1) + Bytes{0x00, 0x01}, 1, 0, -1,
         1, 0, kColourUnassigned},
        {"version 2",
         version0Body(2) +
             Bytes{0x01, 0x00, 0x05, 0x00, 0x04, 0x02, 0x80, 0x01, 0x33, 0x22, 0x11, 0x00},
         2, 1, 5, 4, 128, 0x00112233u},
        {"version 2, unassigned column",
         version0Body(2) +
             Bytes{0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF},
         2, 1, -1, 0, 0, 0xFF000000u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Sensor s = loaded(c.record);
        EXPECT_EQ(s.loadedSchema, c.schema);
        EXPECT_EQ(s.serialNumber, 0x01020304u);
        EXPECT_EQ(s.type, SensorType::PT100);
        EXPECT_EQ(s.channelNumber, 2);
        EXPECT_EQ(s.highLimit, -10);
        EXPECT_EQ(s.lowLimit, 300);
        EXPECT_EQ(s.name, "Cold");
        EXPECT_EQ(s.alarmDelay, 30);
        EXPECT_EQ(s.newStyle, c.newStyle);
        EXPECT_EQ(s.recordColumn, c.recordColumn);
        EXPECT_EQ(s.zone, c.zone);
        EXPECT_EQ(s.criticalAlarm, c.critical);
        EXPECT_EQ(s.colour, c.colour);
    }
}

struct WordCase {
    std::uint16_t word;
    int value;
};

// A version-0 record with one word replaced: at `offset` the channel, high limit,
// low limit.
Sensor loadedWithWord(std::size_t offset, std::uint16_t word) {
    Bytes record = version0Body(0);
    record[offset] = static_cast<std::uint8_t>(word & 0xFF);
    record[offset + 1] = static_cast<std::uint8_t>(word >> 8);
    return loaded(record);
}

// 30000 is the largest channel kept; 30001, 0x8000 and 0xFFFF all read as -1. The same rule
// applies to the record column word in a version 2 tail.
TEST(SensorRecord, ChannelWordsAboveTheLargestChannelAreUnallocated) {
    const std::vector<WordCase> cases = {
        {0xFFFF, -1}, {30001, -1}, {0x8000, -1}, {30000, 30000}, {0, 0}, {31, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(loadedWithWord(8, c.word).channelNumber, c.value);
        // The tail holds new style 1, then the word under test in the column position, then zone
        // 1, critical 0 and colour 0.
        Bytes record = version0Body(2) + Bytes{0x01,
                                               0x00,
                                               static_cast<std::uint8_t>(c.word & 0xFF),
                                               static_cast<std::uint8_t>(c.word >> 8),
                                               1,
                                               0,
                                               0,
                                               0,
                                               0,
                                               0,
                                               0,
                                               0};
        EXPECT_EQ(loaded(record).recordColumn, c.value);
    }
}

// Limit words are signed 16-bit: 0xFFF6 gives -10, 0x8000 gives -32768 and 0x7FFF stays 32767.
TEST(SensorRecord, LimitsAreSignExtended) {
    const std::vector<WordCase> cases = {
        {0xFFF6, -10}, {0x7FFF, 32767}, {0x8000, -32768}, {0xFFFF, -1}, {800, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(loadedWithWord(10, c.word).highLimit, c.value);
        EXPECT_EQ(loadedWithWord(12, c.word).lowLimit, c.value);
    }
}

TEST(SensorRecord, OverlongNameIsCut) {
    // A version 0 record with serial 0, type 1, channel 0 and both limits 0 declares a 30-byte
    // name.
    Bytes record = {0x00, 0x00, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 30};
    for (int i = 0; i < 30; ++i) record.push_back(static_cast<std::uint8_t>('a' + i % 26));
    // The delay word follows all 30 name bytes; loaded's atEnd check shows that the reader skips
    // the bytes it drops from the name.
    record.insert(record.end(), {0x0A, 0x00});
    // The name keeps its first 22 characters, a to v.
    EXPECT_EQ(loaded(record).name, "abcdefghijklmnopqrstuv");
}

TEST(SensorRecord, TruncatedRecordThrows) {
    const Bytes whole = written(knownSensor());
    // Every proper prefix of a valid record, including the empty one, must make reading throw
    // ArchiveError rather than yield a partial sensor.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        std::istringstream in(
            std::string(whole.begin(), whole.begin() + static_cast<long>(length)));
        ArchiveReader archive(in);
        Sensor s;
        EXPECT_THROW(s.Serialize(archive), ArchiveError);
    }
}

}  // namespace
}  // namespace vantor
