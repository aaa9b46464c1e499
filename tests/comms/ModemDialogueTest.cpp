/*
 * Tests the modem layer against a ScriptedDevice acting as the modem: sending plain and hex text,
 * reading reply lines, waiting for "OK", setting answer mode, dialling, and releasing the line
 * after a call. Each test builds a ModemComm, or a TestComm when it needs other settings, and
 * opens the link. It scripts the modem with on(), which replies when given bytes arrive, or with
 * sendAt(), which delivers bytes at a set link time. It then checks the result code, the exact
 * bytes the modem received, and the window titles and user messages recorded by TestComm.
 * Durations are measured on the session clock (comm.now()), which advances with the link rather
 * than with wall time, so 62-second waits run instantly and byte times are exact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "comms/ModemDialogue.h"
#include "comms/PortSession.h"
#include "comms/ScriptedDevice.h"
#include "comms/TestComm.h"

namespace vantor {
namespace {

using test::Bytes;
using test::ScriptedDevice;
using test::TestComm;

// The exact byte sequence Dial sends four times to wake the unit once a call connects; it is
// compared byte for byte with what the modem received.
const Bytes kPreamble = {0xFF, 0xFF, 0x00, 0x00, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xAA, 0xAA};
// The exact failure text, including its double space, that shows up in a title or a user message
// when the modem does not answer "OK".
const std::string kNotInitialised = "Modem  could not be Initialised";

// Copies the view byte for byte, so a NUL inside a string_view built with an explicit length is
// kept: "A\0B" with length 3 gives three bytes.
Bytes text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// Used with EXPECT_NEAR; for example, 62,010,400 us gives 62010.4.
double msBetween(Micros from, Micros to) {
    return static_cast<double>((to - from).count()) / 1000.0;
}

// A modem on the modem port (COM3) of a collection unit reached by telephone.
struct ModemComm {
    // Both the settings' link kind and the unit's connection are set to Modem, because interactive
    // opening follows the link kind and automatic opening follows the unit's connection; either
    // way the modem port is chosen.
    explicit ModemComm(ScriptedDevice& modem, bool automatic = false) : comm(modem) {
        comm.settings.linkKind = ConnectionKind::Modem;
        comm.settings.automaticMode = automatic ? 1 : 0;
        comm.unit.connection = ConnectionKind::Modem;
    }
    // Every test asserts Ok here before it speaks to the modem.
    CommResult open() { return comm.session.OpenLink(); }

    // Holds the session, the modem layer and the view and user records; the ScriptedDevice passed
    // in must outlive it.
    TestComm comm;
};

// --- sending and reading text ------------------------------------------------------

TEST(SendText, SendsUpToTheFirstNulAndEchoes) {
    // Plain text is sent up to the first NUL. Hex text sends each byte as two characters, with a
    // leading space for values under 0x10: 0x0A gives " A", 0xFF gives "FF", and '0' gives "30".
    // The hex form also stops at a NUL, so "A\0B" sends only "41".
    const struct {
        const char* name;
        std::string_view text;
        bool hex;
        std::string sent;
    } cases[] = {
        {"plain", std::string_view("AT\0Z", 4), false, "AT"},
        {"hex",
         std::string_view("\x0A\xFF"
                          "0",
                          3),
         true, " AFF30"},
        {"hex stops at nul", std::string_view("A\0B", 3), true, "41"},
    };
    // Each case gets a fresh device and session, so received bytes from one case do not carry into
    // the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice modem;
        ModemComm m(modem);
        ASSERT_EQ(m.open(), CommResult::Ok);
        std::string echo;
        if (c.hex)
            m.comm.modem.SendHexText(c.text, &echo);
        else
            m.comm.modem.SendText(c.text, &echo);
        EXPECT_EQ(modem.received, text(c.sent));  // flushed: nothing left queued
        // The echo text holds exactly what went to the modem.
        EXPECT_EQ(echo, c.sent);
    }
}

// ReadLine keeps only bytes 1 to 127 and stops at the carriage return. In the first case, 0x00,
// 0x80 and 0xFF are dropped, giving "ABCD", and the 'E' and 'F' after the CR are not part of the
// line.
TEST(ReadLine, KeepsCharactersOneTo127UpToTheCarriageReturn) {
    const struct {
        const char* name;
        Bytes arriving;
        std::string line;
    } cases[] = {
        {"other byte values dropped", {'A', 'B', 0x00, 'C', 0x80, 0xFF, 'D', 13, 'E', 'F'}, "ABCD"},
        {"line feed kept", text("\nOK\r"), "\nOK"},
        {"time-out keeps what came", text("PART"), "PART"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice modem;
        ModemComm m(modem);
        ASSERT_EQ(m.open(), CommResult::Ok);
        // The bytes come 100 ms into a 2000 ms wait. "PART" has no carriage return, so that case
        // only ends at the time-out, which still returns the partial text.
        modem.sendAt(m.comm.now() + Millis(100), c.arriving);
        EXPECT_EQ(m.comm.modem.ReadLine(2000), c.line);
    }
}

TEST(ReadLine, CancelGivesAnEmptyText) {
    ScriptedDevice modem;
    ModemComm m(modem);
    ASSERT_EQ(m.open(), CommResult::Ok);
    modem.sendAt(m.comm.now() + Millis(10), text("PART"));
    // The window reports a cancel at its twentieth poll, after "PART" has arrived at 10 ms; the
    // partial text is still thrown away.
    m.comm.view.cancelAtPoll = 20;
    EXPECT_EQ(m.comm.modem.ReadLine(2000), "");
}

struct TextCase {
    std::string name;
    std::vector<std::pair<int, std::string>> arrivals;  // ms from the start, text
    CommResult expected;
    // Compared within 2 ms of the time from start to return.
    double elapsedMs;  // when it returned (-1: not checked)
};

// Lets gtest print a case by its name instead of dumping its fields.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class WaitForTextTest : public ::testing::TestWithParam<TextCase> {};

// A single five-second limit: "OK" at 4900 ms passes, while "OK" at 5100 ms times out with the
// clock at 5000 ms.
TEST_P(WaitForTextTest, OneWaitOfFiveSeconds) {
    const TextCase& c = GetParam();
    ScriptedDevice modem;
    ModemComm m(modem);
    ASSERT_EQ(m.open(), CommResult::Ok);
    const Micros start = m.comm.now();
    for (const auto& [ms, t] : c.arrivals) modem.sendAt(start + Millis(ms), text(t));
    EXPECT_EQ(m.comm.modem.WaitForText("OK"), c.expected);
    if (c.elapsedMs >= 0) {
        EXPECT_NEAR(msBetween(start, m.comm.now()), c.elapsedMs, 2.0);
    }
}

// Ten RING lines at 500, 1500, ..., 9500 ms, plus "OK" at 6000 ms. The wait does not restart on
// each RING, so the OK is already past the five-second limit.
std::vector<std::pair<int, std::string>> ringsThenOk() {
    std::vector<std::pair<int, std::string>> a;
    for (int ms = 500; ms < 10000; ms += 1000) a.emplace_back(ms, "\r\nRING\r\n");
    a.emplace_back(6000, "\r\nOK\r\n");
    return a;
}

// The "longer line" case shows that "OK" is found anywhere inside a line, not only as the whole
// line.
INSTANTIATE_TEST_SUITE_P(
    Modem, WaitForTextTest,
    ::testing::Values(
        TextCase{"ok_in_time", {{4900, "\r\nOK\r\n"}}, CommResult::Ok, -1},
        TextCase{"ok_inside_a_longer_line", {{1000, "\r\nfine, OK then\r\n"}}, CommResult::Ok, -1},
        TextCase{"ok_too_late", {{5100, "\r\nOK\r\n"}}, CommResult::TimedOut, 5000},
        TextCase{"other_lines_do_not_extend_the_wait", ringsThenOk(), CommResult::TimedOut, 5000},
        TextCase{"silence", {}, CommResult::TimedOut, 5000}),
    [](const auto& testInfo) { return testInfo.param.name; });

// --- answer mode ---------------------------------------------------------------------

TEST(InitModem, SetsAnswerModeAndTitlesTheWindow) {
    // Titles record each step in order. If the first command gets no answer, the sequence stops
    // before "ATS0=2" is sent. Whichever command goes unanswered, the title ends with
    // kNotInitialised and the result is ModemNotInitialised.
    const struct {
        const char* name;
        bool answersInit;
        bool answersRings;
        CommResult expected;
        std::vector<std::string> titles;
    } cases[] = {
        {"both answered",
         true,
         true,
         CommResult::Ok,
         {"Setting modem...", "TUS5Y8W4=4", "ATS0=2", "Vantor Auto Modem (COM3 9600)"}},
        {"initialisation unanswered",
         false,
         true,
         CommResult::ModemNotInitialised,
         {"Setting modem...", "TUS5Y8W4=4", kNotInitialised}},
        {"answer mode unanswered",
         true,
         false,
         CommResult::ModemNotInitialised,
         {"Setting modem...", "TUS5Y8W4=4", "ATS0=2", kNotInitialised}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice modem;
        // A command is answered only when its exact bytes, including the CR, reach the modem;
        // leaving out the rule leaves that command unanswered.
        if (c.answersInit) modem.on(text("TUS5Y8W4=4\r"), text("\r\nOK\r\n"));
        if (c.answersRings) modem.on(text("ATS0=2\r"), text("\r\nOK\r\n"));
        ModemComm m(modem);
        ASSERT_EQ(m.open(), CommResult::Ok);
        // Clearing the titles leaves out those set while opening, so only InitModem's titles are
        // compared.
        m.comm.view.titles.clear();

        EXPECT_EQ(m.comm.modem.InitModem(), c.expected);
        EXPECT_EQ(m.comm.view.titles, c.titles);
        // DTR and RTS are up whatever the outcome.
        EXPECT_TRUE(modem.line().dtr);
        EXPECT_TRUE(modem.line().rts);
    }
}

// --- dialling --------------------------------------------------------------------------

struct DialCase {
    std::string name;
    // May begin with the modem echoing the dial command back, which Dial has to skip.
    std::string response;  // the modem's answer to the dial command
    bool automatic;
    bool live;
    CommResult expected;
    // What the user is told; empty means nothing was shown.
    std::vector<std::string> messages;
};

void PrintTo(const DialCase& c, std::ostream* os) {
    *os << c.name;
}

class DialTest : public ::testing::TestWithParam<DialCase> {};

// For number "0123" with both flags false, exactly "ATDTW0123\r" is sent, and the port is still
// open whether the call connected or failed.
TEST_P(DialTest, TakesTheModemsResponse) {
    const DialCase& c = GetParam();
    ScriptedDevice modem;
    modem.on(text("ATDTW0123\r"), text(c.response));
    ModemComm m(modem, c.automatic);
    m.comm.unit.live = c.live ? 1 : 0;
    ASSERT_EQ(m.open(), CommResult::Ok);

    EXPECT_EQ(m.comm.modem.Dial("0123", false, false), c.expected);
    EXPECT_EQ(modem.received, text("ATDTW0123\r"));
    EXPECT_EQ(m.comm.user.messages, c.messages);
    EXPECT_NE(m.comm.session.link(), nullptr);  // the port stays open either way
}

// Lines before CONNECT are skipped. A BUSY, NO CARRIER, NO DIALTONE or NO ANSWER line fails the
// call and is shown to the user as it came, except in automatic mode or for a live unit, where the
// call fails silently.
INSTANTIATE_TEST_SUITE_P(
    Modem, DialTest,
    ::testing::Values(
        DialCase{"echo_skipped_then_connect",
                 "ATDTW0123\r\r\nCONNECT 9600\r\n",
                 false,
                 false,
                 CommResult::Ok,
                 {}},
        DialCase{"other_lines_before_connect",
                 "\r\nRINGING\r\n\r\nCONNECT\r\n",
                 false,
                 false,
                 CommResult::Ok,
                 {}},
        DialCase{"busy", "ATDTW0123\r\r\nBUSY\r\n", false, false, CommResult::CallFailed, {"BUSY"}},
        DialCase{"no_carrier",
                 "\r\nNO CARRIER\r\n",
                 false,
                 false,
                 CommResult::CallFailed,
                 {"NO CARRIER"}},
        DialCase{"dialtone_inside_a_longer_line",
                 "\r\nNO DIALTONE\r\n",
                 false,
                 false,
                 CommResult::CallFailed,
                 {"NO DIALTONE"}},
        DialCase{
            "no_answer", "\r\nNO ANSWER\r\n", false, false, CommResult::CallFailed, {"NO ANSWER"}},
        DialCase{"busy_in_automatic_mode", "\r\nBUSY\r\n", true, false, CommResult::CallFailed, {}},
        DialCase{"busy_for_a_live_unit", "\r\nBUSY\r\n", false, true, CommResult::CallFailed, {}}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(Dial, GivesUpAfterThirtyOneSilentLines) {
    ScriptedDevice modem;
    ModemComm m(modem);
    ASSERT_EQ(m.open(), CommResult::Ok);
    const Micros start = m.comm.now();
    EXPECT_EQ(m.comm.modem.Dial("0123", false, false), CommResult::NoResponse);
    // 31 reads of two seconds each, after the dial command's ten bytes.
    EXPECT_NEAR(msBetween(start, m.comm.now()), 62000 + 10.4, 2.0);
    // A silent modem gives NoResponse with no message, unlike the failure lines, which are shown.
    EXPECT_TRUE(m.comm.user.messages.empty());
}

// The third argument, set to true, makes Dial send the wake-up preambles once the call connects.
TEST(Dial, ConnectWakesTheUnitWithFourPreamblesAfterFiveSeconds) {
    ScriptedDevice modem;
    const std::string dial = "ATDTW0123\r";
    modem.on(text(dial), text("\r\nCONNECT 2400\r\n"));
    ModemComm m(modem);
    ASSERT_EQ(m.open(), CommResult::Ok);

    EXPECT_EQ(m.comm.modem.Dial("0123", false, true), CommResult::Ok);
    Bytes expected = text(dial);
    for (int i = 0; i < 4; ++i) expected.insert(expected.end(), kPreamble.begin(), kPreamble.end());
    ASSERT_EQ(modem.received, expected);
    // The reply took 5 ms and 16 bytes (1041 us each at 9600 baud); the wake-up comes
    // five seconds after it.
    const Micros dialed = modem.receivedAt[dial.size() - 1];
    // receivedAt holds each byte's arrival time: index dial.size() - 1 is the command's final CR
    // and index dial.size() is the first preamble byte. "\r\nCONNECT 2400\r\n" is 16 bytes, so the
    // gap is 5,000,000 + 5000 + 16 x 1041 = 5,021,656 us.
    const Micros woken = modem.receivedAt[dial.size()];
    EXPECT_EQ(woken - dialed, Micros(5000 * 1000 + 5000 + 16 * 1041));
}

// Asking Dial to initialise first sends the initialisation command before dialling. If that
// command is not answered, the dial command is never sent. The failure is shown as a user message
// in interactive mode and as the window title in automatic mode.
TEST(Dial, InitialisesTheModemFirstWhenAsked) {
    const struct {
        const char* name;
        bool answersInit;
        bool automatic;
        CommResult expected;
        std::vector<std::string> messages;
        std::string title;
    } cases[] = {
        {"initialised", true, false, CommResult::Ok, {}, ""},
        {"not initialised", false, false, CommResult::ModemNotInitialised, {kNotInitialised}, ""},
        {"not initialised, automatic",
         false,
         true,
         CommResult::ModemNotInitialised,
         {},
         kNotInitialised},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice modem;
        if (c.answersInit) modem.on(text("TUS5Y8W4=4\r"), text("\r\nOK\r\n"));
        modem.on(text("ATDTW0123\r"), text("\r\nCONNECT\r\n"));
        ModemComm m(modem, c.automatic);
        ASSERT_EQ(m.open(), CommResult::Ok);
        m.comm.view.titles.clear();
        // Clearing the line changes leaves out those made while opening, so the DTR drop found
        // below is Dial's own.
        modem.lineChanges.clear();

        EXPECT_EQ(m.comm.modem.Dial("0123", true, false), c.expected);
        EXPECT_EQ(m.comm.user.messages, c.messages);
        EXPECT_EQ(m.comm.view.title(), c.title);
        const std::string sent(modem.received.begin(), modem.received.end());
        EXPECT_EQ(sent, c.answersInit ? "TUS5Y8W4=4\rATDTW0123\r" : "TUS5Y8W4=4\r");

        // DTR is dropped for a second to reset the modem, and up when it is spoken to.
        const auto drop = std::find_if(modem.lineChanges.begin(), modem.lineChanges.end(),
                                       [](const auto& change) { return !change.line.dtr; });
        ASSERT_NE(drop, modem.lineChanges.end());
        const auto raise = std::find_if(drop, modem.lineChanges.end(),
                                        [](const auto& change) { return change.line.dtr; });
        ASSERT_NE(raise, modem.lineChanges.end());
        EXPECT_NEAR(msBetween(drop->at, raise->at), 1000.0, 1.0);
        // DTR is back up before the first command byte reaches the modem.
        EXPECT_LE(raise->at, modem.receivedAt.front());
    }
}

// --- releasing the line -----------------------------------------------------------------

TEST(ReleaseModem, KeepsThePortForIncomingCallsOnlyWhenSomethingListens) {
    // On the modem port ReleaseModem waits 100 ms; on a cable it does not wait. It returns whether
    // the port may close: true on a hang-up or when nothing listens for calls. A live document or
    // an automatic reading slot in use keeps the port and starts the keep-alive timers; when the
    // modem port may close, the timers are stopped. A cable hang-up touches no timers.
    const struct {
        const char* name;
        bool modemPort;
        bool hangUp;
        bool liveDocument;
        bool autoSlot;
        bool mayClose;
        std::vector<bool> timers;  // keep-alive timers started (true) or stopped
        double waitedMs;
    } cases[] = {
        {"modem, hang up", true, true, true, false, true, {false}, 100},
        {"modem, nothing listens", true, false, false, false, true, {false}, 100},
        {"modem, live document", true, false, true, false, false, {true}, 100},
        {"modem, automatic reading slot", true, false, false, true, false, {true}, 100},
        {"cable, hang up", false, true, true, true, true, {}, 0},
        {"cable, live document", false, false, true, false, false, {true}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice device;
        std::vector<bool> timers;  // outlives the session, which closes its port on the way out
        TestComm comm(device);
        comm.settings.linkKind = c.modemPort ? ConnectionKind::Modem : ConnectionKind::Cable;
        // These hooks replace the session's callbacks, so the test decides what is live or in use
        // and records each timer start or stop.
        comm.context.keepAliveTimers = [&](bool on) { timers.push_back(on); };
        comm.context.anyLiveDocument = [&] { return c.liveDocument; };
        comm.context.anyAutoReadSlotInUse = [&] { return c.autoSlot; };
        ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
        // Clearing the record leaves out timer calls made while opening.
        timers.clear();

        const Micros start = comm.now();
        EXPECT_EQ(comm.session.ReleaseModem(c.hangUp), c.mayClose);
        EXPECT_EQ(timers, c.timers);
        EXPECT_NEAR(msBetween(start, comm.now()), c.waitedMs, 1.0);
    }
}

}  // namespace
}  // namespace vantor
