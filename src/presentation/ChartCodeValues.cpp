/*
 * Fills a code-to-value table once for each sensor type and reuses it, so the graph converts codes
 * by lookup.
 */
#include "presentation/ChartCodeValues.h"

#include "presentation/ChartMaxMin.h"
#include "sensors/Sensor.h"

namespace vantor {

CodeValues::CodeValues(Sensor& sensor) : values(std::size_t{kEndOfData} + 1) {
    for (std::size_t code = 0; code < values.size(); ++code)
        values[code] = ChartValue(sensor, sensor.Convert(static_cast<ReadingCode>(code)));
    const auto valid = [&](std::size_t code) { return IsValidValue(values[code]); };
    std::size_t first = 0;
    while (first < values.size() && !valid(first)) ++first;
    // With no valid code the defaults stay: highest 0 below lowest 1 marks an empty run.
    if (first == values.size()) return;
    std::size_t last = first;
    while (last + 1 < values.size() && valid(last + 1)) ++last;
    for (std::size_t code = first + 1; code <= last; ++code)
        if (values[code] < values[code - 1]) ordered = false;
    // A valid value after the first run of valid codes also makes the table unordered, since the
    // lowest and highest code would miss it.
    for (std::size_t code = last + 1; code < values.size(); ++code)
        if (valid(code)) ordered = false;
    lowest = static_cast<ReadingCode>(first);
    highest = static_cast<ReadingCode>(last);
}

const CodeValues& CodeValueTables::For(Sensor& sensor) {
    const SensorType type = sensor.type;
    auto found = tables_.find(type);
    if (found == tables_.end()) found = tables_.emplace(type, CodeValues(sensor)).first;
    return found->second;
}

}  // namespace vantor
