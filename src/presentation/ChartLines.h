#pragma once

#include <string>
#include <vector>

#include "presentation/ChartLayout.h"

namespace vantor {

class ChartSteps;
class Logdata;
class Sensor;

struct ChartPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};
using ChartPolyline = std::vector<ChartPoint>;

// How many records one step of a channel's line takes: one, or for a window wider
// than the plot's pixel columns, (records) / (columns).
int RecordsPerStep(int shownRecords, int columns);

// The lines of each of the steps' channels over the shown window, each on its
// LineScale beside `scaleSensor` (the channel of the y axis): one
// point per record, or for a window wider than the plot one (previous x, high) /
// (x, low) pair per step; a new polyline after every invalid reading; never past the
// last stored record. Values are those of CurrentValue: the original readings come
// from the steps' spreads, the simulated ones (modes 1 and 3) through a cursor. One
// entry per channel, in the steps' order.
std::vector<std::vector<ChartPolyline>> ChannelPolylines(const Logdata& doc,
                                                         const ChartSteps& steps,
                                                         const ChartLayout& layout,
                                                         const ChartWindow& window,
                                                         const Sensor& scaleSensor);
// The lines of one channel; `columns` is the number of pixel columns the steps share
// (the plot's, or fewer for a print preview).
std::vector<ChartPolyline> ChannelPolylines(const Logdata& doc, Sensor& sensor,
                                            const ChartLayout& layout, const ChartWindow& window,
                                            const Sensor& scaleSensor, int columns);

// The same polyline once per pass of the line width (1..5, 0 drawn as 1): each pass
// moved by one or two pixels from the one before, never a wide pen.
std::vector<ChartPolyline> LineWidthPasses(const ChartPolyline& line, int lineWidth);

// Where a note is drawn.
struct ChartNoteMark {
    int x = 0;
    int y = 0;
    int record = 0;
    std::string text;  // UTF-8, as the note holds it
};
std::vector<ChartNoteMark> ChartNotes(const Logdata& doc, const ChartLayout& layout,
                                      const ChartWindow& window, const ChartScale& scale);

// The listing's bracket: x of the first and last listed record, at least 3 apart.
struct ChartBracket {
    int left = 0;
    int right = 0;
};
ChartBracket ChartBracketFor(const Logdata& doc, const ChartLayout& layout,
                             const ChartWindow& window);
// The bracket's strokes: two uprights from plotTop to axisY - 3, each with 4-pixel
// serifs pointing inward at both ends.
std::vector<ChartPolyline> ChartBracketStrokes(const ChartBracket& bracket,
                                               const ChartLayout& layout);

}  // namespace vantor
