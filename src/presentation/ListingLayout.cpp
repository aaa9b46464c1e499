/*
 * Builds the text listing of records as positioned, coloured runs. ComposeListingScreen first
 * checks the blank cases, then places a RecordCursor and builds a ListingLayout. It emits a header
 * row and then data lines, with a new header whenever the day of month changes, until the rows run
 * out or the data ends, and it writes the listed range back into doc.display. ListingLayout works
 * out each channel's column once. HeaderRow, DataLine and DayChanged share the cursor and
 * lastDay_, and DataLine advances the cursor one line at a time. ListingLineText flattens the runs
 * into one string.
 */
#include "presentation/ListingLayout.h"

#include <algorithm>

#include "base/LocalTime.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "model/DocumentCommands.h"
#include "model/Logdata.h"
#include "model/TextExport.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

std::string padded(std::string text, std::size_t width) {
    // Pads to at least the width and never cuts a longer text.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

int dayOfMonth(Time t) {
    return localCalendar(t).tm_mday;
}

bool isPT100(const Sensor& channel) {
    // A PT100 channel is recognised by its type name alone.
    return channel.TypeName() == "PT100";
}

std::uint32_t labelColour(const Sensor& channel, bool monochrome) {
    if (monochrome || channel.colour == kColourUnassigned) return kListingBlack;
    // Keeps the low 24 bits of the colour and drops the top byte.
    return channel.colour & 0xFFFFFFu;
}

// Red above the high limit, blue below the low limit, and only when the unit asks
// for limits to be shown. A marker (no signal, out of range, gap) is no reading and
// has no side of a limit, so it stays black.
std::uint32_t valueColour(const Logdata& doc, const Sensor& channel, int value) {
    if (doc.unit.showLimits == 0 || !Logdata::IsValidValue(value)) return kListingBlack;
    if (value > channel.highLimit) return kListingRed;
    if (value < channel.lowLimit) return kListingBlue;
    return kListingBlack;
}

}  // namespace

std::vector<Sensor*> ListingChannels(Logdata& doc, const Sensor* first) {
    return ShownChannelsFrom(doc, first);
}

int RecordNumberWidth(bool recordNumbers, int recordCount) {
    // The widths are 3 without record numbers, 6 below 1000 records, 7 up to 9999 records and 8
    // above that.
    if (!recordNumbers) return 3;
    if (recordCount > 9999) return 8;
    if (recordCount < 1000) return 6;
    return 7;
}

ListingLayout::ListingLayout(Logdata& doc, ListingOptions options, const RecordCursor& start)
    : doc_(doc),
      cursor_(start),
      options_(std::move(options)),
      width_(RecordNumberWidth(options_.recordNumbers, doc.recordCount)),
      channels_(ListingChannels(doc, doc.display.scaleSensor)) {
    // Without record numbers the width is 3, so the first column starts exactly at the header
    // date's width.
    int x = width_ - 3 + (options_.paper ? kListingPaperHeaderDate : kListingScreenHeaderDate);
    for (const Sensor* channel : channels_) {
        columnLeft_.push_back(x);
        x += columnWidth(*channel);
    }
    // An extra entry after the last column gives that column's right edge.
    columnLeft_.push_back(x);
}

// Each reading of a PT100 channel takes one character more, in the header as in the
// data lines, so that the labels stay above their columns at any records per line.
int ListingLayout::columnWidth(const Sensor& channel) const {
    // With 3 records per line a PT100 column takes 3 x (kListingValueWidth + 1).
    return doc_.display.recordsPerLine * (kListingValueWidth + (isPT100(channel) ? 1 : 0));
}

bool ListingLayout::DayChanged() const {
    // Only the day of month is compared, so the same day number in another month counts as no
    // change.
    return dayOfMonth(cursor_.time()) != lastDay_;
}

ListingLine ListingLayout::HeaderRow(int row) {
    ListingLine line;
    line.kind = ListingLine::Kind::Header;
    line.row = row;
    line.record = cursor_.record();
    // " #  " heads the record numbers only on the top header row.
    line.runs.push_back({0, options_.recordNumbers && row == 0 ? " #  " : "  ", kListingBlack});
    const std::string dateFormat = DateFormat(false, options_.shortDateFormat);
    line.runs.push_back(
        {width_ - 3, formatLocalTime(dateFormat.c_str(), cursor_.time()) + "  ", kListingBlack});
    for (std::size_t k = 0; k < channels_.size(); ++k) {
        line.runs.push_back({columnLeft_[k], channels_[k]->ChannelText(),
                             labelColour(*channels_[k], options_.monochrome)});
    }
    // Setting lastDay_ here keeps the next paper data line from printing the date again.
    lastDay_ = dayOfMonth(cursor_.time());
    return line;
}

