// Reading a full XB and a full XC recorder from their stand-ins on a simulated line at
// 9600 baud, in virtual time: the wake-up, the identification or sync, the settings
// block and every data block with its check bytes, and the end of the transfer. The
// counters set the time the read took against the least it can take: every byte on
// the wire in both directions at 10 bits a byte, plus the pacing the conversation
// prescribes beyond that (the wake-up's run of 0x55 goes one byte per pace unit of a
// millisecond, which a byte at 9600 baud outlasts anyway; the XC's wake-up pauses ten
// units more). The target is within 1.1 times that limit; what is left above the wire
// is the stand-ins' few milliseconds before each answer and the waits for them.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "base/Clock.h"
#include "base/User.h"
#include "comms/TestComm.h"
#include "emulators/XbRecorder.h"
#include "emulators/XcRecorder.h"
#include "model/Logdata.h"
#include "recorders/RecorderRequest.h"
#include "recorders/xb/XbOperations.h"
#include "recorders/xc/XcOperations.h"

namespace vantor {
namespace {

constexpr double kBaud = 9600.0;
constexpr double kBitsPerByte = 10.0;
constexpr double kPaceUnitSeconds = 0.001;
constexpr int kXbWakeRun = 1199;
constexpr int kXcWakeRun = 1999;
constexpr int kXcWakePause = 10;
constexpr Time kPcTime = 1'773'306'000;

// What pacing adds to the wire: a paced byte takes the longer of its time on the wire
// and the pace unit, and a pause takes its units whole.
double pacingBeyondWire(int pacedBytes, int pauseUnits) {
    const double byteSeconds = kBitsPerByte / kBaud;
    const double perByte = kPaceUnitSeconds > byteSeconds ? kPaceUnitSeconds - byteSeconds : 0.0;
    return pacedBytes * perByte + pauseUnits * kPaceUnitSeconds;
}

// An XB with all three inputs whose memory is full: 6656 bytes of readings.
XbConfig fullXb() {
    XbConfig c;
    c.version = 42;
    c.channelFlags = 0x27;  // internal, external, door
    c.interval = 60;
    c.records = XbRecorderDevice::kCapacity / 3;
    c.alarmChannel = 0;
    c.readings = {{100, 110, 120}, {150, 160}, {7, 9}};
    c.moveClockTo(kPcTime);
    return c;
}

// The 8 KB XC with every reading place taken.
XcConfig fullXc() {
    XcConfig c;
    c.model = 80;
    c.interval = 60;
    for (int r = 0; r < XcModelCapacity(c.model); ++r)
        c.readings.push_back(static_cast<std::uint8_t>(100 + r % 50));
    c.endRecordingAt(kPcTime);
    return c;
}

// The last run's virtual time beside the line limit, so the ratio can be read off.
void reportLineUse(benchmark::State& state, double virtualSeconds, double limitSeconds,
                   double bytesOnWire, int records) {
    state.counters["virtual_s"] = virtualSeconds;
    state.counters["line_limit_s"] = limitSeconds;
    state.counters["ratio"] = virtualSeconds / limitSeconds;
    state.counters["bytes_on_wire"] = bytesOnWire;
    state.counters["records"] = records;
}

template <typename DeviceT, typename ConfigT, typename Read>
void measureRead(benchmark::State& state, const ConfigT& config, Read read, double pacingSeconds) {
    double virtualSeconds = 0;
    double limitSeconds = 0;
    double bytesOnWire = 0;
    int records = 0;
    for (auto _ : state) {
        DeviceT recorder(config);
        test::TestOpener opener(recorder);
        CommSettings settings;
        RecordingUser user;
        HiddenSessionView view;
        const FixedClock clock(kPcTime);
        Logdata doc(clock, user);

        const Micros start = opener.line.now();
        const RecorderReadResult result =
            read(RecorderRequest(opener, settings, user, view, clock), doc);
        const Micros end = opener.line.now();
        if (result.outcome.result != 1) {
            state.SkipWithError("the read failed");
            return;
        }
        bytesOnWire = static_cast<double>(opener.line.bytesWritten() + opener.line.bytesReceived());
        virtualSeconds = std::chrono::duration<double>(end - start).count();
        limitSeconds = bytesOnWire * kBitsPerByte / kBaud + pacingSeconds;
        doc.RebuildTimeBase(doc.startTime, doc.unit.interval, 0);
        records = doc.recordCount;
    }
    reportLineUse(state, virtualSeconds, limitSeconds, bytesOnWire, records);
}

void BM_ReadFullXb(benchmark::State& state) {
    measureRead<XbRecorderDevice>(state, fullXb(), ReadXB, pacingBeyondWire(kXbWakeRun, 0));
}

void BM_ReadFullXc(benchmark::State& state) {
    measureRead<XcRecorderDevice>(state, fullXc(), ReadXC,
                                  pacingBeyondWire(kXcWakeRun, kXcWakePause));
}

BENCHMARK(BM_ReadFullXb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFullXc)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantor
