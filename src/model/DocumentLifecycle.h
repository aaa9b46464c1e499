#pragma once

#include <string>

#include "base/Time.h"
#include "model/DocumentEnvironment.h"
#include "sensors/UnitType.h"

namespace vantor {

class Logdata;

// --- a new document that reads a unit ------------------------------------------------

// Before a read: the unit type, an empty recording at now with a 60 s interval. Returns
// the time the read started (to compare with the unit's last record afterwards).
Time PrepareUnitRead(Logdata& doc, UnitType unitType);

// What the read (or the demonstration document in its place) left.
struct ReadOutcome {
    static constexpr int kCancelled = -2;

    int result = 0;              // the read's result: 1 read, 0 nothing read, kCancelled
    bool manual = true;          // the user asked for it (not an automatic reading)
    bool demonstration = false;  // the demonstration document was loaded instead
    Time started = 0;            // when the read started
};

enum class NewDocumentStep {
    Failed,      // the new document is given up (the caller clears the reading flag)
    Shown,       // a demonstration document, ready to show
    AskForName,  // ready; the user is to name the file ("&Save")
    Saved,       // saved by the automatic-reading rules
    NotSaved,    // kept, but the automatic save failed (the user was told why)
};

struct NewDocumentResult {
    NewDocumentStep step = NewDocumentStep::Failed;
    std::string path;  // the file written by an automatic save
};

// The steps of a new document after its read: nothing read, time base and statistics,
// the stale-data warning, the default name and, with automatic reading, the save.
NewDocumentResult FinishNewDocument(Logdata& doc, const ReadOutcome& read,
                                    const DocumentEnvironment& env);

// The file name of the demonstration document of a unit type: "demosen.vtd" (XB),
// "demo-xc.vtd" (XC), "democdu.vtd" (any other).
std::string DemonstrationFileName(UnitType unitType);

// Loads the demonstration document of the unit type from the installation folder;
// "Cannot open file %s" with its path and false when it cannot be opened.
bool LoadDemonstrationDocument(Logdata& doc, UnitType unitType, const DocumentEnvironment& env);

// The default name of the document's file by the "FileName Type" rule.
std::string DefaultDocumentName(const Logdata& doc, const DocumentEnvironment& env);

// The automatic save of a new reading: waits for disk space (running the archive
// command), picks a free " #n" name for date names, exports a .csv copy for message
// service 7, then writes the document. Returns the path written, "" after a failure
// (already told to the user).
std::string SaveAutomaticReading(Logdata& doc, const std::string& name,
                                 const DocumentEnvironment& env);

// --- "&Save" and "Save as / &Export" -----------------------------------------------

enum class SaveCommand { Save, SaveAsExport };

// What a save keeps of the recording.
enum class SaveScope {
    Cancelled,     // nothing: the user said no
    AllRecords,    // the whole recording
    ShownRecords,  // only the records the views show (CutToShownWindow)
};

// The check before saving: when the views show only part of the records the user is
// asked whether only that part is to be saved. "&Save" asks nothing while any
// document records live. Nothing is cut here: SaveChosenFile cuts once the file is
// chosen, so a save given up in its dialog leaves the recording whole.
SaveScope AskSaveScope(Logdata& doc, SaveCommand command, bool anyDocumentLive);

// Moves the codes of records first..last (1-based) to the start of the buffer and ends
// the data after them. The time base and statistics are the caller's to rebuild.
void KeepRecords(Logdata& doc, int first, int last);

// Keeps only the records the views show (not for live recordings); notes inside the
// window are renumbered from 1. The recording's data has changed (DataChanged).
void CutToShownWindow(Logdata& doc, const DocumentEnvironment& env);

// The file types of the save dialog, numbered as its filter list.
enum class SaveFilter { Document = 1, Csv = 2, Text = 3 };

// Before the save dialog: the alarm list is rebuilt; returns the default name.
std::string PrepareSaveOrExport(Logdata& doc, const DocumentEnvironment& env);

// The save dialog's filter text and the filter preselected by the document's file kind.
std::string SaveFilterText(const Logdata& doc, bool exportAllowed);
SaveFilter PreselectedFilter(const Logdata& doc, bool exportAllowed);

// After the save dialog: keeps only the shown records when the scope says so (with
// the alarm list rebuilt for them), writes the chosen file by its filter (the
// document, or a text export with "," or TAB) and sets the document's file kind and
// title. A document file written holds all the recording's data (DataSaved). Returns
// the path written, "" after a failure (told to the user by its cause).
std::string SaveChosenFile(Logdata& doc, const std::string& chosenPath, SaveFilter filter,
                           const DocumentEnvironment& env, SaveScope scope = SaveScope::AllRecords);

// --- closing -----------------------------------------------------------------------------

// True for every document that is not recording live and holds no data that is in no
// file (HasUnsavedData); the others ask about saving first.
bool CanCloseWithoutAsking(const Logdata& doc);

// The clean-up before a document closes: a live recording leaves the live registry,
// its per-channel text folder is removed and it stops. False: the document stays open
// (the user did not confirm stopping the live recording).
bool CloseDocument(Logdata& doc, const DocumentEnvironment& env);

}  // namespace vantor
