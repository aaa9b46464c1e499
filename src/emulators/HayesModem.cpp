/*
 * Emulates a Hayes-style modem between the PC and one or more far devices. In command mode the
 * PC's bytes form AT command lines; while online each byte is passed to the connected far device,
 * with a watch kept for the "+++" escape. Dial completion, escape, rings and far-end calls are
 * timed events. advance() fires every event due by a given time, and each entry point calls it
 * first so the state matches the clock before input is handled. The modem's own replies go through
 * output_, and far devices are reached through farEnds(): the default far end plus each phone-book
 * device, once each.
 */
#include "emulators/HayesModem.h"

#include <algorithm>
#include <cctype>

namespace vantor {

namespace {

constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kPlus = '+';
// Characters past this length are dropped from the command line.
constexpr std::size_t kMaxLine = 255;

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The number as the modem dials it: digits, '*' and '#'.
std::string dialled(const std::string& text) {
    std::string number;
    for (const char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '*' || c == '#') number += c;
    return number;
}

// The digits of a number after a command letter, or `fallback` when there are none.
int numberAt(const std::string& s, std::size_t& i, int fallback) {
    // Leaves i where it was when no digit follows. For "E1V1" with i on the '1', it returns 1 and
    // leaves i on 'V'.
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return fallback;
    int v = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && v < 100000)
        v = v * 10 + (s[i++] - '0');
    return v;
}

}  // namespace

HayesModem::HayesModem(Device& farEnd) : HayesModem(farEnd, Config{}) {}

HayesModem::HayesModem(Device& farEnd, Config config)
    : farEnd_(farEnd),
      current_(&farEnd),
      config_(std::move(config)),
      output_(config_.baud != 0 ? config_.baud : 9600) {}

void HayesModem::addNumber(const std::string& number, Device& device) {
    phoneBook_.emplace_back(dialled(number), &device);
}

std::vector<Device*> HayesModem::farEnds() const {
    // The default far end comes first, and a device listed under several numbers appears only
    // once.
    std::vector<Device*> all{&farEnd_};
    for (const auto& entry : phoneBook_)
        if (std::find(all.begin(), all.end(), entry.second) == all.end())
            all.push_back(entry.second);
    return all;
}

void HayesModem::receive(std::span<const std::uint8_t> bytes, Micros now) {
    // Events due before these bytes, such as a finished dial or a ring, happen first.
    advance(now);
    for (const std::uint8_t b : bytes) {
        switch (mode_) {
            case Mode::Command:
                onCommandByte(b, now);
                break;
            case Mode::Dialling:
                // Any key aborts the dialling.
                dialDoneAt_.reset();
                // The mode switches here, so any later bytes in the same chunk are read as command
                // bytes.
                lineFree(now);
                respond("NO CARRIER", now);
                break;
            case Mode::Online:
                onOnlineByte(b, now);
                break;
        }
    }
}

void HayesModem::lineChanged(const LineState& line, Micros now) {
    advance(now);
    lineBaud_ = line.baud;
    output_.setBaud(baud());
    // Only a DTR drop from on to off hangs up or aborts a dial; raising DTR does nothing here.
    const bool dropped = dtr_ && !line.dtr;
    dtr_ = line.dtr;
    if (!dropped) return;
    if (mode_ == Mode::Online) {
        endCall("NO CARRIER", now);
    } else if (mode_ == Mode::Dialling) {
        dialDoneAt_.reset();
        lineFree(now);
        respond("NO CARRIER", now);
    }
}

std::vector<std::uint8_t> HayesModem::takeOutput(Micros now) {
    advance(now);
    std::vector<std::uint8_t> out = output_.take(now);
    // Every far device is drained, so output from a device outside the call is thrown away rather
    // than piling up; only the current device's bytes during a call reach the PC.
    for (Device* device : farEnds()) {
        std::vector<std::uint8_t> far = device->takeOutput(now);
        // Without a call what a far device says goes nowhere.
        if (mode_ == Mode::Online && device == current_)
            out.insert(out.end(), far.begin(), far.end());
    }
    return out;
}

std::optional<Micros> HayesModem::nextOutputTime() const {
    std::optional<Micros> next = output_.next();
    auto consider = [&next](std::optional<Micros> t) {
        if (t && (!next || *t < *next)) next = t;
    };
    consider(nextEvent());
    for (const Device* device : farEnds()) consider(device->nextOutputTime());
    return next;
}

