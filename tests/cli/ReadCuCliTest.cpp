// vantor-cli read-cu against the collection-unit stand-in behind a real
// pseudo-terminal (vantor-emu), and against a terminal where nobody answers.

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QThread>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliHarness.h"
#include "cli/DeviceStandIns.h"

namespace vantor::test {
namespace {

// The terminal settings of a pseudo-terminal's slave, read through a descriptor of
// its own; nothing when it cannot be opened.
std::optional<termios> terminalSettings(const QString& slave) {
    const int fd = ::open(slave.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    termios t{};
    const bool read = tcgetattr(fd, &t) == 0;
    ::close(fd);
    if (!read) return std::nullopt;
    return t;
}

bool sameSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN] &&
           a.c_cc[VTIME] == b.c_cc[VTIME] && cfgetospeed(&a) == cfgetospeed(&b);
}

class ReadCuCli : public CliTest<std::string> {
protected:
    // Starts read-cu with `args` and waits until it has taken the port (the line's
    // settings are no longer those found before); false when it never did.
    bool startHoldingPort(QProcess& process, const QString& pty, const termios& found,
                          const QStringList& args) {
        process.setProcessEnvironment(env_);
        process.setWorkingDirectory(dir_.path());
        process.start(QStringLiteral(VANTOR_CLI_PATH),
                      QStringList{"read-cu", "--port", pty} + args);
        if (!process.waitForStarted(10000)) return false;
        const QDeadlineTimer limit(10000);
        for (;;) {
            const std::optional<termios> now = terminalSettings(pty);
            if (now && !sameSettings(*now, found)) break;
            if (limit.hasExpired() || process.state() != QProcess::Running) return false;
            QThread::msleep(2);
        }
        return true;
    }
};

struct ReadCase {
    const char* name;
    QStringList emulator;
    QStringList options;  // besides --port and --out
    bool intoFolder;
    int code;
    int cuModel;
    int channels;
    int records;
    const char* firstName;
};

TEST_F(ReadCuCli, ReadsTheUnitIntoARecording) {
    const std::vector<ReadCase> cases = {
        {"the demonstration unit into a folder", {}, {"--yes"}, true, 1234, 8, 8, 300, "Freezer 1"},
        {"part of a 100-series unit into a file",
         {"--model", "100", "--code", "4321", "--channels", "3", "--records", "500"},
         {"--part", "50"},
         false,
         4321,
         16,
         3,
         50,
         nullptr},
        {"a unit called by its code through its modem",
         {"--modem", "--code", "4321", "--channels", "3", "--records", "200"},
         {"--code", "4321", "--connection", "modem", "--phone", "5550100"},
         false,
         4321,
         8,
         3,
         200,
         nullptr},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Emulator emu(c.emulator);
        ASSERT_FALSE(emu.pty().isEmpty());
        const QString folder = dir_.filePath(QString::fromLatin1(c.name).replace(' ', '-'));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString out = c.intoFolder ? folder : folder + "/reading.vtd";
        const QString expected = c.intoFolder ? folder + QString("/%1-%2.vtd")
                                                             .arg(c.code / 100, 2, 10, QChar('0'))
                                                             .arg(c.code % 100, 2, 10, QChar('0'))
                                              : out;

        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const Result r = run(QStringList{"read-cu", "--port", emu.pty(), "--out", out} + c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, expected.toStdString() + "\n");
        EXPECT_EQ(r.err.find("message:"), std::string::npos) << r.err;

        const QJsonObject json = info(expected);
        const QJsonObject unit = json["unit"].toObject();
        EXPECT_EQ(unit["unitType"].toInt(), 32);
        EXPECT_EQ(unit["serialNumber"].toInt(), c.code);
        EXPECT_EQ(unit["cuModel"].toInt(), c.cuModel);
        EXPECT_EQ(json["recordCount"].toInt(), c.records);
        const QJsonArray channels = json["channels"].toArray();
        ASSERT_EQ(channels.size(), c.channels);
        if (c.firstName != nullptr) {
            EXPECT_EQ(channels[0].toObject()["name"].toString(), c.firstName);
        }
        // The last record was taken about when the unit was read, by the unit's clock
        // (the machine's, for the stand-in).
        const qint64 end = json["endTime"].toInteger();
        EXPECT_GE(end, before - 2 * unit["interval"].toInt() - 5);
        EXPECT_LE(end, QDateTime::currentSecsSinceEpoch() + 5);
        EXPECT_TRUE(QFile::exists(dataHome() + "/Brackwater/Vantor/vt.cdu"));
    }
}

TEST_F(ReadCuCli, NothingReadNothingSaved) {
    SilentTerminal silent;
    ASSERT_FALSE(silent.path().isEmpty());
    write("notes.txt", "no terminal");
    struct Case {
        const char* name;
        QString port;
        std::vector<std::string> told;
    };
    const std::vector<Case> cases = {
        {"a port that does not exist",
         dir_.filePath("no-such-port"),
         {"is not available\n", "message: Invalid reading of recorder. Please try again.\n"}},
        {"the null device",
         "/dev/null",
         {"message: Unable to open COM1 (/dev/null): it is not a serial port\n",
          "message: Invalid reading of recorder. Please try again.\n"}},
        {"a regular file",
         dir_.filePath("notes.txt"),
         {"): it is not a serial port\n",
          "message: Invalid reading of recorder. Please try again.\n"}},
        {"nobody answers",
         silent.path(),
         {"question: Cannot find a receiver. Continue searching? -> No\n",
          "message: Invalid reading of recorder. Please try again.\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = dir_.filePath("never.vtd");
        const Result r = run({"read-cu", "--port", c.port, "--out", out});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        for (const std::string& text : c.told)
            EXPECT_NE(r.err.find(text), std::string::npos) << r.err;
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST_F(ReadCuCli, UsageErrors) {
    const std::vector<QStringList> cases = {
        {"read-cu", "--port", "/dev/null"},
        {"read-cu", "--out", "x.vtd"},
        {"read-cu", "--port", "/dev/null", "--out", "x.vtd", "--connection", "carrier-pigeon"},
        {"read-cu", "--port", "/dev/null", "--out", "x.vtd", "--connection", "radio"},
        {"read-cu", "--port", "/dev/null", "--out", "x.vtd", "--code", "12", "--connection",
         "modem"},
        {"read-cu", "--port", "/dev/null", "--out", "x.vtd", "--code", "0"},
        {"read-cu", "--port", "/dev/null", "--out", "x.vtd", "--part", "-5"},
        {"read-cu", "--port", "/dev/null", "--out", "x.vtd", "extra"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Result r = run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("vantor-cli: read-cu"), std::string::npos) << r.err;
    }
}

// A read ended by a signal gives the port back: a signal the program handles ends it
// as a cancel does (the line's settings restored, nothing saved, a non-zero exit), and
// after any of them, kill -9 too, the next read of the port goes ahead.
TEST_F(ReadCuCli, AnInterruptedReadLeavesThePortFreeAndNothingSaved) {
    const struct {
        const char* name;
        int signal;
        bool handled;
    } cases[] = {
        {"SIGINT", SIGINT, true},
        {"SIGTERM", SIGTERM, true},
        {"SIGHUP", SIGHUP, true},
        {"SIGKILL", SIGKILL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Emulator emu({});
        ASSERT_FALSE(emu.pty().isEmpty());
        const std::optional<termios> before = terminalSettings(emu.pty());
        ASSERT_TRUE(before.has_value());
        const QString folder = dir_.filePath(QStringLiteral("interrupted-") + c.name);
        ASSERT_TRUE(QDir().mkpath(folder));

        // Called by its code, the unit is given time to wake after it was found: the
        // signal comes while the conversation runs.
        QProcess reading;
        ASSERT_TRUE(startHoldingPort(reading, emu.pty(), *before,
                                     {"--out", folder + "/unit.vtd", "--code", "1234"}));
        ASSERT_EQ(::kill(static_cast<pid_t>(reading.processId()), c.signal), 0);
        ASSERT_TRUE(reading.waitForFinished(30000));
        const std::string err = reading.readAllStandardError().toStdString();
        if (c.handled) {
            EXPECT_EQ(reading.exitStatus(), QProcess::NormalExit) << err;
            EXPECT_EQ(reading.exitCode(), 128 + c.signal) << err;
            EXPECT_NE(err.find("interrupted"), std::string::npos) << err;
            const std::optional<termios> after = terminalSettings(emu.pty());
            ASSERT_TRUE(after.has_value());
            EXPECT_TRUE(sameSettings(*after, *before));
        } else {
            EXPECT_EQ(reading.exitStatus(), QProcess::CrashExit);
        }
        EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            << QDir(folder)
                   .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                   .join(' ')
                   .toStdString();

        const Result next = run({"read-cu", "--port", emu.pty(), "--out", folder + "/next.vtd"});
        EXPECT_EQ(next.exitCode, 0) << next.err;
        EXPECT_TRUE(QFile::exists(folder + "/next.vtd"));
    }
}

// Reading a unit again into the same folder keeps the recording read before: its
// default name is taken, so " #1" is added. A file named on the command line is
// replaced, and the output line says so.
TEST_F(ReadCuCli, ADefaultNameNeverReplacesARecordingANamedFileIsReplaced) {
    Emulator emu({"--records", "20"});
    ASSERT_FALSE(emu.pty().isEmpty());
    const QString folder = dir_.filePath("daily");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString named = dir_.filePath("named.vtd");
    const struct {
        const char* name;
        QString out;
        QString written;
        std::string line;
    } reads[] = {
        {"first into the folder", folder, folder + "/12-34.vtd", ""},
        {"second into the folder", folder, folder + "/12-34 #1.vtd", ""},
        {"a named file", named, named, ""},
        {"the named file again", named, named, " (replaced)"},
    };
    QByteArray first;
    for (const auto& r : reads) {
        SCOPED_TRACE(r.name);
        const Result result = run({"read-cu", "--port", emu.pty(), "--out", r.out});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, r.written.toStdString() + r.line + "\n");
        EXPECT_EQ(info(r.written)["recordCount"].toInt(), 20);
        QFile firstFile(folder + "/12-34.vtd");
        ASSERT_TRUE(firstFile.open(QIODevice::ReadOnly));
        const QByteArray now = firstFile.readAll();
        if (first.isEmpty()) first = now;
        EXPECT_EQ(now, first) << "the first recording was overwritten";
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

// A unit called by its code whose cable has another unit on it: nothing is saved as
// the called unit's readings.
TEST_F(ReadCuCli, AnotherUnitThanTheOneCalledIsNotRead) {
    Emulator emu({"--records", "20"});  // unit 12-34
    ASSERT_FALSE(emu.pty().isEmpty());
    const std::vector<QStringList> calls = {{"--code", "4321", "--connection", "cable"},
                                            {"--code", "4321"}};
    for (const QStringList& call : calls) {
        SCOPED_TRACE(call.join(' ').toStdString());
        const QString out = dir_.filePath("called.vtd");
        const Result r = run(QStringList{"read-cu", "--port", emu.pty(), "--out", out} + call);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("message: The collection unit 12-34 answered, not the unit 43-21"),
                  std::string::npos)
            << r.err;
        EXPECT_FALSE(QFile::exists(out));
    }
}

// --connection and --phone are for one read: after a unit was called through a modem,
// later reads by cable, asked for or not, reach it by cable and do not take the
// modem's number for the unit's.
TEST_F(ReadCuCli, TheModemOfOneReadIsNotThatOfTheNext) {
    {
        Emulator modem({"--modem", "--code", "4321", "--records", "20"});
        ASSERT_FALSE(modem.pty().isEmpty());
        const Result r = run({"read-cu", "--port", modem.pty(), "--out", dir_.filePath("modem.vtd"),
                              "--code", "4321", "--connection", "modem", "--phone", "5550100"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    Emulator cable({"--code", "4321", "--records", "20"});
    ASSERT_FALSE(cable.pty().isEmpty());
    const QStringList later[] = {{}, {"--connection", "cable"}};
    for (const QStringList& options : later) {
        SCOPED_TRACE(options.join(' ').toStdString());
        const QString out = dir_.filePath("cable.vtd");
        QFile::remove(out);
        const Result r =
            run(QStringList{"read-cu", "--port", cable.pty(), "--out", out, "--code", "4321"} +
                options);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        if (!QFile::exists(out)) continue;
        const QJsonObject unit = info(out)["unit"].toObject();
        EXPECT_EQ(unit["serialNumber"].toInt(), 4321);
        EXPECT_NE(unit["unitPhone"].toString(), "5550100");
    }
}

// A log that cannot be written (a full disk) is told, and the exit status says so;
// the recording read is saved all the same.
TEST_F(ReadCuCli, ALogThatCannotBeWrittenIsAWarning) {
    Emulator emu({"--records", "20"});
    ASSERT_FALSE(emu.pty().isEmpty());
    const QString out = dir_.filePath("logged.vtd");
    const Result r = run({"read-cu", "--port", emu.pty(), "--out", out, "--log", "/dev/full"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, out.toStdString() + "\n");
    EXPECT_NE(r.err.find("vantor-cli: /dev/full: warning: the log could not be written in full"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(info(out)["recordCount"].toInt(), 20);
}

}  // namespace
}  // namespace vantor::test
