/*
 * Checks how the collection-unit set-up image is built: BuildSetupImage lays the unit's variables,
 * the send time and per-slot channel arrays at fixed offsets, and CuSetupLimit encodes alarm
 * limits per model. PutSetupTexts writes the names and unit texts from offset 256 and returns how
 * many bytes they overrun. The fixture sets TZ to UTC for each test and restores the caller's
 * value afterwards, so the clock bytes do not depend on the machine. Several checks rely on
 * untouched bytes still holding CuSetupImage::kFill.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "comms/cu/CuSetupImage.h"
#include "model/Logger.h"
#include "sensors/Sensor.h"
#include "sensors/SensorGroup.h"

namespace vantor {
namespace {

// 2031-03-04 05:06:07 UTC: a year above 99 after 1900, so the clock byte is 131 - 100.
constexpr Time kNow = 1930367167;

int byteAt(const CuSetupImage& image, int offset) {
    return image.bytes[static_cast<std::size_t>(offset)];
}
// Big-endian: the byte at offset is the high one, so 3250 (0x0CB2) reads back from 0x0C then 0xB2.
int wordAt(const CuSetupImage& image, int offset) {
    return byteAt(image, offset) << 8 | byteAt(image, offset + 1);
}

// A unit and its transmitter list, with the clock read in UTC whatever the machine's
// zone.
class SetupImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old TZ is copied before setenv changes it. TearDown puts it back, or unsets TZ when
        // there was none, then calls tzset again so the library reads the restored zone.
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        unit.serialNumber = 3250;
        unit.interval = 120;
        unit.projectName = "Cold store";
    }
    void TearDown() override {
        if (savedTz_)
            ::setenv("TZ", savedTz_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

    // Returns the added sensor so tests can set its name, zone and alarm flags afterwards; the
    // arguments after the type are the high limit, the low limit and the alarm delay.
    Sensor* add(int channel, std::uint32_t serial, SensorType type, int high, int low, int delay) {
        return transmitters.Add(
            std::make_unique<Sensor>(nullptr, channel, serial, type, high, low, delay));
    }
    CuSetupImage build() {
        CuSetupImage image;
        BuildSetupImage(unit, transmitters, kNow, image);
        return image;
    }

    Logger unit;
    SensorGroup transmitters;
    std::optional<std::string> savedTz_;
};

TEST_F(SetupImageTest, WritesEveryVariableAtItsOffset) {
    unit.asciiOutput = 1;
    unit.printHours = 2;  // 2 h of 120 s records = 60 records, times 2 channels
    unit.beepOnAlarm = 1;
    unit.connection = ConnectionKind::Radio;
    unit.callHour = 7;
    unit.callMode = 2;
    unit.oversightService = 1;
    unit.answerRings = 3;
    unit.plainModem = 1;
    unit.keepOldData = 1;
    unit.modeFlag = 9;
    add(0, 0x0A0B0C01, SensorType::InternalMinus40, 80, -200, 5);
    add(2, 0x14151605, SensorType::External0, 500, 100, 0);

    const CuSetupImage image = build();
    EXPECT_EQ(wordAt(image, 0), 3250);  // the CU code
    // From 2031-03-04 05:06:07: the year byte, then the month counted from 0 (so March is 2), then
    // day, hour, minute and second.
    const int clock[] = {31, 2, 4, 5, 6, 7};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(byteAt(image, 2 + i), clock[i]) << "clock field " << i;
    EXPECT_EQ(byteAt(image, 8), 7);
    EXPECT_EQ(wordAt(image, 9), 120);
    EXPECT_EQ(wordAt(image, 11), 0x4000);
    EXPECT_EQ(wordAt(image, 13), 0xBFE0);
    EXPECT_EQ(byteAt(image, 15), 1);
    EXPECT_EQ(byteAt(image, 16), 0x11);
    EXPECT_EQ(wordAt(image, 17), 120);
    EXPECT_EQ(byteAt(image, 19), 1);
    EXPECT_EQ(byteAt(image, 21), 3);
    EXPECT_EQ(byteAt(image, 22), 252);
    EXPECT_EQ(byteAt(image, 23), 2);
    // Channel 0, the empty slot 1, channel 2: limits, serial bytes and delays.
    EXPECT_EQ(byteAt(image, 24), 108);
    // On the standard model a temperature limit goes as a tenth of itself plus 100: high 80 gives
    // 108 and low -200 gives 80, while channel 2's 500 and 100 give 150 and 110.
    EXPECT_EQ(byteAt(image, 56), 80);
    EXPECT_EQ(byteAt(image, 24 + 2), 150);
    EXPECT_EQ(byteAt(image, 56 + 2), 110);
    // Four arrays of 32 bytes run from offset 88, one per serial byte: 0x0A0B0C01 is spread as 10,
    // 11, 12, 1 across them at its slot, and the empty slot gets 100, 252, 100, 100.
    const int serials[3][4] = {{10, 11, 12, 1}, {100, 252, 100, 100}, {20, 21, 22, 5}};
    for (int slot = 0; slot < 3; ++slot)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(byteAt(image, 88 + 32 * k + slot), serials[slot][k]) << slot << "/" << k;
    // Alarm delays are one byte per slot from offset 216.
    EXPECT_EQ(byteAt(image, 216), 5);
    EXPECT_EQ(byteAt(image, 216 + 2), 1);                   // a delay of 0 goes as 1 ...
    EXPECT_EQ(transmitters.FindChannel(2)->alarmDelay, 1);  // ... and stays 1
    // The empty slot's limits and delay are left as they were.
    EXPECT_EQ(byteAt(image, 25), CuSetupImage::kFill);
    EXPECT_EQ(byteAt(image, 217), CuSetupImage::kFill);
    EXPECT_EQ(byteAt(image, 249), 1);
    EXPECT_EQ(byteAt(image, 250), 1);
    EXPECT_EQ(byteAt(image, 251), 130);
    EXPECT_EQ(byteAt(image, 252), 85);
    EXPECT_EQ(byteAt(image, 253), 9);
    EXPECT_EQ(byteAt(image, 254), 1);
    EXPECT_EQ(byteAt(image, 255), CuSetupImage::kFill);
    EXPECT_EQ(byteAt(image, 248), CuSetupImage::kFill);
}

// With keepOldData 0, byte 252 changes from 85 to 34 and byte 253 is sent as 0 whatever modeFlag
// holds.
TEST_F(SetupImageTest, ClearingTheDataSendsModeZero) {
    unit.keepOldData = 0;
    unit.modeFlag = 9;
    const CuSetupImage image = build();
    EXPECT_EQ(byteAt(image, 252), 34);
    EXPECT_EQ(byteAt(image, 253), 0);
}

// On the 100-series unit limits are words: highs start at 24 and lows at 72, two bytes per slot,
// so slot 23 sits 46 bytes in. The serial-byte arrays are 24 bytes apart from 120.
TEST_F(SetupImageTest, TheSeries100UnitMovesItsArraysAndSendsWordLimits) {
    unit.cuModel = CuModel::Series100;
    add(0, 0x0A0B0C0F, SensorType::PT100, 1234, -50, 4);
    add(23, 0x01020301, SensorType::InternalMinus40, -405, 80, 2);
    const CuSetupImage image = build();
    // PT100 limits go as 20000 plus the limit, so 1234 gives 21234 and -50 gives 19950. The
    // internal sensor's go as 20000 plus ten times the limit, so -405 gives 15950.
    EXPECT_EQ(wordAt(image, 24), 21234);
    EXPECT_EQ(wordAt(image, 72), 19950);
    EXPECT_EQ(wordAt(image, 24 + 46), 15950);
    EXPECT_EQ(wordAt(image, 72 + 46), 20800);
    const int offsets[] = {120, 144, 168, 192};
    const int serial[] = {10, 11, 12, 15};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(byteAt(image, offsets[k]), serial[k]) << k;
    EXPECT_EQ(byteAt(image, 120 + 23), 1);
    EXPECT_EQ(byteAt(image, 216 + 23), 2);
    EXPECT_EQ(byteAt(image, 120 + 24), 11);  // no slot 24: byte b of slot 0 is there
}

TEST(SetupLimitTest, EncodesEachModel) {
    struct Case {
        SensorType type;
        int limit;
        CuModel model;
        int expected;
    };
    // Standard-model numbers: -400 gives -40 + 100 = 60, and -1005 gives -100.5, truncated to
    // -100, so 0. Door and repeater limits go unchanged, while a 100-series door limit of 3 gives
    // 20000 + 30.
    const Case cases[] = {
        {SensorType::InternalMinus40, 80, CuModel::Standard, 108},
        {SensorType::InternalMinus40, -400, CuModel::Standard, 60},
        {SensorType::InternalMinus40, -1005, CuModel::Standard, 0},  // truncated toward zero
        {SensorType::Count, 50, CuModel::Standard, 105},
        {SensorType::Door, 5, CuModel::Standard, 5},
        {SensorType::Repeater, 200, CuModel::Standard, 200},
        {SensorType::Humidity, 950, CuModel::Standard, 195},
        {SensorType::InternalMinus40, -405, CuModel::Series100, 15950},
        {SensorType::Door, 3, CuModel::Series100, 20030},
        {SensorType::PT100, 1234, CuModel::Series100, 21234},
        {SensorType::InfraRed, -300, CuModel::Series100, 19700},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CuSetupLimit(c.type, c.limit, c.model), c.expected)
            << "type " << static_cast<int>(c.type) << " limit " << c.limit;
}

TEST_F(SetupImageTest, CodeDependentVariables) {
    struct Case {
        int code;
        std::string project;
        int sentCode;
        int var14;
        int var34;
    };
    // In these cases byte 16 is 0x10 only for code 4000, and byte 254 is 0 only for 3150 and 1100.
    // A project name "newserial1234" sends 1234 as the code, and names with no digits after the
    // ninth character send 0.
    const Case cases[] = {
        {3150, "Cold store", 3150, 0x11, 0},  {3250, "Cold store", 3250, 0x11, 1},
        {1100, "Cold store", 1100, 0x11, 0},  {4000, "Cold store", 4000, 0x10, 1},
        {3999, "Cold store", 3999, 0x11, 1},  {3250, "newserial1234", 1234, 0x11, 1},
        {3250, "Site newserial", 0, 0x11, 1},  // the number is read after nine characters
        {3250, "newserial", 0, 0x11, 1},
    };
    for (const Case& c : cases) {
        unit.serialNumber = c.code;
        unit.projectName = c.project;
        const CuSetupImage image = build();
        EXPECT_EQ(wordAt(image, 0), c.sentCode) << c.code << " " << c.project;
        EXPECT_EQ(byteAt(image, 16), c.var14) << c.code;
        EXPECT_EQ(byteAt(image, 254), c.var34) << c.code;
    }
}

TEST_F(SetupImageTest, TextsGoInTheUnitsOrderWithZoneBytes) {
    unit.projectName = "P";
    unit.operatorName = "";
    unit.callNumber = "C";
    unit.unitPhone = "\x01x";
    unit.serviceNumber = "S";
    unit.modemInit = "M";
    unit.extraPort = "\x7F";
    Sensor* first = add(0, 0x0A0B0C01, SensorType::InternalMinus40, 80, 0, 5);
    first->name = "Freezer";
    first->zone = 3;
    first->criticalAlarm = 128;
    Sensor* second = add(2, 0x0A0B0D01, SensorType::InternalMinus40, 80, 0, 5);
    second->name = "Dock";
    second->zone = 10;

    CuSetupImage image = build();
    ASSERT_EQ(PutSetupTexts(unit, transmitters, image), 0);
    // Names come first in slot order over 32 slots, each followed by a zero byte. An empty slot,
    // the empty operator name and texts holding byte 0x01 or 0x7F all go as "?".
    std::string expected = std::string("Freezer") + '\0' + "?" + '\0' + "Dock" + '\0';
    for (int i = 3; i < 32; ++i) expected += std::string("?") + '\0';
    // The unit texts follow in this order: project, operator, call number, unit phone, service
    // number, modem init, extra port.
    for (const char* t : {"P", "?", "C", "?", "S", "M", "?"}) expected += std::string(t) + '\0';
    const std::string written(image.bytes.begin() + 256,
                              image.bytes.begin() + 256 + expected.size());
    EXPECT_EQ(written, expected);
    EXPECT_EQ(byteAt(image, 256 + static_cast<int>(expected.size())), CuSetupImage::kFill);
    // Zone bytes run one per slot from 992: zone 3 with criticalAlarm 128 gives 3 | 0x80 = 0x83,
    // the empty slot gives 0 and slot 2 gives its zone 10; slot 31, at 1023, is empty.
    EXPECT_EQ(byteAt(image, 992), 0x83);
    EXPECT_EQ(byteAt(image, 993), 0);
    EXPECT_EQ(byteAt(image, 994), 10);
    EXPECT_EQ(byteAt(image, 1023), 0);
}

TEST_F(SetupImageTest, TooLongTextsReportTheExcess) {
    struct Case {
        CuModel model;
        int length;  // of every text
        int excess;
    };
    // 39 texts (31 on a 100-series unit) with their terminators against 736 bytes.
    const Case cases[] = {
        {CuModel::Standard, 18, 5},
        {CuModel::Standard, 17, 0},
        {CuModel::Series100, 23, 8},
        {CuModel::Series100, 22, 0},
    };
    // On the standard model, 39 texts of 18 characters plus terminators take 741 bytes, 5 over,
    // while at 17 they take 702. On the 100-series, 24 slots plus 7 texts make 31 texts: 31 × 24 =
    // 744 is 8 over and 31 × 23 = 713 fits.
    for (const Case& c : cases) {
        unit.cuModel = c.model;
        // Each case starts from an empty list so the slot count matches the model under test.
        transmitters.RemoveAll();
        const std::string text(static_cast<std::size_t>(c.length), 'x');
        // Each channel's serial differs by ch << 8, so no two transmitters share one.
        for (int ch = 0; ch < CuChannelSlots(c.model); ++ch)
            add(ch, 0x0A0B0C01 + static_cast<std::uint32_t>(ch << 8), SensorType::InternalMinus40,
                80, 0, 5)
                ->name = text;
        for (std::string* t :
             {&unit.projectName, &unit.operatorName, &unit.callNumber, &unit.unitPhone,
              &unit.serviceNumber, &unit.modemInit, &unit.extraPort})
            *t = text;
        CuSetupImage image = build();
        EXPECT_EQ(PutSetupTexts(unit, transmitters, image), c.excess)
            << static_cast<int>(c.model) << " " << c.length;
    }
}

}  // namespace
}  // namespace vantor
