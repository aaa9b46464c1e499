/*
 * The commands that change what a recording's views show: they rewrite the document's DisplayState
 * (shown window, listed records, cursor, zone, listing layout, grid, line width), or the unit's
 * simulation mode and channel selection, then tell the views through UpdateAllViews with a hint or
 * a plain redraw. Window commands work on record numbers counted from 1 up to recordCount, with
 * widths taken as last minus first. The channel helpers walk the unit's list cyclically by index
 * and pick the channels the current zone shows. The Can... functions read the same state to enable
 * the commands.
 */
#include "model/DocumentCommands.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/Hint.h"
#include "model/Logdata.h"
#include "sensors/Sensor.h"
#include "shell/Settings.h"

namespace vantor {

namespace {

// Seconds in one day, the span a whole-day defined zoom covers.
constexpr Time kOneDay = 86400;

// Width of the shown window (last - first) and of the listing (last - first).
int shownWidth(const Logdata& doc) {
    return doc.display.lastShownRecord - doc.display.firstShownRecord;
}
int listedWidth(const Logdata& doc) {
    return doc.display.lastListedRecord - doc.display.firstListedRecord;
}

// Refusals reach the user only through the document user's message.
void tell(const Logdata& doc, const std::string& text) {
    doc.user().message(text);
}

// The window moved: the graph redraws, and the listing is brought inside it.
void windowChanged(Logdata& doc) {
    doc.UpdateAllViews(Hint{HintKind::ShownWindow, doc.display.cursorRecord, 0});
    doc.UpdateAllViews(Hint{HintKind::BringRecord, doc.display.firstListedRecord, 1});
}

// A recording that is not growing never shows a window past its last record: the
// window keeps its width and moves back to end there, not before record 1.
void holdWindowToData(Logdata& doc) {
    // Example: 100 records and window 90..120 becomes 70..100; a window 1..150 becomes 1..100, so
    // only the clamp at record 1 narrows it.
    if (doc.unit.live != 0 || doc.display.lastShownRecord <= doc.recordCount) return;
    doc.display.firstShownRecord -= doc.display.lastShownRecord - doc.recordCount;
    doc.display.lastShownRecord = doc.recordCount;
    doc.display.firstShownRecord = std::max(doc.display.firstShownRecord, 1);
}

// An unknown or null sensor gives index 0, so the search starts at the list's start.
std::size_t indexOf(const Logdata& doc, const Sensor* sensor) {
    for (std::size_t i = 0; i < doc.unit.size(); ++i) {
        if (&doc.unit.at(i) == sensor) return i;
    }
    return 0;
}

// Walks the unit's list cyclically from `start`, `step` places at a time (1 or n - 1),
// and returns the first shown channel met within one round.
Sensor* shownFrom(Logdata& doc, std::size_t start, std::size_t step) {
    const std::size_t n = doc.unit.size();
    for (std::size_t k = 0; k < n; ++k) {
        // A step of n - 1 walks backwards modulo n: with n = 5 and start 3 it visits 3, 2, 1, 0,
        // 4.
        Sensor& sensor = doc.unit.at((start + k * step) % n);
        if (doc.display.IsShown(sensor)) return &sensor;
    }
    return nullptr;
}

// A records-per-line value is accepted only if it is one of the menu's choices.
bool validRecordsPerLine(int n) {
    return std::find(std::begin(kRecordsPerLineChoices), std::end(kRecordsPerLineChoices), n) !=
           std::end(kRecordsPerLineChoices);
}

}  // namespace

// --- the channels of the current zone ---------------------------------------------------

Sensor* FirstShownChannel(Logdata& doc, const Sensor* from) {
    if (doc.unit.empty()) return nullptr;
    return shownFrom(doc, indexOf(doc, from), 1);
}

Sensor* NextShownChannel(Logdata& doc, const Sensor* from) {
    if (doc.unit.empty()) return nullptr;
    // Starting one past `from` visits `from` last, so a channel that is the only one shown returns
    // itself.
    return shownFrom(doc, indexOf(doc, from) + 1, 1);
}

Sensor* PreviousShownChannel(Logdata& doc, const Sensor* from) {
    const std::size_t n = doc.unit.size();
    if (n == 0) return nullptr;
    // Starting at index + n - 1, which is one before `from` modulo n, and stepping backwards
    // leaves `from` as the last one visited.
    return shownFrom(doc, indexOf(doc, from) + n - 1, n - 1);
}

std::vector<Sensor*> ShownChannelsFrom(Logdata& doc, const Sensor* first) {
    std::vector<Sensor*> shown;
    Sensor* start = FirstShownChannel(doc, first);
    if (start == nullptr) return shown;
    const std::size_t n = doc.unit.size();
    const std::size_t from = indexOf(doc, start);
    for (std::size_t k = 0; k < n; ++k) {
        Sensor& sensor = doc.unit.at((from + k) % n);
        if (doc.display.IsShown(sensor)) shown.push_back(&sensor);
    }
    return shown;
}

void ChooseScaleSensor(Logdata& doc) {
    // The current scale channel stays if it is still shown; otherwise the next shown one is taken,
    // or null when the zone shows none.
    doc.display.scaleSensor = FirstShownChannel(doc, doc.display.scaleSensor);
}

// --- zooming and moving -------------------------------------------------------------------

bool ZoomIn(Logdata& doc) {
    // The new window is half as wide and starts a quarter of the old width before the listing.
    // Example: w = 100 and listing 200..210 give 175..225.
    const int w = shownWidth(doc);
    const int l = listedWidth(doc);
    if (2 * l >= w) {
        tell(doc, loadString(str::CannotExpandGraph));
        return false;
    }
    int first = std::max(doc.display.firstListedRecord - w / 4, 1);
    int last = first + w / 2;
    // A listing that would fill half the new window gets a window twice its size,
    // centred on the same records.
    if (2 * l >= w / 2) {
        // Example: w = 100 with listing 200..230 (l = 30) gives middle 200 and window 170..230.
        // Near the end the window ends at the last record and is 2l wide.
        const int middle = (first + last) / 2;
        first = middle - l;
        last = middle + l;
        if (doc.recordCount < middle + l) {
            last = doc.recordCount;
            first = doc.recordCount - 2 * l;
        }
        first = std::max(first, 1);
    }
    doc.display.firstShownRecord = first;
    doc.display.lastShownRecord = last;
    holdWindowToData(doc);
    doc.SetModifiedFlag();
    windowChanged(doc);
    return true;
}

bool ZoomOut(Logdata& doc) {
    // Nothing to do when records 1..recordCount are already all shown.
    if (doc.display.firstShownRecord <= 1 && doc.display.lastShownRecord >= doc.recordCount) {
        tell(doc, loadString(str::CannotZoomAnyMore));
        return false;
    }
    const int w = shownWidth(doc);
    // The window doubles round the cursor. Example: cursor 500 and w = 100 give 400..600, capped
    // at recordCount.
    doc.display.firstShownRecord = std::max(doc.display.cursorRecord - w, 1);
    doc.display.lastShownRecord = std::min(doc.display.firstShownRecord + 2 * w, doc.recordCount);
    windowChanged(doc);
    return true;
}

bool ShowAllData(Logdata& doc) {
    doc.display.firstShownRecord = 1;
    doc.display.lastShownRecord = doc.recordCount;
    windowChanged(doc);
    return true;
}

// The listing goes back to record 1 (hint 8 with flag 0 rides on the one update); the
// window follows only when it does not start there already.
bool GoToBeginning(Logdata& doc) {
    // The number of records shown, kept when the window jumps to record 1.
    const int size = shownWidth(doc) + 1;
    doc.pointViewsAt(1);
    if (doc.display.firstShownRecord != 1) {
        doc.display.firstShownRecord = 1;
        doc.display.lastShownRecord = size;
    }
    doc.UpdateAllViews(Hint{HintKind::BringRecord, 1, 0});
    return true;
}

// The listing's last page ends at the last record; the window follows only when it
// ends before it.
bool GoToEnd(Logdata& doc) {
    const int size = shownWidth(doc) + 1;
    doc.display.firstListedRecord =
        std::max(doc.recordCount + doc.display.recordsPerLine - listedWidth(doc) + 1, 1);
    doc.pointViewsAt(doc.display.firstListedRecord);
    if (doc.display.lastShownRecord < doc.recordCount) {
        // Example: 1000 records and a 100-record window give 901..1000.
        doc.display.firstShownRecord = std::max(doc.recordCount - size + 1, 1);
        doc.display.lastShownRecord = doc.recordCount;
    }
    doc.UpdateAllViews(Hint{HintKind::BringRecord, doc.display.firstListedRecord, 1});
    return true;
}

bool CanDefineZoom(const Logdata& doc) {
    // The same test that CanZoomIn uses, except that this one tells the user when it refuses.
    if (2 * listedWidth(doc) < shownWidth(doc)) return true;
    tell(doc, loadString(str::CannotExpandGraph));
    return false;
}

bool DefinedZoom(Logdata& doc, Time start, Time end, bool wholeDay) {
    if (wholeDay) {
        // With a whole day, the end is capped at data end and the start raised to data start, so
        // only a start past data end is refused; the end check is skipped.
        end = std::min(start + kOneDay, doc.endTime);
        start = std::max(start, doc.startTime);
    }
    if (start < doc.startTime || start > doc.endTime) {
        tell(doc, loadString(str::StartTimeOutsideData));
        return false;
    }
    if (!wholeDay && (end < doc.startTime || end > doc.endTime)) {
        tell(doc, loadString(str::EndTimeOutsideData));
        return false;
    }
    // An end entered before the start still means the span between the two times.
    if (end < start) std::swap(start, end);
    // The end is sought first so that the cursor is left on the start record, which the views then
    // point at.
    RecordCursor cursor(doc);
    cursor.SeekTime(end);
    doc.display.lastShownRecord = cursor.record();
    cursor.SeekTime(start);
    doc.display.firstShownRecord = cursor.record();
    doc.pointViewsAt(cursor);
    doc.SetModifiedFlag();
    windowChanged(doc);
    return true;
}

void MoveToTime(Logdata& doc, Time t) {
    RecordCursor at(doc);
    at.SeekTime(t);
    const int l = listedWidth(doc);
    // Steps back one record at a time until a whole listing fits before the last record. Example:
    // 100 records, l = 9, a seek landing on 95 ends on 91; it also stops when Retreat cannot move.
    while (at.record() + l > doc.recordCount && at.Retreat(1) > 0) {
    }
    doc.pointViewsAt(at);
    const int cursor = at.record();
    // The window is recentred, keeping its size, only when the cursor falls outside it. Example:
    // size 101 and cursor 500 give 450..550.
    if (cursor < doc.display.firstShownRecord || cursor > doc.display.lastShownRecord) {
        const int size = shownWidth(doc) + 1;
        doc.display.firstShownRecord = std::max(cursor - size / 2, 1);
        doc.display.lastShownRecord = doc.display.firstShownRecord + size - 1;
    }
    doc.UpdateAllViews(Hint{HintKind::BringRecord, cursor, 0});
}

void KeepListingInWindow(Logdata& doc) {
    // While windowShifted is nonzero the window is left alone; each call sets it to 1 only when it
    // actually moved the window.
    if (doc.display.windowShifted != 0) return;
    const int w = shownWidth(doc);
    // A window of one to three records would otherwise step by nothing or backwards.
    const int step = std::max(w / 2 - 1, 1);
    int first = doc.display.firstShownRecord;
    int last = doc.display.lastShownRecord;
    // The window moves back when the listing starts more than one record before it, and forward
    // when the listing ends more than one record past it.
    if (doc.display.firstListedRecord + 1 < first) {
        first -= step;
        last -= step;
    } else if (last < doc.display.lastListedRecord - 1) {
        first += step;
        last += step;
    }
    // At record 1 the window keeps its width; at the end it is held only when the recording is not
    // live.
    if (first < 1) {
        last += 1 - first;
        first = 1;
    }
    if (last > doc.recordCount && doc.unit.live == 0) {
        first = std::max(first - (last - doc.recordCount), 1);
        last = doc.recordCount;
    }
    const bool changed =
        first != doc.display.firstShownRecord || last != doc.display.lastShownRecord;
    doc.display.firstShownRecord = first;
    doc.display.lastShownRecord = last;
    doc.display.windowShifted = changed ? 1 : 0;
}

// --- zones and channels -------------------------------------------------------------------

bool ChangeZone(Logdata& doc) {
    // Without a channel in any zone there is no zone to go to.
    if (ZonesWithChannels(doc) == 0) return false;
    // Zones run 0..10; zone 10, or a negative zone, wraps to 0. At most kZones tries, stopping at
    // the first zone that shows a channel, so a zone with channels is found when any exists.
    for (int tries = 0; tries < DisplayState::kZones; ++tries) {
        doc.display.currentZone =
            doc.display.currentZone >= DisplayState::kZones - 1 || doc.display.currentZone < 0
                ? 0
                : doc.display.currentZone + 1;
        if (doc.display.ShownCount(doc.unit) > 0) break;
    }
    ChooseScaleSensor(doc);
    doc.UpdateAllViews();
    return true;
}

void ChannelsSelected(Logdata& doc) {
    // Counts are cleared first because zone assignments may have changed, so every cached per-zone
    // count would be stale.
    doc.display.ClearShownCounts();
    ChooseScaleSensor(doc);
    doc.UpdateAllViews();
}

void TakeOverChannelSelection(Logdata& doc, const std::vector<Sensor>& copies) {
    // Only as many channels as there are copies are changed; any other channels keep their
    // settings.
    const std::size_t n = std::min(copies.size(), doc.unit.size());
    for (std::size_t i = 0; i < n; ++i) {
        Sensor& sensor = doc.unit.at(i);
        sensor.zone = copies[i].zone;
        sensor.alarmDelay = copies[i].alarmDelay;
        sensor.colour = copies[i].colour;
    }
    ChannelsSelected(doc);
}

// --- display settings ----------------------------------------------------------------------

void SetRecordsPerLine(Logdata& doc, int n) {
    if (!validRecordsPerLine(n)) return;
    const int cursor = doc.display.cursorRecord;
    doc.display.recordsPerLine = n;
    doc.UpdateAllViews(Hint{HintKind::ListingLayout, 0, 0});
    doc.pointViewsAt(cursor);
    doc.UpdateAllViews(Hint{HintKind::ListingRecord, cursor / n, 0});
    doc.SetModifiedFlag();
}

void SetLineWidth(Logdata& doc, int width) {
    // Widths outside 1..5 are ignored, matching the range DisplayState keeps.
    if (width < 1 || width > 5) return;
    doc.display.lineWidth = width;
    doc.UpdateAllViews();
    doc.SetModifiedFlag();
}

void ToggleGrid(Logdata& doc, bool anyDocumentLive) {
    // Any nonzero value counts as on, so the toggle always leaves 0 or 1.
    doc.display.showGrid = doc.display.showGrid != 0 ? 0 : 1;
    // While recording live the grid toggle also starts a fresh reception count.
    if (anyDocumentLive) {
        for (std::size_t i = 0; i < doc.unit.size(); ++i) doc.unit.at(i).ClearReceptionCounters();
    }
    doc.UpdateAllViews(Hint{HintKind::Grid, 1, 0});
}

void RequestScalingDialog(Logdata& doc) {
    doc.UpdateAllViews(Hint{HintKind::ScalingDialog, 0, 0});
}

void ToggleRecordNumbers(Logdata& doc, Settings& settings) {
    settings.recordNumbersWanted = settings.recordNumbersWanted != 0 ? 0 : 1;
    doc.UpdateAllViews(Hint{HintKind::ListingLayout, 0, 0});
}

void SetSimulationMode(Logdata& doc, int mode) {
    // Only modes 0..2 are accepted; anything else is ignored.
    if (mode < 0 || mode > 2) return;
    doc.unit.simulationMode = mode;
    doc.UpdateAllViews();
}

std::string StepSimulationMode(Logdata& doc) {
    static constexpr std::array<int, 3> kStatusText = {
        str::ShowOriginalValues, str::ShowSimulationOnly, str::ShowSimAndOriginal};
    const int mode = doc.unit.simulationMode;
    // Any mode outside 0..1 steps to 0; the status text is picked by the new mode.
    const int next = mode >= 0 && mode < 2 ? mode + 1 : 0;
    SetSimulationMode(doc, next);
    return loadString(kStatusText[static_cast<std::size_t>(next)]);
}

// --- enabling ----------------------------------------------------------------------------------

bool CanZoomIn(const Logdata& doc) {
    return 2 * listedWidth(doc) < shownWidth(doc);
}

bool CanZoomOut(const Logdata& doc) {
    // False only when the window's record count equals the recording's.
    return doc.recordCount != shownWidth(doc) + 1;
}

bool CanShowAllData(const Logdata& doc) {
    // True while the window is narrower than the whole recording.
    return shownWidth(doc) < doc.recordCount - 1;
}

bool CanGoToBeginning(const Logdata& doc) {
    return doc.display.firstListedRecord > 1;
}

bool CanGoToEnd(const Logdata& doc) {
    return doc.display.lastListedRecord < doc.recordCount;
}

int ZonesWithChannels(const Logdata& doc) {
    std::array<bool, DisplayState::kZones> used{};
    for (std::size_t i = 0; i < doc.unit.size(); ++i) {
        const int zone = doc.unit.at(i).zone;
        // Zones outside 0..10 are not counted.
        if (zone >= 0 && zone < DisplayState::kZones) used[static_cast<std::size_t>(zone)] = true;
    }
    return static_cast<int>(std::count(used.begin(), used.end(), true));
}

bool CanChangeZone(Logdata& doc) {
    // Also enabled when the current zone shows nothing, so the user can leave an empty zone.
    return ZonesWithChannels(doc) > 1 || doc.display.ShownCount(doc.unit) == 0;
}

bool CanSetRecordsPerLine(Logdata& doc, int n) {
    struct Rule {
        int perLine;
        int minRecords;
        int maxShown;
        bool exactlyOne;
    };
    // Each layout needs at least minRecords records and at most maxShown shown channels; 10 and 12
    // per line need exactly one. Example: 4 per line with 150 records and 3 channels shown is
    // allowed.
    static constexpr std::array<Rule, 7> kRules = {{
        {1, 0, 0, false},
        {2, 21, 8, false},
        {4, 101, 4, false},
        {5, 101, 3, false},
        {8, 161, 1, false},
        {10, 201, 1, true},
        {12, 241, 1, true},
    }};
    for (const Rule& rule : kRules) {
        if (rule.perLine != n) continue;
        if (n == 1) return true;
        if (doc.recordCount < rule.minRecords) return false;
        const int shown = doc.display.ShownCount(doc.unit);
        return rule.exactlyOne ? shown == 1 : shown <= rule.maxShown;
    }
    // A value not in the table is never allowed.
    return false;
}

}  // namespace vantor
