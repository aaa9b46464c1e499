// vantor-cli read-xb, read-xc, setup-xb and setup-xc against the recorder stand-ins
// behind a real pseudo-terminal (vantor-emu xb, vantor-emu xc). The stand-in keeps
// what it was set up with for as long as it runs, so a read after a set-up shows
// whether the set-up arrived.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <memory>
#include <string>
#include <vector>

#include "base/User.h"
#include "cli/CliHarness.h"
#include "cli/DeviceStandIns.h"
#include "model/Logger.h"
#include "model/SetupFile.h"
#include "sensors/Sensor.h"
#include "sensors/SensorGroup.h"

namespace vantor::test {
namespace {

// What sets the two kinds of recorder apart in these runs.
struct Kind {
    const char* emu;    // "xb"
    const char* read;   // "read-xb"
    const char* setup;  // "setup-xb"
    UnitType type;
    int unitType;           // as `info` shows it
    int channels;           // channels a read keeps (the stand-ins' defaults)
    int interval;           // the stand-ins' own interval, seconds
    const char* extension;  // of its set-up files
};

const Kind kXb{"xb", "read-xb", "setup-xb", UnitType::XB, 1, 2, 600, "sxb"};
const Kind kXc{"xc", "read-xc", "setup-xc", UnitType::XC, 2, 1, 900, "sxc"};

// A set-up saved on another recorder of `type`: every 5 minutes, for "Site B", its
// first channel "Chiller". An XB has its internal, external and door channels, an
// XC its one, numbered 0.0.0.n as a recorder's cable channels are.
QByteArray recorderSetupFile(const QString& scratch, UnitType type) {
    Logger unit;
    unit.unitType = type;
    unit.serialNumber = 999;
    unit.serialPrefix = 12;
    unit.interval = 300;
    unit.projectName = "Site B";
    const SensorType types[] = {
        type == UnitType::XB ? SensorType::InternalMinus40 : SensorType::XdMinus40,
        SensorType::ExternalMinus40, SensorType::Door};
    const int channels = type == UnitType::XB ? 3 : 1;
    for (int c = 0; c < channels; ++c) {
        unit.AddChannel(std::make_unique<Sensor>(&unit, c, Sensor::PackSerial(0, 0, 0, c + 1),
                                                 types[c], 80, 0, 10));
    }
    unit.at(0).SetName("Chiller");
    SensorGroup none;
    RecordingUser quiet;
    EXPECT_TRUE(SaveSetupFile(scratch.toStdString(), unit, none, quiet));
    QFile f(scratch);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

class RecorderCli : public CliTest<std::string> {
protected:
    // Reads the recorder on `pty` into `out`: the exit status is 0 and the recording
    // is there, or the test fails.
    QJsonObject readInto(const Kind& kind, const QString& pty, const QString& out) {
        const Result r = run({kind.read, "--port", pty, "--out", out, "--yes"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, out.toStdString() + "\n");
        if (r.exitCode != 0) return {};
        return info(out);
    }

    // "site.sxb" or "site.sxc", as saved on a recorder of that kind.
    QString setupFile(const QString& extension) {
        const UnitType type = extension == "sxb" ? UnitType::XB : UnitType::XC;
        return write("site." + extension,
                     recorderSetupFile(dir_.filePath("scratch." + extension), type));
    }
};

TEST_F(RecorderCli, ReadsTheRecorderIntoARecording) {
    struct Case {
        const Kind& kind;
        QStringList emulator;
        std::vector<const char*> names;
    };
    const Case cases[] = {
        {kXb, {"--records", "40"}, {"Ambient", "Chiller probe"}},
        {kXc, {"--records", "40"}, {"Cold room 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.read);
        Emulator emu(c.emulator, c.kind.emu);
        ASSERT_FALSE(emu.pty().isEmpty());
        const QString out = dir_.filePath(QString(c.kind.emu) + ".vtd");
        const QJsonObject json = readInto(c.kind, emu.pty(), out);
        EXPECT_EQ(json["unit"].toObject()["unitType"].toInt(), c.kind.unitType);
        EXPECT_EQ(json["unit"].toObject()["interval"].toInt(), c.kind.interval);
        EXPECT_EQ(json["recordCount"].toInt(), 40);
        const QJsonArray channels = json["channels"].toArray();
        ASSERT_EQ(channels.size(), static_cast<qsizetype>(c.names.size()));
        for (std::size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(channels[i].toObject()["name"].toString(), c.names[i]);
        // One record each interval from the start.
        EXPECT_EQ(json["endTime"].toInteger() - json["startTime"].toInteger(),
                  39 * c.kind.interval);
    }
}

// The set-up file's settings reach the recorder under its own serial number. The
// recorder then records afresh from the start given: a read straight away finds none
// of the records it held before (the stand-ins take no record until a whole interval
// has passed, so what the set-up put in cannot be read back here).
TEST_F(RecorderCli, SetsTheRecorderUpFromTheFile) {
    struct Case {
        const Kind& kind;
        const char* start;
        const char* serialText;
    };
    for (const Case& c : {Case{kXb, "hour", "101-04-87"}, Case{kXc, "now", "40-31-187"}}) {
        SCOPED_TRACE(c.kind.setup);
        Emulator emu({"--records", "40"}, c.kind.emu);
        ASSERT_FALSE(emu.pty().isEmpty());
        const QString from = setupFile(c.kind.extension);
        const QByteArray fileBytes = bytesOf(from);

        const Result r =
            run({c.kind.setup, "--port", emu.pty(), "--from", from, "--start", c.start, "--yes"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, std::string(c.serialText) + "\n");
        EXPECT_NE(r.err.find("question: All settings correct to send to recorder? -> Yes"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(bytesOf(from), fileBytes);  // the set-up file is not rewritten

        const QString out = dir_.filePath(QString(c.kind.emu) + "-after.vtd");
        const Result read = run({c.kind.read, "--port", emu.pty(), "--out", out});
        EXPECT_EQ(read.exitCode, 1);
        EXPECT_NE(read.err.find("message: There is no data in the recorder."), std::string::npos)
            << read.err;
        EXPECT_FALSE(QFile::exists(out));
    }
}

// A recorder that goes quiet or keeps garbling its blocks: the read fails with a
// message and a non-zero exit, and leaves no file, nor touches the one named.
TEST_F(RecorderCli, AReadThatFailsLeavesNoRecording) {
    // Each case tries the recorder again and again, with rests of seconds between.
    runLimitMs_ = 3 * 60 * 1000;
    QStringList manyBadChecks;
    for (int send = 1; send <= 200; ++send)
        manyBadChecks << "--fault" << QString("check2:%1").arg(send);
    struct Case {
        const char* name;
        const Kind& kind;
        QStringList emulator;
        bool existing;  // FILE is there before the read
        std::vector<std::string> told;
    };
    const std::string notRead =
        "message: The recorder has not been read successfully. Please try again!\n";
    const std::string invalid = "message: Invalid reading of recorder. Please try again.\n";
    const std::string gaveUp = "question: Not successful. Continue trying? -> No\n";
    const std::vector<Case> cases = {
        {"an XB that stops after three blocks",
         kXb,
         {"--records", "600", "--fault", "stop:3"},
         false,
         {notRead, gaveUp, invalid}},
        {"an XC that stops after two blocks",
         kXc,
         {"--records", "600", "--fault", "stop-after:2"},
         true,
         {notRead, gaveUp, invalid}},
        {"an XB whose check bytes stay wrong",
         kXb,
         QStringList{"--records", "40"} + manyBadChecks,
         false,
         {notRead, invalid}},
        {"an XC whose first data block stays wrong",
         kXc,
         {"--records", "600", "--fault", "bad-check:1:1000"},
         true,
         {notRead, invalid}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Emulator emu(c.emulator, c.kind.emu);
        ASSERT_FALSE(emu.pty().isEmpty());
        const QString name = QString(c.name).replace(' ', '-');
        const QString folder = dir_.filePath(name);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString out = folder + "/failed.vtd";
        if (c.existing) write(name + "/failed.vtd", "an older recording");
        const Result r = run({c.kind.read, "--port", emu.pty(), "--out", out});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        for (const std::string& text : c.told)
            EXPECT_NE(r.err.find(text), std::string::npos) << r.err;
        if (c.existing)
            EXPECT_EQ(bytesOf(out), "an older recording");
        else
            EXPECT_FALSE(QFile::exists(out));
        // Nothing half-written is left beside it either.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  c.existing ? QStringList{"failed.vtd"} : QStringList{});
    }
}

// Set-ups that must not happen: nothing is sent, so the recorder still records as it
// did (its own interval), and the set-up file is left as it was.
TEST_F(RecorderCli, NothingIsSentToTheRecorder) {
    struct Case {
        const char* name;
        const Kind& kind;
        QString extension;  // of the set-up file given
        QStringList options;
        int code;
        std::vector<std::string> told;
    };
    const std::vector<Case> cases = {
        {"an XC file to an XB",
         kXb,
         "sxc",
         {"--yes"},
         1,
         {"site.sxc is for an XC recorder, not for an XB recorder; nothing was sent"}},
        {"an XB file to an XC",
         kXc,
         "sxb",
         {"--yes"},
         1,
         {"site.sxb is for an XB recorder, not for an XC recorder; nothing was sent"}},
        {"settings not confirmed",
         kXb,
         "sxb",
         {},
         1,
         {"question: All settings correct to send to recorder? -> No\n", "vantor-cli: setup-xb: "}},
        {"settings not confirmed on an XC",
         kXc,
         "sxc",
         {},
         1,
         {"question: All settings correct to send to recorder? -> No\n", "vantor-cli: setup-xc: "}},
        {"a start that is no time",
         kXb,
         "sxb",
         {"--start", "tomorrow", "--yes"},
         2,
         {"vantor-cli: setup-xb", "\"tomorrow\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Emulator emu({"--records", "40"}, c.kind.emu);
        ASSERT_FALSE(emu.pty().isEmpty());
        const QString from = setupFile(c.extension);
        const QByteArray fileBytes = bytesOf(from);
        const Result r =
            run(QStringList{c.kind.setup, "--port", emu.pty(), "--from", from} + c.options);
        EXPECT_EQ(r.exitCode, c.code);
        EXPECT_EQ(r.out, "");
        for (const std::string& text : c.told)
            EXPECT_NE(r.err.find(text), std::string::npos) << r.err;
        EXPECT_EQ(bytesOf(from), fileBytes);

        const QJsonObject json =
            readInto(c.kind, emu.pty(), dir_.filePath(QString(c.name).replace(' ', '-') + ".vtd"));
        EXPECT_EQ(json["unit"].toObject()["interval"].toInt(), c.kind.interval);
        EXPECT_EQ(json["recordCount"].toInt(), 40);
    }
}

// A start that cannot be read is a usage error, found before the port is opened: a
// port that does not exist is never complained of.
TEST_F(RecorderCli, UsageErrors) {
    const QString from = setupFile("sxb");
    const QString noPort = dir_.filePath("no-such-port");
    const std::vector<QStringList> cases = {
        {"setup-xb", "--port", noPort, "--from", from, "--start", "2024-02-30T10:00:00"},
        {"setup-xc", "--port", noPort, "--from", from, "--start", "10:00"},
        {"setup-xb", "--port", noPort},
        {"setup-xc", "--from", from},
        {"read-xb", "--port", noPort},
        {"read-xc", "--out", "x.vtd"},
        {"read-xb", "--port", noPort, "--out", "x.vtd", "--start", "now"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Result r = run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("vantor-cli: " + args[0].toStdString()), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("no-such-port"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace vantor::test
