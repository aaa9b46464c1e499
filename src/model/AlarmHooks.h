#pragma once

#include <memory>

namespace vantor {

class Alarm;
class Logdata;

// Alarm states of a channel (bits 0-5 of its alarm status).
inline constexpr int kAlarmNormal = 0;
inline constexpr int kAlarmPending = 1;
inline constexpr int kAlarmRaised = 2;
inline constexpr int kAlarmAcknowledged = 3;
inline constexpr int kAlarmEnded = 4;

// What the document alarm pass asks of the running program: beeps, the station
// alarm log, the "Alarms" window's title and sending alarms by modem. The program
// installs one; tests record the calls.
class AlarmHooks {
public:
    virtual ~AlarmHooks() = default;

    virtual void beepInformation() = 0;  // an alarm ended on a live recording
    virtual void beepExclamation() = 0;  // an alarm is on on a live recording

    // An event for the station alarm log (e.g. "All signals lost").
    virtual void handleAlarmEvent(std::unique_ptr<Alarm> event) = 0;

    // Minutes between sending attempts of a waiting alarm; 0 = nothing waiting.
    virtual int alarmSendPeriod() const = 0;
    virtual void setAlarmSendPeriod(int minutes) = 0;

    // An alarm of this document waits to be sent: update the "Alarms" window's title,
    // and start sending when the period allows.
    virtual void alarmWaiting(Logdata& document) = 0;
    virtual void startAlarmSend(Logdata& document) = 0;
};

}  // namespace vantor
