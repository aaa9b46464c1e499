/*
 * Runs the command-line program through the CliTest harness and checks what it prints and the code
 * it exits with: the version and help text, the settings listing on a first start and with an ini
 * file written beforehand, and usage mistakes. Each run's result carries the exit code and both
 * output streams as std::string. Successful runs exit 0 and usage mistakes exit 2 with empty
 * standard output and some text on standard error.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <string>
#include <vector>

#include "cli/CliHarness.h"

namespace vantor {
namespace {

class Cli : public test::CliTest<std::string> {
protected:
    // QDir::cleanPath drops doubled and trailing separators, so the expected directory is compared
    // in the same form as the printed one.
    std::string path(const QString& p) const { return QDir::cleanPath(p).toStdString(); }
};

// Wrapping each line in newlines matches whole lines only, so "Colour3=..." cannot match inside a
// longer line. The first line of the output has no newline before it and cannot be found this way.
void expectLines(const std::string& out, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        EXPECT_NE(out.find("\n" + line + "\n"), std::string::npos) << "missing line: " << line;
    }
}

TEST_F(Cli, VersionAndHelp) {
    const Result version = run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // The expected output is exactly one line, including its final newline.
    EXPECT_EQ(version.out, "vantor-cli 4.40.04\n");

    const Result help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* word : {"Usage:", "--app-dir DIR", "--version", "--help", "settings"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
}

// The settings listing starts with the version line and then the [Options] section.
TEST_F(Cli, SettingsOfAFirstStartAreTheDefaults) {
    const Result r = run({QStringLiteral("settings")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("vantor-cli 4.40.04\n[Options]\n", 0), 0u);
    expectLines(
        r.out, {
                   "COM port for Modem=3",
                   "Modem Initialisation=TUS5Y8W4=4",
                   "Font=Arial",
                   "Live1=",
                   "[Colours]",
                   "Colour3=236 000 000",
                   "Colour19=236 000 000",
                   "[AutoRead]",
                   "Read x Readings=100",
                   "[Ports]",
                   "COM2=/dev/ttyS1",
                   "Data Directory=" + path(dataHome() + QStringLiteral("/Brackwater/Vantor/data")),
                   "App Directory=" + path(dataHome() + QStringLiteral("/Brackwater/Vantor")),
               });
    // The XYset key is left out of the listing altogether, even with default values.
    EXPECT_EQ(r.out.find("XYset"), std::string::npos);
    // Running settings on a first start creates the application data folder.
    EXPECT_TRUE(QDir(dataHome() + QStringLiteral("/Brackwater/Vantor")).exists());
    // Looking at the settings writes nothing.
    EXPECT_FALSE(QFile::exists(configHome() + QStringLiteral("/Brackwater/Vantor.ini")));
}

TEST_F(Cli, SettingsShowTheValuesOfTheIniFile) {
    // Spaces in the ini keys are written escaped as %20 and are expected back unescaped, for
    // example "COM port for Modem=7". The Phone Number bytes are expected unchanged.
    writeIni(
        "[Options]\nCOM%20port%20for%20Modem=7\nPhone%20Number=\xC2\xBA"
        "1\n"
        "Live1=Freezer\nXYset=terces\nData%20Directory=/srv/vantor\n"
        "[AutoRead]\nRead%20x%20Readings=0\n"
        "[Colours]\nColour1=4 091 000\nColour2=010 020 030\n"
        "[Ports]\nCOM1=/dev/ttyUSB0\n");
    // The --app-dir option comes before the command, and its value is shown as App Directory in
    // place of the default.
    const Result r = run(
        {QStringLiteral("--app-dir"), QStringLiteral("/opt/vantor"), QStringLiteral("settings")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Some values are not shown as they were written. Read x Readings=0 is listed as 100, and
    // Colour1 is listed as 001 001 001. COM2 keeps its default beside the COM1 taken from the
    // file.
    expectLines(r.out, {
                           "COM port for Modem=7",
                           "Phone Number=\xC2\xBA"
                           "1",
                           "Live1=Freezer",
                           "Data Directory=/srv/vantor",
                           "App Directory=/opt/vantor",
                           "Read x Readings=100",
                           "Colour1=001 001 001",
                           "Colour2=010 020 030",
                           "COM1=/dev/ttyUSB0",
                           "COM2=/dev/ttyS1",
                       });
    // The value stored under XYset must not appear anywhere in the output.
    EXPECT_EQ(r.out.find("terces"), std::string::npos);
}

TEST_F(Cli, MistakesAreUsageErrors) {
    // Each case is an unknown command, an unknown option, an extra argument, --app-dir without a
    // value or with an empty one, or no arguments at all.
    const std::vector<QStringList> cases = {
        {QStringLiteral("no-such-command")},
        {QStringLiteral("--no-such-option"), QStringLiteral("settings")},
        {QStringLiteral("settings"), QStringLiteral("extra")},
        {QStringLiteral("--app-dir")},
        {QStringLiteral("--app-dir="), QStringLiteral("settings")},
        {},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Result r = run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(r.err.empty());
    }
}

}  // namespace
}  // namespace vantor
