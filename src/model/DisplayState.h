#pragma once

#include <array>
#include <vector>

#include "base/Time.h"

namespace vantor {

class Logger;
class Recording;
class RecordCursor;
class Sensor;

// What the views of a recording show of it: the zone, the window of records the graph
// shows and the records the listing lists, the record they point at, the listing's
// layout and the graph's grid, line width and scale channel. Records per line, grid
// and line width are saved with the recording; the rest lives as long as its views.
struct DisplayState {
    static constexpr int kZones = 11;

    // Whether the channel is in the current zone.
    bool IsShown(const Sensor& sensor) const;
    // The unit's channels in the current zone, in the unit's order.
    std::vector<Sensor*> ShownChannels(Logger& unit) const;
    std::vector<const Sensor*> ShownChannels(const Logger& unit) const;
    // The unit's channels in the current zone, counted once per zone until cleared.
    int ShownCount(const Logger& unit);
    void ClearShownCounts();

    // A new recording's: zone 1 from record 1, with the scale of zone 1's first
    // channel, the listing's layout chosen for it.
    void Reset(Recording& recording);
    // One record a line, or four for a recording of more than 2000 records with one
    // channel shown; every zone counted again.
    void ChooseLayout(const Recording& recording);
    // The views point at the cursor's record, with its time.
    void PointAt(const RecordCursor& cursor);
    // The shown window and the listed records, which zooming and moving go by.
    std::array<int, 4> ShownRecords() const {
        return {firstShownRecord, lastShownRecord, firstListedRecord, lastListedRecord};
    }

    int recordsPerLine = 1;  // of the listing: 1, 2, 4, 5, 8, 10 or 12
    int showGrid = 0;
    int lineWidth = 1;  // of the graph's lines, 1..5
    int currentZone = 1;
    std::array<int, kZones> zoneShownCount{};  // -1: to be counted again
    int firstListedRecord = 0;
    int lastListedRecord = 0;
    int listedRows = 1;
    int firstShownRecord = 0;
    int lastShownRecord = 0;
    int cursorRecord = 1;           // the record the views point at
    Time cursorTime = 0;            // its time: a time sought need not be the record's own
    int windowShifted = 0;          // the shown window last moved to follow the listing
    Sensor* scaleSensor = nullptr;  // whose scale the graph's axis shows
};

}  // namespace vantor
