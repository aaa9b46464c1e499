#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/Recording.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

// What one channel slot has seen over the recording.
struct SlotStatistics {
    ReadingCode lowestTaken = 10;  // code 10 is below range for types under 13
    ReadingCode maxCode = 9;       // untouched: converts to ValueLow
    ReadingCode minCode = 65000;   // untouched: converts to ValueNoSignal
    int maxRecord = 1;
    int minRecord = 1;
    std::uint64_t sum = 0;  // exact: a sum of 16-bit codes
    std::uint64_t count = 0;
};

constexpr ReadingCode kHighestMeasurement = 64998;

// The mean code in the type's unit, as Convert turns one code into a value.
double AverageValue(int type, double meanCode) {
    if (type == 13 || type == 14 || type > 127) return meanCode - 10.0;
    if (type == 15 || type == 17) return meanCode - 20000.0;
    if (type == 12) return meanCode * 3520.0 / 255.0;
    return meanCode - 1000.0;
}

}  // namespace

// One pass over the codes of the complete records, slot by slot; a code counts when it
// is a measurement. Ties keep the earliest record.
void Recording::ComputeStatistics() {
    const auto channels = static_cast<std::size_t>(std::max(channelCount(), 0));
    const std::size_t sensors = unit.size();
    // Each listed sensor reads its own slot; a sensor listed past the record has none.
    const std::size_t slots = std::min(sensors, channels);

    std::vector<SlotStatistics> stats(sensors);
    for (std::size_t i = 0; i < slots; ++i) {
        if (unit.at(i).type < 13) stats[i].lowestTaken = 11;
    }

    const ReadingCode* record = buffer_.data() + kFirstRecord;
    const std::size_t records = channels == 0 ? 0 : recordsEnd() / channels;
    for (int r = 1; static_cast<std::size_t>(r) <= records; ++r, record += channels) {
        for (std::size_t i = 0; i < slots; ++i) {
            const ReadingCode code = record[i];
            SlotStatistics& s = stats[i];
            if (code < s.lowestTaken || code > kHighestMeasurement) continue;
            s.sum += code;
            ++s.count;
            if (code > s.maxCode) {
                s.maxCode = code;
                s.maxRecord = r;
            }
            if (code < s.minCode) {
                s.minCode = code;
                s.minRecord = r;
            }
        }
    }

    for (std::size_t i = 0; i < sensors; ++i) {
        Sensor& sensor = unit.at(i);
        const SlotStatistics& s = stats[i];
        sensor.fileMax = sensor.Convert(s.maxCode);
        sensor.fileMin = sensor.Convert(s.minCode);
        sensor.fileMaxTime = startTime + SpanBetween(1, s.maxRecord);
        sensor.fileMinTime = startTime + SpanBetween(1, s.minRecord);
        sensor.fileAverage = s.count == 0
                                 ? -100000.0
                                 : AverageValue(sensor.type, static_cast<double>(s.sum) /
                                                                 static_cast<double>(s.count));
    }
}

}  // namespace vantor
