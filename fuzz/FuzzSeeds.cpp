// fuzz_seeds OUTDIR: writes a few files of every format, as the program writes them,
// into OUTDIR/<target>/ as the starting corpus of each fuzz target.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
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

// The program's clock in main is set an hour after this, so every seed's times lie before its
// "now".
constexpr Time kStart = 1'700'000'040;

// Truncation replaces any seed left from an earlier run. A failed write throws; main catches it
// and exits with 1.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The document is written with the same Serialize that saving uses, so the seeds have the layout
// fuzz_recording loads.
std::string documentBytes(Logdata& doc) {
    std::ostringstream out;
    ArchiveWriter archive(out);
    doc.Serialize(archive);
    return out.str();
}

// Only kind, channel and raised time vary between calls; the alarm ends 600 seconds after it is
// raised.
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

// Writes four seeds: a one-channel document with a time base but no codes, a filled four-channel
// document, and two truncated copies of the filled one.
void recordings(const fs::path& dir, const Clock& clock, User& user) {
    Logdata empty(clock, user);
    empty.unit.AddChannel(std::make_unique<Sensor>(&empty.unit, 0, Sensor::PackSerial(1, 20, 1, 1),
                                                   SensorType::InternalMinus40, 80, 0, 10));
    empty.RebuildTimeBase(kStart, 60, 60);
    writeFile(dir / "empty.vtd", documentBytes(empty));

    Logdata doc(clock, user);
    doc.unit.unitType = UnitType::CollectionUnit;
    doc.unit.serialNumber = 1234;
    const SensorType types[] = {SensorType::InternalMinus40, SensorType::ExternalMinus40,
                                SensorType::Count, SensorType::PT100};
    for (int c = 0; c < 4; ++c) {
        doc.unit.AddChannel(std::make_unique<Sensor>(
            &doc.unit, c, Sensor::PackSerial(1, 20, 1, c + 1), types[c], 80, 0, 10));
    }
    doc.RewindFill();
    const ReadingCode codes[] = {1100,  1200, 15, 21000, 0,     65001, 10,
                                 20500, 5,    2,  65004, 64999, 1111};
    // Thirteen codes over four channels fill three records with one code left over, and a single
    // kEndOfData closes them.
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
    // The unit record is serialized on its own only to learn its length; the cut is counted from
    // the start of the full file.
    writeFile(dir / "cut-codes.vtd", full.substr(0, unitRecord.str().size() + 36 + 11));
    writeFile(dir / "cut-notes.vtd", full.substr(0, full.size() - 100));
}

