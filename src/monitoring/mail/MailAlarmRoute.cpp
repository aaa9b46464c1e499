/*
 * Builds alarm e-mails from the settings and sends them over SMTP. MailSetupOf copies the server,
 * sender and recipients from the settings, taking the password as an argument; AlarmMail turns an
 * alarm's Latin-1 texts into a UTF-8 message; MailAlarmRoute::Send refuses an incomplete setup and
 * otherwise keeps the mailer's result for the caller.
 */
#include "monitoring/mail/MailAlarmRoute.h"

#include <QString>
#include <utility>

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "shell/Settings.h"

namespace vantor {

namespace {

std::string utf8FromLatin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))
        .toUtf8()
        .toStdString();
}

// The line naming the recording: a Latin-1 text around a file name in UTF-8.
std::string fileLine(const std::string& fileName) {
    // The control character marks where the name goes, so the Latin-1 text is converted on its own
    // and the name, already UTF-8, is put in afterwards without being converted a second time.
    const char mark = '\x01';
    QString line = QString::fromLatin1(formatString(str::MailFileLine, {std::string(1, mark)}));
    line.replace(QChar(mark),
                 QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size())));
    return line.toUtf8().toStdString();
}

}  // namespace

// Port and user are not required; an empty recipient list counts as incomplete.
bool MailSetup::complete() const {
    return !server.host.empty() && !from.empty() && !to.empty();
}

MailSetup MailSetupOf(const Settings& settings, std::string password) {
    MailSetup setup;
    setup.server.host = settings.mailServer;
    setup.server.port = settings.mailPort;
    setup.server.user = settings.mailUser;
    setup.server.password = std::move(password);
    setup.from = settings.mailFrom;
    setup.to = SplitAddresses(settings.mailTo);
    return setup;
}

MailMessage AlarmMail(const AlarmMessage& alarm, const MailSetup& setup, Time date) {
    MailMessage mail;
    mail.from = setup.from;
    mail.to = setup.to;
    // An empty subject falls back to the alarm text.
    mail.subject = utf8FromLatin1(alarm.subject.empty() ? alarm.text : alarm.subject);
    mail.date = static_cast<std::time_t>(date);
    mail.body = utf8FromLatin1(alarm.text) + "\n\n";
    if (!alarm.projectName.empty())
        mail.body += utf8FromLatin1(formatString(str::MailProjectLine, {alarm.projectName})) + "\n";
    if (!alarm.fileName.empty()) mail.body += fileLine(alarm.fileName) + "\n";
    return mail;
}

MailAlarmRoute::MailAlarmRoute(MailSetup setup, const Clock& clock)
    : setup_(std::move(setup)), clock_(clock) {}

bool MailAlarmRoute::Send(const AlarmMessage& message) {
    if (!setup_.complete()) {
        lastResult_ = {MailFailure::Other, formatString(str::MailNotSetUp, {})};
        return false;
    }
    // A new mailer is made for each message, and the message is dated by the clock at the moment
    // of sending.
    lastResult_ = SmtpMailer(setup_.server).Send(AlarmMail(message, setup_, clock_.now()));
    return lastResult_.ok();
}

}  // namespace vantor
