#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/RecordCursor.h"

namespace vantor {

class Logdata;
class Sensor;

// Colours of the listing's texts, red | green << 8 | blue << 16 like the channels'
// colours.
inline constexpr std::uint32_t kListingBlack = 0x000000;
inline constexpr std::uint32_t kListingRed = 0x0000FF;   // above the high limit
inline constexpr std::uint32_t kListingBlue = 0xFF0000;  // below the low limit

// Widths of the listing's fields, in average character widths of the data font.
inline constexpr int kListingValueWidth = 7;        // one reading and its space
inline constexpr int kListingScreenTimeWidth = 12;  // time column on screen
inline constexpr int kListingPaperTimeWidth = 13;
inline constexpr int kListingPaperDateWidth = 13;  // date column on paper
inline constexpr int kListingScreenHeaderDate = 15;
inline constexpr int kListingPaperHeaderDate = 29;

// How the listing is written: on screen, or on paper where the date is a column of
// its own and a printer of two colours or fewer writes the channel labels in black.
struct ListingOptions {
    bool recordNumbers = true;  // "Record Numbers Wanted"
    std::string shortDateFormat = "dd/MM/yy";
    bool paper = false;
    bool monochrome = false;
};

// One piece of text at a column position (x in average character widths).
struct ListingRun {
    int x = 0;
    std::string text;  // Latin-1, or UTF-8 when `utf8` (an annotation's text)
    std::uint32_t colour = kListingBlack;
    bool utf8 = false;

    friend bool operator==(const ListingRun&, const ListingRun&) = default;
};

// One row of the listing: a header row (date and channel labels, on a band of the
// window-border colour) or a data line (record, time, readings, annotation).
struct ListingLine {
    enum class Kind { Header, Data };
    Kind kind = Kind::Data;
    int row = 0;
    int record = 0;  // data line: its first record
    // Data line: the data end on this line (its last record is the recording's last,
    // or "End of data" was written in it); the listing stops here.
    bool endOfData = false;
    std::vector<ListingRun> runs;
};

// The channels of the current zone in column order: `first` (or, when it is not shown,
// the zone's next channel after it; null: the zone's first), then the zone's next
// channels in the unit's list order, wrapping once round. Empty when the zone shows none.
std::vector<Sensor*> ListingChannels(Logdata& doc, const Sensor* first);

// Width of the record-number column: 3 without record numbers; with them 6 below
// 1000 records, 8 above 9999, else 7.
int RecordNumberWidth(bool recordNumbers, int recordCount);

// The columns of the listing and the writing of its rows. A ListingLayout is made for
// one paint or one printed page; it reads the document through a cursor of its own,
// which starts at `start` and moves on as the rows are written.
class ListingLayout {
public:
    ListingLayout(Logdata& doc, ListingOptions options, const RecordCursor& start);

    int recordNumberWidth() const { return width_; }
    // Channel of each column; the left edge of each column and one entry more for the
    // end of the last (character widths, as the header row places them).
    const std::vector<Sensor*>& columnChannel() const { return channels_; }
    const std::vector<int>& columnLeft() const { return columnLeft_; }
    // Character width of one channel's column: recordsPerLine readings, one character
    // more each for a PT100 channel.
    int columnWidth(const Sensor& channel) const;

    // Where the next row starts.
    const RecordCursor& cursor() const { return cursor_; }

    // The header row at `row` for the cursor's date; the cursor's day becomes the
    // last day written.
    ListingLine HeaderRow(int row);
    // The data line at `row` from the cursor; the cursor moves to the next line's
    // first record.
    ListingLine DataLine(int row);
    // Whether the cursor's day differs from the last one written.
    bool DayChanged() const;
    void ForgetDay() { lastDay_ = -1; }

private:
    void addValueRuns(ListingLine& line, int& x, std::string& note);

    const Logdata& doc_;
    RecordCursor cursor_;
    ListingOptions options_;
    int width_ = 3;
    std::vector<Sensor*> channels_;
    std::vector<int> columnLeft_;
    int lastDay_ = -1;
};

// What the listing window shows instead of lines.
enum class ListingBlank {
    None,
    Hidden,      // not live while the CU port setting is negative: nothing at all
    PleaseWait,  // a live recording without records yet
    NoChannels,  // "There are no channels in this zone"
};

// One paint of the listing window.
struct ListingScreen {
    ListingBlank blank = ListingBlank::None;
    std::string message;  // the text of PleaseWait or NoChannels
    std::vector<ListingLine> lines;
    std::vector<Sensor*> columnChannel;
    std::vector<int> columnLeft;
    int recordNumberWidth = 3;
};

// Writes the listing window of `lastRow` rows below the header row 0, starting at
// the record the views point at (or, with `startAtEnd`, so that the last record is
// on row lastRow - 1, which the views then point at). Sets firstListedRecord,
// lastListedRecord (the record the rows reached) and listedRows. `cuPort` is the
// application's CU port setting.
ListingScreen ComposeListingScreen(Logdata& doc, const ListingOptions& options, int lastRow,
                                   bool startAtEnd, int cuPort);

// The row as plain text: every run put at its character position, later runs over
// earlier ones, trailing blanks removed.
std::string ListingLineText(const ListingLine& line);

}  // namespace vantor
