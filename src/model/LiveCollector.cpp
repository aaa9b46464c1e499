#include "model/LiveCollector.h"

#include <algorithm>
#include <ctime>

#include "base/LocalTime.h"
#include "model/LiveRecording.h"
#include "model/Logdata.h"

namespace vantor {

namespace {

constexpr int kLiveRecording = 2;   // `live` while collecting
constexpr int kRenewalSecond = 30;  // of every minute
constexpr Time kDefaultInterval = 60;

Time intervalOf(const Logdata& doc) {
    return doc.unit.interval > 0 ? doc.unit.interval : kDefaultInterval;
}

}  // namespace

LiveCollector::LiveCollector(Link link) : link_(std::move(link)) {}

void LiveCollector::Add(Logdata& doc) {
    if (scheduleOf(&doc) != nullptr) return;
    documents_.push_back(&doc);
    const Time next = doc.TimeOfRecord(std::max(doc.recordCount, 0) + 1);
    schedules_.push_back({&doc, next, doc.clock().now()});
}

bool LiveCollector::Remove(const Logdata* doc) {
    std::erase_if(schedules_, [&](const Schedule& s) { return s.doc == doc; });
    return std::erase_if(documents_, [&](const Logdata* d) { return d == doc; }) > 0;
}

Time LiveCollector::NextDue(const Logdata& doc) const {
    const Schedule* schedule = scheduleOf(&doc);
    return schedule != nullptr ? schedule->nextDue : 0;
}

LiveCollector::Schedule* LiveCollector::scheduleOf(const Logdata* doc) {
    for (Schedule& s : schedules_)
        if (s.doc == doc) return &s;
    return nullptr;
}

const LiveCollector::Schedule* LiveCollector::scheduleOf(const Logdata* doc) const {
    for (const Schedule& s : schedules_)
        if (s.doc == doc) return &s;
    return nullptr;
}

int LiveCollector::OnLiveTimer(Time now, const DocumentEnvironment& env) {
    if (stopped_) return 0;
    if (localCalendar(now).tm_sec == kRenewalSecond && link_.renewReporting) link_.renewReporting();

    int appended = 0;
    // An append may close a document (a message box answered): the list is walked by
    // copy, and a document that left meanwhile is passed over.
    const std::vector<Logdata*> docs = documents_;
    for (Logdata* doc : docs) {
        Schedule* schedule = scheduleOf(doc);
        if (schedule == nullptr || doc->unit.live != kLiveRecording) continue;
        appended += catchUp(*schedule, now, env);
    }
    return appended;
}

int LiveCollector::catchUp(Schedule& schedule, Time now, const DocumentEnvironment& env) {
    Logdata& doc = *schedule.doc;
    const Time jump = now - schedule.lastCheck;
    schedule.lastCheck = now;
    doc.clockJump = static_cast<int>(std::clamp<Time>(jump, -1'000'000'000, 1'000'000'000));
    // Set back by more than a minute, the clock would leave the recording silent until
    // it caught up again: the interval it broke is recorded at once as a gap.
    if (doc.clockJump < kClockJumpGap) schedule.nextDue = now;

    const Time interval = intervalOf(doc);
    int appended = 0;
    while (schedule.nextDue <= now) {
        if (AppendLiveRecord(doc, true, env) == LiveAppend::Skipped) break;
        ++appended;
        // The same phase: next due = now + interval + (old next due - now).
        schedule.nextDue = now + interval + (schedule.nextDue - now);
        doc.clockJump = 0;  // only the record of the jump is a gap
    }
    if (appended > 0) doc.SetModifiedFlag();
    return appended;
}

int LiveCollector::OnLiveReading(const Sensor& reading, const DocumentEnvironment& env) {
    int updated = takeReading(reading, env);
    if (reading.secondChannel) updated += takeReading(*reading.secondChannel, env);
    if (reading.eventChannel) updated += takeReading(*reading.eventChannel, env);
    return updated;
}

int LiveCollector::takeReading(const Sensor& reading, const DocumentEnvironment& env) {
    if (reading.valid == 0) return 0;
    int updated = 0;
    for (auto it = documents_.rbegin(); it != documents_.rend(); ++it) {
        Logdata& doc = **it;
        Sensor* sensor = doc.unit.FindSerial(reading.serialNumber);
        if (sensor == nullptr) continue;
        sensor->rawBytes = reading.rawBytes;
        sensor->UpdateReading();
        if (env.publishLiveValue) env.publishLiveValue(doc, *sensor);
        env.notify(doc, DocumentUpdate::LiveReading);
        ++updated;
    }
    return updated;
}

bool LiveCollector::StopLive() {
    stopped_ = true;
    if (link_.closePort) link_.closePort();
    return std::none_of(documents_.begin(), documents_.end(),
                        [](const Logdata* doc) { return doc->unit.live != 0; });
}

}  // namespace vantor
