#pragma once

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace vantor {

// The mail server that takes the program's messages.
struct MailServer {
    std::string host;
    int port = 587;    // 465 is taken as a server that speaks TLS from the start
    std::string user;  // no login when empty
    std::string password;
    // The certificate authorities to trust instead of the system's, for a site whose
    // server has a certificate of its own; empty for the system's.
    std::string caFile;
    // An unreachable server must not hold up the program: the connection and the whole
    // exchange each have a limit.
    std::chrono::milliseconds connectTimeout{15000};
    std::chrono::milliseconds totalTimeout{60000};
};

// One plain-text message. The texts are UTF-8.
struct MailMessage {
    std::string from;
    std::vector<std::string> to;
    std::string subject;
    std::string body;
    std::time_t date = 0;
};

// What went wrong with a message, as far as the user can act on it.
enum class MailFailure {
    None,
    CannotConnect,     // no answer from the server, or the name is not known
    RefusedSender,     // the server did not take the sender's address
    RefusedRecipient,  // nor one of the recipients'
    Authentication,    // the user name or password was not taken
    Tls,               // the secure connection failed
    Other,
};

struct MailResult {
    MailFailure failure = MailFailure::None;
    // For the user: what happened, with the server's own words where it gave any.
    std::string message;

    bool ok() const { return failure == MailFailure::None; }
};

// Sends messages to an SMTP server: STARTTLS whenever the server offers it, a login
// when a user is set. Blocks until the server took the message or refused it.
class SmtpMailer {
public:
    explicit SmtpMailer(MailServer server);

    MailResult Send(const MailMessage& message) const;

private:
    MailServer server_;
};

// The message as it goes to the server: the header lines (From, To, Subject, Date,
// Message-ID, MIME) and the body in base64, lines ending in CR LF.
std::string MailText(const MailMessage& message);

// The addresses of a comma-separated list, blanks around them removed.
std::vector<std::string> SplitAddresses(const std::string& list);

}  // namespace vantor
