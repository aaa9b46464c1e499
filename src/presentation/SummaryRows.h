#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/Time.h"

namespace vantor {

class Logdata;

// What the summary window shows of a recording, computed without a display: the
// unit's identity and period, the events of the current zone and its channels.

// --- identity ------------------------------------------------------------------------
struct SummaryIdentity {
    // The unit's serial number in up to three two-digit parts. A cable recorder shows
    // all three (prefix, high byte, low byte) and has no project; any other unit shows
    // only the last two (hundreds, remainder).
    std::string serial1, serial2, serial3;
    bool serial1Shown = false;
    bool projectShown = true;
    std::string period;  // "%d m %02d s"
    std::string recordCount;
    std::string projectName, operatorName;
    std::string startDate, startTime, endDate, endTime;
    std::string dialOut, dialIn;
};

SummaryIdentity SummaryIdentityOf(const Logdata& doc, const std::string& shortDateFormat);

// --- lists -----------------------------------------------------------------------------
// A column's head (string-table number) and width in pixels; width 0 is hidden.
struct SummaryColumn {
    int title = 0;
    int width = 0;
};

// A typed key for sorting a cell: numbers (values, times, durations) compare as
// numbers, names as lower-case text; a cell without a key keeps its place.
using SummarySortKey = std::variant<std::monostate, std::int64_t, double, std::string>;

struct SummaryRow {
    std::vector<std::string> cells;  // one per column
    std::vector<SummarySortKey> keys;
    std::uint32_t colour = 0;  // 0x00BBGGRR, as the colour column names it
    // Where a click takes the views: an event's raising, a channel's maximum and
    // minimum.
    Time raisedTime = 0;
    Time maxTime = 0;
    Time minTime = 0;
};

enum class SummaryList { Events, Channels };

// The column holding the row's colour as "0x%08x"; hidden.
inline constexpr int kSummaryColourColumn = 2;

namespace event_column {
inline constexpr int Type = 0;
inline constexpr int Chan = 5;
inline constexpr int Description = 6;
inline constexpr int Value = 7;
inline constexpr int Starting = 8;
inline constexpr int Until = 9;
inline constexpr int Duration = 10;
inline constexpr int Acknowledged = 11;
inline constexpr int Count = 12;
}  // namespace event_column

namespace channel_column {
inline constexpr int Chan = 0;
inline constexpr int Description = 1;
inline constexpr int Zone = 3;
inline constexpr int HighAlarm = 4;
inline constexpr int LowAlarm = 5;
inline constexpr int Delay = 6;
inline constexpr int Max = 7;
inline constexpr int Min = 8;
inline constexpr int Average = 9;
inline constexpr int SerialNo = 10;
inline constexpr int Calibrations = 11;  // cable recorders of the XB kind only
}  // namespace channel_column

// The events list's columns: "Acknowledged" is shown for a live recording only.
std::vector<SummaryColumn> EventColumns(const Logdata& doc);
// The channels list's columns: an XB recorder has one more, "Calibrations".
std::vector<SummaryColumn> ChannelColumns(const Logdata& doc);

// One row per alarm of the document whose channel is a transmitter of the current zone,
// and per alarm of no channel (-1), in list order. An open event runs up to `now` in a
// live recording and up to the recording's end otherwise.
std::vector<SummaryRow> EventRows(const Logdata& doc, Time now);
// One row per channel of the unit in the current zone, in the unit's order.
std::vector<SummaryRow> ChannelRows(const Logdata& doc);

// Orders the rows by the keys of `column` (stable), backwards when `reverse`.
void SortSummaryRows(std::vector<SummaryRow>& rows, int column, bool reverse);

// The column sorted by and the one direction shared by both lists: clicking the head
// that was clicked last reverses the order.
class SummarySort {
public:
    void Click(int column) {
        if (column == column_) reverse_ = !reverse_;
        column_ = column;
    }
    int column() const { return column_; }
    bool reverse() const { return reverse_; }

private:
    int column_ = 0;
    bool reverse_ = false;
};

// The time a click on `column` of a row takes the views to: any column of an event
// goes to its raising; a channel's "Max" and "Min" go to its maximum and minimum, its
// other columns nowhere.
std::optional<Time> SummaryJumpTime(SummaryList list, const SummaryRow& row, int column);

}  // namespace vantor
