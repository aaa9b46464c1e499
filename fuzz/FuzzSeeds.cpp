// fuzz_seeds OUTDIR: writes a few files of every format, as the program writes them,
// into OUTDIR/<target>/ as the starting corpus of each fuzz target.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "archive/ArchiveWriter.h"
#include "base/Clock.h"
#include "base/User.h"
#include "model/AlarmList.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"
#include "model/LoggerGroup.h"
#include "sensors/SensorGroup.h"

namespace fs = std::filesystem;
using namespace vantor;

namespace {

constexpr Time kStart = 1'700'000'040;

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string documentBytes(Logdata& doc) {
    std::ostringstream out;
    ArchiveWriter archive(out);
    doc.Serialize(archive);
    return out.str();
}

std::unique_ptr<Alarm> alarm(int kind, int channel, Time raised) {
    auto a = std::make_unique<Alarm>(raised);
    a->kind = kind;
    a->channel = channel;
    a->value = 123;
    a->serialNumber = 1234;
    a->projectName = "Cold store";
    a->fileName = "cold.vtd";
    a->endTime = raised + 600;
    return a;
}

void recordings(const fs::path& dir, const Clock& clock, User& user) {
    Logdata empty(clock, user);
    empty.unit.AddChannel(std::make_unique<Sensor>(&empty.unit, 0, Sensor::PackSerial(1, 20, 1, 1), 1, 80, 0, 10));
    empty.RebuildTimeBase(kStart, 60, 60);
    writeFile(dir / "empty.vtd", documentBytes(empty));

    Logdata doc(clock, user);
    doc.unit.unitType = kUnitCollection;
    doc.unit.serialNumber = 1234;
    const int types[] = {1, 3, 13, 15};
    for (int c = 0; c < 4; ++c) {
        doc.unit.AddChannel(
            std::make_unique<Sensor>(&doc.unit, c, Sensor::PackSerial(1, 20, 1, c + 1), types[c], 80, 0, 10));
    }
    doc.Rewind();
    const ReadingCode codes[] = {1100, 1200, 15, 21000, 0, 65001, 10, 20500, 5, 2, 65004, 64999, 1111};
    for (const ReadingCode c : codes) doc.AppendCode(c);
    doc.AppendCode(kEndOfData);
    doc.RebuildTimeBase(kStart, 300, 300);
    doc.ComputeStatistics();
    doc.notes.SetNote(2, "door open", 0xFFFF);
    doc.notes.SetNote(1, "start", 7);
    doc.alarms.AddAlarm(alarm(20167, 1, kStart + 300));
    doc.fileKind = "csv";
    const std::string full = documentBytes(doc);
    writeFile(dir / "filled.vtd", full);
    // The same cut inside its code area (after the unit record, the 36 bytes of the
    // header and five codes), and cut inside its note list.
    std::ostringstream unitRecord;
    ArchiveWriter unitArchive(unitRecord);
    doc.unit.Serialize(unitArchive);
    writeFile(dir / "cut-codes.vtd", full.substr(0, unitRecord.str().size() + 36 + 11));
    writeFile(dir / "cut-notes.vtd", full.substr(0, full.size() - 100));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTDIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    const FixedClock clock(kStart + 3600);
    SilentUser user;
    try {
        for (const char* target : {"fuzz_recording", "fuzz_sensor_list", "fuzz_unit_list", "fuzz_alarm_list"}) {
            fs::create_directories(out / target);
        }
        recordings(out / "fuzz_recording", clock, user);

        SensorGroup transmitters;
        transmitters.Add(std::make_unique<Sensor>(nullptr, 0, Sensor::PackSerial(1, 20, 1, 1), 1, 80, 0, 10));
        transmitters.Add(std::make_unique<Sensor>(nullptr, -1, Sensor::PackSerial(2, 40, 3, 4), 15, 5000, -2000, 30));
        if (transmitters.Save((out / "fuzz_sensor_list").string(), user) != 1) return 1;

        LoggerGroup units((out / "fuzz_unit_list").string());
        units.Update(1234, "Cold store", "0123 456", "", kConnectionModem, false);
        units.Update(2001, "Bakery", "", "COM3", kConnectionExtraPort, false);
        if (units.Save(user) != 1) return 1;

        AppAlarmList alarms;
        alarms.AddAlarm(alarm(20167, 2, kStart));
        alarms.AddAlarm(alarm(96, -1, kStart + 60));
        if (!alarms.SaveToFile((out / "fuzz_alarm_list").string(), kStart + 120, user)) return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
