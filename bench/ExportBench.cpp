// CSV export of a large recording: 1,000,000 records of 32 channels. Writing the export
// should cost no more than four times writing the same number of bytes to a file with
// one large write.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/Clock.h"
#include "base/User.h"
#include "model/Logdata.h"
#include "model/TextExport.h"

namespace vantor {
namespace {

constexpr int kRecords = 1'000'000;
constexpr int kChannels = 32;
constexpr Time kStart = 1'700'000'040;

struct BigRecording {
    BigRecording() : doc(clock, user) {}
    FixedClock clock{kStart};
    SilentUser user;
    Logdata doc;
};

// Built once per run: readings that wander over 80 degrees, as in the load benchmark.
BigRecording& bigRecording() {
    static const std::unique_ptr<BigRecording> recording = [] {
        auto r = std::make_unique<BigRecording>();
        Logdata& doc = r->doc;
        doc.unit.unitType = UnitType::CollectionUnit;
        for (int c = 0; c < kChannels; ++c) {
            doc.unit.AddChannel(std::make_unique<Sensor>(
                &doc.unit, c, Sensor::PackSerial(1, 20, 1, c + 1),
                c % 2 == 0 ? SensorType::InternalMinus40 : SensorType::ExternalMinus40, 80, 0, 10));
        }
        doc.RewindFill();
        doc.reserveCodes(std::size_t{kRecords} * kChannels + 1);
        for (int rec = 0; rec < kRecords; ++rec) {
            for (int c = 0; c < kChannels; ++c) {
                doc.AppendCode(static_cast<ReadingCode>(600 + (rec * 7 + c * 13) % 800));
            }
        }
        doc.AppendCode(kEndOfData);
        doc.RebuildTimeBase(kStart, 60, 60);
        doc.ComputeStatistics();
        doc.display.firstShownRecord = 1;
        doc.display.lastShownRecord = doc.recordCount;
        return r;
    }();
    return *recording;
}

std::string temporaryPath(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

bool exportCsv(Logdata& doc, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const bool written = WriteTextExport(doc, out, ',', {});
    out.close();
    return written && out.good();
}

// The bytes one export writes, measured once.
std::uintmax_t exportSize() {
    static const std::uintmax_t size = [] {
        const std::string path = temporaryPath("vantor-bench-export-size.csv");
        if (!exportCsv(bigRecording().doc, path)) std::abort();
        const std::uintmax_t bytes = std::filesystem::file_size(path);
        std::filesystem::remove(path);
        return bytes;
    }();
    return size;
}

// The least an export can cost: its bytes handed to the file in one write.
void BM_OneLargeWriteBaseline(benchmark::State& state) {
    const std::string bytes(static_cast<std::size_t>(exportSize()), 'x');
    const std::string path = temporaryPath("vantor-bench-baseline.csv");
    for (auto _ : state) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            state.SkipWithError("the file was not written");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    std::filesystem::remove(path);
}
BENCHMARK(BM_OneLargeWriteBaseline)->Unit(benchmark::kMillisecond);

// Header, data and events with "," of every record and channel.
void BM_CsvExport(benchmark::State& state) {
    Logdata& doc = bigRecording().doc;
    const std::uintmax_t size = exportSize();
    const std::string path = temporaryPath("vantor-bench-export.csv");
    for (auto _ : state) {
        if (!exportCsv(doc, path)) {
            state.SkipWithError("the export was not written");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["fileBytes"] = static_cast<double>(size);
    std::filesystem::remove(path);
}
BENCHMARK(BM_CsvExport)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantor
