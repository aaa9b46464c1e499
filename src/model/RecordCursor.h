#pragma once

#include <cstddef>

#include "base/Time.h"
#include "sensors/ReadingCode.h"

namespace vantor {

class Recording;
class Sensor;

// A reading cursor over a recording: the position of the record's first code, the
// record's number (1-based) and its time. It moves by whole records and stops at
// the ends: never before record 1, never past the place just after the last
// complete record (record recordCount + 1), so a partial record is never read. Each
// walk takes a cursor of its own; moving it changes nothing in the recording. The
// record's width is taken when the cursor is made, since no walk changes the channels
// (counting them is a walk over the unit's list).
class RecordCursor {
public:
    using Position = std::size_t;

    // On record 1.
    explicit RecordCursor(const Recording& recording);
    // On record `record` with the time `time`, as a cursor moved there holds them: a
    // time sought need not be its record's own.
    RecordCursor(const Recording& recording, int record, Time time);

    void Rewind();
    // The last complete record (record 1 of an empty recording).
    void SeekLast();
    // n <= 1: Rewind; n past the last record: SeekLast.
    void SeekRecord(int n);
    // Record by record while there is one to move to; a negative k moves the other
    // way. Both return the records moved.
    int Advance(int k);
    int Retreat(int k);
    // The record of a time; outside the recording, its nearest record with that
    // record's time.
    void SeekTime(Time t);
    // The code at the position, which moves on by one code; EndOfData past the buffer.
    ReadingCode ReadCode();

    // The channel's value in the record (the simulated one in simulation modes 1 and
    // 3); no signal for a live recording that has written nothing yet, a channel
    // without a type or a place in the record, and past the last record. The channel
    // converts the code, which settles a type below 1 at 1.
    int CurrentValue(Sensor& sensor) const;

    Position position() const { return position_; }
    int record() const { return record_; }
    Time time() const { return time_; }
    const Recording& recording() const { return *recording_; }

private:
    // Just after the last complete record.
    Position recordsEnd() const;

    const Recording* recording_;
    Position channels_ = 0;  // codes a record
    Position position_ = 0;
    int record_ = 1;
    Time time_ = 0;
};

}  // namespace vantor
