// vantor-cli printer against the printer line stand-in (`vantor-emu printer`) behind a
// pseudo-terminal.

#include <signal.h>

#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliHarness.h"
#include "cli/DeviceStandIns.h"

namespace vantor::test {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Whether `whole` appears in `lines` as a run of consecutive lines.
bool containsRun(const std::vector<std::string>& lines, const std::vector<std::string>& whole) {
    return std::search(lines.begin(), lines.end(), whole.begin(), whole.end()) != lines.end();
}

class PrinterCli : public CliTest<std::string> {
protected:
    // A printout the stand-in prints again and again, quickly: the command may come
    // in during one, so it sees a whole one within two.
    QStringList repeating(const QString& linesFile) const {
        return {"--lines", linesFile, "--repeat", "--every", "200", "--pace", "5"};
    }
};

TEST_F(PrinterCli, PrintsEachLineTheUnitPrintsAndEndsAfterTheLinesAskedFor) {
    const std::string wide = std::string(48, 'w') + "-the rest";
    const QString file =
        write(QStringLiteral("printout.txt"), QByteArray::fromStdString("Vantor No: 12-3456\r\n"
                                                                        "Name:   Cold store 2\n" +
                                                                        wide + "\nEnd of data\n"));
    Emulator printer(repeating(file), QStringLiteral("printer"));
    ASSERT_FALSE(printer.pty().isEmpty());

    // The line wider than the printer is printed as two.
    const std::vector<std::string> printout = {"Vantor No: 12-3456", "Name:   Cold store 2",
                                               std::string(48, 'w'), "-the rest", "End of data"};
    const Result r = run({"printer", "--port", printer.pty(), "--lines", "10"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = linesOf(r.out);
    EXPECT_EQ(lines.size(), 10u) << r.out;
    EXPECT_TRUE(containsRun(lines, printout)) << r.out;
}

TEST_F(PrinterCli, AnInterruptedListeningEndsWithTheSignalsStatus) {
    Emulator printer({"--repeat", "--every", "300", "--pace", "5"}, QStringLiteral("printer"));
    ASSERT_FALSE(printer.pty().isEmpty());
    QProcess listening;
    listening.setProcessEnvironment(env_);
    listening.setWorkingDirectory(dir_.path());
    listening.start(QStringLiteral(VANTOR_CLI_PATH), {"printer", "--port", printer.pty()});
    ASSERT_TRUE(listening.waitForStarted(10000));
    // Listening has begun once a line is out.
    while (!listening.canReadLine() && listening.waitForReadyRead(10000)) {
    }
    ASSERT_TRUE(listening.canReadLine());
    ASSERT_EQ(::kill(static_cast<pid_t>(listening.processId()), SIGINT), 0);
    ASSERT_TRUE(listening.waitForFinished(10000));
    const std::string err = listening.readAllStandardError().toStdString();
    EXPECT_EQ(listening.exitStatus(), QProcess::NormalExit) << err;
    EXPECT_EQ(listening.exitCode(), 128 + SIGINT) << err;
    EXPECT_NE(err.find("interrupted"), std::string::npos) << err;

    // The port was given back: the next listening gets it.
    const Result next = run({"printer", "--port", printer.pty(), "--lines", "3"});
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(linesOf(next.out).size(), 3u) << next.out;
}

TEST_F(PrinterCli, APortThatCannotBeOpenedAndBadArguments) {
    const Result missing =
        run({"printer", "--port", dir_.filePath(QStringLiteral("no-such-port")), "--lines", "1"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("Cannot open Comport"), std::string::npos) << missing.err;
    EXPECT_TRUE(missing.out.empty()) << missing.out;

    for (const QStringList& args :
         {QStringList{"printer"}, QStringList{"printer", "--port", "x", "--lines", "0"},
          QStringList{"printer", "--port", "x", "--lines", "many"},
          QStringList{"printer", "--port", "x", "--every", "1"}}) {
        const Result r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.empty()) << args.join(' ').toStdString();
    }
}

}  // namespace
}  // namespace vantor::test
