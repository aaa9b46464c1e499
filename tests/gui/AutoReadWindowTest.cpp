// "Vantor AutoRead" on a simulated modem line: a unit's alarm call reaches the
// station's alarm handling through the window's poll, and Cancel closes the window
// only when the watcher agrees.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <string_view>

#include "app/AutoReadWindow.h"
#include "base/Clock.h"
#include "comms/ScriptedDevice.h"
#include "comms/TestComm.h"
#include "model/Alarm.h"
#include "model/RecordingAlarmHooks.h"

namespace vantor::test {
namespace {

constexpr Time kNow = 1'700'000'000;
constexpr int kModemPort = 3;

Bytes text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// Channel 5 of unit 0x1234 in alarm, framed as the unit sends it ("q" "q", 32 bytes).
Bytes alarmCall() {
    Bytes packet = {'q', 'q', '9', '9', '9', '9', '9', 0x12, 0x34, 0x12, 0x34, 5, 5};
    packet.resize(2 + 32, 0x00);
    return packet;
}

TEST(AutoReadWindowOnAModem, AnAlarmCallBecomesAnEventAndCancelNeedsTheUsersYes) {
    ScriptedDevice modem;
    modem.on(text("TUS5Y8W4=4\r"), text("\r\nOK\r\n"));
    modem.on(text("ATS0=2\r"), text("\r\nOK\r\n"));
    TestComm comm(modem);
    comm.settings.modemPort = kModemPort;
    Logger unit;
    unit.connection = ConnectionKind::Modem;
    unit.baudRate = 9600;
    unit.serialNumber = 0x1234;
    FixedClock clock{kNow};
    ScriptedUser user({false, true});
    RecordingAlarmHooks alarms;

    AutoReadWindow window(comm.ports, comm.settings, user, clock, unit, alarms);
    bool switchedOff = false;
    window.watcher().accessAllowed = [] { return true; };
    window.watcher().switchAutomaticReadingOff = [&] { switchedOff = true; };
    int cancelled = 0;
    QObject::connect(&window, &AutoReadWindow::cancelled, [&] { ++cancelled; });
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vantor AutoRead"));

    ASSERT_EQ(window.Open(), CommResult::Ok);
    EXPECT_EQ(window.autoTimer()->interval(), 1300);
    EXPECT_TRUE(window.autoTimer()->isActive());
    EXPECT_EQ(window.pollTimer()->interval(), 1500);
    EXPECT_TRUE(window.pollTimer()->isActive());

    modem.sendAt(comm.now(), alarmCall());
    window.watcher().session().Delay(200);
    EXPECT_EQ(window.OnPollTimer(), 1);
    ASSERT_EQ(alarms.events.size(), 1u);
    EXPECT_EQ(alarms.events[0]->kind, kAlarmKindAlarm);
    EXPECT_EQ(alarms.events[0]->channel, 5);
    EXPECT_EQ(alarms.events[0]->serialNumber, 0x1234u);
    EXPECT_EQ(alarms.events[0]->portNumber, kModemPort);
    EXPECT_EQ(alarms.events[0]->raisedTime, kNow);

    window.cancelButton()->click();  // "No"
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(switchedOff);
    EXPECT_EQ(cancelled, 0);
    window.cancelButton()->click();  // "Yes"
    EXPECT_EQ(user.questions.size(), 2u);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(switchedOff);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(window.pollTimer()->isActive());
    EXPECT_EQ(window.watcher().session().link(), nullptr) << "the port is closed";
}

}  // namespace
}  // namespace vantor::test
