#pragma once

#include <optional>

#include "sensors/UnitType.h"

namespace vantor {

// --- the panes of a document frame --------------------------------------------------

// Layout modes of a document frame, stepped by "Vie&ws".
inline constexpr int kLayoutHalf = 0;     // graph | listing over current readings
inline constexpr int kLayoutListing = 1;  // all listing
inline constexpr int kLayoutNow = 2;      // all current readings (live recordings only)
inline constexpr int kLayoutGraph = 3;    // all graph

// "Lwidth": percent of the frame's width for the right-hand column; "LHeight": percent
// of that column's height for the listing.
struct FrameShares {
    int lWidth = 50;
    int lHeight = 100;

    friend bool operator==(const FrameShares&, const FrameShares&) = default;
};

// The shares of a newly arranged frame: half and half; the listing fills the right
// column unless the recording is live, where the current readings keep 20 % (fewer than
// 3 channels) or half of it.
FrameShares NewFrameShares(bool live, int channelCount);

// The mode after `mode` in the "Vie&ws" cycle 0 -> 1 -> 2 -> 3 -> 0; the all-current-
// readings mode is skipped for a recording that is not live.
int NextLayoutMode(int mode, bool live);

// The shares of a layout mode. The all-graph mode only closes the right column and
// keeps the listing's row share as it was (`current`).
FrameShares LayoutModeShares(int mode, bool live, int channelCount, FrameShares current);

// Pixel sizes of the two splitters of a frame whose client area is width x height.
struct PaneSizes {
    int graphWidth = 1;
    int rightWidth = 1;
    int listingHeight = 1;
    int nowHeight = 1;

    friend bool operator==(const PaneSizes&, const PaneSizes&) = default;
};

// The right column is width x Lwidth / 100 wide, the listing height x LHeight / 100
// high, the graph and the current readings take the rest; every pane keeps at least one
// pixel so that its splitter bar can still be dragged.
PaneSizes SplitterPaneSizes(int width, int height, FrameShares shares);

// --- where a new document frame opens ---------------------------------------------------

struct FrameRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const FrameRect&, const FrameRect&) = default;
};

inline constexpr int kMinFrameWidth = 200;
inline constexpr int kMinFrameHeight = 120;

// The rectangle of a new frame within the main window's client area from the stored
// "SplitWindow" rectangle: at least 200 x 120, its corner not above or left of minus the
// frame border, reaching the stored right and bottom edges, no larger than the client
// area (a rectangle stored in a larger window, or at another display scale, would
// leave part of the document out of sight), and moved left / up to fit the client
// area (but never so far that its corner leaves the area).
FrameRect NewFrameRect(const FrameRect& stored, int clientWidth, int clientHeight, int border);

// The main window's rectangle at start-up on a screen whose free area (without panels
// and docks) is `available`. A stored rectangle is shrunk to fit the area and moved
// onto it: one stored on a larger screen, another screen or at another display scale
// may be larger than this screen or lie off it. Without a stored rectangle of at
// least 200 x 120 the window takes two thirds of the area, centred.
FrameRect MainWindowRect(const std::optional<FrameRect>& stored, const FrameRect& available);

// --- enabling of the program's commands -------------------------------------------------

enum class AppCommand {
    ReadXC,
    ReadXB,
    ReadCollectionUnit,
    ReadToolbar,
    SetUpXC,
    SetUpXB,
    SetUpCollectionUnit,
    SetUpToolbar,
    Upgrade,
    StartLivePc,
    ModifyList,
    AutomaticReading,
    ComPorts,
    RecorderTypes,
    NameOption,  // one of the seven; which one is AppCommandContext::nameOption
    ChangeFont,
    SendDdeData,
    DemonstrationMode,
    Summary,
    Views,
};

// What the enabling depends on.
struct AppCommandContext {
    int recorderTypes = 0;    // "Recorder Types"
    int autoReadEnabled = 0;  // AutoRead "enabled"; above 0 counts as on
    int fileNameType = 0;     // "FileName Type": the checked name option
    int openDocuments = 0;
    bool demonstrationMode = false;
    bool ddeRunning = false;
    bool summaryShown = false;
    int nameOption = 0;  // the name option item asked about (0..6)
};

struct CommandState {
    bool enabled = true;
    bool checked = false;

    friend bool operator==(const CommandState&, const CommandState&) = default;
};

CommandState AppCommandState(AppCommand command, const AppCommandContext& context);

}  // namespace vantor
