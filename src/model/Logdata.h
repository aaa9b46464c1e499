#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/Time.h"
#include "model/AlarmList.h"
#include "model/CNoteList.h"
#include "model/Hint.h"
#include "model/Logger.h"
#include "sensors/ReadingCode.h"

namespace vantor {

class AlarmHooks;
class ArchiveReader;
class ArchiveWriter;
class User;

// One recording: the unit that produced it (whose channels define the record
// layout), the reading codes stored record after record at a fixed interval and
// ended by EndOfData, the time base, one read cursor, the window of records the
// views show, the annotations and the alarms found in the data.
//
// Record r (1-based) was taken at startTime + (r - 1) x interval. A record is
// channelCount() codes, slot 0 first; codes after the last complete record stay in
// the buffer but are not counted.
class Logdata {
public:
    // Positions are indexes into the reading buffer, counted in codes.
    using Position = std::size_t;

    static constexpr std::size_t kInitialCodes = 0x10000;  // 0x20000 bytes
    static constexpr std::size_t kGrowCodes = 0x8000;      // writing at the end
    static constexpr std::size_t kLiveGrowCodes = 0x8000;  // live appending
    static constexpr int kZones = 11;

    Logdata(const Clock& clock, User& user);
    Logdata(const Logdata&) = delete;
    Logdata& operator=(const Logdata&) = delete;

    // --- filling ------------------------------------------------------------
    // Empty recording: cursor at the start with EndOfData there, defaults of the
    // display state, unit reset, start and end time now.
    void ResetData();
    // Sets the time base from the unit's interval and recounts the records.
    void RebuildTimeBase(Time start, int interval, int secondValue);
    // Writes a code at the cursor and moves on (growing the buffer when needed).
    bool AppendCode(ReadingCode code);
    bool InsertLeadingCodes(std::size_t count, ReadingCode code);
    bool AppendTrailingCodes(std::size_t count, ReadingCode code);

    // --- the cursor ---------------------------------------------------------
    void Rewind();
    void SeekLast();
    void SeekRecord(int n);
    int Advance(int k);
    int Retreat(int k);
    void SeekTime(Time t);
    ReadingCode ReadCode();

    // --- reading --------------------------------------------------------------
    // The value of a channel in the record under the cursor.
    int CurrentValue(Sensor& sensor);
    // The smoothed code of a channel over the records before `position`.
    ReadingCode SimulatedCode(Position position, const Sensor& sensor) const;
    Time SpanBetween(int a, int b) const;
    static bool IsValidValue(int v) { return vantor::IsValidValue(v); }
    void ComputeStatistics();
    bool IsShown(const Sensor& sensor) const;
    int ShownCount();
    void ClearShownCounts();
    Sensor* SensorForChannel(int channel);
    const char* TimeFormat() const;

    int channelCount() const;
    Position cursorPosition() const { return readCursor_; }
    Position dataEnd() const { return dataEnd_; }
    // The next code a live recording writes. Any other recording has it kept at
    // dataEnd by RebuildTimeBase, so only an empty recording reads as "nothing
    // written yet".
    Position writePos() const { return writePos_; }
    void setWritePos(Position p) { writePos_ = p; }
    ReadingCode codeAt(Position p) const { return buffer_[p]; }
    // The buffer from record 1 up to and including EndOfData.
    std::span<const ReadingCode> storedCodes() const;
    std::size_t allocatedCodes() const { return buffer_.size(); }
    // Makes room for `codes` more codes after the cursor without changing the
    // recording, so that a caller that knows how much is coming avoids regrowing.
    bool reserveCodes(std::size_t codes);

    // --- alarms ---------------------------------------------------------------
    // The document pass: every channel's alarm state machine fed with the reading
    // under the cursor (or the latest live reading), raises and ends recorded in
    // `alarms`, and the "All signals lost" condition of collection units and live
    // recordings.
    void EvaluateAlarms();
    // Clears the alarm list and every channel's state, then replays every record.
    void RebuildAlarms();

    // --- views ------------------------------------------------------------------
    // The views of the document register here and are told what changed.
    using Observer = std::function<void(const Hint&)>;
    int AddObserver(Observer observer);
    void RemoveObserver(int id);
    void UpdateAllViews(const Hint& hint = {});
    void SetModifiedFlag(bool on = true) { modified = on; }

    // --- the document file ------------------------------------------------------
    void Serialize(ArchiveWriter& archive);
    void Serialize(ArchiveReader& archive);

    const Clock& clock() const { return clock_; }
    User& user() const { return user_; }

    // --- state ----------------------------------------------------------------
    Logger unit;
    int recordsPerLine = 1;
    int showGrid = 0;
    int fileVersion = 0;
    std::array<int, kZones> zoneShownCount{};
    Time startTime = 0;
    Time endTime = 0;
    Time cursorTime = 0;
    int recordCount = 0;
    int currentZone = 1;
    int lineWidth = 1;
    int firstListedRecord = 0;
    int lastListedRecord = 0;
    int listedRows = 1;
    int firstShownRecord = 0;
    int lastShownRecord = 0;
    int cursorRecord = 1;
    std::string fileKind = "vtd";
    CNoteList notes;
    DocAlarmList alarms;
    int windowShifted = 0;
    Sensor* scaleSensor = nullptr;
    Time liveStartTime = 0;
    int clockJump = 0;
    std::string title;  // the document's title (file name without folder)
    bool allSignalsLost = false;
    bool modified = false;
    // Where the alarm pass beeps, sends and reports events; null: nowhere.
    AlarmHooks* alarmHooks = nullptr;

private:
    // Resizes the allocation to `codes`, the new codes being EndOfData; "Insufficient
    // memory" and false when that fails.
    bool growTo(std::size_t codes);
    // At least `codes` codes allocated, growing in steps of kGrowCodes.
    bool makeRoom(std::size_t codes);
    Position findDataEnd();
    void alignToUnitMinutes();
    // Just after the last complete record: where Advance stops.
    Position recordsEnd() const;
    ReadingCode codeOr(Position p, ReadingCode fallback) const;

    std::vector<std::pair<int, Observer>> observers_;
    int nextObserverId_ = 1;
    const Clock& clock_;
    User& user_;
    std::vector<ReadingCode> buffer_;  // its size is the allocation
    Position readCursor_ = 0;
    Position dataEnd_ = 0;
    Position writePos_ = 0;
    static constexpr Position firstRecord_ = 0;
};

}  // namespace vantor
