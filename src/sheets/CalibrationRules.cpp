/*
 * Checks and steps the calibration values the recorder dialogs edit: the six bit-value groups, the
 * five PT100 points checked on OK, and a point's spin through the PT100 table. CheckPt100Points
 * may rewrite the points it is given.
 */
#include "sheets/CalibrationRules.h"

#include <algorithm>
#include <cstdlib>

#include "base/StringId.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

constexpr int kLastTableIndex = 255;

}  // namespace

bool BitValuesSuccessive(const BitValues& values) {
    for (std::size_t sensor = 0; sensor < 2; ++sensor) {
        const int low = values[3 * sensor];
        const int middle = values[3 * sensor + 1];
        const int top = values[3 * sensor + 2];
        // Example: low 3, middle 2, top 1 passes; low 4 with middle 2 differs by 2 and refuses the
        // values.
        if (std::abs(low - middle) > 1 || std::abs(top - middle) > 1) return false;
    }
    return true;
}

int CheckPt100Points(Pt100Points& points) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        // The order check runs on the raw temperatures, unused points included, before any point
        // is filled in.
        if (points[i].temperature < points[i - 1].temperature) return str::ValuesNotAscending;
    }
    if (points[0].offset == kUnusedPointOffset) return str::PleaseEnterSomeValues;
    for (std::size_t i = 1; i < points.size(); ++i) {
        // Filling runs forward, so a run of unused points all copy the last used point. Example:
        // temperatures 0, unused, 300 become 0, 0, 300, and the gap of 300 is then refused with
        // the points already filled.
        if (points[i].offset == kUnusedPointOffset) points[i] = points[i - 1];
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (points[i].temperature - points[i - 1].temperature > kLargestPointGap) {
            return str::TemperatureGapTooLarge;
        }
    }
    return 0;
}

double SpinPt100Temperature(double temperature, int step) {
    // The clamp keeps the index within 0..255, so a step past either end of the table returns that
    // end's temperature.
    const int index = std::clamp(Sensor::PT100Index(temperature) + step, 0, kLastTableIndex);
    return Sensor::PT100Degrees(index);
}

}  // namespace vantor
