#include "presentation/ChartLines.h"

#include <algorithm>
#include <optional>

#include "model/Logdata.h"
#include "model/RecordCursor.h"
#include "presentation/ChartAxes.h"
#include "presentation/ChartCodeValues.h"
#include "presentation/ChartMaxMin.h"
#include "presentation/ChartSteps.h"
#include "presentation/CodeColumn.h"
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
    // A line of one point is kept: a reading between two without a value is drawn as a
    // dot, not lost from the graph.
    void Break() {
        if (!current_.empty()) lines.push_back(std::move(current_));
        current_.clear();
    }

private:
    ChartPolyline current_;
};

// One channel's line under construction: the step's high and low, the reading that
// ended the step before, and where that reading was drawn.
struct ChannelTrace {
    LineBuilder out;
    int previousValue = ValueNoSignal;
    ChartPoint previous;
    int high = 0;
    int low = 0;
    bool any = false;
    int stepLast = ValueNoSignal;

    void Start(int value, ChartPoint at) {
        previousValue = value;
        previous = at;
        StartStep();
    }
    void StartStep() {
        any = false;
        stepLast = previousValue;
    }
    void Take(int value) {
        stepLast = value;
        if (!IsValidValue(value)) return;
        high = any ? std::max(high, value) : value;
        low = any ? std::min(low, value) : value;
        any = true;
    }
    // A whole step at once: whether it had a valid reading, its highest and lowest,
    // and its last reading.
    void TakeStep(bool anyValid, int stepHigh, int stepLow, int last) {
        any = anyValid;
        high = stepHigh;
        low = stepLow;
        stepLast = last;
    }
    // Ends a step whose last record lies at x.
    template <typename YOf>
    void EndStep(int x, bool dense, YOf y) {
        const bool previousValid = IsValidValue(previousValue);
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
        } else {
            // After a break the line starts at this reading: the one before had no value.
            // A first reading followed by none stands alone.
            if (out.Empty() && previousValid) out.Add(previous);
            if (any)
                out.Add({x, y(stepLast)});
            else
                out.Break();
        }
        previousValue = stepLast;
        previous = {x, y(stepLast)};
        StartStep();
    }
};

// Simulated values are smoothed over the records before each one: they come through
// a cursor, record by record.
std::vector<ChartPolyline> TraceThroughCursor(const Logdata& doc, Sensor& sensor,
                                              const ChartSteps& steps, const ChartLayout& layout,
                                              const ChartWindow& window,
                                              const Sensor& scaleSensor) {
    const int last = std::min(doc.display.lastShownRecord, doc.recordCount);
    const ChartScale scale = LineScale(sensor, scaleSensor);
    RecordCursor cursor(doc);
    const auto value = [&] { return ChartValue(sensor, cursor.CurrentValue(sensor)); };
    const auto y = [&](int v) { return ValueToY(layout, scale, v); };

    ChannelTrace trace;
    cursor.SeekRecord(doc.display.firstShownRecord);
    trace.Start(value(), {layout.plotLeft, y(value())});
    while (cursor.record() < last) {
        int read = 0;
        for (; read < steps.perStep() && cursor.record() < last; ++read) {
            if (cursor.Advance(1) == 0) break;
            trace.Take(value());
        }
        if (read == 0) break;  // the cursor could not move: the line ends here
        trace.EndStep(TimeToX(layout, window, cursor.time()), steps.dense(), y);
    }
    trace.out.Break();
    return std::move(trace.out.lines);
}

