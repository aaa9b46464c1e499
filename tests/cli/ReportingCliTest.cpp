// vantor-cli search and live against the collection-unit stand-in behind a real
// pseudo-terminal (vantor-emu), which forwards the messages of the transmitters it is
// given while it reports.

#include <signal.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QThread>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/User.h"
#include "cli/CliHarness.h"
#include "cli/DeviceStandIns.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"
#include "model/Logger.h"
#include "model/SetupFile.h"
#include "sensors/ReadingCode.h"
#include "sensors/SensorGroup.h"

namespace vantor::test {
namespace {

std::unique_ptr<Sensor> transmitter(int c, int channel, const char* name, std::uint32_t serial = 0,
                                    SensorType type = SensorType::InternalMinus40) {
    auto s = std::make_unique<Sensor>();
    // A new-style transmitter is known by its serial bytes and its type.
    s->serialNumber = serial != 0 ? serial : Sensor::PackSerial(20, 11, c, storedNumber(type));
    s->type = type;
    s->channelNumber = channel;
    s->name = name;
    return s;
}

// The lines of a command's output, sorted.
std::vector<std::string> sortedLines(const std::string& out) {
    std::vector<std::string> lines;
    for (const QString& line : QString::fromStdString(out).split('\n', Qt::SkipEmptyParts))
        lines.push_back(line.toStdString());
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The transmitter list in the App Directory: serial text -> description, as often
// as each serial number is listed.
std::multimap<std::string, std::string> transmitterList(const QString& appDir) {
    SensorGroup list;
    EXPECT_EQ(list.Load(appDir.toStdString()), 1);
    std::multimap<std::string, std::string> out;
    for (std::size_t i = 0; i < list.size(); ++i)
        out.insert({list.at(i).SerialText(), list.at(i).name});
    return out;
}

// The transmitters a unit hears and how their messages reach it. Values are in the
// type's resolution, chosen on its table so that they read back whole.
const QStringList kTransmittersHeard = {
    "--transmitter",      "20.11.01:1:122:repeated",               // new style
    "--transmitter",      "20.11.02:1:-55",                        // no repeat bit
    "--transmitter",      "01.05.12.34:8:200:old:repeated",        // old style
    "--transmitter",      "05.11.07:128:3:repeaters=1:repeated",   // a repeater, through another
    "--transmitter",      "20.11.09:3:-300:repeaters=2:repeated",  // through two repeaters
    "--transmitter",      "20.11.10:3:-300:repeaters=1",           // a repeater's, no repeat bit
    "--report-period-ms", "250",
};

class ReportingCli : public CliTest<std::string> {
protected:
    void SetUp() override {
        CliTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(appDir_));
    }

    Result runIn(const QStringList& args) { return run(QStringList{"--app-dir", appDir_} + args); }

    // A live set-up every `interval` seconds: channel 0 new style, 1 old style, 2
    // heard through a repeater without the repeat bit, 3 never heard.
    QString liveSetup(int interval) {
        Logger unit;
        unit.unitType = UnitType::CollectionUnit;
        unit.interval = interval;
        SensorGroup list;
        list.Add(transmitter(1, 0, "Chiller"));
        list.Add(
            transmitter(0, 1, "Freezer", Sensor::PackSerial(1, 5, 12, 34), SensorType::XdMinus40));
        list.Add(transmitter(10, 2, "Store", 0, SensorType::ExternalMinus40));
        list.Add(transmitter(4, 3, "Door"));
        unit.BuildChannels(list);
        RecordingUser quiet;
        const QString path = dir_.filePath("live.scu");
        EXPECT_TRUE(SaveSetupFile(path.toStdString(), unit, list, quiet));
        return path;
    }

    // The recording saved at `path`, loaded as the program opens one.
    bool load(Logdata& doc, const QString& path) {
        std::string error;
        return loadDocumentFile(doc, path.toStdString(), error);
    }

    QStringList leftTemporaries() const {
        return QDir(dir_.path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden);
    }

    QString appDir_ = dir_.filePath("app");
    SystemClock clock_;
    RecordingUser user_;
};

// The transmitter list keeps what it held; a search that hears nothing adds nothing
// and the unit is told to stop reporting (it answers the next conversation).
TEST_F(ReportingCli, ASearchThatHearsNothingKeepsTheList) {
    {
        SensorGroup list;
        list.Add(transmitter(3, 0, "Chiller"));
        RecordingUser quiet;
        ASSERT_EQ(list.Save(appDir_.toStdString(), quiet), 1);
    }
    const QString sen = appDir_ + "/vt.sen";
    const QByteArray before = bytesOf(sen);
    Emulator emu({});
    ASSERT_FALSE(emu.pty().isEmpty());
    const Result r = runIn({"search", "--port", emu.pty(), "--seconds", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(bytesOf(sen), before);

    const Result next = run({"read-cu", "--port", emu.pty(), "--out", dir_.filePath("after.vtd")});
    EXPECT_EQ(next.exitCode, 0) << next.err;
}

// Through a collection unit a search takes the messages with the repeat bit only,
// new or old style, direct or through repeaters; every one of those transmitters is
// written once, whatever came twice or spoilt, and merged into the list, where an
// entry already there keeps its description. A second search finds the same and
// lists nobody twice.
TEST_F(ReportingCli, ASearchListsEachTransmitterWithTheRepeatBitOnce) {
    const std::vector<std::string> heard = {
        "01.05.12.34 XD -40/+50C  20.0",
        "05.11.07 Repeater XE     3",
        "20.11.01 Internal -40/+50C  12.2",
        "20.11.09 External -40/+50C -30.0",
    };
    const struct {
        const char* name;
        QStringList options;
        bool anyHeard;
    } cases[] = {
        {"every message sound", {}, true},
        // Five is prime to the six transmitters: each has its messages spoilt in turn.
        {"every fifth message spoilt", {"--bad-checksum-every", "5"}, true},
        {"every message spoilt", {"--bad-checksum-every", "1"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(appDir_).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(appDir_));
        {
            SensorGroup list;
            list.Add(transmitter(1, -1, "Chiller"));
            list.Add(transmitter(3, -1, "Door"));
            RecordingUser quiet;
            ASSERT_EQ(list.Save(appDir_.toStdString(), quiet), 1);
        }
        const std::multimap<std::string, std::string> before = transmitterList(appDir_);
        Emulator emu(kTransmittersHeard + c.options);
        ASSERT_FALSE(emu.pty().isEmpty());

        for (const char* search : {"first search", "second search"}) {
            SCOPED_TRACE(search);
            const Result r = runIn({"search", "--port", emu.pty(), "--seconds", "4"});
            ASSERT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(sortedLines(r.out), c.anyHeard ? heard : std::vector<std::string>{}) << r.out;

            const std::multimap<std::string, std::string> list = transmitterList(appDir_);
            if (!c.anyHeard) {
                EXPECT_EQ(list, before);
                continue;
            }
            EXPECT_EQ(list.size(), 5u);
            for (const char* serial :
                 {"01.05.12.34", "05.11.07", "20.11.01", "20.11.03", "20.11.09"})
                EXPECT_EQ(list.count(serial), 1u) << serial;
            EXPECT_EQ(list.find("20.11.01")->second, "Chiller");
            EXPECT_EQ(list.find("20.11.03")->second, "Door");
        }
    }
}

TEST_F(ReportingCli, ASearchWithoutAUnitOrWithADamagedListChangesNothing) {
    SilentTerminal silent;
    ASSERT_FALSE(silent.path().isEmpty());
    const QString sen = appDir_ + "/vt.sen";
    {
        const Result r = runIn({"search", "--port", silent.path(), "--seconds", "3"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("vantor-cli: search: no collection unit answered"), std::string::npos)
            << r.err;
        EXPECT_FALSE(QFile::exists(sen));
    }
    write("app/vt.sen", QByteArray("\x01\x00\x14Vantor Radio Sensors\x02\x00", 25));
    const QByteArray damaged = bytesOf(sen);
    Emulator emu({});
    const Result r = runIn({"search", "--port", emu.pty(), "--seconds", "3"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("vt.sen"), std::string::npos) << r.err;
    EXPECT_EQ(bytesOf(sen), damaged);
}

// A live recording through a unit that reports nothing: one record a minute, the
// transmitters without a signal, the file a valid recording.
TEST_F(ReportingCli, ALiveRecordingIsSavedWhatever) {
    Logger unit;
    unit.unitType = UnitType::CollectionUnit;
    unit.interval = 1;  // the shortest interval: a record every second
    SensorGroup list;
    list.Add(transmitter(3, 0, "Chiller"));
    unit.BuildChannels(list);
    RecordingUser quiet;
    const QString from = dir_.filePath("live.scu");
    ASSERT_TRUE(SaveSetupFile(from.toStdString(), unit, list, quiet));

    Emulator emu({});
    ASSERT_FALSE(emu.pty().isEmpty());
    const QString out = dir_.filePath("live.vtd");
    const Result r =
        runIn({"live", "--port", emu.pty(), "--from", from, "--out", out, "--for", "4"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, out.toStdString() + "\n");
    const QJsonObject json = info(out);
    EXPECT_EQ(json["unit"].toObject()["unitType"].toInt(), 64);
    EXPECT_EQ(json["unit"].toObject()["interval"].toInt(), 1);
    EXPECT_GE(json["recordCount"].toInt(), 2);
    EXPECT_LE(json["recordCount"].toInt(), 6);
    EXPECT_EQ(json["channels"].toArray().size(), 1);
    // Nothing is left of the atomic saves but the recording.
    EXPECT_EQ(QDir(dir_.path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden).size(), 0);
}

// A live recording of transmitters the unit hears, new style, old style and one
// through a repeater (the repeat bit is the search's concern only), and one it does
// not: one record per interval, and every record after the first (which may be
// taken before anything came) carries the value of each transmitter heard.
TEST_F(ReportingCli, ALiveRecordingCarriesTheTransmittersValues) {
    constexpr int kInterval = 3;
    constexpr int kSeconds = 12;
    const QString from = liveSetup(kInterval);
    Emulator emu(kTransmittersHeard);
    ASSERT_FALSE(emu.pty().isEmpty());
    const QString out = dir_.filePath("live.vtd");
    QElapsedTimer running;
    running.start();
    const Result r = runIn({"live", "--port", emu.pty(), "--from", from, "--out", out, "--for",
                            QString::number(kSeconds)});
    const qint64 ranSeconds = running.elapsed() / 1000 + 1;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, out.toStdString() + "\n");
    EXPECT_EQ(leftTemporaries().join(' ').toStdString(), "");

    Logdata saved(clock_, user_);
    ASSERT_TRUE(load(saved, out));
    EXPECT_EQ(static_cast<int>(saved.unit.unitType), 64);
    EXPECT_EQ(saved.unit.interval, kInterval);
    ASSERT_EQ(saved.channelCount(), 4);
    // Records an interval apart, never more than intervals began while the command ran.
    EXPECT_GE(saved.recordCount, 3);
    EXPECT_LE(saved.recordCount, ranSeconds / kInterval + 1);
    EXPECT_EQ(saved.endTime - saved.startTime, (saved.recordCount - 1) * kInterval);

    const struct {
        int channel;
        bool heard;
        int value;
    } channels[] = {{0, true, 122}, {1, true, 200}, {2, true, -300}, {3, false, 0}};
    for (int record = 1; record < saved.recordCount; ++record) {
        for (const auto& c : channels) {
            SCOPED_TRACE(testing::Message() << "record " << record << ", channel " << c.channel);
            Sensor* sensor = saved.unit.FindChannel(c.channel);
            ASSERT_NE(sensor, nullptr);
            const ReadingCode code =
                saved.codeAt(static_cast<Logdata::Position>(record * 4 + sensor->recordColumn));
            if (c.heard)
                EXPECT_EQ(sensor->Convert(code), c.value) << code;
            else
                EXPECT_EQ(code, kCodeLiveNoSignal);
        }
    }
}

// Interrupted while it records, live saves what it has, atomically, tells how it
// ended as the other commands do, and leaves the unit free for the next command.
TEST_F(ReportingCli, AnInterruptedLiveRecordingIsSaved) {
    const QString from = liveSetup(3);
    Emulator emu(kTransmittersHeard);
    ASSERT_FALSE(emu.pty().isEmpty());
    const QString out = dir_.filePath("live.vtd");
    QProcess live;
    live.setProcessEnvironment(env_);
    live.setWorkingDirectory(dir_.path());
    live.start(QStringLiteral(VANTOR_CLI_PATH), {"--app-dir", appDir_, "live", "--port", emu.pty(),
                                                 "--from", from, "--out", out, "--for", "600"});
    ASSERT_TRUE(live.waitForStarted(10000));

    // Interrupted once the saved recording holds records with readings.
    int recorded = 0;
    const QDeadlineTimer limit(60000);
    while (recorded < 2 && !limit.hasExpired() && live.state() == QProcess::Running) {
        QThread::msleep(100);
        Logdata doc(clock_, user_);
        if (QFile::exists(out) && load(doc, out)) recorded = doc.recordCount;
    }
    ASSERT_GE(recorded, 2) << live.readAllStandardError().toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(live.processId()), SIGINT), 0);
    ASSERT_TRUE(live.waitForFinished(30000));
    const std::string err = live.readAllStandardError().toStdString();
    EXPECT_EQ(live.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(live.exitCode(), 128 + SIGINT) << err;
    EXPECT_NE(err.find("vantor-cli: live: interrupted; the port was closed\n"), std::string::npos)
        << err;
    EXPECT_EQ(live.readAllStandardOutput().toStdString(), out.toStdString() + "\n");

    Logdata saved(clock_, user_);
    ASSERT_TRUE(load(saved, out));
    EXPECT_GE(saved.recordCount, recorded);
    // What was heard is in it: the chiller's value in a record after the first.
    Sensor* chiller = saved.unit.FindChannel(0);
    ASSERT_NE(chiller, nullptr);
    bool chillerRecorded = false;
    for (int record = 1; record < saved.recordCount; ++record) {
        const auto at = static_cast<Logdata::Position>(record * 4 + chiller->recordColumn);
        chillerRecorded = chillerRecorded || chiller->Convert(saved.codeAt(at)) == 122;
    }
    EXPECT_TRUE(chillerRecorded);
    EXPECT_EQ(leftTemporaries().join(' ').toStdString(), "");

    const Result next = run({"read-cu", "--port", emu.pty(), "--out", dir_.filePath("after.vtd")});
    EXPECT_EQ(next.exitCode, 0) << next.err;
}

TEST_F(ReportingCli, ALiveRecordingThatCannotStartWritesNothing) {
    SilentTerminal silent;
    ASSERT_FALSE(silent.path().isEmpty());
    const QString damaged = write("damaged.scu", "\x07\x00");
    const QString setup = dir_.filePath("live.scu");
    {
        Logger unit;
        unit.unitType = UnitType::CollectionUnit;
        SensorGroup list;
        list.Add(transmitter(3, 0, "Chiller"));
        unit.BuildChannels(list);
        RecordingUser quiet;
        ASSERT_TRUE(SaveSetupFile(setup.toStdString(), unit, list, quiet));
    }
    const QString out = dir_.filePath("live.vtd");
    write("live.vtd", "an older recording");
    struct Case {
        const char* name;
        QString from;
        QString port;
        std::string told;
    };
    Emulator emu({});
    const std::vector<Case> cases = {
        {"damaged set-up file", damaged, emu.pty(), "message: Cannot open file "},
        {"missing set-up file", dir_.filePath("none.scu"), emu.pty(), "message: Cannot open file "},
        {"nobody answers", setup, silent.path(),
         "vantor-cli: live: no collection unit answered; nothing was recorded\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r =
            runIn({"live", "--port", c.port, "--from", c.from, "--out", out, "--for", "3"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(c.told), std::string::npos) << r.err;
        EXPECT_EQ(bytesOf(out), "an older recording");
    }
}

TEST_F(ReportingCli, UsageErrors) {
    const std::vector<QStringList> cases = {
        {"search", "--port", "/dev/null"},
        {"search", "--port", "/dev/null", "--seconds", "0"},
        {"search", "--port", "/dev/null", "--seconds", "ten"},
        {"live", "--port", "/dev/null", "--from", "a.scu", "--out", "a.vtd"},
        {"live", "--port", "/dev/null", "--from", "a.scu", "--out", "a.csv", "--for", "5"},
        {"live", "--port", "/dev/null", "--from", "a.scu", "--out", "a.b.vtd", "--for", "5"},
        {"live", "--port", "/dev/null", "--out", "a.vtd", "--for", "5"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Result r = run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("vantor-cli: " + args[0].toStdString()), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace vantor::test
