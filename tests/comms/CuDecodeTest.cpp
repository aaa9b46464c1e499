/*
 * Tests the collection-unit decoders against hand-built unit data. DecodeBytes and DecodeWords
 * write stored readings as codes into a Logdata. DecodeTexts fills channel names, unit texts and
 * zones, and DecodeSettings rebuilds the unit's settings and channel list. CheckSetupDate and
 * CheckUnitClock judge the unit's dates. Recording supplies a document with a fixed clock and a
 * recording user. TextBlocks and SettingsBlock place input bytes at the offsets the unit uses.
 * Each decoder is expected to hand back what must be told through notices() and to tell the user
 * nothing, which the tests confirm by the user's messages staying empty.
 */
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/Clock.h"
#include "base/User.h"
#include "comms/cu/CuDecode.h"
#include "model/Logdata.h"

namespace vantor {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Codes = std::vector<ReadingCode>;

// A recording whose unit is a collection unit with channels of the given types,
// numbered 0, 1, 2, ...
class Recording {
public:
    // clock_ and user_ are declared before doc_, so both exist when doc_ is built from them.
    // Channel i gets the type types[i].
    explicit Recording(const std::vector<int>& types, CuModel cuModel = CuModel::Standard)
        : clock_(1'700'000'000), doc_(clock_, user_) {
        doc_.unit.unitType = UnitType::CollectionUnit;
        doc_.unit.cuModel = cuModel;
        for (std::size_t i = 0; i < types.size(); ++i) addChannel(static_cast<int>(i), types[i]);
    }

    Sensor& addChannel(int channel, int type) {
        // The type is the last part of the packed serial and the stored number converted to a
        // SensorType. The other constructor numbers are the same for every channel.
        auto s = std::make_unique<Sensor>(&doc_.unit, channel, Sensor::PackSerial(2, 20, 30, type),
                                          fromStoredNumber<SensorType>(type), 80, 0, 10);
        return *doc_.unit.AddChannel(std::move(s));
    }

    // The codes written from the first record up to the end marker.
    Codes codes() const {
        Codes out;
        // Reading stops at the first kEndOfData or at the end of the allocated codes, whichever
        // comes first.
        for (std::size_t p = 0; p < doc_.allocatedCodes() && doc_.codeAt(p) != kEndOfData; ++p) {
            out.push_back(doc_.codeAt(p));
        }
        return out;
    }

