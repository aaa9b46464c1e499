/*
 * Checks the frame layout rules. These cover the split of a document frame between graph and
 * listing panes, the Views cycle of layout modes, pane sizes in pixels, where new frames and the
 * main window open, and which menu commands are enabled or checked. Each function takes all its
 * inputs as arguments, so each test is a table of inputs and expected results.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <vector>

#include "shell/FrameLayout.h"

namespace vantor {
namespace {

// The listing width share starts at 50. Its height share is 100 for a recording that is not live,
// 80 for a live one with up to two channels and 50 with three or more. kLayoutHalf gives the same
// shares.
TEST(FrameLayout, ANewFrameIsHalfAndHalfWithTheListingShareByLiveAndChannels) {
    struct Case {
        bool live;
        int channels;
        FrameShares expected;
    };
    const Case cases[] = {
        {false, 1, {50, 100}}, {false, 8, {50, 100}}, {true, 0, {50, 80}},
        {true, 2, {50, 80}},   {true, 3, {50, 50}},   {true, 32, {50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "live " << c.live << " channels " << c.channels);
        EXPECT_EQ(NewFrameShares(c.live, c.channels), c.expected);
        EXPECT_EQ(LayoutModeShares(kLayoutHalf, c.live, c.channels, {0, 0}), c.expected);
    }
}

// Walks the "Vie&ws" cycle from the half-and-half mode and returns the modes met.
std::vector<int> cycle(bool live) {
    std::vector<int> modes{kLayoutHalf};
    // Four steps are enough to see each cycle return to half.
    for (int i = 0; i < 4; ++i) modes.push_back(NextLayoutMode(modes.back(), live));
    return modes;
}

// Not live: half, listing, graph, then half again. Live adds the current-readings mode, now, after
// listing.
TEST(FrameLayout, ViewsSkipsTheCurrentReadingsOfARecordingThatIsNotLive) {
    EXPECT_EQ(cycle(false), (std::vector<int>{kLayoutHalf, kLayoutListing, kLayoutGraph,
                                              kLayoutHalf, kLayoutListing}));
    EXPECT_EQ(cycle(true), (std::vector<int>{kLayoutHalf, kLayoutListing, kLayoutNow, kLayoutGraph,
                                             kLayoutHalf}));
}

// Listing fills the frame, and now gives the listing side the full width with no listing height.
// Graph hides the listing and keeps the current height share, 63. Half falls back to the new-frame
// shares.
TEST(FrameLayout, EachModeGivesItsShares) {
    const FrameShares current{37, 63};
    struct Case {
        int mode;
        bool live;
        int channels;
        FrameShares expected;
    };
    const Case cases[] = {
        {kLayoutListing, false, 4, {100, 100}}, {kLayoutNow, true, 4, {100, 0}},
        {kLayoutGraph, false, 4, {0, 63}},  // the listing's row share is left alone
        {kLayoutHalf, true, 4, {50, 50}},       {kLayoutHalf, false, 4, {50, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        EXPECT_EQ(LayoutModeShares(c.mode, c.live, c.channels, current), c.expected);
    }
}

// The right pane is the width times lWidth/100, rounded down, and the graph takes the rest. The
// listing is the height times lHeight/100 and the now pane takes the rest. Any pane that would be
// 0 gets 1. At 801 x 601 with 50/50 that gives right 400, graph 401, listing 300 and now 301.
TEST(FrameLayout, PaneSizesFollowTheSharesAndKeepEveryPaneOnePixel) {
    struct Case {
        int width, height;
        FrameShares shares;
        PaneSizes expected;  // graph, right, listing, now
    };
    const Case cases[] = {
        {800, 600, {50, 100}, {400, 400, 600, 1}},
        {801, 601, {50, 50}, {401, 400, 300, 301}},
        {800, 600, {50, 80}, {400, 400, 480, 120}},
        {800, 600, {100, 100}, {1, 800, 600, 1}},
        {800, 600, {100, 0}, {1, 800, 1, 600}},
        {800, 600, {0, 60}, {800, 1, 360, 240}},
        {0, 0, {50, 50}, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " shares "
                                        << c.shares.lWidth << "/" << c.shares.lHeight);
        EXPECT_EQ(SplitterPaneSizes(c.width, c.height, c.shares), c.expected);
    }
}

// A frame below the minimum, 200 x 120 in these cases, grows from its stored top-left corner. A
// corner above or left of the client area goes to minus the border, a frame past the right or
// bottom is moved back in, and one larger than the client area is cut down to it.
TEST(FrameLayout, ANewFrameRectangleIsAtLeastTheMinimumAndFitsTheClientArea) {
    const int border = 4;
    struct Case {
        const char* name;
        FrameRect stored;
        int clientWidth, clientHeight;
        FrameRect expected;
    };
    const Case cases[] = {
        {"stored 50 x 50 opens at 200 x 120", {10, 20, 60, 70}, 1000, 700, {10, 20, 210, 140}},
        {"fits: kept as stored", {30, 40, 530, 440}, 1000, 700, {30, 40, 530, 440}},
        {"corner above and left of the border comes to minus the border",
         {-50, -30, 400, 300},
         1000,
         700,
         {-4, -4, 446, 326}},
        {"past the right and bottom edges: moved left and up",
         {700, 500, 1100, 800},
         1000,
         700,
         {600, 400, 1000, 700}},
        {"wider than the client area: shrunk to it",
         {100, 100, 1300, 300},
         1000,
         700,
         {0, 100, 1000, 300}},
        {"larger than the client area both ways (stored at another scale)",
         {-50, 60, 1900, 1100},
         900,
         500,
         {-4, 0, 896, 500}},
        {"a client area below the minimum keeps the minimum",
         {0, 0, 400, 300},
         150,
         100,
         {-4, -4, 196, 116}},
        {"empty stored rectangle", {0, 0, 0, 0}, 1000, 700, {0, 0, 200, 120}},
        {"inverted stored rectangle", {300, 300, 100, 100}, 1000, 700, {300, 300, 500, 420}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameRect r = NewFrameRect(c.stored, c.clientWidth, c.clientHeight, border);
        EXPECT_EQ(r, c.expected);
        EXPECT_GE(r.width(), kMinFrameWidth);
        EXPECT_GE(r.height(), kMinFrameHeight);
    }
}

// The free area is 1920 x 1050, starting 30 down. With no usable stored rectangle, the window
// takes two thirds, 1280 x 700, centred at 320, 205. A stored rectangle keeps its size when it
// fits, is moved onto the area when it lies off it, and is shrunk to the area when it is larger.
TEST(FrameLayout, TheMainWindowOpensOnTheScreensFreeArea) {
    const FrameRect area{0, 30, 1920, 1080};  // a panel along the top
    struct Case {
        const char* name;
        std::optional<FrameRect> stored;
        FrameRect expected;
    };
    const Case cases[] = {
        {"first start: two thirds, centred", std::nullopt, {320, 205, 1600, 905}},
        {"smaller than 200 x 120 counts as none",
         FrameRect{10, 40, 110, 100},
         {320, 205, 1600, 905}},
        {"on the area: kept", FrameRect{100, 200, 900, 800}, {100, 200, 900, 800}},
        {"stored at half the scale: shrunk to the area",
         FrameRect{-20, 0, 3820, 2150},
         {0, 30, 1920, 1080}},
        {"past the right and bottom: moved on",
         FrameRect{1500, 900, 2300, 1500},
         {1120, 480, 1920, 1080}},
        {"on a screen no longer there: moved on",
         FrameRect{-1800, -900, -1000, -300},
         {0, 30, 800, 630}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MainWindowRect(c.stored, area), c.expected);
    }
}

struct EnablingCase {
    const char* name;
    AppCommand command;
    AppCommandContext context;
    CommandState expected;
};

// Builds a context from the installed recorder types and the automatic-reading setting, where any
// nonzero value means on.
AppCommandContext types(std::initializer_list<UnitType> installed, int autoRead = 0) {
    AppCommandContext c;
    c.recorderTypes = unitTypeSet(installed);
    c.autoReadEnabled = autoRead;
    return c;
}

// A collection-unit context where item is the name-option menu entry and fileNameType is the
// stored choice.
AppCommandContext nameOption(int item, int fileNameType, int autoRead = 0) {
    AppCommandContext c = types({UnitType::CollectionUnit}, autoRead);
    c.nameOption = item;
    c.fileNameType = fileNameType;
    return c;
}

// A context where only the number of open documents is set.
AppCommandContext documents(int open) {
    AppCommandContext c = types({UnitType::CollectionUnit});
    c.openDocuments = open;
    return c;
}

// Automatic reading turns off set-ups, list changes, upgrade, starting the live PC, COM ports,
// recorder types and name options, while reading and its own dialog stay on. A command needs its
// recorder type installed. The name option matching the stored type is checked, and for an unknown
// type item 0 is.
TEST(FrameLayout, CommandEnablingFollowsTypeBitsAutomaticReadingAndDocuments) {
    // The first field is whether the command is enabled and the second whether it is checked, as
    // the names on, off and checked show.
    const CommandState on{true, false};
    const CommandState off{false, false};
    const CommandState checked{true, true};
    const CommandState uncheckedOff{false, false};
    // Demonstration mode and a running DDE link each show their command as checked.
    AppCommandContext demo = types({UnitType::XB});
    demo.demonstrationMode = true;
    AppCommandContext dde = types({UnitType::XB});
    dde.ddeRunning = true;
    const EnablingCase cases[] = {
        {"read XB with XB", AppCommand::ReadXB, types({UnitType::XB}), on},
        {"read XB without XB", AppCommand::ReadXB,
         types({UnitType::XC, UnitType::CollectionUnit, UnitType::LivePC}), off},
        {"read XC with XC", AppCommand::ReadXC, types({UnitType::XC}), on},
        {"read XC without XC", AppCommand::ReadXC, types({UnitType::XB}), off},
        {"read CU with CU", AppCommand::ReadCollectionUnit, types({UnitType::CollectionUnit}), on},
        {"read CU only live", AppCommand::ReadCollectionUnit, types({UnitType::LivePC}), off},
        {"reading stays on during automatic reading", AppCommand::ReadCollectionUnit,
         types({UnitType::CollectionUnit}, 2), on},
        {"automatic reading needs a CU", AppCommand::AutomaticReading, types({UnitType::XB}), off},
        {"automatic reading dialog stays open to turn it off", AppCommand::AutomaticReading,
         types({UnitType::CollectionUnit}, 1), on},
        {"tool bar read with one readable type", AppCommand::ReadToolbar, types({UnitType::XC}),
         on},
        {"tool bar read with only live PC", AppCommand::ReadToolbar, types({UnitType::LivePC}),
         off},
        {"set up XB", AppCommand::SetUpXB, types({UnitType::XB}), on},
        {"set up XB during automatic reading", AppCommand::SetUpXB, types({UnitType::XB}, 1), off},
        {"set up XC without XC", AppCommand::SetUpXC, types({UnitType::XB}), off},
        {"set up CU", AppCommand::SetUpCollectionUnit, types({UnitType::CollectionUnit}), on},
        {"set up CU during automatic reading", AppCommand::SetUpCollectionUnit,
         types({UnitType::CollectionUnit}, 2), off},
        {"tool bar set-up during automatic reading", AppCommand::SetUpToolbar,
         types({UnitType::XB}, 1), off},
        {"modify list with CU", AppCommand::ModifyList, types({UnitType::CollectionUnit}), on},
        {"modify list without CU", AppCommand::ModifyList, types({UnitType::XB}), off},
        {"modify list during automatic reading", AppCommand::ModifyList,
         types({UnitType::CollectionUnit}, 1), off},
        {"upgrade with CU", AppCommand::Upgrade, types({UnitType::CollectionUnit}), on},
        {"upgrade during automatic reading", AppCommand::Upgrade,
         types({UnitType::CollectionUnit}, 1), off},
        {"start live PC with live", AppCommand::StartLivePc, types({UnitType::LivePC}), on},
        {"start live PC without live", AppCommand::StartLivePc, types({UnitType::CollectionUnit}),
         off},
        {"start live PC during automatic reading", AppCommand::StartLivePc,
         types({UnitType::LivePC}, 1), off},
        {"com ports", AppCommand::ComPorts, types({UnitType::XB}), on},
        {"com ports during automatic reading", AppCommand::ComPorts, types({UnitType::XB}, 1), off},
        {"recorder types during automatic reading", AppCommand::RecorderTypes,
         types({UnitType::XB}, 2), off},
        {"recorder types", AppCommand::RecorderTypes, types({}), on},
        {"name option current", AppCommand::NameOption, nameOption(3, 3), checked},
        {"name option other", AppCommand::NameOption, nameOption(2, 3), on},
        {"name option during automatic reading", AppCommand::NameOption, nameOption(3, 3, 1),
         CommandState{false, true}},
        {"name option of an unknown stored type", AppCommand::NameOption, nameOption(0, 9),
         checked},
        {"change font without a document", AppCommand::ChangeFont, documents(0), off},
        {"change font with a document", AppCommand::ChangeFont, documents(1), on},
        {"views without a document", AppCommand::Views, documents(0), uncheckedOff},
        {"demonstration mode active", AppCommand::DemonstrationMode, demo, checked},
        {"demonstration mode off", AppCommand::DemonstrationMode, types({UnitType::XB}), on},
        {"DDE running", AppCommand::SendDdeData, dde, checked},
    };
    for (const EnablingCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppCommandState(c.command, c.context), c.expected);
    }
}

}  // namespace
}  // namespace vantor
