// Unattended monitoring in the window: a collection unit calling in with an alarm
// through the PC's modem (a message centre on the same line), the PC's scheduled
// readings, closing while automatic reading runs, and the set-up behind the password.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AlarmListDialog.h"
#include "app/AppCommands.h"
#include "app/AppStation.h"
#include "app/EmulatedPortOpener.h"
#include "app/HeartbeatTimer.h"
#include "base/MemoryStore.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "emulators/CollectionUnit.h"
#include "emulators/HayesModem.h"
#include "emulators/MessageCentre.h"
#include "gui/EventLoopWait.h"
#include "gui/GuiFixture.h"
#include "gui/ModemLine.h"
#include "mail/SmtpServer.h"
#include "model/Alarm.h"
#include "model/Logdata.h"
#include "monitoring/AlarmRoute.h"
#include "monitoring/AutomaticReadingSetup.h"
#include "monitoring/station/AlarmEventHandler.h"
#include "platform/WatchdogLink.h"
#include "sensors/SensorContext.h"
#include "setup/AutomaticReadingDialog.h"
#include "shell/AccessPassword.h"
#include "shell/Settings.h"

namespace vantor::test {
namespace {

using namespace std::chrono_literals;

constexpr int kCode = 1234;
constexpr int kCuPort = 2;
constexpr int kModemPort = 4;
constexpr const char* kModemLine = "test-modem-line";
constexpr int kAlarmChannel = 2;

// Answers every password request with Cancel, counting them.
class CancelledPrompt final : public PasswordPrompt {
public:
    explicit CancelledPrompt(int& asked) : asked_(asked) {}
    std::optional<PasswordEntry> ask() override {
        ++asked_;
        return std::nullopt;
    }

private:
    int& asked_;
};

class Monitoring : public GuiFixture {
protected:
    Monitoring() {
        app.settings.recorderTypes = unitTypeSet({UnitType::CollectionUnit});
        app.settings.dataDirectory = dir.path().toStdString();
        app.settings.cuPort = kCuPort;
        app.settings.comDevices[kCuPort - 1] = kEmulatedCuDevice;
        // No desktop is asked to show anything.
        frame->notifyAlarm = [this](const Alarm& alarm) { notified.push_back(alarm.kind); };
    }

    std::vector<std::filesystem::path> savedRecordings() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path().toStdString()))
            if (entry.path().extension() == ".vtd") found.push_back(entry.path());
        return found;
    }

    // One heartbeat tick at `t`, then its idle work.
    void tickAt(Time t) {
        clock.set(t);
        frame->heartbeat()->OnTimer();
        ASSERT_TRUE(waitFor([this] { return !frame->heartbeat()->idlePending(); }));
    }

    std::vector<int> notified;
};

