#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "emulators/CuImage.h"
#include "emulators/FaultPlan.h"
#include "emulators/LineOutput.h"

namespace vantor {

// What a collection unit sends without being asked:
//  - while reporting, one message of every transmitter it hears each report period,
//    the first a period after reporting was switched on, every n-th one spoilt when
//    the fault plan says so;
//  - after it answered the identify frame with tuning on, a steady run of 0xAA at the
//    tuning rate, until it hears the next byte;
//  - its alarm calls, each as one alarm-call packet once the line to the PC is up: a
//    call the PC's modem answered, or a direct line on which the PC holds DTR on.
//    While the line is down a call waits for a modem in front of the unit to place
//    it (callTime); one nobody answers is tried again a minute later, five times in
//    all.
// Things are put on the line only when they are due, so that an answer the unit
// gives meanwhile goes out first; a device host that looks in late gets the last
// fifty periods' worth at most.
class CuLiveOutput {
public:
    CuLiveOutput(const CuConfig& config, const FaultPlan& faults);

    void setReporting(bool on, Micros now);
    bool reporting() const { return reporting_; }
    void startTuning(Micros at);
    void stopTuning() { tuning_ = false; }
    void setOnline(bool online, Micros now);

    // When the next thing is due; nothing when nothing is.
    std::optional<Micros> next() const;
    // Puts everything due by `now` on the line.
    void emitDue(Micros now, LineOutput& line);

    // When the unit wants its modem to call the PC; nothing when it does not.
    std::optional<Micros> callTime() const;
    void callUnanswered(Micros now);

    // Transmitter messages forwarded so far.
    long long messagesSent() const { return messagesSent_; }

    static constexpr Millis kCallSendDelay{1000};  // after the line came up
    static constexpr Millis kCallRetry{60000};
    static constexpr int kCallAttempts = 5;
    static constexpr int kMaxCatchUp = 50;

private:
    struct PendingCall {
        Micros at{0};
        int kind = 0;
        int attempts = 0;
    };

    void sortCalls();
    std::optional<Micros> callDue() const;
    Micros tunePeriod() const;

    int code_;
    Millis reportPeriod_;
    int tuneRate_;
    int badEvery_;
    // Each transmitter's message, sound and spoilt.
    std::vector<std::array<std::vector<std::uint8_t>, 2>> messages_;

    bool reporting_ = false;
    Micros nextReport_{0};
    long long messagesSent_ = 0;
    bool tuning_ = false;
    Micros nextTune_{0};
    bool online_ = false;
    Micros onlineSince_{0};
    std::vector<PendingCall> calls_;
};

}  // namespace vantor
