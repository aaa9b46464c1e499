/*
 * Checks the HayesModem emulator between a PC at 9600 baud and a collection unit. It covers
 * command echo and result codes, the S0 answer register, each dial result, hanging up by escape or
 * DTR drop, and incoming rings. It also covers a shared line, where the dialled number picks
 * either a message centre or the unit. Both fixtures raise DTR at construction because dropping
 * DTR ends a call. Their say() writes a line and returns everything heard until the line has been
 * quiet for the given time.
 */
#include <gtest/gtest.h>

#include "emulators/CollectionUnit.h"
#include "emulators/HayesModem.h"
#include "emulators/MessageCentre.h"
#include "emulators/PcSide.h"
#include "emulators/TransmitterMessage.h"

namespace vantor {
namespace {

using test::Bytes;
using test::operator+;
using namespace std::chrono_literals;

Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}
std::string text(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

// The unit's code 1234 is 0x04D2. That is why the identify answer checked later is 'R', 'R', 0x04,
// 0xD2.
CuConfig unitConfig() {
    CuConfig c;
    c.code = 1234;
    CuChannel ch;
    ch.type = SensorType::Count;
    c.channels = {ch};
    return c;
}

// A PC at 9600 baud, a modem and a collection unit at 19200 behind it.
struct ModemLine {
    // The unit member is declared before the modem and the modem before pc, so each object exists
    // before the one that is built on it. Keep that order.
    explicit ModemLine(HayesModem::Config config = {}) : modem(unit, std::move(config)) {
        pc.link.setDtr(true);
    }
    std::string say(const std::string& s, Millis quiet = 300ms) {
        pc.link.write(text(s));
        return text(pc.drainAll(quiet));
    }
    CollectionUnit unit{unitConfig()};
    HayesModem modem;
    test::PcSide pc{modem, 9600};
};

TEST(HayesModemTest, CommandLinesAreEchoedAndAnswered) {
    struct Case {
        const char* lines;
        bool strict;
        const char* output;
    };
    // Each line is echoed and then answered with a result code framed by "\r\n". ATE0 stops echo
    // from the next line on. A backspace is echoed as typed. A line without "AT" gets OK unless
    // strictAt is set, and then it gets ERROR. ATD with no number gets ERROR. A bare CR is echoed
    // but gets no result code.
    const Case cases[] = {
        {"AT\r", false, "AT\r\r\nOK\r\n"},
        {"at&f e1 v1 x4\r", false, "at&f e1 v1 x4\r\r\nOK\r\n"},
        {"ATE0\rAT\r", false, "ATE0\r\r\nOK\r\n\r\nOK\r\n"},
        {"ATX\x08Z\r", false, "ATX\x08Z\r\r\nOK\r\n"},
        {"TUS5Y8W4=4\r", false, "TUS5Y8W4=4\r\r\nOK\r\n"},
        {"TUS5Y8W4=4\r", true, "TUS5Y8W4=4\r\r\nERROR\r\n"},
        {"ATD\r", false, "ATD\r\r\nERROR\r\n"},
        {"\r", false, "\r"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lines);
        HayesModem::Config config;
        config.strictAt = k.strict;
        ModemLine line(config);
        EXPECT_EQ(line.say(k.lines), k.output);
    }
}

TEST(HayesModemTest, AnswerModeRegister) {
    ModemLine line;
    EXPECT_EQ(line.say("ATS0=2\r"), "ATS0=2\r\r\nOK\r\n");
    EXPECT_EQ(line.modem.answerRings(), 2);
}

struct DialCase {
    HayesModem::DialResult result;
    const char* response;
};

class DialTest : public ::testing::TestWithParam<DialCase> {};

TEST_P(DialTest, DiallingEndsAsConfigured) {
    HayesModem::Config config;
    config.result = GetParam().result;
    ModemLine line(config);
    // Dialling must take at least 3 s of simulated time. The T and W dial modifiers are not part
    // of the stored number "0123456".
    const Micros start = line.pc.link.now();
    const std::string out = line.say("ATDTW0123456\r", 4000ms);
    EXPECT_EQ(out, std::string("ATDTW0123456\r\r\n") + GetParam().response + "\r\n");
    EXPECT_GE(line.pc.link.now() - start, Micros(3s));
    EXPECT_EQ(line.modem.dialledNumber(), "0123456");
    // Only a Connect result puts the modem online. Only then does the identify frame reach the
    // unit.
    const bool connected = GetParam().result == HayesModem::DialResult::Connect;
    EXPECT_EQ(line.modem.online(), connected);

    // Online, the collection unit answers through the modem at the PC's rate.
    line.pc.send(test::identifyFrame());
    const auto answer = line.pc.answer(4, 2000ms);
    EXPECT_EQ(answer.has_value(), connected);
    if (answer) {
        EXPECT_EQ(*answer, (Bytes{'R', 'R', 0x04, 0xD2}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Results, DialTest,
    ::testing::Values(DialCase{HayesModem::DialResult::Connect, "CONNECT 9600"},
                      DialCase{HayesModem::DialResult::Busy, "BUSY"},
                      DialCase{HayesModem::DialResult::NoCarrier, "NO CARRIER"},
                      DialCase{HayesModem::DialResult::NoDialtone, "NO DIALTONE"},
                      DialCase{HayesModem::DialResult::NoAnswer, "NO ANSWER"}));

TEST(HayesModemTest, EscapeWithGuardTimeOrDtrDropEndsTheCall) {
    struct Case {
        const char* what;
        void (*end)(ModemLine&);
        const char* response;  // empty: the call goes on
    };
    // The escape needs 1.5 s of silence before exactly "+++". With no guard time, or with four
    // pluses, the call goes on. A DTR drop always ends it, with NO CARRIER.
    const Case cases[] = {
        {"escape",
         [](ModemLine& l) {
             l.pc.link.sleep(1500ms);
             l.pc.link.write(text("+++"));
         },
         "\r\nOK\r\n"},
        {"escape without the guard time",
         [](ModemLine& l) { l.pc.link.write(test::identifyFrame() + text("+++")); }, ""},
        {"four pluses",
         [](ModemLine& l) {
             l.pc.link.sleep(1500ms);
             l.pc.link.write(text("++++"));
         },
         ""},
        {"DTR drop", [](ModemLine& l) { l.pc.link.setDtr(false); }, "\r\nNO CARRIER\r\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ModemLine line;
        line.say("ATDTW1\r", 4000ms);
        ASSERT_TRUE(line.modem.online());
        k.end(line);
        const std::string out = text(line.pc.drainAll(1500ms));
        const bool ended = std::string(k.response).size() > 0;
        EXPECT_EQ(line.modem.online(), !ended);
        if (ended) {
            EXPECT_EQ(out, k.response);
        }
        // DTR is raised again, so only the modem's online state decides whether the unit answers.
        line.pc.link.setDtr(true);
        line.pc.send(test::identifyFrame());
        EXPECT_EQ(line.pc.answer(4).has_value(), !ended);
    }
}

TEST(HayesModemTest, IncomingCallIsAnsweredAfterTheRingsOfRegisterS0) {
    struct Case {
        int rings;
        const char* output;
        bool online;
    };
    for (const Case& k : {Case{2, "\r\nRING\r\n\r\nRING\r\n\r\nCONNECT 9600\r\n", true},
                          Case{0, "\r\nRING\r\n\r\nRING\r\n\r\nRING\r\n", false}}) {
        SCOPED_TRACE(k.rings);
        HayesModem::Config config;
        config.maxRings = 3;
        ModemLine line(config);
        line.say("ATE0S0=" + std::to_string(k.rings) + "\r");
        // Starts an incoming call at the current time. S0=2 answers after two RINGs. S0=0 never
        // answers, so the call rings maxRings (3) times.
        line.modem.ring(line.pc.link.now());
        EXPECT_EQ(text(line.pc.drainAll(4000ms)), k.output);
        EXPECT_EQ(line.modem.online(), k.online);
    }
}

// One line with two far ends: a message centre at 555 0100 and, at any other number,
// a collection unit that may call in.
struct SharedLine {
    // The centre answers only at "555 0100". The unit is created first because the modem is given
    // it.
    explicit SharedLine(std::vector<AlarmCall> calls = {}) : unit(config(std::move(calls))) {
        modem.addNumber("555 0100", centre);
        pc.link.setDtr(true);
    }
    static CuConfig config(std::vector<AlarmCall> calls) {
        CuConfig c = unitConfig();
        c.alarmCalls = std::move(calls);
        return c;
    }
    std::string say(const std::string& s, Millis quiet = 300ms) {
        pc.link.write(text(s));
        return text(pc.drainAll(quiet));
    }
    CollectionUnit unit;
    MessageCentre centre{MessageCentre::Config{}};
    HayesModem modem{unit};
    test::PcSide pc{modem, 9600};
};

TEST(HayesModemTest, TheDialledNumberChoosesTheFarEnd) {
    struct Case {
        const char* dial;
        bool centre;
    };
    // Spaces and dashes in the dialled number do not matter, so "555-0100" reaches the centre.
    // "555" is only a prefix and reaches the unit.
    for (const Case& k : {Case{"ATDTW5550100\r", true}, Case{"ATDT 555-0100\r", true},
                          Case{"ATDTW0123456\r", false}, Case{"ATDTW555\r", false}}) {
        SCOPED_TRACE(k.dial);
        SharedLine line;
        line.say("ATE0\r");
        ASSERT_EQ(line.say(k.dial, 4000ms), "\r\nCONNECT 9600\r\n");
        if (k.centre) {
            // The centre takes a recipient line and then a message line, answers MESSAGE SENT and
            // records the pair.
            EXPECT_EQ(line.say("07700900123\rFreezer 2 high\r", 1000ms), "\r\nMESSAGE SENT\r\n");
            EXPECT_EQ(line.centre.accepted(),
                      (std::vector<MessageCentre::Message>{{"07700900123", "Freezer 2 high"}}));
        } else {
            line.pc.send(test::identifyFrame());
            EXPECT_TRUE(line.pc.answer(4, 2000ms).has_value()) << "the unit answers";
            EXPECT_TRUE(line.centre.heard().empty());
        }
    }
}

TEST(HayesModemTest, AUnitBehindASharedLineCallsInAndIsReadInTheSameCall) {
    // The unit's call falls due at 2 s, while the PC is still connected to the centre. The DTR
    // drop hangs up with NO CARRIER. The unit then rings, S0=1 answers at the first ring, and its
    // packet follows CONNECT. The PC can then read the unit in the same call.
    SharedLine line({{2000ms, 254}});
    // A page goes out first; the unit's call waits for the line to be free.
    line.say("ATE0S0=1\r");
    ASSERT_EQ(line.say("ATDTW5550100\r", 4000ms), "\r\nCONNECT 9600\r\n");
    line.pc.link.setDtr(false);
    line.pc.link.setDtr(true);
    EXPECT_EQ(text(line.pc.drainAll(5000ms)), "\r\nNO CARRIER\r\n\r\nRING\r\n\r\nCONNECT 9600\r\n" +
                                                  text(alarmCallPacket(1234, 254)));
    EXPECT_TRUE(line.centre.heard().empty()) << "the unit's packet is not the centre's";
    line.pc.send(test::identifyFrame());
    const auto answer = line.pc.answer(4, 2000ms);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, (Bytes{'R', 'R', 0x04, 0xD2}));
}

}  // namespace
}  // namespace vantor