// The unit's call is answered, the unit read into a new recording that is saved and
// shown, the event logged in the "Alarms" window and "vt.ala", and the waiting alarm
// paged through the centre and mailed to the duty address at the next minute.
TEST_F(Monitoring, AUnitsAlarmCallIsReadLoggedPagedAndMailed) {
    const auto python = PythonWithAiosmtpd();
    if (!python) GTEST_SKIP() << "python3-aiosmtpd is not installed: no local mail server";
    const std::filesystem::path mailDir = std::filesystem::path(dir.path().toStdString()) / "mail";
    std::filesystem::create_directory(mailDir);
    SmtpServer mail(*python, mailDir);
    ASSERT_TRUE(mail.ready());
    app.settings.mailEnabled = 1;
    app.settings.mailServer = "127.0.0.1";
    app.settings.mailPort = mail.port();
    app.settings.mailFrom = "station@example.org";
    app.settings.mailTo = "cold-store@example.org";
    app.settings.modemPort = kModemPort;
    app.settings.comDevices[kModemPort - 1] = kModemLine;
    app.settings.autoReadEnabled = kAutoReadUnitsCall;
    app.settings.messageService = 4;  // ASCII
    app.settings.smsServiceNumber = kCentreNumber;
    app.settings.alarmNumber = "0777123";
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
    ASSERT_NE(app.station().mailRoute(), nullptr);

    StartMonitoring(app, *frame);
    ASSERT_TRUE(waitFor([this] { return app.documents().size() == 1 && !app.readingInProgress; }))
        << "the unit's call was not read";
    ASSERT_NE(frame->alarmsWindow(), nullptr);

    Logdata& doc = *app.documents().front();
    EXPECT_EQ(doc.unit.serialNumber, static_cast<std::uint32_t>(kCode));
    EXPECT_EQ(doc.recordCount, 300);
    EXPECT_EQ(savedRecordings().size(), 1u) << "the automatic reading is saved";
    EXPECT_EQ(frame->frames().size(), 1u);

    ASSERT_EQ(app.alarmLog.size(), 1u);
    const Alarm& logged = app.alarmLog.at(0);
    EXPECT_EQ(logged.serialNumber, static_cast<std::uint32_t>(kCode));
    EXPECT_EQ(logged.kind, kAlarmKindAlarm);
    EXPECT_EQ(logged.fileName, AlarmEventHandler::AlarmFileName(doc.title));
    EXPECT_EQ(frame->alarmsWindow()->model()->rowCount(), 1);
    EXPECT_EQ(notified, std::vector<int>{kAlarmKindAlarm});
    AppAlarmList saved;
    saved.LoadFromFile(app.appDirectory());
    EXPECT_EQ(saved.size(), 1u) << "the event is in vt.ala at once";

    // The alarm waits for the document's alarm pass (through the station's hooks) at
    // the next minute, which pages it through the centre on the same line.
    ASSERT_EQ(doc.unit.alarmToSend, 1);
    EXPECT_EQ(doc.alarmHooks, &app.station().alarmHooks());
    const Time minute = clock.now() - clock.now() % 60;
    tickAt(minute + 55);
    tickAt(minute + 65);
    EXPECT_TRUE(waitFor([&] { return doc.unit.alarmToSend == 0; }, 60s))
        << "the page did not reach the centre";
    ASSERT_EQ(mail.messages().size(), 1u) << "the alarm was not mailed";
    const QJsonObject sent = mail.messages().front();
    EXPECT_EQ(sent["rcpt_tos"].toArray().first().toString(),
              QStringLiteral("cold-store@example.org"));
    EXPECT_NE(sent["body"].toString().toStdString().find(logged.fileName), std::string::npos)
        << sent["body"].toString().toStdString();
}

// With the PC reading on a schedule, the due second marks the units and the idle
// work reads each one by a "Timer : " event.
TEST_F(Monitoring, AScheduledReadingAtItsDueSecondIsATimerEventWithAReading) {
    app.settings.autoReadEnabled = kAutoReadPcReads;
    app.settings.autoReadHours = 1;
    const Time due = clock.now() + 30;
    app.settings.nextAutoReadTime = due;
    app.units.Update(kCode, "Store", "", "", ConnectionKind::Cable, true);

    tickAt(due - 1);
    EXPECT_TRUE(app.documents().empty()) << "nothing before the due second";
    tickAt(due);
    ASSERT_TRUE(waitFor([this] { return app.documents().size() == 1 && !app.readingInProgress; }));

    EXPECT_EQ(app.settings.nextAutoReadTime, due + 3600);
    EXPECT_EQ(app.units.Find(kCode)->timerEvent, 0);
    ASSERT_EQ(app.alarmLog.size(), 1u);
    const Alarm& logged = app.alarmLog.at(0);
    EXPECT_EQ(logged.kind, kAlarmKindTimer);
    EXPECT_EQ(logged.serialNumber, static_cast<std::uint32_t>(kCode));
    EXPECT_EQ(logged.fileName, AlarmEventHandler::AlarmFileName(app.documents().front()->title));
    EXPECT_EQ(savedRecordings().size(), 1u);
    EXPECT_NE(frame->alarmsWindow(), nullptr) << "an event opens the Alarms window";
}

// Waiting alarms go out by e-mail too while the "Mail" settings are on; a change of
// other settings keeps the sender (and what it has delivered so far).
TEST_F(Monitoring, TheMailSettingsAddTheEmailRoute) {
    EXPECT_EQ(app.station().mailRoute(), nullptr);
    app.settings.mailEnabled = 1;
    app.settings.mailServer = "localhost";
    app.settings.mailFrom = "station@example.org";
    app.settings.mailTo = "duty@example.org";
    app.SaveChangedSettings();
    const AlarmRoute* route = app.station().mailRoute();
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->name(), "e-mail");

    app.settings.fileNameType = 3;
    app.SaveChangedSettings();
    EXPECT_EQ(app.station().mailRoute(), route) << "the same route, not a new one";

    app.settings.mailEnabled = 0;
    app.SaveChangedSettings();
    EXPECT_EQ(app.station().mailRoute(), nullptr);
}

