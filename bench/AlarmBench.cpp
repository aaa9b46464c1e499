// Replaying the alarms of a collection-unit recording of 32 channels: one channel stays
// above its limit for the whole recording while the other 31 go out of range for a few
// records in every forty or so, so that the alarm list grows to hundreds of thousands
// of records. The replay should cost the same per record and channel at 250,000 and at
// 1,000,000 records.
//
// The record-by-record walk of the once-a-minute pass is measured beside it on small
// recordings: it finds each alarmed channel's record by walking the list from its
// tail, which with the stuck channel costs the length of the list every record.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>

#include "base/Clock.h"
#include "base/User.h"
#include "model/Logdata.h"
#include "sensors/Sensor.h"

namespace vantor {
namespace {

constexpr int kChannels = 32;
constexpr int kInterval = 60;
constexpr Time kStart = 1'700'000'040;

// The value of channel `c` in record `r`, as a type 1 code (value + 1000).
ReadingCode codeAt(int r, int c) {
    if (c == 0) return 95 + 1000;  // stuck above the high limit
    if ((r + 7 * c) % 997 == 0) return kCodeNoSignal;
    const int period = 40 + c;
    const int phase = (r + 13 * c) % period;
    if (phase < 6) return static_cast<ReadingCode>(1000 + 90 + phase);  // an excursion
    return static_cast<ReadingCode>(1000 + 20 + (r + c) % 9);
}

struct Recording {
    Recording() : clock(kStart + 400'000'000), doc(clock, user) {}
    FixedClock clock;
    SilentUser user;
    Logdata doc;
};

std::unique_ptr<Recording> makeRecording(int records) {
    auto r = std::make_unique<Recording>();
    Logdata& doc = r->doc;
    doc.unit.unitType = UnitType::CollectionUnit;
    for (int c = 0; c < kChannels; ++c) {
        doc.unit.AddChannel(
            std::make_unique<Sensor>(&doc.unit, c, Sensor::PackSerial(1, 20, 1, c + 1),
                                     SensorType::InternalMinus40, 80, 0, 2 * kInterval));
    }
    doc.RewindFill();
    doc.reserveCodes(static_cast<std::size_t>(records) * kChannels + 1);
    for (int rec = 0; rec < records; ++rec) {
        for (int c = 0; c < kChannels; ++c) doc.AppendCode(codeAt(rec, c));
    }
    doc.AppendCode(kEndOfData);
    doc.RebuildTimeBase(kStart, kInterval, kInterval);
    return r;
}

// One recording of each size for the whole run.
Logdata& recording(int records) {
    static std::map<int, std::unique_ptr<Recording>> made;
    auto& slot = made[records];
    if (!slot) slot = makeRecording(records);
    return slot->doc;
}

void BM_RebuildAlarms(benchmark::State& state) {
    const auto records = static_cast<int>(state.range(0));
    Logdata& doc = recording(records);
    for (auto _ : state) {
        doc.RebuildAlarms();
        benchmark::DoNotOptimize(doc.alarms.size());
    }
    state.SetItemsProcessed(state.iterations() * records * kChannels);
    state.counters["alarms"] = static_cast<double>(doc.alarms.size());
    state.counters["time/item"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * records * kChannels,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RebuildAlarms)->Arg(250'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_EvaluateRecordByRecord(benchmark::State& state) {
    const auto records = static_cast<int>(state.range(0));
    Logdata& doc = recording(records);
    for (auto _ : state) {
        doc.alarms.RemoveAllAlarms();
        for (std::size_t i = 0; i < doc.unit.size(); ++i) {
            doc.unit.at(i).alarmStatus = 0;
            doc.unit.at(i).delayCount = 0;
            doc.unit.at(i).peakValue = ValueNoSignal;
        }
        doc.allSignalsLost = false;
        // The pass evaluates the record the views point at.
        RecordCursor cursor(doc);
        doc.pointViewsAt(cursor);
        doc.EvaluateAlarms();
        while (cursor.record() < doc.recordCount && cursor.Advance(1) == 1) {
            doc.pointViewsAt(cursor);
            doc.EvaluateAlarms();
        }
        benchmark::DoNotOptimize(doc.alarms.size());
    }
    state.SetItemsProcessed(state.iterations() * records * kChannels);
    state.counters["alarms"] = static_cast<double>(doc.alarms.size());
    state.counters["time/item"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * records * kChannels,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EvaluateRecordByRecord)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantor
