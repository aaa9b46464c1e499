/*
 * Checks the radio message encoder against the PC's own decoder. Each RadioTransmitter is
 * validated, encoded with transmitterMessage and fed back as text to Sensor::Decode. The decoded
 * serial, type, style, flags and, where comparable, the converted reading must then match. Some
 * tests set fields of the shared sensorContext before decoding, which is why the fixture resets it
 * around every test. The other tests list transmitters that validateTransmitter must reject and
 * check the leading bytes of an alarm-call packet.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "emulators/TransmitterMessage.h"
#include "sensors/ConversionTables.h"
#include "sensors/Sensor.h"
#include "sensors/SensorContext.h"

namespace vantor {
namespace {

// Sensor::Decode takes a string, so the encoded bytes are copied into one byte for byte.
std::string text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The four integers go straight into Sensor::PackSerial, and the other arguments are copied into
// the fields of the same names.
RadioTransmitter transmitter(int a, int b, int c, int d, SensorType type, int value,
                             bool oldStyle = false, int repeaters = 0, bool repeatBit = false) {
    RadioTransmitter t;
    t.serial = Sensor::PackSerial(a, b, c, d);
    t.type = type;
    t.value = value;
    t.oldStyle = oldStyle;
    t.repeaters = repeaters;
    t.repeatBit = repeatBit;
    return t;
}

class TransmitterMessageTest : public ::testing::Test {
protected:
    // Resetting in TearDown as well as SetUp leaves the shared context at its defaults for
    // whatever runs afterwards.
    void SetUp() override { sensorContext().reset(); }
    void TearDown() override { sensorContext().reset(); }
};

struct RoundTrip {
    const char* what;
    RadioTransmitter t;
    std::uint32_t serial;  // as the PC decodes it
    int tolerance;         // how far the value read back may be off; -1: not compared
};

TEST_F(TransmitterMessageTest, PcDecodesWhatWasEncoded) {
    using T = SensorType;
    // Each thermistor-type reading comes from thermistorValue for the matching type, and every
    // case using one expects the value back exactly (tolerance 0).
    const int type1 = thermistorValue(T::InternalMinus40, 150);
    const int type4 = thermistorValue(T::Internal0, 200);
    const int type3 = thermistorValue(T::ExternalMinus40, 140);
    const int type9 = thermistorValue(T::Xd0, 60);
    const int type8 = thermistorValue(T::XdMinus40, 170);
    const int humidity = thermistorValue(T::Humidity, 100);
    // New-style cases pass 0 as the fourth serial part and expect a part set by the type: 1 for
    // InternalMinus40, 4 for Internal0, 3 for ExternalMinus40, 9 for Xd0, 13 for Count, 128 for
    // Repeater, 14 for Door, 15 for PT100 and 17 for InfraRed. Old-style cases expect all four
    // parts back as given. Door cases skip the reading comparison.
    const RoundTrip cases[] = {
        {"internal", transmitter(20, 11, 1, 0, T::InternalMinus40, type1),
         Sensor::PackSerial(20, 11, 1, 1), 0},
        {"internal 0/+90", transmitter(20, 11, 2, 0, T::Internal0, type4),
         Sensor::PackSerial(20, 11, 2, 4), 0},
        {"probe", transmitter(21, 3, 4, 0, T::ExternalMinus40, type3, false, 1),
         Sensor::PackSerial(21, 3, 4, 3), 0},
        {"probe whose flags have bit 7", transmitter(30, 1, 2, 0, T::Xd0, type9),
         Sensor::PackSerial(30, 1, 2, 9), 0},
        {"counter", transmitter(40, 5, 6, 0, T::Count, 7), Sensor::PackSerial(40, 5, 6, 13), 0},
        {"repeater", transmitter(5, 12, 34, 0, T::Repeater, 1, false, 2, true),
         Sensor::PackSerial(5, 12, 34, 128), 0},
        {"door", transmitter(22, 9, 9, 0, T::Door, 3), Sensor::PackSerial(22, 9, 9, 14), -1},
        {"self-converting PT100", transmitter(101, 12, 7, 0, T::PT100, -1850),
         Sensor::PackSerial(101, 12, 7, 15), 0},
        {"PT100 through the table", transmitter(100, 12, 8, 0, T::PT100, 2345, false, 0, true),
         Sensor::PackSerial(100, 12, 8, 15), 2},
        {"infrared", transmitter(110, 1, 1, 0, T::InfraRed, 2350),
         Sensor::PackSerial(110, 1, 1, 17), 0},
        {"old XD -40/+50", transmitter(1, 5, 12, 34, T::XdMinus40, type8, true),
         Sensor::PackSerial(1, 5, 12, 34), 0},
        {"old internal 0/+90", transmitter(1, 6, 39, 1, T::Internal0, type4, true, 1),
         Sensor::PackSerial(1, 6, 39, 1), 0},
        {"old humidity", transmitter(1, 8, 50, 2, T::Humidity, humidity, true),
         Sensor::PackSerial(1, 8, 50, 2), 0},
        {"old repeater", transmitter(1, 2, 12, 34, T::Repeater, 4, true, 1, true),
         Sensor::PackSerial(1, 2, 12, 34), 0},
        {"old door", transmitter(1, 9, 3, 4, T::Door, 2, true), Sensor::PackSerial(1, 9, 3, 4), -1},
    };
    for (const RoundTrip& k : cases) {
        SCOPED_TRACE(k.what);
        // An empty string means the transmitter can be encoded; on failure the ASSERT ends the
        // whole test rather than just this case.
        ASSERT_EQ(validateTransmitter(k.t), "");
        const std::vector<std::uint8_t> packet = transmitterMessage(k.t);
        // Old-style messages are 16 bytes long and new-style messages 34.
        EXPECT_EQ(packet.size(), k.t.oldStyle ? 16u : 34u);
        Sensor s = Sensor::Decode(text(packet));
        EXPECT_EQ(s.serialNumber, k.serial);
        EXPECT_EQ(s.type, k.t.type);
        // newStyle is expected to be 1 for a new-style message and 0 for an old-style one.
        EXPECT_EQ(s.newStyle, k.t.oldStyle ? 0 : 1);
        EXPECT_EQ(s.repeatedFlag, k.t.repeatBit ? 1 : 0);
        EXPECT_EQ(s.warningFlag, 0);
        if (k.tolerance >= 0) {
            // After UpdateReading returns 1, the current code is converted back and compared
            // within the case's tolerance; the PT100 table case at 2345 may read back from 2343 to
            // 2347.
            EXPECT_EQ(s.UpdateReading(), 1);
            EXPECT_LE(std::abs(s.Convert(s.currentCode) - k.t.value), k.tolerance)
                << s.Convert(s.currentCode);
        }

        // The same transmitter encoded with the second argument true must be refused by the
        // decoder, leaving serial 0 and type NotUsed.
        const Sensor spoilt = Sensor::Decode(text(transmitterMessage(k.t, true)));
        EXPECT_EQ(spoilt.serialNumber, 0u);
        EXPECT_EQ(spoilt.type, SensorType::NotUsed);
    }
}

TEST_F(TransmitterMessageTest, PathAndRepeatBitMeetThePathFilter) {
    struct Case {
        int repeaters;
        bool repeatBit;
        RepeaterFilter filter;
        bool accepted;
    };
    // Each row gives a repeater count and repeat bit, a filter, and whether the decoder keeps the
    // message, which shows as a nonzero serial. With RepeatsOnly, the repeat bit alone (no
    // repeaters) is enough to keep it.
    const Case cases[] = {
        {0, false, RepeaterFilter::OriginalOnly, true},
        {1, false, RepeaterFilter::OriginalOnly, false},
        {1, false, RepeaterFilter::FirstRepeatOnly, true},
        {1, true, RepeaterFilter::FirstRepeatOnly, false},  // path byte 130
        {1, true, RepeaterFilter::RepeatsOnly, true},
        {0, true, RepeaterFilter::RepeatsOnly, true},
        {0, false, RepeaterFilter::RepeatsOnly, false},
        {3, false, RepeaterFilter::AllRepeatsAndOriginal, true},
    };
    // Both message styles run through the same table, so each filter rule must hold for old and
    // new style alike.
    for (const bool oldStyle : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::to_string(k.repeaters) + (k.repeatBit ? " repeated " : " ") +
                         std::to_string(static_cast<int>(k.filter)) + (oldStyle ? " old" : " new"));
            // The filter lives in the shared context, so it is set before each decode.
            sensorContext().repeaterFilter = k.filter;
            const RadioTransmitter t = oldStyle
                                           ? transmitter(1, 5, 1, 2, SensorType::XdMinus40, 0, true,
                                                         k.repeaters, k.repeatBit)
                                           : transmitter(20, 1, 2, 0, SensorType::InternalMinus40,
                                                         0, false, k.repeaters, k.repeatBit);
            EXPECT_EQ(Sensor::Decode(text(transmitterMessage(t))).serialNumber != 0, k.accepted);
        }
    }
}

TEST_F(TransmitterMessageTest, RepeatersAreNumberedByTheirPathInTestMode) {
    // With test mode on, the decoded repeater type is checked against repeaterType of a number
    // that differs by style. It is 2 for the new-style message with two repeaters and 0 for the
    // old-style one with one.
    sensorContext().testMode = 1;
    const Sensor fresh = Sensor::Decode(
        text(transmitterMessage(transmitter(5, 1, 2, 0, SensorType::Repeater, 1, false, 2))));
    EXPECT_EQ(fresh.type, repeaterType(2));  // path 3
    const Sensor old = Sensor::Decode(
        text(transmitterMessage(transmitter(1, 2, 1, 2, SensorType::Repeater, 1, true, 1))));
    EXPECT_EQ(old.type, repeaterType(0));  // path 2
}

TEST_F(TransmitterMessageTest, TransmittersThatCannotBeSentAreNamed) {
    using T = SensorType;
    // Each entry breaks one rule and must get a non-empty message from validateTransmitter; the
    // last asks for 127 repeaters.
    const RadioTransmitter bad[] = {
        transmitter(20, 1, 1, 0, T::PT100, 0),            // PT100 needs a kind of 100 and above
        transmitter(100, 1, 1, 0, T::InfraRed, 0),        // infrared is kind 110
        transmitter(20, 1, 1, 0, T::Repeater, 0),         // repeaters are below kind 20
        transmitter(5, 1, 1, 0, T::Count, 0),             // ... and so are counters' repeaters
        transmitter(20, 1, 1, 0, T::Humidity, 0),         // no single-input humidity message
        transmitter(2, 5, 1, 1, T::XdMinus40, 0, true),   // old style starts with 01
        transmitter(1, 5, 1, 1, T::Xd0, 0, true),         // kind 5 is XD -40/+50
        transmitter(1, 6, 50, 1, T::Internal0, 0, true),  // kind 6 from c 40 on is XD 0/+90
        transmitter(20, 1, 1, 0, T::InternalMinus40, 0, false, 127),
    };
    for (const RadioTransmitter& t : bad) EXPECT_NE(validateTransmitter(t), "");
}

TEST_F(TransmitterMessageTest, AlarmCallPacket) {
    // The expected bytes hold the 16-bit argument twice, high byte first, and then the second
    // argument twice.
    const std::vector<std::uint8_t> p = alarmCallPacket(0x0C22, 254);
    ASSERT_EQ(p.size(), 34u);
    EXPECT_EQ(text({p.begin(), p.begin() + 7}), "qq99999");
    EXPECT_EQ((std::vector<std::uint8_t>(p.begin() + 7, p.begin() + 13)),
              (std::vector<std::uint8_t>{0x0C, 0x22, 0x0C, 0x22, 254, 254}));
}

}  // namespace
}  // namespace vantor
