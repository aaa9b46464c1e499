// The echo test of unit 0x1234 with test counter 7:
//   PC  (preamble) 66 66 74 74 12 34 34 07 07 07 07 07     "fftt", code, counter five times
//   CU  F0 F0 AA AA <five bytes>                          "  7.." counts a hit for 7;
//                                                         "RR" a b c shows a b c bit-reversed
// A repeater with serial number 1234 is asked with "TT" and its code 0C 22 22 instead.

#include "comms/cu/CuRadioTests.h"

#include <chrono>
#include <cstdlib>

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "comms/ModemDialogue.h"
#include "comms/PortSession.h"
#include "comms/Preamble.h"
#include "comms/cu/CuDiscovery.h"
#include "model/Logger.h"
#include "sensors/BitReverse.h"

namespace vantor {

namespace {

constexpr std::size_t kReplyBytes = 5;
constexpr int kByteMs = 100;
constexpr std::uint8_t kTuningByte = 0xAA;
constexpr std::size_t kLongestOutput = 250;
// Bytes handed to the port between two looks at the window: a few milliseconds of line.
constexpr int kBurst = 16;

void sendCode(PortSession& s, int code) {
    s.PutByte(static_cast<std::uint8_t>(code >> 8 & 0xFF));
    s.PutByte(static_cast<std::uint8_t>(code & 0xFF));
    s.PutByte(static_cast<std::uint8_t>(code & 0xFF));
}

// The whole seconds of the link's clock.
long long secondOf(PortSession& s) {
    const Link* link = s.link();
    return link == nullptr
               ? -1
               : std::chrono::duration_cast<std::chrono::seconds>(s.link()->now()).count();
}

}  // namespace

int CuRadioTests::RepeaterCode(int serial) {
    return serial / 100 * 256 + serial % 100;
}

std::string CuRadioTests::EchoText(std::string_view reply) {
    // Any other reply is shown as the text it is, up to a NUL.
    if (reply.size() < kReplyBytes || reply[0] != 'R' || reply[1] != 'R')
        return std::string(reply.substr(0, reply.find('\0')));
    auto reversed = [&](std::size_t i) {
        return static_cast<long long>(ReverseBits(static_cast<std::uint8_t>(reply[i])));
    };
    return formatMessage("%02d%02d:%2d ", {reversed(2), reversed(3), reversed(4)});
}

bool CuRadioTests::running() const {
    return !stop_ && !session_.cancelled();
}

void CuRadioTests::show(std::string text) {
    output_ = std::move(text);
    session_.view().setItemText(kItemTestOutput, output_);
}

void CuRadioTests::start(std::string text) {
    stop_ = false;
    show(std::move(text));
}

void CuRadioTests::append(std::string_view text) {
    if (output_.size() > kLongestOutput) output_.clear();
    output_ += text;
    session_.view().setItemText(kItemTestOutput, output_);
}

void CuRadioTests::Stop() {
    stop_ = true;
    session_.ClosePort(true);
    session_.view().setItemText(kItemTestOutput, "");
}

CommResult CuRadioTests::reachUnit() {
    PortSession& s = session_;
    if (const CommResult found = CuDiscovery(s).FindCU(); found != CommResult::Ok) return found;
    if (s.unit().connection != ConnectionKind::Modem) return CommResult::Ok;
    return ModemDialogue(s).Dial(s.unit().unitPhone, true, true);
}

// Sends `pattern` until the test is stopped, a burst at a time: each flush waits
// until the line has taken the bytes, and between bursts the window is looked at.
void CuRadioTests::sendForever(std::initializer_list<std::uint8_t> pattern) {
    PortSession& s = session_;
    while (running() && s.link() != nullptr) {
        for (int i = 0; i < kBurst; ++i)
            for (const std::uint8_t b : pattern) s.PutByte(b);
        s.Flush();
        s.PumpMessages();
    }
}

std::string CuRadioTests::Characters() {
    PortSession& s = session_;
    start(formatString(str::TestReceiversSending, {s.unit().serialNumber}));
    if (s.OpenLink() != CommResult::Ok) return output_;
    SendPreamble(s);
    sendForever({static_cast<std::uint8_t>(s.unit().serialNumber & 0xFF)});
    s.ClosePort(false);
    return output_;
}

std::string CuRadioTests::Receivers() {
    PortSession& s = session_;
    start(loadString(str::TuneReceiversSending));
    if (reachUnit() != CommResult::Ok) return output_;
    SendPreamble(s);
    sendForever({0xAA, 0xAA, 0xFF, 0xFF});
    s.WaitTxEmpty();
    s.ClosePort(false);
    return output_;
}

std::string CuRadioTests::Transmitters() {
    PortSession& s = session_;
    start("");
    if (reachUnit() != CommResult::Ok) return output_;
    SyncWithUnit(s, 0);
    show(loadString(str::TuneTransmitters));
    int count = 0;
    long long second = secondOf(s);
    while (running() && s.link() != nullptr) {
        const bool tuning = s.WaitByte(kByteMs, 0).is(kTuningByte);
        if (!running() || s.link() == nullptr) break;  // stopped while waiting
        if (tuning) ++count;
        if (const long long now = secondOf(s); now != second) {
            show(formatString(str::TuneTransmittersCount, {count}));
            count = 0;
            second = now;
        }
    }
    s.ClosePort(false);
    return output_;
}

std::string CuRadioTests::Both(int code) {
    session_.unit().unitType = UnitType::CollectionUnit;
    return echoTest(code, false);
}

std::string CuRadioTests::Repeaters(int serial) {
    session_.unit().unitType = UnitType::Repeater;
    return echoTest(RepeaterCode(serial), true);
}

std::string CuRadioTests::echoTest(int code, bool repeater) {
    PortSession& s = session_;
    start("");
    s.unit().serialNumber = code;
    if (reachUnit() != CommResult::Ok) return output_;

    hits_.fill(0);
    int counter = 0;
    while (running() && s.link() != nullptr) {
        counter = (counter + 1) & 0xFF;
        SendPreamble(s);
        if (repeater) {
            s.PutByte('T');
            s.PutByte('T');
            sendCode(s, code);
        } else {
            for (const std::uint8_t b : {'f', 'f', 't', 't'}) s.PutByte(b);
            sendCode(s, code);
            for (std::size_t i = 0; i < kReplyBytes; ++i)
                s.PutByte(static_cast<std::uint8_t>(counter));
        }
        if (SyncWithUnit(s, 1) != CommResult::Ok) continue;

        std::string reply;
        for (std::size_t i = 0; i < kReplyBytes; ++i) {
            const ByteResult b = s.WaitByte(kByteMs, 0);
            if (b.ok()) reply.push_back(static_cast<char>(b.value));
        }
        if (!running()) break;  // stopped while the reply came
        if (std::atoi(reply.c_str()) == counter) ++hits_[static_cast<std::size_t>(counter)];
        append(EchoText(reply));
    }
    SyncWithUnit(s, 0);
    s.ClosePort(true);
    return output_;
}

}  // namespace vantor