// Older recorder files are never written by the program: these are put together from
// their layout (little-endian words, length-prefixed strings).
class RecorderBytes {
public:
    // u8 keeps only the low 8 bits, and u16 writes the low byte first, so u16(0x1E05) appends 05
    // then 1E. u32 writes its low word first.
    RecorderBytes& u8(unsigned v) {
        bytes_.push_back(static_cast<char>(v & 0xFF));
        return *this;
    }
    RecorderBytes& u16(unsigned v) { return u8(v).u8(v >> 8); }
    RecorderBytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    // The length prefix is one byte, and the characters follow without a terminator.
    RecorderBytes& str(const std::string& s) {
        u8(static_cast<unsigned>(s.size()));
        bytes_ += s;
        return *this;
    }
    // Signature, model or format word, serial, interval, mode flag, show-limits, then
    // the channel count and two channel entries (column, status, high, low).
    RecorderBytes& unitStart(unsigned word, unsigned serial, bool setupBits) {
        // With setupBits an extra word 3 goes in before the channel count of 2; each channel entry
        // is two bytes and two words.
        str("VT1").u16(word).u16(serial).u16(60).u16(0).u16(1);
        if (setupBits) u16(3);
        return u16(2).u8(1).u8(1).u16(80).u16(0).u8(0).u8(4).u16(90).u16(10);
    }
    // Each field is a short tag string followed by a 32-bit time; the end lies 60 seconds after
    // the start, and " Rec" is followed by a 16-bit 2.
    RecorderBytes& dataHeader() {
        return str(" Stt")
            .u32(kStart)
            .str(" End")
            .u32(kStart + 60)
            .str(" Ini")
            .u32(kStart)
            .str(" Rec")
            .u16(2);
    }
    RecorderBytes& dataFooter(unsigned timeMarker) {
        u16(4).u16(1).u16(timeMarker);
        for (int i = 0; i < 5; ++i) u16(0);
        return *this;
    }
    // Unlike u16, these words go high byte first: 1100 (0x044C) is written as 04 then 4C.
    RecorderBytes& codes(std::initializer_list<unsigned> words) {
        for (const unsigned c : words) u8(c >> 8).u8(c);
        return *this;
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

void recorderFiles(const fs::path& dir) {
    RecorderBytes xc;
    xc.unitStart(40, 0x1E05, true).str("Cold store").str("Outside").str("Inside").str("Ann");
    // This file stores its readings one byte each, and the run ends with 0xFF.
    xc.dataHeader().u8(100).u8(150).u8(45).u8(5).u8(0xFF).dataFooter(32);
    writeFile(dir / "unit.xc", xc.bytes());

    RecorderBytes dataOnly;
    // No unit part at all: the file starts directly with the data header.
    dataOnly.dataHeader().u8(32).u8(40).u8(0xFF).dataFooter(0);
    writeFile(dir / "data-only.vt1", dataOnly.bytes());

    RecorderBytes basic;
    basic.unitStart(7, 1234, false).str("Bakery").str("Zero").str("Bob");
    basic.dataHeader().codes({1100, 1200, 1110, 1210, 0xFFFF}).dataFooter(32);
    writeFile(dir / "basic.xa", basic.bytes());

    // A unit below 3000 stores ten serial-number/delay entries.
    RecorderBytes extended;
    extended.unitStart(0x2222, 2500, false).str("Bakery").str("Zero").str("Bob").str("");
    // Ten entries of a 32-bit number and a 16-bit word, 6 bytes each, 60 bytes in all.
    for (unsigned j = 0; j < 10; ++j) extended.u32(0x01140100 + j).u16(10 + j);
    extended.u16(2).dataHeader().codes({0x1234, 1000, 0xFFFF}).dataFooter(7);
    writeFile(dir / "extended.xa", extended.bytes());

    RecorderBytes phone;
    phone.unitStart(0x2223, 4000, false).str("Bakery").str("Zero").str("Bob").str("");
    // Two number/word entries, then a count of 1 and a string, then five zero words before the
    // data.
    phone.u32(0x02280304).u16(30).u32(0x02280305).u16(45).u16(1).str("0123 456");
    for (int i = 0; i < 5; ++i) phone.u16(0);
    phone.dataHeader().codes({1100, 1200, 0xFFFF}).dataFooter(32);
    writeFile(dir / "phone.xa", phone.bytes());
}

}  // namespace

// Exits with 2 on wrong usage, with 1 when a save reports failure or anything throws, and with 0
// otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTDIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    const FixedClock clock(kStart + 3600);
    SilentUser user;
    try {
        // One folder per fuzz target is created before any seed is written, since writeFile does
        // not create folders.
        for (const char* target : {"fuzz_recording", "fuzz_sensor_list", "fuzz_unit_list",
                                   "fuzz_alarm_list", "fuzz_recorder_import"}) {
            fs::create_directories(out / target);
        }
        recordings(out / "fuzz_recording", clock, user);
        recorderFiles(out / "fuzz_recorder_import");

        SensorGroup transmitters;
        transmitters.Add(std::make_unique<Sensor>(nullptr, 0, Sensor::PackSerial(1, 20, 1, 1),
                                                  SensorType::InternalMinus40, 80, 0, 10));
        transmitters.Add(std::make_unique<Sensor>(nullptr, -1, Sensor::PackSerial(2, 40, 3, 4),
                                                  SensorType::PT100, 5000, -2000, 30));
        if (transmitters.Save((out / "fuzz_sensor_list").string(), user) != 1) return 1;

        // The list is given its file path here, and Save writes there.
        LoggerGroup units((out / "fuzz_unit_list").string());
        units.Update(1234, "Cold store", "0123 456", "", ConnectionKind::Modem, false);
        units.Update(2001, "Bakery", "", "COM3", ConnectionKind::Network, false);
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
