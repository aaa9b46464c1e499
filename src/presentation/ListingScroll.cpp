/*
 * Turns scroll-bar codes and document hints into moves of the listing's first record and of the
 * document's scale channel. A vertical move works on a copy of the views' cursor and reaches the
 * document only through pointViewsAt, so a code the listing ignores changes nothing. A sideways
 * move steps scaleSensor through the zone's shown channels and wraps round at either end.
 * ReactToListingHint sends each hint kind either to these helpers or to direct edits of the listed
 * range, and reports what the window must redo. RecordAtRow and ColumnAt map a position back onto
 * a paint's lines and column edges.
 */
#include "presentation/ListingScroll.h"

#include <algorithm>

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "model/Logdata.h"
#include "presentation/ListingLayout.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

// The zone's channels in the unit's list order and the index of scaleSensor among
// them (0 when it is not one of them).
template <typename Channel>
std::size_t scaleIndex(const std::vector<Channel*>& zone, const Sensor* scale) {
    const auto found = std::find(zone.begin(), zone.end(), scale);
    // std::find compares pointers, so a null scale channel, or one outside the zone, gives index
    // 0.
    return found == zone.end() ? 0 : static_cast<std::size_t>(found - zone.begin());
}

std::size_t wrapped(long long index, std::size_t count) {
    const auto n = static_cast<long long>(count);
    // Wraps any index, negative ones included, into 0..count-1: -1 of 5 gives 4, and 5 of 5 gives
    // 0. count must not be 0; the only caller returns earlier on an empty zone.
    return static_cast<std::size_t>(((index % n) + n) % n);
}

}  // namespace

int ListWindow(const Logdata& doc) {
    return doc.display.lastListedRecord - doc.display.firstListedRecord;
}

int VerticalScrollMaximum(const Logdata& doc) {
    // Example: 500 records with a window of 20 give 481, the last first record that still fills
    // the window.
    return std::max(doc.recordCount - ListWindow(doc) + 1, 1);
}

int HorizontalScrollMaximum(const Logdata& doc) {
    return std::max(static_cast<int>(doc.display.ShownChannels(doc.unit).size()), 1);
}

int HorizontalScrollPosition(const Logdata& doc) {
    const std::vector<const Sensor*> zone = doc.display.ShownChannels(doc.unit);
    return static_cast<int>(scaleIndex(zone, doc.display.scaleSensor)) + 1;
}

namespace {

// Moves the listing's first record, which the views point at.
bool scrollVertically(const Logdata& doc, RecordCursor& first, ScrollCode code, int position,
                      int lastRow) {
    const int perLine = std::max(doc.display.recordsPerLine, 1);
    // A window too small for a page still never pages the wrong way.
    const int page = std::max(lastRow - 1 - perLine, 0);
    switch (code) {
        case ScrollCode::LineUp:
            // When Retreat reports all perLine steps, the cursor goes back once more. A shorter
            // retreat at the start of the data stops there.
            if (first.Retreat(perLine) == perLine) first.Retreat(1);
            return true;
        case ScrollCode::LineDown:
            // Advances only while the window's end stays within recordCount + perLine.
            if (ListWindow(doc) + first.record() <= doc.recordCount + perLine) first.Advance(1);
            return true;
        case ScrollCode::PageUp:
            first.Retreat(page);
            return true;
        case ScrollCode::PageDown: {
            int n = page;
            while (n > 0 && first.record() + n >= doc.recordCount) --n;
            first.Advance(n);
            return true;
        }
        case ScrollCode::ThumbTrack:
        case ScrollCode::ThumbPosition:
            // The thumb's position is taken directly as a record number.
            first.SeekRecord(position);
            return true;
        default:
            return false;
    }
}

}  // namespace

bool ScrollListingVertically(Logdata& doc, ScrollCode code, int position, int lastRow) {
    RecordCursor first = doc.viewCursor();
    if (!scrollVertically(doc, first, code, position, lastRow)) return false;
    doc.pointViewsAt(first);
    return true;
}

bool KeepListingFilled(Logdata& doc, int lastRow) {
    const int perLine = std::max(doc.display.recordsPerLine, 1);
    // Row 0 is the header; the last whole row is lastRow - 1, whose line starts
    // (lastRow - 2) lines after the first listed record.
    const int lastFirst = std::max(doc.recordCount - std::max(lastRow - 2, 0) * perLine, 1);
    if (doc.display.cursorRecord <= lastFirst) return false;
    doc.pointViewsAt(lastFirst);
    return true;
}

