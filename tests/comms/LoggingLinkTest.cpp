#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "comms/LoggingLink.h"
#include "comms/ScriptedDevice.h"
#include "comms/TestComm.h"
#include "emulators/SimulatedLink.h"

namespace vantor::test {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// An identify exchange as the log shows it. At 9600 baud a byte takes 1041 us: the
// second "P" has arrived at 2.082 ms, the answer starts 5 ms later and its bytes come
// at 8.123, 9.164 and 10.205 ms.
TEST(LoggingLink, WritesOneLinePerEventWithLinkTimes) {
    ScriptedDevice cu;
    cu.on({0x50, 0x50}, {0x52, 0x12, 0x34}, Millis(5));
    SimulatedLink line(cu);
    std::ostringstream out;
    {
        LoggingLink log(line, out);
        log.setDtr(true);
        const std::uint8_t identify[] = {0x50, 0x50};
        EXPECT_EQ(log.write(identify), 2u);
        std::vector<int> read;
        while (log.waitForData(Millis(20)))
            for (int b; (b = log.readByte()) >= 0;) read.push_back(b);
        EXPECT_EQ(read, (std::vector<int>{0x52, 0x12, 0x34}));
        log.purgeRx();
        LineSettings fast;
        fast.baud = 19200;
        EXPECT_TRUE(log.setLine(fast));
        EXPECT_EQ(line.line().baud, 19200);
    }
    const std::vector<std::string> expected = {
        "    0.000      open simulated 9600 8N1",
        "    0.000      DTR on",
        "    0.000 PC>  50 50",
        "    8.123 <CU  52 12 34",
        "   10.205      no data for 20.000 ms",
        "   30.205      purge rx",
        "   30.205      line 19200 8N1",
        "   30.205      close",
    };
    EXPECT_EQ(linesOf(out.str()), expected);
}

// Reads are gathered until something else happens; a purge says how much it dropped;
// long byte runs wrap.
TEST(LoggingLink, BurstsEndAtOtherEventsAndLongLinesWrap) {
    ScriptedDevice cu;
    SimulatedLink line(cu);
    std::ostringstream out;
    LoggingLink log(line, out, "XB");
    cu.sendAt(Micros(0), {0x01, 0x02, 0x03, 0x04});
    line.sleep(Millis(10));
    EXPECT_EQ(log.readByte(), 0x01);
    EXPECT_EQ(log.readByte(), 0x02);
    log.setBreak(true);
    log.purgeRx();
    log.setBreak(false);
    std::vector<std::uint8_t> long40(40);
    for (std::size_t i = 0; i < long40.size(); ++i) long40[i] = static_cast<std::uint8_t>(i);
    log.write(long40);
    log.setRts(false);

    const std::vector<std::string> lines = linesOf(out.str());
    const std::vector<std::string> expected = {
        "    0.000      open simulated 9600 8N1",
        "   10.000 <XB  01 02",
        "   10.000      break on",
        "   10.000      purge rx, 2 unread bytes dropped",
        "   10.000      break off",
        "   10.000 PC>  00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 "
        "17 18 19 1A 1B 1C 1D 1E 1F",
        "   10.000 PC>  20 21 22 23 24 25 26 27",
        "   10.000      RTS off",
    };
    EXPECT_EQ(lines, expected);
}

// A conversation through the logging link behaves as without it, and the log holds
// every byte both ways.
TEST(LoggingLink, AConversationThroughItIsUnchanged) {
    ScriptedDevice cu;
    cu.on({0x11}, {0x06, 0x15});
    TestComm comm(cu);
    std::ostringstream out;
    comm.opener.log = &out;
    ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
    comm.session.PutByte(0x11);
    comm.session.Flush();
    EXPECT_EQ(comm.session.WaitByte(100, 0x15), test::got(0x15));
    EXPECT_EQ(comm.session.WaitByte(100, 0), test::kNothing);
    comm.session.ClosePort(true);

    const std::string log = out.str();
    for (const char* part : {"open simulated 9600 8N1", "PC>  11\n", "<CU  06 15\n",
                             "no data for 100.000 ms", "purge rx", "close"}) {
        EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
    }
}

// The byte lines read back give the conversation both ways, with the times, so that it
// can be replayed; event lines and damaged lines give nothing.
TEST(LoggingLink, ByteLinesReadBackForReplay) {
    ScriptedDevice cu;
    Bytes answer(40);
    for (std::size_t i = 0; i < answer.size(); ++i) answer[i] = static_cast<std::uint8_t>(0xC0 + i);
    cu.on({0x11}, answer);
    SimulatedLink line(cu);
    std::ostringstream out;
    Bytes read;
    {
        LoggingLink log(line, out);
        const std::uint8_t request[] = {0xFF, 0x00, 0x11};
        log.write(request);
        while (log.waitForData(Millis(20)))
            for (int b; (b = log.readByte()) >= 0;) read.push_back(static_cast<std::uint8_t>(b));
    }
    ASSERT_EQ(read, answer);

    Bytes sent, received;
    std::vector<Micros> receivedAt;
    for (const std::string& text : linesOf(out.str())) {
        const auto parsed = LoggingLink::parseLine(text);
        if (!parsed) continue;
        Bytes& into = parsed->fromPc ? sent : received;
        into.insert(into.end(), parsed->bytes.begin(), parsed->bytes.end());
        if (!parsed->fromPc) receivedAt.push_back(parsed->at);
    }
    EXPECT_EQ(sent, cu.received);
    EXPECT_EQ(received, answer);
    ASSERT_FALSE(receivedAt.empty());
    // The answer starts 5 ms after the third byte arrived (3 x 1041 us), one byte later.
    EXPECT_EQ(receivedAt.front(), Micros(3 * 1041 + 5000 + 1041));

    struct Case {
        const char* line;
        bool parsed;
    };
    const Case cases[] = {
        {"   12.345 PC>  FF 0a", true},
        {"123456.789 <XB  00", true},
        {"    0.000      purge rx", false},
        {"    0.000      open simulated 9600 8N1", false},
        {"   12.345 PC>  FF 0", false},
        {"   12.345 PC>  FFF", false},
        {"   12.345 PC>  ", false},
        {"PC>  FF", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(LoggingLink::parseLine(c.line).has_value(), c.parsed);
    }
    const auto first = LoggingLink::parseLine(cases[0].line);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->at, Micros(12'345));
    EXPECT_TRUE(first->fromPc);
    EXPECT_EQ(first->bytes, (Bytes{0xFF, 0x0A}));
}

}  // namespace
}  // namespace vantor::test
