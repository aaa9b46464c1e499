// vantor-cli upgrade-cu against the collection-unit stand-in behind a real
// pseudo-terminal (vantor-emu): the program image from the App Directory, then the
// set-up from a set-up file; and what it refuses before the port is touched.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/User.h"
#include "cli/CliHarness.h"
#include "cli/DeviceStandIns.h"
#include "cli/SetupFileBytes.h"
#include "model/Logger.h"
#include "model/LoggerGroup.h"
#include "model/SetupFile.h"
#include "sensors/SensorGroup.h"

namespace vantor::test {
namespace {

constexpr int kProgramFileSize = 32769;

// A program file of `size` bytes whose image (the bytes after the first) begins with
// the version `major`.`minor`; the rest counts up, clear of the bytes that frame a
// command.
QByteArray programFile(int size, int major, int minor) {
    QByteArray file(size, '\0');
    for (int i = 0; i < size; ++i) file[i] = static_cast<char>((i * 7 + 3) % 0x60);
    if (size > 2) {
        file[1] = static_cast<char>(major);
        file[2] = static_cast<char>(minor);
    }
    return file;
}

// The 16-bit sum of the image inside a program file, as the unit's status shows it.
unsigned programSum(const QByteArray& file) {
    unsigned sum = 0;
    for (int i = 1; i < file.size(); ++i) sum += static_cast<std::uint8_t>(file[i]);
    return sum & 0xFFFF;
}

// Every byte the unit sent, from a read-cu log ("<CU" lines of hex bytes).
std::vector<std::uint8_t> bytesFromUnit(const QByteArray& log) {
    std::vector<std::uint8_t> bytes;
    for (const QByteArray& line : log.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() < 3 || !words[1].startsWith('<')) continue;
        for (qsizetype i = 2; i < words.size(); ++i) bytes.push_back(words[i].toUInt(nullptr, 16));
    }
    return bytes;
}

// The version and program sum in the first status header of a unit's answers: behind
// the sync F0 F0 AA AA, a 0, the length and the status bytes (version at 0 and 1,
// program sum at 12 and 13).
struct StatusSeen {
    int major = -1;
    int minor = -1;
    unsigned sum = 0;
};
std::optional<StatusSeen> firstStatus(const std::vector<std::uint8_t>& bytes) {
    const std::vector<std::uint8_t> header{0xF0, 0xF0, 0xAA, 0xAA, 0x00};
    const auto at = std::search(bytes.begin(), bytes.end(), header.begin(), header.end());
    const auto status = at + static_cast<std::ptrdiff_t>(header.size()) + 1;
    if (at == bytes.end() || bytes.end() - status < 14) return std::nullopt;
    return StatusSeen{status[0], status[1], static_cast<unsigned>(status[12] << 8 | status[13])};
}

class UpgradeCuCli : public CliTest<std::string> {
protected:
    void SetUp() override {
        CliTest::SetUp();
        setup_ = setupFileBytes(dir_.filePath("scratch.scu"));
        from_ = write("site.scu", setup_);
        ASSERT_TRUE(QDir().mkpath(appDir()));
    }

    // The App Directory the commands find without --app-dir.
    QString appDir() const { return dataHome() + "/Brackwater/Vantor"; }
    QString inApp(const QString& name) const { return appDir() + "/" + name; }
    void putFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // The unit list and the transmitter list as an earlier session left them.
    void putLists() {
        RecordingUser quiet;
        LoggerGroup units(appDir().toStdString());
        units.Update(1111, "Another site", "?", "", ConnectionKind::Cable, false);
        ASSERT_TRUE(units.Save(quiet));
        SensorGroup list;
        list.Add(std::make_unique<Sensor>(nullptr, 0, Sensor::PackSerial(20, 11, 9, 0),
                                          SensorType::InternalMinus40, 80, -200, 5));
        ASSERT_TRUE(list.Save(appDir().toStdString(), quiet));
    }

    // The program the unit on `pty` runs, as the status header of a read shows it.
    std::optional<StatusSeen> programAfter(const QString& pty) {
        const QString out = dir_.filePath("after.vtd");
        const QString log = dir_.filePath("after.log");
        // The set-up that followed the program erased the unit's readings, so the read
        // finds no data to keep; the status header it heard is what tells the program.
        run({"read-cu", "--port", pty, "--out", out, "--log", log, "--yes"});
        return firstStatus(bytesFromUnit(bytesOf(log)));
    }

