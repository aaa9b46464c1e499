#include <cstddef>
#include <memory>
#include <vector>

#include "base/LocalTime.h"
#include "model/Alarm.h"
#include "model/AlarmHooks.h"
#include "model/Logdata.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

constexpr int kHighestTrackedChannel = 0xFFFF;
constexpr int kPeakFloor = -99998;  // the lowest real reading a peak can be

// The latest record of each channel in list order, kept up to date with whatever was
// appended since the last look. A replay asks for the open record of every alarmed
// channel at every record; walking the list from its tail would cost the number of
// alarms raised since, which grows with the recording when one channel stays in alarm
// while others come and go.
class LatestAlarms {
public:
    // What AlarmList::FindLatest(channel, time) gives.
    Alarm* find(AlarmList& list, int channel, Time time) {
        if (channel < -1 || channel >= kHighestTrackedChannel)
            return list.FindLatest(channel, time);
        catchUp(list);
        const auto slot = static_cast<std::size_t>(channel + 1);
        Alarm* latest = slot < latest_.size() ? latest_[slot] : nullptr;
        if (latest == nullptr || latest->raisedTime <= time) return latest;
        // The channel's last record lies after `time`; an earlier one may not.
        return list.FindLatest(channel, time);
    }

private:
    void catchUp(AlarmList& list) {
        const bool replaced =
            list.size() < seen_ || (seen_ > 0 && &list.at(seen_ - 1) != lastSeen_);
        if (replaced) {
            latest_.clear();
            seen_ = 0;
        }
        for (; seen_ < list.size(); ++seen_) {
            Alarm& alarm = list.at(seen_);
            if (alarm.channel < -1 || alarm.channel >= kHighestTrackedChannel) continue;
            const auto slot = static_cast<std::size_t>(alarm.channel + 1);
            if (slot >= latest_.size()) latest_.resize(slot + 1, nullptr);
            latest_[slot] = &alarm;
        }
        lastSeen_ = seen_ > 0 ? &list.at(seen_ - 1) : nullptr;
    }

    std::vector<Alarm*> latest_;  // by channel + 1
    std::size_t seen_ = 0;
    const Alarm* lastSeen_ = nullptr;
};

// Looks records up either through the list itself or through a LatestAlarms cache.
class AlarmLookup {
public:
    explicit AlarmLookup(LatestAlarms* cache) : cache_(cache) {}
    Alarm* find(AlarmList& list, int channel, Time time) const {
        return cache_ != nullptr ? cache_->find(list, channel, time)
                                 : list.FindLatest(channel, time);
    }

private:
    LatestAlarms* cache_;
};

enum class Severity { None, Ended, Alarm };

bool tracksSignalLoss(UnitType unitType) {
    return unitType == UnitType::CollectionUnit || unitType == UnitType::LivePC;
}

// The alarm record takes the excursion's peak when it is more extreme than the value
// it holds, or when it holds no reading at all.
void updatePeak(Alarm& record, const Sensor& sensor) {
    const int peak = sensor.peakValue;
    if (peak < kPeakFloor) return;
    const bool above = (sensor.alarmStatus & Sensor::kAlarmAboveHigh) != 0;
    const bool moreExtreme = above ? record.value < peak : record.value > peak;
    if (moreExtreme || record.value <= ValueNoSignal) record.value = peak;
}

// One run of the document pass over the record under `at`.
class AlarmPass {
public:
    // A replay re-reads data that was evaluated when it was recorded: its events go
    // into the document's own list but are neither logged nor paged again.
    AlarmPass(Logdata& doc, const RecordCursor& at, AlarmLookup lookup, bool replay)
        : doc_(doc),
          at_(at),
          replay_(replay),
          hooks_(doc.alarmHooks),
          lookup_(lookup),
          now_(doc.clock().now()),
          live_(doc.unit.live != 0),
          evaluationTime_(live_ ? now_ : at.time()) {}

