#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/Hint.h"
#include "model/Recording.h"

namespace vantor {

class AlarmHooks;
class ArchiveReader;
class ArchiveWriter;

// A recording as a document: the stored recording, what its views show of it, one
// read cursor, and the views themselves.
class Logdata : public Recording {
public:
    static constexpr int kZones = 11;

    Logdata(const Clock& clock, User& user);

    // --- filling ------------------------------------------------------------
    // The recording's part, then the display state's defaults and the cursor at the
    // start.
    void ResetData();
    // The recording's part, then the cursor at the start and the listing's layout.
    void RebuildTimeBase(Time start, int interval, int secondValue);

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
    bool IsShown(const Sensor& sensor) const;
    int ShownCount();
    void ClearShownCounts();

    Position cursorPosition() const { return readCursor_; }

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

    // --- state ----------------------------------------------------------------
    int recordsPerLine = 1;
    int showGrid = 0;
    std::array<int, kZones> zoneShownCount{};
    Time cursorTime = 0;
    int currentZone = 1;
    int lineWidth = 1;
    int firstListedRecord = 0;
    int lastListedRecord = 0;
    int listedRows = 1;
    int firstShownRecord = 0;
    int lastShownRecord = 0;
    int cursorRecord = 1;
    int windowShifted = 0;
    Sensor* scaleSensor = nullptr;
    std::string title;  // the document's title (file name without folder)
    bool modified = false;
    // Where the alarm pass beeps, sends and reports events; null: nowhere.
    AlarmHooks* alarmHooks = nullptr;

private:
    void resetDisplay();
    void chooseLayout();

    std::vector<std::pair<int, Observer>> observers_;
    int nextObserverId_ = 1;
    Position readCursor_ = 0;
};

}  // namespace vantor