    // Starts vantor-cli with `args` as run() does, for a run that is watched while it
    // goes or that takes longer than run() waits: the program's copy alone takes 18 s.
    void start(QProcess& process, const QStringList& args) {
        process.setProcessEnvironment(env_);
        process.setWorkingDirectory(dir_.path());
        process.start(QStringLiteral(VANTOR_CLI_PATH), args);
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    Result finish(QProcess& process, std::string errSoFar = {}) {
        Result r;
        if (!process.waitForFinished(kLongRunMs) || process.exitStatus() != QProcess::NormalExit) {
            ADD_FAILURE() << "vantor-cli did not finish normally";
            process.kill();
            process.waitForFinished(3000);
            return r;
        }
        r.exitCode = process.exitCode();
        r.out = process.readAllStandardOutput().toStdString();
        r.err = errSoFar + process.readAllStandardError().toStdString();
        return r;
    }
    Result runLong(const QStringList& args) {
        QProcess process;
        start(process, args);
        return finish(process);
    }

    static constexpr int kLongRunMs = 120000;

    QByteArray setup_;
    QString from_;
};

TEST_F(UpgradeCuCli, GivesTheUnitTheModelsProgramAndThenTheSetUp) {
    const struct {
        const char* name;
        QStringList emulator;
        const char* model;
        const char* file;
        const char* otherFile;
    } cases[] = {
        {"standard", {}, "8", "cu.cod", "cu100.cod"},
        // The unit stops listening half-way through the first upload: the next write
        // command starts the program again from its first block.
        {"100-series, breaking off once",
         {"--model", "100", "--fault", "break:128:1"},
         "16",
         "cu100.cod",
         "cu.cod"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray program = programFile(kProgramFileSize, 9, 21);
        putFile(inApp(c.file), program);
        // The other model's program is there too, and must not be the one sent.
        putFile(inApp(c.otherFile), programFile(kProgramFileSize, 3, 1));
        Emulator emu(QStringList{"--code", "4321", "--version", "4.2", "--erase-ms", "200",
                                 "--copy-ms", "500"} +
                     c.emulator);
        ASSERT_FALSE(emu.pty().isEmpty());

        const Result r = runLong(
            {"upgrade-cu", "--port", emu.pty(), "--model", c.model, "--from", from_, "--yes"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, "43-21\n");
        // The last word before the program goes, the program taken, then the set-up
        // from the file, each in its turn.
        const std::vector<std::string> told = {
            "question: This command will overwrite all data\n AND THE COMPLETE PROGRAM",
            "message: Setup OK\n", "question: All settings correct to send to recorder? -> Yes\n",
            "question: This command will clear all stored data", "message: Setup OK\n"};
        std::size_t at = 0;
        for (const std::string& text : told) {
            at = r.err.find(text, at);
            ASSERT_NE(at, std::string::npos) << text << "\n" << r.err;
            at += text.size();
        }
        EXPECT_EQ(r.err.find("Not successful"), std::string::npos) << r.err;
        EXPECT_EQ(bytesOf(from_), setup_);
        EXPECT_TRUE(QFile::exists(inApp("vt.cdu")));

        const std::optional<StatusSeen> after = programAfter(emu.pty());
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(after->major, 9);
        EXPECT_EQ(after->minor, 21);
        EXPECT_EQ(after->sum, programSum(program));
    }
}

// A unit that breaks off half-way through every upload and then is gone altogether
// (its stand-in ends, so that the command does not spend minutes on attempts that
// cannot succeed): told, a non-zero exit, and every file as it was.
TEST_F(UpgradeCuCli, AUnitThatStopsAnsweringHalfWayLosesNothingOnDisk) {
    putLists();
    putFile(inApp("cu.cod"), programFile(kProgramFileSize, 9, 21));
    const QByteArray unitsBefore = bytesOf(inApp("vt.cdu"));
    const QByteArray transmittersBefore = bytesOf(inApp("vt.sen"));
    ASSERT_FALSE(unitsBefore.isEmpty());
    ASSERT_FALSE(transmittersBefore.isEmpty());

    QProcess emu;
    emu.start(QStringLiteral(VANTOR_EMU_PATH),
              {"cu", "--code", "4321", "--erase-ms", "200", "--fault", "break:64"});
    ASSERT_TRUE(emu.waitForStarted(10000));
    while (!emu.canReadLine() && emu.waitForReadyRead(10000)) {
    }
    const QString pty = QString::fromLocal8Bit(emu.readLine()).trimmed();
    ASSERT_FALSE(pty.isEmpty());

    QProcess cli;
    cli.setReadChannel(QProcess::StandardError);
    start(cli, {"upgrade-cu", "--port", pty, "--model", "8", "--from", from_, "--yes"});
    // Once the last word is said the program goes; the unit breaks off after 64 of
    // its 256 blocks, and a little later it is gone.
    std::string err;
    while (err.find("AND THE COMPLETE PROGRAM") == std::string::npos &&
           cli.waitForReadyRead(kLongRunMs))
        err += cli.readAllStandardError().toStdString();
    QThread::msleep(3000);
    emu.kill();
    emu.waitForFinished(3000);

    const Result r = finish(cli, err);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("vantor-cli: upgrade-cu: the unit did not take the new program\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("Setup OK"), std::string::npos) << r.err;
    EXPECT_EQ(bytesOf(from_), setup_);
    EXPECT_EQ(bytesOf(inApp("vt.cdu")), unitsBefore);
    EXPECT_EQ(bytesOf(inApp("vt.sen")), transmittersBefore);
}

// A program image that cannot be sent is named with the reason before anything else
// happens: the device given does not even exist.
TEST_F(UpgradeCuCli, AProgramImageThatCannotBeSentStopsBeforeThePort) {
    const struct {
        const char* name;
        const char* model;
        const char* file;
        int size;  // 0: no file
        const char* reason;
    } cases[] = {
        {"missing", "8", "cu.cod", 0, "File not found"},
        {"short", "16", "cu100.cod", kProgramFileSize - 1,
         "Bad binary file (32768 bytes; a program image has 32769)"},
        {"long", "8", "cu.cod", kProgramFileSize + 1,
         "Bad binary file (32770 bytes; a program image has 32769)"},
    };
    const QString noDevice = dir_.filePath("no-such-tty");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(inApp("cu.cod"));
        QFile::remove(inApp("cu100.cod"));
        if (c.size > 0) putFile(inApp(c.file), programFile(c.size, 9, 21));
        // The other model's image is sound, and no stand-in for the one named.
        putFile(inApp(QString(c.file) == "cu.cod" ? "cu100.cod" : "cu.cod"),
                programFile(kProgramFileSize, 9, 21));
        const Result r =
            run({"upgrade-cu", "--port", noDevice, "--model", c.model, "--from", from_, "--yes"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "vantor-cli: upgrade-cu: " + inApp(c.file).toStdString() + ": " +
                             c.reason + "; nothing was sent to the unit\n");
        EXPECT_EQ(bytesOf(from_), setup_);
        EXPECT_FALSE(QFile::exists(inApp("vt.cdu")));
    }
}

TEST_F(UpgradeCuCli, UsageErrors) {
    const std::vector<QStringList> cases = {
        {"upgrade-cu", "--port", "/dev/null", "--from", "x.scu"},
        {"upgrade-cu", "--port", "/dev/null", "--model", "8"},
        {"upgrade-cu", "--model", "8", "--from", "x.scu"},
        {"upgrade-cu", "--port", "/dev/null", "--model", "32", "--from", "x.scu"},
        {"upgrade-cu", "--port", "/dev/null", "--model", "standard", "--from", "x.scu"},
        {"upgrade-cu", "--port", "/dev/null", "--model", "8", "--from", "x.scu", "--keep-old-data"},
        {"upgrade-cu", "--port", "/dev/null", "--model", "8", "--from"},
        {"upgrade-cu", "--port", "/dev/null", "--model", "8", "--from", "x.scu", "extra"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Result r = run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("vantor-cli: upgrade-cu"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace vantor::test
