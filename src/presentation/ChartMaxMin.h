#pragma once

#include <optional>
#include <vector>

#include "sensors/ReadingCode.h"
#include "sensors/SensorTypes.h"

namespace vantor {

class ChartSteps;
class Logdata;
class Sensor;

// Graph values are hundredths of the displayed unit: a converted value times 100
// over the type's divisor.
int ChartDivisor(SensorType type);
// What a raw code counts from, for the window's average.
int ChartCodeOffset(SensorType type);
// Channels of one class share a y range: the finer temperature probes and the PT100s
// together, every transmitter type of 128 and above together, the others by type.
int ChartScaleClass(SensorType type);
// A channel's graph value; markers stay markers (invalid).
int ChartValue(const Sensor& sensor, int value);

// The y range and tick step of one channel.
struct ChartTicks {
    int lo = 0;
    int hi = 0;
    int step = 1;
    bool noStep = false;  // no step fits: "corrupted data" and step 1
};
// From the channel's scaled bottom and top: widened half a percent and to more than
// one unit, lowered to a whole unit and one more step when scaling automatically.
ChartTicks ChartTickStep(int lo, int hi, bool autoScale, int divisions);

// The channels the graph draws: those of the current zone, in the unit's order.
std::vector<Sensor*> ChartChannels(Logdata& doc);

// The scaling pass over the shown window. With autoScale, sets every zone channel's
// viewMax/viewMin with their times, viewAverage and viewMaxScaled/viewMinScaled
// (shared per class); always sets the tick step and the final range. Returns false
// when some channel's range fits no tick step.
bool ChartMaxMin(Logdata& doc, bool autoScale, int divisions);
// The same from the zone channels' steps a paint has walked already.
bool ChartMaxMin(const Logdata& doc, bool autoScale, int divisions, const ChartSteps& steps);

}  // namespace vantor
