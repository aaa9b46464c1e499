#include "presentation/ChartLines.h"

#include <algorithm>

#include "model/Logdata.h"
#include "presentation/ChartCursor.h"
#include "presentation/ChartMaxMin.h"
#include "sensors/Sensor.h"

namespace vantor {

int RecordsPerStep(int shownRecords, int columns) {
    const int w = std::max(columns, 1);
    return shownRecords > w ? shownRecords / w : 1;
}

namespace {

// Builds the polylines step by step; a step either continues the line or breaks it.
class LineBuilder {
public:
    std::vector<ChartPolyline> lines;

    void Add(ChartPoint p) { current_.push_back(p); }
    bool Empty() const { return current_.empty(); }
    void Break() {
        if (current_.size() > 1) lines.push_back(std::move(current_));
        current_.clear();
    }

private:
    ChartPolyline current_;
};

}  // namespace

std::vector<ChartPolyline> ChannelPolylines(Logdata& doc, Sensor& sensor, const ChartLayout& layout,
                                            const ChartWindow& window, const ChartScale& scale,
                                            int columns) {
    const CursorKeeper keep(doc);
    const int n = doc.lastShownRecord - doc.firstShownRecord;
    const int k = RecordsPerStep(n + 1, columns);
    const bool dense = n > layout.plotWidth && k > 1;
    const int last = std::min(doc.lastShownRecord, doc.recordCount);
    const auto value = [&] { return ChartValue(sensor, doc.CurrentValue(sensor)); };
    const auto y = [&](int v) { return ValueToY(layout, scale, v); };

    LineBuilder out;
    doc.SeekRecord(doc.firstShownRecord);
    int previousValue = value();
    ChartPoint previous{layout.plotLeft, y(previousValue)};
    bool previousValid = IsValidValue(previousValue);
    while (doc.cursorRecord < last) {
        int high = 0, low = 0;
        bool any = false;
        int stepLast = previousValue;
        int read = 0;
        for (; read < (dense ? k : 1) && doc.cursorRecord < last; ++read) {
            if (doc.Advance(1) == 0) break;
            stepLast = value();
            if (!IsValidValue(stepLast)) continue;
            high = any ? std::max(high, stepLast) : stepLast;
            low = any ? std::min(low, stepLast) : stepLast;
            any = true;
        }
        if (read == 0) break;  // the cursor could not move: the line ends here
        const int x = TimeToX(layout, window, doc.cursorTime);
        if (dense) {
            if (any && previousValid) {
                high = std::max(high, previousValue);
                low = std::min(low, previousValue);
            }
            if (any) {
                out.Add({previous.x, y(high)});
                out.Add({x, y(low)});
            } else {
                out.Break();
            }
        } else if (any) {
            // After a break the line starts at this reading: the one before had no value.
            if (out.Empty() && previousValid) out.Add(previous);
            out.Add({x, y(stepLast)});
        } else {
            out.Break();
        }
        previousValue = stepLast;
        previousValid = IsValidValue(stepLast);
        previous = {x, y(stepLast)};
    }
    out.Break();
    return out.lines;
}

std::vector<ChartPolyline> LineWidthPasses(const ChartPolyline& line, int lineWidth) {
    const int width = std::clamp(lineWidth, 1, 5);
    // Offsets of the passes after the first: up 1, left 1, down 2, right 2.
    static constexpr ChartPoint kMoves[] = {{0, -1}, {-1, 0}, {0, 2}, {2, 0}};
    std::vector<ChartPolyline> passes{line};
    for (int i = 1; i < width; ++i) {
        ChartPolyline next = passes.back();
        for (ChartPoint& p : next) {
            p.x += kMoves[i - 1].x;
            p.y += kMoves[i - 1].y;
        }
        passes.push_back(std::move(next));
    }
    return passes;
}

std::vector<ChartNoteMark> ChartNotes(Logdata& doc, const ChartLayout& layout,
                                      const ChartWindow& window, const ChartScale& scale) {
    const CursorKeeper keep(doc);
    std::vector<ChartNoteMark> marks;
    for (std::size_t i = 0; i < doc.notes.size(); ++i) {
        const CNote& note = doc.notes.at(i);
        const int r = note.GetRecordNumber();
        if (r < doc.firstShownRecord || r > doc.lastShownRecord) continue;
        doc.SeekRecord(r);
        ChartNoteMark m;
        m.record = r;
        m.x = TimeToX(layout, window, doc.cursorTime);
        m.y = note.GetValue() == CNote::kNoLevel ? layout.plotTop + layout.charWidth
                                                 : ValueToY(layout, scale, note.GetValue());
        m.text = note.GetText();
        marks.push_back(std::move(m));
    }
    return marks;
}

ChartBracket ChartBracketFor(const Logdata& doc, const ChartLayout& layout,
                             const ChartWindow& window) {
    const auto timeOf = [&](int r) { return doc.startTime + static_cast<Time>(r - 1) * doc.unit.interval; };
    ChartBracket b;
    b.left = TimeToX(layout, window, timeOf(doc.firstListedRecord));
    b.right = TimeToX(layout, window, timeOf(doc.lastListedRecord));
    if (b.right - b.left < 3) b.right = b.left + 3;
    return b;
}

std::vector<ChartPolyline> ChartBracketStrokes(const ChartBracket& bracket, const ChartLayout& layout) {
    const int top = layout.plotTop;
    const int bottom = layout.axisY - 3;
    return {
        {{bracket.left + 4, top}, {bracket.left, top}, {bracket.left, bottom}, {bracket.left + 4, bottom}},
        {{bracket.right - 4, top}, {bracket.right, top}, {bracket.right, bottom}, {bracket.right - 4, bottom}},
    };
}

}  // namespace vantor
