// Drawing a large recording: a full paint of 1,000,000 records x 8 channels into the
// graph's image beside a baseline that only walks the same codes once, and the live
// extension that draws only the newest segment.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdint>
#include <vector>

#include "base/Clock.h"
#include "base/User.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "sensors/Sensor.h"
#include "views/LineChart.h"
#include "views/ViewContext.h"

namespace {

using namespace vantor;

constexpr int kRecords = 1'000'000;
constexpr int kChannels = 8;
constexpr Time kStart = 1'765'533'600;

struct Recording {
    FixedClock clock{kStart};
    RecordingUser user;
    Logdata doc{clock, user};
    ViewContext context;

    Recording() {
        test::AddChannels(doc.unit, std::vector<int>(kChannels, 1));
        doc.Rewind();
        doc.reserveCodes(static_cast<std::size_t>(kRecords) * kChannels + 1);
        for (int r = 1; r <= kRecords; ++r)
            for (int c = 0; c < kChannels; ++c)
                doc.AppendCode(static_cast<ReadingCode>(1000 + (r * (c + 3)) % 400));
        doc.AppendCode(kEndOfData);
        doc.RebuildTimeBase(kStart, 60, 60);
        for (std::size_t i = 0; i < doc.unit.size(); ++i) doc.unit.at(i).zone = doc.currentZone;
        doc.scaleSensor = &doc.unit.at(0);
        doc.firstListedRecord = 1;
        doc.lastListedRecord = 20;
        context.font = QFont("DejaVu Sans", 10);
    }
};

Recording& recording() {
    static Recording r;
    return r;
}

void BM_WalkCodes(benchmark::State& state) {
    Logdata& doc = recording().doc;
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const ReadingCode code : doc.storedCodes()) sum += code;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_WalkCodes)->Unit(benchmark::kMillisecond);

void BM_FullPaint(benchmark::State& state) {
    Recording& r = recording();
    LineChart chart(r.doc, r.context, nullptr);
    chart.resize(1000, 600);
    for (auto _ : state) {
        chart.OnUpdate({});
        benchmark::DoNotOptimize(chart.chartImage().constBits());
    }
}
BENCHMARK(BM_FullPaint)->Unit(benchmark::kMillisecond);

void BM_LiveExtension(benchmark::State& state) {
    Recording& r = recording();
    LineChart chart(r.doc, r.context, nullptr);
    chart.resize(1000, 600);
    chart.chartImage();  // the first paint shows everything
    for (auto _ : state) {
        chart.OnUpdate({kHintLiveRecord});
        benchmark::DoNotOptimize(chart.chartImage().constBits());
    }
}
BENCHMARK(BM_LiveExtension)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
