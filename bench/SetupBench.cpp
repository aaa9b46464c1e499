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

void BM_SetupTransfer(benchmark::State& state) {
    CuConfig config;
    config.code = kCode;
    config.model = CuModel::Standard;
    config.baud = static_cast<int>(kBaud);

    double virtualSeconds = 0;
    double limitSeconds = 0;
    double bytesOnWire = 0;
    for (auto _ : state) {
        CollectionUnit cu(config);
        test::TestOpener opener(cu);
        PortTable ports(opener);
        CommSettings settings;
        RecordingUser user(true);  // yes, the unit's data may go
        HiddenSessionView view;
        CommContext context{ports, settings, user, view};
        Logger unit;
        unit.unitType = UnitType::CollectionUnit;
        unit.serialNumber = kCode;
        unit.baudRate = config.baud;
        unit.cuModel = config.model;
        unit.interval = 60;
        SensorGroup transmitters;
        fillTransmitters(transmitters);
        FixedClock clock(config.clock);
        PortSession session(context, unit);
        CuSetup setup(session, transmitters, clock);

        const Micros start = opener.line.now();
        const CommResult result = setup.SendSetup(0);
        const Micros end = opener.line.now();
        if (result != CommResult::Ok || cu.setupImage().empty()) {
            state.SkipWithError("the set-up failed");
            return;
        }
        bytesOnWire = static_cast<double>(opener.line.bytesWritten() + opener.line.bytesReceived());
        virtualSeconds = std::chrono::duration<double>(end - start).count();
        limitSeconds = lineLimitSeconds(bytesOnWire, kCloseSettleSeconds);
    }
    state.counters["virtual_s"] = virtualSeconds;
    state.counters["line_limit_s"] = limitSeconds;
    state.counters["ratio"] = virtualSeconds / limitSeconds;
    state.counters["bytes_on_wire"] = bytesOnWire;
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
    CuConfig config;
    config.code = kCode;
    config.model = CuModel::Standard;
    config.baud = static_cast<int>(kBaud);
    CuUpgradeChoices choices;
    choices.appDirectory = programFolder();

    double virtualSeconds = 0;
    double limitSeconds = 0;
    double bytesOnWire = 0;
    for (auto _ : state) {
        CollectionUnit cu(config);
        test::TestOpener opener(cu);
        PortTable ports(opener);
        CommSettings settings;
        RecordingUser user(true);  // yes, the program may go
        HiddenSessionView view;
        CommContext context{ports, settings, user, view};
        Logger unit;
        unit.unitType = UnitType::CollectionUnit;
        unit.serialNumber = kCode;
        unit.baudRate = config.baud;
        unit.cuModel = config.model;
        PortSession session(context, unit);

        const Micros start = opener.line.now();
        const CommResult result = CuProgram(session, choices).SendUpgrade();
        const Micros end = opener.line.now();
        if (result != CommResult::Ok || cu.programImage().empty()) {
            state.SkipWithError("the upgrade failed");
            return;
        }
        bytesOnWire = static_cast<double>(opener.line.bytesWritten() + opener.line.bytesReceived());
        virtualSeconds = std::chrono::duration<double>(end - start).count();
        const double erase = std::chrono::duration<double>(config.eraseTime).count();
        limitSeconds =
            lineLimitSeconds(bytesOnWire, erase + kCopyWaitSeconds + kCloseSettleSeconds);
    }
    state.counters["virtual_s"] = virtualSeconds;
    state.counters["line_limit_s"] = limitSeconds;
    state.counters["ratio"] = virtualSeconds / limitSeconds;
    state.counters["bytes_on_wire"] = bytesOnWire;
}

BENCHMARK(BM_ProgramUpgrade)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantor
