#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/Recording.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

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

// What each listed sensor's slot starts from; a sensor listed past the record has no
// slot and keeps the untouched statistics.
std::vector<SlotStatistics> startingStatistics(const Logger& unit, std::size_t slots) {
    std::vector<SlotStatistics> stats(unit.size());
    for (std::size_t i = 0; i < slots; ++i) {
        if (unit.at(i).type < SensorType::Count) stats[i].lowestTaken = 11;
    }
    return stats;
}

bool sameStarts(const std::vector<SlotStatistics>& counted,
                const std::vector<SlotStatistics>& starts) {
    return std::equal(counted.begin(), counted.end(), starts.begin(), starts.end(),
                      [](const SlotStatistics& a, const SlotStatistics& b) {
                          return a.lowestTaken == b.lowestTaken;
                      });
}

}  // namespace

void Recording::ComputeStatistics() {
    countedValid_ = false;
    UpdateStatistics();
}

// One pass over the codes of the records not counted yet; a code counts when it is a
// measurement. Each channel meets its codes in record order, so ties keep the
// earliest record whether the records were counted at once or a few at a time.
void Recording::UpdateStatistics() {
    const auto channels = static_cast<std::size_t>(std::max(channelCount(), 0));
    // Each listed sensor reads its own slot; a sensor listed past the record has none.
    const std::size_t slots = std::min(unit.size(), channels);
    const std::size_t records = channels == 0 ? 0 : recordsEnd() / channels;

    std::vector<SlotStatistics> starts = startingStatistics(unit, slots);
    const bool extend = countedValid_ && countedChannels_ == channels &&
                        countedRecords_ <= records && sameStarts(slotStatistics_, starts);
    // Counted in locals: the walk over the codes then writes nothing the compiler must
    // suspect of being the buffer.
    std::vector<SlotStatistics> stats = extend ? std::move(slotStatistics_) : std::move(starts);
    const std::size_t counted = extend ? countedRecords_ : 0;
    const ReadingCode* codes = buffer_.data() + kFirstRecord;
    for (std::size_t first = counted; first < records; first += kBlockRecords) {
        const std::size_t count = std::min(kBlockRecords, records - first);
        const ReadingCode* block = codes + first * channels;
        for (std::size_t i = 0; i < slots; ++i) {
            takeColumn(stats[i], block + i, channels, count, static_cast<int>(first) + 1);
        }
    }
    slotStatistics_ = std::move(stats);
    countedRecords_ = records;
    countedChannels_ = channels;
    countedValid_ = true;

    for (std::size_t i = 0; i < unit.size(); ++i) {
        Sensor& sensor = unit.at(i);
        const SlotStatistics& s = slotStatistics_[i];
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
