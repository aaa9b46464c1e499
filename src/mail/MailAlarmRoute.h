#pragma once

#include <string>
#include <vector>

#include "base/Clock.h"
#include "mail/SmtpMailer.h"
#include "monitoring/AlarmRoute.h"

namespace vantor {

struct Settings;

// Where the alarm mails go: the server, the sender and the recipients.
struct MailSetup {
    MailServer server;
    std::string from;
    std::vector<std::string> to;

    // Whether there is enough to try: a server, a sender and at least one recipient.
    bool complete() const;
};

// The "Mail" settings with the server's password (kept apart from them, see
// MailPassword). Whether mail is on ("enabled") is for the caller to heed.
MailSetup MailSetupOf(const Settings& settings, std::string password);

// The e-mail of a waiting alarm: its subject line, a body with the page text, the
// project and the recording's file name. The program's texts are Latin-1 and are
// sent as UTF-8; the file name is the file system's bytes and goes as it stands.
MailMessage AlarmMail(const AlarmMessage& alarm, const MailSetup& setup, Time date);

// Waiting alarms by e-mail, for a site without a paging service. Each Send is one
// attempt; the sender retries.
class MailAlarmRoute final : public AlarmRoute {
public:
    // `clock` dates the messages and must outlive the route.
    MailAlarmRoute(MailSetup setup, const Clock& clock);

    std::string name() const override { return "e-mail"; }
    bool Send(const AlarmMessage& message) override;

    // What the last attempt gave; its message is for the status line and the log.
    const MailResult& lastResult() const { return lastResult_; }

private:
    MailSetup setup_;
    const Clock& clock_;
    MailResult lastResult_;
};

}  // namespace vantor