void HayesModem::ring(Micros now) {
    advance(now);
    // The second advance fires the first ring at `now` at once. A null caller means answering
    // connects the default far end.
    startRinging(now, nullptr);
    advance(now);
}

void HayesModem::startRinging(Micros at, Device* caller) {
    // Ringing starts only when the modem is idle and not already ringing.
    if (mode_ != Mode::Command || nextRingAt_) return;
    rings_ = 0;
    nextRingAt_ = at;
    caller_ = caller;
}

void HayesModem::lineFree(Micros at) {
    mode_ = Mode::Command;
    // freeSince_ holds back far-end calls that fell due while the line was busy.
    freeSince_ = at;
}

std::optional<std::pair<Micros, Device*>> HayesModem::farEndCall() const {
    if (mode_ != Mode::Command || nextRingAt_) return std::nullopt;
    std::optional<std::pair<Micros, Device*>> first;
    for (Device* device : farEnds()) {
        const std::optional<Micros> t = device->callTime();
        // A call placed once is not placed again unless the far end asks anew.
        const auto last = lastFarEndCall_.find(device);
        // A retried call has a new time and rings again: a call at 10 s that goes unanswered and
        // moves to 70 s is placed anew.
        if (!t || (last != lastFarEndCall_.end() && last->second == *t)) continue;
        if (!first || *t < first->first) first = std::pair(*t, device);
    }
    return first;
}

// --- command mode ------------------------------------------------------------------

void HayesModem::onCommandByte(std::uint8_t b, Micros now) {
    if (echo_) output_.send(std::span(&b, 1), now);
    if (b == kCarriageReturn) {
        // The buffer is cleared before the line runs, so bytes typed after it start a new line.
        const std::string line = std::exchange(line_, {});
        runCommandLine(line, now);
    } else if (b == kBackspace) {
        if (!line_.empty()) line_.pop_back();
    } else if (b >= 32 && b < 127 && line_.size() < kMaxLine) {
        line_ += static_cast<char>(b);  // line feeds and other control bytes are dropped
    }
}

void HayesModem::runCommandLine(const std::string& text, Micros now) {
    std::string line = upper(text);
    // Case and spaces are ignored, so "at d 12 34" dials 1234; an empty line gets no reply.
    line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
    if (line.empty()) return;
    if (line.rfind("AT", 0) != 0) {
        // A line not starting with AT gets ERROR only in strict mode, and OK otherwise.
        respond(config_.strictAt ? "ERROR" : "OK", now);
        return;
    }
    std::size_t i = 2;
    while (i < line.size()) {
        const char command = line[i++];
        switch (command) {
            case 'D': {
                // The dial command takes the rest of the line. No OK follows; the result comes
                // from advance() when dialDoneAt_ passes.
                number_ = dialled(line.substr(i));
                i = line.size();
                if (number_.empty()) {
                    respond("ERROR", now);
                    return;
                }
                current_ = &farEnd_;
                // The last matching phone-book entry wins; with no match the default far end is
                // called.
                for (const auto& [number, device] : phoneBook_)
                    if (number == number_) current_ = device;
                mode_ = Mode::Dialling;
                dialDoneAt_ = now + config_.dialTime;
                return;
            }
            case 'A':
                // Answering works only while ringing; otherwise the reply is NO CARRIER.
                if (nextRingAt_) {
                    nextRingAt_.reset();
                    current_ = caller_ ? caller_ : &farEnd_;
                    connect(now + config_.responseDelay);
                    return;
                }
                respond("NO CARRIER", now);
                return;
            case 'E':
                echo_ = numberAt(line, i, 0) != 0;
                break;
            case 'H':
                numberAt(line, i, 0);
                break;
            case 'S': {
                const int reg = numberAt(line, i, 0);
                if (i < line.size() && line[i] == '=') {
                    ++i;
                    const int value = numberAt(line, i, 0);
                    // Only S0, the ring count that triggers auto-answer, is stored. A "?" query is
                    // skipped without reporting a value.
                    if (reg == 0) s0_ = value;
                } else if (i < line.size() && line[i] == '?') {
                    ++i;
                }
                break;
            }
            case '&':
                // Skips the letter after '&', then its number.
                if (i < line.size()) ++i;
                numberAt(line, i, 0);
                break;
            default:
                // Z, V, Q, X, M, L, W and the rest: taken, with their number.
                numberAt(line, i, 0);
                break;
        }
    }
    respond("OK", now);
}

