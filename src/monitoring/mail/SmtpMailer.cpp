/*
 * Turns a plain-text message into the text an SMTP server receives and sends it through a libcurl
 * easy handle. MailText writes the headers, with a non-ASCII subject as UTF-8 encoded words, and
 * the body in base64. Send makes a new handle and Exchange for each call. onRead feeds the text to
 * curl, and onDebug watches the commands and replies to record the first one the server refused.
 * Once curl returns, resultOf turns curl's code and that record into a MailFailure and a message
 * for the user.
 */
#include "monitoring/mail/SmtpMailer.h"

#include <curl/curl.h>

#include <QByteArray>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <random>
#include <utility>

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/Text.h"

namespace vantor {

namespace {

// Base64 body lines are cut at this length, the longest line MIME allows for encoded text.
constexpr std::size_t kBase64LineLength = 76;
// Bytes of UTF-8 in one encoded word of a header, so that it stays within 75
// characters.
constexpr std::size_t kEncodedWordBytes = 45;

// Each CR or LF becomes one space, so "a\r\nb" gives "a  b". A value taken from the message can
// then neither start a new header line nor end an SMTP command early.
std::string withoutLineBreaks(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

// Only space through tilde counts as plain. Tabs, control characters and any byte of a multi-byte
// UTF-8 character fail the test, whether char is signed or not.
bool isPlainHeaderText(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// QByteArray gives padded base64 without line breaks, so callers cut the lines themselves.
std::string base64(std::string_view bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toBase64().toStdString();
}

// A header value: as it stands when it is printable ASCII, else as encoded words,
// each cut between whole UTF-8 characters.
std::string headerText(const std::string& raw) {
    // Line breaks go before the test, so a subject with a newline in it still stays on one header
    // line.
    const std::string text = withoutLineBreaks(raw);
    if (isPlainHeaderText(text)) return text;
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        // 45 bytes encode to 60 base64 characters. With the 12 of "=?UTF-8?B?" and "?=", a word is
        // at most 72 characters.
        std::size_t end = std::min(text.size(), start + kEncodedWordBytes);
        // A byte of the form 10xxxxxx continues a character, so end steps back until it points at
        // a lead byte and the character starts the next word. Example: a two-byte character at
        // bytes 44 and 45 moves end from 45 to 44. The end > start + 1 bound keeps at least one
        // byte per word, so a run of stray continuation bytes still makes progress.
        while (end < text.size() && end > start + 1 &&
               (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u)
            --end;
        // CR LF and a space fold the header onto a new line. A decoder joins adjacent encoded
        // words without that whitespace.
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + base64(std::string_view(text).substr(start, end - start)) + "?=";
        start = end;
    }
    return out;
}

// The day and month names are fixed English, so the process locale cannot change them, and the
// time is UTC. Date 0 gives "Thu, 01 Jan 1970 00:00:00 +0000".
std::string dateText(std::time_t date) {
    static constexpr std::array<const char*, 7> days = {"Sun", "Mon", "Tue", "Wed",
                                                        "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> months = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm t{};
    gmtime_r(&date, &t);
    return format("%s, %02d %s %04d %02d:%02d:%02d +0000",
                  days[static_cast<std::size_t>(t.tm_wday)], t.tm_mday,
                  months[static_cast<std::size_t>(t.tm_mon)], t.tm_year + 1900, t.tm_hour, t.tm_min,
                  t.tm_sec);
}

// The id joins the message date, a process-wide counter and a salt drawn once per process. Two
// messages sent in the same second by one process therefore still differ. The atomic counter keeps
// concurrent sends apart.
std::string messageId(const MailMessage& message) {
    static std::atomic<unsigned> counter{0};
    static const unsigned long long salt = std::random_device{}();
    const auto at = message.from.find('@');
    // A sender with no '@', or one that ends in it, has no domain to use, so the reserved .invalid
    // name is used instead.
    const std::string domain = at == std::string::npos || at + 1 == message.from.size()
                                   ? std::string("vantor.invalid")
                                   : withoutLineBreaks(message.from.substr(at + 1));
    return format("<%lld.%u.%llx@%s>", static_cast<long long>(message.date), counter.fetch_add(1),
                  salt, domain.c_str());
}

// The body with every line ending in CR LF, as a text part is sent.
std::string canonicalLines(const std::string& body) {
    std::string out;
    out.reserve(body.size() + body.size() / 32);
    // A lone CR, a lone LF and a CR LF each become one CR LF, so "a\nb\r\nc\rd" gives
    // "a\r\nb\r\nc\r\nd". The reserve allows for about one added CR per 32 bytes.
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < body.size() && body[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// Only spaces and tabs are cut. A text made only of them gives an empty string.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

void initialiseCurlOnce() {
    static std::once_flag once;
    // curl_global_init must run before any handle and must not run concurrently. call_once makes
    // the first of several simultaneous Sends run it alone.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the exchange with the server showed: the last command sent, the last reply,
// and the first command the server refused with its reply (curl says QUIT after it).
struct Exchange {
    // The verb of the last line sent, for example "RCPT".
    std::string lastCommand;
    // The address between angle brackets in that line, or empty when it has none.
    std::string lastArgument;
    std::string lastReply;
    // The three refused fields are set only at the first 4xx or 5xx reply and never overwritten
    // afterwards.
    std::string refusedCommand;
    std::string refusedArgument;
    std::string refusal;
    // The whole message text, handed to curl in pieces by onRead, with uploaded counting the bytes
    // given so far.
    std::string upload;
    std::size_t uploaded = 0;
};

// The address of "MAIL FROM:<a>" or "RCPT TO:<a>".
std::string addressIn(const std::string& command) {
    // The address runs from the first '<' to the last '>'. A command such as "AUTH PLAIN ..." has
    // no brackets and gives an empty string.
    const auto open = command.find('<');
    const auto close = command.rfind('>');
    if (open == std::string::npos || close == std::string::npos || close < open) return {};
    return command.substr(open + 1, close - open - 1);
}

// curl calls this for its verbose output only because CURLOPT_VERBOSE is set. Outgoing header data
// holds the commands, and incoming header data holds the replies. "RCPT TO:<b@x>" records "RCPT"
// and "b@x". The 0 returned is what curl expects from this callback.
int onDebug(CURL*, curl_infotype type, char* data, std::size_t size, void* user) {
    auto* exchange = static_cast<Exchange*>(user);
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (type == CURLINFO_HEADER_OUT) {
        const auto blank = line.find(' ');
        exchange->lastCommand = line.substr(0, std::min(blank, line.size()));
        exchange->lastArgument = addressIn(line);
    } else if (type == CURLINFO_HEADER_IN) {
        exchange->lastReply = line;
        const bool refused = !line.empty() && (line[0] == '4' || line[0] == '5');
        if (refused && exchange->refusal.empty()) {
            exchange->refusedCommand = exchange->lastCommand;
            exchange->refusedArgument = exchange->lastArgument;
            exchange->refusal = line;
        }
    }
    return 0;
}

std::size_t onRead(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* exchange = static_cast<Exchange*>(user);
    // Copies as much of the rest as fits in curl's buffer. Once everything is sent, n is 0, which
    // curl takes as the end of the upload.
    const std::size_t n = std::min(size * count, exchange->upload.size() - exchange->uploaded);
    std::memcpy(buffer, exchange->upload.data() + exchange->uploaded, n);
    exchange->uploaded += n;
    return n;
}

// These curl codes are reported as Tls failures. Every other code falls through to the remaining
// checks in resultOf.
bool isTlsFailure(CURLcode code) {
    switch (code) {
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_USE_SSL_FAILED:
            return true;
        default:
            return false;
    }
}

MailResult failure(MailFailure kind, int id, std::initializer_list<MessageArg> args) {
    return {kind, formatString(id, args)};
}

// The checks run in a fixed order: success, unreachable host, refused login codes, TLS, a timeout
// with no reply, and then the refused command by its verb. A server answering "550 no such user"
// to RCPT gives RefusedRecipient with that address and that reply. A failure that fits none of
// these ends as Other.
MailResult resultOf(CURLcode code, const Exchange& exchange, const MailServer& server,
                    const char* curlText) {
    // curlText is the error buffer, zeroed before the transfer. An empty buffer means curl wrote
    // nothing, so curl's generic text for the code is used.
    const std::string curlDetail = *curlText != '\0' ? curlText : curl_easy_strerror(code);
    // The server's own words where it refused something.
    const std::string detail = exchange.refusal.empty() ? curlDetail : exchange.refusal;
    switch (code) {
        case CURLE_OK:
            // A default MailResult has failure None and an empty message.
            return {};
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            return failure(MailFailure::CannotConnect, str::MailCannotConnect,
                           {server.host, curlDetail});
        case CURLE_LOGIN_DENIED:
        case CURLE_AUTH_ERROR:
            return failure(MailFailure::Authentication, str::MailLoginRefused, {detail});
        default:
            break;
    }
    if (isTlsFailure(code))
        return failure(MailFailure::Tls, str::MailTlsFailed, {server.host, curlDetail});
    // A server that never answered is as good as unreachable.
    if (code == CURLE_OPERATION_TIMEDOUT && exchange.lastReply.empty())
        return failure(MailFailure::CannotConnect, str::MailCannotConnect,
                       {server.host, curlDetail});
    // A timeout after the server had replied also reaches these checks.
    if (exchange.refusedCommand == "MAIL")
        return failure(MailFailure::RefusedSender, str::MailSenderRefused,
                       {exchange.refusedArgument, detail});
    if (exchange.refusedCommand == "RCPT")
        return failure(MailFailure::RefusedRecipient, str::MailRecipientRefused,
                       {exchange.refusedArgument, detail});
    if (exchange.refusedCommand == "AUTH")
        return failure(MailFailure::Authentication, str::MailLoginRefused, {detail});
    return failure(MailFailure::Other, str::MailNotSent, {detail});
}

std::string serverUrl(const MailServer& server) {
    // A literal IPv6 address goes in brackets.
    const std::string host = server.host.find(':') != std::string::npos && server.host[0] != '['
                                 ? "[" + server.host + "]"
                                 : server.host;
    return format("%s://%s:%d", server.port == 465 ? "smtps" : "smtp", host.c_str(), server.port);
}

}  // namespace

std::vector<std::string> SplitAddresses(const std::string& list) {
    std::vector<std::string> addresses;
    std::size_t start = 0;
    // The loop runs once with start equal to the size, so the piece after the last comma is read.
    // " a@x, ,b@y," gives {"a@x", "b@y"}, and empty pieces are dropped.
    while (start <= list.size()) {
        const auto comma = std::min(list.find(',', start), list.size());
        std::string address = trimmed(std::string_view(list).substr(start, comma - start));
        if (!address.empty()) addresses.push_back(std::move(address));
        start = comma + 1;
    }
    return addresses;
}

// Addresses in From and To are only stripped of line breaks, never encoded. A blank line separates
// the headers from the body. An empty body leaves nothing after that line. Each call draws a new
// Message-ID.
std::string MailText(const MailMessage& message) {
    std::string to;
    for (const std::string& address : message.to) {
        if (!to.empty()) to += ", ";
        to += withoutLineBreaks(address);
    }
    std::string text;
    text += "From: " + withoutLineBreaks(message.from) + "\r\n";
    text += "To: " + to + "\r\n";
    text += "Subject: " + headerText(message.subject) + "\r\n";
    text += "Date: " + dateText(message.date) + "\r\n";
    text += "Message-ID: " + messageId(message) + "\r\n";
    text += "MIME-Version: 1.0\r\n";
    text += "Content-Type: text/plain; charset=UTF-8\r\n";
    text += "Content-Transfer-Encoding: base64\r\n";
    text += "\r\n";
    const std::string body = base64(canonicalLines(message.body));
    for (std::size_t i = 0; i < body.size(); i += kBase64LineLength)
        text += body.substr(i, kBase64LineLength) + "\r\n";
    return text;
}

SmtpMailer::SmtpMailer(MailServer server) : server_(std::move(server)) {}

// Every call makes its own handle, error buffer and Exchange. Calls on one mailer therefore share
// only server_, which they only read.
MailResult SmtpMailer::Send(const MailMessage& message) const {
    initialiseCurlOnce();
    CURL* curl = curl_easy_init();
    // Without a handle nothing is sent, and "libcurl" stands as the detail of the message.
    if (curl == nullptr) return failure(MailFailure::Other, str::MailNotSent, {"libcurl"});

    Exchange exchange;
    exchange.upload = MailText(message);
    // curl writes errors here during curl_easy_perform, so the buffer must last until the transfer
    // ends.
    char curlText[CURL_ERROR_SIZE] = {};
    curl_slist* recipients = nullptr;
    // Each recipient goes in angle brackets. An empty to list leaves recipients null.
    for (const std::string& address : message.to)
        recipients =
            curl_slist_append(recipients, ("<" + withoutLineBreaks(address) + ">").c_str());
    const std::string url = serverUrl(server_);
    const std::string from = "<" + withoutLineBreaks(message.from) + ">";

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // CURLUSESSL_TRY uses STARTTLS when the server offers it and otherwise carries on in plain
    // text.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    // The password is set only together with a user name. With no user, no login is tried.
    if (!server_.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, server_.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, server_.password.c_str());
    }
    if (!server_.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, server_.caFile.c_str());
    // Upload mode makes curl pull the message through onRead from exchange.
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, onRead);
    curl_easy_setopt(curl, CURLOPT_READDATA, &exchange);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(server_.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(server_.totalTimeout.count()));
    // Timeouts by signal would disturb the program's other threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlText);
    // The exchange is followed to tell which command the server refused; nothing is
    // printed.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &exchange);

    const CURLcode code = curl_easy_perform(curl);
    // The list and handle are freed before the result is worked out. exchange and curlText are
    // local and stay valid for resultOf.
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    return resultOf(code, exchange, server_, curlText);
}

}  // namespace vantor
