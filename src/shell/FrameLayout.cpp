/*
 * Holds the stateless layout and enabling rules for the program's frames and commands.
 * NewFrameShares, NextLayoutMode and LayoutModeShares give the percent shares of a document
 * frame's panes for each "Views" mode, and SplitterPaneSizes turns those shares into pixels.
 * NewFrameRect and MainWindowRect fit stored rectangles onto the current client area or screen.
 * AppCommandState derives each command's enabled and checked state from a snapshot of the
 * program's state.
 */
#include "shell/FrameLayout.h"

#include <algorithm>
#include <initializer_list>

namespace vantor {

FrameShares NewFrameShares(bool live, int channelCount) {
    if (!live) return {50, 100};
    // A live recording with 1 or 2 channels gives {50, 80}, so the current readings keep 20 % of
    // the right column; 3 or more channels give {50, 50}.
    return {50, channelCount < 3 ? 80 : 50};
}

int NextLayoutMode(int mode, bool live) {
    int next = (mode + 1) % 4;
    // A negative mode makes the remainder negative (for example -2 + 1 = -1, and -1 % 4 = -1),
    // which restarts the cycle at the half layout.
    if (next < 0) next = kLayoutHalf;
    // For a recording that is not live, mode 1 steps to 3 instead of 2.
    if (next == kLayoutNow && !live) next = kLayoutGraph;
    return next;
}

FrameShares LayoutModeShares(int mode, bool live, int channelCount, FrameShares current) {
    switch (mode) {
        case kLayoutListing:
            return {100, 100};
        case kLayoutNow:
            return {100, 0};
        case kLayoutGraph:
            return {0, current.lHeight};
        default:
            return NewFrameShares(live, channelCount);
    }
}

// For example, 800 x 600 with shares {50, 80} gives right 400, graph 400, listing 480 and current
// readings 120. In listing mode {100, 100}, the graph and current readings would get 0 and are
// raised to 1.
PaneSizes SplitterPaneSizes(int width, int height, FrameShares shares) {
    const int right = std::max(width * shares.lWidth / 100, 0);
    const int listing = std::max(height * shares.lHeight / 100, 0);
    PaneSizes sizes;
    sizes.rightWidth = std::max(right, 1);
    sizes.graphWidth = std::max(width - right, 1);
    sizes.listingHeight = std::max(listing, 1);
    sizes.nowHeight = std::max(height - listing, 1);
    return sizes;
}

FrameRect NewFrameRect(const FrameRect& stored, int clientWidth, int clientHeight, int border) {
    // For example, stored {-50, -50, 100, 100}, border 4 and a 1000 x 800 client: width 150 rises
    // to 200, height stays 150 and the corner moves to (-4, -4), giving {-4, -4, 196, 146}.
    int width = std::max(stored.width(), kMinFrameWidth);
    int height = std::max(stored.height(), kMinFrameHeight);
    int left = std::max(stored.left, -border);
    int top = std::max(stored.top, -border);
    if (left + width < stored.right) width = stored.right - left;
    if (top + height < stored.bottom) height = stored.bottom - top;
    width = std::min(width, std::max(clientWidth, kMinFrameWidth));
    height = std::min(height, std::max(clientHeight, kMinFrameHeight));
    // Moved back into the client area; a frame larger than the area keeps its corner
    // on it, so that its title bar stays reachable.
    if (left + width > clientWidth) left = std::max(clientWidth - width, -border);
    if (top + height > clientHeight) top = std::max(clientHeight - height, -border);
    return {left, top, left + width, top + height};
}

FrameRect MainWindowRect(const std::optional<FrameRect>& stored, const FrameRect& available) {
    if (!stored || stored->width() < kMinFrameWidth || stored->height() < kMinFrameHeight) {
        // For example, available {0, 0, 1920, 1040} gives 1280 x 693 at (320, 173).
        const int width = available.width() * 2 / 3;
        const int height = available.height() * 2 / 3;
        const int left = available.left + (available.width() - width) / 2;
        const int top = available.top + (available.height() - height) / 2;
        return {left, top, left + width, top + height};
    }
    const int width = std::min(stored->width(), available.width());
    const int height = std::min(stored->height(), available.height());
    const int left = std::clamp(stored->left, available.left, available.right - width);
    const int top = std::clamp(stored->top, available.top, available.bottom - height);
    return {left, top, left + width, top + height};
}

namespace {

// Any of the types is installed.
bool installed(const AppCommandContext& c, std::initializer_list<UnitType> types) {
    // True when the installed-types mask shares any bit with the set built for the listed types.
    return (c.recorderTypes & unitTypeSet(types)) != 0;
}

// Set-up and list changes would disturb the units that automatic reading talks to.
CommandState setUp(const AppCommandContext& c, std::initializer_list<UnitType> types) {
    // Enabled only when a listed type is installed and automatic reading is off (an enabled value
    // of 0 or below); set-up commands are never checked.
    return {installed(c, types) && c.autoReadEnabled <= 0, false};
}

}  // namespace

CommandState AppCommandState(AppCommand command, const AppCommandContext& c) {
    const bool autoReading = c.autoReadEnabled > 0;
    switch (command) {
        case AppCommand::ReadXC:
            return {installed(c, {UnitType::XC}), false};
        case AppCommand::ReadXB:
            return {installed(c, {UnitType::XB}), false};
        case AppCommand::ReadCollectionUnit:
        case AppCommand::AutomaticReading:
            return {installed(c, {UnitType::CollectionUnit}), false};
        case AppCommand::ReadToolbar:
            return {installed(c, {UnitType::XB, UnitType::XC, UnitType::CollectionUnit}), false};
        case AppCommand::SetUpXC:
            return setUp(c, {UnitType::XC});
        case AppCommand::SetUpXB:
            return setUp(c, {UnitType::XB});
        case AppCommand::SetUpCollectionUnit:
        case AppCommand::Upgrade:
        case AppCommand::ModifyList:
            return setUp(c, {UnitType::CollectionUnit});
        case AppCommand::SetUpToolbar:
            return setUp(c, {UnitType::XB, UnitType::XC, UnitType::CollectionUnit});
        case AppCommand::StartLivePc:
            return setUp(c, {UnitType::LivePC});
        case AppCommand::ComPorts:
        case AppCommand::RecorderTypes:
            return {!autoReading, false};
        case AppCommand::NameOption: {
            // A stored type outside 0..6 names files as type 0 does.
            const int current = c.fileNameType >= 0 && c.fileNameType <= 6 ? c.fileNameType : 0;
            // The item asked about is checked when it equals the naming type in use; for example,
            // a stored 9 checks item 0.
            return {!autoReading, c.nameOption == current};
        }
        case AppCommand::ChangeFont:
        case AppCommand::Views:
            return {c.openDocuments > 0, false};
        case AppCommand::Summary:
            return {c.openDocuments > 0, c.summaryShown};
        case AppCommand::SendDdeData:
            return {true, c.ddeRunning};
        case AppCommand::DemonstrationMode:
            return {true, c.demonstrationMode};
    }
    // An AppCommand value outside the listed cases falls through to the defaults: enabled and not
    // checked.
    return {};
}

}  // namespace vantor
