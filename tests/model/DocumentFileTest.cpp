/*
 * Tests the binary layout of a saved recording document and how loading checks it. The fixture
 * builds a Logdata the way a download would and serializes it with an ArchiveWriter. Tests compare
 * the bytes with images assembled by ByteImage, or patch and cut them before loading into a second
 * Logdata. The layout runs: unit record, version word, tagged times, record count, big-endian
 * reading codes ending in the end marker, display words, note list, alarm list; the offset helpers
 * depend on that order. Damage inside the code area is reported through the loading user and kept
 * as a partial load, while damage elsewhere fails the load with an error naming the part.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "base/AtomicFile.h"
#include "base/Clock.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"
#include "sensors/Sensor.h"
#include "support/ByteImage.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

using test::ByteImage;

using Bytes = std::vector<unsigned char>;

// The alarm list terminator carries this time as its raised time, which is why expected images
// build it with kNow.
constexpr Time kNow = 1'700'000'000;  // the clock of every test
// Start of every filled recording; with the 60-second spacing given in fill, the last of n records
// lies at kStart + 60*(n-1), e.g. 69999*60 later for 70000 records.
constexpr Time kStart = 1'699'990'000;

// Byte image of one note as saved: record number, text, then value, each number as four bytes; a
// record 0 note with empty text and value 0 ends the note records.
Bytes noteRecord(std::int32_t record, const std::string& text, std::int32_t value) {
    return ByteImage()
        .u32(static_cast<std::uint32_t>(record))
        .str(text)
        .u32(static_cast<std::uint32_t>(value))
        .bytes;
}

// Byte image of the record that ends the alarm list, 38 bytes long: nine four-byte words plus two
// empty texts, with only the raised time varying.
Bytes alarmTerminator(Time raised) {
    return ByteImage()
        .u32(0)
        .u32(0xFFFFFFFF)
        .u32(0)
        .u32(static_cast<std::uint32_t>(-100000))
        .u32(0)
        .str("")
        .str("")
        .u32(static_cast<std::uint32_t>(raised))
        .u32(0)
        .u32(0)
        .u32(0)
        .bytes;
}

// Copies a string's bytes unchanged, so archive output and class names compare as raw bytes.
Bytes toBytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Holds two documents on one fixed clock: doc is built and saved, loaded receives loads, and each
// has its own RecordingUser so messages raised by loading are checked apart from those raised by
// saving.
class DocumentFile : public ::testing::Test {
protected:
    // An XB recording (no alignment of its start) of `channels` temperature channels.
    void setUpUnit(Logdata& d, int channels) {
        d.unit.unitType = UnitType::XB;
        d.unit.serialNumber = 0x0A14;
        for (int c = 0; c < channels; ++c) {
            // One sensor per channel; a record takes one code per channel, so three codes on two
            // channels make one whole record plus a partial one.
            d.unit.AddChannel(std::make_unique<Sensor>(&d.unit, c,
                                                       Sensor::PackSerial(1, 20, 1, c + 1),
                                                       SensorType::InternalMinus40, 80, 0, 10));
        }
    }

    // Fills `d` the way a download does.
    void fill(Logdata& d, const std::vector<ReadingCode>& codes) {
        // Rewinding first lets the same Logdata be refilled; the end marker closes the codes as a
        // download's data ends, and only then are the time base and statistics computed over them.
        d.RewindFill();
        for (const ReadingCode c : codes) d.AppendCode(c);
        d.AppendCode(kEndOfData);
        d.RebuildTimeBase(kStart, 60, 60);
        d.ComputeStatistics();
    }

    // Serializes the whole document as a save writes it and returns the bytes, which tests compare
    // byte for byte.
    Bytes save(Logdata& d) {
        std::ostringstream out;
        ArchiveWriter archive(out);
        d.Serialize(archive);
        return toBytes(out.str());
    }

    // Size of the unit record alone, which opens every image, so later offsets can be computed
    // without knowing its layout.
    std::size_t unitRecordSize(const Logdata& d) {
        std::ostringstream out;
        ArchiveWriter archive(out);
        d.unit.Serialize(archive);
        return out.str().size();
    }

    // The offset of the first code: the unit record, the version word, three tagged
    // times and the tagged record count.
    std::size_t codesOffset(const Logdata& d) {
        // Each tag takes five bytes for its four characters, so after the unit record come 2 + 27
        // + 5 + 2 = 36 bytes before the first code; the record count is the two bytes just before
        // it.
        return unitRecordSize(d) + 2 + 3 * (5 + 4) + 5 + 2;
    }

    // Loads into `loaded`; the error text, "" on success.
    std::string load(const Bytes& bytes) {
        // Loads with the stream size given, as a file load knows it; a failed load with an empty
        // error returns "?" so it can never pass as success.
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        std::string error;
        if (!loadDocument(loaded, in, bytes.size(), error)) return error.empty() ? "?" : error;
        return "";
    }

    std::vector<ReadingCode> codesOf(const Logdata& d) {
        // The stored codes include any partial record and the end marker, so expected lists end
        // with kEndOfData.
        const auto codes = d.storedCodes();
        return {codes.begin(), codes.end()};
    }

    FixedClock clock{kNow};
    RecordingUser user;
    Logdata doc{clock, user};
    RecordingUser loadUser;
    Logdata loaded{clock, loadUser};
};

TEST_F(DocumentFile, EmptyRecordingIsHeaderEndMarkerDisplayWordsAndEmptyLists) {
    setUpUnit(doc, 1);
    fill(doc, {});
    // The third tagged time is the unit's setup time, set apart here from the start time.
    doc.unit.setupTime = 0x01020304;
    const Bytes b = save(doc);
    const std::size_t unitSize = unitRecordSize(doc);

    // After the unit record: version 3, the three tagged times, the record tag with count 0, the
    // end marker as FF FF, eight display words defaulting to layout 1 and width 1, a note count of
    // 0, then the two terminators.
    const Bytes expected = ByteImage()
                               .u16(3)
                               .str(" Stt")
                               .u32(kStart)
                               .str(" End")
                               .u32(kStart)
                               .str(" Ini")
                               .u32(0x01020304)
                               .str(" Rec")
                               .u16(0)
                               .u8(0xFF)
                               .u8(0xFF)
                               .u16(1)
                               .u16(0)
                               .u16(1)
                               .u16(0)
                               .u16(0)
                               .u16(0)
                               .u16(0)
                               .u16(0)
                               .u16(0)
                               .raw(noteRecord(0, "", 0))
                               .raw(alarmTerminator(kNow))
                               .bytes;
    ASSERT_EQ(b.size(), unitSize + expected.size());
    EXPECT_EQ(Bytes(b.begin() + static_cast<std::ptrdiff_t>(unitSize), b.end()), expected);

    ASSERT_EQ(load(b), "");
    EXPECT_EQ(loaded.recordCount, 0);
    EXPECT_EQ(loaded.fileVersion, 3);
    EXPECT_EQ(loaded.startTime, kStart);
    EXPECT_EQ(loaded.endTime, kStart);
    EXPECT_EQ(loaded.unit.setupTime, 0x01020304);
    EXPECT_TRUE(loaded.notes.empty());
    EXPECT_TRUE(loaded.alarms.empty());
    EXPECT_TRUE(loadUser.messages.empty());
}

TEST_F(DocumentFile, CodesAreStoredHighByteFirstWithThePartialRecord) {
    setUpUnit(doc, 2);
    fill(doc, {0x1234, 0x0010, 0xABCD});
    // Three codes on two channels: one whole record plus a partial one that is still saved.
    ASSERT_EQ(doc.recordCount, 1);
    const Bytes b = save(doc);
    const auto at = static_cast<std::ptrdiff_t>(codesOffset(doc));
    // The record count is stored low byte first, while codes are stored high byte first.
    EXPECT_EQ(Bytes(b.begin() + at - 2, b.begin() + at), (Bytes{0x01, 0x00})) << "record count";
    EXPECT_EQ(Bytes(b.begin() + at, b.begin() + at + 8),
              (Bytes{0x12, 0x34, 0x00, 0x10, 0xAB, 0xCD, 0xFF, 0xFF}));

    ASSERT_EQ(load(b), "");
    EXPECT_EQ(loaded.recordCount, 1);
    EXPECT_EQ(codesOf(loaded), (std::vector<ReadingCode>{0x1234, 0x0010, 0xABCD, kEndOfData}));
}

TEST_F(DocumentFile, MoreThan65535RecordsStoreTheLowBitsOfTheCountAndLoadWhole) {
    setUpUnit(doc, 1);
    // 70000 does not fit the 16-bit count field: 70000 - 65536 = 4464 is what gets stored.
    fill(doc, std::vector<ReadingCode>(70000, 1500));
    ASSERT_EQ(doc.recordCount, 70000);
    const Bytes b = save(doc);
    const auto at = static_cast<std::ptrdiff_t>(codesOffset(doc));
    EXPECT_EQ(b[at - 2] | (b[at - 1] << 8), 4464);

    // The loader counts records from the codes themselves, so the whole 70000 comes back and the
    // stored codes number 70000 plus the end marker.
    ASSERT_EQ(load(b), "");
    EXPECT_EQ(loaded.recordCount, 70000);
    EXPECT_EQ(loaded.endTime, kStart + 69999 * 60);
    EXPECT_EQ(loaded.storedCodes().size(), 70001u);
}

// The code area is read in large pieces; what follows it must still be read from the
// first byte after EndOfData, whether it lies in the same piece or far beyond, and
// whether the stream's size is known or not.
TEST_F(DocumentFile, FieldsAfterALargeCodeAreaAreReadInPlace) {
    setUpUnit(doc, 3);
    std::vector<ReadingCode> codes;
    // 90000 codes on three channels give 30000 records.
    for (int i = 0; i < 3 * 30000; ++i) codes.push_back(static_cast<ReadingCode>(1000 + i % 500));
    fill(doc, codes);
    // 4000 notes of over 40 characters each make the data after the code area large as well.
    for (int r = 1; r <= 4000; ++r)
        doc.notes.SetNote(r, "note " + std::to_string(r) + std::string(40, 'x'), r);
    // A non-default width shows the display words were read from the right place.
    doc.display.lineWidth = 4;
    const Bytes b = save(doc);

    ASSERT_EQ(load(b), "");
    EXPECT_EQ(save(loaded), b);

    RecordingUser u;
    Logdata unsized(clock, u);
    std::istringstream in(std::string(b.begin(), b.end()));
    ArchiveReader archive(in);
    // Serializing through an ArchiveReader gives no stream size, the second path the comment above
    // names.
    unsized.Serialize(archive);
    EXPECT_EQ(unsized.recordCount, 30000);
    EXPECT_EQ(unsized.display.lineWidth, 4);
    ASSERT_EQ(unsized.notes.size(), 4000u);
    EXPECT_EQ(unsized.notes.at(3999).GetValue(), 4000);
    EXPECT_EQ(save(unsized), b);
}

// One loading case: the records filled, the layout, width and kind words patched in, and what
// loading should make of them.
struct DisplayCase {
    int records;
    unsigned layout, width, kind;
    int expectedLayout, expectedWidth;
    const char* expectedKind;
};

// 2001 records of one shown channel make the time base choose 4 records a line.
TEST_F(DocumentFile, StoredDisplayFieldsAreCheckedOnLoading) {
    // Layouts 5, 11 and 1 are kept; 12 and 0 are replaced, by 1 with three records and by 4 with
    // 2001; width 0 becomes 1; kind words 0, 1 and 2 give vtd, csv and txt, and 7 gives vtd.
    const DisplayCase cases[] = {
        {3, 5, 3, 0, 5, 3, "vtd"},    {3, 11, 5, 1, 11, 5, "csv"},   {3, 12, 0, 2, 1, 1, "txt"},
        {3, 0, 1, 7, 1, 1, "vtd"},    {2001, 12, 2, 0, 4, 2, "vtd"}, {2001, 0, 2, 0, 4, 2, "vtd"},
        {2001, 1, 2, 0, 1, 2, "vtd"},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.records << " records, layout " << c.layout
                                        << ", width " << c.width << ", kind " << c.kind);
        RecordingUser u;
        Logdata d(clock, u);
        setUpUnit(d, 1);
        fill(d, std::vector<ReadingCode>(static_cast<std::size_t>(c.records), 1200));
        Bytes b = save(d);
        // The display words start right after the codes and the end marker, two bytes each: three
        // records on one channel put them at codesOffset + 8.
        const std::size_t fields = codesOffset(d) + 2 * (static_cast<std::size_t>(c.records) + 1);
        ByteImage patch;
        // The patch overwrites words 0 to 3: layout, a zero, width and kind.
        patch.u16(c.layout).u16(0).u16(c.width).u16(c.kind);
        std::copy(patch.bytes.begin(), patch.bytes.end(),
                  b.begin() + static_cast<std::ptrdiff_t>(fields));

        ASSERT_EQ(load(b), "");
        EXPECT_EQ(loaded.display.recordsPerLine, c.expectedLayout);
        EXPECT_EQ(loaded.display.lineWidth, c.expectedWidth);
        EXPECT_EQ(loaded.fileKind, c.expectedKind);
    }
}

TEST_F(DocumentFile, OnlyCsvAndTxtFileKindsSurviveSaving) {
    // Only the exact lowercase kinds txt and csv come back; upper case, other names and the empty
    // string load as vtd.
    const std::pair<const char*, const char*> cases[] = {{"txt", "txt"}, {"csv", "csv"},
                                                         {"vtd", "vtd"}, {"TXT", "vtd"},
                                                         {"dat", "vtd"}, {"", "vtd"}};
    setUpUnit(doc, 1);
    fill(doc, {1100});
    for (const auto& [kind, expected] : cases) {
        SCOPED_TRACE(kind);
        doc.fileKind = kind;
        ASSERT_EQ(load(save(doc)), "");
        EXPECT_EQ(loaded.fileKind, expected);
    }
}

TEST_F(DocumentFile, TwoNotesAreStoredAsCountedObjectsThenAgainAsRecords) {
    setUpUnit(doc, 1);
    fill(doc, {1100, 1200, 1300});
    doc.notes.SetNote(3, "door open", 0xFFFF);
    doc.notes.SetNote(1, "start", 7);
    const Bytes b = save(doc);
    // Past three codes and the end marker at two bytes each, then eight two-byte display words.
    const std::size_t notesAt = codesOffset(doc) + 2 * 4 + 8 * 2;

    const Bytes first = noteRecord(3, "door open", 0xFFFF);
    const Bytes second = noteRecord(1, "start", 7);
    // Count 2, then the first object behind 0xFFFF, schema 1 and the five-letter class name, the
    // second object behind 0x8001; the same two notes follow again as plain records, then both
    // terminators.
    const Bytes expected = ByteImage()
                               .u16(2)
                               .u16(0xFFFF)
                               .u16(1)
                               .u16(5)
                               .raw(toBytes("CNote"))
                               .raw(first)
                               .u16(0x8001)
                               .raw(second)
                               .raw(first)
                               .raw(second)
                               .raw(noteRecord(0, "", 0))
                               .raw(alarmTerminator(kNow))
                               .bytes;
    EXPECT_EQ(Bytes(b.begin() + static_cast<std::ptrdiff_t>(notesAt), b.end()), expected);

    ASSERT_EQ(load(b), "");
    ASSERT_EQ(loaded.notes.size(), 2u);
    // Notes load in the order they were set, not sorted by record: note 3 was set first.
    EXPECT_EQ(loaded.notes.at(0), CNote(3, "door open", 0xFFFF));
    EXPECT_EQ(loaded.notes.at(1), CNote(1, "start", 7));
}

TEST_F(DocumentFile, NoteTextsKeepEveryCharacter) {
    // The first text fits Latin-1, the second holds characters Latin-1 cannot; both must load back
    // as the same UTF-8.
    const std::string latin1Note =
        "K\xC3\xBChlraum 5\xC2\xB0"
        "C";  // UTF-8, as a note holds it
    const std::string wideNote =
        "T\xC3\xBCr offen \xE2\x80\x93 Pr\xC3\xBC"
        "fung 5\xC2\xB0"
        "C \xE2\x9C\x93";
    setUpUnit(doc, 1);
    fill(doc, {1100, 1200});
    doc.notes.SetNote(1, latin1Note, 0xFFFF);
    doc.notes.SetNote(2, wideNote, 0xFFFF);
    const Bytes b = save(doc);

    // A text Latin-1 can hold is stored as its Latin-1 bytes, as before.
    const Bytes latin1Record = noteRecord(1,
                                          "K\xFChlraum 5\xB0"
                                          "C",
                                          0xFFFF);
    // The Latin-1 form of the first note must appear as a complete note record somewhere in the
    // image.
    EXPECT_NE(std::search(b.begin(), b.end(), latin1Record.begin(), latin1Record.end()), b.end());

    ASSERT_EQ(load(b), "");
    ASSERT_EQ(loaded.notes.size(), 2u);
    EXPECT_EQ(loaded.notes.at(0).GetText(), latin1Note);
    EXPECT_EQ(loaded.notes.at(1).GetText(), wideNote);
}

// A recording with two channels, three records, a note and an alarm.
class FilledDocument : public DocumentFile {
protected:
    void SetUp() override {
        setUpUnit(doc, 2);
        // Six codes on two channels make three records; the alarm at kStart + 60 falls on the
        // second record.
        fill(doc, {1100, 1200, 1300, 1400, 1500, 1600});
        doc.notes.SetNote(2, "checked", 0xFFFF);
        auto alarm = std::make_unique<Alarm>(kStart + 60);
        alarm->kind = kAlarmKindAlarm;
        alarm->channel = 1;
        alarm->value = 500;
        alarm->fileName = "cold.vtd";
        alarm->projectName = "Store";
        doc.alarms.AddAlarm(std::move(alarm));
        // The image is taken once here, so each test starts from the same bytes.
        image = save(doc);
    }

    Bytes image;
};

TEST_F(FilledDocument, VersionOneFileRebuildsItsAlarmListFromTheReadings) {
    Bytes b = image;
    const std::size_t version = unitRecordSize(doc);
    // Rewrites the version word, low byte first, to 1.
    b[version] = 1;
    b[version + 1] = 0;
    // The alarm list: the alarm with its two names, then the terminator.
    b.resize(b.size() - (38 + 5 + 8) - 38);
    ASSERT_EQ(alarmTerminator(kNow), Bytes(image.end() - 38, image.end()));

    ASSERT_EQ(load(b), "");
    EXPECT_EQ(loaded.fileVersion, 1);
    EXPECT_EQ(loaded.recordCount, 3);
    EXPECT_EQ(loaded.notes.size(), 1u);
    // No list is stored: the alarms come from replaying the readings, not from the
    // bytes that follow the notes.
    doc.RebuildAlarms();
    ASSERT_FALSE(doc.alarms.empty());
    ASSERT_EQ(loaded.alarms.size(), doc.alarms.size());
    for (std::size_t i = 0; i < loaded.alarms.size(); ++i) {
        EXPECT_EQ(loaded.alarms.at(i).raisedTime, doc.alarms.at(i).raisedTime);
        EXPECT_NE(loaded.alarms.at(i).fileName, "cold.vtd");
    }
}

TEST_F(FilledDocument, TruncatedCodeAreaKeepsTheCodesReadWithoutNotesOrAlarms) {
    struct Cut {
        std::size_t codeBytes;  // bytes of the code area left in the file
        std::vector<ReadingCode> codes;
        int records;
    };
    // With two channels: 0 bytes keeps only the appended end marker; 3 bytes keeps one code and
    // drops the odd byte, too few for a record; 10 bytes give five codes and two records; 12 bytes
    // hold all six codes but no end marker, which still counts as ending early.
    const Cut cuts[] = {
        {0, {kEndOfData}, 0},
        {3, {1100, kEndOfData}, 0},
        {10, {1100, 1200, 1300, 1400, 1500, kEndOfData}, 2},
        {12, {1100, 1200, 1300, 1400, 1500, 1600, kEndOfData}, 3},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.codeBytes);
        loadUser.messages.clear();
        const Bytes b(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(codesOffset(doc) +
                                                                                 cut.codeBytes));
        // The load succeeds with exactly one message, and nothing after the codes is read.
        ASSERT_EQ(load(b), "");
        EXPECT_EQ(loadUser.messages,
                  std::vector<std::string>{"corrupted data\nReason: the file ends early"});
        EXPECT_EQ(codesOf(loaded), cut.codes);
        EXPECT_EQ(loaded.recordCount, cut.records);
        // With zero records the end time stays at kStart.
        EXPECT_EQ(loaded.endTime, kStart + 60 * std::max(cut.records - 1, 0));
        EXPECT_TRUE(loaded.notes.empty());
        EXPECT_TRUE(loaded.alarms.empty());
    }
}

TEST_F(FilledDocument, DamageOutsideTheCodeAreaFailsTheLoad) {
    // Six codes plus the end marker end the code area; 16 bytes of display words follow before the
    // note list.
    const std::size_t codesEnd = codesOffset(doc) + 2 * 7;
    const std::size_t notesAt = codesEnd + 8 * 2;
    // Past the note count, the 0xFFFF word, the schema word and the name length; classNameAt + 4
    // is the class name's last letter, and notesAt + 4 is the schema word.
    const std::size_t classNameAt = notesAt + 2 + 6;
    struct Damage {
        const char* what;
        std::function<void(Bytes&)> apply;
        const char* error;
    };
    // Each damage lies outside the code area and must fail the load with an error naming the part
    // that could not be read.
    const Damage damages[] = {
        {"foreign class", [&](Bytes& b) { b[classNameAt + 4] = 'X'; }, "Unexpected file format."},
        {"other schema", [&](Bytes& b) { b[notesAt + 4] = 2; }, "Unexpected file format."},
        {"unit record cut", [&](Bytes& b) { b.resize(unitRecordSize(doc) - 3); }, "unit record"},
        {"header cut", [&](Bytes& b) { b.resize(codesOffset(doc) - 1); }, "header"},
        {"display words cut", [&](Bytes& b) { b.resize(codesEnd + 5); }, "display"},
        {"note list cut", [&](Bytes& b) { b.resize(notesAt + 20); }, "note list"},
        {"alarm list cut", [&](Bytes& b) { b.resize(b.size() - 10); }, "alarm list"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        Bytes b = image;
        d.apply(b);
        const std::string error = load(b);
        EXPECT_NE(error.find(d.error), std::string::npos) << error;
    }
}

TEST_F(FilledDocument, SavingALoadedRecordingGivesTheSameBytes) {
    // Non-default display fields and the txt kind must survive the round trip unchanged.
    doc.display.recordsPerLine = 5;
    doc.display.showGrid = 1;
    doc.display.lineWidth = 3;
    doc.fileKind = "txt";
    // Sets the cursor record, which saving must leave where it is.
    doc.pointViewsAt(2);
    const Bytes first = save(doc);
    EXPECT_EQ(doc.display.cursorRecord, 2) << "saving keeps the cursor";

    ASSERT_EQ(load(first), "");
    EXPECT_TRUE(loadUser.messages.empty());
    EXPECT_EQ(save(loaded), first);
    ASSERT_EQ(loaded.alarms.size(), 1u);
    EXPECT_EQ(loaded.alarms.at(0).projectName, "Store");
    EXPECT_EQ(loaded.alarms.at(0).raisedTime, kStart + 60);
    EXPECT_EQ(loaded.unit.at(1).fileMax, 600) << "statistics are computed on loading";
}

TEST_F(FilledDocument, FilesAreWrittenWhole) {
    const auto folder = std::filesystem::path(testing::TempDir()) / "vantor-docfile";
    // Clearing the folder first keeps files from an earlier run from affecting the result.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "cold.vtd").string();

    ASSERT_TRUE(saveDocumentFile(doc, path));
    std::string error;
    ASSERT_TRUE(loadDocumentFile(loaded, path, error)) << error;
    EXPECT_EQ(loaded.recordCount, 3);
    // Loading from a path sets the title to the file name alone.
    EXPECT_EQ(loaded.title, "cold.vtd");

    // A path whose folder does not exist and a path that is itself a folder both fail with the
    // same message to the saving user.
    for (const std::string& bad : {(folder / "missing" / "x.vtd").string(), folder.string()}) {
        SCOPED_TRACE(bad);
        user.messages.clear();
        EXPECT_FALSE(saveDocumentFile(doc, bad));
        EXPECT_EQ(user.messages, std::vector<std::string>{"Incorrect File Name: " + bad});
    }
    EXPECT_FALSE(loadDocumentFile(loaded, (folder / "none.vtd").string(), error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;

    // Although the kind is txt, export writes copy.vtd and leaves the document's kind as vtd.
    doc.fileKind = "txt";
    const std::string written = exportDocumentFile(doc, (folder / "copy.csv").string());
    EXPECT_EQ(written, (folder / "copy.vtd").string());
    EXPECT_EQ(doc.fileKind, "vtd");
    ASSERT_TRUE(loadDocumentFile(loaded, written, error)) << error;
    EXPECT_EQ(loaded.fileKind, "vtd");
    std::filesystem::remove_all(folder);
}

// A file that cannot be written or is cut short is named in the message with the
// system's reason; the name reaches the message as the disk spells it (UTF-8), for the
// window and the terminal to show as it is.
TEST_F(FilledDocument, FailuresNameTheFileAndTheSystemsReason) {
    test::TempFolder folder;
    // A name with non-ASCII UTF-8 characters checks that messages carry it byte for byte.
    const std::string path = (folder.path() / "K\xC3\xBChlraum \xE6\x97\xA5.vtd").string();
    const std::string& shown = path;

    struct SaveCase {
        int error;  // what the disk reports as the file is forced to it
        std::string message;
    };
    // EACCES and EIO give the general save message; ENOSPC uses the disk-full text from the string
    // table, with the file on its own line.
    const SaveCase cases[] = {
        {EACCES, "Cannot save file " + shown + "\nReason: Permission denied"},
        {EIO, "Cannot save file " + shown + "\nReason: Input/output error"},
        {ENOSPC, loadString(str::DiskFullUseArchive) + "\nFile: " + shown +
                     "\nReason: No space left on device"},
    };
    // Static, so the hook lambda can read the value each case sets without capturing anything.
    static int failure = 0;
    // The hook makes forcing the file to disk fail with the chosen errno, so each case tests one
    // system reason.
    setFileSyncHook([](const std::string&) {
        errno = failure;
        return false;
    });
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.error);
        failure = c.error;
        user.messages.clear();
        EXPECT_FALSE(saveDocumentFile(doc, path));
        EXPECT_EQ(user.messages, std::vector<std::string>{c.message});
    }
    // Clearing the hook restores real writing before the file is saved for the load check.
    setFileSyncHook(nullptr);

    ASSERT_TRUE(saveDocumentFile(doc, path));
    // Cuts five bytes into the code area, so the load succeeds but reports the early end, this
    // time naming the file.
    std::filesystem::resize_file(path, codesOffset(doc) + 5);
    std::string error;
    ASSERT_TRUE(loadDocumentFile(loaded, path, error)) << error;
    EXPECT_EQ(loadUser.messages, std::vector<std::string>{"corrupted data\nFile: " + shown +
                                                          "\nReason: the file ends early"});
}

TEST(DocumentPath, ExportNamesTakeTheFileKindInPlaceOfTheirExtension) {
    // Only a dot in the final path component starts an extension, and only the last one: a dot in
    // a folder name or at the start of a hidden name does not, and a name without an extension
    // gets one added.
    const std::pair<const char*, const char*> cases[] = {
        {"out.csv", "out.vtd"},     {"out", "out.vtd"},
        {"a.b/out", "a.b/out.vtd"}, {"dir/x.y.z", "dir/x.y.vtd"},
        {".hidden", ".hidden.vtd"}, {"dir/.hidden", "dir/.hidden.vtd"},
    };
    for (const auto& [chosen, expected] : cases) {
        EXPECT_EQ(pathWithFileKind(chosen, "vtd"), expected) << chosen;
    }
}

}  // namespace
}  // namespace vantor
