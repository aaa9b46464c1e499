/*
 * Decides which of a unit's channels are shown: those in the current zone. It counts them with a
 * per-zone cache, and resets the display for a recording. A reset sets zone 1, points the cursor
 * at a cursor made from the recording, picks the layout and picks the scale channel.
 */
#include "model/DisplayState.h"

#include "model/Logger.h"
#include "model/RecordCursor.h"
#include "model/Recording.h"
#include "sensors/Sensor.h"

namespace vantor {

bool DisplayState::IsShown(const Sensor& sensor) const {
    return sensor.zone == currentZone;
}

namespace {

// The shown channels with the unit's constness.
template <typename Unit>
auto shownOf(const DisplayState& display, Unit& unit) {
    std::vector<decltype(&unit.at(0))> shown;
    for (std::size_t i = 0; i < unit.size(); ++i) {
        if (display.IsShown(unit.at(i))) shown.push_back(&unit.at(i));
    }
    return shown;
}

}  // namespace

std::vector<Sensor*> DisplayState::ShownChannels(Logger& unit) const {
    return shownOf(*this, unit);
}

std::vector<const Sensor*> DisplayState::ShownChannels(const Logger& unit) const {
    return shownOf(*this, unit);
}

int DisplayState::ShownCount(const Logger& unit) {
    const auto count = [&] {
        int shown = 0;
        for (std::size_t i = 0; i < unit.size(); ++i) {
            if (IsShown(unit.at(i))) ++shown;
        }
        return shown;
    };
    // A zone outside the cache's range is counted on each call and never cached.
    if (currentZone < 0 || currentZone >= kZones) return count();
    int& cached = zoneShownCount[static_cast<std::size_t>(currentZone)];
    // -1 marks a zone not yet counted; a cached count stays until ClearShownCounts is called.
    if (cached < 0) cached = count();
    return cached;
}

void DisplayState::ClearShownCounts() {
    zoneShownCount.fill(-1);
}

void DisplayState::Reset(Recording& recording) {
    currentZone = 1;
    lineWidth = 1;
    showGrid = 0;
    firstListedRecord = 0;
    lastListedRecord = 0;
    listedRows = 1;
    PointAt(RecordCursor(recording));
    ChooseLayout(recording);
    scaleSensor = nullptr;
    for (std::size_t i = 0; i < recording.unit.size(); ++i) {
        // The scale channel is the first channel in zone 1, the zone just set; it stays null when
        // there is none.
        if (recording.unit.at(i).zone == 1) {
            scaleSensor = &recording.unit.at(i);
            break;
        }
    }
}

void DisplayState::ChooseLayout(const Recording& recording) {
    // Clearing first makes ShownCount count this recording's unit rather than return an earlier
    // count.
    ClearShownCounts();
    recordsPerLine = 1;
    // For example, 2500 records with one shown channel give 4 records per line, while exactly 2000
    // records give 1.
    if (recording.recordCount > 2000 && ShownCount(recording.unit) == 1) recordsPerLine = 4;
    ClearShownCounts();
}

void DisplayState::PointAt(const RecordCursor& cursor) {
    cursorRecord = cursor.record();
    cursorTime = cursor.time();
}

}  // namespace vantor
