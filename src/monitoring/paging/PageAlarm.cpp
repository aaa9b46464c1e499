// An alarm page through the PC's modem.
//
// After the call connects the service is given six seconds, then, by protocol:
//   ASCII  recipient CR, text CR; an answer line with "SS" ("MESSAGE SENT")
//   TAP    CR, ESC "PG1" CR, one block (PageMessage.h); an answer line with "ME"
//          ("MESSAGE ACCEPTED")
//   UCP    CR, one operation 30 frame (PageMessage.h); an answer line with "/A"
//          (the positive acknowledgement)
// The answer must not open the line: an answer that starts with the text looked for
// is the line's echo or noise, not the service speaking.

#include "monitoring/paging/PageAlarm.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "comms/ModemDialogue.h"
#include "comms/PortSession.h"
#include "comms/SessionView.h"
#include "monitoring/paging/PageMessage.h"

namespace vantor {

namespace {

constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kEsc = 0x1B;
constexpr int kAfterConnectMs = 6000;
constexpr int kSettleMs = 2000;
constexpr int kBeforeHangUpMs = 2000;

struct Answer {
    std::string_view mark;  // what an acknowledgement contains
    int lines;              // lines read for it
    int lineMs;             // each within this
};

constexpr Answer kAsciiAnswer{"SS", 3, 3000};
constexpr Answer kTapAnswer{"ME", 4, 4000};
constexpr Answer kUcpAnswer{"/A", 3, 3000};

class Pager {
public:
    explicit Pager(PortSession& session) : session_(session), modem_(session) {}

    void show(const std::string& text) { session_.view().setItemText(kItemPackets, text); }

    void sendByte(std::uint8_t b) {
        session_.PutByte(b);
        session_.Flush();
    }

    // A wait shown as a bar; false when cancelled.
    bool wait(int ms) { return session_.CountdownWait(ms) == CommResult::Ok; }

    // Reads up to `answer.lines` lines; true as soon as one holds the mark after its
    // first character.
    bool acknowledged(const Answer& answer) {
        for (int i = 0; i < answer.lines; ++i) {
            std::string line = modem_.ReadLine(answer.lineMs);
            std::transform(line.begin(), line.end(), line.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            show(line);
            const auto at = line.find(answer.mark);
            if (at != std::string::npos && at > 0) return true;
            if (session_.cancelled()) return false;
        }
        return false;
    }

    bool ascii(const std::string& recipient, const std::string& text) {
        show(formatString(str::PagingAsciiRecipient, {recipient}));
        modem_.SendText(recipient);
        sendByte(kCr);
        if (!wait(kSettleMs)) return false;
        modem_.SendText(text);
        sendByte(kCr);
        session_.PurgeRx();
        session_.Flush();
        return acknowledged(kAsciiAnswer);
    }

    bool tap(const std::string& recipient, const std::string& text) {
        show(formatString(str::PagingTapRecipient, {recipient}));
        sendByte(kCr);
        if (!wait(kSettleMs)) return false;
        sendByte(kEsc);
        modem_.SendText("PG1");
        sendByte(kCr);
        if (!wait(kSettleMs)) return false;
        modem_.SendText(TapBlock(recipient, text));
        return acknowledged(kTapAnswer);
    }

    bool ucp(const std::string& recipient, const std::string& text) {
        sendByte(kCr);
        modem_.SendText(UcpFrame(recipient, text));
        return acknowledged(kUcpAnswer);
    }

    ModemDialogue& modem() { return modem_; }

private:
    PortSession& session_;
    ModemDialogue modem_;
};

}  // namespace

std::optional<MessageService> MessageServiceOf(int setting) {
    switch (setting) {
        case 4:
            return MessageService::Ascii;
        case 5:
            return MessageService::Tap;
        case 6:
            return MessageService::Ucp;
        default:
            return std::nullopt;
    }
}

CommResult PageAlarm(PortSession& session, MessageService service, const std::string& serviceNumber,
                     const std::string& recipient, const std::string& text) {
    Pager pager(session);
    pager.show(formatString(str::PagingCallingService, {serviceNumber}));
    if (const CommResult dialled = pager.modem().Dial(serviceNumber, true, false);
        dialled != CommResult::Ok)
        return dialled;
    if (!pager.wait(kAfterConnectMs)) return session.cancelCode();

    bool sent = false;
    switch (service) {
        case MessageService::Ascii:
            sent = pager.ascii(recipient, text);
            break;
        case MessageService::Tap:
            sent = pager.tap(recipient, text);
            break;
        case MessageService::Ucp:
            // A UCP service that never acknowledged is left at once.
            if (!pager.ucp(recipient, text))
                return session.cancelled() ? session.cancelCode() : CommResult::NoGood;
            sent = true;
            break;
    }
    if (session.cancelled()) return session.cancelCode();
    pager.wait(kBeforeHangUpMs);
    session.ReleaseModem(true);
    return sent ? CommResult::Ok : CommResult::NoGood;
}

}  // namespace vantor
