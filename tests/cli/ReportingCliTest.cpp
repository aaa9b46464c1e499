// vantor-cli search and live against the collection-unit stand-in behind a real
// pseudo-terminal (vantor-emu), which takes the reporting command but has no
// transmitters to report yet: what is checked here is the conversation and the
// files; the packets are tried in-process.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <memory>
#include <string>
#include <vector>

#include "base/User.h"
#include "cli/CliHarness.h"
#include "cli/DeviceStandIns.h"
#include "model/Logger.h"
#include "model/SetupFile.h"
#include "sensors/SensorGroup.h"

namespace vantor::test {
namespace {

std::unique_ptr<Sensor> transmitter(int c, int channel, const char* name) {
    auto s = std::make_unique<Sensor>();
    s->serialNumber = Sensor::PackSerial(20, 11, c, 0);
    s->type = SensorType::InternalMinus40;
    s->channelNumber = channel;
    s->name = name;
    return s;
}

class ReportingCli : public CliTest<std::string> {
protected:
    void SetUp() override {
        CliTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(appDir_));
    }

    QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    Result runIn(const QStringList& args) { return run(QStringList{"--app-dir", appDir_} + args); }

    QString appDir_ = dir_.filePath("app");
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
