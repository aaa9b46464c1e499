// The automatic-modem window's link on the simulated line: a scripted modem that
// answers the initialisation, and alarm calls written into the line by the tests.

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/LocalTime.h"
#include "comms/ByteRuns.h"
#include "comms/ScriptedDevice.h"
#include "comms/TestComm.h"
#include "comms/cu/AutoCallWatcher.h"
#include "model/Alarm.h"
#include "model/RecordingAlarmHooks.h"

namespace vantor {
namespace {

using test::Bytes;
using test::countOf;
using test::join;
using test::ScriptedDevice;
using test::TestComm;

// The port the settings give for modem links; alarms raised from a call carry it, and opening a
// modem unit is expected to open only this port.
constexpr int kModemPort = 3;
// A fixed poll time, so each alarm's raised time can be compared exactly.
constexpr Time kNow = 1'700'000'000;

// Modem commands, replies and calls are all built as bytes through this, matching what the
// scripted line records.
Bytes text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// Tests count how often this command appears on the line to tell how many times the modem was set
// up.
const Bytes kAnswerMode = text("ATS0=2\r");

// An alarm call as the unit sends it, before the padding of its framing: the two
// letters, five "9", the CU code twice and the kind twice.
Bytes call(char letter, int code, int kind) {
    const auto hi = static_cast<std::uint8_t>(code >> 8);
    const auto lo = static_cast<std::uint8_t>(code & 0xFF);
    const auto k = static_cast<std::uint8_t>(kind);
    // Byte layout: 0 and 1 the letter, 2 to 6 the nines, 7 and 8 the code, 9 and 10 its copy, 11
    // and 12 the kind, 13 bytes in all. The code goes high byte first, so 0xA1B2 gives 0xA1 then
    // 0xB2, and kinds above 255 would be cut to one byte.
    return {static_cast<std::uint8_t>(letter),
            static_cast<std::uint8_t>(letter),
            '9',
            '9',
            '9',
            '9',
            '9',
            hi,
            lo,
            hi,
            lo,
            k,
            k};
}

// Padded to the length the framing reads ("q" "q" 32 bytes, "Q" "Q" 14).
Bytes framed(Bytes packet) {
    // Only the first byte is checked, so any letter but 'q' gets the short body. The 13-byte call
    // grows to 34 bytes for 'q' (21 zero bytes added) and to 16 for 'Q' (3 added).
    packet.resize(packet[0] == 'q' ? 2 + 32 : 2 + 14, 0x00);
    return packet;
}

// The local time of the start of the hour at or before `t`.
Time startOfHour(Time t) {
    const std::tm at = localCalendar(t);
    // The minutes and seconds of the local breakdown are taken off, so 10:37:15 gives 10:00:00 of
    // the same day.
    return t - at.tm_min * 60 - at.tm_sec;
}

class AutoCall : public ::testing::Test {
protected:
    // The scripted modem replies OK to the two commands the watcher sends while opening. Every
    // test that opens a modem window relies on these replies.
    AutoCall() {
        modem.on(text("TUS5Y8W4=4\r"), text("\r\nOK\r\n"));
        modem.on(kAnswerMode, text("\r\nOK\r\n"));
        comm.settings.modemPort = kModemPort;
    }

    // A unit that calls through its modem.
    struct ModemUnit : Logger {
        // Serial 0x1234 differs from the code 0xA1B2 that the calls carry, so the alarm test can
        // show that an alarm takes the call's code and not the unit's serial.
        ModemUnit() {
            connection = ConnectionKind::Modem;
            baudRate = 9600;
            serialNumber = 0x1234;
        }
    };

    // The unit sends `bytes` now; the PC looks a little later.
    int deliver(const Bytes& bytes) {
        // The bytes are queued at the simulated present, and the 200 delay lets them arrive before
        // the poll. The poll's return is the number of alarms raised, which tests compare with 0
        // or 1.
        modem.sendAt(comm.now(), bytes);
        watcher.session().Delay(200);
        return watcher.OnPollTimer(kNow);
    }

