// A full collection-unit download (the settings, three text blocks and 128 data
// blocks) from the collection-unit stand-in on a simulated line at 19200 baud, in
// virtual time. The counters set the time the read took on the line against the
// least it can take: every byte on the wire in both directions at 10 bits a byte,
// plus the pauses the protocol itself prescribes (50 ms before each acknowledgement
// on the collection unit's port). The target is within 1.1 times that limit.

#include <benchmark/benchmark.h>

#include "base/Clock.h"
#include "base/User.h"
#include "comms/PortSession.h"
#include "comms/TestComm.h"
#include "comms/cu/CuDecode.h"
#include "comms/cu/CuDownload.h"
#include "emulators/CollectionUnit.h"
#include "model/DocumentLifecycle.h"
#include "model/Logdata.h"

namespace vantor {
namespace {

constexpr double kBaud = 19200.0;
constexpr double kBitsPerByte = 10.0;
constexpr double kAckPauseSeconds = 0.050;

// The demonstration unit with more records than it keeps: its data memory is full.
CuConfig fullUnit() {
    CuConfig c = CuConfig::demonstration();
    c.records = 20'000;
    return c;
}

void BM_FullDownload(benchmark::State& state) {
    const CuConfig config = fullUnit();
    {
        const CuImage image(config);
        if (CuImage::dataBlockCount(image.dataStart(), image.dataEnd()) !=
            CuImage::kMaxDataBlocks) {
            state.SkipWithError("the unit does not hold 128 data blocks");
            return;
        }
    }

    double virtualSeconds = 0;
    double limitSeconds = 0;
    double bytesOnWire = 0;
    int blocks = 0;
    int records = 0;
    for (auto _ : state) {
        CollectionUnit cu(config);
        test::TestOpener opener(cu);
        PortTable ports(opener);
        CommSettings settings;
        SilentUser user;
        HiddenSessionView view;
        CommContext context{ports, settings, user, view};
        FixedClock clock(config.clock);
        Logdata doc(clock, user);
        PrepareUnitRead(doc, UnitType::CollectionUnit);
        PortSession session(context, doc.unit);
        CuDownload download(session, doc);

        const Micros start = opener.line.now();
        const CommResult result = download.ReadCU(true, 0);
        const Micros end = opener.line.now();
        if (result != CommResult::Ok) {
            state.SkipWithError("the download failed");
            return;
        }
        records = CompleteRecords(doc);

        blocks = CuImage::kSettingsBlocks + CuImage::kMaxDataBlocks;
        bytesOnWire = static_cast<double>(opener.line.bytesWritten() + opener.line.bytesReceived());
        virtualSeconds = std::chrono::duration<double>(end - start).count();
        limitSeconds = bytesOnWire * kBitsPerByte / kBaud + blocks * kAckPauseSeconds;
    }
    state.counters["virtual_s"] = virtualSeconds;
    state.counters["line_limit_s"] = limitSeconds;
    state.counters["ratio"] = virtualSeconds / limitSeconds;
    state.counters["bytes_on_wire"] = bytesOnWire;
    state.counters["blocks"] = blocks;
    state.counters["records"] = records;
}

BENCHMARK(BM_FullDownload)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantor
