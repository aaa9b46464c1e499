#pragma once

namespace vantor {

// The kinds of change a document tells its views, by the numbers the views' reactions
// go by. A plain update asks for a redraw; the others carry up to two values.
enum class HintKind {
    Plain = 0,
    ListingLayout = 1,    // the listing's layout changed
    ListingScrolled = 2,  // value1: scroll code; value2: cursor record
    ListingRecord = 5,    // value1: record number for the listing
    ShownWindow = 6,      // the shown window changed (value1: record)
    Grid = 7,             // the grid changed
    BringRecord = 8,      // value1: record to bring into the listing; value2: flag
    ScrollRange = 9,      // the scroll ranges are to be computed again
    ScalingDialog = 10,   // the graph opens its scaling dialog
    ListingBracket = 11,  // the graph redraws its bracket round the listed records
    LiveRecord = 13,      // a live record was added
    RedrawValues = 14,    // redraw only the current readings' values
    AlarmScroll = 15,     // the current readings' alarm scroll
    ScaleChannel = 16,    // value1: scroll code; value2: cursor record
};

// The scroll codes of the views' scroll bars and keys, which a hint of kind 2 or 16
// carries in value1.
enum class ScrollCode {
    LineUp = 0,
    LineDown = 1,
    PageUp = 2,
    PageDown = 3,
    ThumbPosition = 4,
    ThumbTrack = 5,
    Top = 6,
    Bottom = 7,
    End = 8,
};

// What changed in a document, told to its views.
struct Hint {
    HintKind kind = HintKind::Plain;
    int value1 = 0;
    int value2 = 0;

    // A hint that carries a scroll code and the cursor record (kinds 2 and 16).
    static constexpr Hint Scrolled(HintKind kind, ScrollCode code, int record) {
        return {kind, static_cast<int>(code), record};
    }
    constexpr ScrollCode scrollCode() const { return static_cast<ScrollCode>(value1); }
};

}  // namespace vantor
