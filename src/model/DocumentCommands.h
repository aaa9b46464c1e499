#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Time.h"

namespace vantor {

class Logdata;
class Sensor;
struct Settings;

// The commands that change what a recording's views show: zooming, moving, zones,
// records per line, graph line width, grid, simulation, record numbers. Each one
// changes the document and tells its views through Logdata::UpdateAllViews; a
// refusal is told to the document's user and changes nothing.

// --- the channels of the current zone, in the unit's list order, cyclically ------------
// The first shown channel from `from` on (from included; null: from the list's start),
// wrapping; null when the zone shows none.
Sensor* FirstShownChannel(Logdata& doc, const Sensor* from = nullptr);
// The shown channel after / before `from`, wrapping; null when the zone shows none.
Sensor* NextShownChannel(Logdata& doc, const Sensor* from);
Sensor* PreviousShownChannel(Logdata& doc, const Sensor* from);
// The shown channels, starting at `first` (or the zone's first) and wrapping once round.
std::vector<Sensor*> ShownChannelsFrom(Logdata& doc, const Sensor* first);
// Picks `scaleSensor` again: the first shown channel from the current one on.
void ChooseScaleSensor(Logdata& doc);

// --- commands -----------------------------------------------------------------------
// Each returns true when it changed something.
bool ZoomIn(Logdata& doc);
bool ZoomOut(Logdata& doc);
bool ShowAllData(Logdata& doc);
bool GoToBeginning(Logdata& doc);
bool GoToEnd(Logdata& doc);
// "&Defined Zoom" once its times are known. `end` is ignored with `wholeDay` (the end
// is start + 86400 s, held to the recording). Refusals: "Cannot expand the graph any
// more.", "Start time must be later than data start time", "End time must be less than
// data end time".
bool CanDefineZoom(
    const Logdata& doc);  // false (after telling the user) when the listing fills half the window
bool DefinedZoom(Logdata& doc, Time start, Time end, bool wholeDay);
// Moving to a time (from the summary and the alarm list).
void MoveToTime(Logdata& doc, Time t);
// Keeps the shown window round the listing after the listing moved.
void KeepListingInWindow(Logdata& doc);
bool ChangeZone(Logdata& doc);
void SetRecordsPerLine(Logdata& doc, int n);
void SetLineWidth(Logdata& doc, int width);
// Toggles the grid. `anyDocumentLive` is for the channels' reception counters, which a
// live run clears here once the channels keep them.
void ToggleGrid(Logdata& doc, bool anyDocumentLive);
void RequestScalingDialog(Logdata& doc);
// Toggles "Record Numbers Wanted" (a program-wide setting) and re-lays out the listing.
void ToggleRecordNumbers(Logdata& doc, Settings& settings);
void SetSimulationMode(Logdata& doc, int mode);
// The tool bar's "Simulation": 0 -> 1 -> 2 -> 0; returns the status-bar text of the new mode.
std::string StepSimulationMode(Logdata& doc);
// After the channel selection dialog changed zones, delays and colours.
void ChannelsSelected(Logdata& doc);
// The channel selection dialog's OK: every channel takes over the zone, alarm delay and
// colour of its copy (the copies in the unit's list order; extra copies are ignored),
// then as ChannelsSelected.
void TakeOverChannelSelection(Logdata& doc, const std::vector<Sensor>& copies);

// The records-per-line choices of the listing, in menu order.
inline constexpr int kRecordsPerLineChoices[] = {1, 2, 4, 5, 8, 10, 12};

// --- enabling and check marks -----------------------------------------------------------
bool CanZoomIn(const Logdata& doc);
bool CanZoomOut(const Logdata& doc);
bool CanShowAllData(const Logdata& doc);
bool CanGoToBeginning(const Logdata& doc);
bool CanGoToEnd(const Logdata& doc);
bool CanChangeZone(Logdata& doc);
bool CanSetRecordsPerLine(Logdata& doc, int n);
// Zones 0..10 that hold at least one channel.
int ZonesWithChannels(const Logdata& doc);

}  // namespace vantor
