// vantor-cli monitor as a station runs it unattended: a collection unit that calls in
// with an alarm through the modem line of a pseudo-terminal, a message centre behind
// the same line, and a mail server on 127.0.0.1.

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "base/User.h"
#include "cli/CliHarness.h"
#include "cli/DeviceStandIns.h"
#include "mail/SmtpServer.h"
#include "model/Alarm.h"
#include "model/AlarmList.h"
#include "model/LoggerGroup.h"

namespace vantor::test {
namespace {

constexpr int kCode = 1234;
const QString kCentreNumber = QStringLiteral("0000000011");
// The pager goes in as the settings' "Alarm number". The centre's log must begin with it.
const QString kPager = QStringLiteral("5550123");
// The project the stand-in unit reports; the list's entry is replaced by what was read.
const std::string kProject = "Demonstration";

// The application and data folders both lie inside the test's temporary folder, so each test
// starts without a unit list, alarms or recordings.
class MonitorCli : public CliTest<std::string> {
protected:
    QString appDir() const { return dir_.filePath(QStringLiteral("app")); }
    QString dataDir() const { return dir_.filePath(QStringLiteral("data")); }
};

// Waits, generously, until `done` says so; false when it never did.
bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
    // The condition is checked every 500 ms. It is checked once more after the limit, so a
    // condition that became true during the last sleep still counts.
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return done();
}

// Each case must end with exit status 2, a message naming the option or the accepted mode on
// stderr, and nothing on stdout.
TEST_F(MonitorCli, WithoutAutomaticReadingOrAGoodModeItIsAUsageError) {
    writeIni("[AutoRead]\nenabled=0\n");
    const struct {
        const char* name;
        QStringList args;
        std::string told;
    } cases[] = {
        {"automatic reading off", {}, "--mode 1"},
        {"a mode that is none", {"--mode", "0"}, "--mode takes 1"},
        {"an unknown mode", {"--mode", "3"}, "--mode takes 1"},
        {"an unknown option", {"--modem", "1"}, "--modem"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = run(QStringList{"--app-dir", appDir(), "monitor"} + c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(c.told), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(MonitorCli, AUnitsAlarmCallIsReadLoggedPagedAndMailed) {
    // The mail server needs a Python with aiosmtpd. Without one, the test is skipped rather than
    // failed.
    const auto python = PythonWithAiosmtpd();
    if (!python) GTEST_SKIP() << "python3-aiosmtpd is not installed: no local mail server";
    const QString mailDir = dir_.filePath(QStringLiteral("mail"));
    ASSERT_TRUE(QDir().mkpath(mailDir));
    SmtpServer mail(*python, mailDir.toStdString());
    ASSERT_TRUE(mail.ready());

    // The unit calls in, as a unit in alarm does, with "All signals lost".
    const QString pages = dir_.filePath(QStringLiteral("centre.log"));
    Emulator line({"--code", QString::number(kCode), "--records", "30", "--alarm-call", "254@5",
                   "--centre", "ucp", "--centre-number", kCentreNumber, "--centre-log", pages});
    ASSERT_FALSE(line.pty().isEmpty());

    ASSERT_TRUE(QDir().mkpath(appDir()));
    ASSERT_TRUE(QDir().mkpath(dataDir()));
    {
        // The unit is listed under another name beforehand, so a project name of kProject
        // afterwards shows the entry was replaced by what was read. The group goes out of scope,
        // and is saved, before the monitor starts.
        LoggerGroup units(appDir().toStdString());
        units.Update(kCode, "Old name", "?", "", ConnectionKind::Modem, false);
        SilentUser user;
        ASSERT_NE(units.Save(user), 0);
    }
    // "Data Directory" is where the recording must appear. The AutoRead keys give the message
    // service, the pager and the centre. The Mail section points at the local server's port.
    writeIni(QStringLiteral("[Options]\n"
                            "Data Directory=%1\n"
                            "COM port for CU=1\n"
                            "COM port for Modem=2\n"
                            "[AutoRead]\n"
                            "enabled=1\n"
                            "message service=6\n"
                            "Alarm number=%2\n"
                            "SMS service number=%3\n"
                            "[Mail]\n"
                            "enabled=1\n"
                            "server=127.0.0.1\n"
                            "port=%4\n"
                            "from=station@example.org\n"
                            "to=cold-store@example.org\n")
                 .arg(dataDir(), kPager, kCentreNumber)
                 .arg(mail.port())
                 .toUtf8());

    // The monitor is run by hand rather than through run(), because it keeps going until it gets a
    // signal.
    QProcess monitor;
    monitor.setProcessEnvironment(env_);
    monitor.setWorkingDirectory(dir_.path());
    monitor.start(QStringLiteral(VANTOR_CLI_PATH),
                  {"--app-dir", appDir(), "monitor", "--port", line.pty()});
    ASSERT_TRUE(monitor.waitForStarted(10000));

    // The page waits for the next minute after the reading, and then for the centre.
    const bool arrived = waitFor(
        [&] {
            return monitor.state() == QProcess::Running && !mail.messages().empty() &&
                   !CliTest::bytesOf(pages).isEmpty();
        },
        std::chrono::seconds(300));
    ::kill(static_cast<pid_t>(monitor.processId()), SIGTERM);
    ASSERT_TRUE(monitor.waitForFinished(60000));
    const std::string out = monitor.readAllStandardOutput().toStdString();
    const std::string err = monitor.readAllStandardError().toStdString();
    ASSERT_TRUE(arrived) << out << err;
    EXPECT_EQ(monitor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(monitor.exitCode(), 0) << err;

    // Exactly one alarm must have been recorded for the single call.
    AppAlarmList station;
    ASSERT_TRUE(station.LoadFromFile(appDir().toStdString()));
    ASSERT_EQ(station.size(), 1u) << err;
    const Alarm& event = station.at(0);
    EXPECT_EQ(event.serialNumber, static_cast<std::uint32_t>(kCode));
    EXPECT_EQ(event.kind, kAlarmKindAllSignalsLost);
    EXPECT_EQ(event.projectName, kProject);
    // The alarm's file name is relative to the data directory.
    const QString recording = QDir(dataDir()).filePath(QString::fromStdString(event.fileName));
    EXPECT_TRUE(QFileInfo(recording).isFile() && QFileInfo(recording).size() > 0)
        << event.fileName << "\n"
        << QDir(dataDir()).entryList().join(' ').toStdString();

    // The monitor prints one tab-separated line per reading: the code, the recording's file name
    // and the project read.
    EXPECT_NE(
        out.find("\t" + std::to_string(kCode) + "\t" + event.fileName + "\t" + kProject + "\n"),
        std::string::npos)
        << out;
    // The centre logs each page with the recipient first, followed by a tab.
    EXPECT_TRUE(CliTest::bytesOf(pages).startsWith((kPager + "\t").toUtf8()))
        << CliTest::bytesOf(pages).toStdString();
    // Only the first message is checked. Its recipient must be the settings' "to", and its body
    // must name the recording.
    const QJsonObject sent = mail.messages().front();
    EXPECT_EQ(sent["rcpt_tos"].toArray().first().toString(),
              QStringLiteral("cold-store@example.org"));
    EXPECT_NE(sent["body"].toString().toStdString().find(event.fileName), std::string::npos)
        << sent["body"].toString().toStdString();
}

}  // namespace
}  // namespace vantor::test
