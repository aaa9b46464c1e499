/*
 * Table-driven checks of the XB decoding helpers, each called directly with no line or emulator:
 * channel types from the flag byte and version, the data size from the last block and bytes used,
 * the identification bytes with their check byte and clock repair, the block decoder writing
 * reading codes into a Logdata, the rotation of codes after an end mark, and the placing of text
 * tables into a 256-byte set-up image. DecodeFixture gives the decoder tests a document with three
 * sensors and reads its codes back up to the first end mark.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "base/Clock.h"
#include "base/StringId.h"
#include "base/User.h"
#include "model/Logdata.h"
#include "recorders/xb/XbData.h"
#include "recorders/xb/XbIdentification.h"
#include "recorders/xb/XbSettings.h"
#include "recorders/xb/XbSetupImage.h"
#include "sensors/Sensor.h"

namespace vantor {
namespace {

using T = SensorType;

// In the cases shown, versions 100 and 101 give a PT100 second channel whatever the flag byte,
// while version 42 takes all three types from the flags.
TEST(XbChannelTypes, FlagsByVersion) {
    struct Case {
        int flags;
        int version;
        std::array<T, 3> types;
    };
    const Case cases[] = {
        {0x01, 42, {T::InternalMinus40, T::NotUsed, T::NotUsed}},
        {0x09, 42, {T::Internal0, T::NotUsed, T::NotUsed}},
        {0x0D, 42, {T::InternalMinus40, T::NotUsed, T::Count}},  // bit 3 with the door: counting
        {0x06, 42, {T::NotUsed, T::InternalMinus40, T::Door}},   // external of type (0 >> 4) + 1
        {0x42, 42, {T::NotUsed, T::External0, T::NotUsed}},
        {0x00, 100, {T::InternalMinus40, T::PT100, T::NotUsed}},
        {0x07, 101, {T::InternalMinus40, T::PT100, T::NotUsed}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XbChannelTypes(c.flags, c.version), c.types) << c.flags << " v" << c.version;
}

// Worked numbers: last block 7 with 10 bytes used gives 256 + 10 = 266, so data counts from block
// 6 in 256-byte blocks; block 32 gives 26 × 256 = 6656, and one more byte used only sets full; the
// overwrite case gives 6655.
TEST(XbDataSize, WrittenOverwriteAndFull) {
    struct Case {
        int lastBlock, bytesUsed;
        bool overwrite;
        int bytes;
        bool full;
    };
    const Case cases[] = {
        {6, 0, false, 0, false},    {7, 10, false, 266, false}, {32, 0, false, 6656, false},
        {32, 1, false, 6656, true}, {9, 3, true, 6655, false},
    };
    for (const Case& c : cases) {
        const XbDataSize s = XbDataSizeOf(c.lastBlock, c.bytesUsed, c.overwrite);
        EXPECT_EQ(s.bytes, c.bytes) << c.lastBlock << "/" << c.bytesUsed;
        EXPECT_EQ(s.full, c.full) << c.lastBlock << "/" << c.bytesUsed;
    }
}

TEST(XbIdentification, FieldsCheckByteAndClockRepair) {
    std::vector<std::uint8_t> bytes{101, 0x04, 0x57, 9, 61, 30, 9, 14, 0, 23, 3, 17, 0};
    // The check byte is the low eight bits of the byte count plus every byte, so the value one
    // above it must be refused.
    int sum = static_cast<int>(bytes.size());
    for (auto b : bytes) sum += b;
    EXPECT_FALSE(ParseXbIdentification(bytes, (sum + 1) & 0xFF));
    const auto id = ParseXbIdentification(bytes, sum & 0xFF);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->version, 101);
    EXPECT_EQ(id->serial, 0x0457);
    EXPECT_EQ(id->lastBlock, 6) << "below 6 counts as 6";
    EXPECT_EQ(id->bytesUsed, 17);
    EXPECT_TRUE(id->clock.repaired);
    EXPECT_EQ(id->clock.time.month, 1);
    EXPECT_EQ(id->clock.time.second, 0);
    EXPECT_EQ(id->clock.time.day, 14);
}

struct DecodeFixture : ::testing::Test {
    FixedClock clock{1'700'000'000};
    SilentUser user;
    Logdata doc{clock, user};
    Sensor internal{&doc.unit, 0, 1, T::InternalMinus40, 0, 0, 0};
    Sensor pt100{&doc.unit, 1, 1, T::PT100, 0, 0, 0};
    Sensor counter{&doc.unit, 2, 1, T::Millivolt, 0, 0, 0};

    // Collects codes up to the first end mark, or up to the allocated size when none was written.
    std::vector<ReadingCode> codes() const {
        std::vector<ReadingCode> out;
        for (std::size_t p = 0; p < doc.allocatedCodes() && doc.codeAt(p) != kEndOfData; ++p)
            out.push_back(doc.codeAt(p));
        return out;
    }
};

TEST_F(DecodeFixture, Pt100ReadingsAreTwoBytesAndTheFillerIsSkipped) {
    doc.unit.serialPrefix = 101;
    // serialPrefix holds the recorder version, as the reads in XbReadTest show; with the third
    // channel null each record gives two codes.
    XbDataDecoder decoder(doc, {&internal, &pt100, nullptr}, true, false, 0, 0, 60);
    std::array<std::uint8_t, 256> block{};
    block.fill(0);
    // 85 records of one thermistor byte and a two-byte PT100 reading fill 255 bytes.
    for (int r = 0; r < 85; ++r) {
        block[3 * r] = 120;
        block[3 * r + 1] = 0x4C;  // 0x4F4C, low byte first
        block[3 * r + 2] = 0x4F;
    }
    // The last byte of the block is filler; 170 codes (85 × 2) show it is not taken as a reading.
    block[255] = 3;
    decoder.FeedBlock(block, 256);
    const std::vector<ReadingCode> c = codes();
    ASSERT_EQ(c.size(), 170u);
    EXPECT_EQ(c[0], internal.ByteToCode(120));
    EXPECT_EQ(c[1], 0x4F4C);
    EXPECT_EQ(c[169], 0x4F4C);
}

// Readings alternate between the internal channel and the counter channel, the null middle channel
// taking no byte: 2 and 120 go to the internal channel, 200 and 2 to the counter, and the 9 after
// 255 is never read.
TEST_F(DecodeFixture, SpecialBytes) {
    XbDataDecoder decoder(doc, {&internal, nullptr, &counter}, false, false, 0, 0, 60);
    const std::array<std::uint8_t, 6> bytes{2, 200, 120, 2, 255, 9};
    decoder.FeedBlock(bytes, bytes.size());
    const std::vector<ReadingCode> c = codes();
    // 2 stays 2 for any channel; type 12 keeps its byte; 255 ends the data.
    EXPECT_EQ(c, (std::vector<ReadingCode>{2, 200, internal.ByteToCode(120), 2}));
}

TEST_F(DecodeFixture, RotationPutsTheCodesAfterTheEndInFront) {
    for (const ReadingCode c : std::vector<ReadingCode>{1, 2, 3, kEndOfData, 7, 8, kEndOfData, 9})
        doc.AppendCode(c);
    // The codes between the first and second end marks move in front of the older codes; the code
    // after the second end mark is not part of the result.
    RotateXbCodes(doc);
    EXPECT_EQ(codes(), (std::vector<ReadingCode>{7, 8, 1, 2, 3}));
}

TEST(XbSetupStrings, TablesThatDoNotFitAreRefused) {
    std::vector<std::uint8_t> image(256, 0);
    // 91 texts are refused with TooManyPrinterStrings rather than the refusal id 7 passed last.
    EXPECT_EQ(PlaceXbStrings(image, std::vector<std::string>(91, "x"), 0, 91, 90, 256, 7),
              str::TooManyPrinterStrings);
    // Eight 30-character texts do not fit, so the refusal id passed last comes back.
    EXPECT_EQ(PlaceXbStrings(image, std::vector<std::string>(8, std::string(30, 'y')), 50, 90, 90,
                             256, str::SetupStringsTooLong),
              str::SetupStringsTooLong);
    ASSERT_EQ(PlaceXbStrings(image, {"ab", "c"}, 50, 90, 90, 256, str::SetupStringsTooLong), 0);
    // The table at 50 holds where each text starts: "ab" at 90 and, after its terminating zero at
    // 92, "c" at 93.
    EXPECT_EQ(image[50], 90);
    EXPECT_EQ(image[51], 93);
    EXPECT_EQ(image[92], 0);
    int refusal = -1;
    const std::vector<std::uint8_t> printer = XbPrinterImage(refusal);
    EXPECT_EQ(refusal, 0);
    EXPECT_EQ(printer.size(), 256u);
    EXPECT_EQ(printer[0], 25) << "25 texts, their table first";
}

}  // namespace
}  // namespace vantor
