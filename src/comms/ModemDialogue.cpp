// The Hayes modem dialogue.
//
// A dial as it looks on the line (modem echo on):
//   PC    "ATDTW0123456\r"
//   modem "ATDTW0123456\r"  "\r\nCONNECT 9600\r\n"
// The echo holds "AT" and is skipped; the modem's answer is taken from the first line
// that names a result (CONNECT, BUSY, NO CARRIER, NO DIALTONE, NO ANSWER).

#include "comms/ModemDialogue.h"

#include <string>
#include <string_view>

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "comms/PortSession.h"
#include "comms/Preamble.h"
#include "model/Logger.h"

namespace vantor {

namespace {

constexpr std::uint8_t kCarriageReturn = 13;
constexpr int kModemReplyMs = 5000;  // one wait for a whole expected reply
constexpr int kDialLineMs = 2000;    // each line while dialling
constexpr int kDialMaxLines = 30;

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// A modem response line for a message box: without the line feeds and blanks
// around it.
std::string trimmed(const std::string& line) {
    const auto first = line.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = line.find_last_not_of(" \t\r\n");
    return line.substr(first, last - first + 1);
}

}  // namespace

// Collects one modem line: characters 1..127 up to a carriage return (other byte
// values are dropped), within one wait that ends at `deadline`.
ModemDialogue::LineEnd ModemDialogue::readLineUntil(Micros deadline, std::string& line) {
    line.clear();
    for (;;) {
        if (session_.link() == nullptr) return LineEnd::TimedOut;
        const int ms = session_.msUntil(deadline);
        if (ms <= 0) return LineEnd::TimedOut;
        const ByteResult b = session_.WaitByte(ms, 0);
        if (session_.cancelled()) return LineEnd::Cancelled;
        if (!b.ok()) return LineEnd::TimedOut;
        if (b.value == kCarriageReturn) return LineEnd::Complete;
        if (b.value >= 1 && b.value <= 127) line.push_back(static_cast<char>(b.value));
    }
}

void ModemDialogue::SendText(std::string_view text, std::string* echo) {
    session_.PurgeTx();
    for (const char c : text) {
        if (c == '\0') break;
        session_.PutByte(static_cast<std::uint8_t>(c));
        if (echo != nullptr) echo->push_back(c);
    }
    session_.Flush();
}

void ModemDialogue::SendHexText(std::string_view text, std::string* echo) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(text.size() * 2);
    for (const char c : text) {
        if (c == '\0') break;
        const auto b = static_cast<std::uint8_t>(c);
        // "%2X": two digits, the first a blank below 0x10.
        hex.push_back(b >= 0x10 ? kDigits[b >> 4] : ' ');
        hex.push_back(kDigits[b & 0x0F]);
    }
    SendText(hex, echo);
}

std::string ModemDialogue::ReadLine(int timeoutMs) {
    std::string line;
    Link* link = session_.link();
    if (link == nullptr) return line;
    const Micros deadline = link->now() + Millis(timeoutMs);
    if (readLineUntil(deadline, line) == LineEnd::Cancelled) line.clear();
    return line;
}

CommResult ModemDialogue::WaitForText(std::string_view text) {
    Link* link = session_.link();
    if (link == nullptr) return CommResult::TimedOut;
    const Micros deadline = link->now() + Millis(kModemReplyMs);
    std::string line;
    for (;;) {
        const LineEnd end = readLineUntil(deadline, line);
        if (end == LineEnd::Cancelled) return session_.cancelCode();
        if (end != LineEnd::Complete) return CommResult::TimedOut;
        if (contains(line, text)) return CommResult::Ok;
    }
}

CommResult ModemDialogue::InitModem() {
    SessionView& view = session_.view();
    view.setTitle(loadString(str::SettingModem));
    session_.SetDtr(true);
    session_.SetRts(true);
    session_.Delay(100);

    const std::string& init = session_.settings().modemInitialisation;
    SendText(init + "\r");
    view.setTitle(init);
    if (WaitForText("OK") == CommResult::Ok) {
        session_.Delay(500);
        // Answer after two rings.
        SendText("ATS0=2\r");
        view.setTitle("ATS0=2");
        if (WaitForText("OK") == CommResult::Ok) {
            Link* link = session_.link();
            const int baud = link != nullptr ? link->line().baud : session_.unit().baudRate;
            view.setTitle(formatString(str::AutoModemTitle, {session_.comNumber(), baud}));
            return CommResult::Ok;
        }
    }
    view.setTitle(loadString(str::ModemNotInitialised));
    return CommResult::ModemNotInitialised;
}

CommResult ModemDialogue::OpenLinkForCalls(bool forceSettings) {
    return session_.OpenLink(true, forceSettings, [this] {
        if (!session_.onModemPort()) return CommResult::Ok;
        session_.PurgeRx();
        session_.PurgeTx();
        return InitModem();
    });
}

CommResult ModemDialogue::Dial(const std::string& number, bool initFirst, bool wakeAfterConnect) {
    const bool interactive = session_.interactive();
    if (initFirst) {
        // Dropping DTR for a second makes the modem hang up and reset.
        session_.SetDtr(false);
        session_.SetRts(false);
        session_.Delay(1000);
        session_.SetDtr(true);
        session_.SetRts(true);
        session_.Delay(500);
        SendText(session_.settings().modemInitialisation + "\r");
        if (WaitForText("OK") != CommResult::Ok) {
            if (interactive)
                session_.user().message(loadString(str::ModemNotInitialised));
            else
                session_.view().setTitle(loadString(str::ModemNotInitialised));
            return CommResult::ModemNotInitialised;
        }
        session_.Delay(500);
    }

    SendText("ATDTW" + number + "\r");
    bool connected = false;
    std::string response;
    for (int lines = 0;; ++lines) {
        if (session_.cancelled()) return session_.cancelCode();
        if (lines > kDialMaxLines) return CommResult::NoResponse;
        const std::string line = ReadLine(kDialLineMs);
        if (contains(line, "AT")) continue;  // the modem echoing the command
        if (contains(line, "CONNECT")) {
            connected = true;
            break;
        }
        if (contains(line, "BUSY") || contains(line, "NO CARRIER") || contains(line, "DIALTONE") ||
            contains(line, "ANSWER")) {
            response = line;
            break;
        }
    }

    if (connected) {
        if (wakeAfterConnect) {
            // The far modem and the unit behind it need time before they listen.
            session_.Delay(5000);
            for (int i = 0; i < 4; ++i) SendPreamble(session_);
            session_.Flush();
        }
        return CommResult::Ok;
    }
    const Logger& unit = session_.unit();
    const bool liveUnit = unit.unitType == UnitType::LivePC || unit.live != 0;
    if (interactive && !liveUnit) session_.user().message(trimmed(response));
    return CommResult::CallFailed;
}

}  // namespace vantor
