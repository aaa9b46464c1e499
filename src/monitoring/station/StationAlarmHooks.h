#pragma once

#include <memory>

#include "model/AlarmHooks.h"

namespace vantor {

class AlarmEventHandler;
class Clock;
class PendingAlarmSender;
struct Settings;
struct StationHooks;

// What a document's alarm pass reaches of the station: its events go to the station's
// event handler, its beeps and the "Alarms" window's countdown to the program, and a
// waiting alarm to the sender. Install it as every document's alarmHooks.
class StationAlarmHooks final : public AlarmHooks {
public:
    // All must outlive the hooks.
    StationAlarmHooks(AlarmEventHandler& handler, PendingAlarmSender& sender,
                      const Settings& settings, const Clock& clock, StationHooks& hooks);

    void beepInformation() override;
    void beepExclamation() override;
    void handleAlarmEvent(std::unique_ptr<Alarm> event) override;
    int alarmSendPeriod() const override;
    void setAlarmSendPeriod(int minutes) override;
    void alarmWaiting(Logdata& document) override;
    void startAlarmSend(Logdata& document) override;

private:
    AlarmEventHandler& handler_;
    PendingAlarmSender& sender_;
    const Settings& settings_;
    const Clock& clock_;
    StationHooks& hooks_;
};

}  // namespace vantor
