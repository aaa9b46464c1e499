/*
 * Computes each shown channel's y range and tick step for the graph. ChartMaxMin either builds new
 * ChartSteps over the shown window or takes steps a paint has already walked. With autoScale,
 * scanWindow reads every step's spread to find each channel's extreme valid codes, the first
 * records holding them, and the sum and count of its valid codes. From these it sets
 * viewMax/viewMin with their times, the scaled extremes and the average, and shareScalePerClass
 * then gives channels of one class a common range. ChartTickStep widens and rounds each range,
 * picks a step from kYSteps and writes both back to the sensor.
 */
#include "presentation/ChartMaxMin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>

#include "model/Logdata.h"
#include "presentation/ChartSteps.h"
#include "presentation/CodeColumn.h"
#include "sensors/Sensor.h"

namespace vantor {

int ChartDivisor(SensorType type) {
    return sensorTypeScale(type);
}

int ChartCodeOffset(SensorType type) {
    return readingCodeOffset(type);
}

// A class is known by the code of one of its types.
int ChartScaleClass(SensorType type) {
    // Types ordered before Humidity, the PT100 and InfraRed types all report the class of
    // ExternalMinus40, and every repeater type reports Repeater's stored number, so each of these
    // groups shares one range.
    if (type < SensorType::Humidity || type == SensorType::PT100 || type == SensorType::InfraRed)
        return storedNumber(SensorType::ExternalMinus40);
    if (isRepeater(type)) return storedNumber(SensorType::Repeater);
    return storedNumber(type);
}

int ChartValue(const Sensor& sensor, int value) {
    if (!IsValidValue(value)) return value;
    // The product is taken in long long so that value times 100 cannot overflow int before the
    // division; with a divisor of 10, a value of 2345 gives 23450.
    return static_cast<int>(static_cast<long long>(value) * 100 / ChartDivisor(sensor.type));
}

namespace {

// Candidate tick steps in ascending order; ChartTickStep takes the first whose product with the
// divisions exceeds the range.
constexpr std::array<int, 21> kYSteps = {1,    2,    5,     8,     10,    20,     40,
                                         50,   80,   100,   200,   400,   500,    1000,
                                         2000, 5000, 10000, 20000, 50000, 100000, 200000};

struct Extremes {
    // Both start outside the scale codes (10 or 11 up to 64998), so the first valid code a channel
    // meets replaces them.
    unsigned largest = 9;
    unsigned smallest = 65000;
    // Record 0 means no extreme was found, since records count from 1; scanWindow sets the view
    // values and times only when these are non-zero.
    int largestRecord = 0;
    int smallestRecord = 0;
    std::uint64_t sum = 0;
    long long count = 0;
};

// Codes 10..64998 are measurements, but code 10 is "below range" for the types
// under 13.
unsigned lowestScaleCode(SensorType type) {
    // Types ordered before SensorType::Count start their measurements at 11, all others at 10.
    return type < SensorType::Count ? 11 : 10;
}
constexpr unsigned kHighestScaleCode = 64998;

// The shown window's valid codes from the steps' spreads; a step holding a marker is
// looked at again without it. The channels' extreme values and their times are set
// from the extreme codes found.
void scanWindow(const Logdata& doc, const ChartSteps& steps, std::vector<Extremes>& ex) {
    const std::vector<Sensor*>& channels = steps.channels();
    // A window starting past the last record shows none.
    if (doc.display.firstShownRecord > steps.last()) return;
    for (int step = 0; step < steps.count(); ++step) {
        for (std::size_t i = 0; i < channels.size(); ++i) {
            const CodeColumn column = steps.column(step, i);
            if (column.count == 0) continue;
            const unsigned lowest = lowestScaleCode(channels[i]->type);
            CodeSpread spread = steps.spread(step, i);
            long long count = column.count;
            // A spread reaching outside the scale codes means the step holds a marker; the spread
            // and count are then recomputed over the valid codes only, so markers enter neither
            // the sum, the count nor the extremes.
            if (spread.low < lowest || spread.high > kHighestScaleCode) {
                spread = SpreadWithin(column, lowest, kHighestScaleCode);
                count = 0;
                for (int k = 0; k < column.count; ++k)
                    count += column[k] >= lowest && column[k] <= kHighestScaleCode;
            }
            Extremes& e = ex[i];
            e.sum += spread.sum;
            e.count += count;
            // A step holding only markers adds nothing; skipping it also keeps firstHolding from
            // searching for a code that is not there.
            if (count == 0) continue;
            // The first record holding a new extreme gives its time.
            const auto firstHolding = [&](unsigned code) {
                int k = 0;
                while (column[k] != code) ++k;
                return steps.stepFirst(step) + k;
            };
            // The strict comparison keeps the earliest record when a later step only ties the
            // extreme.
            if (spread.high > e.largest) {
                e.largest = spread.high;
                e.largestRecord = firstHolding(spread.high);
            }
            if (spread.low < e.smallest) {
                e.smallest = spread.low;
                e.smallestRecord = firstHolding(spread.low);
            }
        }
    }
    for (std::size_t i = 0; i < channels.size(); ++i) {
        Sensor& s = *channels[i];
        const Extremes& e = ex[i];
        if (e.largestRecord != 0) {
            s.viewMax = s.Convert(static_cast<ReadingCode>(e.largest));
            s.viewMaxTime = doc.TimeOfRecord(e.largestRecord);
        }
        if (e.smallestRecord != 0) {
            s.viewMin = s.Convert(static_cast<ReadingCode>(e.smallest));
            s.viewMinTime = doc.TimeOfRecord(e.smallestRecord);
        }
    }
}

// Values of 99999 or more (and -99999 or less) are left out of the shared range. With two channels
// of one class whose maxima are 2500 and 3100, both end with 3100.
void shareScalePerClass(const std::vector<Sensor*>& channels) {
    // class -> (highest max below 99999, lowest min above -99999); a class with no
    // such value keeps its channels' own.
    std::map<int, std::pair<std::optional<int>, std::optional<int>>> range;
    for (const Sensor* s : channels) {
        // Indexing the map creates an empty entry for a class on first use, so every class present
        // gets one.
        auto& [hi, lo] = range[ChartScaleClass(s->type)];
        if (s->viewMaxScaled < 99999)
            hi = std::max(hi.value_or(s->viewMaxScaled), s->viewMaxScaled);
        if (s->viewMinScaled > -99999)
            lo = std::min(lo.value_or(s->viewMinScaled), s->viewMinScaled);
    }
    for (Sensor* s : channels) {
        const auto& [hi, lo] = range[ChartScaleClass(s->type)];
        if (hi) s->viewMaxScaled = *hi;
        if (lo) s->viewMinScaled = *lo;
    }
}

}  // namespace

ChartTicks ChartTickStep(int lo, int hi, bool autoScale, int divisions) {
    if (autoScale) {
        // Widens the range by half a percent outward and truncates toward zero: lo 2000 becomes
        // 1990, hi 3000 becomes 3015, and a negative lo of -2000 becomes -2010.
        lo = static_cast<int>(std::trunc(lo * (lo > 0 ? 0.995 : 1.005)));
        hi = static_cast<int>(std::trunc(hi * (hi > 0 ? 1.005 : 0.995)));
    }
    // A hand-set range upside down would never widen: the range always exceeds one unit.
    if (hi < lo) std::swap(hi, lo);
    // Values are hundredths, so this widens one hundredth at a time on each side until the span
    // exceeds 100: lo = hi = 500 ends at 449..551.
    while (hi - 100 <= lo) {
        --lo;
        ++hi;
    }
    if (autoScale) {
        // Down to a whole unit (toward minus infinity for negative values).
        const int rem = ((lo % 100) + 100) % 100;
        lo -= rem;
    }
    ChartTicks t;
    t.step = 0;
    for (int step : kYSteps) {
        // The products are taken in long long to avoid overflow. For 1900..3015 (span 1115) and 10
        // divisions, 100 gives only 1000, so 200 is chosen.
        if (static_cast<long long>(step) * divisions > static_cast<long long>(hi) - lo) {
            t.step = step;
            break;
        }
    }
    // When no candidate exceeds the span, step 1 is used and noStep reports it.
    if (t.step == 0) {
        t.step = 1;
        t.noStep = true;
    }
    // Continuing the example, lo drops by one more step, from 1900 to 1700.
    if (autoScale) lo -= t.step;
    t.lo = lo;
    t.hi = hi;
    return t;
}

std::vector<Sensor*> ChartChannels(Logdata& doc) {
    return doc.display.ShownChannels(doc.unit);
}

bool ChartMaxMin(Logdata& doc, bool autoScale, int divisions) {
    // Steps as long as fit the nearest cache.
    constexpr int kRecordsPerStep = 2048;
    // Scans in steps of 2048 records, not dense, over the channels the graph draws.
    return ChartMaxMin(doc, autoScale, divisions,
                       ChartSteps(doc, ChartChannels(doc), kRecordsPerStep, false));
}

bool ChartMaxMin(const Logdata& doc, bool autoScale, int divisions, const ChartSteps& steps) {
    const std::vector<Sensor*>& channels = steps.channels();
    if (autoScale) {
        std::vector<Extremes> ex(channels.size());
        scanWindow(doc, steps, ex);
        for (std::size_t i = 0; i < channels.size(); ++i) {
            Sensor& s = *channels[i];
            const Extremes& e = ex[i];
            // The scaled extremes pass the codes through the sensor's Convert and then ChartValue.
            // The average is the mean raw code minus the type's code offset, or -100000.0 when no
            // valid code was found.
            s.viewMaxScaled = ChartValue(s, s.Convert(static_cast<ReadingCode>(e.largest)));
            s.viewMinScaled = ChartValue(s, s.Convert(static_cast<ReadingCode>(e.smallest)));
            s.viewAverage = e.count == 0
                                ? -100000.0
                                : static_cast<double>(e.sum) / static_cast<double>(e.count) -
                                      ChartCodeOffset(s.type);
        }
        // Runs before the ticks, so channels of one class enter ChartTickStep with the same bounds
        // and come out with the same range and step.
        shareScalePerClass(channels);
    }
    bool fits = true;
    for (Sensor* s : channels) {
        const ChartTicks t =
            ChartTickStep(s->viewMinScaled, s->viewMaxScaled, autoScale, divisions);
        // A single channel without a step makes the result false, but every channel's range and
        // step are still written.
        if (t.noStep) fits = false;
        s->viewMinScaled = t.lo;
        s->viewMaxScaled = t.hi;
        s->scaleStep = t.step;
    }
    return fits;
}

}  // namespace vantor
