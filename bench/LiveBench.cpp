// A live recording resumed after the program was away for a week: the missed 1-minute
// intervals of 32 channels are appended one by one (10,080 records) and should take well
// under a second. Beside it, one live append to a recording that already holds a year
// of minutes, which should cost about what an append to a short one costs.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/Clock.h"
#include "base/User.h"
#include "model/DocumentEnvironment.h"
#include "model/LiveRecording.h"
#include "model/Logdata.h"

namespace vantor {
namespace {

constexpr int kChannels = 32;
constexpr int kInterval = 60;
constexpr Time kStart = 1'700'000'040;
constexpr int kWeekOfMinutes = 7 * 24 * 60;
constexpr int kYearOfMinutes = 365 * 24 * 60;

// A live PC recording of `records` records, every channel with a reading to record.
std::unique_ptr<Logdata> liveRecording(const Clock& clock, User& user, int records) {
    auto doc = std::make_unique<Logdata>(clock, user);
    doc->unit.unitType = UnitType::LivePC;
    for (int c = 0; c < kChannels; ++c) {
        doc->unit.AddChannel(std::make_unique<Sensor>(&doc->unit, c,
                                                      Sensor::PackSerial(1, 20, 1, c + 1),
                                                      SensorType::ExternalMinus40, 80, 0, 10));
    }
    doc->RewindFill();
    doc->reserveCodes(static_cast<std::size_t>(records) * kChannels + 1);
    for (int r = 0; r < records; ++r) {
        for (int c = 0; c < kChannels; ++c)
            doc->AppendCode(static_cast<ReadingCode>(600 + (r * 7 + c * 13) % 800));
    }
    doc->AppendCode(kEndOfData);
    doc->RebuildTimeBase(kStart, kInterval, kInterval);
    doc->ComputeStatistics();
    doc->title = "Bench.vtd";
    for (std::size_t i = 0; i < doc->unit.size(); ++i) doc->unit.at(i).latestCode = 1100;
    return doc;
}

void BM_FillWeekGap(benchmark::State& state) {
    SilentUser user;
    const DocumentEnvironment env;
    for (auto _ : state) {
        state.PauseTiming();
        FixedClock clock(kStart);
        auto doc = liveRecording(clock, user, 60);
        clock.set(doc->endTime + static_cast<Time>(kWeekOfMinutes) * kInterval + 30);
        state.ResumeTiming();

        const GapFill fill = FillLiveGap(*doc, env, {}, {});
        if (fill.appended != kWeekOfMinutes) state.SkipWithError("the gap was not filled");
        benchmark::DoNotOptimize(doc->unit.at(0).fileAverage);
    }
    state.counters["records"] = kWeekOfMinutes;
}
BENCHMARK(BM_FillWeekGap)->Unit(benchmark::kMillisecond);

void BM_AppendToLongRecording(benchmark::State& state) {
    SilentUser user;
    const DocumentEnvironment env;
    const FixedClock clock(kStart);
    const auto records = static_cast<int>(state.range(0));
    auto doc = liveRecording(clock, user, records);
    doc->unit.live = 2;
    for (auto _ : state) {
        for (std::size_t i = 0; i < doc->unit.size(); ++i) doc->unit.at(i).latestCode = 1100;
        if (AppendLiveRecord(*doc, false, env) != LiveAppend::Appended)
            state.SkipWithError("the record was not appended");
    }
}
BENCHMARK(BM_AppendToLongRecording)->Arg(60)->Arg(kYearOfMinutes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantor

BENCHMARK_MAIN();
