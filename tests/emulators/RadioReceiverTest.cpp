/*
 * Drives a RadioReceiver through the PC-side link helpers and checks three things the PC relies
 * on. It streams bytes only when the line runs at 9600 baud. It never answers the identify frame
 * with a sync pattern. Its stream splits into fixed-size packets that Sensor::Decode turns back
 * into the configured transmitters, in turn. Each test builds its own receiver and PcSide, so
 * nothing carries from one test to the next.
 */
#include <gtest/gtest.h>

#include "emulators/PcSide.h"
#include "emulators/RadioReceiver.h"

namespace vantor {
namespace {

using test::Bytes;
using test::operator+;
using namespace std::chrono_literals;

// The PC's test for a receiver: purge, then 25 reads of up to 10 ms each.
int bytesIn25Reads(test::PcSide& pc) {
    // Purging first means only bytes that arrive during the 25 reads are counted, not any backlog
    // from before.
    pc.link.purgeRx();
    int got = 0;
    // At most 25 bytes can be counted, and a silent line costs up to 25 × 10 ms = 250 ms.
    for (int i = 0; i < 25; ++i)
        if (pc.readByte(10ms) >= 0) ++got;
    return got;
}

TEST(RadioReceiverTest, StreamsAt9600AndIsSilentAtOtherRates) {
    struct Case {
        int baud;
        int bytes;
    };
    // At 19200 baud the expected count is zero, so the receiver must put nothing on the line that
    // the PC could count.
    for (const Case& k : {Case{9600, 25}, Case{19200, 0}}) {
        SCOPED_TRACE(k.baud);
        RadioReceiver receiver;
        test::PcSide pc(receiver, k.baud);
        // Lets 50 ms of simulated time pass before counting; the purge in bytesIn25Reads drops
        // whatever arrived meanwhile.
        pc.link.sleep(50ms);
        const int got = bytesIn25Reads(pc);
        EXPECT_EQ(got, k.bytes);
    }
}

TEST(RadioReceiverTest, DoesNotAnswerTheIdentifyFrame) {
    RadioReceiver receiver;
    test::PcSide pc(receiver, 9600);
    pc.send(test::identifyFrame());
    // send purges the receive queue after draining, so sync only sees bytes after the frame; no F0
    // F0 AA AA may come within 500 ms.
    EXPECT_FALSE(pc.sync(500ms));
}

TEST(RadioReceiverTest, PacketsAreTransmitterMessagesOfTheConfiguredTransmitters) {
    RadioReceiver::Config config;
    // Two transmitters are configured, and packet p is checked against transmitter p % 2.
    config.transmitters = {{20, 11, 1, 0x01, 180}, {21, 12, 2, 0x01, 60}};
    RadioReceiver receiver(config);
    test::PcSide pc(receiver, 9600);
    // Allows 5 ms per byte; a shorter stream fails the ASSERT below and ends the test.
    const Bytes stream = pc.read(RadioReceiver::kPacketBytes * 4, 5ms);
    ASSERT_EQ(stream.size(), RadioReceiver::kPacketBytes * 4);
    for (std::size_t p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        const auto begin = stream.begin() + static_cast<long>(p * RadioReceiver::kPacketBytes);
        const std::string packet(begin, begin + RadioReceiver::kPacketBytes);
        ASSERT_EQ(packet.substr(0, 2), "qq");
        const RadioReceiver::Transmitter& t = config.transmitters[p % 2];
        const Sensor s = Sensor::Decode(packet);
        EXPECT_EQ(s.serialNumber, Sensor::PackSerial(t.kind, t.serialB, t.serialC, 1));
        EXPECT_EQ(s.type, SensorType::InternalMinus40);
        // The raw reading may be off from the configured one by up to 2.
        EXPECT_NEAR(s.rawBytes[0], t.reading, 2);
    }
}

}  // namespace
}  // namespace vantor