    Logdata& doc() { return doc_; }
    RecordingUser& user() { return user_; }

private:
    FixedClock clock_;
    RecordingUser user_;
    Logdata doc_;
};

// Builds expected code lists, e.g. repeated(1000, 5) for a thousand filled readings.
Codes repeated(std::size_t n, ReadingCode code) {
    return Codes(n, code);
}

Codes join(std::initializer_list<Codes> parts) {
    Codes all;
    for (const Codes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// --- stored readings of a standard unit ----------------------------------------------------

struct ByteCase {
    const char* name;
    std::vector<int> types;
    // 0xFF ends the data, so the 77 in the first row gives no code; without it the end of the
    // buffer stops decoding. A gap marker is 4, 4 and a big-endian record count, padded to whole
    // records: 4 bytes for one or two channels, 6 for three, 5 for five. Each lost record adds one
    // code of 5 per channel, so a count of 2 on two channels gives four 5s.
    Bytes data;
    // False means automatic mode. A count of 0x03E9 (1001) is then filled with 1001 fives, while
    // interactively it gives only a notice and no gap; 0x03E8 (1000) is filled either way, so the
    // limit lies between the two.
    bool interactive;
    // For type 15 each byte becomes its value times 200: 100 gives 20000, 99 gives 19800 and 249
    // gives 49800.
    Codes expected;
    std::vector<std::string> messages;
};

// Type 13 (a counter) keeps its readings as they are, so the rules show plainly.
const std::vector<ByteCase> kByteCases = {
    {"markers, filler and the end",
     {13, 13},
     {3, 0, 10, 3, 11, 250, 4, 9, 0xFF, 77},
     true,
     {0, 10, 11, 10, 4, 9},
     {}},
    {"no end byte: the buffer's end ends it", {13}, {20, 21}, true, {20, 21}, {}},
    {"gap of two records, two channels, four marker bytes",
     {13, 13},
     {20, 21, 4, 4, 0, 2, 22, 23, 0xFF},
     true,
     {20, 21, 5, 5, 5, 5, 22, 23},
     {}},
    {"three channels: the marker takes six bytes",
     {13, 13, 13},
     {20, 21, 22, 4, 4, 0, 1, 99, 99, 23, 24, 25, 0xFF},
     true,
     {20, 21, 22, 5, 5, 5, 23, 24, 25},
     {}},
    {"five channels: the marker takes one record",
     {13, 13, 13, 13, 13},
     {4, 4, 0, 1, 99, 20, 21, 22, 23, 24, 0xFF},
     true,
     {5, 5, 5, 5, 5, 20, 21, 22, 23, 24},
     {}},
    {"one channel: the marker takes its four bytes",
     {13},
     {4, 4, 0, 3, 30, 0xFF},
     true,
     {5, 5, 5, 30},
     {}},
    {"too many lost records, interactive: told, no gap",
     {13},
     {4, 4, 0x03, 0xE9, 30, 0xFF},
     true,
     {30},
     {"There is too much missing data to maintain the correct times."}},
    {"too many lost records, automatic: filled",
     {13},
     {4, 4, 0x03, 0xE9, 30, 0xFF},
     false,
     join({repeated(1001, 5), {30}}),
     {}},
    {"1000 lost records are filled when interactive",
     {13},
     {4, 4, 0x03, 0xE8, 0xFF},
     true,
     repeated(1000, 5),
     {}},
    {"PT100 bytes", {15}, {100, 101, 99, 249, 0xFF}, true, {20000, 20200, 19800, 49800}, {}},
};

class DecodeBytesTest : public ::testing::TestWithParam<ByteCase> {};

TEST_P(DecodeBytesTest, GivesTheCodes) {
    const ByteCase& c = GetParam();
    Recording rec(c.types);
    // Every row is expected to decode with an Ok result.
    const ReadingsFindings found = DecodeBytes(c.data, rec.doc(), c.interactive);
    EXPECT_EQ(found.result, CommResult::Ok);
    EXPECT_EQ(rec.codes(), c.expected);
    // What is to be told is reported, not told.
    EXPECT_EQ(found.notices(), c.messages);
    EXPECT_TRUE(rec.user().messages.empty());
}

// Test names may hold only letters, digits and '_', so spaces, commas and colons in the case names
// become '_'.
std::string caseName(const ::testing::TestParamInfo<ByteCase>& param) {
    std::string n = param.param.name;
    for (char& ch : n) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return n;
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeBytesTest, ::testing::ValuesIn(kByteCases), caseName);

TEST(DecodeBytes, ThermistorChannelsUseTheirOwnConversion) {
    Recording rec({5, 10});
    // Bytes go to the channels in turn: 128 to channel 0, 128 to channel 1, 40 to channel 0, 200
    // to channel 1. Each is converted by its own channel's ByteToCode.
    const Bytes data = {128, 128, 40, 200, 0xFF};
    ASSERT_EQ(DecodeBytes(data, rec.doc(), true).result, CommResult::Ok);
    const Sensor& med = rec.doc().unit.at(0);
    const Sensor& humidity = rec.doc().unit.at(1);
    EXPECT_EQ(rec.codes(), (Codes{med.ByteToCode(128), humidity.ByteToCode(128), med.ByteToCode(40),
                                  humidity.ByteToCode(200)}));
    // The two types read the same byte differently: the channel order is kept.
    EXPECT_NE(med.ByteToCode(128), humidity.ByteToCode(128));
}

// --- stored readings of a 100-series unit ---------------------------------------------------

struct WordCase {
    const char* name;
    std::vector<int> types;
    // Big-endian words; 0xFFFF or a lone last byte ends the data, so the 0x0011 in the first row
    // is dropped. Words above 64999 (0xFDE7) come out as 64999, as 0xFF00 does. A gap marker is
    // 0x0004 and a count, padded to whole records: two words on one channel and three words on
    // three, with each lost record filling one 5 per channel.
    Bytes data;
    Codes expected;
};

const std::vector<WordCase> kWordCases = {
    {"markers, filler, over range and the end",
     {13},
     {0x00, 0x03, 0x00, 0x07, 0x00, 0x0A, 0xFD, 0xE7, 0xFF, 0x00, 0x12, 0x34, 0xFF, 0xFF, 0x00,
      0x11},
     {7, 10, 64999, 64999, 0x1234}},
    {"temperatures in hundredths become tenths",
     {5, 5},
     {0x4F, 0x1A, 0x4E, 0x1B, 0xFF, 0xFF},
     {1025, 1000}},  // 20250, 19995 (truncated to 0)
    {"gap of three records takes two words",
     {13},
     {0x00, 0x04, 0x00, 0x03, 0x00, 0x20},
     {5, 5, 5, 0x20}},
    {"gap marker of three channels takes three words",
     {13, 13, 13},
     {0x00, 0x04, 0x00, 0x01, 0x99, 0x99, 0x00, 0x20, 0x00, 0x21, 0x00, 0x22},
     {5, 5, 5, 0x20, 0x21, 0x22}},
    {"an odd last byte ends the data", {13}, {0x00, 0x20, 0x00}, {0x20}},
};

class DecodeWordsTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(DecodeWordsTest, GivesTheCodes) {
    const WordCase& c = GetParam();
    Recording rec(c.types, CuModel::Series100);
    // Series100 data is read as words, so the recording is built as that model.
    const ReadingsFindings found = DecodeWords(c.data, rec.doc(), true);
    EXPECT_EQ(found.result, CommResult::Ok);
    EXPECT_TRUE(found.notices().empty());
    EXPECT_EQ(rec.codes(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeWordsTest, ::testing::ValuesIn(kWordCases));

TEST(DecodeWords, FirstChannelAbove23IsCorrupted) {
    // A lone channel numbered 24 fails the decode as corrupted data (text 20014). It gives one
    // notice, writes no code and tells the user nothing.
    Recording rec({}, CuModel::Series100);
    rec.addChannel(24, 13);
    const Bytes data = {0x00, 0x20, 0xFF, 0xFF};
    const ReadingsFindings found = DecodeWords(data, rec.doc(), true);
    EXPECT_EQ(found.result, CommResult::CorruptedData);
    EXPECT_EQ(messageIdOf(found.result), 20014);
    EXPECT_EQ(found.notices(), std::vector<std::string>{"CHANSTATS!"});
    EXPECT_TRUE(rec.user().messages.empty());
    EXPECT_TRUE(rec.codes().empty());
}

// --- text blocks ------------------------------------------------------------------------

class TextBlocks {
public:
    // Texts are written one after another, each ended by a zero byte. Zone bytes sit at 736 plus
    // the channel index, wherever the texts end.
    TextBlocks() : bytes_(kCuTextBytes, 0) {}
    TextBlocks& text(const std::string& t) {
        for (char c : t) bytes_[pos_++] = static_cast<std::uint8_t>(c);
        bytes_[pos_++] = 0;
        return *this;
    }
    TextBlocks& zone(std::size_t channel, std::uint8_t b) {
        bytes_[736 + channel] = b;
        return *this;
    }
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
    std::size_t pos_ = 0;
};

TEST(DecodeTexts, DescriptionsUnitTextsZonesAndCriticalFlags) {
    Recording rec({5, 5, 5, 5});
    Sensor& beyond = rec.addChannel(35, 5);  // past the zone bytes the blocks hold
    beyond.zone = 5;
    beyond.criticalAlarm = 128;

    TextBlocks blocks;
    // The description is cut to 22 characters, byte 0x01 ends "Ab" and '~' ends "Tilde". The
    // literal is split because "\x01cd" would read cd as part of the hex escape.
    blocks.text("Freezer 1")
        .text("A description longer than 22 characters")
        .text(
            "Ab\x01"
            "cd")
        .text("Tilde~cut");
    // Fills descriptions 4 to 31, since a standard unit has 32 description slots before the unit
    // texts.
    for (int i = 4; i < 32; ++i) blocks.text("?");
    // The unit texts follow in this order: project, operator, call number, unit phone, service
    // number, modem init, extra port.
    for (const char* t : {"Cold store", "Op", "0123", "555 1234", "999", "ATZ", "COM4"})
        blocks.text(t);
    // The low bits give the zone and the top bit critical 128: 0x83 gives zone 3 critical, 0x8A
    // zone 10 critical. 0 and 11 both become zone 1. Channel 35, past the zone bytes, is reset to
    // zone 1 and not critical.
    blocks.zone(0, 0x83).zone(1, 0x00).zone(2, 11).zone(3, 0x8A);

    DecodeTexts(blocks.bytes(), rec.doc().unit);
    const Logger& unit = rec.doc().unit;
    EXPECT_EQ(unit.at(0).name, "Freezer 1");
    EXPECT_EQ(unit.at(1).name, "A description longer t");
    EXPECT_EQ(unit.at(2).name, "Ab");
    EXPECT_EQ(unit.at(3).name, "Tilde");
    EXPECT_EQ(unit.projectName, "Cold store");
    EXPECT_EQ(unit.operatorName, "Op");
    EXPECT_EQ(unit.callNumber, "0123");
    EXPECT_EQ(unit.unitPhone, "555 1234");
    EXPECT_EQ(unit.serviceNumber, "999");
    EXPECT_EQ(unit.modemInit, "ATZ");
    EXPECT_EQ(unit.extraPort, "COM4");

    const std::vector<std::pair<int, int>> zones = {{3, 128}, {1, 0}, {1, 0}, {10, 128}, {1, 0}};
    for (std::size_t i = 0; i < zones.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(unit.at(i).zone, zones[i].first);
        EXPECT_EQ(unit.at(i).criticalAlarm, zones[i].second);
    }
}

// A Series100 unit has 24 description slots, so the project name is the 25th text.
TEST(DecodeTexts, HundredSeriesUnitHas24Descriptions) {
    Recording rec({5}, CuModel::Series100);
    TextBlocks blocks;
    blocks.text("Probe");
    for (int i = 1; i < 24; ++i) blocks.text("?");
    blocks.text("Lab").text("Me");
    blocks.zone(0, 4);
    DecodeTexts(blocks.bytes(), rec.doc().unit);
    EXPECT_EQ(rec.doc().unit.at(0).name, "Probe");
    EXPECT_EQ(rec.doc().unit.projectName, "Lab");
    EXPECT_EQ(rec.doc().unit.operatorName, "Me");
    EXPECT_EQ(rec.doc().unit.at(0).zone, 4);
}

TEST(DecodeTexts, TextsWithoutEndStopAtTheBlocks) {
    Recording rec({5});
    // No zero byte anywhere: the name is cut to 22 characters and the texts run out at the end of
    // the blocks, leaving the project name empty.
    Bytes bytes(kCuTextBytes, 'x');
    DecodeTexts(bytes, rec.doc().unit);
    EXPECT_EQ(rec.doc().unit.at(0).name, std::string(22, 'x'));
    EXPECT_EQ(rec.doc().unit.projectName, "");
}

// --- the settings block ------------------------------------------------------------------

// Offsets of the settings variables, as the unit lays them out.
int offsetOf(int var, CuModel model) {
    // Vars 21 to 27 are per-channel arrays of 32 bytes (21 at 24 to 55, 22 at 56 to 87, and so
    // on), and vars 9 to 11 take two bytes each. Var 13 has no offset.
    static const std::map<int, int> standard = {
        {1, 0},    {2, 2},    {3, 3},    {4, 4},    {5, 5},    {6, 6},    {7, 7},
        {8, 8},    {9, 9},    {10, 11},  {11, 13},  {12, 15},  {14, 16},  {15, 17},
        {16, 19},  {17, 20},  {18, 21},  {19, 22},  {20, 23},  {21, 24},  {22, 56},
        {23, 88},  {24, 120}, {25, 152}, {26, 184}, {27, 216}, {28, 248}, {29, 249},
        {30, 250}, {31, 251}, {32, 252}, {33, 253}, {34, 254}, {35, 255}};
    // On a Series100 unit var 21 holds 24 words (48 bytes from 24), so var 22 starts at 72 and
    // takes 48 bytes. Vars 23 to 26 then take 24 bytes each from 120.
    static const std::map<int, int> series100 = {
        {22, 72}, {23, 120}, {24, 144}, {25, 168}, {26, 192}};
    // Only vars 22 to 26 differ by model; all others, var 21 included, come from the standard
    // table.
    if (model == CuModel::Series100 && series100.contains(var)) return series100.at(var);
    return standard.at(var);
}

class SettingsBlock {
public:
    explicit SettingsBlock(CuModel model) : model_(model), bytes_(kCuBlockSize, 0) {
        // Every slot starts with type byte 100, which means no channel, so only the slots a test
        // sets become channels.
        for (int i = 0; i < CuChannelSlots(model); ++i) channel(i, 100, 252, 100, 100);
    }
    SettingsBlock& byte(int var, int value, int index = 0) {
        bytes_[static_cast<std::size_t>(offsetOf(var, model_) + index)] =
            static_cast<std::uint8_t>(value);
        return *this;
    }
    SettingsBlock& word(int var, int value, int index = 0) {
        // High byte first at 2*index: word(9, 600) puts 0x02 at offset 9 and 0x58 at offset 10.
        byte(var, value >> 8, 2 * index);
        return byte(var, value & 0xFF, 2 * index + 1);
    }
    SettingsBlock& channel(int i, int a, int b, int c, int d) {
        return byte(23, a, i).byte(24, b, i).byte(25, c, i).byte(26, d, i);
    }
    // The month is zero-based on the unit: setupTime(24, 2, ...) decodes to LocalTimeOf({24, 3,
    // ...}).
    SettingsBlock& setupTime(int year, int month0, int day, int hour, int minute, int second) {
        return byte(2, year).byte(3, month0).byte(4, day).byte(5, hour).byte(6, minute).byte(
            7, second);
    }
    VariableOffsetFn offsets() const {
        const CuModel model = model_;
        // Captures a copy of the model, so the function does not refer back to the block.
        return [model](int v) { return offsetOf(v, model); };
    }
    const Bytes& bytes() const { return bytes_; }

private:
    CuModel model_;
    Bytes bytes_;
};

struct ChannelExpect {
    int channel;
    std::uint32_t serial;
    int type;
    int high;
    int low;
    int delay;
};

void expectChannels(const Logger& unit, const std::vector<ChannelExpect>& expected) {
    ASSERT_EQ(unit.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const Sensor& s = unit.at(i);
        EXPECT_EQ(s.channelNumber, expected[i].channel);
        EXPECT_EQ(s.serialNumber, expected[i].serial);
        EXPECT_EQ(storedNumber(s.type), expected[i].type);
        EXPECT_EQ(s.highLimit, expected[i].high);
        EXPECT_EQ(s.lowLimit, expected[i].low);
        EXPECT_EQ(s.alarmDelay, expected[i].delay);
        // Channels keep slot order with gaps closed: slot 3 holds no channel, so slot 4 gets
        // column 3.
        EXPECT_EQ(s.recordColumn, static_cast<int>(i));
    }
}

TEST(DecodeSettings, StandardUnit) {
    SettingsBlock block(CuModel::Standard);
    block.word(9, 600)
        .setupTime(24, 2, 10, 8, 7, 30)
        .byte(33, 3)
        .byte(12, 1)
        .byte(18, 4)
        .byte(8, 22)
        .byte(31, 0x85)
        .byte(16, 0xFF)
        .byte(29, 2)
        .word(15, 100);
    // A thermistor channel: limits in tenths around 1000.
    block.channel(0, 30, 40, 50, 5).byte(21, 110, 0).byte(22, 95, 0).byte(27, 15, 0);
    // A door and a repeater keep their limit bytes.
    block.channel(1, 30, 41, 50, 14).byte(21, 1, 1).byte(22, 0, 1).byte(27, 1, 1);
    // Channel 0, type 5, turns limit bytes 110 and 95 into 100 and -50, i.e. (byte - 100) x 10.
    // Channel 2 follows the same rule: 104 and 99 give 40 and -10. Door and repeater channels keep
    // their bytes as the limits. Var 27 gives each alarm delay.
    block.channel(5, 30, 42, 50, 128).byte(21, 200, 5).byte(22, 3, 5);
    // Old-style transmitters: type 0 counts as 8 for the limits, then the type comes from
    // serial byte b (6 with c below 40: 4; 7: 6).
    block.channel(2, 1, 6, 30, 0).byte(21, 104, 2).byte(22, 99, 2).byte(27, 5, 2);
    block.channel(4, 1, 7, 50, 0).byte(21, 100, 4).byte(22, 100, 4);
    // Type 100 is no channel.
    block.channel(3, 30, 43, 50, 100);

    // The two type-7 channels stand for an earlier read; decoding replaces them with the block's
    // five.
    Recording rec({7, 7});  // channels of a read tried before are dropped
    rec.doc().unit.cuModel = CuModel::Standard;
    const SettingsFindings found = DecodeSettings(block.bytes(), block.offsets(), rec.doc());

    const Logger& unit = rec.doc().unit;
    // Each field comes from one var: 9 interval, 33 modeFlag, 12 asciiOutput, 18 answerRings, 8
    // callHour, 29 plainModem. Var 31 0x85 gives callMode 5 and oversightService 1 from its top
    // bit, and var 16 0xFF reads as -1.
    EXPECT_EQ(unit.interval, 600);
    EXPECT_EQ(unit.modeFlag, 3);
    EXPECT_EQ(unit.asciiOutput, 1);
    EXPECT_EQ(unit.answerRings, 4);
    EXPECT_EQ(unit.callHour, 22);
    EXPECT_EQ(unit.callMode, 5);
    EXPECT_EQ(unit.oversightService, 1);
    EXPECT_EQ(unit.beepOnAlarm, -1);
    EXPECT_EQ(unit.plainModem, 2);
    // 100 x 600 / 3600 = 16.67, rounded 17, shared by 5 channels.
    EXPECT_EQ(unit.printHours, 3);
    const Time setup = LocalTimeOf({24, 3, 10, 8, 7, 30});
    EXPECT_EQ(unit.setupTime, setup);
    // With a 600-second interval the 08:07:30 set-up gives a start of 08:04:30.
    EXPECT_EQ(rec.doc().startTime, setup + 7 * 60 - 600);

    expectChannels(unit, {
                             {0, Sensor::PackSerial(30, 40, 50, 5), 5, 100, -50, 15},
                             {1, Sensor::PackSerial(30, 41, 50, 14), 14, 1, 0, 1},
                             {2, Sensor::PackSerial(1, 6, 30, 0), 4, 40, -10, 5},
                             {4, Sensor::PackSerial(1, 7, 50, 0), 6, 0, 0, 0},
                             {5, Sensor::PackSerial(30, 42, 50, 128), 128, 200, 3, 0},
                         });
    EXPECT_FALSE(found.setupDate.repaired);
    EXPECT_FALSE(found.defaultChannelAdded);
    EXPECT_TRUE(found.notices().empty());
    EXPECT_TRUE(rec.user().messages.empty());
}

TEST(DecodeSettings, HundredSeriesUnit) {
    SettingsBlock block(CuModel::Series100);
    block.word(9, 60).setupTime(24, 0, 1, 0, 0, 0);
    block.channel(0, 30, 40, 50, 15)
        .word(21, 20000 + 12345, 0)
        .word(22, 20000 - 500, 0)
        .byte(27, 2, 0);
    // Series100 limits are words offset by 20000. Type 15 keeps the difference: 32345 gives 12345.
    // Type 5 divides it by ten toward zero: 455 gives 45 and -305 gives -30.
    block.channel(1, 30, 40, 51, 5).word(21, 20000 + 455, 1).word(22, 20000 - 305, 1);
    // An old-style PT100 (a = 1) takes the tenths rule.
    block.channel(23, 1, 11, 60, 15).word(21, 20000 + 1000, 23).word(22, 20000, 23);
    // Beyond the 24 channels nothing is read.
    Recording rec({}, CuModel::Series100);
    DecodeSettings(block.bytes(), block.offsets(), rec.doc());
    expectChannels(rec.doc().unit, {
                                       {0, Sensor::PackSerial(30, 40, 50, 15), 15, 12345, -500, 2},
                                       {1, Sensor::PackSerial(30, 40, 51, 5), 5, 45, -30, 0},
                                       {23, Sensor::PackSerial(1, 11, 60, 15), 2, 100, 0, 0},
                                   });
}

TEST(DecodeSettings, NoChannelGetsTheDefaultOne) {
    SettingsBlock block(CuModel::Standard);
    // Var 15 of 120 at a 60-second interval gives 120 x 60 / 3600 = 2 print hours for the one
    // default channel.
    block.word(9, 60).setupTime(24, 0, 1, 0, 0, 0).word(15, 120);
    Recording rec({});
    const SettingsFindings found = DecodeSettings(block.bytes(), block.offsets(), rec.doc());
    ASSERT_EQ(rec.doc().unit.size(), 1u);
    EXPECT_EQ(rec.doc().unit.at(0).name, "Default");
    EXPECT_EQ(rec.doc().unit.printHours, 2);
    EXPECT_TRUE(found.defaultChannelAdded);
    EXPECT_EQ(found.notices(), std::vector<std::string>{"No channels set: setting to one"});
    EXPECT_TRUE(rec.user().messages.empty());
}

// A faulty set-up date is repaired and reported, before the default channel, and
// nothing is told by the decoder itself.
TEST(DecodeSettings, ReportsTheRepairedDateAndTheDefaultChannelInOrder) {
    SettingsBlock block(CuModel::Standard);
    // The out-of-range year is set to 0, and the month byte 2 reads as month 3.
    block.word(9, 60).setupTime(40, 2, 10, 8, 7, 30);  // 2040: the year is out of range
    Recording rec({});
    const SettingsFindings found = DecodeSettings(block.bytes(), block.offsets(), rec.doc());
    EXPECT_TRUE(found.setupDate.repaired);
    EXPECT_EQ(rec.doc().unit.setupTime, LocalTimeOf({0, 3, 10, 8, 7, 30}));
    EXPECT_TRUE(found.defaultChannelAdded);
    EXPECT_EQ(
        found.notices(),
        (std::vector<std::string>{
            "Warning: Time recorded in the recorder appears faulty. Changing to a valid time.",
            "No channels set: setting to one"}));
    EXPECT_TRUE(rec.user().messages.empty());
}

TEST(DecodeSettings, ZeroIntervalDoesNotDivideByZero) {
    SettingsBlock block(CuModel::Standard);
    block.setupTime(24, 0, 1, 0, 7, 0).channel(0, 30, 40, 50, 5);
    Recording rec({});
    DecodeSettings(block.bytes(), block.offsets(), rec.doc());
    EXPECT_EQ(rec.doc().unit.interval, 0);
    // With a zero interval the start time equals the set-up time.
    EXPECT_EQ(rec.doc().startTime, LocalTimeOf({24, 1, 1, 0, 7, 0}));
}

// --- the set-up date check -----------------------------------------------------------------

struct DateCase {
    const char* name;
    UnitTime given;
    UnitTime repaired;
    bool changed;
};

// Each row spoils one field: a year of 38 becomes 0, months 0 or 13 become 1, hour 24 becomes 12,
// days 0 or 32 become 1, and a minute or second of 60 becomes 0. 29 February 2024 is valid.
const std::vector<DateCase> kDateCases = {
    {"valid", {24, 2, 29, 23, 59, 59}, {24, 2, 29, 23, 59, 59}, false},
    {"year 2038", {38, 5, 5, 5, 5, 5}, {0, 5, 5, 5, 5, 5}, true},
    {"month 0", {24, 0, 5, 5, 5, 5}, {24, 1, 5, 5, 5, 5}, true},
    {"month 13", {24, 13, 5, 5, 5, 5}, {24, 1, 5, 5, 5, 5}, true},
    {"January stays", {24, 1, 5, 5, 5, 5}, {24, 1, 5, 5, 5, 5}, false},
    {"hour 24", {24, 5, 5, 24, 5, 5}, {24, 5, 5, 12, 5, 5}, true},
    {"day 0", {24, 5, 0, 5, 5, 5}, {24, 5, 1, 5, 5, 5}, true},
    {"day 32", {24, 5, 32, 5, 5, 5}, {24, 5, 1, 5, 5, 5}, true},
    {"minute and second 60", {24, 5, 5, 5, 60, 60}, {24, 5, 5, 5, 0, 0}, true},
};

TEST(CheckSetupDate, RepairsEachFieldAndTellsOnce) {
    for (const DateCase& c : kDateCases) {
        SCOPED_TRACE(c.name);
        // Several repaired fields still give one notice, as the minute-and-second row shows.
        const SetupDateCheck check = CheckSetupDate(c.given);
        const UnitTime& t = check.time;
        EXPECT_EQ(check.repaired, c.changed);
        EXPECT_EQ(std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second),
                  std::tie(c.repaired.year, c.repaired.month, c.repaired.day, c.repaired.hour,
                           c.repaired.minute, c.repaired.second));
        const std::vector<std::string> told =
            c.changed ? std::vector<std::string>{"Warning: Time recorded in the recorder appears faulty. "
                                                 "Changing to a valid time."}
                      : std::vector<std::string>{};
        EXPECT_EQ(check.notices(), told);
    }
}

// --- the unit's clock ---------------------------------------------------------------------

// Runs in a zone with summer time (UK rules, written out so no zone files are needed).
class UnitClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        // tzset makes the C library reread the zone after setenv. TearDown puts the previous TZ
        // back, or removes it, so later tests see their own zone.
        setenv("TZ", "GMT0BST,M3.5.0/1,M10.5.0", 1);
        tzset();
    }
    void TearDown() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    static std::array<int, 6> clockBytes(const UnitTime& t) {
        // The unit stores the month zero-based, so one is taken off.
        return {t.year, t.month - 1, t.day, t.hour, t.minute, t.second};
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(UnitClockTest, DifferenceIsToldBeyondTenMinutes) {
    const Time winter = LocalTimeOf({24, 1, 10, 9, 0, 0});
    const Time pc = LocalTimeOf({24, 1, 15, 12, 0, 0});
    struct Case {
        const char* name;
        UnitTime unit;
        bool interactive;
        std::vector<std::string> told;
    };
    // The difference is counted in whole minutes, dropping seconds: 20 minutes 30 behind is told
    // as 20, and 10 minutes 59 seconds counts as 10, which is not told. Automatic mode tells
    // nothing.
    const std::vector<Case> cases = {
        {"15 minutes ahead",
         {24, 1, 15, 12, 15, 0},
         true,
         {"Unit time ahead of PC time by 15 minutes"}},
        {"20 minutes behind",
         {24, 1, 15, 11, 39, 30},
         true,
         {"Unit time behind PC time by 20 minutes"}},
        {"10 minutes is fine", {24, 1, 15, 12, 10, 0}, true, {}},
        {"10 minutes 59 seconds is fine", {24, 1, 15, 11, 49, 1}, true, {}},
        {"automatic: nothing told", {24, 1, 15, 12, 15, 0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UnitClockCheck check = CheckUnitClock(clockBytes(c.unit), pc, winter);
        EXPECT_EQ(check.time, LocalTimeOf(c.unit));
        EXPECT_FALSE(check.faulty);
        EXPECT_EQ(check.notices(c.interactive), c.told);
    }
}

TEST_F(UnitClockTest, FaultyClockGivesThePcTime) {
    const Time pc = LocalTimeOf({24, 1, 15, 12, 0, 0});
    // Each row holds one out-of-range field: year 100, month byte 12, day 33, hour 25, minute 60
    // or second 60.
    for (const std::array<int, 6>& bytes : std::vector<std::array<int, 6>>{{100, 0, 1, 0, 0, 0},
                                                                           {24, 12, 1, 0, 0, 0},
                                                                           {24, 0, 33, 0, 0, 0},
                                                                           {24, 0, 1, 25, 0, 0},
                                                                           {24, 0, 1, 0, 60, 0},
                                                                           {24, 0, 1, 0, 0, 60}}) {
        const UnitClockCheck check = CheckUnitClock(bytes, pc, pc);
        EXPECT_EQ(check.time, pc);
        EXPECT_TRUE(check.faulty);
        // Told in automatic mode as well.
        for (const bool interactive : {true, false}) {
            EXPECT_EQ(check.notices(interactive),
                      std::vector<std::string>{
                          "Time stored in Collection Unit is faulty; using PC time."});
        }
    }
}

TEST_F(UnitClockTest, SummerTimeMovesTheUnitsClockByAnHour) {
    const Time january = LocalTimeOf({24, 1, 10, 9, 0, 0});
    const Time july = LocalTimeOf({24, 7, 10, 9, 0, 0});
    ASSERT_FALSE(IsSummerTime(january));
    ASSERT_TRUE(IsSummerTime(july));
    struct Case {
        const char* name;
        Time start;
        UnitTime unit;  // what the unit's clock shows
        UnitTime pc;    // the same moment on the PC's clock
    };
    // The unit's clock does not move with summer time. Set in winter and read in summer it shows
    // 11:00 for 12:00; the other way it shows 13:00; set and read in summer it agrees. No
    // difference is told in any case.
    const std::vector<Case> cases = {
        {"set in winter, read in summer", january, {24, 7, 20, 11, 0, 0}, {24, 7, 20, 12, 0, 0}},
        {"set in summer, read in winter", july, {24, 12, 20, 13, 0, 0}, {24, 12, 20, 12, 0, 0}},
        {"set and read in summer", july, {24, 8, 20, 12, 0, 0}, {24, 8, 20, 12, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Time pc = LocalTimeOf(c.pc);
        const UnitClockCheck check = CheckUnitClock(clockBytes(c.unit), pc, c.start);
        EXPECT_EQ(check.time, pc);
        EXPECT_TRUE(check.notices(true).empty());
    }
}

}  // namespace
}  // namespace vantor
