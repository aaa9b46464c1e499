/*
 * Exercises XbRecorderDevice through XbWire, which feeds it bytes at a simulated clock and
 * collects its output one second later. It also checks the option parser that builds the
 * recorder's config and faults. The recorder tests cover the wake-up and identification, and block
 * reads with their two check bytes under injected faults. A last device test sends a setup message
 * that is accepted or refused by its sum.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "XbEmuOptions.h"
#include "emulators/XbRecorder.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;

// Feeds the recorder what the PC sends and collects what it says within a second.
struct XbWire {
    explicit XbWire(const XbConfig& c, XbFaults f = {}) : recorder(c, std::move(f)) {}

    // Each call moves the simulated clock on by a second before taking output, so successive
    // exchanges do not overlap in time.
    std::vector<std::uint8_t> send(const std::vector<std::uint8_t>& bytes) {
        recorder.receive(bytes, now);
        now += 1s;
        return recorder.takeOutput(now);
    }
    // Longer than the PcSide preamble: 1199 bytes of 0x55 and 15 of 0xE0 before AA AA.
    std::vector<std::uint8_t> wake() {
        std::vector<std::uint8_t> w(1199, 0x55);
        w.insert(w.end(), 15, 0xE0);
        w.insert(w.end(), {0xAA, 0xAA});
        return send(w);
    }
    std::vector<std::uint8_t> block(int n) {
        return send({0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x18, static_cast<std::uint8_t>(n)});
    }

    XbRecorderDevice recorder;
    Micros now{0};
};

TEST(XbRecorderDevice, WakeUpIdentificationAndBlocksWithTheirCheckBytes) {
    XbConfig c = XbConfig::demonstration();
    XbFaults f;
    // With one silent wake-up, the first wake() must get no answer. With badCheck2 = {2}, the test
    // expects the second check byte to be wrong on the second send of block 4.
    f.silentWakeUps = 1;
    f.badCheck2 = {2};
    XbWire wire(c, f);
    EXPECT_TRUE(wire.wake().empty()) << "the first wake-up goes unanswered";
    const std::vector<std::uint8_t> id = wire.wake();
    // Four sync bytes and then 3 + 13 + 1 bytes, 21 in all.
    ASSERT_EQ(id.size(), 4u + 3 + 13 + 1);
    EXPECT_EQ(std::vector<std::uint8_t>(id.begin(), id.begin() + 6),
              (std::vector<std::uint8_t>{0xF0, 0xF0, 0xAA, 0xAA, 'Q', 'Q'}));
    EXPECT_EQ(id[7], 101);
    // The last byte is the 8-bit sum of the bytes from index 7 up to it, with the sum started at
    // 13.
    EXPECT_EQ(id.back(), std::accumulate(id.begin() + 7, id.end() - 1, 13) & 0xFF);

    for (int send = 1; send <= 2; ++send) {
        // The second send, AA 81, must bring block 4 again with the same layout.
        const std::vector<std::uint8_t> b = send == 1 ? wire.block(4) : wire.send({0xAA, 0x81});
        ASSERT_EQ(b.size(), 4u + 1 + 256 + 2);
        EXPECT_EQ(b[4], 4);
        const int sum = std::accumulate(b.begin() + 5, b.begin() + 261, 0);
        // The first check byte is the block number plus the 256 data bytes, mod 256. The second is
        // twice the data sum, mod 256, and is right only on the first send.
        EXPECT_EQ(b[261], (4 + sum) & 0xFF);
        EXPECT_EQ(b[262] == ((2 * sum) & 0xFF), send == 1) << "send " << send;
        // The calibration block checks itself in its last byte.
        EXPECT_EQ(b[260], std::accumulate(b.begin() + 5, b.begin() + 260, 0) & 0xFF);
    }
    // A request for block 255 gets no answer at all.
    EXPECT_TRUE(wire.block(255).empty());
}

TEST(XbRecorderDevice, ASetupWithTheRightSumBecomesTheSettingsBlock) {
    XbWire wire(XbConfig::demonstration());
    for (const bool sound : {false, true}) {
        wire.wake();
        std::vector<std::uint8_t> setup{0x00, 0x02};  // no printout; tables follow
        setup.insert(setup.end(), 6, 0x33);
        std::vector<std::uint8_t> image(256, 0);
        image[0] = 50;
        image[5] = 1;  // one minute
        image[24] = 24;
        image[25] = 1;
        image[26] = 1;
        setup.insert(setup.end(), image.begin(), image.end());
        setup.insert(setup.end(), 1024, 0x11);
        // The sum covers every byte of the setup; the first pass adds 1 to spoil it, so only the
        // second pass should be taken.
        const int sum = std::accumulate(setup.begin(), setup.end(), 0);
        setup.push_back(static_cast<std::uint8_t>(sum + (sound ? 0 : 1)));
        // 0x22 goes in front only after the sum was taken, so it is not part of it.
        setup.insert(setup.begin(), 0x22);
        wire.send(setup);
        EXPECT_EQ(wire.recorder.lastSetup().has_value(), sound);
    }
    // Only the spoilt first pass was refused. The accepted setup keeps its 1024 table bytes and an
    // empty printout, and its image becomes block 0, so offset 5 reads 1.
    EXPECT_EQ(wire.recorder.setupsRefused(), 1);
    EXPECT_EQ(wire.recorder.lastSetup()->tables.size(), 1024u);
    EXPECT_TRUE(wire.recorder.lastSetup()->printer.empty());
    EXPECT_EQ(wire.recorder.block(0)[5], 1);
}

TEST(XbEmuOptions, OptionsMakeTheRecorderAndItsFaults) {
    XbEmuOptions o;
    std::string error;
    ASSERT_TRUE(parseXbEmuOptions(
        {"--version", "42", "--serial", "513", "--records", "77", "--interval", "30", "--overwrite",
         "--passes", "2", "--delay", "12", "--fault", "check2:3", "--fault", "silent:2"},
        o, error))
        << error;
    EXPECT_EQ(o.recorder.version, 42);
    EXPECT_EQ(o.recorder.serial, 513);
    EXPECT_EQ(o.recorder.records, 77);
    EXPECT_EQ(o.recorder.interval, 30);
    EXPECT_TRUE(o.recorder.overwrite());
    EXPECT_EQ(o.recorder.passes, 2);
    EXPECT_EQ(o.recorder.answerDelay, 12ms);
    EXPECT_EQ(o.faults.badCheck2, std::vector<int>{3});
    EXPECT_EQ(o.faults.silentWakeUps, 2);
    EXPECT_TRUE(o.recorder.readings.empty()) << "a thermistor recorder records its own wave";

    // Each list is refused for one reason: a missing value, an unknown fault name, a serial of
    // 70000, or a non-number for --records.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--version"},
                                                {"--fault", "loud:1"},
                                                {"--serial", "70000"},
                                                {"--records", "x"}}) {
        XbEmuOptions rejected;
        EXPECT_FALSE(parseXbEmuOptions(bad, rejected, error)) << bad.front();
    }
}

}  // namespace
}  // namespace vantor
