/*
 * Checks the XC decoding and encoding helpers directly: a settings block is decoded into a Logger
 * with one channel plus a list of notices, the data size is taken from the block's end pointer,
 * model and overwrite bit, and the set-up message is built byte for byte from a unit and a start
 * time. settingsBlock supplies one standard block that each case patches, Decoded decodes a block
 * into a fresh document, and SetupUnit with textBytes and sumOf lets the message test assemble the
 * expected bytes by hand.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/Logdata.h"
#include "recorders/xc/XcDataArea.h"
#include "recorders/xc/XcSettings.h"
#include "recorders/xc/XcSetupMessage.h"
#include "sensors/Sensor.h"

namespace vantor {
namespace {

using Block = std::array<std::uint8_t, kXcBlockSize>;

// A settings block of a 4 KB recorder set up at 2024-05-17 09:30:15, 60 s interval.
Block settingsBlock() {
    // Bytes 0 to 1 hold the interval (60 s here), 2 the model, 3 to 4 the serial high byte first,
    // 5 to 10 the clock, 16 to 17 the limit bytes, 18 the project text and 41 the operator text.
    Block b{};
    b[0] = 0;
    b[1] = 1;
    b[2] = 40;
    b[3] = 0x1F;
    b[4] = 0xBB;
    // Seconds first and the year last; the month byte counts from 0, so 4 decodes as May.
    const int clock[] = {15, 30, 9, 17, 4, 24};
    for (int i = 0; i < 6; ++i) b[5 + i] = static_cast<std::uint8_t>(clock[i]);
    b[16] = 90;
    b[17] = 160;
    const std::string project = "Cold room";
    const std::string op = "Goods in";
    std::copy(project.begin(), project.end(), b.begin() + 18);
    std::copy(op.begin(), op.end(), b.begin() + 41);
    return b;
}

struct Decoded {
    FixedClock clock{1'700'000'000};
    RecordingUser user;
    Logdata doc{clock, user};
    XcSettingsFindings found;

    // Decoding happens in the constructor, so each case is one block decoded into a fresh
    // document.
    Decoded(const Block& b, bool testMode = false) { found = DecodeXcSettings(b, doc, testMode); }
    const Sensor& channel() const { return doc.unit.at(0); }
};

Time localTime(int year, int month, int day, int hour, int minute, int second) {
    return LocalTimeOf(UnitTime{year, month, day, hour, minute, second});
}

TEST(XcSettingsTest, DecodesTheUnitAndItsOneChannel) {
    Block b = settingsBlock();
    b[13] = 0x2A;  // printout, overwrite when full, external LEDs
    // The set-up bits sit from bit 3, so 2 << 3 decodes as xbSetupBits 2.
    b[14] = 2 << 3;
    b[15] = 7;
    Decoded d(b);
    const Logger& unit = d.doc.unit;
    EXPECT_EQ(unit.unitType, UnitType::XC);
    EXPECT_EQ(unit.interval, 60);
    EXPECT_EQ(unit.modelByte, 40);
    EXPECT_EQ(unit.serialPrefix, 40);
    EXPECT_EQ(unit.serialNumber, 0x1FBB);
    EXPECT_EQ(unit.setupTime, localTime(24, 5, 17, 9, 30, 15));
    EXPECT_EQ(d.doc.startTime, unit.setupTime);
    EXPECT_EQ(unit.printoutOption, 1);
    EXPECT_EQ(unit.modeFlag, 1);
    EXPECT_EQ(unit.xbSetupFlag, 1);
    EXPECT_EQ(unit.xbSetupBits, 2);
    EXPECT_EQ(unit.callHour, 7);
    EXPECT_EQ(unit.lastAlarmChannel, 0);
    EXPECT_EQ(unit.projectName, "Cold room");
    EXPECT_EQ(unit.operatorName, "Goods in");
    ASSERT_EQ(unit.size(), 1u);
    const Sensor& s = d.channel();
    EXPECT_EQ(s.type, SensorType::XdMinus40);
    // With one channel, the channel takes the project text as its name.
    EXPECT_EQ(s.name, "Cold room");
    EXPECT_EQ(s.alarmDelay, 0);
    EXPECT_EQ(s.calOffsetB, 'G');  // the operator text's first character
    EXPECT_EQ(s.highLimit, s.ByteToValue(90));
    // Byte 90 gives the high limit and 160 the low one, so ByteToValue falls as the byte rises for
    // this sensor.
    EXPECT_EQ(s.lowLimit, s.ByteToValue(160));
    EXPECT_GT(s.highLimit, s.lowLimit);
    EXPECT_TRUE(d.found.notices().empty());
}

TEST(XcSettingsTest, TheWarmModelsHaveTheZeroToNinetySensor) {
    for (const int model : {')', 'Q'}) {
        Block b = settingsBlock();
        b[2] = static_cast<std::uint8_t>(model);
        EXPECT_EQ(Decoded(b).channel().type, SensorType::Xd0) << model;
    }
}

// Cases that differ only in the block's bytes.
struct SettingsCase {
    const char* what;
    std::vector<std::pair<int, int>> bytes;  // position, value
    bool testMode;
    int interval;
    UnitTime clock;
    int offsetA;
    std::vector<int> notices;
};

// Calibration: model 36 with offset byte 5 reports BadCalibration and zeroes the offset while 2 is
// kept, model 35 keeps 5, and in test mode a model above 'c' gets offset 1 and 'c' itself 0.
TEST(XcSettingsTest, RulesForIntervalClockAndCalibration) {
    // Month bytes past 11 carry whole years: 13 = 12 + 1 is February a year on and 25 = 24 + 1
    // February two years on, while 12 itself gives January with a faulty-time notice.
    const std::vector<SettingsCase> cases = {
        {"no interval becomes 1 s", {{0, 0}, {1, 0}}, false, 1, {24, 5, 17, 9, 30, 15}, 0, {}},
        {"month byte 13 carries a year", {{9, 13}}, false, 60, {25, 2, 17, 9, 30, 15}, 0, {}},
        {"month byte 25 carries two years", {{9, 25}}, false, 60, {26, 2, 17, 9, 30, 15}, 0, {}},
        {"month byte 12 fails the date check",
         {{9, 12}},
         false,
         60,
         {24, 1, 17, 9, 30, 15},
         0,
         {str::RecorderTimeFaulty}},
        {"31 April is 1 May, reported",
         {{8, 31}, {9, 3}},
         false,
         60,
         {24, 5, 1, 9, 30, 15},
         0,
         {str::RecorderDateIncorrect}},
        {"year above 99 loses 100", {{10, 123}}, false, 60, {23, 5, 17, 9, 30, 15}, 0, {}},
        {"bad calibration on a self-calibrating recorder",
         {{3, 36}, {40, 5}},
         false,
         60,
         {24, 5, 17, 9, 30, 15},
         0,
         {str::BadCalibration}},
        {"an offset of 2 is sound", {{3, 36}, {40, 2}}, false, 60, {24, 5, 17, 9, 30, 15}, 2, {}},
        {"older recorders keep their offset",
         {{3, 35}, {40, 5}},
         false,
         60,
         {24, 5, 17, 9, 30, 15},
         5,
         {}},
        {"test mode, model above c", {{2, 'd'}, {40, 0}}, true, 60, {24, 5, 17, 9, 30, 15}, 1, {}},
        {"test mode, model c", {{2, 'c'}, {40, 0}}, true, 60, {24, 5, 17, 9, 30, 15}, 0, {}},
    };
    for (const SettingsCase& c : cases) {
        Block b = settingsBlock();
        // Only the listed bytes differ from settingsBlock; the rest keep its values.
        for (const auto& [at, value] : c.bytes)
            b[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(value);
        Decoded d(b, c.testMode);
        EXPECT_EQ(d.doc.unit.interval, c.interval) << c.what;
        const UnitTime& t = c.clock;
        EXPECT_EQ(d.doc.unit.setupTime,
                  localTime(t.year, t.month, t.day, t.hour, t.minute, t.second))
            << c.what;
        EXPECT_EQ(d.channel().calOffsetA, c.offsetA) << c.what;
        std::vector<std::string> expected;
        for (const int id : c.notices) expected.push_back(loadString(id));
        EXPECT_EQ(d.found.notices(), expected) << c.what;
    }
}

// Overwrite mode gives the whole memory by model: 2000 for 20 and unknown models, 3839 for 40, 42
// and ')', 7935 for 80 and 'Q'. Otherwise the size is the end pointer minus the data start, 48 for
// model 20 and 256 for 40 and 80, and an end below the start gives 0.
TEST(XcDataSizeTest, ByModelAndMode) {
    struct Case {
        int model;
        int overwrite;
        int end;
        int size;
    };
    const Case cases[] = {
        {20, 1, 0, 2000},          {40, 1, 0, 3839},       {42, 1, 0, 3839},
        {')', 1, 0, 3839},         {80, 1, 0, 7935},       {'Q', 1, 0, 7935},
        {99, 1, 0, 2000},          {20, 0, 48 + 500, 500}, {40, 0, 256 + 700, 700},
        {80, 0, 256 + 7935, 7935}, {40, 0, 100, 0},
    };
    for (const Case& c : cases) {
        Block b{};
        // The end pointer is stored high byte first in bytes 11 and 12.
        b[11] = static_cast<std::uint8_t>(c.end >> 8);
        b[12] = static_cast<std::uint8_t>(c.end);
        b[13] = c.overwrite != 0 ? 0x04 : 0;
        Logger unit;
        unit.modelByte = c.model;
        EXPECT_EQ(XcDataSize(b, unit), c.size) << c.model << " " << c.overwrite << " " << c.end;
    }
}

// --- the set-up message -------------------------------------------------------------

struct SetupUnit {
    // A one-channel XC unit with limit bytes 90 and 160 and offset A 1; the tests set the option
    // fields themselves.
    Logger unit;
    SetupUnit(int serial, int interval) {
        unit.unitType = UnitType::XC;
        unit.serialNumber = serial;
        unit.interval = interval;
        unit.callHour = 3;
        unit.projectName = "Chiller";
        unit.operatorName = "Night";
        auto s = std::make_unique<Sensor>(&unit, 0, 0, SensorType::XdMinus40, 0, 0, 0);
        s->calOffsetA = 1;
        s->highLimit = s->ByteToValue(90);
        s->lowLimit = s->ByteToValue(160);
        unit.AddChannel(std::move(s));
    }
};

// Zero-pads the text to the fixed field length of the message.
std::vector<std::uint8_t> textBytes(const std::string& text, std::size_t length) {
    std::vector<std::uint8_t> out(length, 0);
    std::copy(text.begin(), text.end(), out.begin());
    return out;
}

// Low eight bits of the sum of the first count bytes, the message's check byte.
int sumOf(const std::vector<std::uint8_t>& m, std::size_t count) {
    int sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += m[i];
    return sum & 0xFF;
}

// The older format's single options byte is made up by the printout byte after the start delay, so
// the interval fields stay at bytes 14 to 16 and the length is the same for both formats.
TEST(XcSetupMessageTest, BothOptionFormatsByteForByte) {
    const Time start = localTime(24, 6, 3, 14, 5, 30);
    struct Case {
        int serial;
        bool calibration;
        std::vector<std::uint8_t> options;  // and, for older recorders, the printout option later
    };
    // Calibration adds 64 to the second options byte; 2 * 8 is xbSetupBits 2 placed from bit 3.
    const Case cases[] = {
        {8000, false, {0x02 | 0x08 | 0x20, 2 * 8}},
        {8000, true, {0x02 | 0x08 | 0x20, 2 * 8 + 64}},
        {7679, false, {0x01 | 0x02}},
    };
    for (const Case& c : cases) {
        SetupUnit u(c.serial, 75);
        u.unit.printoutOption = 1;
        u.unit.modeFlag = 1;
        u.unit.xbSetupFlag = 1;
        u.unit.xbSetupBits = 2;
        u.unit.startDelay = 125;
        const std::vector<std::uint8_t> m = XcSetupMessage(u.unit, start, c.calibration);

        // 3 is the call hour and 15 is 75 % 60; then year, month, day, hour, minute and second of
        // the start.
        std::vector<std::uint8_t> expected{3, 15, 24, 5, 3, 14, 5, 30};
        expected.insert(expected.end(), c.options.begin(), c.options.end());
        // Limit bytes 90 and 160, then the 125 s start delay as 2 minutes and 4 seconds (5 rounded
        // down to even).
        expected.insert(expected.end(), {90, 160, 2, 4});
        if (c.serial < kXcNewOptionsFromSerial) expected.push_back(1);
        // 75 s as 1 minute 15 seconds, then the interval code 129 for 60 to 299 s.
        expected.insert(expected.end(), {1, 15, 129});
        const auto project = textBytes("Chiller", 22);
        expected.insert(expected.end(), project.begin(), project.end());
        expected.push_back(1);
        const auto op = textBytes("Night", 23);
        expected.insert(expected.end(), op.begin(), op.end());
        expected.push_back(static_cast<std::uint8_t>(c.serial & 0xFF));
        expected.push_back(static_cast<std::uint8_t>(sumOf(expected, expected.size())));

        EXPECT_EQ(m, expected) << c.serial << " " << c.calibration;
        EXPECT_EQ(m.size(), kXcSetupMessageLength);
    }
}

TEST(XcSetupMessageTest, IntervalCodesAndStartDelay) {
    // Each pair bounds a range: 1 to 9 s give 2, 10 to 59 give 10, 60 to 299 give 129, 300 to 899
    // give 132, 900 to 3599 give 140, and 3600 up give 152.
    const std::pair<int, int> codes[] = {{1, 2},     {9, 2},      {10, 10},    {45, 10},
                                         {60, 129},  {299, 129},  {300, 132},  {899, 132},
                                         {900, 140}, {3599, 140}, {3600, 152}, {7200, 152}};
    for (const auto& [seconds, code] : codes) {
        EXPECT_EQ(XcIntervalCode(seconds), code) << seconds;
        SetupUnit u(8000, seconds);
        const std::vector<std::uint8_t> m =
            XcSetupMessage(u.unit, localTime(24, 1, 1, 0, 0, 0), false);
        EXPECT_EQ(m[16], code) << seconds;
        // Bytes 14 and 15 carry the interval as minutes and seconds, and byte 1 repeats the
        // seconds.
        EXPECT_EQ(m[14] * 60 + m[15], seconds) << seconds;
        EXPECT_EQ(m[1], seconds % 60) << seconds;
    }
    // The start delay: at least 2 s, seconds rounded down to even.
    const std::pair<int, std::pair<int, int>> delays[] = {
        {0, {0, 2}}, {1, {0, 2}}, {3, {0, 2}}, {59, {0, 58}}, {131, {2, 10}}};
    // 131 s is 2 minutes 11 seconds and goes out as 2, 10; 3 s rounds down to 2, and 0 and 1 s are
    // raised to 2.
    for (const auto& [delay, sent] : delays) {
        SetupUnit u(8000, 60);
        u.unit.startDelay = delay;
        const std::vector<std::uint8_t> m =
            XcSetupMessage(u.unit, localTime(24, 1, 1, 0, 0, 0), false);
        EXPECT_EQ(m[12], sent.first) << delay;
        EXPECT_EQ(m[13], sent.second) << delay;
        // The last byte stays the check byte of all bytes before it whatever the delay.
        EXPECT_EQ(m.back(), sumOf(m, m.size() - 1)) << delay;
    }
}

}  // namespace
}  // namespace vantor