    // Members are built in declaration order: the modem before comm, which is given it, and comm
    // and alarms before watcher, which takes comm.context and alarms. Reordering them would hand
    // the watcher unbuilt objects.
    ScriptedDevice modem;
    TestComm comm{modem};
    ModemUnit unit;
    test::RecordingAlarmHooks alarms;
    AutoCallWatcher watcher{comm.context, unit, alarms};
};

struct CallCase {
    const char* name;
    // Lets the test framework print a case by its name.
    friend std::ostream& operator<<(std::ostream& os, const CallCase& c) { return os << c.name; }
    Bytes packet;
    // Empty means the watcher must raise no alarm for this packet; channel is then unused.
    std::optional<int> alarmKind;  // nothing: ignored
    int channel = 0;
};

// Flips the lowest bit of one byte and keeps the length. A '9' at index 2 becomes '8', and index 9
// turns the high code copy 0xA1 into 0xA0 so it no longer matches index 7.
Bytes spoiled(Bytes packet, std::size_t at) {
    packet[at] ^= 0x01;
    return packet;
}

class AlarmCalls : public AutoCall, public ::testing::WithParamInterface<CallCase> {};

TEST_P(AlarmCalls, BecomeAlarmsOfTheCallingUnitOrAreIgnored) {
    const CallCase& c = GetParam();
    // The window must be open before any delivery is polled.
    ASSERT_EQ(watcher.OpenAutoWindow(), CommResult::Ok);

    // The packet is padded to its framing length before delivery, as the unit sends it.
    EXPECT_EQ(deliver(framed(c.packet)), c.alarmKind ? 1 : 0);
    ASSERT_EQ(alarms.events.size(), c.alarmKind ? 1u : 0u);
    if (!c.alarmKind) return;
    const Alarm& alarm = *alarms.events.front();
    EXPECT_EQ(alarm.kind, *c.alarmKind);
    EXPECT_EQ(alarm.channel, c.channel);
    EXPECT_EQ(alarm.serialNumber, 0xA1B2u) << "the code the call carries";
    EXPECT_EQ(alarm.portNumber, kModemPort);
    EXPECT_EQ(alarm.raisedTime, kNow);
    // Alarms raised from calls are not tied to any document.
    EXPECT_EQ(alarm.document, nullptr);
}

// Kinds 5, 31 and 250 are channel alarms whose channel is the kind. Kinds 251 to 255 each map to
// their own alarm kind on channel 255, and 252 maps to str::InternalSensorSettings. The spoiled
// rows break index 2 or 6 (a nine), 9 or 8 (one code byte against its pair) and 12 (the kind
// copy). The last argument names each instantiation after its row.
INSTANTIATE_TEST_SUITE_P(
    Packets, AlarmCalls,
    ::testing::Values(
        CallCase{"ChannelAlarm", call('q', 0xA1B2, 5), kAlarmKindAlarm, 5},
        CallCase{"ChannelAlarmOldFraming", call('Q', 0xA1B2, 31), kAlarmKindAlarm, 31},
        CallCase{"Kind250IsAChannel", call('q', 0xA1B2, 250), kAlarmKindAlarm, 250},
        CallCase{"Timer", call('q', 0xA1B2, 251), kAlarmKindTimer, 255},
        CallCase{"Kind252", call('q', 0xA1B2, 252), str::InternalSensorSettings, 255},
        CallCase{"RepeaterLost", call('Q', 0xA1B2, 253), kAlarmKindRepeaterLost, 255},
        CallCase{"AllSignalsLost", call('q', 0xA1B2, 254), kAlarmKindAllSignalsLost, 255},
        CallCase{"Test", call('q', 0xA1B2, 255), kAlarmKindTest, 255},
        CallCase{"FirstNineMissing", spoiled(call('q', 0xA1B2, 5), 2), std::nullopt},
        CallCase{"LastNineMissing", spoiled(call('q', 0xA1B2, 5), 6), std::nullopt},
        CallCase{"CodeHighCopiesDiffer", spoiled(call('q', 0xA1B2, 5), 9), std::nullopt},
        CallCase{"CodeLowCopiesDiffer", spoiled(call('q', 0xA1B2, 5), 8), std::nullopt},
        CallCase{"KindCopiesDiffer", spoiled(call('q', 0xA1B2, 254), 12), std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AutoCall, APacketTooShortForACallIsIgnored) {
    const Bytes whole = call('q', 0xA1B2, 5);
    // OnAlarmCall takes the unframed call as a string: 12 bytes are refused and the full 13 are
    // accepted. Only the accepted call reaches the hooks, as the one recorded entry.
    EXPECT_FALSE(watcher.OnAlarmCall(std::string(whole.begin(), whole.end() - 1), kNow));
    EXPECT_TRUE(watcher.OnAlarmCall(std::string(whole.begin(), whole.end()), kNow));
    EXPECT_EQ(alarms.calls, std::vector<std::string>{"event 20167"});
}

TEST_F(AutoCall, OpeningPutsTheModemIntoAnswerMode) {
    ASSERT_EQ(watcher.OpenAutoWindow(), CommResult::Ok);
    // Opening copies the unit's connection into the link kind, opens kModemPort once and sends
    // answer mode once. The title shows the port and the unit's baud rate, so port 3 at 9600 reads
    // "COM3 9600".
    EXPECT_EQ(comm.settings.linkKind, ConnectionKind::Modem) << "the unit's connection";
    EXPECT_EQ(comm.opener.opened, std::vector<int>{kModemPort});
    EXPECT_EQ(countOf(modem.received, kAnswerMode), 1u);
    EXPECT_EQ(comm.view.title(), "Vantor Auto Modem (COM3 9600)");
}

// The modem is set up again by the tick that falls on the start of an hour; every
// tick keeps the port open.
TEST_F(AutoCall, TheModemIsInitialisedAgainOnlyAtTheStartOfTheHour) {
    ASSERT_EQ(watcher.OpenAutoWindow(), CommResult::Ok);
    // The first hour boundary after kNow. The ticks fall one second before it, on it, one second
    // after, one minute after and a full hour later, and only the two exact boundaries set the
    // modem up.
    const Time hour = startOfHour(kNow) + 3600;
    const struct {
        Time at;
        std::size_t inits;
    } ticks[] = {{hour - 1, 0}, {hour, 1}, {hour + 1, 0}, {hour + 60, 0}, {hour + 3600, 1}};
    for (const auto& t : ticks) {
        SCOPED_TRACE(t.at - hour);
        // Cleared on each tick so the count belongs to that tick alone.
        modem.received.clear();
        watcher.OnAutoTimer(t.at);
        EXPECT_EQ(countOf(modem.received, kAnswerMode), t.inits);
    }
    EXPECT_EQ(comm.opener.opened.size(), 1u) << "the open port is reused";
}

TEST_F(AutoCall, OnARadioLinkThereIsNoModemToInitialise) {
    // A separate watcher is built after the change, and it opens cuPort instead of the modem port.
    // Even a tick on the start of an hour sends no answer-mode command.
    unit.connection = ConnectionKind::Radio;
    AutoCallWatcher radio(comm.context, unit, alarms);
    ASSERT_EQ(radio.OpenAutoWindow(), CommResult::Ok);
    radio.OnAutoTimer(startOfHour(kNow));
    EXPECT_EQ(countOf(modem.received, kAnswerMode), 0u);
    EXPECT_EQ(comm.opener.opened, std::vector<int>{comm.settings.cuPort});
}

TEST_F(AutoCall, AfterAFailedOpenTheTimerLeavesThePortAlone) {
    // The open fails with the port in use. The failure is cleared afterwards, so a reopen would
    // now succeed, yet the tick makes no attempt: the opener's count stays at the one from the
    // open and the session has no link.
    comm.settings.automaticMode = 1;
    comm.opener.fail(kModemPort, PortOpenError::Kind::InUse);
    EXPECT_EQ(watcher.OpenAutoWindow(), CommResult::PortUnavailable);
    comm.opener.failures.clear();
    watcher.OnAutoTimer(kNow);
    EXPECT_EQ(comm.opener.opened.size(), 1u);
    EXPECT_EQ(watcher.session().link(), nullptr);
}

TEST_F(AutoCall, ATimerTickReopensAPortThatWasClosed) {
    ASSERT_EQ(watcher.OpenAutoWindow(), CommResult::Ok);
    // The link is dropped by hand. The tick is one second past the hour start, not on the
    // boundary, yet it reopens the port and sets the fresh modem up.
    watcher.session().ClosePort(true);
    modem.received.clear();
    watcher.OnAutoTimer(startOfHour(kNow) + 1);
    EXPECT_NE(watcher.session().link(), nullptr);
    EXPECT_EQ(countOf(modem.received, kAnswerMode), 1u) << "a fresh modem port is set up";
}

// The question is asked in all three cases, including the one where access is refused, so asking
// comes before the access check. Only a yes with access granted closes the link, marks the session
// cancelled and calls switchAutomaticReadingOff once.
TEST_F(AutoCall, CancellingAsksAndChecksAccessBeforeSwitchingOff) {
    const struct {
        const char* name;
        bool yes;
        bool access;
        bool cancelled;
    } cases[] = {{"answered no", false, true, false},
                 {"access refused", true, false, false},
                 {"confirmed", true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own scripted user and context, so recorded questions belong to that
        // case. The ports, settings and view are shared.
        test::ScriptedUser person({c.yes});
        CommContext context(comm.ports, comm.settings, person, comm.view);
        AutoCallWatcher w(context, unit, alarms);
        int switchedOff = 0;
        w.accessAllowed = [&] { return c.access; };
        w.switchAutomaticReadingOff = [&] { ++switchedOff; };
        ASSERT_EQ(w.OpenAutoWindow(), CommResult::Ok);

        EXPECT_EQ(w.CancelAuto(), c.cancelled);
        EXPECT_EQ(person.questions,
                  std::vector<std::string>{
                      "Program is set for automatic reading. Do you really want to cancel?"});
        EXPECT_EQ(switchedOff, c.cancelled ? 1 : 0);
        EXPECT_EQ(w.session().link() == nullptr, c.cancelled);
        EXPECT_EQ(w.session().cancelled(), c.cancelled);
        // Closes any link left open so the next case starts on the shared ports with none held.
        w.session().ClosePort(true);
    }
}

}  // namespace
}  // namespace vantor
