/*
 * Checks what the emulated collection unit sends without being asked: live radio reports, radio
 * test echoes and alarm calls. The PC end is one of three kinds. TestComm runs the PC's own
 * protocol code over the link. PcSide reads and writes raw bytes. A HayesModem can also sit in
 * front of the unit. Each case builds a CuConfig, lets simulated time pass with Delay or drainAll,
 * and compares what arrived. The alarm-call cases send the modem set-up first, because the call is
 * timed from the unit's start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "comms/TestComm.h"
#include "comms/cu/CuReporting.h"
#include "emulators/CollectionUnit.h"
#include "emulators/HayesModem.h"
#include "emulators/PcSide.h"
#include "sensors/Sensor.h"
#include "sensors/SensorContext.h"

namespace vantor {
namespace {

using test::Bytes;
using test::operator+;
using test::PcSide;
using test::preamble;
using namespace std::chrono_literals;

constexpr int kCode = 1234;

// Builds a transmitter entry for a CuConfig. By default it is new-style and has no repeaters.
RadioTransmitter transmitter(std::uint32_t serial, SensorType type, int value,
                             bool oldStyle = false, int repeaters = 0) {
    RadioTransmitter t;
    t.serial = serial;
    t.type = type;
    t.value = value;
    t.oldStyle = oldStyle;
    t.repeaters = repeaters;
    return t;
}

// A new-style internal sensor, an old-style XD and a repeater.
CuConfig radioUnit() {
    CuConfig c;
    c.code = kCode;
    c.transmitters = {
        transmitter(Sensor::PackSerial(20, 11, 1, 0), SensorType::InternalMinus40, 215),
        transmitter(Sensor::PackSerial(1, 5, 12, 34), SensorType::XdMinus40, -180, true),
        transmitter(Sensor::PackSerial(5, 12, 34, 0), SensorType::Repeater, 1, false, 2),
    };
    return c;
}

// --- live reporting, with the PC's reporting command and packet poll -------------------

struct Reporting {
    explicit Reporting(const CuConfig& config, FaultPlan faults = {})
        : cu(config, std::move(faults)), comm(cu) {
        // Clears the shared sensor context, so decoding in one case starts from the same state as
        // in any other.
        sensorContext().reset();
        comm.unit.serialNumber = config.code;
        comm.unit.baudRate = config.baud;
        // This is the code the PC puts into its commands. A case can change it after construction
        // to address a unit that is not this one.
        comm.context.rememberedCuCode = kCode;
        EXPECT_EQ(comm.session.OpenLink(), CommResult::Ok);
    }
    // The packets that arrived in `ms`, polled once at the end.
    std::vector<std::string> pollAfter(int ms) {
        // All packets from the whole interval are collected by a single PollPackets call at the
        // end.
        comm.session.Delay(ms);
        return PollPackets(comm.session);
    }
    CollectionUnit cu;
    test::TestComm comm;
};

TEST(CuLiveReporting, EveryTransmitterOnceAPeriodWhileOn) {
    struct Case {
        const char* what;
        int code;  // the reporting command's
        int badEvery;
        int packets;  // in 3.5 periods
        int decoded;
    };
    // Three transmitters report once a period, so 3.5 periods give 3 × 3 = 9 packets. With every
    // fourth message spoilt, packets 4 and 8 still arrive but do not decode, leaving 7. A command
    // carrying another code never starts reporting, so nothing comes.
    const Case cases[] = {
        {"sound", kCode, 0, 9, 9},
        {"every fourth spoilt", kCode, 4, 9, 7},
        {"another unit's command", kCode + 1, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FaultPlan faults;
        faults.badMessageEvery = k.badEvery;
        Reporting r(radioUnit(), faults);
        r.comm.context.rememberedCuCode = k.code;
        SetReporting(r.comm.session, true);
        const std::vector<std::string> packets = r.pollAfter(3500);
        EXPECT_EQ(static_cast<int>(packets.size()), k.packets);
        std::map<std::uint32_t, int> heard;
        for (const std::string& p : packets) {
            const Sensor s = Sensor::Decode(p);
            // A spoilt packet decodes to serial number 0 and is not counted as heard.
            if (s.serialNumber != 0) ++heard[s.serialNumber];
        }
        int decoded = 0;
        for (const auto& [serial, times] : heard) decoded += times;
        EXPECT_EQ(decoded, k.decoded);
        if (k.decoded == 9) {
            // These keys are the decoded serials, whose last byte can differ from the configured
            // one. The internal sensor's 0 reads as 1, and the repeater's 0 reads as 128.
            EXPECT_EQ(heard,
                      (std::map<std::uint32_t, int>{{Sensor::PackSerial(20, 11, 1, 1), 3},
                                                    {Sensor::PackSerial(1, 5, 12, 34), 3},
                                                    {Sensor::PackSerial(5, 12, 34, 128), 3}}));
        }

        // Once reporting is switched off, the unit must say so and stay silent for 3 s.
        SetReporting(r.comm.session, false);
        EXPECT_FALSE(r.cu.reporting());
        EXPECT_TRUE(r.pollAfter(3000).empty());
    }
}

// A renewed command must not restart the period. One transmitter reports every 2 s. Nothing
// arrives by 1.5 s. After the renewal at 1.5 s, the report due at 2 s still comes within the next
// 1.5 s. A restarted period would push it to 3.5 s. The following 6 s hold the reports at 4, 6 and
// 8 s.
TEST(CuLiveReporting, RenewingTheCommandKeepsThePeriod) {
    CuConfig config = radioUnit();
    config.transmitters.resize(1);
    config.reportPeriod = 2000ms;
    Reporting r(config);
    SetReporting(r.comm.session, true);
    EXPECT_EQ(r.pollAfter(1500).size(), 0u);
    SetReporting(r.comm.session, true);  // as the live window does every minute
    EXPECT_EQ(r.pollAfter(1500).size(), 1u);
    EXPECT_EQ(r.pollAfter(6000).size(), 3u);
}

// --- the radio tests -----------------------------------------------------------------

Bytes testFrame(int code, int counter, int copies = 5) {
    // A copies value of 0 means "counters that disagree": four 7s and one 8. Every other value
    // repeats the counter that many times.
    Bytes counters(static_cast<std::size_t>(copies), static_cast<std::uint8_t>(counter));
    if (copies == 0) counters = {7, 7, 8, 7, 7};
    return preamble() + Bytes{'f', 'f', 't', 't'} + test::codeBytes(code) + counters;
}

TEST(CuRadioTests, TransmitterEchoReadsAsTheCounter) {
    struct Case {
        const char* what;
        Bytes frame;
        std::optional<std::string> reply;
    };
    // The code picks which echo the unit gives. 11 << 8 | 1 matches bytes 11 and 1 of the
    // new-style sensor. 12 << 8 | 34 matches bytes 12 and 34 of the old-style XD. 0x0C23 is 12 and
    // 35, which matches no transmitter. The reply is the counter as five decimal digits.
    const Case cases[] = {
        {"the unit's code", testFrame(kCode, 42), "00042"},
        {"a new-style transmitter's code (bytes b, c)", testFrame(11 << 8 | 1, 255), "00255"},
        {"an old-style transmitter's code (bytes c, d)", testFrame(12 << 8 | 34, 0), "00000"},
        {"nobody's code", testFrame(0x0C23, 3), std::nullopt},
        {"counters that differ", testFrame(kCode, 7, 0), std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CollectionUnit cu(radioUnit());
        PcSide pc(cu);
        pc.send(k.frame);
        // Waits for exactly five reply bytes, or for none.
        const auto reply = pc.answer(5);
        ASSERT_EQ(reply.has_value(), k.reply.has_value());
        if (reply) {
            EXPECT_EQ(std::string(reply->begin(), reply->end()), *k.reply);
        }
    }
}

// The repeater echo as the PC shows it: bytes 3, 4 and 5 bit-reversed, "%02d%02d:%2d".
std::string shownRepeaterReply(const Bytes& reply) {
    // A reply that is too short or lacks the "RR" header shows as "?". The test then fails on the
    // compare instead of reading past the end.
    if (reply.size() < 5 || reply[0] != 'R' || reply[1] != 'R') return "?";
    char text[32];
    std::snprintf(text, sizeof text, "%02d%02d:%2d", reversedBits(reply[2]), reversedBits(reply[3]),
                  reversedBits(reply[4]));
    return text;
}

TEST(CuRadioTests, RepeaterEchoNamesTheRepeaterAndItsPath) {
    struct Case {
        int number;  // as typed
        std::optional<std::string> shown;
    };
    CuConfig config = radioUnit();
    config.transmitters.push_back(
        transmitter(Sensor::PackSerial(1, 2, 7, 9), SensorType::Repeater, 1, true));
    // 1234 reaches the new-style repeater 5.12.34 and 709 reaches the old-style 1.2.7.9. 1101
    // names the internal sensor, which is not a repeater, and 1201 names nothing, so neither gets
    // a reply.
    for (const Case& k : {Case{1234, "1234: 3"}, Case{709, "0709: 1"}, Case{1201, std::nullopt},
                          Case{1101, std::nullopt}}) {
        SCOPED_TRACE(k.number);
        CollectionUnit cu(config);
        PcSide pc(cu);
        // The typed number's first two decimal digits become the high byte. For example, 1234
        // becomes 12 * 256 + 34 = 3106.
        const int code = (k.number / 100) * 256 + k.number % 100;
        pc.send(preamble() + Bytes{'T', 'T'} + test::codeBytes(code));
        const auto reply = pc.answer(5);
        ASSERT_EQ(reply.has_value(), k.shown.has_value());
        if (reply) {
            EXPECT_EQ(shownRepeaterReply(*reply), *k.shown);
        }
    }
}

// After the identify answer, the unit sends 0xAA at tuneRate bytes a second. So 2 s should hold 2
// × rate bytes, give or take one. Any read that is not 0xAA must be a 100 ms timeout, which
// returns -1. Any byte from the PC stops the pattern, though one byte may already be on the way.
TEST(CuRadioTests, TuningPatternAfterTheIdentifyUntilTheNextByte) {
    for (const int rate : {0, 50}) {
        SCOPED_TRACE(rate);
        CuConfig config = radioUnit();
        config.tuneRate = rate;
        CollectionUnit cu(config);
        PcSide pc(cu);
        pc.send(test::identifyFrame());
        ASSERT_TRUE(pc.answer(4));
        const Micros start = pc.link.now();
        int aa = 0;
        // The loop runs on the link's simulated clock, not on wall time.
        while (pc.link.now() - start < Micros(2s)) {
            const int b = pc.readByte(100ms);
            if (b == 0xAA) {
                ++aa;
            } else {
                EXPECT_EQ(b, -1);
            }
        }
        EXPECT_NEAR(aa, 2 * rate, 1);
        pc.send(Bytes{0x33});
        EXPECT_LE(pc.drainAll(1000ms).size(), 1u);
    }
}

// --- alarm calls -----------------------------------------------------------------------

std::string text(const Bytes& b) {
    return std::string(b.begin(), b.end());
}
Bytes bytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

TEST(CuAlarmCall, TheUnitCallsThroughTheModemAndSendsItsPacket) {
    struct Case {
        const char* what;
        int answerRings;  // register S0 of the PC's modem
        std::string shown;
        bool packet;
    };
    // The answering case shows two RINGs and then CONNECT. With S0=0 the call rings maxRings (3)
    // times and then gives up.
    const std::string ring = "\r\nRING\r\n";
    const Case cases[] = {
        {"answered after two rings", 2, ring + ring + "\r\nCONNECT 9600\r\n", true},
        {"not answered", 0, ring + ring + ring, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CuConfig config = radioUnit();
        config.alarmCalls = {{20000ms, 3}};
        CollectionUnit cu(config);
        HayesModem::Config modemConfig;
        modemConfig.maxRings = 3;
        HayesModem modem(cu, modemConfig);
        PcSide pc(modem, 9600);
        pc.link.setDtr(true);
        // "ATE0" on the same line turns echo off only after this line, so the set-up line itself
        // is still echoed.
        const std::string setUp = "ATE0S0=" + std::to_string(k.answerRings) + "\r";
        pc.link.write(bytes(setUp));
        EXPECT_EQ(text(pc.drainAll(300ms)), setUp + "\r\nOK\r\n");
        // The call is set for 20 s, so the 15 s quiet wait must see nothing.
        EXPECT_EQ(pc.drainAll(15000ms).size(), 0u) << "nothing before the call";

        const Bytes call = pc.drainAll(5000ms);
        const Bytes packet = alarmCallPacket(kCode, 3);
        EXPECT_EQ(text(call), k.shown + (k.packet ? text(packet) : ""));
        EXPECT_EQ(modem.online(), k.packet);
    }
}

TEST(CuAlarmCall, AnUnansweredCallIsTriedAgainAMinuteLater) {
    CuConfig config = radioUnit();
    // The call is at 1 s. With the PC's modem not yet answering, it rings maxRings (2) times and
    // fails.
    config.alarmCalls = {{1000ms, 254}};
    CollectionUnit cu(config);
    HayesModem::Config modemConfig;
    modemConfig.maxRings = 2;
    HayesModem modem(cu, modemConfig);
    PcSide pc(modem, 9600);
    pc.link.setDtr(true);
    pc.link.write(bytes("ATE0\r"));
    EXPECT_EQ(text(pc.drainAll(30000ms)), "ATE0\r\r\nOK\r\n\r\nRING\r\n\r\nRING\r\n");
    // The PC's modem is put into answer mode; the next call gets through.
    pc.link.write(bytes("ATS0=1\r"));
    // After ATS0=1 the retried call is answered at the first ring, and the packet follows CONNECT.
    EXPECT_EQ(text(pc.drainAll(60000ms)),
              "\r\nOK\r\n\r\nRING\r\n\r\nCONNECT 9600\r\n" + text(alarmCallPacket(kCode, 254)));
}

// Two scheduled calls are taken over the modem by the PC's own code. A single poll after 20 s must
// return both packets in order.
TEST(CuAlarmCall, TheAutomaticWindowsModemAndPollTakeThePacket) {
    CuConfig config = radioUnit();
    config.alarmCalls = {{10000ms, 251}, {12000ms, 7}};
    CollectionUnit cu(config);
    HayesModem modem(cu);
    test::TestComm comm(modem);
    comm.settings.linkKind = ConnectionKind::Modem;
    comm.unit.connection = ConnectionKind::Modem;
    ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
    ASSERT_EQ(comm.modem.InitModem(), CommResult::Ok);
    comm.session.Delay(20000);
    const std::vector<std::string> packets = PollPackets(comm.session);
    ASSERT_EQ(packets.size(), 2u);
    // kCode 1234 is 0x04D2, so the header carries byte 4 and then byte 210. The header's 13 bytes
    // are "qq99999", the code twice and the call kind twice (251 is 0xFB).
    const std::string hi(1, static_cast<char>(kCode >> 8)), lo(1, static_cast<char>(kCode & 0xFF));
    EXPECT_EQ(packets[0].substr(0, 13), "qq99999" + hi + lo + hi + lo + "\xFB\xFB");
    EXPECT_EQ(packets[1].substr(0, 13), "qq99999" + hi + lo + hi + lo + "\x07\x07");
}

TEST(CuAlarmCall, OnADirectLineThePacketComesWhileThePcHoldsDtr) {
    CuConfig config = radioUnit();
    config.alarmCalls = {{5000ms, 253}};
    CollectionUnit cu(config);
    PcSide pc(cu);
    // On a direct line the call due at 5 s waits while DTR is low. Raising DTR delivers the packet
    // within 3 s.
    EXPECT_TRUE(pc.drainAll(10000ms).empty()) << "DTR off: no call";
    pc.link.setDtr(true);
    EXPECT_EQ(pc.drainAll(3000ms), alarmCallPacket(kCode, 253));
}

}  // namespace
}  // namespace vantor
