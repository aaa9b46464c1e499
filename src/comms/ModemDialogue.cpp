// The Hayes modem dialogue and the waits that go with it.
//
// A dial as it looks on the line (modem echo on):
//   PC    "ATDTW0123456\r"
//   modem "ATDTW0123456\r"  "\r\nCONNECT 9600\r\n"
// The echo holds "AT" and is skipped; the modem's answer is taken from the first line
// that names a result (CONNECT, BUSY, NO CARRIER, NO DIALTONE, NO ANSWER).

#include <chrono>
#include <random>
#include <string>
#include <string_view>

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "comms/CommWindow.h"
#include "model/Logger.h"

namespace vantor {

namespace {

constexpr std::uint8_t kCarriageReturn = 13;
constexpr int kModemReplyMs = 5000;  // one wait for a whole expected reply
constexpr int kDialLineMs = 2000;    // each line while dialling
constexpr int kDialMaxLines = 30;
constexpr int kCountdownSteps = 20;

enum class LineEnd { Complete, TimedOut, Cancelled };

// The milliseconds left until `deadline` on the link's clock, rounded up; 0 when it
// has passed.
int msLeft(Link& link, Micros deadline) {
    const auto left = deadline - link.now();
    if (left <= Micros(0)) return 0;
    return static_cast<int>((left.count() + 999) / 1000);
}

// Collects one modem line: characters 1..127 up to a carriage return (other byte
// values are dropped), within one wait that ends at `deadline`.
LineEnd readLineUntil(CommWindow& window, Micros deadline, std::string& line) {
    line.clear();
    for (;;) {
        Link* link = window.link();
        if (link == nullptr) return LineEnd::TimedOut;
        const int ms = msLeft(*link, deadline);
        if (ms <= 0) return LineEnd::TimedOut;
        const int b = window.WaitByte(ms, 0);
        if (window.cancelCode() != 0) return LineEnd::Cancelled;
        if (b < 0) return LineEnd::TimedOut;
        if (b == kCarriageReturn) return LineEnd::Complete;
        if (b >= 1 && b <= 127) line.push_back(static_cast<char>(b));
    }
}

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

int randomPart() {
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, 32767)(generator);
}

}  // namespace

void CommWindow::SendText(std::string_view text, std::string* echo) {
    PurgeTx();
    for (const char c : text) {
        if (c == '\0') break;
        PutByte(static_cast<std::uint8_t>(c));
        if (echo != nullptr) echo->push_back(c);
    }
    Flush();
}

void CommWindow::SendHexText(std::string_view text, std::string* echo) {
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

std::string CommWindow::ReadLine(int timeoutMs) {
    std::string line;
    if (link_ == nullptr) return line;
    const Micros deadline = link_->now() + Millis(timeoutMs);
    if (readLineUntil(*this, deadline, line) == LineEnd::Cancelled) line.clear();
    return line;
}

int CommWindow::WaitForText(std::string_view text) {
    if (link_ == nullptr) return 0;
    const Micros deadline = link_->now() + Millis(kModemReplyMs);
    std::string line;
    for (;;) {
        if (readLineUntil(*this, deadline, line) != LineEnd::Complete) return 0;
        if (contains(line, text)) return 1;
    }
}

int CommWindow::InitModem() {
    CommView& view = context_.view;
    view.setTitle(loadString(str::SettingModem));
    SetDtr(true);
    SetRts(true);
    Delay(100);

    const std::string& init = context_.settings.modemInitialisation;
    SendText(init + "\r");
    view.setTitle(init);
    if (WaitForText("OK") == 1) {
        Delay(500);
        // Answer after two rings.
        SendText("ATS0=2\r");
        view.setTitle("ATS0=2");
        if (WaitForText("OK") == 1) {
            const int baud = link_ != nullptr ? link_->line().baud : unit_.baudRate;
            view.setTitle(formatString(str::AutoModemTitle, {comNumber_, baud}));
            return 1;
        }
    }
    view.setTitle(loadString(str::ModemNotInitialised));
    return 0;
}

int CommWindow::Dial(const std::string& number, bool initFirst, bool wakeAfterConnect) {
    const bool interactive = !context_.settings.automatic();
    if (initFirst) {
        // Dropping DTR for a second makes the modem hang up and reset.
        SetDtr(false);
        SetRts(false);
        Delay(1000);
        SetDtr(true);
        SetRts(true);
        Delay(500);
        SendText(context_.settings.modemInitialisation + "\r");
        if (WaitForText("OK") != 1) {
            if (interactive)
                context_.user.message(loadString(str::ModemNotInitialised));
            else
                context_.view.setTitle(loadString(str::ModemNotInitialised));
            return 0;
        }
        Delay(500);
    }

    SendText("ATDTW" + number + "\r");
    bool connected = false;
    std::string response;
    for (int lines = 0;; ++lines) {
        if (cancelCode_ != 0) return 0;
        if (lines > kDialMaxLines) return 0;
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
            Delay(5000);
            for (int i = 0; i < 4; ++i) SendPreamble();
            Flush();
        }
        return 1;
    }
    const bool liveUnit = unit_.unitType == kUnitLivePC || unit_.live != 0;
    if (interactive && !liveUnit) context_.user.message(trimmed(response));
    return 0;
}

int CommWindow::ReleaseModem(bool hangUp) {
    StopWait();
    if (onModemPort()) {
        Delay(100);
        if (hangUp && context_.keepAliveTimers) context_.keepAliveTimers(false);
    }
    if (hangUp) return 1;

    // Alarm calls and live data arrive on a port that stays open.
    const bool keepOpen = (context_.anyLiveDocument && context_.anyLiveDocument()) ||
                          (context_.anyAutoReadSlotInUse && context_.anyAutoReadSlotInUse());
    if (context_.keepAliveTimers) context_.keepAliveTimers(keepOpen);
    return keepOpen ? 0 : 1;
}

int CommWindow::CountdownWait(int ms) {
    CommView& view = context_.view;
    view.setItemText(kItemStatus, loadString(str::PleaseWait));
    const int stepMs = (ms + randomPart() / 300) / kCountdownSteps;
    // The bar runs from full to empty.
    view.setProgress(100);
    for (int step = 1; step <= kCountdownSteps; ++step) {
        Delay(stepMs);
        if (cancelCode_ != 0) return kCancelled;
        view.setProgress(100 - step * (100 / kCountdownSteps));
    }
    return 1;
}

int CommWindow::RecorderWake() {
    ClearBreak();
    if (cancelCode_ != 0) return cancelCode_;
    context_.view.setItemText(kItemStatus, loadString(str::TryingToConnect));
    PurgeTx();
    PurgeRx();
    // A long run of 0x55 lets the recorder find the bit rate.
    for (int i = 0; i < 1199; ++i) {
        if (SendByteNow(0x55) == 0) return cancelCode_;
        PaceDelay(1);
    }
    PurgeRx();
    for (int i = 0; i < 15; ++i) PutByte(0xE0);
    PutByte(0xAA);
    PutByte(0xAA);
    Flush();
    PurgeRx();
    return 1;
}

}  // namespace vantor
