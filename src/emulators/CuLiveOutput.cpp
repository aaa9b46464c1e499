/*
 * Holds a collection unit's unprompted output on three schedules (transmitter reports, tuning
 * bytes and alarm calls) and writes each to a LineOutput at its due time. The constructor builds
 * each transmitter's sound and spoilt message once and keeps the alarm calls sorted by time.
 * next() gives the earliest time across the schedules, and emitDue() sends whatever is due in time
 * order, asking next() again after each send. A call is sent only while online; while offline it
 * is offered to a modem through callTime(), and callUnanswered() retries or drops it.
 */
#include "emulators/CuLiveOutput.h"

#include <algorithm>

#include "emulators/TransmitterMessage.h"

namespace vantor {

namespace {

constexpr std::uint8_t kTuneByte = 0xAA;

// Moves a periodic event on past the periods nobody was there to take, keeping its
// phase.
void skipMissed(Micros& next, Micros period, Micros now, int keep) {
    // Keeps at most `keep` due events. With period 1 s, keep 50, next 0 and now 100 s: missed =
    // 100 - 50 + 1 = 51, so next becomes 51 s and the events at 51..100 s, fifty of them, remain.
    if (period <= Micros(0) || next + period * keep > now) return;
    const auto missed = (now - next) / period - keep + 1;
    next += period * missed;
}

}  // namespace

CuLiveOutput::CuLiveOutput(const CuConfig& config, const FaultPlan& faults)
    : code_(config.code),
      reportPeriod_(config.reportPeriod),
      tuneRate_(config.tuneRate),
      badEvery_(faults.badMessageEvery) {
    for (const RadioTransmitter& t : config.transmitters)
        messages_.push_back({transmitterMessage(t, false), transmitterMessage(t, true)});
    for (const AlarmCall& call : config.alarmCalls) calls_.push_back({call.at, call.kind, 0});
    // A stable sort keeps calls that share a time in configuration order.
    sortCalls();
}

void CuLiveOutput::sortCalls() {
    std::stable_sort(calls_.begin(), calls_.end(),
                     [](const PendingCall& a, const PendingCall& b) { return a.at < b.at; });
}

void CuLiveOutput::setReporting(bool on, Micros now) {
    // Only an off-to-on switch restarts the timer, so the first report comes one period later and
    // repeated calls keep the phase.
    if (on && !reporting_) nextReport_ = now + reportPeriod_;
    reporting_ = on;
}

void CuLiveOutput::startTuning(Micros at) {
    if (tuneRate_ <= 0) return;
    tuning_ = true;
    nextTune_ = at + tunePeriod();
}

Micros CuLiveOutput::tunePeriod() const {
    // The max avoids a division by zero; a rate of 10 gives 100000 µs.
    return Micros(1'000'000 / std::max(tuneRate_, 1));
}

void CuLiveOutput::setOnline(bool online, Micros now) {
    if (online && !online_) onlineSince_ = now;
    online_ = online;
}

std::optional<Micros> CuLiveOutput::callDue() const {
    if (!online_ || calls_.empty()) return std::nullopt;
    // A call waits until one second after the line came up: with a call due at 5 s and the line up
    // at 20 s, it is sent at 21 s.
    return std::max(calls_.front().at, onlineSince_ + Micros(kCallSendDelay));
}

std::optional<Micros> CuLiveOutput::next() const {
    std::optional<Micros> next;
    auto consider = [&next](std::optional<Micros> t) {
        if (t && (!next || *t < *next)) next = t;
    };
    if (reporting_ && !messages_.empty()) consider(nextReport_);
    if (tuning_) consider(nextTune_);
    consider(callDue());
    return next;
}

void CuLiveOutput::emitDue(Micros now, LineOutput& line) {
    // Skipping before the loop lets a host that looks in late get no more than kMaxCatchUp periods
    // of backlog.
    if (reporting_) skipMissed(nextReport_, reportPeriod_, now, kMaxCatchUp);
    if (tuning_) skipMissed(nextTune_, tunePeriod(), now, kMaxCatchUp);
    for (std::optional<Micros> t = next(); t && *t <= now; t = next()) {
        const Micros at = *t;
        // Ties go to the call, then the report; since next() only returns one of the three times,
        // whatever is left must be a tuning byte.
        if (callDue() == t) {
            const PendingCall call = calls_.front();
            calls_.erase(calls_.begin());
            line.send(alarmCallPacket(code_, call.kind), at);
        } else if (reporting_ && nextReport_ == at) {
            for (const auto& message : messages_) {
                ++messagesSent_;
                // The count runs over all transmitters and periods, so with badEvery_ 3 the 3rd,
                // 6th, 9th message overall is spoilt.
                const bool spoil = badEvery_ > 0 && messagesSent_ % badEvery_ == 0;
                line.send(message[spoil ? 1 : 0], at);
            }
            nextReport_ += reportPeriod_;
        } else {
            line.send(std::span(&kTuneByte, 1), at);
            nextTune_ += tunePeriod();
        }
    }
}

std::optional<Micros> CuLiveOutput::callTime() const {
    if (online_ || calls_.empty()) return std::nullopt;
    return calls_.front().at;
}

void CuLiveOutput::callUnanswered(Micros now) {
    if (calls_.empty()) return;
    PendingCall& call = calls_.front();
    // The fifth unanswered attempt drops the call. Otherwise it is retried a minute later and
    // re-sorted, because it may now fall after other calls.
    if (++call.attempts >= kCallAttempts) {
        calls_.erase(calls_.begin());
        return;
    }
    call.at = now + Micros(kCallRetry);
    sortCalls();
}

}  // namespace vantor
