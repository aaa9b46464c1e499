// vantor-cli live and monitor publishing to an MQTT broker that each test starts on a
// free port of 127.0.0.1; the live values come from the collection-unit stand-in
// behind a real pseudo-terminal, and what the broker keeps is read with mosquitto_sub.

#include <signal.h>

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/User.h"
#include "cli/CliHarness.h"
#include "cli/DeviceStandIns.h"
#include "model/Logger.h"
#include "model/SetupFile.h"
#include "mqtt/TestBroker.h"
#include "sensors/SensorGroup.h"

namespace vantor::test {
namespace {

using Retained = TestBroker::Retained;

// The stand-in hears the chiller (channel 0, 12.2 degrees) and nothing of the door.
const QStringList kChillerHeard = {"--transmitter", "20.11.01:1:122", "--report-period-ms", "250"};

class MqttCli : public CliTest<std::string> {
protected:
    void SetUp() override {
        CliTest::SetUp();
        if (!TestBroker::installed()) GTEST_SKIP() << "mosquitto is not installed";
        ASSERT_TRUE(QDir().mkpath(appDir_));
        ASSERT_TRUE(broker_.start()) << broker_.log().toStdString();
    }

    // A live set-up every second: the chiller on channel 0, the door on channel 1.
    QString liveSetup() {
        Logger unit;
        unit.unitType = UnitType::CollectionUnit;
        unit.interval = 1;
        SensorGroup list;
        for (const auto& [c, channel, name] :
             {std::tuple{1, 0, "Chiller"}, std::tuple{4, 1, "Door"}}) {
            auto s = std::make_unique<Sensor>();
            s->serialNumber =
                Sensor::PackSerial(20, 11, c, storedNumber(SensorType::InternalMinus40));
            s->type = SensorType::InternalMinus40;
            s->channelNumber = channel;
            s->name = name;
            list.Add(std::move(s));
        }
        unit.BuildChannels(list);
        RecordingUser quiet;
        const QString path = dir_.filePath("live.scu");
        EXPECT_TRUE(SaveSetupFile(path.toStdString(), unit, list, quiet));
        return path;
    }

    // `vantor-cli live` recording for ten minutes (until the test ends it) into
    // "live.vtd", with `extra` arguments.
    void startLive(QProcess& live, const QString& port, const QStringList& extra) {
        live.setProcessEnvironment(env_);
        live.setWorkingDirectory(dir_.path());
        live.start(QStringLiteral(VANTOR_CLI_PATH),
                   QStringList{"--app-dir", appDir_, "live", "--port", port, "--from", liveSetup(),
                               "--out", dir_.filePath("live.vtd"), "--for", "600"} +
                       extra);
        ASSERT_TRUE(live.waitForStarted(10000));
    }

    // The retained messages once the chiller's value and the recording's other items are
    // there (after a connect the publisher sends what it holds in an order of its own).
    Retained waitForChiller() {
        return broker_.waitFor(
            [](const Retained& r) {
                return r.value("vantor/live.vtd/Val1") == " 12.2" &&
                       r.value("vantor/live.vtd/Name1") == "Chiller" &&
                       r.value("vantor/live.vtd/Val2") == " ****" &&
                       r.value("vantor/live.vtd/Name2") == "Door" &&
                       r.value("vantor/status") == "online" &&
                       r.value("vantor/System/Topics") == "System\tlive.vtd";
            },
            60);
    }

    static void stopWith(QProcess& process, int signal) {
        ::kill(static_cast<pid_t>(process.processId()), signal);
        process.waitForFinished(30000);
    }

