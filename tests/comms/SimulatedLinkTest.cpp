#include <gtest/gtest.h>

#include <vector>

#include "comms/ScriptedDevice.h"
#include "emulators/SimulatedLink.h"

namespace vantor::test {
namespace {

LineSettings lineOf(int baud, int stopBits) {
    LineSettings s;
    s.baud = baud;
    s.stopBits = stopBits;
    return s;
}

// A byte is a start bit, eight data bits and one or two stop bits.
TEST(SimulatedLink, BytesTakeTheirBitTimesOnTheLine) {
    struct Case {
        int baud;
        int stopBits;
        int microsPerByte;  // start, 8 data and the stop bits: 1041.7 us at 9600 baud gives 1041
    };
    const Case cases[] = {{9600, 1, 1041}, {9600, 2, 1145}, {19200, 1, 520}, {19200, 2, 572}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.baud);
        SCOPED_TRACE(c.stopBits);
        ScriptedDevice device(c.baud);
        SimulatedLink link(device);
        ASSERT_TRUE(link.setLine(lineOf(c.baud, c.stopBits)));
        const std::vector<std::uint8_t> bytes(100, 0x55);
        EXPECT_EQ(link.write(bytes), 100u);
        EXPECT_EQ(link.now(), Micros(0));  // writing hands the bytes over
        EXPECT_EQ(link.txQueued(), 100u);
        ASSERT_TRUE(link.drain(Millis(1000)));
        EXPECT_EQ(link.txQueued(), 0u);
        // Whole microseconds per byte: the bits' time cut to the microsecond.
        EXPECT_EQ(link.now(), 100 * Micros(c.microsPerByte));
        ASSERT_EQ(device.receivedAt.size(), 100u);
        EXPECT_EQ(device.receivedAt.back(), link.now());
        EXPECT_EQ(device.receivedAt.front(), link.now() / 100);
    }
}

TEST(SimulatedLink, TxQueuedCountsWhatIsStillOnTheWay) {
    ScriptedDevice device;
    SimulatedLink link(device);
    const std::vector<std::uint8_t> bytes(10, 0);
    link.write(bytes);
    link.sleep(Micros(1041 * 3 + 500));  // three bytes gone, the fourth half out
    EXPECT_EQ(link.txQueued(), 7u);
    EXPECT_FALSE(link.drain(Millis(2)));  // six more byte times are needed
    EXPECT_EQ(link.now(), Micros(1041 * 3 + 500 + 2000));
    EXPECT_TRUE(link.drain(Millis(10)));
    EXPECT_EQ(link.now(), Micros(1041 * 10));
    // A second write queues behind the first only while it is still going out.
    link.write(bytes);
    link.write(bytes);
    EXPECT_EQ(link.txQueued(), 20u);
}

// Waits jump to the device's next byte instead of taking their whole time.
TEST(SimulatedLink, WaitsJumpToTheNextByte) {
    struct Case {
        const char* name;
        long long sendAtMs;  // -1: the device says nothing
        int timeoutMs;
        bool data;
        Micros after;
    };
    const Case cases[] = {
        {"byte within the time", 500, 1000, true, Millis(500) + Micros(1041)},
        {"byte after the time", 500, 100, false, Millis(100)},
        {"silent device", -1, 250, false, Millis(250)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice device;
        SimulatedLink link(device);
        if (c.sendAtMs >= 0) device.sendAt(Millis(c.sendAtMs), {0x42});
        EXPECT_EQ(link.waitForData(Millis(c.timeoutMs)), c.data);
        EXPECT_EQ(link.now(), c.after);
        EXPECT_EQ(link.rxAvailable(), c.data ? 1u : 0u);
        EXPECT_EQ(link.readByte(), c.data ? 0x42 : -1);
    }
}

// Bytes at a baud rate the device does not use are lost both ways, and a wait for the
// device's garbled answer neither spins nor finds data.
TEST(SimulatedLink, BytesAtAnotherBaudRateAreLost) {
    struct Case {
        int deviceBaud;
        int lineBaud;
        bool heard;
    };
    for (const Case& c : {Case{9600, 9600, true}, Case{19200, 9600, false},
                          Case{9600, 19200, false}, Case{19200, 19200, true}}) {
        SCOPED_TRACE(c.deviceBaud);
        SCOPED_TRACE(c.lineBaud);
        ScriptedDevice device(c.deviceBaud);
        device.on({0x50, 0x50}, {0x52, 0x52});
        SimulatedLink link(device);
        ASSERT_TRUE(link.setLine(lineOf(c.lineBaud, 1)));
        const std::uint8_t identify[] = {0x50, 0x50};
        link.write(identify);
        EXPECT_EQ(device.received.size(), c.heard ? 2u : 0u);

        device.sendAt(link.now() + Millis(1), {0x52, 0x52});
        EXPECT_EQ(link.waitForData(Millis(100)), c.heard);
        link.sleep(Millis(50));
        EXPECT_EQ(link.rxAvailable(), c.heard ? 4u : 0u);
        EXPECT_EQ(device.pendingBytes(), 0u);  // said and gone, heard or not
    }
}

// The receive ring keeps the first bytes of a burst it cannot hold and drops the rest.
TEST(SimulatedLink, AFullRingDropsTheNewestBytes) {
    ScriptedDevice device(19200);
    SimulatedLink link(device);
    ASSERT_TRUE(link.setLine(lineOf(19200, 1)));
    std::vector<std::uint8_t> burst(12000);
    for (std::size_t i = 0; i < burst.size(); ++i) burst[i] = static_cast<std::uint8_t>(i % 251);
    device.sendAt(Micros(0), burst);
    link.sleep(Millis(10'000));
    // A ring of 10000 places holds 9999 bytes: one more would make it look empty.
    const std::size_t kept = SimulatedLink::kRingSize - 1;
    ASSERT_EQ(link.rxAvailable(), kept);
    for (std::size_t i = 0; i < kept; ++i) ASSERT_EQ(link.readByte(), burst[i]) << i;
    EXPECT_EQ(link.readByte(), -1);
    // With room again, new bytes come in.
    device.sendAt(link.now(), {0x77});
    EXPECT_TRUE(link.waitForData(Millis(10)));
    EXPECT_EQ(link.readByte(), 0x77);
}

TEST(SimulatedLink, LineChangesReachTheDevice) {
    ScriptedDevice device;
    SimulatedLink link(device);
    link.sleep(Millis(3));
    link.setDtr(true);
    link.setRts(true);
    link.setBreak(true);
    ASSERT_TRUE(link.setLine(lineOf(19200, 2)));
    EXPECT_FALSE(link.setLine(lineOf(0, 1)));
    EXPECT_EQ(link.line().baud, 19200);
    const LineState& last = device.line();
    EXPECT_TRUE(last.dtr);
    EXPECT_TRUE(last.rts);
    EXPECT_TRUE(last.breakOn);
    EXPECT_EQ(last.baud, 19200);
    EXPECT_EQ(device.lineChanges.back().at, Millis(3));
}

TEST(SimulatedLink, PurgeRxDropsWhatHasArrivedOnly) {
    ScriptedDevice device;
    SimulatedLink link(device);
    device.sendAt(Micros(0), {1, 2, 3});
    device.sendAt(Millis(20), {4});
    link.sleep(Millis(10));
    link.purgeRx();
    EXPECT_EQ(link.rxAvailable(), 0u);
    EXPECT_TRUE(link.waitForData(Millis(50)));
    EXPECT_EQ(link.readByte(), 4);
}

}  // namespace
}  // namespace vantor::test
