#pragma once

#include <string>
#include <vector>

#include "base/Time.h"
#include "model/Hint.h"

namespace vantor {

class Logdata;
class Sensor;

// The four colours of the current readings.
enum class NowColour { Black, Red, Blue, White };

// One value cell: its text (value and units), its colour, and whether the unit asks
// for the exclamation beep at this second.
struct NowValue {
    std::string text;
    NowColour colour = NowColour::Black;
    bool beep = false;
};

// The header band: the evaluation time and its date.
struct NowHeader {
    std::string time;
    std::string date;
};

// Sizes of the rows for one client size. Everything is in pixels.
struct NowLayout {
    int rowHeight = 0;
    int charWidth = 0;    // two thirds of the row height
    int nameColumn = 0;   // x where the channel names start
    int rowsThatFit = 0;  // client height / row height (the header counts as a row)
    bool drawable = false;        // the rows are drawn at all
    bool valuesDrawable = false;  // the value cells are drawn (client height 50 or more)
    bool scrollable = false;      // not every channel of the zone fits
};

// What the alarm scroll (hint 15) asks of the view.
enum class AlarmScrollAction { None, Repaint, ScrolledRow };

// Everything the current-readings view shows of a recording, without a display: one
// row per channel of the current zone, starting at the top channel and wrapping
// round the zone; the values and colours by alarm state (blinking and beeping for a
// raised alarm on a live recording); the header; the fitted row sizes; the scrolling
// through the zone; the tool tips and the acknowledgement of an alarm.
class NowRows {
public:
    static constexpr int kMinimumNameLength = 13;
    static constexpr int kMinimumRowHeight = 6;
    static constexpr int kMinimumValuesHeight = 50;

    explicit NowRows(Logdata& doc);

    // --- the channels of the current zone, in the unit's order, cyclically ---------
    std::vector<Sensor*> ZoneChannels() const;
    // The document's first channel of the zone: its scale channel when that is in the
    // zone (the listing starts there as well), else the zone's first; null for an
    // empty zone.
    Sensor* FirstChannel() const;
    Sensor* NextChannel(const Sensor* from) const;
    Sensor* PreviousChannel(const Sensor* from) const;
    // The channels of the rows from the top channel on, once round the zone.
    std::vector<Sensor*> Rows() const;

    // --- the top row and scrolling ------------------------------------------------------
    Sensor* topChannel() const { return top_; }
    int scrollPosition() const { return scrollPosition_; }
    // Takes the document's first channel of the zone again (first show, hint 16, and
    // whenever the top channel left the zone). Lets the document choose its scale
    // channel when it has none in the zone.
    void ResetTop();
    // A scroll bar step; `newPosition` is the bar's position for the thumb codes.
    // True when the top channel changed.
    bool Scroll(ScrollCode code, int newPosition = 0);
    // Hint 15: stops on alarmed channels, else moves one row on. Nothing while every
    // channel fits.
    AlarmScrollAction AlarmScroll(int rowsThatFit);

    // --- sizes ------------------------------------------------------------------------
    // The longest channel name of the zone, at least 13 characters.
    int LongestName() const;
    // The font height that fits the longest name and the value column across the width.
    static int FittedFontHeight(int clientWidth, int longestName);
    NowLayout Layout(int rowHeight, int clientHeight) const;
    // y of the text of a row (the header is row 0).
    static int RowTextY(int row, int rowHeight) { return row * rowHeight + rowHeight / 4; }
    static int HeaderHeight(int rowHeight) { return rowHeight + rowHeight / 6; }
    // The channel under a point of the client area; null over the header or below the
    // last row.
    Sensor* ChannelAt(int y, int rowHeight) const;

    // --- texts ------------------------------------------------------------------------
    // The time the values belong to: now while recording live, else the time of the
    // record the views point at.
    Time EvaluationTime(Time now) const;
    NowHeader Header(Time now, const std::string& shortDateFormat) const;
    NowValue Value(Sensor& sensor, Time now) const;
    // What follows the document title in its frame's caption: the zone, and while
    // live the seconds to the next live record.
    std::string TitleSuffix(Time now) const;
    // Seconds until a live recording's next record is due (0 when overdue).
    long SecondsToNextLiveRecord(Time now) const;
    // The tool tip over a channel; empty when there is none to show. `cuPort` is the
    // "COM port for CU" setting.
    std::string Tooltip(const Sensor* sensor, int cuPort) const;

    // --- acknowledging ---------------------------------------------------------------------
    static bool CanAcknowledge(const Sensor& sensor);
    static std::string AcknowledgeQuestion(const Sensor& sensor);
    // The user said Yes: the channel's alarm is acknowledged, and so is its latest
    // alarm record raised no later than now.
    void Acknowledge(Sensor& sensor, Time now);

private:
    int zoneIndex(const Sensor* sensor, const std::vector<Sensor*>& zone) const;
    void moveTop(Sensor* newTop);

    Logdata& doc_;
    Sensor* top_ = nullptr;
    int scrollPosition_ = 1;
};

}  // namespace vantor
