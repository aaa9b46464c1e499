#pragma once

#include <string>
#include <utility>

#include "base/Notifier.h"
#include "model/DisplayState.h"
#include "model/DocumentChange.h"
#include "model/Hint.h"
#include "model/RecordCursor.h"
#include "model/Recording.h"

namespace vantor {

class AlarmHooks;
class ArchiveReader;
class ArchiveWriter;

// A recording as a document: the stored recording, what its views show of it (with
// the record they point at), and the views themselves.
class Logdata : public Recording {
public:
    Logdata(const Clock& clock, User& user);

    // --- filling ------------------------------------------------------------
    // The recording's part, then the display state's defaults.
    void ResetData() override;
    // The recording's part, then the views on record 1 and the listing's layout.
    void RebuildTimeBase(Time start, int interval, int secondValue) override;

    // --- the record the views point at ----------------------------------------
    // A cursor of its own on that record, with its time.
    RecordCursor viewCursor() const;
    // The views point at the cursor's record, with its time.
    void pointViewsAt(const RecordCursor& cursor);
    // ... at record n as RecordCursor::SeekRecord finds it.
    void pointViewsAt(int n);

    // --- alarms ---------------------------------------------------------------
    // The document pass: every channel's alarm state machine fed with the reading of
    // the record the views point at (or the latest live reading), raises and ends
    // recorded in `alarms`, and the "All signals lost" condition of collection units
    // and live recordings.
    void EvaluateAlarms();
    // Clears the alarm list and every channel's state, then replays every record.
    void RebuildAlarms();

    // --- views ------------------------------------------------------------------
    // The views of the document register here and are told what changed. A view may
    // leave (or close others) while it is told: one that left is not told any more.
    using Observer = Notifier<Hint>::Observer;
    int AddObserver(Observer observer) { return views_.add(std::move(observer)); }
    void RemoveObserver(int id) { views_.remove(id); }
    void UpdateAllViews(const Hint& hint = {}) { views_.notify(hint); }

    // --- what the window's commands read ------------------------------------------
    // Observers told when the modified flag changes, and when a view moved the shown
    // window or the listed records without a hint (laying itself out afresh).
    using ChangeObserver = Notifier<DocumentChange>::Observer;
    int AddChangeObserver(ChangeObserver observer) { return changes_.add(std::move(observer)); }
    void RemoveChangeObserver(int id) { changes_.remove(id); }
    bool IsModified() const { return modified_; }
    // Tells the change observers when the flag changes.
    void SetModifiedFlag(bool on = true);
    // A view moved the shown window or the listed records of its own accord.
    void ShownRecordsMoved() { changes_.notify(DocumentChange::ShownRecords); }

    // Whether the recording holds data that is in no file: read from a unit, imported,
    // merged, averaged, cut or annotated since it was last opened or saved. How it is
    // viewed (zoom, scroll, zone, line width) only marks the document modified.
    bool HasUnsavedData() const { return unsavedData_; }
    // The recording's data changed: it is unsaved, and the document modified.
    void DataChanged();
    // The recording was written to its document file: nothing of it is unsaved.
    void DataSaved();

    // --- the document file ------------------------------------------------------
    void Serialize(ArchiveWriter& archive) const;
    void Serialize(ArchiveReader& archive);

    // --- state ----------------------------------------------------------------
    DisplayState display;
    std::string title;  // the document's title (file name without folder)
    // Where the alarm pass beeps, sends and reports events; null: nowhere.
    AlarmHooks* alarmHooks = nullptr;

private:
    Notifier<Hint> views_;
    Notifier<DocumentChange> changes_;
    bool modified_ = false;
    bool unsavedData_ = false;
};

}  // namespace vantor
