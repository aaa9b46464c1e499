#include <limits>

#include "sensors/Sensor.h"

namespace vantor {

namespace {

constexpr int kNormal = 0;
constexpr int kPending = 1;
constexpr int kRaised = 2;
constexpr int kAcknowledged = 3;
constexpr int kEnded = 4;

// The counter keeps growing for as long as an alarm lasts out of range; it stops at
// the largest int instead of wrapping round to a negative time.
int addSaturated(int count, int step) {
    if (step > 0 && count > std::numeric_limits<int>::max() - step) {
        return std::numeric_limits<int>::max();
    }
    return count + step;
}

}  // namespace

int Sensor::TestAlarm(bool liveCall, int reading) {
    // A live recording tests the reading that arrived last, not the stored one.
    if (liveCall) reading = Convert(latestCode);

    // Live calls come once a minute; a recording advances by one record interval.
    delayCount = addSaturated(delayCount, liveCall ? 1 : unitInterval());
    const bool delayReached = delayCount >= alarmDelay;

    if (reading <= ValueNoSignal) {
        // Only a missing reading marks the channel; other non-readings (below range,
        // above range, unknown, gap) say nothing about the alarm at all.
        if (reading == ValueNoSignal) alarmStatus |= kAlarmNoSignal;
        return 0;
    }

    int state = alarmState();
    int side = alarmStatus & kAlarmAboveHigh;
    bool outOfRange = true;
    if (reading < lowLimit) {
        side = 0;
        if (peakValue == ValueNoSignal || reading < peakValue) peakValue = reading;
    } else if (reading > highLimit) {
        side = kAlarmAboveHigh;
        if (reading > peakValue) peakValue = reading;
    } else {
        outOfRange = false;  // a reading equal to a limit is in range
    }

    int result = 0;
    if (!outOfRange) {
        delayCount = 0;
        switch (state) {
            case kPending:
                // An excursion that never became an alarm leaves no peak behind for
                // the next one to report.
                peakValue = ValueNoSignal;
                state = kNormal;
                break;
            case kRaised:
                state = kEnded;
                result = -1;
                break;
            case kAcknowledged:
                state = kNormal;
                result = -1;
                break;
            default:
                break;
        }
    } else {
        switch (state) {
            case kNormal:
                state = kPending;
                break;
            case kPending:
            case kEnded:
                state = delayReached ? kRaised : kPending;
                result = delayReached ? 1 : 0;
                break;
            default:
                break;
        }
    }

    alarmStatus = static_cast<std::uint8_t>(state | side);  // clears the no-signal bit
    return result;
}

void Sensor::Acknowledge() {
    const int state = alarmState();
    const int flags = alarmStatus & ~kAlarmStateMask;
    if (state == kRaised) {
        alarmStatus = static_cast<std::uint8_t>(flags | kAcknowledged);
    } else if (state == kEnded) {
        alarmStatus = static_cast<std::uint8_t>(flags | kNormal);
    }
}

}  // namespace vantor
