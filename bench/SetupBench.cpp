// Sending a set-up to the collection-unit stand-in on a simulated line at 19200 baud,
// in virtual time: the write command, the unit's readiness around the start byte, the
// eight 128-byte blocks of the 1024-byte image with their acknowledgements, and the
// closing of the port. The counters set the time the transfer took on the line
// against the least it can take: every byte on the wire in both directions at 10 bits
// a byte, plus the pauses the conversation itself prescribes (the port's settling
// time when it closes). The target is within 1.1 times that limit.
//
// The program upgrade (the 256 blocks of 128 bytes of the 32768-byte image after the
// write command's "M") is measured the same way, with the unit's erase before its
// first readiness and the PC's 18-second countdown while the unit copies the program
// added to the prescribed pauses.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/Clock.h"
#include "base/User.h"
#include "comms/PortSession.h"
#include "comms/TestComm.h"
#include "comms/cu/CuProgram.h"
#include "comms/cu/CuSetup.h"
#include "emulators/CollectionUnit.h"
#include "model/Logger.h"
#include "sensors/Sensor.h"
#include "sensors/SensorGroup.h"

namespace vantor {
namespace {

constexpr double kBaud = 19200.0;
constexpr double kBitsPerByte = 10.0;
constexpr double kCloseSettleSeconds = 0.200;
constexpr double kCopyWaitSeconds = 18.0;
constexpr int kCode = 1234;

// The least time `bytes` take on the line both ways, plus the prescribed pauses.
double lineLimitSeconds(double bytes, double pauses) {
    return bytes * kBitsPerByte / kBaud + pauses;
}

// A full standard unit: 32 channels with their descriptions.
void fillTransmitters(SensorGroup& transmitters) {
    for (int channel = 0; channel < 32; ++channel) {
        transmitters
            .Add(std::make_unique<Sensor>(nullptr, channel,
                                          Sensor::PackSerial(10, 11, channel + 1, 1),
                                          SensorType::InternalMinus40, 80, -200, 5))
            ->name = "Channel";
    }
}

// A standard unit stand-in at the line's rate and a session that talks to it, with
// every question answered Yes (the unit's data and program may go).
struct UploadLine {
    explicit UploadLine(const CuConfig& config) : cu(config), opener(cu) {
        unit.unitType = UnitType::CollectionUnit;
        unit.serialNumber = kCode;
        unit.baudRate = config.baud;
        unit.cuModel = config.model;
    }
    double bytesOnWire() const {
        return static_cast<double>(opener.line.bytesWritten() + opener.line.bytesReceived());
    }

    CollectionUnit cu;
    test::TestOpener opener;
    PortTable ports{opener};
    CommSettings settings;
    RecordingUser user{true};
    HiddenSessionView view;
    CommContext context{ports, settings, user, view};
    Logger unit;
};

CuConfig standardUnit() {
    CuConfig config;
    config.code = kCode;
    config.model = CuModel::Standard;
    config.baud = static_cast<int>(kBaud);
    return config;
}

// The last run's virtual time beside the line limit, so the ratio can be read off.
void reportLineUse(benchmark::State& state, double virtualSeconds, double limitSeconds,
                   double bytesOnWire) {
    state.counters["virtual_s"] = virtualSeconds;
    state.counters["line_limit_s"] = limitSeconds;
    state.counters["ratio"] = virtualSeconds / limitSeconds;
    state.counters["bytes_on_wire"] = bytesOnWire;
}

void BM_SetupTransfer(benchmark::State& state) {
    const CuConfig config = standardUnit();
    double virtualSeconds = 0;
    double limitSeconds = 0;
    double bytesOnWire = 0;
    for (auto _ : state) {
        UploadLine line(config);
        line.unit.interval = 60;
        SensorGroup transmitters;
        fillTransmitters(transmitters);
        FixedClock clock(config.clock);
        PortSession session(line.context, line.unit);
        CuSetup setup(session, transmitters, clock);

        const Micros start = line.opener.line.now();
        const CommResult result = setup.SendSetup(0);
        const Micros end = line.opener.line.now();
        if (result != CommResult::Ok || line.cu.setupImage().empty()) {
            state.SkipWithError("the set-up failed");
            return;
        }
        bytesOnWire = line.bytesOnWire();
        virtualSeconds = std::chrono::duration<double>(end - start).count();
        limitSeconds = lineLimitSeconds(bytesOnWire, kCloseSettleSeconds);
    }
    reportLineUse(state, virtualSeconds, limitSeconds, bytesOnWire);
}

BENCHMARK(BM_SetupTransfer)->Unit(benchmark::kMillisecond);

// A program file of the right size in a folder of its own.
std::string programFolder() {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "vantor-bench-program";
    std::filesystem::create_directories(dir);
    // Bytes clear of those that frame a command, as a program's mostly are.
    std::ofstream out(dir / CuProgramFileName(CuModel::Standard),
                      std::ios::binary | std::ios::trunc);
    for (std::size_t i = 0; i < CuProgramImage::kFileSize; ++i)
        out.put(static_cast<char>(i * 7 % 0x60));
    return dir.string();
}

void BM_ProgramUpgrade(benchmark::State& state) {
    const CuConfig config = standardUnit();
    CuUpgradeChoices choices;
    choices.appDirectory = programFolder();

    double virtualSeconds = 0;
    double limitSeconds = 0;
    double bytesOnWire = 0;
    for (auto _ : state) {
        UploadLine line(config);
        PortSession session(line.context, line.unit);

        const Micros start = line.opener.line.now();
        const CommResult result = CuProgram(session, choices).SendUpgrade();
        const Micros end = line.opener.line.now();
        if (result != CommResult::Ok || line.cu.programImage().empty()) {
            state.SkipWithError("the upgrade failed");
            return;
        }
        bytesOnWire = line.bytesOnWire();
        virtualSeconds = std::chrono::duration<double>(end - start).count();
        const double erase = std::chrono::duration<double>(config.eraseTime).count();
        limitSeconds =
            lineLimitSeconds(bytesOnWire, erase + kCopyWaitSeconds + kCloseSettleSeconds);
    }
    reportLineUse(state, virtualSeconds, limitSeconds, bytesOnWire);
}

BENCHMARK(BM_ProgramUpgrade)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantor
