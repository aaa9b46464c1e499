/*
 * Derives what the graph's axes show: time ticks with date and clock labels, y-axis divisions with
 * their texts, the limit lines, and the scale each channel's line uses. All positions go through
 * ValueToY and TimeToX, so they match the layout and window the lines are drawn in.
 */
#include "presentation/ChartAxes.h"

#include <array>
#include <climits>
#include <cstdio>

#include "base/LocalTime.h"
#include "presentation/ChartMaxMin.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

// Candidate tick spacings in seconds; ChartXStep takes the first one at least as long as the span
// divided by the divisions.
constexpr std::array<int, 30> kXSteps = {
    2,     5,     10,    30,     60,     120,    180,     300,     600,     900,
    1200,  1800,  2400,  3600,   5400,   7200,   10800,   14400,   21600,   32400,
    43200, 64800, 86400, 172800, 345600, 604800, 1209600, 2419200, 4838400, 9676800};

Time secondsOfDay(Time t) {
    const std::tm c = localCalendar(t);
    return c.tm_hour * 3600 + c.tm_min * 60 + c.tm_sec;
}

}  // namespace

ChartScale ScaleOf(const Sensor& sensor) {
    return {sensor.viewMaxScaled, sensor.viewMinScaled};
}

ChartScale LineScale(const Sensor& channel, const Sensor& scaleSensor) {
    const bool axisClass = ChartScaleClass(channel.type) == ChartScaleClass(scaleSensor.type);
    return ScaleOf(axisClass ? scaleSensor : channel);
}

int ChartXStep(double spanSeconds, int divisions) {
    // Example: a span of 7200 s over 8 divisions wants 900 s, and 900 is the first step that is
    // not shorter.
    const double wanted = spanSeconds / (divisions < 1 ? 1 : divisions);
    for (int step : kXSteps) {
        if (step >= wanted) return step;
    }
    return 86400;
}

std::vector<ChartXTick> ChartXTicks(const ChartLayout& layout, const ChartWindow& window,
                                    bool showGrid, const std::string& dateFormat,
                                    const TextWidth& textWidth) {
    std::vector<ChartXTick> ticks;
    const int step = ChartXStep(window.Span(), layout.XDivisions());
    // Steps back to the latest multiple of the step since local midnight, so ticks land on round
    // clock times: a start at 10:07 with 900 s steps begins at 10:00, which is left of the plot
    // and skipped.
    Time t = window.windowStart - secondsOfDay(window.windowStart) % step;
    std::string lastDate;
    int lastDateRight = INT_MIN;
    // Whether a date centred at x stays clear of the one written before.
    const auto roomFor = [&](const std::string& date, int x) {
        if (!textWidth) return true;
        const int w = textWidth(date);
        // A date needs one character width of clearance after the previous date's right end; only
        // a date that fits moves that end.
        if (x - w / 2 < lastDateRight + layout.charWidth) return false;
        lastDateRight = x - w / 2 + w;
        return true;
    };
    for (; t < window.windowEnd; t += step) {
        const int x = TimeToX(layout, window, t);
        if (x > layout.plotLeft + layout.plotWidth) break;
        if (x < layout.plotLeft) continue;
        ChartXTick tick;
        tick.x = x;
        tick.time = t;
        tick.grid = showGrid && t > window.windowStart;
        const std::string date = formatLocalTime(dateFormat.c_str(), t);
        if (date != lastDate && roomFor(date, x)) tick.date = lastDate = date;
        tick.clock = formatLocalTime("%H:%M", t);
        ticks.push_back(std::move(tick));
    }
    return ticks;
}

std::vector<ChartYLabel> ChartYLabels(const ChartLayout& layout, const Sensor& scaleSensor,
                                      int divisions, bool showGrid) {
    std::vector<ChartYLabel> labels;
    const ChartScale scale = ScaleOf(scaleSensor);
    for (int i = 0; i <= divisions; ++i) {
        const int v = scale.minScaled + i * scaleSensor.scaleStep;
        const int y = ValueToY(layout, scale, v);
        // Rows from the axis line down, or above the plot's top, get no label.
        if (!(layout.axisY - layout.plotHeight <= y && y < layout.axisY)) continue;
        ChartYLabel label;
        label.y = y;
        label.value = v;
        label.grid = showGrid && i > 0;
        if (i > 0) {
            char text[32];
            // Steps under one unit (100 hundredths) show a decimal, so 250 becomes " 2.5"; coarser
            // steps show whole units, so 1500 becomes "  15".
            if (scaleSensor.scaleStep < 100)
                std::snprintf(text, sizeof text, "%4.1f", v / 100.0);
            else
                std::snprintf(text, sizeof text, "%4d", v / 100);
            label.text = text;
        }
        labels.push_back(std::move(label));
    }
    return labels;
}

ChartLimitLines ChartLimits(const ChartLayout& layout, const Sensor& scaleSensor) {
    ChartLimitLines lines;
    const ChartScale scale = ScaleOf(scaleSensor);
    const int divisor = ChartDivisor(scaleSensor.type);
    const auto inside = [&](int y) {
        return y > layout.axisY - layout.plotHeight && y < layout.axisY;
    };
    // Limits are divided by the type's divisor and multiplied by 100 into graph values: highLimit
    // 250 with divisor 10 becomes 2500.
    const int high = ValueToY(layout, scale, scaleSensor.highLimit * 100 / divisor);
    const int low = ValueToY(layout, scale, scaleSensor.lowLimit * 100 / divisor);
    if (inside(high)) lines.highY = high;
    if (inside(low)) lines.lowY = low;
    return lines;
}

}  // namespace vantor
