#pragma once

namespace vantor {

// What changed in a document, told to its views. A plain update (kind 0) asks for a
// redraw; the others carry a kind and up to two values.
struct Hint {
    int kind = 0;
    int value1 = 0;
    int value2 = 0;
};

inline constexpr int kHintPlain = 0;
inline constexpr int kHintListingLayout = 1;   // the listing's layout changed
inline constexpr int kHintListingScrolled = 2; // value1: scroll code; value2: cursor record
inline constexpr int kHintListingRecord = 5;   // value1: record number for the listing
inline constexpr int kHintShownWindow = 6;     // the shown window changed (value1: record)
inline constexpr int kHintGrid = 7;            // the grid changed
inline constexpr int kHintBringRecord = 8;     // value1: record to bring into the listing; value2: flag
inline constexpr int kHintScrollRange = 9;     // the scroll ranges are to be computed again
inline constexpr int kHintScalingDialog = 10;  // the graph opens its scaling dialog
inline constexpr int kHintLiveRecord = 13;     // a live record was added
inline constexpr int kHintRedrawValues = 14;   // redraw only the current readings' values
inline constexpr int kHintAlarmScroll = 15;    // the current readings' alarm scroll
inline constexpr int kHintScaleChannel = 16;   // value1: scroll code; value2: cursor record

// The scroll codes a hint of kind 2 or 16 carries (as the views' scroll bars give them).
enum ScrollCode {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kScrollTop = 6,
    kScrollBottom = 7,
    kScrollEnd = 8,
};

}  // namespace vantor