// The original readings of all channels from the steps' spreads: a step's highest
// and lowest valid code give its highest and lowest value; a step holding a marker
// is looked at again without it. Nothing when some channel's conversion does not
// allow comparing codes.
std::optional<std::vector<std::vector<ChartPolyline>>> TraceSteps(const Logdata& doc,
                                                                  const ChartSteps& steps,
                                                                  const ChartLayout& layout,
                                                                  const ChartWindow& window,
                                                                  const Sensor& scaleSensor) {
    const std::vector<Sensor*>& sensors = steps.channels();
    std::vector<std::vector<ChartPolyline>> result(sensors.size());

    // Channels without a reading of their own in the record draw nothing.
    struct Traced {
        std::size_t index;
        const CodeValues* table;
        ChartScale scale;
        ChannelTrace trace;
        int y(const ChartLayout& layout, int v) const { return ValueToY(layout, scale, v); }
    };
    CodeValueTables tables;
    std::vector<Traced> traced;
    for (std::size_t i = 0; i < sensors.size(); ++i) {
        Sensor& s = *sensors[i];
        if (s.type == SensorType::NotUsed || steps.column(0, i).count == 0) continue;
        const CodeValues& table = tables.For(s);
        if (!table.ordered) return std::nullopt;
        if (table.highest < table.lowest) continue;  // no code of this type is ever drawn
        traced.push_back({i, &table, LineScale(s, scaleSensor), {}});
    }
    if (steps.count() == 0) return result;

    for (Traced& t : traced) {
        const int v = t.table->values[steps.column(0, t.index)[0]];
        t.trace.Start(v, {layout.plotLeft, t.y(layout, v)});
    }
    for (int step = 1; step < steps.count(); ++step) {
        const int x = TimeToX(layout, window, doc.TimeOfRecord(steps.stepLast(step)));
        for (Traced& t : traced) {
            const CodeValues& table = *t.table;
            const CodeColumn column = steps.column(step, t.index);
            CodeSpread spread = steps.spread(step, t.index);
            if (spread.low < table.lowest || spread.high > table.highest)
                spread = SpreadWithin(column, table.lowest, table.highest);
            t.trace.TakeStep(spread.high >= spread.low, table.values[spread.high],
                             table.values[spread.low], table.values[column[column.count - 1]]);
            t.trace.EndStep(x, steps.dense(), [&](int v) { return t.y(layout, v); });
        }
    }
    for (Traced& t : traced) {
        t.trace.out.Break();
        result[t.index] = std::move(t.trace.out.lines);
    }
    return result;
}

}  // namespace

std::vector<std::vector<ChartPolyline>> ChannelPolylines(const Logdata& doc,
                                                         const ChartSteps& steps,
                                                         const ChartLayout& layout,
                                                         const ChartWindow& window,
                                                         const Sensor& scaleSensor) {
    const bool simulated = doc.unit.simulationMode == 1 || doc.unit.simulationMode == 3;
    if (!simulated) {
        auto lines = TraceSteps(doc, steps, layout, window, scaleSensor);
        if (lines) return std::move(*lines);
    }
    std::vector<std::vector<ChartPolyline>> result;
    for (Sensor* s : steps.channels())
        result.push_back(TraceThroughCursor(doc, *s, steps, layout, window, scaleSensor));
    return result;
}

std::vector<ChartPolyline> ChannelPolylines(const Logdata& doc, Sensor& sensor,
                                            const ChartLayout& layout, const ChartWindow& window,
                                            const Sensor& scaleSensor, int columns) {
    const ChartSteps steps = ChartSteps::ForLines(doc, {&sensor}, layout, columns);
    return ChannelPolylines(doc, steps, layout, window, scaleSensor).front();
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

std::vector<ChartNoteMark> ChartNotes(const Logdata& doc, const ChartLayout& layout,
                                      const ChartWindow& window, const ChartScale& scale) {
    RecordCursor cursor(doc);
    std::vector<ChartNoteMark> marks;
    for (std::size_t i = 0; i < doc.notes.size(); ++i) {
        const CNote& note = doc.notes.at(i);
        const int r = note.GetRecordNumber();
        if (r < doc.display.firstShownRecord || r > doc.display.lastShownRecord) continue;
        cursor.SeekRecord(r);
        ChartNoteMark m;
        m.record = r;
        m.x = TimeToX(layout, window, cursor.time());
        m.y = note.GetValue() == CNote::kNoLevel ? layout.plotTop + layout.charWidth
                                                 : ValueToY(layout, scale, note.GetValue());
        m.text = note.GetText();
        marks.push_back(std::move(m));
    }
    return marks;
}

ChartBracket ChartBracketFor(const Logdata& doc, const ChartLayout& layout,
                             const ChartWindow& window) {
    ChartBracket b;
    b.left = TimeToX(layout, window, doc.TimeOfRecord(doc.display.firstListedRecord));
    b.right = TimeToX(layout, window, doc.TimeOfRecord(doc.display.lastListedRecord));
    if (b.right - b.left < 3) b.right = b.left + 3;
    return b;
}

std::vector<ChartPolyline> ChartBracketStrokes(const ChartBracket& bracket,
                                               const ChartLayout& layout) {
    const int top = layout.plotTop;
    const int bottom = layout.axisY - 3;
    return {
        {{bracket.left + 4, top},
         {bracket.left, top},
         {bracket.left, bottom},
         {bracket.left + 4, bottom}},
        {{bracket.right - 4, top},
         {bracket.right, top},
         {bracket.right, bottom},
         {bracket.right - 4, bottom}},
    };
}

}  // namespace vantor
