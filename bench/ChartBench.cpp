// Drawing a large recording: a full paint of 1,000,000 records x 8 channels into the
// graph's image, its walk over the shown records and what it computes from it on
// their own, and the baseline the paint is measured against: one walk over the same
// records reading every channel's code once. The live extension is measured beside drawing one
// segment per channel.
//
// Two recordings: a cold store (four freezers and four chillers with compressor
// cycles, a defrost every six hours and a little noise), where each pixel column's
// envelope covers a channel's daily swing, and a sawtooth whose every step spans
// the whole scale, the most the lines can cost to draw.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/Clock.h"
#include "base/User.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "presentation/ChartAxes.h"
#include "presentation/ChartLines.h"
#include "presentation/ChartMaxMin.h"
#include "presentation/ChartSteps.h"
#include "sensors/Sensor.h"
#include "views/DocumentSignals.h"
#include "views/LineChart.h"
#include "views/ViewContext.h"

namespace {

using namespace vantor;

constexpr int kRecords = 1'000'000;
constexpr int kChannels = 8;
constexpr int kInterval = 60;
constexpr Time kStart = 1'765'533'600;

// Tenths of a degree above code 1000 (type 1).
ReadingCode ColdStoreCode(int channel, int record) {
    const bool freezer = channel % 2 == 0;
    const int setPoint = freezer ? -200 : 40;
    const int cycle = (record + channel * 7) % 30;  // 30-minute compressor cycle
    const int compressor = cycle < 15 ? cycle - 8 : 22 - cycle;
    const int sinceDefrost = (record + channel * 45) % 360;
    const int defrost = sinceDefrost < 20 ? sinceDefrost * 4 : 0;
    const int noise = static_cast<int>((static_cast<unsigned>(record) * 2654435761u >> 28) % 3) - 1;
    return static_cast<ReadingCode>(1000 + setPoint + compressor + defrost + noise);
}

ReadingCode SawtoothCode(int channel, int record) {
    return static_cast<ReadingCode>(1000 + (record * (channel + 3)) % 400);
}

struct Recording {
    FixedClock clock{kStart};
    RecordingUser user;
    Logdata doc{clock, user};
    DocumentSignals notices{doc};
    ViewContext context;

    explicit Recording(ReadingCode (*codeOf)(int, int)) {
        test::AddChannels(doc.unit, std::vector<int>(kChannels, 1));
        doc.RewindFill();
        doc.reserveCodes(static_cast<std::size_t>(kRecords) * kChannels + 1);
        for (int r = 1; r <= kRecords; ++r)
            for (int c = 0; c < kChannels; ++c) doc.AppendCode(codeOf(c, r));
        doc.AppendCode(kEndOfData);
        doc.RebuildTimeBase(kStart, kInterval, kInterval);
        for (std::size_t i = 0; i < doc.unit.size(); ++i)
            doc.unit.at(i).zone = doc.display.currentZone;
        doc.display.scaleSensor = &doc.unit.at(0);
        doc.display.firstShownRecord = 1;
        doc.display.lastShownRecord = kRecords;
        doc.display.firstListedRecord = 1;
        doc.display.lastListedRecord = 20;
        context.font = QFont("DejaVu Sans", 10);
    }
};

Recording& coldStore() {
    static Recording r(ColdStoreCode);
    return r;
}

Recording& sawtooth() {
    static Recording r(SawtoothCode);
    return r;
}

// The baseline: every shown record once, every zone channel's code read once.
void BM_WalkRecords(benchmark::State& state) {
    Logdata& doc = coldStore().doc;
    const std::vector<Sensor*> channels = ChartChannels(doc);
    const auto codes = doc.storedCodes();
    const auto width = static_cast<std::size_t>(doc.channelCount());
    for (auto _ : state) {
        std::vector<unsigned> largest(channels.size(), 0);
        for (int r = doc.display.firstShownRecord; r <= doc.display.lastShownRecord; ++r) {
            const ReadingCode* record = codes.data() + static_cast<std::size_t>(r - 1) * width;
            for (std::size_t c = 0; c < channels.size(); ++c)
                largest[c] = std::max<unsigned>(largest[c], record[channels[c]->recordColumn]);
        }
        benchmark::DoNotOptimize(largest.data());
    }
}
BENCHMARK(BM_WalkRecords)->Unit(benchmark::kMillisecond);

// For comparison: the memory's own speed, every code of the buffer summed in order.
void BM_SumBuffer(benchmark::State& state) {
    Logdata& doc = coldStore().doc;
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const ReadingCode code : doc.storedCodes()) sum += code;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SumBuffer)->Unit(benchmark::kMillisecond);

// The paint's one walk over the shown records, then the scaling and the lines from it.
ChartLayout BenchLayout() {
    return ChartLayout::ForClient(1000, 580, 16);
}

void BM_StepsWalk(benchmark::State& state) {
    Logdata& doc = coldStore().doc;
    const ChartLayout layout = BenchLayout();
    for (auto _ : state) {
        const ChartSteps steps =
            ChartSteps::ForLines(doc, ChartChannels(doc), layout, layout.Columns());
        benchmark::DoNotOptimize(&steps.spread(0, 0));
    }
}
BENCHMARK(BM_StepsWalk)->Unit(benchmark::kMillisecond);

void BM_ScalingAndLines(benchmark::State& state) {
    Logdata& doc = coldStore().doc;
    const ChartLayout layout = BenchLayout();
    const ChartSteps steps =
        ChartSteps::ForLines(doc, ChartChannels(doc), layout, layout.Columns());
    const ChartWindow window = ChartWindow::Of(doc);
    for (auto _ : state) {
        ChartMaxMin(doc, true, 20, steps);
        auto lines = ChannelPolylines(doc, steps, layout, window, *doc.display.scaleSensor);
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_ScalingAndLines)->Unit(benchmark::kMillisecond);

void FullPaint(benchmark::State& state, Recording& r) {
    LineChart chart(r.notices, r.context, nullptr);
    chart.resize(1000, 600);
    for (auto _ : state) {
        chart.OnUpdate({});
        benchmark::DoNotOptimize(chart.chartImage().constBits());
    }
}
void BM_FullPaint(benchmark::State& state) {
    FullPaint(state, coldStore());
}
BENCHMARK(BM_FullPaint)->Unit(benchmark::kMillisecond);
void BM_FullPaintSawtooth(benchmark::State& state) {
    FullPaint(state, sawtooth());
}
BENCHMARK(BM_FullPaintSawtooth)->Unit(benchmark::kMillisecond);

void BM_LiveExtension(benchmark::State& state) {
    Recording& r = coldStore();
    LineChart chart(r.notices, r.context, nullptr);
    chart.resize(1000, 600);
    chart.chartImage();  // the first paint shows everything
    for (auto _ : state) {
        chart.OnUpdate({HintKind::LiveRecord});
        // The notice to the other views, as the event loop would deliver it.
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(chart.chartImage().constBits());
    }
}
BENCHMARK(BM_LiveExtension)->Unit(benchmark::kMicrosecond);

// What the live extension is held to: one short line a channel on the graph's image.
void BM_OneSegmentPerChannel(benchmark::State& state) {
    QImage image(1000, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (auto _ : state) {
        QPainter p(&image);
        for (int c = 0; c < kChannels; ++c) {
            p.setPen(QPen(QColor(255, 0, 0), 1));
            p.drawPolyline(QPolygon({QPoint(990, 100 + 20 * c), QPoint(991, 120 + 20 * c)}));
        }
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_OneSegmentPerChannel)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