    void run() {
        for (std::size_t i = 0; i < doc_.unit.size(); ++i) evaluateChannel(doc_.unit.at(i));
        checkAllSignalsLost();
        beep();
        offerAlarmToSend();
    }

private:
    void evaluateChannel(Sensor& sensor) {
        const int reading = at_.CurrentValue(sensor);
        const int result = sensor.TestAlarm(live_, reading);
        if (result == 1) raise(sensor);
        if (result == -1) end(sensor);

        if (tracksSignalLoss(doc_.unit.unitType)) {
            if ((sensor.alarmStatus & Sensor::kAlarmNoSignal) != 0) {
                ++withoutSignal_;
                return;
            }
            if (doc_.allSignalsLost) {
                if (Alarm* lost = lookup_.find(doc_.alarms, -1, evaluationTime_)) {
                    lost->endTime = evaluationTime_;
                }
                doc_.allSignalsLost = false;
            }
        }

        const int state = sensor.alarmState();
        // Only an alarm that is on has a record of its own excursion; the latest record
        // of a channel that is merely pending belongs to an excursion that has ended.
        if (state == kAlarmRaised || state == kAlarmAcknowledged) {
            if (Alarm* record = lookup_.find(doc_.alarms, sensor.channelNumber, now_)) {
                updatePeak(*record, sensor);
            }
        }
        if (state == kAlarmRaised) severity_ = Severity::Alarm;
        if (state == kAlarmEnded && severity_ == Severity::None) severity_ = Severity::Ended;
    }

    void raise(Sensor& sensor) {
        if (live_) requestAlarmSend();
        doc_.alarms.AddAlarm(
            std::make_unique<Alarm>(0, kAlarmKindAlarm, 0, &sensor, &doc_, now_, &at_));
    }

    void end(Sensor& sensor) {
        if (Alarm* record = lookup_.find(doc_.alarms, sensor.channelNumber, evaluationTime_)) {
            record->endTime = evaluationTime_;
        }
        sensor.peakValue = ValueNoSignal;
    }

    void requestAlarmSend() {
        doc_.unit.alarmToSend = 1;
        if (hooks_ != nullptr) hooks_->setAlarmSendPeriod(2);
    }

    // A unit with no numbered channel has no signals to lose.
    void checkAllSignalsLost() {
        if (!tracksSignalLoss(doc_.unit.unitType) || withoutSignal_ == 0) return;
        const int numbered = doc_.unit.ChannelCount();
        if (numbered == 0 || withoutSignal_ < numbered) return;
        if (!doc_.allSignalsLost && doc_.unit.unitType == UnitType::LivePC) {
            auto event =
                std::make_unique<Alarm>(0, kAlarmKindAllSignalsLost, 0, nullptr, &doc_, now_, &at_);
            if (replay_) {
                doc_.alarms.AddAlarm(std::move(event));
            } else {
                requestAlarmSend();
                if (hooks_ != nullptr) hooks_->handleAlarmEvent(std::move(event));
            }
        }
        doc_.allSignalsLost = true;
    }

    void beep() {
        if (!live_ || doc_.unit.beepOnAlarm == 0 || hooks_ == nullptr) return;
        if (severity_ == Severity::Ended) hooks_->beepInformation();
        if (severity_ == Severity::Alarm) hooks_->beepExclamation();
    }

    void offerAlarmToSend() {
        if (replay_ || doc_.unit.alarmToSend == 0 || hooks_ == nullptr) return;
        hooks_->alarmWaiting(doc_);
        const int period = hooks_->alarmSendPeriod();
        if (period == 0 || localCalendar(now_).tm_min % period == 0) hooks_->startAlarmSend(doc_);
    }

    Logdata& doc_;
    const RecordCursor at_;
    const bool replay_;
    AlarmHooks* hooks_;
    AlarmLookup lookup_;
    const Time now_;
    const bool live_;
    const Time evaluationTime_;
    int withoutSignal_ = 0;
    Severity severity_ = Severity::None;
};

}  // namespace

void Logdata::EvaluateAlarms() {
    if (recordCount < 2) return;
    AlarmPass(*this, viewCursor(), AlarmLookup(nullptr), false).run();
}

// A replay starts every channel as a freshly loaded one: no state, no time counted
// outside the limits and no peak, so that it gives the records an evaluation of the
// file record by record gives.
void Logdata::RebuildAlarms() {
    alarms.RemoveAllAlarms();
    for (std::size_t i = 0; i < unit.size(); ++i) {
        Sensor& sensor = unit.at(i);
        sensor.alarmStatus = 0;
        sensor.delayCount = 0;
        sensor.peakValue = ValueNoSignal;
    }
    allSignalsLost = false;
    if (recordCount < 2) return;

    LatestAlarms latest;
    RecordCursor cursor(*this);
    AlarmPass(*this, cursor, AlarmLookup(&latest), true).run();
    while (cursor.record() < recordCount && cursor.Advance(1) == 1) {
        AlarmPass(*this, cursor, AlarmLookup(&latest), true).run();
    }
}

}  // namespace vantor
