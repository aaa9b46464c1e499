#include "model/Logdata.h"

#include <algorithm>

namespace vantor {

Logdata::Logdata(const Clock& clock, User& user) : Recording(clock, user) {
    resetDisplay();
}

// --- filling -----------------------------------------------------------------------------

void Logdata::ResetData() {
    Recording::ResetData();
    resetDisplay();
}

void Logdata::RebuildTimeBase(Time start, int interval, int secondValue) {
    Recording::RebuildTimeBase(start, interval, secondValue);
    pointViewsAt(1);
    chooseLayout();
}

// What a new recording shows: zone 1 from its first record, with the scale of the
// zone's first channel.
void Logdata::resetDisplay() {
    currentZone = 1;
    lineWidth = 1;
    showGrid = 0;
    firstListedRecord = 0;
    lastListedRecord = 0;
    listedRows = 1;
    pointViewsAt(1);
    chooseLayout();
    scaleSensor = nullptr;
    for (std::size_t i = 0; i < unit.size(); ++i) {
        if (unit.at(i).zone == 1) {
            scaleSensor = &unit.at(i);
            break;
        }
    }
}

// Long recordings of one shown channel are listed four records a line.
void Logdata::chooseLayout() {
    ClearShownCounts();
    recordsPerLine = 1;
    if (recordCount > 2000 && ShownCount() == 1) recordsPerLine = 4;
    ClearShownCounts();
}

// --- the record the views point at -------------------------------------------------------

RecordCursor Logdata::viewCursor() const {
    return RecordCursor(*this, cursorRecord, cursorTime);
}

void Logdata::pointViewsAt(const RecordCursor& cursor) {
    cursorRecord = cursor.record();
    cursorTime = cursor.time();
}

void Logdata::pointViewsAt(int n) {
    RecordCursor cursor(*this);
    cursor.SeekRecord(n);
    pointViewsAt(cursor);
}

// --- zones ---------------------------------------------------------------------------------

bool Logdata::IsShown(const Sensor& sensor) const {
    return sensor.zone == currentZone;
}

int Logdata::ShownCount() {
    const auto count = [this] {
        int shown = 0;
        for (std::size_t i = 0; i < unit.size(); ++i) {
            if (IsShown(unit.at(i))) ++shown;
        }
        return shown;
    };
    if (currentZone < 0 || currentZone >= kZones) return count();
    int& cached = zoneShownCount[static_cast<std::size_t>(currentZone)];
    if (cached < 0) cached = count();
    return cached;
}

void Logdata::ClearShownCounts() { zoneShownCount.fill(-1); }

// --- views -------------------------------------------------------------------------------

int Logdata::AddObserver(Observer observer) {
    const int id = nextObserverId_++;
    observers_.emplace_back(id, std::move(observer));
    return id;
}

void Logdata::RemoveObserver(int id) {
    std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

// A view may close (and unregister) while it is told: walk a copy.
void Logdata::UpdateAllViews(const Hint& hint) {
    const auto observers = observers_;
    for (const auto& [id, observer] : observers) observer(hint);
}

}  // namespace vantor
