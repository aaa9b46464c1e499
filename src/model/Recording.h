#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/Time.h"
#include "model/AlarmList.h"
#include "model/CNoteList.h"
#include "model/Logger.h"
#include "model/SlotStatistics.h"
#include "sensors/ReadingCode.h"

namespace vantor {

class User;

// One stored recording: the unit that produced it (whose channels define the record
// layout), the reading codes stored record after record at a fixed interval and ended
// by EndOfData, the time base, the annotations, the alarms found in the data and the
// state of a live recording. Nothing of how it is shown: readers walk it with a
// RecordCursor of their own.
//
// Record r (1-based) was taken at startTime + (r - 1) x interval. A record is
// channelCount() codes, slot 0 first; codes after the last complete record stay in
// the buffer but are not counted.
class Recording {
public:
    // Positions are indexes into the reading buffer, counted in codes.
    using Position = std::size_t;

    static constexpr std::size_t kInitialCodes = 0x10000;  // 0x20000 bytes
    static constexpr std::size_t kGrowCodes = 0x8000;      // writing at the end
    static constexpr std::size_t kLiveGrowCodes = 0x8000;  // live appending

    Recording(const Clock& clock, User& user);
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    virtual ~Recording() = default;

    // --- filling ------------------------------------------------------------
    // Both are virtual so that a document shown in views, filled through a plain
    // Recording&, still does its own part after the recording's.
    // Empty recording: EndOfData at the start, the fill position there, the unit
    // reset, start and end time now.
    virtual void ResetData();
    // Sets the time base from the unit's interval and recounts the records; the fill
    // position goes back to the start.
    virtual void RebuildTimeBase(Time start, int interval, int secondValue);
    // Where AppendCode writes next. Filling is not reading: the fill position is the
    // recording's own, apart from every cursor.
    Position fillPosition() const { return fillPos_; }
    void SeekFill(Position p) { fillPos_ = p; }
    void RewindFill() { fillPos_ = kFirstRecord; }
    // Writes a code at the fill position and moves on (growing the buffer when needed).
    bool AppendCode(ReadingCode code);
    // Shifts the codes with their EndOfData right and writes `count` codes in front;
    // the fill position goes to the start.
    bool InsertLeadingCodes(std::size_t count, ReadingCode code);
    bool AppendTrailingCodes(std::size_t count, ReadingCode code);
    // Makes room for `codes` more codes after the fill position without changing the
    // recording, so that a caller that knows how much is coming avoids regrowing.
    bool reserveCodes(std::size_t codes);

    // --- reading --------------------------------------------------------------
    // The smoothed code of a channel over the records before `position`.
    ReadingCode SimulatedCode(Position position, const Sensor& sensor) const;
    Time SpanBetween(int a, int b) const;
    // The time of record r: startTime + (r - 1) x interval.
    Time TimeOfRecord(int r) const;
    static bool IsValidValue(int v) { return vantor::IsValidValue(v); }
    // Every channel's highest, lowest and mean reading over all complete records.
    void ComputeStatistics();
    // The same result, counting only the records completed since the last count when
    // none of the records counted then has changed since (a recording that grows at
    // its end); otherwise every record again.
    void UpdateStatistics();
    Sensor* SensorForChannel(int channel);
    const Sensor* SensorForChannel(int channel) const;
    const char* TimeFormat() const;

    int channelCount() const;
    Position dataEnd() const { return dataEnd_; }
    // Just after the last complete record: where a cursor stops.
    Position recordsEnd() const;
    // The next code a live recording writes. Any other recording has it kept at
    // dataEnd by RebuildTimeBase, so only an empty recording reads as "nothing
    // written yet".
    Position writePos() const { return writePos_; }
    void setWritePos(Position p) { writePos_ = p; }
    ReadingCode codeAt(Position p) const { return buffer_[p]; }
    // The code at p, or `fallback` past the allocation.
    ReadingCode codeOr(Position p, ReadingCode fallback) const;
    // The buffer from record 1 up to and including EndOfData.
    std::span<const ReadingCode> storedCodes() const;
    std::size_t allocatedCodes() const { return buffer_.size(); }

    const Clock& clock() const { return clock_; }
    User& user() const { return user_; }

    // --- state ----------------------------------------------------------------
    Logger unit;
    int fileVersion = 0;
    Time startTime = 0;
    Time endTime = 0;
    int recordCount = 0;
    std::string fileKind = "vtd";
    CNoteList notes;
    DocAlarmList alarms;
    Time liveStartTime = 0;
    int clockJump = 0;
    bool allSignalsLost = false;

private:
    static constexpr Position kFirstRecord = 0;

    // Resizes the allocation to `codes`, the new codes being EndOfData; "Insufficient
    // memory" and false when that fails.
    bool growTo(std::size_t codes);
    // At least `codes` codes allocated, growing in steps of kGrowCodes.
    bool makeRoom(std::size_t codes);
    Position findDataEnd();
    // Every write into the buffer goes through here: a code written among the counted
    // records makes the next count start afresh, and an EndOfData written early moves
    // the start of the search for the data end back.
    void codeWritten(Position p, ReadingCode code);
    void alignToUnitMinutes();

    const Clock& clock_;
    User& user_;
    std::vector<ReadingCode> buffer_;  // its size is the allocation
    Position fillPos_ = 0;
    Position dataEnd_ = 0;
    Position writePos_ = 0;
    // There is no EndOfData before this position, so the search for the data end of a
    // recording that grew at its end starts where the last one stopped.
    Position noMarkerBefore_ = 0;
    // The statistics of each listed sensor's slot over the first countedRecords_
    // records of countedChannels_ codes; valid until one of those codes is written.
    std::vector<SlotStatistics> slotStatistics_;
    std::size_t countedRecords_ = 0;
    std::size_t countedChannels_ = 0;
    bool countedValid_ = false;
};

}  // namespace vantor
