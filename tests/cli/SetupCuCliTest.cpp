// vantor-cli setup-cu against the collection-unit stand-in behind a real
// pseudo-terminal (vantor-emu), which writes each set-up it takes whole to a file
// (--setup-out), and against a terminal where nobody answers.

#include <QDir>
#include <QFile>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/User.h"
#include "cli/CliHarness.h"
#include "cli/DeviceStandIns.h"
#include "cli/SetupFileBytes.h"
#include "model/Logger.h"
#include "model/SetupFile.h"

namespace vantor::test {
namespace {

// The texts of a set-up image: from byte 256 on, NUL-terminated, the description of
// each of the 32 channels of a standard unit and then the unit's own texts, the
// project name first.
std::vector<QByteArray> setupTexts(const QByteArray& image) {
    std::vector<QByteArray> texts;
    for (qsizetype at = 256; at < 992 && texts.size() < 33;) {
        const qsizetype end = image.indexOf('\0', at);
        if (end < 0 || end >= 992) break;
        texts.push_back(image.mid(at, end - at));
        at = end + 1;
    }
    return texts;
}

int word(const QByteArray& image, int at) {  // high byte first
    return (static_cast<unsigned char>(image[at]) << 8) | static_cast<unsigned char>(image[at + 1]);
}

class SetupCuCli : public CliTest<std::string> {
protected:
    void SetUp() override {
        CliTest::SetUp();
        setup_ = setupFileBytes(dir_.filePath("scratch.scu"));
        from_ = write("site.scu", setup_);
    }

    QString unitList() const { return dataHome() + "/Brackwater/Vantor/vt.cdu"; }

    QByteArray setup_;
    QString from_;
};

TEST_F(SetupCuCli, SetsTheUnitUpFromTheFile) {
    const std::string clear = "question: This command will clear all stored data";
    const struct {
        const char* name;
        QStringList faults;
        QStringList options;
        bool asksToClear;
    } cases[] = {
        {"data cleared", {}, {"--yes"}, true},
        {"old data kept", {}, {"--yes", "--keep-old-data"}, false},
        // The unit stops listening after four blocks of the first upload; the next
        // attempt sends the image whole.
        {"first upload broken off", {"--fault", "break:4:1"}, {"--yes"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString got = dir_.filePath(QString(c.name).replace(' ', '-') + ".img");
        Emulator emu(QStringList{"--code", "4321", "--setup-out", got} + c.faults);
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

        // What the unit took is the file's set-up under the unit's own code.
        const QByteArray image = bytesOf(got);
        ASSERT_EQ(image.size(), 1024);
        EXPECT_EQ(word(image, 0), 4321);  // the CU code
        EXPECT_EQ(word(image, 9), 300);   // the interval
        // Channel 0 of the channel table: serial bytes a, b, c, d.
        EXPECT_EQ(static_cast<unsigned char>(image[88]), 20);
        EXPECT_EQ(static_cast<unsigned char>(image[120]), 11);
        EXPECT_EQ(static_cast<unsigned char>(image[152]), 3);
        EXPECT_EQ(static_cast<unsigned char>(image[184]), 0);
        // The old data are cleared (34) or kept (85).
        EXPECT_EQ(static_cast<unsigned char>(image[252]), c.asksToClear ? 34 : 85);
        const std::vector<QByteArray> texts = setupTexts(image);
        ASSERT_EQ(texts.size(), 33u);
        EXPECT_EQ(texts[0], "Chiller");
        EXPECT_EQ(texts[1], "?");
        EXPECT_EQ(texts[32], "Site B");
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
        std::optional<QStringList> emulator;  // none: nobody answers
        QString from;
        QStringList options;
        std::vector<std::string> told;
    };
    const std::vector<Case> cases = {
        {"missing set-up file",
         QStringList{},
         missing,
         {"--yes"},
         {"message: Cannot open file " + missing.toStdString() + "\n"}},
        {"damaged set-up file",
         QStringList{},
         damaged,
         {"--yes"},
         {"message: Cannot open file " + damaged.toStdString() + "\n",
          "Reason: The file is damaged or ends early (in its unit record)."}},
        {"settings not confirmed",
         QStringList{},
         from_,
         {},
         {"question: All settings correct to send to recorder? -> No\n",
          "question: Cancel setting up of recorder? -> Yes\n",
          "vantor-cli: setup-cu: the unit was not set up\n"}},
        {"nobody answers",
         std::nullopt,
         from_,
         {"--yes"},
         {"Continue searching? -> No\n", "vantor-cli: setup-cu: the unit was not set up\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString got = dir_.filePath("got.img");
        std::unique_ptr<Emulator> emu;
        QString port = silent.path();
        if (c.emulator) {
            emu = std::make_unique<Emulator>(*c.emulator + QStringList{"--setup-out", got});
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
        EXPECT_FALSE(QFile::exists(got));  // the unit took no set-up
    }
}

// A unit that stops listening half-way through every upload: each round of attempts
// ends in "No good", and once trying again is declined the command says the unit was
// not set up. The unit took nothing and no file was touched. Three rounds of ten
// attempts at the line's pace take minutes, hence the long limit.
// The unit goes quiet for good in the middle of the first upload: every later attempt
// and search finds nobody.
TEST_F(SetupCuCli, AUnitThatStopsAnsweringHalfWayIsNotSetUp) {
    runLimitMs_ = 3 * 60 * 1000;
    const QString got = dir_.filePath("got.img");
    Emulator emu({"--fault", "die:4", "--setup-out", got});
    ASSERT_FALSE(emu.pty().isEmpty());
    const Result r = run({"setup-cu", "--port", emu.pty(), "--from", from_, "--yes"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    for (const std::string text :
         {"message: No response\n", "question: Not successful. Continue trying? -> Yes\n",
          "vantor-cli: setup-cu: the unit was not set up\n"})
        EXPECT_NE(r.err.find(text), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Setup OK"), std::string::npos) << r.err;
    EXPECT_EQ(bytesOf(from_), setup_);
    EXPECT_FALSE(QFile::exists(unitList()));
    EXPECT_FALSE(QFile::exists(got));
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
