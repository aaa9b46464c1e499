#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/Alarm.h"
#include "model/AlarmHooks.h"
#include "model/Logdata.h"

namespace vantor::test {

// Keeps every call of the alarm pass in order ("beep information", "event 96", ...)
// and the events it was handed; the send period is a plain number the test sets. With
// addToDocument an event that comes with its document is also added to that
// document's alarm list, as the program's event handler does.
class RecordingAlarmHooks final : public AlarmHooks {
public:
    void beepInformation() override { calls.emplace_back("beep information"); }
    void beepExclamation() override { calls.emplace_back("beep exclamation"); }

    void handleAlarmEvent(std::unique_ptr<Alarm> event) override {
        calls.push_back("event " + std::to_string(event->kind));
        if (addToDocument && event->document != nullptr) {
            event->document->alarms.AddAlarm(std::make_unique<Alarm>(*event));
        }
        events.push_back(std::move(event));
    }

    int alarmSendPeriod() const override { return period; }
    void setAlarmSendPeriod(int minutes) override {
        calls.push_back("period " + std::to_string(minutes));
        period = minutes;
    }

    void alarmWaiting(Logdata&) override { calls.emplace_back("waiting"); }
    void startAlarmSend(Logdata&) override { calls.emplace_back("send"); }

    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }

    std::vector<std::string> calls;
    std::vector<std::unique_ptr<Alarm>> events;
    int period = 0;
    bool addToDocument = false;
};

}  // namespace vantor::test