SideScroll ScrollListingSideways(Logdata& doc, ScrollCode code, int position) {
    SideScroll result;
    const std::vector<Sensor*> zone = doc.display.ShownChannels(doc.unit);
    // With no channels shown, the result keeps its defaults: no change, position 1.
    if (zone.empty()) return result;
    const std::size_t current = scaleIndex(zone, doc.display.scaleSensor);
    result.position = static_cast<int>(current) + 1;

    long long target = static_cast<long long>(current);
    switch (code) {
        case ScrollCode::LineDown:  // line right
        case ScrollCode::PageDown:  // page right
            ++target;
            break;
        case ScrollCode::ThumbTrack:
        case ScrollCode::ThumbPosition:
            // The thumb reports a 1-based position, so target becomes position - 1.
            target += position - result.position;
            break;
        case ScrollCode::End:  // the end of a scroll action moves nothing
            return result;
        default:
            // Every other code, line left and page left among them, steps one channel back.
            --target;
            break;
    }
    Sensor* old = doc.display.scaleSensor;
    // Example: with 4 channels, line right from index 3 targets 4, which wraps to index 0,
    // position 1.
    Sensor* next = zone[wrapped(target, zone.size())];
    if (next == old) return result;
    doc.display.scaleSensor = next;
    result.changed = true;
    // A null old scale channel counts as a change of type.
    result.typeChanged = old == nullptr || old->type != next->type;
    result.position = static_cast<int>(wrapped(target, zone.size())) + 1;
    return result;
}

ListingHintReaction ReactToListingHint(Logdata& doc, const Hint& hint, int lastRow) {
    ListingHintReaction reaction;
    switch (hint.kind) {
        case HintKind::Plain:
            reaction.resetScrollRanges = true;
            reaction.repaint = true;
            break;
        case HintKind::ListingLayout:
        case HintKind::ScrollRange:
            reaction.resetScrollRanges = true;
            reaction.clearHover = true;
            reaction.repaint = true;
            break;
        case HintKind::ListingScrolled:
            reaction.scrolled =
                ScrollListingVertically(doc, hint.scrollCode(), hint.value2, lastRow);
            // Repaints only when the scroll code was one the listing handles.
            reaction.repaint = reaction.scrolled;
            break;
        case HintKind::ListingRecord:
            // Sets the first listed record from value1 without pointing the views at it.
            doc.display.firstListedRecord = hint.value1;
            reaction.repaint = true;
            break;
        case HintKind::BringRecord: {
            // After a zoom: no listing that runs past the last record.
            RecordCursor first = doc.viewCursor();
            // Steps back one record at a time until the window ends at recordCount or Retreat can
            // move no further. Example: 100 records, window 20, first record 90 moves back to 81.
            while (first.record() - 1 + ListWindow(doc) > doc.recordCount &&
                   first.Retreat(1) == 1) {
            }
            doc.pointViewsAt(first);
            reaction.repaint = true;
            // Sends on cursorRecord as it stands after pointViewsAt, together with the hint's
            // value2.
            reaction.forward = Hint{HintKind::ShownWindow, doc.display.cursorRecord, hint.value2};
            break;
        }
        case HintKind::LiveRecord:
            // Only when the records outnumber the window does the listing jump so that the newest
            // record is on the last row. Example: 300 records and lastRow 22 give a first listed
            // record of 280.
            if (ListWindow(doc) < doc.recordCount) {
                doc.display.lastListedRecord = doc.recordCount;
                doc.display.firstListedRecord =
                    std::max(doc.display.lastListedRecord - lastRow + 2, 1);
                doc.pointViewsAt(doc.display.firstListedRecord);
            }
            reaction.repaint = true;
            break;
        default:
            break;
    }
    return reaction;
}

int RecordAtRow(const std::vector<ListingLine>& lines, int row) {
    for (const ListingLine& line : lines) {
        // The first line found on that row decides.
        if (line.row == row) return line.kind == ListingLine::Kind::Data ? line.record : 0;
    }
    return 0;
}

int ColumnAt(const std::vector<int>& columnLeft, int x) {
    for (std::size_t k = 0; k < columnLeft.size(); ++k) {
        // An x exactly on a left edge belongs to the column before it. With edges 10, 17 and 24: x
        // 17 gives column 0, x 5 gives -1 at k 0, and x 30 runs past the loop to -1.
        if (x <= columnLeft[k]) return static_cast<int>(k) - 1;
    }
    return -1;
}

std::string ChannelReadout(const Sensor& channel) {
    return formatString(str::ChannelReadout, {channel.ChannelText(), channel.name});
}

}  // namespace vantor
