/*
 * Tests alarm paging over a modem to a message centre for the ASCII, TAP and UCP services.
 * PagingComm sets a TestComm to a modem link, and page() opens the session link before calling
 * PageAlarm with the service number, recipient and text. CentreRig puts a MessageCentre emulator
 * behind a HayesModem and records the PC's side of the line with a Listener, so tests can compare
 * the exact bytes each side heard. Other tests check the TAP checksum and UCP length helpers,
 * failures at each step, parsing of ASCII acknowledgements, and the alarm text, retry period and
 * service mapping helpers.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "comms/ModemDialogue.h"
#include "comms/PortSession.h"
#include "comms/ScriptedDevice.h"
#include "comms/SessionView.h"
#include "comms/TestComm.h"
#include "emulators/HayesModem.h"
#include "emulators/MessageCentre.h"
#include "model/Logger.h"
#include "model/RecordingBuilder.h"
#include "monitoring/paging/AlarmSendPeriod.h"
#include "monitoring/paging/PageAlarm.h"
#include "monitoring/paging/PageMessage.h"
#include "monitoring/paging/ServiceProviders.h"

namespace vantor {
namespace {

using test::Bytes;
using test::Listener;
using test::ScriptedDevice;
using test::TestComm;
using Protocol = MessageCentre::Protocol;

// An alarm text of 15 characters.
const std::string kText = "Alarm P(9)N 1.0";
const std::string kRecipient = "12345";
const std::string kServiceNumber = "0000000011";
// Compared verbatim with the user's message, including the double space.
const std::string kNotInitialised = "Modem  could not be Initialised";

Bytes bytes(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

std::string textOf(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

// The PC's modem on the modem port, talking to `device` (a modem stand-in).
struct PagingComm {
    // Both the link kind and the unit's connection are set to Modem; the tests then expect a dial
    // command on the line.
    explicit PagingComm(Device& device) : comm(device) {
        comm.settings.linkKind = ConnectionKind::Modem;
        comm.unit.connection = ConnectionKind::Modem;
    }

    CommResult page(MessageService service, const std::string& recipient = kRecipient,
                    const std::string& text = kText) {
        // PageAlarm is never reached when the link cannot be opened; that case is reported as
        // PortUnavailable.
        if (comm.session.OpenLink() != CommResult::Ok) return CommResult::PortUnavailable;
        return PageAlarm(comm.session, service, kServiceNumber, recipient, text);
    }

    TestComm comm;
};

// A message centre behind a Hayes modem, the PC's side of the line listened to.
struct CentreRig {
    explicit CentreRig(Protocol protocol, bool refuse = false,
                       HayesModem::DialResult dial = HayesModem::DialResult::Connect)
        : centre({protocol, refuse}), modem(centre, {.result = dial}), line(modem), pc(line) {}

    // Declared in the order they are built, each on the one before, so the members must keep this
    // order.
    MessageCentre centre;
    HayesModem modem;
    Listener line;
    PagingComm pc;
};

// Ucp breaks out to the final return, so the function returns on every path.
MessageService serviceFor(Protocol protocol) {
    switch (protocol) {
        case Protocol::Ascii:
            return MessageService::Ascii;
        case Protocol::Tap:
            return MessageService::Tap;
        case Protocol::Ucp:
            break;
    }
    return MessageService::Ucp;
}

// --- the bytes on the line -----------------------------------------------------------

TEST(PageAlarm, EachProtocolReachesTheCentreByteForByte) {
    const struct {
        const char* name;
        Protocol protocol;
        std::string recipient;
        std::string text;
        std::string heard;  // by the centre, after the call connected
    } cases[] = {
        {"ascii", Protocol::Ascii, kRecipient, kText, "12345\rAlarm P(9)N 1.0\r"},
        // 0x02 + "12345" + CR + the text + CR + 0x03 add up to 0x502.
        {"tap", Protocol::Tap, kRecipient, kText,
         "\r\x1bPG1\r\x02"
         "12345\rAlarm P(9)N 1.0\r\x03"
         "502\r\r"},
        // 0x02 + "999" + CR + "Hi" + CR + 0x03 add up to 0x17B: the last digit is
        // 0x30 + 11, a semicolon.
        {"tap checksum with a semicolon", Protocol::Tap, "999", "Hi",
         "\r\x1bPG1\r\x02"
         "999\rHi\r\x03"
         "17;\r\r"},
        // 62 characters from "01/" to the checksum; the checksum is the sum of the
        // characters from "01/" to the last "/" modulo 256.
        {"ucp", Protocol::Ucp, kRecipient, kText,
         "\r\x02"
         "01/00062/O/30/12345///0//////416C61726D20502839294E20312E30/15\x03\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CentreRig rig(c.protocol);
        EXPECT_EQ(rig.pc.page(serviceFor(c.protocol), c.recipient, c.text), CommResult::Ok);
        EXPECT_EQ(rig.centre.heard(), c.heard);
        // The centre decoded exactly one message, with the recipient and text that were sent.
        EXPECT_EQ(rig.centre.accepted(),
                  (std::vector<MessageCentre::Message>{{c.recipient, c.text}}));
        // The PC's modem was sent the dial command with the service number, and the modem emulator
        // took that number.
        EXPECT_NE(textOf(rig.line.heard).find("ATDTW" + kServiceNumber + "\r"), std::string::npos);
        EXPECT_EQ(rig.modem.dialledNumber(), kServiceNumber);
    }
}

TEST(PageMessage, TapChecksumIsThreeNibblesOverZero) {
    // 0x3A7 is sent as 0x33, 0x3A, 0x37.
    EXPECT_EQ(TapChecksum(0x3A7), "3:7");
    EXPECT_EQ(TapChecksum(0x17B), "17;");
    EXPECT_EQ(TapChecksum(0x1000), "000");  // bits above 11 are not sent
}

TEST(PageMessage, UcpLengthCountsFromTheTransactionToTheChecksum) {
    EXPECT_EQ(UcpLength("12345", kText), 62);
    const std::string frame = UcpFrame("12345", kText);
    // STX, then the counted characters, then ETX and CR.
    EXPECT_EQ(frame.size() - 3, 62u);
    EXPECT_EQ(frame.substr(1, 9), "01/00062/");
    // With an empty recipient and text, 27 characters remain; the extra 35 above come from the
    // recipient and the text.
    EXPECT_EQ(UcpLength("", ""), 27);
}

// A centre that checks the length field refuses a frame that overstates it, so the
// length the PC sends is the one a centre accepts.
TEST(MessageCentreTest, UcpCentreRefusesAWrongLengthField) {
    std::string frame = UcpFrame(kRecipient, kText);
    std::string wrong = frame;
    // The five length digits follow STX and "01/", at index 4.
    wrong.replace(4, 5, "00080");
    // The checksum is mended so that only the length is at fault.
    const std::size_t cs = wrong.rfind('/') + 1;
    unsigned sum = 0;
    for (std::size_t i = 1; i < cs; ++i) sum += static_cast<unsigned char>(wrong[i]);
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", sum % 256);
    wrong.replace(cs, 2, hex);

    // The true frame is accepted and the one with a wrong length is refused.
    for (const auto& [sent, accepted] : {std::pair{frame, true}, std::pair{wrong, false}}) {
        MessageCentre centre({Protocol::Ucp});
        centre.lineChanged(LineState{9600, true, true, false}, Micros(0));
        centre.receive(bytes(sent), Micros(0));
        // Taking output 10 s on collects the centre's whole answer; an accepted frame's answer
        // contains "/A/".
        const std::string answer = textOf(centre.takeOutput(Micros(10'000'000)));
        EXPECT_EQ(centre.accepted().size(), accepted ? 1u : 0u) << sent;
        EXPECT_EQ(answer.find("/A/") != std::string::npos, accepted) << answer;
    }
}

// --- failures ---------------------------------------------------------------------------

TEST(PageAlarm, ARefusedMessageFails) {
    for (const Protocol protocol : {Protocol::Ascii, Protocol::Tap, Protocol::Ucp}) {
        SCOPED_TRACE(static_cast<int>(protocol));
        CentreRig rig(protocol, true);
        // A refusal is reported as NoGood, and the centre stores nothing.
        EXPECT_EQ(rig.pc.page(serviceFor(protocol)), CommResult::NoGood);
        EXPECT_TRUE(rig.centre.accepted().empty());
        EXPECT_FALSE(rig.centre.heard().empty());  // it was asked
    }
}

TEST(PageAlarm, ACallThatDoesNotConnectSendsNothing) {
    const struct {
        const char* name;
        HayesModem::DialResult dial;
        std::string told;
    } cases[] = {
        {"busy", HayesModem::DialResult::Busy, "BUSY"},
        {"no carrier", HayesModem::DialResult::NoCarrier, "NO CARRIER"},
        {"no dial tone", HayesModem::DialResult::NoDialtone, "NO DIALTONE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CentreRig rig(Protocol::Tap, false, c.dial);
        // Each dial failure gives CallFailed and shows the modem's result word to the user, and
        // the centre hears nothing.
        EXPECT_EQ(rig.pc.page(MessageService::Tap), CommResult::CallFailed);
        EXPECT_EQ(rig.pc.comm.user.messages, std::vector<std::string>{c.told});
        EXPECT_TRUE(rig.centre.heard().empty());
        // The status line still shows the last step reached, the call.
        EXPECT_EQ(rig.pc.comm.view.item(kItemPackets), "Calling service " + kServiceNumber);
    }
}

TEST(PageAlarm, AModemThatCannotBeInitialisedIsNotDialled) {
    // With no scripted replies the modem answers nothing, so initialisation fails and dialling is
    // never tried.
    ScriptedDevice deadModem;  // answers nothing
    PagingComm pc(deadModem);
    EXPECT_EQ(pc.page(MessageService::Ascii), CommResult::ModemNotInitialised);
    EXPECT_EQ(pc.comm.user.messages, std::vector<std::string>{kNotInitialised});
    EXPECT_EQ(textOf(deadModem.received).find("ATD"), std::string::npos);
}

// --- the acknowledgement ------------------------------------------------------------------

// A modem that connects at once, and a service that answers the text with `answer`.
ScriptedDevice& answeringService(ScriptedDevice& modem, const std::string& answer) {
    // Each reply is given only when its exact bytes arrive; the answer to the text comes 200 ms
    // later.
    modem.on(bytes("TUS5Y8W4=4\r"), bytes("\r\nOK\r\n"));
    modem.on(bytes("ATDTW" + kServiceNumber + "\r"), bytes("\r\nCONNECT 9600\r\n"));
    modem.on(bytes(kText + "\r"), bytes(answer), Millis(200));
    return modem;
}

TEST(PageAlarm, AsciiAcknowledgementMustNotOpenTheLine) {
    const struct {
        const char* name;
        std::string answer;
        CommResult expected;
    } cases[] = {
        {"message sent on the second line", "ID\rMESSAGE SENT\r", CommResult::Ok},
        {"on the third line", "A\rB\r SS\r", CommResult::Ok},
        {"lower case", "\nmessage sent\r", CommResult::Ok},
        {"SS at the start", "SS\r", CommResult::NoGood},
        {"only on the fourth line", "A\rB\rC\rMESSAGE SENT\r", CommResult::NoGood},
        {"silence", "", CommResult::NoGood},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice modem;
        PagingComm pc(answeringService(modem, c.answer));
        EXPECT_EQ(pc.page(MessageService::Ascii), c.expected);
    }
}

TEST(PageAlarm, StatusLineShowsTheStepsAndTheAnswer) {
    CentreRig rig(Protocol::Tap);
    ASSERT_EQ(rig.pc.page(MessageService::Tap), CommResult::Ok);
    // The status line ends with the centre's last answer, its trailing control byte included.
    EXPECT_EQ(rig.pc.comm.view.item(kItemPackets), "211 MESSAGE ACCEPTED\x06");
}

// --- the message text and the retry period -----------------------------------------------

TEST(AlarmPageText, NamesTheUnitTheChannelAndItsValue) {
    Logger unit;
    unit.projectName = "P";
    unit.unitPhone = "9";
    test::AddChannels(unit, {1, 1});
    unit.at(1).name = "N";
    unit.at(1).currentCode = static_cast<ReadingCode>(1010);  // 1.0 degrees

    unit.lastAlarmChannel = 2;  // channel 1
    // The value as the program shows it everywhere: right-aligned in five places.
    EXPECT_EQ(AlarmPageText(unit), "Alarm P(9)N   1.0");
    unit.lastAlarmChannel = 5;  // no such channel
    // A channel number past the channels gives the signals-lost text, trailing space included.
    EXPECT_EQ(AlarmPageText(unit), "Alarm P(9)All signals lost ");
}

TEST(AlarmSendPeriod, DoublesBelowAnHourThenStaysAtAnHour) {
    std::vector<int> periods;
    for (int p = 2, i = 0; i < 7; ++i) periods.push_back(p = NextAlarmSendPeriod(p));
    // Doubles while below 60, so 32 overshoots to 64; from then on the period is 60.
    EXPECT_EQ(periods, (std::vector<int>{4, 8, 16, 32, 64, 60, 60}));
}

TEST(AlarmSendPeriod, DueAtTheMinutesThePeriodDivides) {
    // Period 0 is due at any minute, and period 4 at minutes divisible by 4, such as 36 but not
    // 37.
    EXPECT_TRUE(AlarmSendDue(0, 37));
    EXPECT_TRUE(AlarmSendDue(4, 36));
    EXPECT_FALSE(AlarmSendDue(4, 37));
    for (const int period : {60, 64}) {
        int due = 0;
        // Periods of 60 and over are due once an hour, at minute 0.
        for (int minute = 0; minute < 60; ++minute) due += AlarmSendDue(period, minute) ? 1 : 0;
        EXPECT_EQ(due, 1) << period;
        EXPECT_TRUE(AlarmSendDue(period, 0));
    }
}

TEST(AlarmSendPeriod, CountdownTitle) {
    EXPECT_EQ(AlarmSendCountdownTitle(0, 17), "Alarm will be sent soon...");
    // The next multiple of 8 after minute 17 is 24, 7 minutes away; period 0 means the alarm is
    // due now.
    EXPECT_EQ(AlarmSendCountdownTitle(8, 17), "Alarm will be sent in < 7 min");
    EXPECT_EQ(AlarmSendCountdownTitle(60, 0), "Alarm will be sent in < 60 min");
}

TEST(MessageService, OnlyAsciiTapAndUcpPage) {
    EXPECT_EQ(MessageServiceOf(4), MessageService::Ascii);
    EXPECT_EQ(MessageServiceOf(5), MessageService::Tap);
    EXPECT_EQ(MessageServiceOf(6), MessageService::Ucp);
    // Only codes 4, 5 and 6 map to a paging service; codes on either side give nothing.
    for (const int none : {0, 3, 7}) EXPECT_EQ(MessageServiceOf(none), std::nullopt) << none;
}

TEST(ServiceProviders, GroupedByProtocolWithExampleNumbers) {
    const auto providers = ServiceProviders();
    ASSERT_FALSE(providers.empty());
    // Providers must be sorted by service so that each protocol's entries sit together.
    for (std::size_t i = 1; i < providers.size(); ++i)
        EXPECT_LE(static_cast<int>(providers[i - 1].service),
                  static_cast<int>(providers[i].service));
    // Every listed number must begin with four zeros.
    for (const ServiceProvider& p : providers) EXPECT_EQ(p.number.substr(0, 4), "0000") << p.name;
}

}  // namespace
}  // namespace vantor
