// Converting and formatting reading codes: every cell of the listing and every point
// of the graph goes through Convert and ValueText.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "sensors/Sensor.h"

namespace vantor {
namespace {

// Each pass of every benchmark goes through this many codes, and SetItemsProcessed multiplies the
// iteration count by it, so the reported rate is codes per second.
constexpr std::size_t kCodes = 1'000'000;

// Seed 7 makes the sequence the same on every run and in both benchmarks that call this, so
// Convert and ValueText are timed over identical input; the distribution includes both ends, so
// codes run from 600 to 1400.
std::vector<ReadingCode> measurementCodes() {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> code(600, 1400);  // -40.0 .. +40.0 for a thermistor
    std::vector<ReadingCode> codes(kCodes);
    for (auto& c : codes) c = static_cast<ReadingCode>(code(random));
    codes[100] = 0;  // markers in between, as real recordings have
    codes[200] = 65004;
    return codes;
}

// The benchmark's argument is the type's stored number.
Sensor sensorOfType(std::int64_t type) {
    Sensor s;
    s.type = fromStoredNumber<SensorType>(static_cast<int>(type));
    return s;
}

void BM_ConvertMillionCodes(benchmark::State& state) {
    const auto codes = measurementCodes();
    Sensor sensor = sensorOfType(state.range(0));
    // The sum goes to DoNotOptimize after the loop, so the compiler cannot drop the Convert calls
    // whose results would otherwise go unused.
    for (auto _ : state) {
        long long sum = 0;
        for (const ReadingCode c : codes) sum += sensor.Convert(c);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCodes));
}
// Each Arg is passed to sensorOfType as a stored type number and registers a separate run.
BENCHMARK(BM_ConvertMillionCodes)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond);

void BM_FormatMillionCodes(benchmark::State& state) {
    const auto codes = measurementCodes();
    Sensor sensor = sensorOfType(state.range(0));
    for (auto _ : state) {
        std::size_t length = 0;
        // Every code is converted before it is formatted, so this figure includes the Convert cost
        // measured by BM_ConvertMillionCodes for the same argument.
        for (const ReadingCode c : codes) length += sensor.ValueText(sensor.Convert(c)).size();
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCodes));
}
BENCHMARK(BM_FormatMillionCodes)->Arg(1)->Arg(15)->Arg(13)->Unit(benchmark::kMillisecond);

void BM_RecorderBytesToCodes(benchmark::State& state) {
    Sensor sensor = sensorOfType(1);
    for (auto _ : state) {
        long long sum = 0;
        // Masking with 0xFF cycles through all 256 byte values, so each is converted 3906 or 3907
        // times per pass (1,000,000 / 256 = 3906.25).
        for (std::size_t i = 0; i < kCodes; ++i)
            sum += sensor.ByteToCode(static_cast<int>(i & 0xFF));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCodes));
}
BENCHMARK(BM_RecorderBytesToCodes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantor
