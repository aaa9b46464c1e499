/*
 * Tests recorder-file import by building byte images in memory and checking the Logdata that
 * ImportRecorderFile leaves. Each file is a unit part, a tagged data header, the readings and the
 * display words. Each ImportCase row builds its file with file() and lists the unit fields,
 * channels, reading codes, times and user messages it expects. The same rows drive a
 * save-and-reopen round trip and a test that cuts the file at each byte. A cut must raise an "ends
 * early" error naming the part it falls in, and must still leave a recording that expectConsistent
 * accepts. Other tests cover where ReadLegacyUnit stops, choosing the unit type from the
 * extension, and importing from a path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "base/Clock.h"
#include "base/User.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"
#include "model/RecorderImport.h"
#include "sensors/Sensor.h"
#include "support/ByteImage.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

using test::ByteImage;

using Bytes = std::vector<unsigned char>;

constexpr Time kNow = 1'700'100'000;
// Whole minute: 1'700'000'040 / 60 = 28'333'334 with no remainder.
constexpr Time kStart = 1'700'000'040;  // on a whole minute
// Set-up time is one hour (3600 s) before the start.
constexpr Time kSetup = kStart - 3600;
// 8 × 3600 s; some rows expect start and set-up shifted back by this much.
constexpr Time kEightHours = 28800;
constexpr const char* kNoChannels = "No channels set: setting to one";

// One channel entry of a unit part: column byte, status byte, high and low words.
struct Entry {
    unsigned column, status, high, low;
};

// Fields of one unit part; unitPart writes them in a fixed order around constant mode,
// show-limits, project and operator values.
struct UnitPart {
    unsigned word;  // XC model, XA format
    unsigned serial;
    unsigned interval;
    std::optional<unsigned> setupBits;  // the word written only by XC recorders from 30-00 on
    std::vector<Entry> entries;
    std::vector<std::string> names;
};

// Signature, model/format word, serial, interval, mode flag 1, show-limits 0,
// [set-up bits], count, entries, project, names, operator.
ByteImage unitPart(const UnitPart& u) {
    ByteImage f;
    f.str("VT1").u16(u.word).u16(u.serial).u16(u.interval).u16(1).u16(0);
    // Written only when present, so XA rows and XC rows without set-up bits lack this word.
    // XcWithSetupBits writes 0x0213 and expects xbSetupBits 0x13.
    if (u.setupBits) f.u16(*u.setupBits);
    // The entry count precedes the entries; the names list may be shorter than the entries.
    f.u16(static_cast<unsigned>(u.entries.size()));
    for (const Entry& e : u.entries) f.u8(e.column).u8(e.status).u16(e.high).u16(e.low);
    f.str("Cold store");
    for (const std::string& name : u.names) f.str(name);
    f.str("Ann");
    return f;
}

// The XA extension: a text, (serial, delay) entries, the simulation mode, and the
// phone number with five reserved words when one is given.
ByteImage& extension(ByteImage& f,
                     const std::vector<std::pair<std::uint32_t, unsigned>>& serialDelays,
                     unsigned simulation, const std::optional<std::string>& phone = std::nullopt) {
    // Each entry is a 32-bit serial followed by a 16-bit delay.
    f.str("ext");
    for (const auto& [serial, delay] : serialDelays) f.u32(serial).u16(delay);
    f.u16(simulation);
    // The phone and its five reserved words appear only with a phone. Without one, the simulation
    // word is the extension's last.
    if (phone) {
        f.str(*phone);
        for (int i = 0; i < 5; ++i) f.u16(0xABCD);
    }
    return f;
}

// The ten entries a unit below 3000 stores: entry j is channel 10 - j. Channel 1 has
// no serial number.
std::vector<std::pair<std::uint32_t, unsigned>> tenSerialDelays() {
    // j runs 1..10, so the channels go 9 down to 0. Channel c gets serial 0x01140100 + c and delay
    // 5c; channel 1 gets serial 0 instead. Example: channel 2 gives (0x01140102, 10).
    std::vector<std::pair<std::uint32_t, unsigned>> entries;
    for (unsigned j = 1; j <= 10; ++j) {
        const unsigned channel = 10 - j;
        entries.emplace_back(channel == 1 ? 0u : 0x01140100u + channel, 5 * channel);
    }
    return entries;
}

// One code per byte pair, high byte first. Example: 1100 (0x044C) gives 0x04, 0x4C.
Bytes words(const std::vector<unsigned>& codes) {
    ByteImage f;
    for (const unsigned c : codes) f.u8(c >> 8).u8(c);
    return f.bytes;
}

// 4 × 5 + 3 × 4 + 2 = 34: each tag is counted as five bytes, each time as four, and the record
// count as two.
constexpr std::size_t kHeaderBytes = 4 * 5 + 3 * 4 + 2;  // four tags, three times, the count

struct ChannelWant {
    int channel;
    int type;
    int high;
    int low;
    std::uint32_t serial;
    int delay;
    std::string name;
    int critical;
};

struct UnitWant {
    int serialNumber;
    int interval;
    int modelByte;
    int xbSetupBits;
    int simulationMode;
    std::string phone;
};

struct ImportCase {
    const char* name;
    UnitType unitType;
    Bytes unitBytes;
    Bytes readingBytes;
    unsigned layout;
    unsigned grid;
    unsigned timeMarker;
    UnitWant unit;
    // The low byte of each file word sets the expected limits, e.g. 0x0164 gives 0x64. A channel
    // with no name in the file is expected as "N".
    std::vector<ChannelWant> channels;  // in list order; each reads the slot of its place
    std::vector<ReadingCode> codes;     // before EndOfData
    Time start;
    Time setup;
    int records;
    int recordsPerLine;
    int firstChannelMax;
    std::vector<std::string> messages;

    // Unit part, then the tagged header (an end time that is counted again), the
    // readings and the display words.
    Bytes file() const {
        // The " End" time (kStart + 99999) is never expected back. Rows expect endTime = start +
        // (records - 1) × interval instead.
        ByteImage f;
        f.raw(unitBytes)
            .str(" Stt")
            .u32(kStart)
            .str(" End")
            .u32(kStart + 99999)
            .str(" Ini")
            .u32(kSetup)
            .str(" Rec")
            .u16(77)
            .raw(readingBytes)
            .u16(layout)
            .u16(grid)
            .u16(timeMarker);
        // Five zero words follow the three display words.
        for (int i = 0; i < 5; ++i) f.u16(0);
        return f.bytes;
    }
};

// Columns run 2, 1, 0 in file order. With only two names, the channel that gets none is expected
// as "N".
const std::vector<Entry> kThreeEntries = {
    {2, 1, 0x0150, 0x0105}, {1, 2, 0x0132, 0x00F6}, {0, 3, 0x0164, 0x0010}};
// Channels without a serial number in the file are numbered 0.0.0.(channel + 1).
const std::vector<ChannelWant> kThreeChannels = {{0, 6, 0x64, 0x10, 1, 0, "Zero", 1},
                                                 {1, 9, 0x32, 0xF6, 2, 0, "One", 1},
                                                 {2, 8, 0x50, 0x05, 3, 0, "N", 1}};

std::vector<ImportCase> importCases() {
    // Serial 2500 is below 3000, so the extension carries all ten serial/delay entries even though
    // the unit has three channels.
    ByteImage xaSmall = unitPart({0x2222, 2500, 60, {}, kThreeEntries, {"One", "Zero"}});
    extension(xaSmall, tenSerialDelays(), 2);
    // Two entries for two channels, last channel first: channel 1 expects (0x02280304, 30) and
    // channel 0 expects (0x02280305, 45).
    ByteImage xaPhone =
        unitPart({0x2223, 4000, 60, {}, {{1, 4, 0x0150, 0}, {0, 1, 0x0078, 0x00FF}}, {"Zero"}});
    extension(xaPhone, {{0x02280304, 30}, {0x02280305, 45}}, 1, "0123 456");

    // XC rows give one byte per reading ending in 0xFF; XA rows give words ending in 0xFFFF.
    // Records are codes ÷ channels. Example: XcWithSetupBits has 6 codes over 3 channels, giving 2
    // records. Rows whose time marker is not 32 (0 and 7) expect start and set-up eight hours
    // earlier. XcUnknownModelWord still imports but expects modelByte 0 and a "File error"
    // message. XcWithoutChannels has only status-0 entries and expects one channel plus the "No
    // channels set" message.
    return {
        {"XcWithSetupBits",
         UnitType::XC,
         unitPart({40,
                   0x1E05,
                   120,
                   0x0213,
                   {{2, 1, 0x0150, 0x0105}, {1, 3, 0x0078, 0x0010}, {0, 4, 0x0050, 0}},
                   {"Two", "One", "Zero"}})
             .bytes,
         {100, 150, 45, 5, 202, 150, 0xFF},
         4,
         1,
         32,
         {0x1E05, 120, 40, 0x13, 0, "?"},
         {{0, 10, 0x50, 0, 1, 0, "Zero", 1},
          {1, 6, 0x78, 0x10, 2, 0, "One", 1},
          {2, 8, 0x50, 0x05, 3, 0, "Two", 1}},
         {1352, 1668, 1004, 5, 1997, 1668},
         kStart,
         kSetup,
         2,
         4,
         352,
         {}},
        {"XcWithoutSetupBits",
         UnitType::XC,
         unitPart({21, 0x1D05, 60, {}, {{0, 2, 0x0132, 0x00F6}}, {"Door"}}).bytes,
         {0x20, 0x28, 0xFF},
         12,
         0,
         0,
         {0x1D05, 60, 21, 0, 0, "?"},
         {{0, 9, 0x32, 0xF6, 1, 0, "Door", 1}},
         {2059, 1976},
         kStart - kEightHours,
         kSetup - kEightHours,
         2,
         1,
         1059,
         {}},
        {"XcUnknownModelWord",
         UnitType::XC,
         unitPart({22, 0x1D05, 60, {}, {{0, 1, 0x0050, 0}}, {"Inside"}}).bytes,
         {10, 0xFF},
         0,
         0,
         32,
         {0x1D05, 60, 0, 0, 0, "?"},
         {{0, 8, 0x50, 0, 1, 0, "Inside", 1}},
         {1922},
         kStart,
         kSetup,
         1,
         1,
         922,
         {"File error"}},
        {"XcWithoutChannels",
         UnitType::XC,
         unitPart({41, 0x1D05, 60, {}, {{0, 0, 1, 1}, {1, 0, 1, 1}}, {"Unused", "Probe"}}).bytes,
         {48, 0xFF},
         0,
         0,
         32,
         {0x1D05, 60, 41, 0, 0, "?"},
         {{0, 2, 80, 0, 0x0A0A0A01, 10, "Probe", 0}},
         {1048},
         kStart,
         kSetup,
         1,
         1,
         48,
         {kNoChannels}},
        {"XaBasic",
         UnitType::CollectionUnit,
         unitPart({7, 1234, 60, {}, kThreeEntries, {"One", "Zero"}}).bytes,
         words({1100, 1200, 1300, 1110, 1210, 1310, 0xFFFF}),
         4,
         0,
         32,
         {1234, 60, 0, 0, 0, "?"},
         kThreeChannels,
         {1100, 1200, 1300, 1110, 1210, 1310},
         kStart,
         kSetup,
         2,
         1,
         110,
         {}},
        {"XaExtendedUnitBelow3000",
         UnitType::CollectionUnit,
         xaSmall.bytes,
         words({0x1234, 1000, 65000, 0xFFFF}),
         0,
         1,
         32,
         {2500, 60, 0, 0, 2, "?"},
         {{0, 6, 0x64, 0x10, 0x01140100, 0, "Zero", 1},
          {1, 9, 0x32, 0xF6, 2, 5, "One", 1},
          {2, 8, 0x50, 0x05, 0x01140102, 10, "N", 1}},
         {0x1234, 1000, 65000},
         kStart,
         kSetup,
         1,
         1,
         3660,
         {}},
        {"XaExtendedWithPhone",
         UnitType::CollectionUnit,
         xaPhone.bytes,
         words({0x1234, 1234, 0xFFFF}),
         0,
         0,
         7,
         {4000, 60, 0, 0, 1, "0123 456"},
         {{0, 8, 0x78, 0xFF, 0x02280305, 45, "Zero", 1}, {1, 10, 0x50, 0, 0x02280304, 30, "N", 1}},
         {0x1234, 1234},
         kStart - kEightHours,
         kSetup - kEightHours,
         1,
         1,
         3660,
         {}},
        // Column bytes in file order: channel 2 is slot 0, so it leads the list.
        {"XaColumnsOrderTheChannels",
         UnitType::CollectionUnit,
         unitPart({7,
                   1234,
                   60,
                   {},
                   {{0, 1, 0x0150, 0x0105}, {1, 2, 0x0132, 0x00F6}, {2, 3, 0x0164, 0x0010}},
                   {"One", "Zero"}})
             .bytes,
         words({1100, 1200, 1300, 0xFFFF}),
         0,
         0,
         32,
         {1234, 60, 0, 0, 0, "?"},
         {{2, 8, 0x50, 0x05, 3, 0, "N", 1},
          {1, 9, 0x32, 0xF6, 2, 0, "One", 1},
          {0, 6, 0x64, 0x10, 1, 0, "Zero", 1}},
         {1100, 1200, 1300},
         kStart,
         kSetup,
         1,
         1,
         100,
         {}},
        // Column bytes that are not the record's slots: the list order stands.
        {"XaColumnsOutsideTheRecord",
         UnitType::CollectionUnit,
         unitPart({7, 1234, 60, {}, {{5, 1, 0x0150, 0x0105}, {5, 2, 0x0132, 0x00F6}}, {"Zero"}})
             .bytes,
         words({1100, 1200, 0xFFFF}),
         0,
         0,
         32,
         {1234, 60, 0, 0, 0, "?"},
         {{0, 9, 0x32, 0xF6, 1, 0, "Zero", 1}, {1, 8, 0x50, 0x05, 2, 0, "N", 1}},
         {1100, 1200},
         kStart,
         kSetup,
         1,
         1,
         100,
         {}},
    };
}

// Fixed clock at kNow; the fixture's RecordingUser collects messages that the imports into `doc`
// show.
class RecorderImport : public ::testing::Test {
protected:
    // Imports into `d` as the unit type; the error text, "" on success.
    static std::string importInto(Logdata& d, UnitType unitType, const Bytes& bytes) {
        // The unit type on the document is the only thing that tells ImportRecorderFile which
        // layout to read here.
        d.unit.unitType = unitType;
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        ArchiveReader archive(in);
        try {
            ImportRecorderFile(d, archive);
        } catch (const ArchiveError& e) {
            return e.what();
        }
        return "";
    }

    // Drops the last stored code, which expectConsistent requires to be EndOfData. Assumes at
    // least one code is stored.
    static std::vector<ReadingCode> codesBeforeEnd(const Logdata& d) {
        const auto codes = d.storedCodes();
        return {codes.begin(), codes.end() - 1};
    }

    // A whole recording: one EndOfData, at the end; complete records counted; the
    // time base from the start; each channel reading the slot of its place.
    static void expectConsistent(Logdata& d) {
        const auto codes = d.storedCodes();
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.back(), kEndOfData);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), kEndOfData), 1);
        const int channels = d.channelCount();
        // Integer division drops a partial record. Example: 8 stored codes over 3 channels gives
        // (8 - 1) / 3 = 2 records.
        EXPECT_EQ(d.recordCount,
                  channels == 0 ? 0 : static_cast<int>((codes.size() - 1) / channels));
        // The end time follows from the record count through SpanBetween, not from the file's "
        // End" tag.
        EXPECT_EQ(d.endTime, d.startTime + d.SpanBetween(1, d.recordCount));
        for (std::size_t i = 0; i < d.unit.size(); ++i)
            EXPECT_EQ(d.unit.at(i).recordColumn, static_cast<int>(i));
    }

    FixedClock clock{kNow};
    RecordingUser user;
    Logdata doc{clock, user};
};

TEST_F(RecorderImport, EveryLayoutGivesItsUnitChannelsReadingsAndTimes) {
    for (const ImportCase& c : importCases()) {
        SCOPED_TRACE(c.name);
        // A fresh user and document per row keep each row's messages and channels apart.
        RecordingUser told;
        Logdata d(clock, told);
        ASSERT_EQ(importInto(d, c.unitType, c.file()), "");

        const Logger& u = d.unit;
        EXPECT_EQ(u.serialNumber, c.unit.serialNumber);
        EXPECT_EQ(u.interval, c.unit.interval);
        EXPECT_EQ(u.modelByte, c.unit.modelByte);
        // The serial prefix is expected to equal the model byte in every row.
        EXPECT_EQ(u.serialPrefix, c.unit.modelByte);
        EXPECT_EQ(u.xbSetupBits, c.unit.xbSetupBits);
        EXPECT_EQ(u.simulationMode, c.unit.simulationMode);
        EXPECT_EQ(u.unitPhone, c.unit.phone);
        EXPECT_EQ(u.modeFlag, 1);
        EXPECT_EQ(u.showLimits, 0);
        EXPECT_EQ(u.projectName, "Cold store");
        EXPECT_EQ(u.operatorName, "Ann");
        EXPECT_EQ(u.setupTime, c.setup);

        ASSERT_EQ(u.size(), c.channels.size());
        for (std::size_t i = 0; i < c.channels.size(); ++i) {
            SCOPED_TRACE(i);
            const Sensor& s = u.at(i);
            const ChannelWant& w = c.channels[i];
            EXPECT_EQ(s.channelNumber, w.channel);
            EXPECT_EQ(s.recordColumn, static_cast<int>(i));
            EXPECT_EQ(storedNumber(s.type), w.type);
            EXPECT_EQ(s.highLimit, w.high);
            EXPECT_EQ(s.lowLimit, w.low);
            EXPECT_EQ(s.serialNumber, w.serial);
            EXPECT_EQ(s.alarmDelay, w.delay);
            EXPECT_EQ(s.name, w.name);
            EXPECT_EQ(s.zone, 1);
            EXPECT_EQ(s.criticalAlarm, w.critical);
            EXPECT_EQ(s.unit, &u);
        }

        EXPECT_EQ(codesBeforeEnd(d), c.codes);
        EXPECT_EQ(d.recordCount, c.records);
        EXPECT_EQ(d.startTime, c.start);
        // Example: XcWithSetupBits has 2 records at interval 120, so endTime = start + 120.
        EXPECT_EQ(d.endTime, c.start + (c.records - 1) * c.unit.interval);
        EXPECT_EQ(d.display.recordsPerLine, c.recordsPerLine);
        EXPECT_EQ(d.display.showGrid, static_cast<int>(c.grid));
        // The scale sensor must point into this document's unit, at the first channel in list
        // order.
        EXPECT_EQ(d.display.scaleSensor, &d.unit.at(0));
        EXPECT_EQ(d.unit.at(0).fileMax, c.firstChannelMax);
        EXPECT_EQ(told.messages, c.messages);

        // Saved and reopened, the recording keeps its channels and readings.
        std::ostringstream out;
        ArchiveWriter writer(out);
        // Serialize then loadDocument; the reopened copy must show no messages and keep the
        // channel order, names, codes and first channel maximum.
        d.Serialize(writer);
        std::istringstream in(out.str());
        RecordingUser reopenedUser;
        Logdata reopened(clock, reopenedUser);
        std::string error;
        ASSERT_TRUE(loadDocument(reopened, in, out.str().size(), error)) << error;
        EXPECT_TRUE(reopenedUser.messages.empty());
        ASSERT_EQ(reopened.unit.size(), c.channels.size());
        for (std::size_t i = 0; i < c.channels.size(); ++i) {
            EXPECT_EQ(reopened.unit.at(i).channelNumber, c.channels[i].channel);
            EXPECT_EQ(reopened.unit.at(i).name, c.channels[i].name);
        }
        EXPECT_EQ(codesBeforeEnd(reopened), c.codes);
        EXPECT_EQ(reopened.unit.at(0).fileMax, c.firstChannelMax);
    }
}

// Starts straight at the " Stt" tag with no unit part, so the import falls back to a default unit.
TEST_F(RecorderImport, XcFileWithoutSignatureIsReadAsDataOnlyWithTheDefaultChannel) {
    ByteImage f;
    f.str(" Stt")
        .u32(kStart)
        .str(" End")
        .u32(kStart)
        .str(" Ini")
        .u32(kSetup)
        .str(" Rec")
        .u16(2)
        .raw({0x20, 0x05, 0xFF})
        .u16(3)
        .u16(0)
        .u16(32);
    for (int i = 0; i < 5; ++i) f.u16(0);

    ASSERT_EQ(importInto(doc, UnitType::XC, f.bytes), "");
    EXPECT_EQ(doc.unit.projectName, "Project");
    EXPECT_EQ(doc.unit.interval, 60);
    ASSERT_EQ(doc.unit.size(), 1u);
    EXPECT_EQ(doc.unit.at(0).name, "Default");
    // The default channel (type 2) converts a reading r to r + 1000; below 10 stays.
    EXPECT_EQ(codesBeforeEnd(doc), (std::vector<ReadingCode>{1032, 5}));
    EXPECT_EQ(doc.recordCount, 2);
    // The layout word 3 gives 3 records per line here.
    EXPECT_EQ(doc.display.recordsPerLine, 3);
    EXPECT_EQ(user.messages, std::vector<std::string>{kNoChannels});
}

TEST_F(RecorderImport, EmptyFileLeavesTheDocumentAsItWas) {
    for (const UnitType unitType : {UnitType::XC, UnitType::CollectionUnit}) {
        SCOPED_TRACE(storedNumber(unitType));
        RecordingUser told;
        Logdata d(clock, told);
        d.unit.unitType = unitType;
        // An existing one-channel recording, so the test can show that an empty file changes none
        // of it.
        d.unit.AddChannel(std::make_unique<Sensor>(&d.unit, 0, Sensor::PackSerial(1, 20, 1, 1),
                                                   SensorType::InternalMinus40, 80, 0, 10));
        d.RewindFill();
        for (const ReadingCode c : {1100, 1200}) d.AppendCode(c);
        d.AppendCode(kEndOfData);
        d.RebuildTimeBase(kStart, 60, 60);
        d.ComputeStatistics();

        // An empty file is no error: the result is "" and the codes, times, channel and project
        // stay as they were.
        ASSERT_EQ(importInto(d, unitType, {}), "");
        EXPECT_EQ(codesBeforeEnd(d), (std::vector<ReadingCode>{1100, 1200}));
        EXPECT_EQ(d.recordCount, 2);
        EXPECT_EQ(d.startTime, kStart);
        ASSERT_EQ(d.unit.size(), 1u);
        EXPECT_EQ(d.unit.at(0).type, SensorType::InternalMinus40);
        EXPECT_EQ(d.unit.projectName, "Project");
        EXPECT_TRUE(told.messages.empty());
    }
}

// Where a file cut after `cut` bytes ends, by the part the cut falls in. An XC unit
// part cut before its signature is whole is not one, so the file reads as a data part.
std::string expectedStage(const ImportCase& c, std::size_t cut) {
    const std::size_t unitEnd = c.unitBytes.size();
    // For XC, a cut under four bytes falls back to the data-part reading, so it reports the data
    // header.
    if (cut < unitEnd && !(c.unitType == UnitType::XC && cut < 4)) return "unit part";
    // Covers both the XC short cut and any cut inside the 34 header bytes.
    if (cut < unitEnd + kHeaderBytes || cut < unitEnd) return "data header";
    if (cut < unitEnd + kHeaderBytes + c.readingBytes.size()) return "readings";
    return "display settings";
}

TEST_F(RecorderImport, FileCutAnywhereEndsEarlyAndLeavesAWholeRecording) {
    const auto cases = importCases();
    // XcWithSetupBits, XaBasic and XaExtendedWithPhone: XC with set-up bits, plain XA, and
    // extended XA with a phone.
    for (const ImportCase& c : {cases[0], cases[4], cases[6]}) {
        const Bytes whole = c.file();
        // Cut 0 is the empty file, which is a success and is tested above.
        for (std::size_t cut = 1; cut < whole.size(); ++cut) {
            SCOPED_TRACE(std::string(c.name) + " cut at " + std::to_string(cut));
            RecordingUser told;
            Logdata d(clock, told);
            const std::string error =
                importInto(d, c.unitType,
                           Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
            EXPECT_EQ(error,
                      "The recorder file ends early (in its " + expectedStage(c, cut) + ").");
            expectConsistent(d);
            // What was read of the readings is kept as it was read.
            const auto kept = codesBeforeEnd(d);
            // Readings are compared only when the whole unit part was read and gave the expected
            // channels.
            if (d.unit.size() == c.channels.size()) {
                // A cut past the readings keeps them all; inside them, how many whole
                // records it keeps depends on the layout's bytes per reading.
                if (expectedStage(c, cut) == "display settings") {
                    EXPECT_EQ(kept, c.codes);
                }
                // A cut inside the readings keeps a prefix of the expected codes, never other
                // codes.
                ASSERT_LE(kept.size(), c.codes.size());
                EXPECT_TRUE(std::equal(kept.begin(), kept.end(), c.codes.begin()));
            }
        }
    }
}

TEST_F(RecorderImport, ReadLegacyUnitTakesExactlyTheUnitPart) {
    struct Case {
        const char* name;
        UnitType unitType;
        // For handed-back rows this is also the five bytes expected in unusedBytes.
        Bytes head;  // what ReadLegacyUnit reads, or hands back
        bool handedBack;
    };
    const auto cases = importCases();
    const std::vector<Case> table = {
        {"XcUnitPart", UnitType::XC, cases[0].unitBytes, false},
        {"XaExtendedUnitPart", UnitType::CollectionUnit, cases[6].unitBytes, false},
        {"XcWithoutSignature", UnitType::XC, ByteImage().str(" Stt").bytes, true},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        Logger unit;
        unit.unitType = c.unitType;
        RecordingUser told;
        // Two marker words after the head show where the archive stands once ReadLegacyUnit
        // returns.
        const Bytes file = ByteImage().raw(c.head).u16(0xBEEF).u16(0x1234).bytes;
        std::istringstream in(std::string(file.begin(), file.end()));
        ArchiveReader archive(in);

        const LegacyUnitPart part = ReadLegacyUnit(unit, archive, told);
        EXPECT_FALSE(part.fileEmpty);
        if (c.handedBack) {
            // The five bytes looked at come back; the archive goes on after them.
            EXPECT_EQ(part.unusedBytes, std::string(file.begin(), file.begin() + 5));
            EXPECT_EQ(unit.size(), 0u);
            EXPECT_EQ(archive.readByte(), 0xEF);
        } else {
            EXPECT_EQ(part.unusedBytes, "");
            // A full unit part is consumed exactly, so the next word is the first marker.
            EXPECT_EQ(archive.readWord(), 0xBEEF);
        }
    }

    Logger unit;
    std::istringstream empty("");
    ArchiveReader archive(empty);
    RecordingUser told;
    // Only an empty stream sets fileEmpty; every row above reports it false.
    EXPECT_TRUE(ReadLegacyUnit(unit, archive, told).fileEmpty);
}

TEST(RecorderUnitType, ComesFromTheExtensionInAnyCase) {
    // Only a final .xa, .xc or .vt1, in any letter case, maps to a unit type. A directory named
    // .xa, a bare "xa" or a trailing .bak gives None.
    const std::vector<std::pair<std::string, UnitType>> table = {
        {"old/cold.xa", UnitType::CollectionUnit},
        {"COLD.XA", UnitType::CollectionUnit},
        {"a.xc", UnitType::XC},
        {"a.Xc", UnitType::XC},
        {"a.vt1", UnitType::XC},
        {"A.VT1", UnitType::XC},
        {"a.vtd", UnitType::None},
        {"a.xa.bak", UnitType::None},
        {"dir.xa/file", UnitType::None},
        {"xa", UnitType::None},
        {"a.vt", UnitType::None},
    };
    for (const auto& [path, type] : table) EXPECT_EQ(recorderUnitType(path), type) << path;
}

TEST_F(RecorderImport, ImportingAFileTakesItsTitleAndReportsWhatCannotBeRead) {
    const test::TempFolder folder;
    const auto path = (folder / "store.XC").string();
    // Row XcWithoutSetupBits: two records.
    const Bytes bytes = importCases()[1].file();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));

    std::string error;
    // The title comes from the file name, keeping its letter case.
    ASSERT_TRUE(importRecorderFile(doc, path, UnitType::XC, error)) << error;
    EXPECT_EQ(doc.title, "store.XC");
    EXPECT_EQ(doc.unit.unitType, UnitType::XC);
    EXPECT_EQ(doc.recordCount, 2);
    EXPECT_TRUE(doc.HasUnsavedData()) << "the recording is in no document file yet";

    // A path that does not exist and a directory both fail with a non-empty error.
    for (const std::string& bad : {(folder / "missing.xc").string(), folder.path().string()}) {
        SCOPED_TRACE(bad);
        Logdata d(clock, user);
        error.clear();
        EXPECT_FALSE(importRecorderFile(d, bad, UnitType::XC, error));
        EXPECT_FALSE(error.empty());
    }

    // Cut inside the readings, imported into the document used above: the error names
    // the place, and only the code read is kept, none of the earlier recording's.
    const auto cutPath = (folder / "cut.xa").string();
    const Bytes cut = importCases()[4].file();
    // 3 reading bytes are kept: one whole word (1100) and one byte of the next. With XaBasic's 3
    // channels, (2 - 1) / 3 gives 0 records.
    const std::size_t keep = importCases()[4].unitBytes.size() + kHeaderBytes + 3;
    std::ofstream(cutPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(keep));
    // Imports into the same `doc` as above, so the earlier two records must be gone.
    EXPECT_FALSE(importRecorderFile(doc, cutPath, UnitType::CollectionUnit, error));
    EXPECT_EQ(error, "The recorder file ends early (in its readings).");
    EXPECT_EQ(doc.title, "cut.xa");
    EXPECT_EQ(codesBeforeEnd(doc), std::vector<ReadingCode>{1100});
    expectConsistent(doc);
}

}  // namespace
}  // namespace vantor