void HayesModem::respond(const std::string& text, Micros at) {
    // Each reply is framed by CR LF on both sides and sent responseDelay after `at`.
    const std::string bytes = "\r\n" + text + "\r\n";
    output_.send(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                 at + config_.responseDelay);
}

// --- the call ------------------------------------------------------------------------

void HayesModem::connect(Micros at) {
    mode_ = Mode::Online;
    plusCount_ = 0;
    escapeAt_.reset();
    // The guard time for the escape sequence counts from the moment of connection.
    lastOnlineByte_ = at;
    respond(config_.connectText, at);
    // The far device sees DTR and RTS on at its own baud rate, which is how it learns of an
    // answered call.
    current_->lineChanged(LineState{current_->baud(), true, true, false}, at);
}

void HayesModem::endCall(const std::string& result, Micros at) {
    lineFree(at);
    escapeAt_.reset();
    plusCount_ = 0;
    // The device is told the line is down before the result text is queued.
    current_->lineChanged(LineState{current_->baud(), false, false, false}, at);
    respond(result, at);
}

void HayesModem::onOnlineByte(std::uint8_t b, Micros now) {
    const Micros quiet = now - lastOnlineByte_;
    lastOnlineByte_ = now;
    // Escape needs a first plus after at least guardTime of quiet and two more within guardTime of
    // each other. The hang-up comes guardTime after the third plus, and any other byte or a fourth
    // plus cancels it. With a guard time of 1 s, pluses at 5.0, 5.1 and 5.2 s after quiet hang up
    // at 6.2 s.
    if (b == kPlus && ((plusCount_ == 0 && quiet >= config_.guardTime) ||
                       (plusCount_ > 0 && plusCount_ < 3 && quiet < config_.guardTime))) {
        if (++plusCount_ == 3) escapeAt_ = now + config_.guardTime;
    } else {
        plusCount_ = 0;
        escapeAt_.reset();
    }
    // Every byte, escape pluses included, still reaches the far device.
    current_->receive(std::span(&b, 1), now);
}

std::optional<Micros> HayesModem::nextEvent() const {
    std::optional<Micros> next;
    const auto call = farEndCall();
    // A call that fell due while the line was busy rings once the line is free.
    const std::optional<Micros> callAt =
        call ? std::optional(std::max(call->first, freeSince_)) : std::nullopt;
    for (const auto& t : {dialDoneAt_, escapeAt_, nextRingAt_, callAt})
        if (t && (!next || *t < *next)) next = t;
    return next;
}

void HayesModem::advance(Micros now) {
    // The next event is recomputed after each one because each handler changes the state. When
    // neither the dial nor the escape is due and no ring is pending, the event must be a far-end
    // call; otherwise it is a ring.
    for (std::optional<Micros> t = nextEvent(); t && *t <= now; t = nextEvent()) {
        const Micros at = *t;
        if (dialDoneAt_ == t) {
            dialDoneAt_.reset();
            lineFree(at);
            switch (config_.result) {
                case DialResult::Connect:
                    connect(at);
                    break;
                case DialResult::Busy:
                    respond("BUSY", at);
                    break;
                case DialResult::NoCarrier:
                    respond("NO CARRIER", at);
                    break;
                case DialResult::NoDialtone:
                    respond("NO DIALTONE", at);
                    break;
                case DialResult::NoAnswer:
                    respond("NO ANSWER", at);
                    break;
            }
        } else if (escapeAt_ == t) {
            endCall("OK", at);
        } else if (!nextRingAt_) {
            // A device at the far end calls.
            const auto [callTime, caller] = *farEndCall();
            // The call's time is recorded so that farEndCall() does not offer the same call again.
            lastFarEndCall_[caller] = callTime;
            startRinging(at, caller);
        } else {
            ++rings_;
            respond("RING", at);
            // With S0 at 2, rings at t and t + ringInterval answer at t + ringInterval +
            // responseDelay.
            if (s0_ > 0 && rings_ >= s0_) {
                nextRingAt_.reset();
                current_ = caller_ ? caller_ : &farEnd_;
                connect(at + config_.responseDelay);
            } else if (rings_ >= config_.maxRings) {
                nextRingAt_.reset();
                freeSince_ = at;
                // After maxRings the line is freed and the calling device is told, so that it can
                // schedule a retry.
                if (caller_) caller_->callUnanswered(at);
            } else {
                nextRingAt_ = at + config_.ringInterval;
            }
        }
    }
}

}  // namespace vantor
