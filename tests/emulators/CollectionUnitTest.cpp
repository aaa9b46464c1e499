/*
 * Drives a CollectionUnit emulator through a PcSide that plays the PC across a timed serial link,
 * sending frames and checking the bytes and timing of each answer. A few helpers build a CuConfig
 * of counting channels whose readings decode exactly, and compute the reading codes a complete
 * download should yield. The tests cover discovery at each baud rate, the read command and status
 * header, settings and text block layouts from CuImage, data blocks across ring wraps and lost
 * records, injected faults from a FaultPlan, stored reading encoding, config validation and the
 * set-up upload. Every test builds a fresh unit and then a PcSide over it, and most conversations
 * must follow the order read command, 'R', 0x11, then the blocks.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "emulators/CollectionUnit.h"
#include "emulators/PcSide.h"

namespace vantor {
namespace {

using test::Bytes;
using test::operator+;
using test::PcSide;
using test::preamble;
using namespace std::chrono_literals;

// The status header and settings block tests expect clock bytes derived from this instant, so
// changing it changes their expected bytes too.
constexpr Time kClock = 1710498030;  // 2024-03-15 10:20:30

// Builds one channel from the serial parts a.b.c, whose fourth byte is always 0, and from a type
// given by its stored number. Zone defaults to 1, critical to false, and values to none.
CuChannel channel(int a, int b, int c, int type, int high, int low, int delay, std::string name,
                  int zone = 1, bool critical = false, std::vector<int> values = {}) {
    CuChannel ch;
    // The settings test reads a from bits 24..31, b from 16..23 and c from 8..15 of this serial.
    ch.serial = Sensor::PackSerial(a, b, c, 0);
    ch.type = fromStoredNumber<SensorType>(type);
    ch.highLimit = high;
    ch.lowLimit = low;
    ch.delay = delay;
    ch.name = std::move(name);
    ch.zone = zone;
    ch.critical = critical;
    ch.values = std::move(values);
    return ch;
}

// A small unit whose readings are counts, so that every value comes back exactly.
CuConfig countingUnit(int channels, int records, CuModel model = CuModel::Standard) {
    // Code 1234 is the code that most tests put in their read frames. Each channel is type 13 with
    // limits 100 and 0, a delay of 1 and serial 20.11.(i+1).
    CuConfig c;
    c.code = 1234;
    c.model = model;
    c.clock = kClock;
    c.records = records;
    for (int i = 0; i < channels; ++i) {
        // Zero records gives each channel an empty value list. A value is (r*7 + i*3) % 200, so
        // channel 1, record 3 holds (21 + 3) % 200 = 24, and every value stays below 200.
        std::vector<int> values(static_cast<std::size_t>(records));
        for (int r = 0; r < records; ++r)
            values[static_cast<std::size_t>(r)] = (r * 7 + i * 3) % 200;
        c.channels.push_back(
            channel(20, 11, i + 1, 13, 100, 0, 1, "Count " + std::to_string(i), 1, false, values));
    }
    return c;
}

// Each Sensor gets only the channel's type; the decoder in these tests is given nothing else about
// the channels.
std::vector<Sensor> sensorsOf(const CuConfig& c) {
    std::vector<Sensor> out;
    for (const CuChannel& ch : c.channels) {
        Sensor s;
        s.type = ch.type;
        out.push_back(s);
    }
    return out;
}

// The codes the PC should find: each record's values as codes, lost records as gaps.
std::vector<ReadingCode> expectedCodes(const CuConfig& c, int firstRecord = 0) {
    // r runs up to records inclusive, so a lost-record marker placed after the last record is
    // still emitted; the break keeps that pass from reading a value. A marker adds count times the
    // channel count codes of 5. For example, 3 channels and lost {4, 7} give 12 value codes, then
    // 21 fives, then records 4 to 9.
    std::vector<ReadingCode> codes;
    const auto n = c.channels.size();
    for (int r = 0; r <= c.records; ++r) {
        for (const LostRecords& l : c.lost)
            if (l.afterRecord == r && r >= firstRecord) codes.insert(codes.end(), l.count * n, 5);
        if (r == c.records) break;
        if (r < firstRecord) continue;
        for (const CuChannel& ch : c.channels)
            codes.push_back(static_cast<ReadingCode>(ch.values[static_cast<std::size_t>(r)] + 10));
    }
    return codes;
}

// --- discovery -------------------------------------------------------------------

struct IdentifyCase {
    // Label only; the suite names its cases by index, because these labels hold spaces and commas.
    const char* what;
    int unitBaud;
    int lineBaud;
    Bytes frame;
    bool answers;
};

class IdentifyTest : public ::testing::TestWithParam<IdentifyCase> {};

// The unit answers 'R','R' and then its code high byte first, so 0x0C22 gives 0x0C, 0x22.
// answer(4) holds the four bytes after the unit's sync bytes, or nothing if no answer arrives in
// time.
TEST_P(IdentifyTest, AnswersOnlyAtItsRateBehindAPreamble) {
    const IdentifyCase& p = GetParam();
    CuConfig config = countingUnit(1, 0);
    config.code = 0x0C22;
    config.baud = p.unitBaud;
    CollectionUnit unit(config);
    PcSide pc(unit, p.lineBaud);
    pc.send(p.frame);
    const auto answer = pc.answer(4);
    if (p.answers) {
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, (Bytes{'R', 'R', 0x0C, 0x22}));
    } else {
        EXPECT_FALSE(answer);
    }
}

// The unit answers only when the line runs at its own rate. A radio preamble or a run of 0x33
// bytes ahead of the frame is accepted. A bare 0x50 0x50, a preamble missing its end, or a
// preamble broken by a foreign byte gets silence.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdentifyTest,
    ::testing::Values(
        IdentifyCase{"19200 unit, 19200 line", 19200, 19200, test::identifyFrame(), true},
        IdentifyCase{"19200 unit, 9600 line", 19200, 9600, test::identifyFrame(), false},
        IdentifyCase{"9600 unit, 9600 line", 9600, 9600, test::identifyFrame(), true},
        IdentifyCase{"9600 unit, 19200 line", 9600, 19200, test::identifyFrame(), false},
        IdentifyCase{"radio preamble", 19200, 19200, preamble(4) + Bytes{0x50, 0x50}, true},
        IdentifyCase{"wake bytes first", 19200, 19200, Bytes(50, 0x33) + test::identifyFrame(),
                     true},
        IdentifyCase{"no preamble", 19200, 19200, Bytes{0x50, 0x50}, false},
        IdentifyCase{"preamble without its end", 19200, 19200,
                     Bytes{0xFF, 0xFF, 0x00, 0x00, 0xE0, 0xAA, 0x50, 0x50}, false},
        IdentifyCase{"preamble broken by another byte", 19200, 19200,
                     Bytes{0xFF, 0xFF, 0x33, 0x00, 0xAA, 0xAA, 0x50, 0x50}, false}),
    [](const auto& param) { return std::to_string(param.index); });

TEST(CollectionUnitTest, AnswersAFewMillisecondsAfterTheRequest) {
    CuConfig config = countingUnit(1, 0);
    // Replaces the default answer delay, so the timing below measures this value.
    config.answerDelay = 7ms;
    CollectionUnit unit(config);
    PcSide pc(unit);
    pc.link.write(test::identifyFrame());
    // Draining first makes `sent` the moment the request has fully left the line, not the moment
    // it started.
    pc.link.drain(1000ms);
    const Micros sent = pc.link.now();
    pc.link.purgeRx();  // the PC purges right after sending: nothing may be lost
    ASSERT_TRUE(pc.link.waitForData(100ms));
    // The first byte is complete one byte time (520 us at 19200 baud) after the unit
    // starts answering.
    const Micros firstByte = pc.link.now();
    // 7000 us of answer delay plus one byte time. Purging right after the drain shows the answer
    // had not begun before that point.
    EXPECT_EQ(firstByte - sent, Micros(7000) + Micros(520));
    // The bytes that arrive start with the unit's sync sequence.
    EXPECT_TRUE(pc.sync());
}

// --- the read command --------------------------------------------------------------

struct ReadCommandCase {
    int unitCode;
    Bytes code;
    bool answers;
};

class ReadCommandTest : public ::testing::TestWithParam<ReadCommandCase> {};

TEST_P(ReadCommandTest, AnswersOnlyItsOwnCode) {
    const ReadCommandCase& p = GetParam();
    CuConfig config = countingUnit(1, 0);
    config.code = p.unitCode;
    CollectionUnit unit(config);
    PcSide pc(unit);
    // A read frame is a preamble, "ffRR" and the code bytes, and the unit answers a single 'R'.
    pc.send(preamble() + Bytes{'f', 'f', 'R', 'R'} + p.code);
    const auto answer = pc.answer(1);
    if (p.answers) {
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, Bytes{'R'});
    } else {
        EXPECT_FALSE(answer);
    }
}

// Codes whose bytes look like preamble bytes must still match. A wrong code fails, and so does a
// right code followed by an extra byte (1234 is 0x04D2, so the last case adds 0xD3).
INSTANTIATE_TEST_SUITE_P(Cases, ReadCommandTest,
                         ::testing::Values(ReadCommandCase{1234, test::codeBytes(1234), true},
                                           // code bytes that look like preamble bytes
                                           ReadCommandCase{0x00FF, test::codeBytes(0x00FF), true},
                                           ReadCommandCase{0xFF00, test::codeBytes(0xFF00), true},
                                           ReadCommandCase{0xAAE0, test::codeBytes(0xAAE0), true},
                                           ReadCommandCase{1234, test::codeBytes(1235), false},
                                           ReadCommandCase{1234, Bytes{0x04, 0xD2, 0xD3}, false}));

// After the read command, a preamble with 'R' and then 0x11 make the unit send a sync, 0, a length
// byte, the status bytes and a checksum. The length is 16 plus any extra status bytes.
TEST(CollectionUnitTest, StatusHeaderCarriesVersionPositionsClockSumAndModel) {
    struct Case {
        CuModel model;
        Bytes extra;
        std::uint8_t modelByte;
    };
    for (const Case& k :
         {Case{CuModel::Standard, {}, 0x7F}, Case{CuModel::Series100, {9, 8, 7}, 16}}) {
        SCOPED_TRACE(static_cast<int>(k.modelByte));
        CuConfig config = countingUnit(4, 20, k.model);
        config.versionMajor = 5;
        config.versionMinor = 3;
        config.programSum = 0xBEEF;
        config.extraStatus = k.extra;
        CollectionUnit unit(config);
        PcSide pc(unit);
        pc.send(test::readFrame(1234));
        ASSERT_TRUE(pc.answer(1));
        pc.send(preamble() + Bytes{'R'});
        pc.send(Bytes{0x11});

        ASSERT_TRUE(pc.sync(100ms));
        const Bytes head = pc.read(2);
        ASSERT_EQ(head.size(), 2u);
        EXPECT_EQ(head[0], 0);
        const int length = head[1];
        EXPECT_EQ(length, 16 + static_cast<int>(k.extra.size()));
        const Bytes rest = pc.read(static_cast<std::size_t>(length));
        ASSERT_EQ(static_cast<int>(rest.size()), length);
        const Bytes status(rest.begin(), rest.end() - 1);
        // The sum starts from the length, so the checksum is the low byte of the length plus every
        // status byte before it.
        const int sum = std::accumulate(status.begin(), status.end(), length);
        EXPECT_EQ(rest.back(), sum & 0xFF);

        // Bytes per record are the channel count times the reading width: one byte on Standard and
        // two on Series100. With 20 records the end position is 0x4000 + 80 = 0x4050 on Standard,
        // or 0x4000 + 160 = 0x40A0 on Series100.
        const int recordBytes = 4 * (k.model == CuModel::Standard ? 1 : 2);
        // Layout as checked: version major and minor, start position 0x4000, end position, six
        // clock bytes, the program sum high byte first, the model byte, then the extra bytes.
        const Bytes expected =
            Bytes{5,    3,    0x40,       0x00, 0x40, static_cast<std::uint8_t>(20 * recordBytes),
                  24,   2,    15,         10,   20,   30,
                  0xBE, 0xEF, k.modelByte} +
            k.extra;
        EXPECT_EQ(status, expected);
    }
}

TEST(CollectionUnitTest, ClockRunsWithTheDevicesTime) {
    CollectionUnit unit(countingUnit(1, 1));
    PcSide pc(unit);
    // The unit's clock advances with the link's simulated time, so sleeping on the link moves the
    // clock the status reports.
    pc.link.sleep(Micros(std::chrono::seconds(95)));
    pc.send(test::readFrame(1234));
    ASSERT_TRUE(pc.answer(1));
    pc.send(preamble() + Bytes{'R'});
    pc.send(Bytes{0x11});
    const auto status = test::receiveStatus(pc);
    ASSERT_TRUE(status);
    // 10:20:30 and 95 seconds
    EXPECT_EQ(Bytes(status->bytes.begin() + 9, status->bytes.begin() + 12), (Bytes{10, 22, 5}));
}

// --- the settings block --------------------------------------------------------------

struct SettingsCase {
    CuModel model;
    // offsets of channel k's high limit, low limit, serial a, b, c, type, delay
    int high, low, a, b, c, type, delay;
    // The offsets step by slot, one byte per channel for everything but the limits.
    int limitStep;  // 2 on a 100-series unit: 16-bit limits
};

class SettingsBlockTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsBlockTest, VariablesAtTheirOffsets) {
    const SettingsCase& p = GetParam();
    CuConfig config;
    config.model = p.model;
    config.code = 3150;
    config.interval = 300;
    config.clock = kClock;
    // 12 intervals of 300 s put the set-up time 3600 s before kClock, which is what vars 2..7
    // expect.
    config.records = 12;  // set up 12 intervals of 300 s before the clock: 09:20:30
    config.channels = {channel(20, 11, 1, 1, -150, -300, 15, "Freezer"),
                       channel(20, 11, 2, 14, 10, 0, 5, "Door"),
                       channel(100, 12, 3, 15, 500, -500, 20, "Probe")};
    const std::array<std::uint8_t, 256> s = CuImage(config).settings();

    EXPECT_EQ(s[0] << 8 | s[1], 3150);  // var 1
    EXPECT_EQ((Bytes{s[2], s[3], s[4], s[5], s[6], s[7]}),
              (Bytes{24, 2, 15, 9, 20, 30}));       // vars 2..7
    EXPECT_EQ(s[9] << 8 | s[10], 300);              // var 9
    EXPECT_EQ(s[11] << 8 | s[12], 0x4000);          // var 10
    // The end marker is the start plus 32736, the same data capacity the full-memory test reads
    // back.
    EXPECT_EQ(s[13] << 8 | s[14], 0x4000 + 32736);  // var 11
    EXPECT_EQ(s[16], 0x11);                         // var 14: code below 4000
    EXPECT_EQ(s[23], 3);                            // var 20: channels
    EXPECT_EQ(s[254], 0);                           // var 34: code / 100 is 31

    // Reads channel k's limit: one byte on Standard, or two bytes high byte first at offset + 2k
    // on Series100.
    auto limit = [&](int offset, int k) {
        const auto at = static_cast<std::size_t>(offset + k * p.limitStep);
        return p.limitStep == 2 ? s[at] << 8 | s[at + 1] : s[at];
    };
    auto at = [&](int offset, int k) { return s[static_cast<std::size_t>(offset + k)]; };
    // The limits as the PC decodes them.
    auto decoded = [&](int raw, int type, int a) {
        if (p.model == CuModel::Series100)
            return type == 15 && a != 1 ? raw - 20000 : (raw - 20000) / 10;
        return type == 13 || type == 14 || type >= 128 ? raw : raw * 10 - 1000;
    };
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const CuChannel& ch = config.channels[static_cast<std::size_t>(k)];
        const int a = static_cast<int>(ch.serial >> 24);
        EXPECT_EQ(decoded(limit(p.high, k), storedNumber(ch.type), a), ch.highLimit);
        EXPECT_EQ(decoded(limit(p.low, k), storedNumber(ch.type), a), ch.lowLimit);
        EXPECT_EQ(at(p.a, k), a);
        EXPECT_EQ(at(p.b, k), static_cast<int>(ch.serial >> 16 & 0xFF));
        EXPECT_EQ(at(p.c, k), static_cast<int>(ch.serial >> 8 & 0xFF));
        EXPECT_EQ(at(p.type, k), storedNumber(ch.type));
        EXPECT_EQ(at(p.delay, k), ch.delay);
    }
    // An empty slot carries the serial number 100.252.100.100.
    EXPECT_EQ((Bytes{at(p.a, 3), at(p.b, 3), at(p.c, 3), at(p.type, 3)}),
              (Bytes{100, 252, 100, 100}));
}

// Standard has 32 slots with one-byte limits, so each variable is 32 bytes past the last (24, 56,
// 88...). Series100 has 24 slots: its two-byte limits take 48 bytes each (24 to 72 to 120), and
// the one-byte variables then step by 24.
INSTANTIATE_TEST_SUITE_P(
    Models, SettingsBlockTest,
    ::testing::Values(SettingsCase{CuModel::Standard, 24, 56, 88, 120, 152, 184, 216, 1},
                      SettingsCase{CuModel::Series100, 24, 72, 120, 144, 168, 192, 216, 2}));

TEST(CuImageTest, VariableOffsets) {
    struct Case {
        int var;
        CuModel model;
        int offset;
    };
    // variableOffset returns -1 for var 13 on Standard, for var 36 and for -1, and var 35 lands on
    // the last byte, 255.
    for (const Case& k : {Case{1, CuModel::Standard, 0}, Case{9, CuModel::Standard, 9},
                          Case{12, CuModel::Standard, 15}, Case{13, CuModel::Standard, -1},
                          Case{14, CuModel::Standard, 16}, Case{21, CuModel::Series100, 24},
                          Case{22, CuModel::Standard, 56}, Case{22, CuModel::Series100, 72},
                          Case{26, CuModel::Series100, 192}, Case{27, CuModel::Series100, 216},
                          Case{35, CuModel::Standard, 255}, Case{36, CuModel::Standard, -1},
                          Case{-1, CuModel::Standard, -1}}) {
        SCOPED_TRACE(k.var);
        EXPECT_EQ(CuImage::variableOffset(k.var, k.model), k.offset);
    }
}

// --- the text blocks -------------------------------------------------------------------

class TextBlocksTest : public ::testing::TestWithParam<CuModel> {};

TEST_P(TextBlocksTest, TextsInOrderThenZoneAndCriticalBytes) {
    const bool standard = GetParam() == CuModel::Standard;
    // The slot count matches the settings layout: 32 on Standard and 24 on Series100.
    const int slots = standard ? 32 : 24;
    CuConfig config = countingUnit(0, 0, GetParam());
    config.channels = {channel(20, 11, 1, 1, 50, 0, 10, "Freezer 1", 3, true),
                       channel(20, 11, 2, 3, 50, 0, 10, "", 10, false),
                       channel(20, 11, 3, 3, 50, 0, 10, "A name longer than twenty-two", 0, true)};
    config.unitTexts = {"Project", "Operator", "0123", "", "555", "AT&F", "COM3"};
    CollectionUnit unit(config);
    PcSide pc(unit);
    // With the third argument false, only blocks 1 to 4 are received, as the log check shows.
    const auto d = test::download(pc, 1234, false);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.log, (std::vector<std::string>{"1", "2", "3", "4"}));

    std::string area;
    // Blocks 2 to 4 joined form the text area: a nul-ended text for each slot, then the seven unit
    // texts, all within the first 736 bytes, followed by one zone byte per slot.
    for (int b = 2; b <= 4; ++b) area.append(d.blocks.at(b).begin(), d.blocks.at(b).end());
    std::vector<std::string> texts;
    std::size_t at = 0;
    for (int i = 0; i < slots + 7; ++i) {
        const std::size_t nul = area.find('\0', at);
        ASSERT_NE(nul, std::string::npos);
        ASSERT_LE(nul, 736u);
        texts.push_back(area.substr(at, nul - at));
        at = nul + 1;
    }
    EXPECT_EQ(texts[0], "Freezer 1");
    // Empty texts come back as "?", and names are cut to 22 characters.
    EXPECT_EQ(texts[1], "?");
    EXPECT_EQ(texts[2], "A name longer than twe");
    EXPECT_EQ(texts[3], "?");  // an empty slot
    EXPECT_EQ(
        std::vector<std::string>(texts.begin() + slots, texts.end()),
        (std::vector<std::string>{"Project", "Operator", "0123", "?", "555", "AT&F", "COM3"}));

    const auto zone = [&](int k) {
        return static_cast<std::uint8_t>(area[736 + static_cast<std::size_t>(k)]);
    };
    // The zone byte carries the zone, with 0x80 added when the channel is critical: zone 3
    // critical gives 0x83, zone 0 critical gives 0x80, and unused slots give 0.
    EXPECT_EQ(zone(0), 0x83);
    EXPECT_EQ(zone(1), 10);
    EXPECT_EQ(zone(2), 0x80);
    EXPECT_EQ(zone(3), 0);
    EXPECT_EQ(zone(slots - 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Models, TextBlocksTest,
                         ::testing::Values(CuModel::Standard, CuModel::Series100));

// --- the data blocks ---------------------------------------------------------------------

struct DataCase {
    const char* what;
    CuModel model;
    int channels;
    int records;
    int ringStart;
    std::vector<LostRecords> lost;
    bool wraps;
};

class DataBlocksTest : public ::testing::TestWithParam<DataCase> {};

TEST_P(DataBlocksTest, PcDecodesEveryRecordInOrder) {
    const DataCase& p = GetParam();
    CuConfig config = countingUnit(p.channels, p.records, p.model);
    config.ringStart = p.ringStart;
    config.lost = p.lost;
    CollectionUnit unit(config);
    PcSide pc(unit);
    const auto d = test::download(pc, 1234);
    ASSERT_TRUE(d.ok);
    // A wrapped ring shows as an end position below the start.
    EXPECT_EQ(d.status.end() < d.status.start(), p.wraps);
    // Four header blocks come before the data blocks.
    EXPECT_EQ(static_cast<int>(d.blocks.size()), 4 + d.dataBlocks());
    // The last argument selects two-byte Series100 readings.
    const auto codes = test::decodeData(d, sensorsOf(config), p.model == CuModel::Series100);
    EXPECT_EQ(codes, expectedCodes(config));
}

// The 0xFF00 and 0xFE02 starts run past the top of memory (500 and 600 bytes). 0x7F00 with 600
// bytes crosses 0x8000 without wrapping. The one-channel lost case puts markers both before the
// first record and after the last.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataBlocksTest,
    ::testing::Values(
        DataCase{"plain", CuModel::Standard, 3, 10, 0x4000, {}, false},
        DataCase{"several blocks", CuModel::Standard, 8, 100, 0x4000, {}, false},
        DataCase{"wrapped", CuModel::Standard, 5, 100, 0xFF00, {}, true},
        DataCase{"wrapped, start off a boundary", CuModel::Standard, 3, 200, 0xFE02, {}, true},
        DataCase{"page boundary with filler", CuModel::Standard, 3, 200, 0x7F00, {}, false},
        DataCase{"lost records, three channels", CuModel::Standard, 3, 10, 0x4000, {{4, 7}}, false},
        DataCase{"lost records, one channel",
                 CuModel::Standard,
                 1,
                 10,
                 0x4000,
                 {{0, 2}, {10, 300}},
                 false},
        DataCase{"lost records, six channels, wrapped",
                 CuModel::Standard,
                 6,
                 60,
                 0xFF80,
                 {{30, 1}},
                 true},
        DataCase{"100-series", CuModel::Series100, 2, 50, 0x4000, {}, false},
        DataCase{"100-series wrapped with lost records",
                 CuModel::Series100,
                 3,
                 80,
                 0xFF00,
                 {{40, 9}},
                 true},
        DataCase{"no records", CuModel::Standard, 2, 0, 0x4000, {}, false}),
    [](const auto& param) { return std::to_string(param.index); });

TEST(CollectionUnitTest, FullMemoryKeepsTheNewestRecordsInAtMost128Blocks) {
    // 40000 one-byte records overflow the 32736-byte data area, so the oldest 40000 - 32736 = 7264
    // records are gone. That area fills 128 blocks of 256 bytes, the last one partly.
    const CuConfig config = countingUnit(1, 40000);
    CollectionUnit unit(config);
    PcSide pc(unit);
    const auto d = test::download(pc, 1234);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.dataBytes(), 32736);
    EXPECT_EQ(d.dataBlocks(), 128);
    EXPECT_EQ(test::decodeData(d, sensorsOf(config), false), expectedCodes(config, 40000 - 32736));
}

TEST(CollectionUnitTest, PartOfTheDataReadsOnlyTheLastRecords) {
    struct Case {
        int records;
        int ringStart;
        int count;
        int firstRecord;
    };
    // The last case starts the read in the page after the first record's.
    for (const Case& k : {Case{50, 0x4000, 5, 45}, Case{50, 0x4000, 0, 50}, Case{50, 0x4000, 50, 0},
                          Case{50, 0x4000, 500, 0}, Case{200, 0x7F00, 50, 150}}) {
        SCOPED_TRACE(k.count);
        CuConfig config = countingUnit(3, k.records);
        config.ringStart = k.ringStart;
        CollectionUnit unit(config);
        PcSide pc(unit);
        const auto d = test::download(pc, 1234, true, k.count);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(test::decodeData(d, sensorsOf(config), false),
                  expectedCodes(config, k.firstRecord));
    }
}

// --- refusals and faults ---------------------------------------------------------------------

TEST(CollectionUnitTest, RefusalBringsTheSameBlockAgainAfterAFewMilliseconds) {
    CollectionUnit unit(countingUnit(2, 10));
    PcSide pc(unit);
    pc.send(test::readFrame(1234));
    ASSERT_TRUE(pc.answer(1));
    pc.send(preamble() + Bytes{'R'});
    pc.send(Bytes{0x11});
    ASSERT_TRUE(test::receiveStatus(pc));
    // 0x11 after the status accepts it and brings block 1, and 0x15 below refuses that block.
    pc.send(preamble() + Bytes{0x11});
    const auto first = test::receiveBlock(pc);
    ASSERT_TRUE(first);
    pc.send(preamble() + Bytes{0x15});
    const Micros refused = pc.link.now();
    const auto again = test::receiveBlock(pc);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->number, 1);
    EXPECT_EQ(again->data, first->data);
    EXPECT_TRUE(again->checksumOk);
    // sync, 0x02, N, 256 bytes and the checksum at 19200 baud after the answer delay
    EXPECT_EQ(pc.link.now() - refused, Micros(5000) + 263 * Micros(520));
}

struct FaultCase {
    const char* what;
    FaultPlan plan;
    // In the log, "n!" marks block n received with a bad checksum and "n=" block n received again.
    // After either, the PC still reaches the plain "n".
    std::vector<std::string> logStart;  // the first entries of the reception log
    // How many times the PC had to start the download with the read command.
    int readAttempts;
};

class FaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, PcRecoversTheSameData) {
    const FaultCase& p = GetParam();
    const CuConfig config = countingUnit(4, 200);
    CollectionUnit unit(config, p.plan);
    PcSide pc(unit);
    const auto d = test::download(pc, 1234);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.readAttempts, p.readAttempts);
    ASSERT_GE(d.log.size(), p.logStart.size());
    EXPECT_EQ(std::vector<std::string>(d.log.begin(),
                                       d.log.begin() + static_cast<long>(p.logStart.size())),
              p.logStart);
    EXPECT_EQ(test::decodeData(d, sensorsOf(config), false), expectedCodes(config));
}

// Spoils the checksum of the given block for the given number of sendings.
FaultPlan badChecksum(int block, int times) {
    FaultPlan plan;
    plan.badChecksum.push_back({block, times});
    return plan;
}

FaultPlan repeat(int block) {
    FaultPlan plan;
    plan.repeatBlock.push_back(block);
    return plan;
}

// Delays answers by `by`, for `times` answers.
FaultPlan late(Millis by, int times) {
    FaultPlan plan;
    plan.lateBy = by;
    plan.lateTimes = times;
    return plan;
}

// The status header goes unsent the given number of times, and each drop costs the PC another read
// attempt.
FaultPlan dropStatus(int times) {
    FaultPlan plan;
    plan.dropStatus = times;
    return plan;
}

// The PC gives up waiting after 200 ms, so a 300 ms late answer costs a second attempt while a 150
// ms one does not. Two dropped status headers give three attempts.
INSTANTIATE_TEST_SUITE_P(
    Cases, FaultTest,
    ::testing::Values(
        FaultCase{"none", {}, {"1", "2", "3", "4", "5", "6"}, 1},
        FaultCase{
            "bad checksum of block 2, twice", badChecksum(2, 2), {"1", "2!", "2!", "2", "3"}, 1},
        FaultCase{"bad checksum of data block 6",
                  badChecksum(6, 1),
                  {"1", "2", "3", "4", "5", "6!", "6", "7"},
                  1},
        FaultCase{"repeated settings block", repeat(1), {"1", "1=", "2", "3"}, 1},
        FaultCase{"repeated last text block", repeat(4), {"1", "2", "3", "4", "4=", "5"}, 1},
        FaultCase{"repeated data block", repeat(5), {"1", "2", "3", "4", "5", "5=", "6"}, 1},
        // the read command's answer comes after the PC stopped waiting
        FaultCase{"late answer once", late(300ms, 1), {"1", "2"}, 2},
        FaultCase{"late answer within the wait", late(150ms, 1), {"1", "2"}, 1},
        FaultCase{"status header dropped twice", dropStatus(2), {"1", "2"}, 3}),
    [](const auto& param) { return std::to_string(param.index); });

TEST(CollectionUnitTest, LateAnswersComeLate) {
    for (const Millis late : {0ms, 40ms, 450ms}) {
        SCOPED_TRACE(late.count());
        FaultPlan plan;
        plan.lateBy = late;
        CollectionUnit unit(countingUnit(1, 0), plan);
        PcSide pc(unit);
        pc.send(test::identifyFrame());
        const Micros sent = pc.link.now();
        ASSERT_TRUE(pc.answer(4, 1000ms));
        // The 5 ms answer delay, then the four sync bytes and the four asked for at
        // 19200 baud (520 us each).
        EXPECT_EQ(pc.link.now() - sent, Micros(late) + 5ms + 8 * Micros(520));
    }
}

TEST(CollectionUnitTest, ANewRequestReplacesAnAnswerNotYetSent) {
    FaultPlan plan;
    plan.lateBy = 300ms;
    plan.lateTimes = 1;
    CollectionUnit unit(countingUnit(1, 0), plan);
    PcSide pc(unit);
    pc.send(test::identifyFrame());
    EXPECT_FALSE(pc.answer(4));  // the PC gives up after 200 ms
    pc.send(test::identifyFrame());
    // One sync sequence and one answer, carrying 1234 as 0x04, 0xD2. The pending late answer to
    // the first request is dropped, not sent ahead of this one.
    const Bytes answer{0xF0, 0xF0, 0xAA, 0xAA, 'R', 'R', 0x04, 0xD2};
    EXPECT_EQ(pc.drainAll(), answer);  // once, not twice
}

TEST(CollectionUnitTest, SilentAtOneBaudRate) {
    struct Case {
        int silentAt;
        bool answers;
    };
    // silentAtBaud 0 silences no rate. Silence at 9600 does not affect this 19200 line, and
    // silence at 19200 suppresses both answers.
    for (const Case& k : {Case{0, true}, Case{9600, true}, Case{19200, false}}) {
        SCOPED_TRACE(k.silentAt);
        FaultPlan plan;
        plan.silentAtBaud = k.silentAt;
        CollectionUnit unit(countingUnit(1, 0), plan);
        PcSide pc(unit);
        pc.send(test::identifyFrame());
        EXPECT_EQ(pc.answer(4).has_value(), k.answers);
        // Silent, it still heard the read command: its conversation goes on.
        pc.send(test::readFrame(1234));
        EXPECT_EQ(pc.answer(1).has_value(), k.answers);
    }
}

TEST(CollectionUnitTest, ReportingFramesAndAnUnfinishedWriteCommandGetNoAnswer) {
    CollectionUnit unit(countingUnit(1, 0));
    PcSide pc(unit);
    // "ffCC" and the code, sent twice with two zero bytes between, switches reporting on without
    // an answer. "ffDD" switches it off below.
    const Bytes on = Bytes{'f', 'f', 'C', 'C'} + test::codeBytes(1234);
    pc.send(preamble() + preamble() + on + Bytes{0, 0} + on);
    EXPECT_TRUE(pc.drainAll().empty());
    EXPECT_TRUE(unit.reporting());
    pc.send(preamble() + preamble() + Bytes{'f', 'f', 'D', 'D'} + test::codeBytes(1234));
    EXPECT_FALSE(unit.reporting());
    // A write command with no follow-up, and a "TT" frame, both get silence.
    pc.send(preamble() + Bytes{'f', 'f', 'S', 'S', 'S'} + test::codeBytes(1234));
    pc.send(preamble() + Bytes{'T', 'T'} + test::codeBytes(1234));
    EXPECT_TRUE(pc.drainAll().empty());
    // and the unit still answers what it knows
    pc.send(test::identifyFrame());
    EXPECT_TRUE(pc.answer(4));
}

// --- readings as stored ----------------------------------------------------------------------

TEST(CuImageTest, StoredReadingsReadBackAsTheirValues) {
    struct Case {
        int type;
        int value;
        CuModel model;
        // Only thermistor types go through the byte table. The other cases must come back exactly.
        int tolerance;  // the table's resolution for thermistor bytes
    };
    for (const Case& k :
         {Case{1, -200, CuModel::Standard, 5}, Case{3, 45, CuModel::Standard, 5},
          Case{4, 300, CuModel::Standard, 5}, Case{10, 650, CuModel::Standard, 10},
          Case{15, 0, CuModel::Standard, 0}, Case{15, 200, CuModel::Standard, 0},
          Case{14, 3, CuModel::Standard, 0}, Case{1, -187, CuModel::Series100, 0},
          Case{15, -1234, CuModel::Series100, 0}, Case{13, 500, CuModel::Series100, 0}}) {
        SCOPED_TRACE(testing::Message() << k.type << " " << k.value);
        Sensor s;
        s.type = fromStoredNumber<SensorType>(k.type);
        const int stored =
            CuImage::storedReading(fromStoredNumber<SensorType>(k.type), k.value, k.model);
        ASSERT_GE(stored, 10);
        int code = 0;
        if (k.model == CuModel::Series100) {
            // On Series100, types above 10 are stored as their code, and the others as 20000 plus
            // ten times (code - 1000).
            code = k.type > 10 ? stored : (stored - 20000) / 10 + 1000;
        } else {
            ASSERT_LE(stored, 249);
            // On Standard, type 15 maps a stored byte to 20000 + (stored - 100) * 200, and other
            // types use the sensor's byte table. Stored bytes must lie in 10..249.
            code = k.type == 15 ? 20000 + (stored - 100) * 200 : s.ByteToCode(stored);
        }
        EXPECT_NEAR(s.Convert(static_cast<ReadingCode>(code)), k.value, k.tolerance);
    }
    // Readings never take the bytes that mean something else.
    for (const int value : {-100000, 100000}) {
        // Out-of-range values are clamped into those bytes, and Series100 readings stay at or
        // below 64998.
        EXPECT_GE(CuImage::storedReading(SensorType::Count, value, CuModel::Standard), 10);
        EXPECT_LE(CuImage::storedReading(SensorType::Count, value, CuModel::Standard), 249);
        EXPECT_LE(CuImage::storedReading(SensorType::InternalMinus40, value, CuModel::Series100),
                  64998);
    }
}

TEST(CuImageTest, DemonstrationUnitIsValidAndFull) {
    const CuConfig config = CuConfig::demonstration();
    // An empty message means the config is valid.
    EXPECT_EQ(validateCuConfig(config), "");
    const CuImage image(config);
    EXPECT_EQ(image.channelCount(), 8);
    EXPECT_EQ(image.storedEntries(), 300);
    // 300 entries of 8 one-byte readings make 2400 bytes from start to end.
    EXPECT_EQ(CuImage::distance(image.dataStart(), image.dataEnd()), 300 * 8);
}

TEST(CuImageTest, ValidationNamesWhatIsWrong) {
    struct Case {
        const char* what;
        void (*change)(CuConfig&);
    };
    // Each change alone makes the valid demonstration config invalid. 70000 does not fit the two
    // code bytes. 4800 is neither rate the unit answers at. Series100 has 24 slots, so 25 channels
    // is too many. Zone 11 is one past the 10 used elsewhere. The marker comes after record 301 of
    // 300. 39 texts of 22 characters plus their nuls take 897 bytes, more than the 736-byte text
    // area.
    const Case cases[] = {
        {"code", [](CuConfig& c) { c.code = 70000; }},
        {"baud", [](CuConfig& c) { c.baud = 4800; }},
        {"interval", [](CuConfig& c) { c.interval = 0; }},
        {"too many channels",
         [](CuConfig& c) {
             c.model = CuModel::Series100;
             c.channels.resize(25);
         }},
        {"type 100", [](CuConfig& c) { c.channels[0].type = SensorType::NotUsed100; }},
        {"zone", [](CuConfig& c) { c.channels[0].zone = 11; }},
        {"marker after the end",
         [](CuConfig& c) {
             c.lost = {{301, 1}};
         }},
        {"texts too long",
         [](CuConfig& c) {
             c.unitTexts.fill(std::string(22, 'x'));
             c.channels.resize(32);
             for (auto& ch : c.channels) {
                 ch.type = SensorType::InternalMinus40;
                 ch.name = std::string(22, 'y');
             }
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CuConfig config = CuConfig::demonstration();
        k.change(config);
        EXPECT_NE(validateCuConfig(config), "");
    }
}

// --- the set-up upload ----------------------------------------------------------------

// Block n of an upload: the number, 128 bytes and the checksum over both.
Bytes uploadBlock(int n, std::uint8_t fill, int checksumError = 0) {
    Bytes b{static_cast<std::uint8_t>(n)};
    b.insert(b.end(), 128, fill);
    // The checksum is the low byte of n plus the fill summed 128 times. checksumError shifts it,
    // so block 1 filled with 1 gets 0x82 where 0x81 is right.
    b.push_back(static_cast<std::uint8_t>((n + 128 * fill + checksumError) & 0xFF));
    return b;
}

struct UploadCase {
    // When set, the unit answers the write command with 's' and appends the number of the block it
    // wants next to each acknowledgement or refusal.
    bool reportsWantedBlock;
    Bytes answer;   // to the write command
    Bytes acked;    // after a good block 0
    Bytes refused;  // after a bad block 1
};

class UploadTest : public ::testing::TestWithParam<UploadCase> {};

TEST_P(UploadTest, TakesTheBlocksAndKeepsTheWholeImageOnly) {
    const UploadCase& c = GetParam();
    CuConfig config;
    config.reportsWantedBlock = c.reportsWantedBlock;
    CollectionUnit cu(config);
    PcSide pc(cu);
    const Bytes sync{0xF0, 0xF0, 0xAA, 0xAA};

    // An upload is the write command and its code, then 'S' and 0xAA, each answered 0x11, then
    // eight blocks of 128 bytes, which make the 1024-byte image.
    pc.send(preamble() + Bytes{'f', 'f', 'S', 'S', 'S'} + test::codeBytes(config.code));
    EXPECT_EQ(pc.answer(1), c.answer);
    pc.send(preamble() + Bytes{'S'});
    EXPECT_EQ(pc.answer(1), Bytes{0x11});
    pc.send(preamble() + Bytes{0xAA});
    EXPECT_EQ(pc.answer(1), Bytes{0x11});

    pc.send(preamble() + uploadBlock(0, 0xFF));  // bytes like a preamble's are data here
    EXPECT_EQ(pc.answer(c.acked.size()), c.acked);
    pc.send(preamble() + uploadBlock(1, 0x01, 1));
    // The refused block 1 is sent again correctly in the loop, and the unit still accepts it.
    EXPECT_EQ(pc.answer(c.refused.size()), c.refused);
    for (int n = 1; n < 7; ++n) {
        pc.send(preamble() + uploadBlock(n, static_cast<std::uint8_t>(n)));
        EXPECT_EQ(pc.answer(c.acked.size()).value_or(Bytes{}).size(), c.acked.size()) << n;
    }
    // Nothing is kept until all eight blocks have arrived.
    EXPECT_TRUE(cu.setupImage().empty()) << "kept before the last block";
    pc.send(preamble() + uploadBlock(7, 0x07));
    // The last block is acknowledged with 0x06, a sync sequence and 0xFF.
    EXPECT_EQ(pc.answer(6), Bytes{0x06} + sync + Bytes{0xFF});

    ASSERT_EQ(cu.setupImage().size(), 1024u);
    EXPECT_EQ(cu.setupImage()[0], 0xFF);
    // Byte 128 is the first byte of block 1, which shows the resent block replaced the refused
    // one.
    EXPECT_EQ(cu.setupImage()[128], 0x01);
    EXPECT_EQ(cu.setupImage()[1023], 0x07);
}

INSTANTIATE_TEST_SUITE_P(
    CollectionUnitTest, UploadTest,
    ::testing::Values(UploadCase{false, {'S'}, {0x06, 0xF0, 0xF0, 0xAA, 0xAA, 0x06}, {0x15}},
                      UploadCase{
                          true, {'s'}, {0x06, 0xF0, 0xF0, 0xAA, 0xAA, 0x06, 0x01}, {0x15, 0x01}}));

TEST(CollectionUnitTest, AnUploadHeardNothingOfForASecondIsDropped) {
    CuConfig config;
    CollectionUnit cu(config);
    PcSide pc(cu);
    pc.send(preamble() + Bytes{'f', 'f', 'S', 'S', 'S'} + test::codeBytes(config.code));
    ASSERT_TRUE(pc.answer(1));
    pc.send(preamble() + Bytes{'S'});
    ASSERT_TRUE(pc.answer(1));
    pc.send(preamble() + Bytes{0xAA});
    ASSERT_TRUE(pc.answer(1));
    for (int n = 0; n < 4; ++n) {
        pc.send(preamble() + uploadBlock(n, 0x20));
        ASSERT_TRUE(pc.answer(6)) << n;
    }
    // 1.5 s of silence exceeds the one second after which the unit drops a partial upload.
    pc.link.sleep(std::chrono::milliseconds(1500));
    // The rest of the image is no longer taken: the unit listens for commands again.
    for (int n = 4; n < 8; ++n) {
        pc.send(preamble() + uploadBlock(n, 0x20));
        EXPECT_FALSE(pc.answer(1)) << n;
    }
    EXPECT_TRUE(cu.setupImage().empty());
    pc.send(test::readFrame(config.code));
    // The read command is answered again, so the dropped upload left the unit taking commands.
    EXPECT_EQ(pc.answer(1), Bytes{'R'});
}

}  // namespace
}  // namespace vantor
