// "Vantor AutoRead" as the program shows it for the connection on which units call in
// through the PC's modem: the unit's alarm call becomes an event, and Cancel closes
// the window and switches automatic reading off only on the user's Yes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppStation.h"
#include "app/AutoReadWindow.h"
#include "app/CMainFrame.h"
#include "app/CMonitorApp.h"
#include "app/EmulatedPortOpener.h"
#include "base/Clock.h"
#include "base/MemoryStore.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "gui/EventLoopWait.h"
#include "gui/ModemLine.h"
#include "model/Alarm.h"
#include "monitoring/AutomaticReadingSetup.h"
#include "monitoring/station/AutomaticReading.h"

namespace vantor::test {
namespace {

using namespace std::chrono_literals;

// Runs the whole program (CMonitorApp over an in-memory store with a recording user, plus its main
// frame) with one modem-connected collection unit and automatic reading set to the units-call
// mode. The modem's COM device is replaced by an emulated ModemLine whose unit places a single
// alarm call. After monitoring starts, the test waits for the modem slot's window and for the call
// to appear in alarmLog. It then clicks Cancel twice: a No leaves everything running, while a Yes
// switches automatic reading off, saves that setting, closes the slots and deletes the window. A
// QPointer lets the test observe the deletion.
constexpr int kCode = 1234;
constexpr int kModemPort = 4;
constexpr const char* kModemLine = "test-modem-line";
constexpr int kAlarmChannel = 3;

TEST(AutoReadWindowInTheProgram, AnAlarmCallBecomesAnEventAndCancelNeedsTheUsersYes) {
    QTemporaryDir dir;
    MemoryStore store;
    RecordingUser user;
    FixedClock clock{1'700'000'000};
    CMonitorApp app(store, dir.path().toStdString(), user, clock);
    app.LoadState();
    CMainFrame frame(app);
    // A no-op here; the test reads the resulting event from app.alarmLog instead.
    frame.notifyAlarm = [](const Alarm&) {};
    frame.show();
    app.settings.dataDirectory = dir.path().toStdString();
    app.settings.recorderTypes = unitTypeSet({UnitType::CollectionUnit});
    app.settings.modemPort = kModemPort;
    // comDevices is indexed from zero, so modem port 4 names its line at index 3.
    app.settings.comDevices[kModemPort - 1] = kModemLine;
    app.settings.autoReadEnabled = kAutoReadUnitsCall;
    app.units.Update(kCode, "Store", "", "", ConnectionKind::Modem, true);
    app.portOpener().addStandIn(
        kModemLine,
        [](Time now) {
            CuConfig unit = EmulatedPortOpener::EmulatedUnitConfig(now);
            unit.alarmCalls = {{1500ms, kAlarmChannel}};
            return std::make_unique<ModemLine>(unit);
        },
        true);
    app.SaveChangedSettings();

    StartMonitoring(app, frame);
    ASSERT_TRUE(waitFor([&] { return app.station().reading().AnySlotInUse(); }, 30s));
    const QPointer<AutoReadWindow> window = app.station().slotWindow(AutomaticReading::kModemSlot);
    ASSERT_NE(window, nullptr) << "the modem's connection shows its window";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vantor AutoRead"));

    // Waiting until readingInProgress also clears ensures the event's fields are read only after
    // the call has been handled.
    ASSERT_TRUE(waitFor([&] { return app.alarmLog.size() == 1 && !app.readingInProgress; }))
        << "the unit's call was not handled";
    const Alarm& event = app.alarmLog.at(0);
    EXPECT_EQ(event.kind, kAlarmKindAlarm);
    // The serial number is the code the unit was registered under, and the port is the modem port
    // configured above.
    EXPECT_EQ(event.serialNumber, static_cast<std::uint32_t>(kCode));
    EXPECT_EQ(event.portNumber, kModemPort);

    const std::string question = loadString(str::CancelAutomaticReading);
    // Only the questions from Cancel are counted. Until setAnswer(true), the recording user gives
    // the No that the next click's comment marks.
    user.questions.clear();
    window->cancelButton()->click();  // "No"
    EXPECT_EQ(user.questions, std::vector<std::string>{question});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(app.settings.autoReadEnabled, kAutoReadUnitsCall);
    EXPECT_TRUE(app.station().reading().AnySlotInUse());

    user.setAnswer(true);
    window->cancelButton()->click();  // "Yes"
    EXPECT_EQ(user.questions, (std::vector<std::string>{question, question}));
    EXPECT_EQ(app.settings.autoReadEnabled, 0);
    EXPECT_EQ(store.readInt("AutoRead", "enabled"), 0) << "the switch is saved";
    EXPECT_FALSE(app.station().reading().AnySlotInUse()) << "the connections are closed";
    EXPECT_EQ(app.station().slotWindow(AutomaticReading::kModemSlot), nullptr);
    // The click came from outside an event loop: what it left to delete goes now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A QPointer becomes null once the object it points to is deleted.
    EXPECT_EQ(window, nullptr) << "the window goes with its slot";
}

}  // namespace
}  // namespace vantor::test
