// vantor-cli page against a message-service centre behind a modem (`vantor-emu centre`)
// on a pseudo-terminal.

#include <QStringList>
#include <string>

#include "cli/CliHarness.h"
#include "cli/DeviceStandIns.h"

namespace vantor::test {
namespace {

class PageCli : public CliTest<std::string> {
protected:
    PageCli() { runLimitMs_ = 60000; }  // a page waits some 15 s on the line

    // Every page goes to the same centre number and recipient with the same text; only the port
    // and the service vary between tests.
    Result page(const QString& port, const QString& service) {
        return run({"page", "--port", port, "--service", service, "--number", "0000000011",
                    "--recipient", "12345", "--text", "Alarm P(9)N 1.0"});
    }
};

// The expected text is on stdout when the message was acknowledged and on stderr otherwise. A
// refusal and a busy line both give status 1.
TEST_F(PageCli, ExitsZeroOnlyWhenTheServiceAcknowledged) {
    const struct {
        const char* name;
        QStringList centre;
        QString service;
        int exitCode;
        std::string told;  // on stdout when acknowledged, else on stderr
    } cases[] = {
        {"ucp acknowledged",
         {"--service", "ucp"},
         "ucp",
         0,
         "The message service acknowledged the message"},
        {"tap refused",
         {"--service", "tap", "--refuse"},
         "tap",
         1,
         "The message service did not acknowledge the message"},
        {"busy", {"--service", "ascii", "--dial", "busy"}, "ascii", 1, "BUSY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a centre of its own, so one case's refusal or busy line does not carry
        // over into the next.
        Emulator centre(c.centre, QStringLiteral("centre"));
        ASSERT_FALSE(centre.pty().isEmpty());
        const Result r = page(centre.pty(), c.service);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE((c.exitCode == 0 ? r.out : r.err).find(c.told), std::string::npos)
            << r.out << r.err;
    }
}

TEST_F(PageCli, AModemThatDoesNotAnswerIsNotInitialised) {
    SilentTerminal nobody;
    ASSERT_FALSE(nobody.path().isEmpty());
    // The terminal never answers, so the modem's initialisation fails before any dialling. The
    // expected text has two spaces as the program prints it.
    const Result r = page(nobody.path(), QStringLiteral("ucp"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Modem  could not be Initialised"), std::string::npos) << r.err;
}

TEST_F(PageCli, AnUnknownServiceIsAUsageError) {
    // An unknown service must give status 2 and a message naming --service.
    const Result r = page(QStringLiteral("/dev/null"), QStringLiteral("fax"));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--service"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace vantor::test
