#include "model/Logdata.h"

#include <utility>

namespace vantor {

Logdata::Logdata(const Clock& clock, User& user) : Recording(clock, user) {
    display.Reset(*this);
}

// --- filling -----------------------------------------------------------------------------

void Logdata::ResetData() {
    Recording::ResetData();
    display.Reset(*this);
}

void Logdata::RebuildTimeBase(Time start, int interval, int secondValue) {
    Recording::RebuildTimeBase(start, interval, secondValue);
    display.PointAt(RecordCursor(*this));
    display.ChooseLayout(*this);
}

// --- the record the views point at -------------------------------------------------------

RecordCursor Logdata::viewCursor() const {
    return RecordCursor(*this, display.cursorRecord, display.cursorTime);
}

void Logdata::pointViewsAt(const RecordCursor& cursor) {
    display.PointAt(cursor);
}

void Logdata::pointViewsAt(int n) {
    RecordCursor cursor(*this);
    cursor.SeekRecord(n);
    display.PointAt(cursor);
}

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
