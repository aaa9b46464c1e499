/*
 * Brings the display state in line after each filling step of the Recording base, and keeps the
 * modified and unsaved-data flags, telling change observers only when a flag actually flips.
 */
#include "model/Logdata.h"

namespace vantor {

Logdata::Logdata(const Clock& clock, User& user) : Recording(clock, user) {
    display.Reset(*this);
}

// --- filling -----------------------------------------------------------------------------

void Logdata::ResetData() {
    Recording::ResetData();
    // The base resets first, so the display defaults are taken from the emptied recording.
    display.Reset(*this);
}

void Logdata::RebuildTimeBase(Time start, int interval, int secondValue) {
    Recording::RebuildTimeBase(start, interval, secondValue);
    // The cursor is built after the base rebuild, so it reads the new time base.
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

// --- what the window's commands read ----------------------------------------------------

void Logdata::SetModifiedFlag(bool on) {
    // Setting the flag to its current value tells no observer.
    if (modified_ == on) return;
    modified_ = on;
    changes_.notify(DocumentChange::Modified);
}

void Logdata::DataChanged() {
    // Observers hear Modified before UnsavedData.
    SetModifiedFlag();
    if (unsavedData_) return;
    unsavedData_ = true;
    changes_.notify(DocumentChange::UnsavedData);
}

void Logdata::DataSaved() {
    // Clears the modified flag even when no data was unsaved.
    SetModifiedFlag(false);
    if (!unsavedData_) return;
    unsavedData_ = false;
    changes_.notify(DocumentChange::UnsavedData);
}

}  // namespace vantor