    QString appDir_ = dir_.filePath("app");
    TestBroker broker_;
};

// The broker comes from --mqtt, or from the settings' "MQTT" section when the option is
// not given; the section's client id applies either way. The channels' values and
// names are retained while the recording runs, and the end of the run says "offline".
TEST_F(MqttCli, ALiveRecordingPublishesItsValuesUntilItEnds) {
    const struct {
        const char* name;
        bool option;
    } cases[] = {{"--mqtt", true}, {"the settings' URL", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new broker for each run, with nothing retained.
        broker_.stop();
        ASSERT_TRUE(broker_.start()) << broker_.log().toStdString();
        const QString clientId = QStringLiteral("station-%1").arg(c.option ? 1 : 2);
        // The settings' URL is a broker nobody runs when the option must win over it.
        const QString configured =
            c.option ? QStringLiteral("mqtt://127.0.0.1:%1").arg(TestBroker::freePort())
                     : broker_.url();
        writeIni(
            QStringLiteral("[MQTT]\nURL=%1\nClient ID=%2\n").arg(configured, clientId).toUtf8());
        Emulator emu(kChillerHeard);
        ASSERT_FALSE(emu.pty().isEmpty());
        QProcess live;
        startLive(live, emu.pty(), c.option ? QStringList{"--mqtt", broker_.url()} : QStringList{});

        const Retained running = waitForChiller();
        EXPECT_EQ(running.value("vantor/live.vtd/Val1"), " 12.2")
            << live.readAllStandardError().toStdString();
        EXPECT_EQ(running.value("vantor/live.vtd/Name1"), "Chiller");
        EXPECT_EQ(running.value("vantor/live.vtd/Val2"), " ****");
        EXPECT_EQ(running.value("vantor/live.vtd/Name2"), "Door");
        EXPECT_EQ(running.value("vantor/status"), "online");
        EXPECT_EQ(running.value("vantor/System/Topics"), "System\tlive.vtd");

        stopWith(live, SIGINT);
        const std::string err = live.readAllStandardError().toStdString();
        EXPECT_EQ(live.exitCode(), 128 + SIGINT) << err;
        EXPECT_NE(err.find("Publishing the live values to " + broker_.url().toStdString()),
                  std::string::npos)
            << err;
        const Retained ended = broker_.retained();
        EXPECT_EQ(ended.value("vantor/status"), "offline");
        // The last values stay, marked stale by the status (the last interval may
        // have been cut short before a reading came).
        EXPECT_TRUE(ended.contains("vantor/live.vtd/Val1"));
        EXPECT_EQ(ended.value("vantor/live.vtd/Name1"), "Chiller");
        EXPECT_NE(broker_.log().indexOf(" as " + clientId.toUtf8()), -1);
    }
}

// A run that dies without a word leaves the broker to tell its readers: the last will.
TEST_F(MqttCli, AKilledRunIsOfflineByItsLastWill) {
    Emulator emu(kChillerHeard);
    ASSERT_FALSE(emu.pty().isEmpty());
    QProcess live;
    startLive(live, emu.pty(), {"--mqtt", broker_.url()});
    ASSERT_EQ(waitForChiller().value("vantor/status"), "online")
        << live.readAllStandardError().toStdString();

    stopWith(live, SIGKILL);
    const Retained r = broker_.waitFor(
        [](const Retained& now) { return now.value("vantor/status") == "offline"; });
    EXPECT_EQ(r.value("vantor/status"), "offline");
}

// The station without a window: no live recording, but its availability and the
// (empty) list of topics.
TEST_F(MqttCli, TheMonitorPublishesItsAvailability) {
    writeIni("[AutoRead]\nenabled=2\n");
    QProcess monitor;
    monitor.setProcessEnvironment(env_);
    monitor.setWorkingDirectory(dir_.path());
    monitor.start(QStringLiteral(VANTOR_CLI_PATH),
                  {"--app-dir", appDir_, "monitor", "--mqtt", broker_.url()});
    ASSERT_TRUE(monitor.waitForStarted(10000));
    const Retained running = broker_.waitFor([](const Retained& r) {
        return r.value("vantor/status") == "online" && r.value("vantor/System/Topics") == "System";
    });
    EXPECT_EQ(running.value("vantor/status"), "online")
        << monitor.readAllStandardError().toStdString();
    EXPECT_EQ(running.value("vantor/System/Topics"), "System");

    stopWith(monitor, SIGTERM);
    EXPECT_EQ(monitor.exitCode(), 0) << monitor.readAllStandardError().toStdString();
    EXPECT_EQ(broker_.retained().value("vantor/status"), "offline");
}

TEST_F(MqttCli, ABrokerUrlThatIsNotMqttIsAUsageError) {
    const std::vector<QStringList> cases = {
        {"live", "--port", "/dev/null", "--from", "a.scu", "--out", "a.vtd", "--for", "5", "--mqtt",
         "http://127.0.0.1"},
        {"live", "--port", "/dev/null", "--from", "a.scu", "--out", "a.vtd", "--for", "5", "--mqtt",
         "mqtt://"},
        {"monitor", "--mode", "2", "--mqtt", "127.0.0.1:1883"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Result r = run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("vantor-cli: " + args[0].toStdString() + ": The MQTT broker's URL \"" +
                             args.last().toStdString() + "\""),
                  std::string::npos)
            << r.err;
    }
    EXPECT_TRUE(broker_.retained().isEmpty());
}

}  // namespace
}  // namespace vantor::test
