#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "presentation/ChartLayout.h"

namespace vantor {

class Sensor;

// One tick of the time axis.
struct ChartXTick {
    int x = 0;
    Time time = 0;
    bool grid = false;  // a grid line goes up from it (grid on, past the window's start)
    std::string date;   // empty when the same date was written at an earlier tick
    std::string clock;  // "%H:%M"
};

// The time axis seconds steps, shortest first.
int ChartXStep(double spanSeconds, int divisions);
// The width in pixels a text takes in the display font.
using TextWidth = std::function<int(const std::string&)>;

// Ticks on multiples of the step counted from local midnight, from the window's start
// to its end and not past the plot's right edge. A date is written at the first tick
// of a new date; with `textWidth`, labels stand centred on their tick and a date that
// would run into the one written before waits for a later tick.
std::vector<ChartXTick> ChartXTicks(const ChartLayout& layout, const ChartWindow& window,
                                    bool showGrid, const std::string& dateFormat,
                                    const TextWidth& textWidth = {});

// One division of the y axis.
struct ChartYLabel {
    int y = 0;
    int value = 0;     // graph value
    std::string text;  // empty at the bottom, where the unit stands
    bool grid = false;
};
std::vector<ChartYLabel> ChartYLabels(const ChartLayout& layout, const Sensor& scaleSensor,
                                      int divisions, bool showGrid);

// The limit lines of the scale channel, each only when strictly inside the plot.
struct ChartLimitLines {
    std::optional<int> highY;
    std::optional<int> lowY;
};
ChartLimitLines ChartLimits(const ChartLayout& layout, const Sensor& scaleSensor);

ChartScale ScaleOf(const Sensor& sensor);

// The scale a channel's line is drawn on. A channel of the scale channel's class is
// drawn on the y axis's scale (which may have been set by hand); a channel of another
// class on its own range, the one its class shares: a relative humidity beside
// temperatures, or a door contact beside a PT100, lies far outside the axis's range and
// would otherwise run off the plot.
ChartScale LineScale(const Sensor& channel, const Sensor& scaleSensor);

}  // namespace vantor
