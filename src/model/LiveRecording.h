#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/Time.h"
#include "model/DocumentEnvironment.h"

namespace vantor {

class Logdata;

// The PC clock went back by more than this many seconds: the record is a gap.
inline constexpr int kClockJumpGap = -60;

// The recording's title without its folder and extension ("Freezer" of
// "Freezer.vtd"); "" when nothing usable as a file name is left ("." and "..").
std::string LiveTitleStem(const Logdata& doc);

// The folder of the per-channel text files of a live recording whose file kind is
// "csv" or "txt": "<data>/temp/<title without extension>"; "" when the title names
// no folder.
std::string LiveTextFolder(const Logdata& doc, const DocumentEnvironment& env);

// What starting a live recording needs of the windows.
struct LiveStartHooks {
    // The collection-unit set-up sheet titled "Start Live PC" (asking again on
    // Cancel): the start time chosen, or nothing when the user gave up.
    std::function<std::optional<Time>(Logdata&)> chooseStart;
    // Opens the live collection window; false when it cannot be opened.
    std::function<bool(Logdata&)> openLiveWindow;
};

// A new live PC recording in an empty document, up to the point where it collects:
// the unit is the collection unit last contacted, the start chosen by the user, the
// buffer empty. False (and not live) when the user gave up or the window failed; the
// caller then names and saves the file ("Save as / &Export").
bool StartLiveRecording(Logdata& doc, const LiveStartHooks& hooks, const DocumentEnvironment& env);

// Goes on recording a document resumed after an abnormal end.
bool RestartLiveRecording(Logdata& doc, const std::function<bool(Logdata&)>& openLiveWindow);

enum class LiveAppend {
    Skipped,     // another append was running (or the unit has no channels)
    Appended,    // recorded, nothing saved
    Saved,       // recorded and saved
    SaveFailed,  // recorded, the save failed (the user was told)
    DiskFull,    // recorded, then the first half discarded for lack of disk space
};

// Appends the record of one interval from every channel's latest code; with `save`,
// also writes the per-channel text files and saves the recording under its title
// in the data directory. A second call while one runs returns at once.
LiveAppend AppendLiveRecord(Logdata& doc, bool save, const DocumentEnvironment& env);

struct GapFill {
    int missed = 0;    // whole intervals between the end of the recording and now
    int appended = 0;  // records appended before the end (or the cancel)
};

// The intervals a live recording missed while the program was not running, each
// appended unsaved as a gap: the first with the channels' latest codes, every later
// one with code 5. `cancelled` is asked before each interval; `progress` is told the
// number of intervals left every 10 intervals.
GapFill FillLiveGap(Logdata& doc, const DocumentEnvironment& env,
                    const std::function<bool()>& cancelled,
                    const std::function<void(int remaining)>& progress);

// Start-up's resumption of one registered live title: opens "<data>/<name>.vtd",
// gives it the stored title and fills the gap. False when the file cannot be opened
// (nothing is told: the title is just not resumed). The caller restarts recording.
bool ResumeLiveDocument(Logdata& doc, const std::string& storedTitle, const DocumentEnvironment& env,
                        const std::function<bool()>& cancelled,
                        const std::function<void(int remaining)>& progress);

}  // namespace vantor
