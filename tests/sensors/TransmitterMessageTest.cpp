/*
 * Drives Sensor::Decode with builder messages and two hand-encoded strings, and checks the Sensor
 * it returns. For each message style it checks type, serial number, warning and repeat flags, raw
 * reading bytes and sub-channel sensors. Rejected input must give a default Sensor. Further tests
 * cover acceptance at length limits, the repeater filter and the per-style counters. Decode reads
 * Test Mode and the repeater filter from sensorContext() and updates its counters, so the fixture
 * resets that state around each test and the loops set testMode or repeaterFilter before each
 * call.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TransmitterMessageBuilder.h"
#include "sensors/Sensor.h"
#include "sensors/SensorContext.h"

namespace vantor {
namespace {

using test::Bytes;
using test::NewStyleMessage;
using test::OldStyleMessage;
using test::WireText;
using Raw = std::array<std::uint8_t, 7>;

// Packs four bytes with a as the most significant, e.g. Serial(1, 5, 30, 40) is 0x01051E28.
constexpr std::uint32_t Serial(unsigned a, unsigned b, unsigned c, unsigned d) {
    return a << 24 | b << 16 | c << 8 | d;
}

// Test Mode, the repeater filter and the counters are program-wide: every test
// starts from a fresh program state and leaves one behind.
class TransmitterMessage : public ::testing::Test {
protected:
    // Resetting in both SetUp and TearDown keeps a test that fails midway from leaking Test Mode
    // or a filter into the next one.
    void SetUp() override { sensorContext().reset(); }
    void TearDown() override { sensorContext().reset(); }

    // Sums all four counters, so a rejection test can confirm that nothing was counted.
    static unsigned decodedCount() {
        const auto& c = sensorContext().counters;
        return c.oldStyle + c.newStyle + c.oldStyleKind2 + c.newStyleKind2;
    }
};

// A rejected decode still has valid 1 and newStyle 1, so only the zero serial, NotUsed type, empty
// raw bytes and null sub-channels set it apart.
void ExpectDefault(const Sensor& s) {
    EXPECT_EQ(s.serialNumber, 0u);
    EXPECT_EQ(s.type, SensorType::NotUsed);
    EXPECT_EQ(s.valid, 1);
    EXPECT_EQ(s.newStyle, 1);
    EXPECT_EQ(s.repeatedFlag, 0);
    EXPECT_EQ(s.warningFlag, 0);
    EXPECT_EQ(s.rawBytes, Raw{});
    EXPECT_EQ(s.secondChannel, nullptr);
    EXPECT_EQ(s.eventChannel, nullptr);
}

// Pins the builder to the wire format with two messages encoded by hand.
TEST_F(TransmitterMessage, HandEncodedMessagesDecode) {
    using namespace std::string_literals;
    // The s suffix keeps the embedded zero bytes in the string; a plain literal would end at the
    // first one.
    const std::string oldText = "xQ\x26\xA6\x26\x80\xA0\x78\x78\x14\x14\xFD\x00\x00"s;
    const std::string newText =
        "qq\x10\x28\x82\xD0\x68\xC4\x82\x09\x0A\x43\x00\x00\x00\x00\x00\x00\x00\x00"s;
    // Every other test trusts the builder, so it must match these strings byte for byte.
    EXPECT_EQ((OldStyleMessage{.r1 = 101}.text()), oldText);
    EXPECT_EQ((NewStyleMessage{.flags = 0x23, .status = 0x40, .readings = {0x90, 0x50}}.text()),
              newText);

    // Kind 5 becomes type 8, and the standard-mode serial is 1, kind, B5, B7. Only R0..R2 land in
    // the raw bytes.
    const Sensor o = Sensor::Decode(oldText);
    EXPECT_EQ(o.newStyle, 0);
    EXPECT_EQ(o.type, SensorType::XdMinus40);
    EXPECT_EQ(o.serialNumber, Serial(1, 5, 30, 40));
    EXPECT_EQ(o.rawBytes, (Raw{100, 101, 100, 0, 0, 0, 0}));

    // Flags 0x23 give the internal sensor as main and the probe (2 + 1 = 3) as second channel.
    // Status bit 6 becomes warning 64, and each channel's serial ends with its own type.
    const Sensor n = Sensor::Decode(newText);
    EXPECT_EQ(n.newStyle, 1);
    EXPECT_EQ(n.type, SensorType::InternalMinus40);
    EXPECT_EQ(n.serialNumber, Serial(20, 11, 22, 1));
    EXPECT_EQ(n.rawBytes, (Raw{0x90, 0x50, 0, 0, 0, 0, 0}));
    EXPECT_EQ(n.warningFlag, 64);
    ASSERT_NE(n.secondChannel, nullptr);
    EXPECT_EQ(n.secondChannel->type, SensorType::ExternalMinus40);
    EXPECT_EQ(n.secondChannel->serialNumber, Serial(20, 11, 22, 3));
}

struct OldCase {
    const char* name;
    OldStyleMessage message;
    int testMode;
    int type;
    std::uint32_t serial;
    int warning;
    int repeated;
};

// Warning is 1 when any two of the three readings are 2 apart, while 1 apart gives 0. Humidity
// gives 0 even 80 apart. Kinds map 5→8, 8→10, 6→4 below serialC 40 and 9 from 40, 0 and 252→0,
// 2→128, 7→6, 9→14, 11→2, and unlisted 3→8. In Test Mode the path replaces the serial's top byte,
// and a kind 2 repeater on path 3 becomes 129. Path 0x83 gives the same, with its bit 7 cleared
// and reported as repeated.
TEST_F(TransmitterMessage, OldStyleFields) {
    // clang-format off
    const OldCase cases[] = {
        {"kind 5 probe", {}, 0, 8, Serial(1, 5, 30, 40), 0, 0},
        {"any first character", {.first = 'Q'}, 0, 8, Serial(1, 5, 30, 40), 0, 0},
        {"readings 1 apart", {.r0 = 100, .r1 = 101, .r2 = 100}, 0, 8, Serial(1, 5, 30, 40), 0, 0},
        {"R0 and R1 2 apart", {.r0 = 100, .r1 = 102, .r2 = 101}, 0, 8, Serial(1, 5, 30, 40), 1, 0},
        {"R0 and R2 2 apart", {.r0 = 100, .r1 = 101, .r2 = 102}, 0, 8, Serial(1, 5, 30, 40), 1, 0},
        {"R1 and R2 2 apart", {.r0 = 101, .r1 = 100, .r2 = 102}, 0, 8, Serial(1, 5, 30, 40), 1, 0},
        {"humidity never warns", {.r0 = 10, .r1 = 90, .r2 = 50, .kind = 8}, 0, 10,
         Serial(1, 8, 30, 40), 0, 0},
        {"kind 6 below 40", {.kind = 6, .serialC = 39}, 0, 4, Serial(1, 6, 39, 40), 0, 0},
        {"kind 6 from 40", {.kind = 6, .serialC = 40}, 0, 9, Serial(1, 6, 40, 40), 0, 0},
        {"kind 0", {.kind = 0}, 0, 0, Serial(1, 0, 30, 40), 0, 0},
        {"kind 252", {.kind = 252}, 0, 0, Serial(1, 252, 30, 40), 0, 0},
        {"kind 2 repeater", {.kind = 2}, 0, 128, Serial(1, 2, 30, 40), 0, 0},
        {"kind 7", {.kind = 7}, 0, 6, Serial(1, 7, 30, 40), 0, 0},
        {"kind 9 door", {.kind = 9}, 0, 14, Serial(1, 9, 30, 40), 0, 0},
        {"kind 11", {.kind = 11}, 0, 2, Serial(1, 11, 30, 40), 0, 0},
        {"unlisted kind", {.kind = 3}, 0, 8, Serial(1, 3, 30, 40), 0, 0},
        {"repeated original", {.path = 0x81}, 0, 8, Serial(1, 5, 30, 40), 0, 1},
        {"path 3 standard mode", {.path = 3}, 0, 8, Serial(1, 5, 30, 40), 0, 0},
        {"path 3 test mode", {.path = 3}, 1, 8, Serial(3, 5, 30, 40), 0, 0},
        {"repeater path 3 standard", {.path = 3, .kind = 2}, 0, 128, Serial(1, 2, 30, 40), 0, 0},
        {"repeater path 3 test mode", {.path = 3, .kind = 2}, 1, 129, Serial(3, 2, 30, 40), 0, 0},
        {"repeated repeater test mode", {.path = 0x83, .kind = 2}, 1, 129,
         Serial(3, 2, 30, 40), 0, 1},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set on every row because the fixture resets only between tests, not between rows.
        sensorContext().testMode = c.testMode;
        const Sensor s = Sensor::Decode(c.message.text());
        EXPECT_EQ(s.newStyle, 0);
        EXPECT_EQ(s.valid, 1);
        EXPECT_EQ(storedNumber(s.type), c.type);
        EXPECT_EQ(s.serialNumber, c.serial);
        EXPECT_EQ(s.warningFlag, c.warning);
        EXPECT_EQ(s.repeatedFlag, c.repeated);
        // Old-style raw bytes hold R0..R2 as sent, and the other four slots are zero.
        EXPECT_EQ(s.rawBytes, (Raw{c.message.r0, c.message.r1, c.message.r2, 0, 0, 0, 0}));
    }
}

struct SubChannel {
    int type;
    std::uint32_t serial;
    int warning;
};

struct NewCase {
    const char* name;
    NewStyleMessage message;
    int testMode;
    int type;
    std::uint32_t serial;
    int warning;
    int repeated;
    // Brace-initialised, so unlisted trailing slots are zero.
    Raw raw;
    std::optional<SubChannel> second;
    std::optional<SubChannel> event;
};

// An empty want means the pointer must be null. ASSERT_NE returns only from this helper, so the
// calling loop goes on to the next row.
void ExpectSubChannel(const std::shared_ptr<Sensor>& sub, const std::optional<SubChannel>& want) {
    if (!want) {
        EXPECT_EQ(sub, nullptr);
        return;
    }
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(storedNumber(sub->type), want->type);
    EXPECT_EQ(sub->serialNumber, want->serial);
    EXPECT_EQ(sub->warningFlag, want->warning);
}

// Raw slots are fixed by role: slot 0 is internal, slot 1 is the probe and slots 2..5 are the
// event bytes. A missing role leaves its slot zero. New-style serials are kind, N3, N4, channel
// type, so Test Mode changes only the type: kind 5 on path 3 gives 130. Status bit 7 goes to the
// probe channel as 128. Kinds 100 and above send R1, R2, R0, R4, R5, R6 and get an internal second
// channel. PT100 row: the readings {0x81,2,3,4,0x85,0x86} land as {3,0x81,2,0,4,0x85,0x86}, and R6
// (0x86) becomes the warning. Kind 100 gives 15, and 110 and 200 give 17.
TEST_F(TransmitterMessage, NewStyleFields) {
    // clang-format off
    const NewCase cases[] = {
        {"internal", {.flags = 0x01, .readings = {0x55}},
         0, 1, Serial(20, 11, 22, 1), 0, 0, {0x55}, {}, {}},
        {"internal 0/+90", {.flags = 0x09, .readings = {0x55}},
         0, 4, Serial(20, 11, 22, 4), 0, 0, {0x55}, {}, {}},
        {"probe alone", {.flags = 0x22, .readings = {0x66}},
         0, 3, Serial(20, 11, 22, 3), 0, 0, {0, 0x66}, {}, {}},
        {"internal and probe, both status bits",
         {.flags = 0x23, .status = 0xC0, .readings = {0x55, 0x66}},
         0, 1, Serial(20, 11, 22, 1), 64, 0, {0x55, 0x66},
         SubChannel{3, Serial(20, 11, 22, 3), 128}, {}},
        {"internal and door", {.flags = 0x05, .status = 0x40, .readings = {0x55, 1, 2, 3, 4}},
         0, 1, Serial(20, 11, 22, 1), 64, 0, {0x55, 0, 1, 2, 3, 4},
         {}, SubChannel{14, Serial(20, 11, 22, 14), 0}},
        {"internal and counter", {.flags = 0x0D, .readings = {0x55, 1, 2, 3, 4}},
         0, 1, Serial(20, 11, 22, 1), 0, 0, {0x55, 0, 1, 2, 3, 4},
         {}, SubChannel{13, Serial(20, 11, 22, 13), 0}},
        {"internal, probe and door", {.flags = 0x17, .readings = {0x55, 0x66, 1, 2, 3, 4}},
         0, 1, Serial(20, 11, 22, 1), 0, 0, {0x55, 0x66, 1, 2, 3, 4},
         SubChannel{2, Serial(20, 11, 22, 2), 0}, SubChannel{14, Serial(20, 11, 22, 14), 0}},
        {"door alone", {.flags = 0x04, .readings = {0x81, 2, 3, 0x84}},
         0, 14, Serial(20, 11, 22, 14), 0, 0, {0, 0, 0x81, 2, 3, 0x84}, {}, {}},
        {"counter of kind 20", {.flags = 0x0C, .readings = {1, 2, 3, 4}},
         0, 13, Serial(20, 11, 22, 13), 0, 0, {0, 0, 1, 2, 3, 4}, {}, {}},
        {"counter of kind 19 is a repeater", {.kind = 19, .flags = 0x0C, .readings = {1, 2, 3, 4}},
         0, 128, Serial(19, 11, 22, 128), 0, 0, {0, 0, 1, 2, 3, 4}, {}, {}},
        {"repeater path 3 test mode",
         {.kind = 5, .path = 3, .flags = 0x0C, .readings = {1, 2, 3, 4}},
         1, 130, Serial(5, 11, 22, 130), 0, 0, {0, 0, 1, 2, 3, 4}, {}, {}},
        {"repeated", {.path = 130, .flags = 0x01, .readings = {0x55}},
         0, 1, Serial(20, 11, 22, 1), 0, 1, {0x55}, {}, {}},
        // kind 100 and above send R1, R2, R0, R4, R5, R6
        {"PT100 kind 100", {.kind = 100, .flags = 0, .readings = {0x81, 2, 3, 4, 0x85, 0x86}},
         0, 15, Serial(100, 11, 22, 15), 0x86, 0, {3, 0x81, 2, 0, 4, 0x85, 0x86},
         SubChannel{1, Serial(100, 11, 22, 1), 0}, {}},
        {"infrared kind 110", {.kind = 110, .flags = 0, .readings = {10, 20, 30, 40, 50, 0}},
         0, 17, Serial(110, 11, 22, 17), 0, 0, {30, 10, 20, 0, 40, 50, 0},
         SubChannel{1, Serial(110, 11, 22, 1), 0}, {}},
        {"kind 200 without readings", {.kind = 200, .flags = 0, .readings = {}},
         0, 17, Serial(200, 11, 22, 17), 0, 0, {},
         SubChannel{1, Serial(200, 11, 22, 1), 0}, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sensorContext().testMode = c.testMode;
        const Sensor s = Sensor::Decode(c.message.text());
        EXPECT_EQ(s.newStyle, 1);
        EXPECT_EQ(s.valid, 1);
        EXPECT_EQ(storedNumber(s.type), c.type);
        EXPECT_EQ(s.serialNumber, c.serial);
        EXPECT_EQ(s.warningFlag, c.warning);
        EXPECT_EQ(s.repeatedFlag, c.repeated);
        // Compares all seven slots, so a reading placed in the wrong slot fails even when the type
        // is right.
        EXPECT_EQ(s.rawBytes, c.raw);
        ExpectSubChannel(s.secondChannel, c.second);
        ExpectSubChannel(s.eventChannel, c.event);
    }
}

// Takes a copy, so the shared byte vectors stay intact; at() throws if the index is out of range.
Bytes WithByte(Bytes bytes, std::size_t index, std::uint8_t value) {
    bytes.at(index) = value;
    return bytes;
}

struct RejectCase {
    const char* name;
    std::string text;
    // Passed to substr, so npos keeps the whole text and a smaller value cuts the wire characters.
    std::size_t viewLength;  // how much of the text is handed over; npos for all
};

TEST_F(TransmitterMessage, FaultyMessagesGiveADefaultSensor) {
    const std::string oldText = OldStyleMessage{}.text();
    const Bytes oldBytes = OldStyleMessage{}.bytes();
    const NewStyleMessage internal{.flags = 0x01, .readings = {0x55}};
    const Bytes newBytes = internal.bytes();
    // N0 holds the index of the last covered byte, so the checksum sits at N0 + 1. With one
    // reading, N0 is 7 and the checksum is N8. The cut 2 + newChecksum therefore ends just before
    // it.
    const std::size_t newChecksum = newBytes[0] + 1u;
    const auto all = std::string::npos;
    // The high-bit rows show that M must count bit 7 of F and of each reading for kinds 13 and 20.
    // For kind 100, R5 counts and R6 does not. The last row keeps 2 + 7 + 4 characters: the two
    // prefix characters, N0..N6 and 4 of the 6 readings.
    const RejectCase cases[] = {
        {"empty", "", all},
        {"single q", "q", all},
        {"single Q", "Q", all},
        {"lowercase q then capital Q", WireText('q', 'Q', oldBytes), all},
        {"capital Q then lowercase q", WireText('Q', 'q', newBytes), all},
        {"no Q at all", WireText('x', 'y', oldBytes), all},
        {"old checksum", WireText('x', 'Q', WithByte(oldBytes, 9, oldBytes[9] + 1)), all},
        {"old B7 differs from B8", OldStyleMessage{.b8Change = 1}.text(), all},
        {"old B5 differs from B6", OldStyleMessage{.b6Change = 1}.text(), all},
        {"old without its checksum", oldText, 11},
        {"new checksum",
         WireText('q', 'q', WithByte(newBytes, newChecksum, newBytes[newChecksum] + 1)), all},
        {"new high-bit count, kind 20",
         NewStyleMessage{.flags = 0x01, .readings = {0x85}, .highBits = 0}.text(), all},
        {"new high-bit count counts F",
         NewStyleMessage{.flags = 0x81, .readings = {0x05}, .highBits = 0}.text(), all},
        {"new high-bit count, kind 13",
         NewStyleMessage{.kind = 13, .flags = 0x01, .readings = {0x05}, .highBits = 1}.text(), all},
        {"PT100 high-bit count includes R5",
         NewStyleMessage{.kind = 100, .flags = 0, .readings = {1, 2, 3, 4, 0x85, 6}, .highBits = 0}
             .text(),
         all},
        {"PT100 high-bit count leaves out R6",
         NewStyleMessage{.kind = 100, .flags = 0, .readings = {1, 2, 3, 4, 5, 0x86}, .highBits = 1}
             .text(),
         all},
        {"new without its checksum", internal.text(), 2 + newChecksum},
        {"new cut inside the readings",
         NewStyleMessage{.flags = 0x07, .readings = {1, 2, 3, 4, 5, 6}}.text(), 2 + 7 + 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string_view view = std::string_view(c.text).substr(0, c.viewLength);
        ExpectDefault(Sensor::Decode(view));
    }
    // Rejected input must leave every counter at zero.
    EXPECT_EQ(decodedCount(), 0u);
}

// A message that is complete up to the bytes it uses is accepted even without the
// unused tail; so is a wrong high-bit count from the kinds below 13, which send none.
TEST_F(TransmitterMessage, AcceptedMessagesAtTheLimits) {
    const std::string oldText = OldStyleMessage{}.text();
    // Without padding the text ends at the checksum byte.
    const NewStyleMessage unpadded{.flags = 0x01, .readings = {0x55}, .padded = false};
    // The length byte may reach beyond the checksum: here N0..N9 are summed, the
    // checksum N8 included, which works because N0..N7 add up to 0 modulo 256.
    const Bytes longSum = {9, 12, 65, 11, 22, 0x01, 0, 136, 77, 0};
    // Worked sum: 9 + 12 + 65 + 11 + 22 + 1 + 0 + 136 = 256. N0..N9 therefore total 77 + 0 modulo
    // 256, which equals N8. Kind 12 skips the high-bit check, so M may stay 0 beside the reading
    // 136.
    const std::string longSumText = WireText('q', 'q', longSum);
    struct Case {
        const char* name;
        std::string text;
        int type;
    } cases[] = {
        {"old without B10 and B11", oldText.substr(0, 12), 8},
        {"new ending at its checksum", unpadded.text(), 1},
        {"kind 12 with a wrong high-bit count",
         NewStyleMessage{.kind = 12, .flags = 0x01, .readings = {0x85}, .highBits = 5}.text(), 1},
        {"length byte beyond the checksum", longSumText, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(storedNumber(Sensor::Decode(c.text).type), c.type);
    }
    SCOPED_TRACE("length byte beyond the received bytes");
    // With the last byte dropped, N0 = 9 points past the received bytes, and the message is
    // rejected.
    ExpectDefault(Sensor::Decode(std::string_view(longSumText).substr(0, longSumText.size() - 1)));
}

struct PathCase {
    RepeaterFilter filter;
    std::uint8_t path;
    bool accepted;
};

// The rows show that the filters accept these paths: all three tried for AllRepeatsAndOriginal,
// only 2 for FirstRepeatOnly, 2, 3 and 130 for RepeatsOnly, and only 1 for OriginalOnly. Both
// styles must follow the same rule even though the new style sends P + 64.
TEST_F(TransmitterMessage, RepeaterFilterOnThePathByte) {
    using F = RepeaterFilter;
    const PathCase cases[] = {
        {F::AllRepeatsAndOriginal, 1, true},
        {F::AllRepeatsAndOriginal, 2, true},
        {F::AllRepeatsAndOriginal, 130, true},
        {F::FirstRepeatOnly, 1, false},
        {F::FirstRepeatOnly, 2, true},
        {F::FirstRepeatOnly, 3, false},
        {F::FirstRepeatOnly, 130, false},
        {F::RepeatsOnly, 1, false},
        {F::RepeatsOnly, 2, true},
        {F::RepeatsOnly, 3, true},
        {F::RepeatsOnly, 130, true},
        {F::OriginalOnly, 1, true},
        {F::OriginalOnly, 2, false},
        {F::OriginalOnly, 129, false},
    };
    for (const auto& c : cases) {
        // int{c.path} prints the byte as a number rather than as a character.
        SCOPED_TRACE(::testing::Message()
                     << "filter " << static_cast<int>(c.filter) << " path " << int{c.path});
        sensorContext().repeaterFilter = c.filter;
        const Sensor o = Sensor::Decode(OldStyleMessage{.path = c.path}.text());
        EXPECT_EQ(o.type, c.accepted ? SensorType::XdMinus40 : SensorType::NotUsed) << "old style";
        const Sensor n = Sensor::Decode(NewStyleMessage{.path = c.path}.text());
        EXPECT_EQ(n.type, c.accepted ? SensorType::InternalMinus40 : SensorType::NotUsed)
            << "new style";
    }
}

// An accepted kind 2 message counts in its style counter and also in that style's kind 2 counter.
// So two accepted old messages give oldStyle 2 with oldStyleKind2 1, and rejected ones add
// nothing.
TEST_F(TransmitterMessage, AcceptedMessagesAreCounted) {
    Sensor::Decode(OldStyleMessage{.kind = 2}.text());
    Sensor::Decode(OldStyleMessage{.kind = 5}.text());
    Sensor::Decode(OldStyleMessage{.b8Change = 1}.text());  // rejected
    Sensor::Decode(NewStyleMessage{.kind = 2, .flags = 0x0C, .readings = {1, 2, 3, 4}}.text());
    Sensor::Decode(NewStyleMessage{.kind = 20}.text());
    Sensor::Decode(NewStyleMessage{.kind = 30}.text());
    // F is 0x01 and the default reading 100 has bit 7 clear, so the true count is 0 and an M of 3
    // is rejected.
    Sensor::Decode(NewStyleMessage{.kind = 20, .highBits = 3}.text());  // rejected
    const auto& counters = sensorContext().counters;
    EXPECT_EQ(counters.oldStyle, 2u);
    EXPECT_EQ(counters.oldStyleKind2, 1u);
    EXPECT_EQ(counters.newStyle, 3u);
    EXPECT_EQ(counters.newStyleKind2, 1u);
}

}  // namespace
}  // namespace vantor
