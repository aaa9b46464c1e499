/*
 * Sends alarm mails to a local test mail server and checks what it received. The server is started
 * from a Python interpreter that has aiosmtpd; each test skips when none is found. `setupFor`
 * builds the mail set-up for a port, and `MailAlarmRoute` or `SmtpMailer` sends with it. The
 * server hands back each received message as a JSON object with its envelope, headers, body and
 * whether the link was encrypted. A fixed clock makes the Date header predictable. The tests cover
 * refused addresses, no listener, an incomplete set-up, STARTTLS and how address lists are split.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QProcess>
#include <string>

#include "base/Clock.h"
#include "mail/MailAlarmRoute.h"
#include "mail/SmtpMailer.h"
#include "mail/SmtpServer.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

using test::SmtpServer;
using test::TempFolder;

// 2026-12-14 04:31:08 UTC, a Monday.
constexpr Time kNow = 1797222668;

// Each test needs the interpreter found in `SetUp`, and a scratch folder where the server keeps
// what it receives.
class MailDelivery : public ::testing::Test {
protected:
    void SetUp() override {
        const auto python = test::PythonWithAiosmtpd();
        // Skipping in `SetUp` also stops the test body, so no test starts a server without an
        // interpreter.
        if (!python) GTEST_SKIP() << "python3-aiosmtpd is not installed: no local mail server";
        python_ = *python;
    }

    // The default list has two addresses, so the envelope and the To header can be checked with
    // more than one recipient. The short connect timeout makes a run against a port with no
    // listener end quickly.
    MailSetup setupFor(int port, std::string to = "first@example.org, second@example.net") const {
        MailSetup setup;
        setup.server.host = "127.0.0.1";
        setup.server.port = port;
        setup.server.connectTimeout = std::chrono::milliseconds(3000);
        setup.server.totalTimeout = std::chrono::milliseconds(20000);
        setup.from = "station@example.org";
        setup.to = SplitAddresses(to);
        return setup;
    }

    QString python_;
    TempFolder folder_;
};

// A key the server did not record gives an undefined QJsonValue, and that converts to an empty
// string, so a missing field fails the comparison instead of crashing.
std::string str(const QJsonValue& value) {
    return value.toString().toStdString();
}

// The program's texts are Latin-1 ("\xFC" is u-umlaut, "\xB0" the degree sign); the
// file name is UTF-8 as the file system spells it.
AlarmMessage freezerAlarm() {
    AlarmMessage alarm;
    // The text, subject and project are Latin-1, but the file name is already UTF-8. The received
    // body shows the first three converted to UTF-8 and the file name passed through unchanged.
    alarm.text =
        "Alarm K\xFChlhaus Nord(0123 456)Freezer 1 -12.5\xB0"
        "C";
    alarm.subject = "Alarm K\xFChlhaus Nord: Freezer 1 out of its limits since 04:30 on Monday";
    alarm.projectName = "K\xFChlhaus Nord";
    alarm.fileName = "/data/K\xC3\xBChlhaus-2026.vtd";
    return alarm;
}

TEST_F(MailDelivery, AlarmArrivesWithSubjectRecipientsAndBody) {
    SmtpServer server(python_, folder_.path());
    ASSERT_TRUE(server.ready());
    FixedClock clock(kNow);
    MailAlarmRoute route(setupFor(server.port()), clock);
    EXPECT_EQ(route.name(), "e-mail");

    // On failure, the route's last result carries the reason, and it is printed with the
    // assertion.
    ASSERT_TRUE(route.Send(freezerAlarm())) << route.lastResult().message;
    EXPECT_TRUE(route.lastResult().ok());

    const auto messages = server.messages();
    ASSERT_EQ(messages.size(), 1u);
    const QJsonObject& m = messages[0];
    EXPECT_EQ(str(m["mail_from"]), "station@example.org");
    // `rcpt_tos` is the envelope list, one entry per RCPT TO, while `to` below is the header with
    // the addresses joined by ", ".
    ASSERT_EQ(m["rcpt_tos"].toArray().size(), 2);
    EXPECT_EQ(str(m["rcpt_tos"].toArray()[0]), "first@example.org");
    EXPECT_EQ(str(m["rcpt_tos"].toArray()[1]), "second@example.net");
    EXPECT_EQ(str(m["to"]), "first@example.org, second@example.net");
    // A long subject outside ASCII comes back whole from its encoded pieces.
    EXPECT_EQ(str(m["subject"]),
              "Alarm K\xC3\xBChlhaus Nord: Freezer 1 out of its limits since 04:30 on Monday");
    // The Date header is made from the fixed clock in UTC, so the whole string can be compared.
    EXPECT_EQ(str(m["date"]), "Mon, 14 Dec 2026 04:31:08 +0000");
    // Only the tail of the Message-ID is fixed; the part before the domain can be anything.
    EXPECT_NE(str(m["message_id"]).find("@example.org>"), std::string::npos);
    // The text comes in its canonical form, each line ending in CR LF.
    const std::string body = str(m["body"]);
    // The degree sign becomes two bytes in UTF-8, and each line of the body ends in CR LF.
    EXPECT_NE(body.find("Alarm K\xC3\xBChlhaus Nord(0123 456)Freezer 1 -12.5\xC2\xB0"
                        "C\r\n"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("Project: K\xC3\xBChlhaus Nord\r\n"), std::string::npos) << body;
    EXPECT_NE(body.find("File: /data/K\xC3\xBChlhaus-2026.vtd\r\n"), std::string::npos) << body;
    // This server is started without a certificate, so the message went over a plain link.
    EXPECT_FALSE(m["encrypted"].toBool());
}

// The local server refuses these addresses. Each case expects the failure kind and a message that
// names the refused address.
TEST_F(MailDelivery, RefusedAddressesSayWhichWasRefused) {
    const struct {
        const char* from;
        const char* to;
        MailFailure failure;
        const char* named;  // the address the message names
    } cases[] = {
        {"refused-station@example.org", "first@example.org", MailFailure::RefusedSender,
         "refused-station@example.org"},
        {"station@example.org", "first@example.org, refused@example.net",
         MailFailure::RefusedRecipient, "refused@example.net"},
    };
    SmtpServer server(python_, folder_.path());
    ASSERT_TRUE(server.ready());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        MailSetup setup = setupFor(server.port(), c.to);
        setup.from = c.from;
        MailMessage message;
        message.from = setup.from;
        message.to = setup.to;
        message.subject = "test";
        message.body = "test";
        const MailResult result = SmtpMailer(setup.server).Send(message);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_NE(result.message.find(c.named), std::string::npos) << result.message;
    }
    // No message arrived, not even in the second case, where the first recipient was accepted: one
    // refused recipient stops the whole message.
    EXPECT_TRUE(server.messages().empty());
}

TEST_F(MailDelivery, NobodyListeningIsCannotConnect) {
    FixedClock clock(kNow);
    // No server listens on the free port, so the connection fails, and the message names the host
    // it tried.
    MailAlarmRoute route(setupFor(test::FreeLocalPort()), clock);
    EXPECT_FALSE(route.Send(freezerAlarm()));
    EXPECT_EQ(route.lastResult().failure, MailFailure::CannotConnect);
    EXPECT_NE(route.lastResult().message.find("127.0.0.1"), std::string::npos)
        << route.lastResult().message;
}

// Both set-ups point at a free port. A connection attempt there would fail as CannotConnect, so
// getting `Other` with the set-up message shows that sending stopped before any connection.
TEST_F(MailDelivery, IncompleteSetupIsNotTried) {
    FixedClock clock(kNow);
    // " , " splits to no addresses at all, as the SplitAddresses cases below show.
    MailSetup noRecipient = setupFor(test::FreeLocalPort(), " , ");
    MailSetup noServer = setupFor(test::FreeLocalPort());
    noServer.server.host.clear();
    for (MailSetup* setup : {&noRecipient, &noServer}) {
        MailAlarmRoute route(*setup, clock);
        EXPECT_FALSE(route.Send(freezerAlarm()));
        EXPECT_EQ(route.lastResult().failure, MailFailure::Other);
        EXPECT_EQ(route.lastResult().message,
                  "No mail server, sender or recipient is set for alarms");
    }
}

// A server that offers STARTTLS gets the message only over TLS, and a certificate
// that is not trusted stops it.
TEST_F(MailDelivery, StartTlsWhenTheServerOffersIt) {
    const std::string cert = (folder_ / "cert.pem").string();
    const std::string key = (folder_ / "key.pem").string();
    QProcess openssl;
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                   "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1",
                   "-keyout", QString::fromStdString(key), "-out", QString::fromStdString(cert)});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        GTEST_SKIP() << "openssl cannot make a test certificate";

    // The server gets its own folder for received mail, apart from the certificate and key files.
    const std::filesystem::path inbox = folder_ / "inbox";
    std::filesystem::create_directories(inbox);
    SmtpServer server(
        python_, inbox,
        {"--tlscert", QString::fromStdString(cert), "--tlskey", QString::fromStdString(key)});
    ASSERT_TRUE(server.ready());
    FixedClock clock(kNow);

    MailAlarmRoute untrusted(setupFor(server.port()), clock);
    // With no CA file, the self-signed certificate cannot be verified, and sending stops as a TLS
    // failure.
    EXPECT_FALSE(untrusted.Send(freezerAlarm()));
    EXPECT_EQ(untrusted.lastResult().failure, MailFailure::Tls) << untrusted.lastResult().message;

    MailSetup setup = setupFor(server.port());
    setup.server.caFile = cert;
    MailAlarmRoute trusted(setup, clock);
    ASSERT_TRUE(trusted.Send(freezerAlarm())) << trusted.lastResult().message;
    const auto messages = server.messages();
    // Only one message is counted, so the refused untrusted attempt delivered nothing.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0]["encrypted"].toBool());
}

// Blanks and tabs around each address are trimmed, and empty pieces are dropped, so a list of only
// commas gives no addresses.
TEST(SplitAddresses, TakesCommaSeparatedAddressesWithoutBlanks) {
    const struct {
        const char* list;
        std::vector<std::string> expected;
    } cases[] = {
        {"", {}},
        {" , ,", {}},
        {"a@example.org", {"a@example.org"}},
        {" a@example.org ,b@example.org,\tc@example.org ",
         {"a@example.org", "b@example.org", "c@example.org"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(SplitAddresses(c.list), c.expected);
    }
}

}  // namespace
}  // namespace vantor
