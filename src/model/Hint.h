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
inline constexpr int kHintListingRecord = 5;   // value1: record number for the listing
inline constexpr int kHintShownWindow = 6;     // the shown window changed
inline constexpr int kHintGrid = 7;            // the grid changed
inline constexpr int kHintBringRecord = 8;     // value1: record to bring into the listing; value2: flag
inline constexpr int kHintScalingDialog = 10;  // the graph opens its scaling dialog
inline constexpr int kHintLiveRecord = 13;     // a live record was added

}  // namespace vantor
