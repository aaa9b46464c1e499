/*
 * Walks a recording one record at a time: position_ indexes the current record's first code in the
 * recording's buffer, record_ is its 1-based number and time_ its time. Each move shifts all three
 * together, by channels_ codes, one record and one interval per step. recordsEnd bounds the moves,
 * ReadCode reads codes one by one from the position, and CurrentValue reads one channel's code in
 * the current record and has the sensor convert it.
 */
#include "model/RecordCursor.h"

#include <algorithm>
#include <climits>

#include "model/Recording.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

// A negative channel count gives width 0, and then Advance and Retreat move nothing.
RecordCursor::Position widthOf(const Recording& recording) {
    return static_cast<RecordCursor::Position>(std::max(recording.channelCount(), 0));
}

}  // namespace

RecordCursor::RecordCursor(const Recording& recording)
    : recording_(&recording), channels_(widthOf(recording)) {
    Rewind();
}

RecordCursor::RecordCursor(const Recording& recording, int record, Time time)
    : recording_(&recording), channels_(widthOf(recording)), record_(record), time_(time) {
    // A record of 1 or less starts at position 0 but keeps the record and time given.
    position_ = record > 1 ? static_cast<Position>(record - 1) * channels_ : 0;
}

RecordCursor::Position RecordCursor::recordsEnd() const {
    const auto records = static_cast<Position>(std::max(recording_->recordCount, 0));
    // Taking the smaller bound keeps the cursor within written codes when recordCount claims more
    // records.
    return std::min(records * channels_, recording_->dataEnd());
}

void RecordCursor::Rewind() {
    position_ = 0;
    time_ = recording_->startTime;
    record_ = 1;
}

void RecordCursor::SeekLast() {
    const Position end = recordsEnd();
    // With end 30 and 10 codes a record, the position becomes 20, the start of record 3.
    position_ = end >= channels_ ? end - channels_ : 0;
    time_ = recording_->endTime;
    record_ = std::max(recording_->recordCount, 1);
}

void RecordCursor::SeekRecord(int n) {
    if (n <= 1) {
        Rewind();
    } else if (n > recording_->recordCount) {
        SeekLast();
    } else {
        position_ = static_cast<Position>(n - 1) * channels_;
        time_ = recording_->TimeOfRecord(n);
        record_ = n;
    }
}

int RecordCursor::Advance(int k) {
    // Negating INT_MIN would overflow, so INT_MAX steps are asked for instead.
    if (k < 0) return Retreat(k == INT_MIN ? INT_MAX : -k);
    const Position end = recordsEnd();
    if (channels_ == 0 || position_ >= end) return 0;
    // With end 30, position 10 and 10 codes a record, two steps are left, so Advance(5) moves 2
    // and stops at 30.
    const Position left = (end - position_ + channels_ - 1) / channels_;
    const auto steps = static_cast<int>(std::min(left, static_cast<Position>(k)));
    position_ += static_cast<Position>(steps) * channels_;
    time_ += static_cast<Time>(steps) * recording_->unit.interval;
    record_ += steps;
    return steps;
}

int RecordCursor::Retreat(int k) {
    if (k < 0) return Advance(k == INT_MIN ? INT_MAX : -k);
    if (channels_ == 0 || position_ == 0) return 0;
    // With position 20 and 10 codes a record, Retreat(5) moves 2 records back to position 0.
    const Position left = (position_ + channels_ - 1) / channels_;
    const auto steps = static_cast<int>(std::min(left, static_cast<Position>(k)));
    const Position back = static_cast<Position>(steps) * channels_;
    position_ = position_ >= back ? position_ - back : 0;
    time_ -= static_cast<Time>(steps) * recording_->unit.interval;
    record_ -= steps;
    return steps;
}

void RecordCursor::SeekTime(Time t) {
    const Recording& r = *recording_;
    // A zero interval is divided as 1, so every second is its own record.
    const Time interval = r.unit.interval == 0 ? 1 : r.unit.interval;
    Time n = (t - r.startTime) / interval;
    const Time last = std::max(r.recordCount - 1, 0);
    if (t < r.startTime || n < 0 || n > last) {
        // Outside the recording: its nearest record.
        n = std::clamp<Time>(n, 0, last);
        // With start 1000, interval 60 and 5 records, t = 2000 gives n = 16, clamped to 4, and t =
        // 1240.
        t = r.startTime + n * r.unit.interval;
    }
    time_ = t;
    record_ = static_cast<int>(n) + 1;
    position_ = static_cast<Position>(n) * channels_;
}

ReadingCode RecordCursor::ReadCode() {
    // Bounded by the allocated buffer, not by recordsEnd, so codes past the last record can be
    // read.
    if (position_ >= recording_->allocatedCodes()) return kEndOfData;
    return recording_->codeAt(position_++);
}

int RecordCursor::CurrentValue(Sensor& sensor) const {
    const Recording& r = *recording_;
    // A column outside the record (a channel listed without a channel number) has
    // no reading of its own.
    if (r.writePos() == 0 || sensor.type == SensorType::NotUsed || sensor.recordColumn < 0 ||
        static_cast<Position>(sensor.recordColumn) >= channels_) {
        return ValueNoSignal;
    }
    const Position p = position_ + static_cast<Position>(sensor.recordColumn);
    if (p >= r.dataEnd()) return ValueNoSignal;  // past the last record: no reading there
    ReadingCode code = r.codeAt(p);
    // Simulation modes 1 and 3 replace the stored code, after the same bounds checks.
    if (r.unit.simulationMode == 1 || r.unit.simulationMode == 3) {
        code = r.SimulatedCode(position_, sensor);
    }
    return sensor.Convert(code);
}

}  // namespace vantor
