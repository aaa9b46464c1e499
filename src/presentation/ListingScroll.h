#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/Hint.h"

namespace vantor {

class Logdata;
class Sensor;
struct ListingLine;

// The listing's scrolling and its reactions to the document's hints, on the document
// state alone. Between paints the views point at the first listed record; `lastRow`
// is the number of rows the listing window has below its header.

// lastListedRecord - firstListedRecord.
int ListWindow(const Logdata& doc);

// Vertical scroll range: 1 .. recordCount - ListWindow + 1 (at least 1).
int VerticalScrollMaximum(const Logdata& doc);
// Horizontal scroll range: 1 .. the channels of the zone (at least 1), and the
// position of scaleSensor among them (1-based; 1 when it is not shown).
int HorizontalScrollMaximum(const Logdata& doc);
int HorizontalScrollPosition(const Logdata& doc);

// Moves the first listed record (the one the views point at) by a vertical scroll
// code of Hint.h; `position` is the thumb's record. Returns false for a code the
// listing ignores.
bool ScrollListingVertically(Logdata& doc, ScrollCode code, int position, int lastRow);

// After the listing's pane changed its number of rows (a resize, another font, another
// layout of the window): a listing that would end above its last whole row moves back
// so that the last record sits on that row, as the first paint puts it, and the pane
// is filled (never before record 1). Returns whether the first listed record moved.
bool KeepListingFilled(Logdata& doc, int lastRow);

// A sideways scroll: scaleSensor becomes the next or previous channel of the zone.
struct SideScroll {
    bool changed = false;      // scaleSensor changed
    bool typeChanged = false;  // ... to a channel of another type: every view redraws
    int position = 1;          // the new horizontal scroll position
};
// `position` is the thumb's position for the thumb codes.
SideScroll ScrollListingSideways(Logdata& doc, ScrollCode code, int position);

// What the listing does on a hint of its document.
struct ListingHintReaction {
    bool resetScrollRanges = false;
    bool clearHover = false;
    bool repaint = false;
    bool scrolled = false;        // hint 2: the listing was scrolled
    std::optional<Hint> forward;  // to be sent on to the document's other views
};
ListingHintReaction ReactToListingHint(Logdata& doc, const Hint& hint, int lastRow);

// The record of the data line written at `row` of a paint; 0 for a header row or a
// row without a line.
int RecordAtRow(const std::vector<ListingLine>& lines, int row);

// The column under x: k - 1 for the first k with x <= columnLeft[k]; -1 when there is
// none (left of the first column or right of the last).
int ColumnAt(const std::vector<int>& columnLeft, int x);

// The read-out of a column: "Chan ", the channel's number label and its name.
std::string ChannelReadout(const Sensor& channel);

}  // namespace vantor
