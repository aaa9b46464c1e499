/*
 * Maps between graph values or times and pixels. FromFrame fixes the plot rectangle once, and
 * ChartWindow::Of takes the shown records' times from the document. ValueToY, TimeToX and their
 * inverses then convert within these, replacing divisions by zero with fixed fallbacks.
 */
#include "presentation/ChartLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/Logdata.h"

namespace vantor {

ChartLayout ChartLayout::FromFrame(int left, int top, int right, int bottom, int charHeight, int labelRoom) {
    ChartLayout l;
    l.charHeight = charHeight;
    l.charWidth = charHeight / 2;
    l.plotTop = top + 10;
    l.frameBottom = bottom - 10;
    l.frameLeft = left;
    l.plotRight = right - 10;
    // Leaves two and a half character heights under the axis: with charHeight 16 and frameBottom
    // 590, the axis lies at 550.
    l.axisY = l.frameBottom - (charHeight * 5) / 2;
    l.plotLeft = l.frameLeft + std::max(l.charWidth * 5, labelRoom);
    l.plotHeight = l.axisY - l.plotTop;
    l.plotWidth = l.plotRight - l.plotLeft - 1;
    return l;
}

ChartLayout ChartLayout::ForClient(int width, int height, int charHeight, int labelRoom) {
    return FromFrame(0, 0, width, height, charHeight, labelRoom);
}

int ChartLayout::YDivisions(bool printer) const {
    const int ch = charHeight == 0 ? 1 : charHeight;
    // Example: 400 pixels from plot top to frame bottom with 16-pixel characters give 12 divisions
    // on screen and 6 on paper.
    const int n = (frameBottom - plotTop) / ((printer ? 4 : 2) * ch);
    return std::max(n, 2);
}

int ChartLayout::XDivisions() const {
    if (charWidth == 0) return 2;
    return std::max((plotRight - frameLeft) / (9 * charWidth), 2);
}

ChartWindow ChartWindow::Of(const Logdata& doc) {
    ChartWindow w;
    w.interval = doc.unit.interval;
    const Time step = doc.unit.interval;
    w.windowStart = doc.startTime;
    // Record numbers count from 1, so record r lies (r-1) intervals after the start.
    if (doc.display.firstShownRecord > 1)
        w.windowStart += (doc.display.firstShownRecord - 1) * step;
    w.windowEnd = doc.startTime + (doc.display.lastShownRecord - 1) * step;
    return w;
}

double ChartWindow::Span() const {
    const double s = static_cast<double>(windowEnd - windowStart);
    return s == 0 ? 2.0 : s;
}

int ValueToY(const ChartLayout& layout, const ChartScale& scale, int value) {
    const std::int64_t range = static_cast<std::int64_t>(scale.maxScaled) - scale.minScaled;
    const std::int64_t q =
        range == 0 ? 0
                   : (static_cast<std::int64_t>(value) - scale.minScaled) * layout.plotHeight / range;
    const std::int64_t y = layout.axisY - q;
    // Far outside the scale the pixel is still a drawable int.
    return static_cast<int>(std::clamp<std::int64_t>(y, 0, 1 << 24));
}

int YToValue(const ChartLayout& layout, const ChartScale& scale, int y) {
    if (layout.plotHeight == 0) return scale.minScaled;
    const double v = static_cast<double>(layout.axisY - y) * (scale.maxScaled - scale.minScaled) /
                     layout.plotHeight;
    return scale.minScaled + static_cast<int>(std::lround(v));
}

int TimeToX(const ChartLayout& layout, const ChartWindow& window, Time t) {
    const double s = static_cast<double>(t - window.windowStart);
    return layout.plotLeft + static_cast<int>(std::trunc(layout.plotWidth * s / window.Span()));
}

double PixelsPerRecord(const ChartLayout& layout, const ChartWindow& window) {
    // A single shown record fills the plot width.
    if (window.windowEnd == window.windowStart) return layout.plotWidth == 0 ? 1.0 : layout.plotWidth;
    const double interval = window.interval == 0 ? 1.0 : window.interval;
    const double ppr = layout.plotWidth / (window.Span() / interval);
    return ppr == 0 ? 1.0 : ppr;
}

Time XToTime(const ChartLayout& layout, const ChartWindow& window, int x) {
    const double r = (x - layout.plotLeft) / PixelsPerRecord(layout, window);
    const double t = static_cast<double>(window.windowStart) + window.interval * r;
    // The nearest record's time: a record's own pixel names that record, not the
    // one before it.
    const double interval = window.interval == 0 ? 1.0 : window.interval;
    // Rounds to whole records: with interval 60, a pixel at 89 s maps to record 1 (60 s) and one
    // at 91 s to record 2 (120 s).
    const double records = std::floor((t - static_cast<double>(window.windowStart)) / interval + 0.5);
    const auto rounded = static_cast<Time>(std::floor(window.windowStart + records * interval + 0.5));
    // The clamp makes pixels left or right of the plot still give a time inside the window; max
    // guards against an end before the start.
    return std::clamp(rounded, window.windowStart, std::max(window.windowStart, window.windowEnd));
}

}  // namespace vantor
