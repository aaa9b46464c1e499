#pragma once

#include "base/Time.h"

namespace vantor {

class Logdata;

// Where the graph draws: the frame less its margins, the axes and the plot area,
// from the client (or page) rectangle and the display font's character height.
struct ChartLayout {
    int charHeight = 1;
    int charWidth = 0;
    int frameLeft = 0;
    int plotRight = 0;
    int frameBottom = 0;
    int plotTop = 0;
    int plotLeft = 0;
    int axisY = 0;
    int plotWidth = 0;
    int plotHeight = 0;

    // The frame rectangle (left, top, right, bottom) and the character height. The y
    // axis stands five character widths in, or `labelRoom` pixels when that is more:
    // a proportional font's labels can be wider than the character widths allow.
    static ChartLayout FromFrame(int left, int top, int right, int bottom, int charHeight, int labelRoom = 0);
    // On screen the frame is the client area.
    static ChartLayout ForClient(int width, int height, int charHeight, int labelRoom = 0);

    // Nothing is drawn on a plot of 9 pixels or less either way.
    bool Drawable() const { return plotWidth > 9 && plotHeight > 9; }
    // Pixel columns of the plot for the line steps (at least 1).
    int Columns() const { return plotRight - plotLeft < 1 ? 1 : plotRight - plotLeft; }
    // Divisions of the y axis: two character heights each on screen, four on paper.
    int YDivisions(bool printer) const;
    // Divisions of the x axis: nine character widths each, at least 2.
    int XDivisions() const;
};

// The times of the first and last shown record and the recording interval.
struct ChartWindow {
    Time windowStart = 0;
    Time windowEnd = 0;
    int interval = 1;

    static ChartWindow Of(const Logdata& doc);
    // Seconds from the window's start to its end; an empty span counts as 2.
    double Span() const;
};

// The y scale the lines are drawn on (graph values: hundredths of the unit).
struct ChartScale {
    int maxScaled = 0;
    int minScaled = 0;
};

int ValueToY(const ChartLayout& layout, const ChartScale& scale, int value);
int YToValue(const ChartLayout& layout, const ChartScale& scale, int y);
int TimeToX(const ChartLayout& layout, const ChartWindow& window, Time t);
double PixelsPerRecord(const ChartLayout& layout, const ChartWindow& window);
// The time of the record nearest to x, held inside the window.
Time XToTime(const ChartLayout& layout, const ChartWindow& window, int x);

}  // namespace vantor
