// The graph's printed report of a 1,000,000-record recording (4 channels, one a
// minute): rendered into a PDF file held in memory and into an A4 page image at
// 300 dpi. Target: under 1 s each. The lines are the envelope steps of the plot's
// pixel columns, so the page costs about as much as a screen paint of the same
// window, not one segment per record.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <vector>

#include "base/Clock.h"
#include "base/User.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "reports/GraphReport.h"
#include "sensors/Sensor.h"

namespace {

using namespace vantor;

constexpr int kRecords = 1'000'000;
constexpr int kChannels = 4;
constexpr int kInterval = 60;
constexpr Time kStart = 1'765'533'600;

// Cold rooms with compressor cycles and a defrost every six hours (tenths above 1000).
ReadingCode RoomCode(int channel, int record) {
    const int setPoint = channel % 2 == 0 ? -200 : 40;
    const int cycle = (record + channel * 7) % 30;
    const int compressor = cycle < 15 ? cycle - 8 : 22 - cycle;
    const int sinceDefrost = (record + channel * 45) % 360;
    const int defrost = sinceDefrost < 20 ? sinceDefrost * 4 : 0;
    return static_cast<ReadingCode>(1000 + setPoint + compressor + defrost);
}

struct Recording {
    FixedClock clock{kStart};
    RecordingUser user;
    Logdata doc{clock, user};
    ReportOptions options;

    Recording() {
        test::AddChannels(doc.unit, std::vector<int>(kChannels, 1));
        doc.RewindFill();
        doc.reserveCodes(static_cast<std::size_t>(kRecords) * kChannels + 1);
        for (int r = 1; r <= kRecords; ++r)
            for (int c = 0; c < kChannels; ++c) doc.AppendCode(RoomCode(c, r));
        doc.AppendCode(kEndOfData);
        doc.RebuildTimeBase(kStart, kInterval, kInterval);
        doc.ComputeStatistics();
        for (std::size_t i = 0; i < doc.unit.size(); ++i) {
            doc.unit.at(i).zone = doc.display.currentZone;
            doc.unit.at(i).AssignColour();
        }
        doc.title = "bench.vtr";
        doc.display.scaleSensor = &doc.unit.at(0);
        doc.display.firstShownRecord = 1;
        doc.display.lastShownRecord = kRecords;
        options.font = QFont("DejaVu Sans");
        options.font.setPixelSize(16);
    }
};

Recording& recording() {
    static Recording r;
    return r;
}

void BM_GraphReportPdf(benchmark::State& state) {
    Recording& r = recording();
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QPdfWriter writer(&out);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        GraphReport report(r.doc, r.options);
        if (report.Prepare(writer).stop != 0) state.SkipWithError("page too low");
        QPainter painter(&writer);
        report.PaintPage(painter, 1);
        painter.end();
        state.counters["bytes"] = static_cast<double>(out.size());
    }
}
BENCHMARK(BM_GraphReportPdf)->Unit(benchmark::kMillisecond);

void BM_GraphReportA4Image300Dpi(benchmark::State& state) {
    Recording& r = recording();
    // A4 at 300 dpi.
    QImage page(2480, 3508, QImage::Format_RGB32);
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    for (auto _ : state) {
        page.fill(Qt::white);
        GraphReport report(r.doc, r.options);
        if (report.Prepare(page).stop != 0) state.SkipWithError("page too low");
        QPainter painter(&page);
        report.PaintPage(painter, 1);
        painter.end();
        benchmark::DoNotOptimize(page.constBits());
    }
}
BENCHMARK(BM_GraphReportA4Image300Dpi)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