// "&Automatic Reading" asks for the password, every time, while automatic reading
// runs; otherwise the set-up opens at once.
TEST_F(Monitoring, TheSetUpIsBehindThePasswordWhileAutomaticReadingRuns) {
    store.writeString("Options", "XYset", "terc3s");  // a password is stored
    const struct {
        int mode;
        int asked;
        int dialogs;
    } cases[] = {{kAutoReadOff, 0, 1}, {kAutoReadUnitsCall, 1, 0}, {kAutoReadPcReads, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        app.settings.autoReadEnabled = c.mode;
        int asked = 0;
        app.setPasswordPrompt(std::make_unique<CancelledPrompt>(asked));
        ModalAnswerer cancel([](QWidget* w) { w->close(); });
        RunAutomaticReadingCommand(*frame);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(cancel.answered, c.dialogs);
        EXPECT_EQ(app.settings.autoReadEnabled, c.mode) << "nothing changed";
    }
}

// The password that guards stopping automatic reading is set from the Setup menu.
TEST_F(Monitoring, SetPasswordIsOfferedInTheSetupMenu) {
    int asked = 0;
    app.setPasswordPrompt(std::make_unique<CancelledPrompt>(asked));
    QAction* setPassword = nullptr;
    for (QAction* a : frame->findChildren<QAction*>())
        if (a->text() == QStringLiteral("Set &Password...")) setPassword = a;
    ASSERT_NE(setPassword, nullptr);
    setPassword->trigger();
    EXPECT_EQ(asked, 1);
}

// The set-up's repeat goes down to 0 hours only in the program's test operational mode.
TEST_F(Monitoring, TheSetUpsShortestRepeatFollowsTheOperationalMode) {
    const struct {
        int testMode;
        int minimum;
    } cases[] = {{0, 1}, {1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.testMode);
        sensorContext().testMode = c.testMode;
        int minimum = -1;
        ModalAnswerer look([&](QWidget* w) {
            if (auto* dialog = qobject_cast<AutomaticReadingDialog*>(w))
                minimum = dialog->repeatBar()->minimum();
            w->close();
        });
        RunAutomaticReadingCommand(*frame);
        sensorContext().reset();
        EXPECT_EQ(look.answered, 1);
        EXPECT_EQ(minimum, c.minimum);
    }
}

// Closing asks while automatic reading runs; a close that goes ahead tells the
// watchdog to stop watching.
TEST(MonitoringClose, TheQuestionDecidesAndTheWatchdogIsToldToStop) {
    const struct {
        const char* name;
        int mode;
        bool answer;
        bool closed;
        bool asked;
        bool watchdogAfter;
    } cases[] = {
        {"no automatic reading", kAutoReadOff, false, true, false, true},
        {"automatic reading, No", kAutoReadUnitsCall, false, false, true, true},
        {"automatic reading, Yes", kAutoReadUnitsCall, true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        MemoryStore store;
        RecordingUser user(c.answer);
        FixedClock clock(1'700'000'000);
        CMonitorApp app(store, dir.path().toStdString(), user, clock);
        app.LoadState();
        app.setWatchdogLink(std::make_unique<WatchdogLink>(
            user, "/nonexistent/vantor", dir.filePath(QStringLiteral("w.sock")).toStdString()));
        app.watchdog().EnableWatchdog();
        CMainFrame frame(app);
        frame.show();
        app.settings.autoReadEnabled = c.mode;

        EXPECT_EQ(frame.close(), c.closed);
        EXPECT_EQ(frame.isVisible(), !c.closed);
        const std::vector<std::string> asked =
            c.asked ? std::vector<std::string>{loadString(str::StopAutomaticOrLive)}
                    : std::vector<std::string>{};
        EXPECT_EQ(user.questions, asked);
        EXPECT_EQ(app.watchdog().watchdogEnabled(), c.watchdogAfter);
        EXPECT_EQ(app.settings.watchdog, c.watchdogAfter ? 1 : 0);
    }
}

}  // namespace
}  // namespace vantor::test
