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
double AverageValue(SensorType type, double meanCode) {
    if (type == SensorType::Millivolt) return meanCode * 3520.0 / 255.0;
    return meanCode - readingCodeOffset(type);
}

// Takes a channel's codes of a run of records, `stride` codes apart, the first being
// record `firstRecord`. The statistics live in registers meanwhile.
void takeColumn(SlotStatistics& statistics, const ReadingCode* code, std::size_t stride,
                std::size_t count, int firstRecord) {
    SlotStatistics s = statistics;
    for (std::size_t k = 0; k < count; ++k, code += stride) {
        const ReadingCode c = *code;
        if (c < s.lowestTaken || c > kHighestMeasurement) continue;
        s.sum += c;
        ++s.count;
        if (c > s.maxCode) {
            s.maxCode = c;
            s.maxRecord = firstRecord + static_cast<int>(k);
        }
        if (c < s.minCode) {
            s.minCode = c;
            s.minRecord = firstRecord + static_cast<int>(k);
        }
    }
    statistics = s;
}

// Records taken a block at a time: the block stays in the nearest cache while each
// channel walks its column of it.
constexpr std::size_t kBlockRecords = 256;

}  // namespace

// One pass over the codes of the complete records; a code counts when it is a
// measurement. Each channel meets its codes in record order, so ties keep the
// earliest record.
void Recording::ComputeStatistics() {
    const auto channels = static_cast<std::size_t>(std::max(channelCount(), 0));
    const std::size_t sensors = unit.size();
    // Each listed sensor reads its own slot; a sensor listed past the record has none.
    const std::size_t slots = std::min(sensors, channels);

    std::vector<SlotStatistics> stats(sensors);
    for (std::size_t i = 0; i < slots; ++i) {
        if (unit.at(i).type < SensorType::Count) stats[i].lowestTaken = 11;
    }

    const std::size_t records = channels == 0 ? 0 : recordsEnd() / channels;
    for (std::size_t first = 0; first < records; first += kBlockRecords) {
        const std::size_t count = std::min(kBlockRecords, records - first);
        const ReadingCode* block = buffer_.data() + kFirstRecord + first * channels;
        for (std::size_t i = 0; i < slots; ++i) {
            takeColumn(stats[i], block + i, channels, count, static_cast<int>(first) + 1);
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
