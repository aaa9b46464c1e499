// Opening and saving a large recording: 1,000,000 records of 32 channels (64 MB of
// codes). Loading with the statistics should cost no more than twice the plain work of
// reading the same bytes and byte-swapping the codes, and hold about 2 bytes a code.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchiveWriter.h"
#include "base/Clock.h"
#include "base/User.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"

// Live heap bytes, so that the memory a load takes can be measured.
namespace {
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void* track(std::size_t size) {
    void* p = std::malloc(size + 16);
    if (p == nullptr) throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = size;
    const std::size_t now = liveBytes += size;
    std::size_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char*>(p) + 16;
}

void untrack(void* p) noexcept {
    if (p == nullptr) return;
    char* block = static_cast<char*>(p) - 16;
    liveBytes -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}
}  // namespace

void* operator new(std::size_t size) {
    return track(size);
}
void* operator new[](std::size_t size) {
    return track(size);
}
void operator delete(void* p) noexcept {
    untrack(p);
}
void operator delete[](void* p) noexcept {
    untrack(p);
}
void operator delete(void* p, std::size_t) noexcept {
    untrack(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    untrack(p);
}

namespace vantor {
namespace {

constexpr int kRecords = 1'000'000;
constexpr int kChannels = 32;
constexpr Time kStart = 1'700'000'040;

struct BigRecording {
    ~BigRecording() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove(path, ignored);
    }
    std::string path;
    std::size_t codesOffset = 0;  // where the code area starts in the file
    std::size_t codeCount = 0;    // codes stored, EndOfData included
};

// Writes the recording once per run; it is removed when the run ends.
const BigRecording& bigRecording() {
    static const BigRecording recording = [] {
        BigRecording r;
        r.path = (std::filesystem::temp_directory_path() / "vantor-bench-1M-x-32.vtd").string();
        const FixedClock clock(kStart);
        SilentUser user;
        Logdata doc(clock, user);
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
        if (!saveDocumentFile(doc, r.path)) std::abort();

        std::ostringstream unitRecord;
        ArchiveWriter archive(unitRecord);
        doc.unit.Serialize(archive);
        r.codesOffset = unitRecord.str().size() + 36;
        r.codeCount = doc.storedCodes().size();
        return r;
    }();
    return recording;
}

// The least that opening can do: read the bytes and turn the codes around.
void BM_ReadAndSwapBaseline(benchmark::State& state) {
    const BigRecording& r = bigRecording();
    const auto size = std::filesystem::file_size(r.path);
    for (auto _ : state) {
        std::vector<char> bytes(size);
        std::ifstream in(r.path, std::ios::binary);
        in.read(bytes.data(), static_cast<std::streamsize>(size));
        auto* codes = reinterpret_cast<std::uint16_t*>(bytes.data() + r.codesOffset);
        std::vector<std::uint16_t> swapped(r.codeCount);
        for (std::size_t i = 0; i < r.codeCount; ++i) {
            std::uint16_t c;
            __builtin_memcpy(&c, codes + i, sizeof c);
            swapped[i] = static_cast<std::uint16_t>((c >> 8) | (c << 8));
        }
        benchmark::DoNotOptimize(swapped.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_ReadAndSwapBaseline)->Unit(benchmark::kMillisecond);

// Opening a recording: load (with the time base) and the statistics.
void BM_LoadWithStatistics(benchmark::State& state) {
    const BigRecording& r = bigRecording();
    const FixedClock clock(kStart);
    SilentUser user;
    double bytesPerCode = 0;
    for (auto _ : state) {
        const std::size_t before = liveBytes.load();
        peakBytes = before;
        Logdata doc(clock, user);
        std::string error;
        if (!loadDocumentFile(doc, r.path, error) || doc.recordCount != kRecords) {
            state.SkipWithError("the recording did not load");
            break;
        }
        bytesPerCode =
            static_cast<double>(peakBytes.load() - before) / static_cast<double>(r.codeCount);
    }
    state.counters["heapBytesPerCode"] = bytesPerCode;
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(r.path)));
}
BENCHMARK(BM_LoadWithStatistics)->Unit(benchmark::kMillisecond);

// The statistics alone, on a loaded recording.
void BM_ComputeStatistics(benchmark::State& state) {
    const BigRecording& r = bigRecording();
    const FixedClock clock(kStart);
    SilentUser user;
    Logdata doc(clock, user);
    std::string error;
    if (!loadDocumentFile(doc, r.path, error)) {
        state.SkipWithError("the recording did not load");
        return;
    }
    for (auto _ : state) doc.ComputeStatistics();
}
BENCHMARK(BM_ComputeStatistics)->Unit(benchmark::kMillisecond);

// Saving a loaded recording to a new file that replaces the old one.
void BM_Save(benchmark::State& state) {
    const BigRecording& r = bigRecording();
    const FixedClock clock(kStart);
    SilentUser user;
    Logdata doc(clock, user);
    std::string error;
    if (!loadDocumentFile(doc, r.path, error)) {
        state.SkipWithError("the recording did not load");
        return;
    }
    const std::string copy = r.path + ".copy.vtd";
    for (auto _ : state) {
        if (!saveDocumentFile(doc, copy)) {
            state.SkipWithError("the recording was not saved");
            break;
        }
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(copy)));
    std::filesystem::remove(copy);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantor
