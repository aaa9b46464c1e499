#include "model/RecordCursor.h"

#include <algorithm>
#include <climits>

#include "model/Recording.h"
#include "sensors/Sensor.h"

namespace vantor {

RecordCursor::RecordCursor(const Recording& recording) : recording_(&recording) {
    Rewind();
}

RecordCursor::RecordCursor(const Recording& recording, int record, Time time)
    : recording_(&recording), record_(record), time_(time) {
    const auto channels = static_cast<Position>(recording.channelCount());
    position_ = record > 1 ? static_cast<Position>(record - 1) * channels : 0;
}

void RecordCursor::Rewind() {
    position_ = 0;
    time_ = recording_->startTime;
    record_ = 1;
}

void RecordCursor::SeekLast() {
    const auto channels = static_cast<Position>(recording_->channelCount());
    const Position end = recording_->recordsEnd();
    position_ = end >= channels ? end - channels : 0;
    time_ = recording_->endTime;
    record_ = std::max(recording_->recordCount, 1);
}

void RecordCursor::SeekRecord(int n) {
    if (n <= 1) {
        Rewind();
    } else if (n > recording_->recordCount) {
        SeekLast();
    } else {
        position_ =
            static_cast<Position>(n - 1) * static_cast<Position>(recording_->channelCount());
        time_ = recording_->TimeOfRecord(n);
        record_ = n;
    }
}

int RecordCursor::Advance(int k) {
    if (k < 0) return Retreat(k == INT_MIN ? INT_MAX : -k);
    const auto channels = static_cast<Position>(recording_->channelCount());
    const Position end = recording_->recordsEnd();
    if (channels == 0 || position_ >= end) return 0;
    const Position left = (end - position_ + channels - 1) / channels;
    const auto steps = static_cast<int>(std::min(left, static_cast<Position>(k)));
    position_ += static_cast<Position>(steps) * channels;
    time_ += static_cast<Time>(steps) * recording_->unit.interval;
    record_ += steps;
    return steps;
}

int RecordCursor::Retreat(int k) {
    if (k < 0) return Advance(k == INT_MIN ? INT_MAX : -k);
    const auto channels = static_cast<Position>(recording_->channelCount());
    if (channels == 0 || position_ == 0) return 0;
    const Position left = (position_ + channels - 1) / channels;
    const auto steps = static_cast<int>(std::min(left, static_cast<Position>(k)));
    const Position back = static_cast<Position>(steps) * channels;
    position_ = position_ >= back ? position_ - back : 0;
    time_ -= static_cast<Time>(steps) * recording_->unit.interval;
    record_ -= steps;
    return steps;
}

void RecordCursor::SeekTime(Time t) {
    const Recording& r = *recording_;
    const Time interval = r.unit.interval == 0 ? 1 : r.unit.interval;
    Time n = (t - r.startTime) / interval;
    const Time last = std::max(r.recordCount - 1, 0);
    if (t < r.startTime || n < 0 || n > last) {
        // Outside the recording: its nearest record.
        n = std::clamp<Time>(n, 0, last);
        t = r.startTime + n * r.unit.interval;
    }
    time_ = t;
    record_ = static_cast<int>(n) + 1;
    position_ = static_cast<Position>(n) * static_cast<Position>(r.channelCount());
}

ReadingCode RecordCursor::ReadCode() {
    if (position_ >= recording_->allocatedCodes()) return kEndOfData;
    return recording_->codeAt(position_++);
}

int RecordCursor::CurrentValue(Sensor& sensor) const {
    const Recording& r = *recording_;
    // A column outside the record (a channel listed without a channel number) has
    // no reading of its own.
    if (r.writePos() == 0 || sensor.type == 0 || sensor.recordColumn < 0 ||
        sensor.recordColumn >= r.channelCount()) {
        return ValueNoSignal;
    }
    const Position p = position_ + static_cast<Position>(sensor.recordColumn);
    if (p >= r.dataEnd()) return ValueNoSignal;  // past the last record: no reading there
    ReadingCode code = r.codeAt(p);
    if (r.unit.simulationMode == 1 || r.unit.simulationMode == 3)
        code = r.SimulatedCode(position_, sensor);
    return sensor.Convert(code);
}

}  // namespace vantor
