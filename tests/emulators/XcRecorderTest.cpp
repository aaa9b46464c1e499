/*
 * Drives XcRecorderDevice with byte messages at chosen simulated times through exchange. exchange
 * notes when the first answer byte is due and collects everything said within the next second. The
 * tests cover the wake-up answer and its delay, the settings block, and a data block spoilt once
 * by a fault and then resent clean. A second test sends a setup that is refused for a bad sum and
 * then taken whole.
 */
#include <gtest/gtest.h>

#include <vector>

#include "emulators/XcRecorder.h"

namespace vantor {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes wakeUp() {
    Bytes b(50, 0x55);
    b.insert(b.end(), 20, 0xF0);
    b.insert(b.end(), {0xAA, 0xAA});
    return b;
}

// Everything the recorder says in answer to `sent`, and when it started to say it.
struct Answer {
    Bytes bytes;
    Micros first{0};
};

Answer exchange(XcRecorderDevice& xc, const Bytes& sent, Micros at) {
    xc.receive(sent, at);
    Answer a;
    // Read before takeOutput so it reports when the pending answer starts; with nothing queued,
    // first stays at 0.
    if (auto next = xc.nextOutputTime()) a.first = *next;
    a.bytes = xc.takeOutput(at + Millis(1000));
    return a;
}

TEST(XcRecorderDeviceTest, AnswersTheWakeUpAndServesCheckedBlocksAfterADelay) {
    XcConfig config = XcConfig::demonstration();
    XcFaults faults;
    // The test expects block 1 to come with its check one too high on the first fetch only.
    faults.badCheck = {{1, 1}};
    XcRecorderDevice xc(config, faults);

    Bytes hello = wakeUp();
    hello.push_back(0xFF);
    const Answer identity = exchange(xc, hello, Micros(0));
    EXPECT_EQ(identity.bytes, (Bytes{0xAA, 0xAA, 0x01, 'Q', 'Q'}));
    // The identity answer must not start before the configured answer delay.
    EXPECT_GE(identity.first, config.answerDelay);

    const Answer settings = exchange(xc, {0xAA, 0xAA, 0xAA, 0xAA, 0x00}, Micros(2'000'000));
    // Three sync bytes, the block number, 256 bytes and one check byte.
    ASSERT_EQ(settings.bytes.size(), 3u + 1 + 256 + 1);
    EXPECT_EQ(settings.bytes[3], 0);
    EXPECT_EQ(settings.bytes[3 + 1 + 2], 40);  // the model character
    const std::size_t held = config.readings.size();
    // Settings bytes 11 and 12 hold 256 plus the number of readings, high byte first; 300 readings
    // would give 556, that is 0x02 0x2C.
    EXPECT_EQ(settings.bytes[4 + 11] * 256 + settings.bytes[4 + 12], 256 + static_cast<int>(held));

    // The check is the block number plus the 256 data bytes, mod 256.
    const auto checkOf = [](const Bytes& frame) {
        int sum = frame[3];
        for (std::size_t i = 4; i < 4 + 256; ++i) sum += frame[i];
        return sum & 0xFF;
    };
    const Answer first = exchange(xc, {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x18}, Micros(4'000'000));
    EXPECT_EQ(first.bytes[3], 1);
    EXPECT_EQ(first.bytes.back(), (checkOf(first.bytes) + 1) & 0xFF);  // spoiled once
    // AA 81 must bring block 1 again, now with a correct check and the first 256 readings as its
    // data.
    const Answer again = exchange(xc, {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x81}, Micros(6'000'000));
    EXPECT_EQ(again.bytes[3], 1);
    EXPECT_EQ(again.bytes.back(), checkOf(again.bytes));
    EXPECT_EQ(Bytes(again.bytes.begin() + 4, again.bytes.begin() + 4 + 256),
              Bytes(config.readings.begin(), config.readings.begin() + 256));
}

TEST(XcRecorderDeviceTest, TakesASetUpWholeOrRefusesABadSum) {
    XcRecorderDevice xc(XcConfig::demonstration());
    // Unset bytes stay 0, and the last byte is filled with the sum further down.
    Bytes message(XcRecorderDevice::kSetupLength, 0);
    message[1] = 30;    // interval seconds
    message[2] = 24;    // 2024
    message[3] = 6;     // July
    message[4] = 1;     // day
    message[8] = 0x08;  // overwrite when full
    message[14] = 2;    // 2 min
    message[15] = 30;   // 30 s
    message[17] = 'X';
    int sum = 0;
    // The sum runs over every byte but the last, which is where it goes.
    for (std::size_t i = 0; i + 1 < message.size(); ++i) sum += message[i];

    Bytes bad = wakeUp();
    bad.push_back(0x22);
    Bytes spoiled = message;
    spoiled.back() = static_cast<std::uint8_t>(sum + 1);
    bad.insert(bad.end(), spoiled.begin(), spoiled.end());
    // A bad sum is answered with 00 after AA AA 01 and leaves the interval unchanged at 900.
    EXPECT_EQ(exchange(xc, bad, Micros(0)).bytes, (Bytes{0xAA, 0xAA, 0x01, 0x00}));
    EXPECT_EQ(xc.config().interval, 900);

    Bytes good = wakeUp();
    good.push_back(0x22);
    message.back() = static_cast<std::uint8_t>(sum);
    good.insert(good.end(), message.begin(), message.end());
    EXPECT_EQ(exchange(xc, good, Micros(5'000'000)).bytes,
              (Bytes{0xAA, 0xAA, 0x01, XcRecorderDevice::kAcknowledge}));
    EXPECT_EQ(xc.lastSetup(), message);
    // The expected 150 s is the 2 min 30 s in bytes 14 and 15, not the 30 in byte 1.
    EXPECT_EQ(xc.config().interval, 150);
    EXPECT_TRUE(xc.config().overwrite);
    EXPECT_EQ(xc.config().project, "X");
    // Taking the setup leaves the recorder with no stored readings.
    EXPECT_TRUE(xc.config().readings.empty());
    // With overwrite set in the setup, both bits of 0x0C in settings byte 13 must be set.
    EXPECT_EQ(xc.settingsBlock()[13] & 0x0C, 0x0C);
}

}  // namespace
}  // namespace vantor
