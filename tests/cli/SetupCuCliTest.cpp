// vantor-cli setup-cu against the collection-unit stand-in behind a real
// pseudo-terminal (vantor-emu), and against a terminal where nobody answers.

#include <QDir>
#include <QFile>
#include <memory>
#include <string>
#include <vector>

#include "base/User.h"
#include "cli/CliHarness.h"
#include "cli/DeviceStandIns.h"
#include "model/Logger.h"
#include "model/SetupFile.h"

namespace vantor::test {
namespace {

// A set-up saved on unit 9-99: every 5 minutes for "Site B", one transmitter.
QByteArray setupFileBytes(const QString& scratch) {
    Logger unit;
    unit.unitType = UnitType::CollectionUnit;
    unit.serialNumber = 999;
    unit.interval = 300;
    unit.projectName = "Site B";
    SensorGroup list;
    auto s = std::make_unique<Sensor>();
    s->serialNumber = Sensor::PackSerial(20, 11, 3, 0);
    s->type = SensorType::InternalMinus40;
    s->channelNumber = 0;
    s->name = "Chiller";
    list.Add(std::move(s));
    unit.BuildChannels(list);
    RecordingUser quiet;
    EXPECT_TRUE(SaveSetupFile(scratch.toStdString(), unit, list, quiet));
    QFile f(scratch);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

class SetupCuCli : public CliTest<std::string> {
protected:
    void SetUp() override {
        CliTest::SetUp();
        setup_ = setupFileBytes(dir_.filePath("scratch.scu"));
        from_ = write("site.scu", setup_);
    }

    QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString unitList() const { return dataHome() + "/Brackwater/Vantor/vt.cdu"; }

    QByteArray setup_;
    QString from_;
};

TEST_F(SetupCuCli, SetsTheUnitUpFromTheFile) {
    const std::string clear = "question: This command will clear all stored data";
    const struct {
        const char* name;
        QStringList options;
        bool asksToClear;
    } cases[] = {
        {"data cleared", {"--yes"}, true},
        {"old data kept", {"--yes", "--keep-old-data"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Emulator emu({"--code", "4321"});
        ASSERT_FALSE(emu.pty().isEmpty());
        const Result r =
            run(QStringList{"setup-cu", "--port", emu.pty(), "--from", from_} + c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // The unit keeps its own code whatever unit the file was saved on.
        EXPECT_EQ(r.out, "43-21\n");
        // Told only once the unit has taken the last block of the image.
        EXPECT_NE(r.err.find("message: Setup OK\n"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("question: All settings correct to send to recorder? -> Yes"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.err.find(clear) != std::string::npos, c.asksToClear) << r.err;
        EXPECT_EQ(bytesOf(from_), setup_);  // the set-up file is not rewritten
        EXPECT_TRUE(QFile::exists(unitList()));
    }
}

// Bad input or a unit that cannot be set up: a clear message, a non-zero exit, and
// the set-up file and the unit list as they were.
TEST_F(SetupCuCli, NothingIsSentAndNothingLost) {
    SilentTerminal silent;
    ASSERT_FALSE(silent.path().isEmpty());
    const QString damaged = write("damaged.scu", setup_.left(60));
    const QString missing = dir_.filePath("missing.scu");
    struct Case {
        const char* name;
        bool emulator;
        QString from;
        QStringList options;
        std::vector<std::string> told;
    };
    const std::vector<Case> cases = {
        {"missing set-up file",
         true,
         missing,
         {"--yes"},
         {"message: Cannot open file " + missing.toStdString() + "\n"}},
        {"damaged set-up file",
         true,
         damaged,
         {"--yes"},
         {"message: Cannot open file " + damaged.toStdString() + "\n",
          "Reason: The file is damaged or ends early (in its unit record)."}},
        {"settings not confirmed",
         true,
         from_,
         {},
         {"question: All settings correct to send to recorder? -> No\n",
          "question: Cancel setting up of recorder? -> Yes\n",
          "vantor-cli: setup-cu: the unit was not set up\n"}},
        {"nobody answers",
         false,
         from_,
         {"--yes"},
         {"Continue searching? -> No\n", "vantor-cli: setup-cu: the unit was not set up\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Emulator> emu;
        QString port = silent.path();
        if (c.emulator) {
            emu = std::make_unique<Emulator>(QStringList{});
            port = emu->pty();
        }
        const QByteArray damagedBefore = bytesOf(damaged);
        const Result r = run(QStringList{"setup-cu", "--port", port, "--from", c.from} + c.options);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        for (const std::string& text : c.told)
            EXPECT_NE(r.err.find(text), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("Setup OK"), std::string::npos) << r.err;
        EXPECT_EQ(bytesOf(from_), setup_);
        EXPECT_EQ(bytesOf(damaged), damagedBefore);
        EXPECT_FALSE(QFile::exists(missing));
        EXPECT_FALSE(QFile::exists(unitList()));
    }
}

TEST_F(SetupCuCli, UsageErrors) {
    const std::vector<QStringList> cases = {
        {"setup-cu", "--port", "/dev/null"},
        {"setup-cu", "--from", "x.scu"},
        {"setup-cu", "--port", "/dev/null", "--from", "x.scu", "--keep"},
        {"setup-cu", "--port", "/dev/null", "--from"},
        {"setup-cu", "--port", "/dev/null", "--from", "x.scu", "extra"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Result r = run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("vantor-cli: setup-cu"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace vantor::test