ListingLine ListingLayout::DataLine(int row) {
    ListingLine line;
    line.row = row;
    line.record = cursor_.record();
    if (options_.recordNumbers) {
        // The number is left-aligned in width_ after a space: record 42 at width 6 gives " 42
        // ".
        line.runs.push_back({0, format(" %-*d ", width_, cursor_.record()), kListingBlack});
    } else {
        line.runs.push_back({0, "   ", kListingBlack});
    }
    int x = width_;
    if (options_.paper) {
        std::string date;
        // On paper, the date is printed only on the first line of a new day and left blank on the
        // others.
        if (DayChanged()) {
            date = formatLocalTime(DateFormat(false, options_.shortDateFormat).c_str(),
                                   cursor_.time());
            lastDay_ = dayOfMonth(cursor_.time());
        }
        line.runs.push_back({x, padded(date, 10), kListingBlack});
        x += kListingPaperDateWidth;
    }
    line.runs.push_back(
        {x, padded(formatLocalTime(doc_.TimeFormat(), cursor_.time()), 13), kListingBlack});
    x += options_.paper ? kListingPaperTimeWidth : kListingScreenTimeWidth;

    std::string note;
    addValueRuns(line, x, note);
    // A line that met the end of the data is returned without its note.
    if (line.endOfData) return line;
    if (!note.empty()) line.runs.push_back({x, note, kListingBlack, true});
    // The cursor now stands on the next line's first record, and passing the record count ends the
    // listing.
    line.endOfData = cursor_.record() > doc_.recordCount;
    return line;
}

// Every channel reads its own run of the line's records r .. r + recordsPerLine - 1;
// the cursor then stands on the next line's first record, r + recordsPerLine.
void ListingLayout::addValueRuns(ListingLine& line, int& x, std::string& note) {
    const int lineStart = cursor_.record();
    const int perLine = std::max(doc_.display.recordsPerLine, 1);
    for (Sensor* channel : channels_) {
        // Rewinds the cursor to the line's first record, so every channel reads the same records.
        cursor_.Retreat(cursor_.record() - lineStart);
        const int step = kListingValueWidth + (isPT100(*channel) ? 1 : 0);
        for (int k = 0; k < perLine; ++k) {
            if (cursor_.record() > doc_.recordCount) {
                line.runs.push_back({x, loadString(str::ListingEndOfData), kListingBlack});
                line.endOfData = true;
                return;
            }
            const int value = cursor_.CurrentValue(*channel);
            line.runs.push_back(
                {x, channel->ValueText(value) + " ", valueColour(doc_, *channel, value)});
            x += step;
            // When several records of the line have notes, the last one found wins.
            if (const CNote* found = doc_.notes.FindNote(cursor_.record())) note = found->GetText();
            // With 3 per line starting at record 10, each channel reads 10..12 and leaves the
            // cursor on 13. With one per line the cursor does not move here, and the Advance below
            // moves it.
            if (perLine > 1) cursor_.Advance(1);
        }
    }
    cursor_.Retreat(cursor_.record() - lineStart);
    cursor_.Advance(perLine);
}

ListingScreen ComposeListingScreen(Logdata& doc, const ListingOptions& options, int lastRow,
                                   bool startAtEnd, int cuPort) {
    ListingScreen screen;
    // A live unit with no records yet shows a wait message and nothing else.
    if (doc.unit.live != 0 && doc.recordCount == 0) {
        screen.blank = ListingBlank::PleaseWait;
        screen.message = loadString(str::PleaseWait);
        return screen;
    }
    if (ListingChannels(doc, doc.display.scaleSensor).empty()) {
        screen.blank = ListingBlank::NoChannels;
        screen.message = loadString(str::NoChannelsInZone);
        return screen;
    }
    // A recording that is not live and has no port given is hidden without any message.
    if (doc.unit.live == 0 && cuPort < 0) {
        screen.blank = ListingBlank::Hidden;
        return screen;
    }

    lastRow = std::max(lastRow, 1);
    // The end of the data is found before the header row, so that the header's date
    // is the date of the first listed record.
    RecordCursor first = doc.viewCursor();
    if (startAtEnd) {
        first.SeekLast();
        // Steps back lastRow - 2 records from the last one, so with 20 rows the list starts 18
        // records before the end; pointViewsAt applies that start to the document's views.
        first.Retreat(std::max(lastRow - 2, 0));
        doc.pointViewsAt(first);
    }
    ListingLayout layout(doc, options, first);
    screen.columnChannel = layout.columnChannel();
    screen.columnLeft = layout.columnLeft();
    screen.recordNumberWidth = layout.recordNumberWidth();

    screen.lines.push_back(layout.HeaderRow(0));
    // The first listed record and the row count are written back into doc.display.
    doc.display.firstListedRecord = first.record();
    doc.display.listedRows = lastRow;
    for (int row = 1; row <= lastRow; ++row) {
        if (layout.DayChanged()) {
            screen.lines.push_back(layout.HeaderRow(row));
            // A day header uses up a row, and if that was the last row no data line follows it.
            if (++row > lastRow) break;
        }
        screen.lines.push_back(layout.DataLine(row));
        if (screen.lines.back().endOfData) break;
    }
    // After the loop the cursor stands on the first record of the line that would come next.
    doc.display.lastListedRecord = layout.cursor().record();
    return screen;
}

std::string ListingLineText(const ListingLine& line) {
    std::string text;
    for (const ListingRun& run : line.runs) {
        // A negative x is placed at 0.
        const auto at = static_cast<std::size_t>(std::max(run.x, 0));
        // The text grows with spaces where needed, and a later run overwrites any earlier text it
        // overlaps.
        if (text.size() < at + run.text.size()) text.resize(at + run.text.size(), ' ');
        text.replace(at, run.text.size(), run.text);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace vantor
