/*
 * Tests live PC recordings in a temporary data folder, where time moves only when a test moves the
 * FixedClock and settings go to a MemoryStore. The Live fixture builds a recording with numbered
 * records, so any kept or discarded record can be recognised by its codes, and each test changes
 * only the environment hooks it needs: status text, view updates, free space or the file sync
 * hook. The tests cover appending and saving records, buffer growth and discarding, door minutes,
 * reading counts, per-channel text files, disk-full handling, and starting, filling gaps in,
 * resuming and restarting a recording.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "base/Clock.h"
#include "base/MemoryStore.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/DocumentFile.h"
#include "model/DocumentLifecycle.h"
#include "model/LiveRecording.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "shell/LiveDocuments.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using test::Record;

// A fixed "now", so every start time and due time below can be written as an offset from it.
constexpr Time kNow = 1'700'000'000;
constexpr int kInterval = 60;

// Record r (1-based), channel c: a measurement code that tells both apart.
ReadingCode codeOf(int record, int channel) {
    // Encodes the record in the tens and the channel in the units, so record 3, channel 1 gives
    // 1000 + 30 + 1 = 1031; the record wraps every 6000, so only records below that have unique
    // codes.
    return static_cast<ReadingCode>(1000 + (record % 6000) * 10 + channel);
}

// Records numbered from 1, so the record with index r - 1 holds the codes codeOf(r, c).
std::vector<Record> numberedRecords(int count, int channels) {
    std::vector<Record> records;
    records.reserve(static_cast<std::size_t>(count));
    for (int r = 1; r <= count; ++r) {
        Record record;
        for (int c = 0; c < channels; ++c) record.push_back(codeOf(r, c));
        records.push_back(record);
    }
    return records;
}

// Builds every record up to `record` and keeps the last, so it equals what recordAt returns for
// that record of a recording filled with numberedRecords.
Record numbered(int record, int channels) {
    return numberedRecords(record, channels).back();
}

// Codes are stored one record after another, `channels` codes each, so with 2 channels record 3 is
// read from indices 4 and 5.
Record recordAt(const Logdata& doc, int record) {
    const auto channels = static_cast<std::size_t>(doc.channelCount());
    Record codes;
    for (std::size_t c = 0; c < channels; ++c)
        codes.push_back(doc.codeAt(static_cast<std::size_t>(record - 1) * channels + c));
    return codes;
}

// Reads in binary, so the comparison is byte for byte with no line-ending translation.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Lists only the names directly in the folder, not in subfolders, so a test can also catch a
// leftover temporary file.
std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Saves, text files and registrations all land in root/data, so a test can check that folder for
// exactly what an append left behind.
class Live : public ::testing::Test {
protected:
    void SetUp() override {
        data = root / "data";
        fs::create_directories(data);
        env.dataDirectory = data.string();
        env.store = &store;
    }
    // The sync hook is set through a free function and outlives the fixture, so a failing hook
    // installed by LiveSave is removed here and does not break saves in later tests.
    void TearDown() override { setFileSyncHook(nullptr); }

    // A live PC recording of `records` numbered records, recording now.
    std::unique_ptr<Logdata> liveRecording(int records, const std::vector<int>& types,
                                           const std::string& title = "Freezer.vtd",
                                           const std::string& kind = "vtd",
                                           Time start = kNow - 1000 * kInterval,
                                           int interval = kInterval) {
        // With the default start 1000 intervals back, every record lies in the past. live = 2 is
        // the recording state; StartLive shows 1 while the start is chosen and 0 when stopped or
        // closed.
        auto doc = std::make_unique<Logdata>(clock, user);
        doc->unit.unitType = UnitType::LivePC;
        test::AddChannels(doc->unit, types);
        test::FillRecords(*doc, numberedRecords(records, static_cast<int>(types.size())), start,
                          interval);
        doc->unit.live = 2;
        doc->title = title;
        doc->fileKind = kind;
        return doc;
    }

    // Sets the channels' latest readings, which the next append writes as the new record; only the
    // first codes.size() channels change.
    static void setLatest(Logdata& doc, const Record& codes) {
        for (std::size_t i = 0; i < codes.size(); ++i) doc.unit.at(i).latestCode = codes[i];
    }

    test::TempFolder temp;
    fs::path root = temp.path();
    fs::path data;
    FixedClock clock{kNow};
    RecordingUser user{true};
    MemoryStore store;
    DocumentEnvironment env;
};

// --- the record ------------------------------------------------------------------------------

struct ClockCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const ClockCase& c) { return os << c.name; }
    // The clock change in seconds that the recording has seen; negative means set back.
    int clockJump;
    bool gap;  // every channel gets code 5
    bool saved;
};

class ClockJump : public Live, public ::testing::WithParamInterface<ClockCase> {};

// The cases place the line exactly: a set-back of 61 or 120 s writes a gap, 60 s writes the
// readings but does not save, and 59 s or no change writes and saves. In every case each latest
// code is reset afterwards and the cursor moves to the new record 5.
TEST_P(ClockJump, AClockSetBackByMoreThanAMinuteRecordsAGapAndSavesNothing) {
    const ClockCase& c = GetParam();
    auto doc = liveRecording(4, {1, 1, 1});
    setLatest(*doc, {1500, 1600, kCodeLiveNoSignal});
    doc->clockJump = c.clockJump;

    // The second argument asks for a save; the result says whether the record was only appended or
    // also saved.
    const LiveAppend result = AppendLiveRecord(*doc, true, env);

    EXPECT_EQ(result, c.saved ? LiveAppend::Saved : LiveAppend::Appended);
    ASSERT_EQ(doc->recordCount, 5);
    EXPECT_EQ(recordAt(*doc, 5),
              c.gap ? (Record{5, 5, 5}) : (Record{1500, 1600, kCodeLiveNoSignal}));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(doc->unit.at(i).latestCode, c.gap ? kCodeGap : kCodeLiveNoSignal);
    EXPECT_EQ(fs::exists(data / "Freezer.vtd"), c.saved);
    EXPECT_EQ(doc->display.cursorRecord, 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClockJump,
                         ::testing::Values(ClockCase{"BackTwoMinutes", -120, true, false},
                                           ClockCase{"BackJustOverAMinute", -61, true, false},
                                           ClockCase{"BackOneMinute", -60, false, false},
                                           ClockCase{"BackUnderAMinute", -59, false, true},
                                           ClockCase{"Steady", 0, false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

struct BufferCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const BufferCase& c) { return os << c.name; }
    int records;
    // The buffer limit in codes handed to the append through env.liveBufferLimit.
    std::size_t limit;
    int appends;
    int recordsAfter;
    // Codes allocated after the appends, which shows whether the buffer grew.
    std::size_t allocatedAfter;
    int discarded;  // oldest records pushed out
};

class LiveBuffer : public Live, public ::testing::WithParamInterface<BufferCase> {};

// Five channels, so each record takes five codes, and one end marker per channel follows the last
// record.
TEST_P(LiveBuffer, GrowsWhileItMayAndOtherwiseDiscardsTheOldestRecord) {
    const BufferCase& c = GetParam();
    // Started 20000 intervals back, so even 13107 records end before now.
    constexpr Time start = kNow - 20000 * kInterval;
    auto doc = liveRecording(c.records, {1, 1, 1, 1, 1}, "Freezer.vtd", "vtd", start);
    env.liveBufferLimit = c.limit;
    const Record latest{2000, 2001, 2002, 2003, 2004};

    for (int i = 0; i < c.appends; ++i) {
        SCOPED_TRACE(i);
        setLatest(*doc, latest);
        EXPECT_EQ(AppendLiveRecord(*doc, false, env), LiveAppend::Appended);
    }

    ASSERT_EQ(doc->recordCount, c.recordsAfter);
    EXPECT_EQ(doc->allocatedCodes(), c.allocatedAfter);
    // The start time moves forward one interval per discarded record; in the full-small-buffer
    // case 3 appends discard 3 records and move it by 180 s.
    EXPECT_EQ(doc->startTime, start + c.discarded * kInterval);
    // The first kept record is the numbered record after the discarded ones, which shows that the
    // oldest records went, in order.
    EXPECT_EQ(recordAt(*doc, 1), numbered(c.discarded + 1, 5));
    EXPECT_EQ(recordAt(*doc, c.recordsAfter), latest);
    // The end marker sits right after the last record, and the write position ends at the data
    // end, so the next append writes in the right place.
    EXPECT_EQ(doc->codeAt(static_cast<std::size_t>(c.recordsAfter) * 5), kEndOfData);
    EXPECT_EQ(doc->writePos(), doc->dataEnd());
    // Neither growing nor discarding tells the user anything.
    EXPECT_TRUE(user.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, LiveBuffer,
                         ::testing::Values(
                             // Ten records and their end markers fill a limit of 55 codes.
                             BufferCase{"FullSmallBufferKeepsItsRecordCount", 10, 55, 3, 10,
                                        Logdata::kInitialCodes, 3},
                             BufferCase{"GrowsBy0x8000CodesAtTheEnd", 13106, 0, 1, 13107,
                                        Logdata::kInitialCodes + 0x8000, 0},
                             BufferCase{"CannotGrowPastTheLimit", 13106, Logdata::kInitialCodes, 2,
                                        13106, Logdata::kInitialCodes, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

struct DoorCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const DoorCase& c) { return os << c.name; }
    int interval;
    ReadingCode latest;   // 10 + closed counts
    std::uint16_t other;  // open counts
    // Whether the append saves; the case shows that the door minutes are written only on a save.
    bool save;
    // The code expected in the new record. For PartOpen, 3 closed and 2 open counts over a 300 s
    // interval fit 2 minutes open, written as 12.
    ReadingCode written;
};

class DoorMinutes : public Live, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(DoorMinutes, ASavedDoorRecordHoldsTheMinutesOpen) {
    const DoorCase& c = GetParam();
    // One channel of type 14, with records spaced by the case's interval, so the interval length
    // enters the minutes written.
    auto doc = liveRecording(2, {14}, "Door.vtd", "vtd", kNow - 100 * c.interval, c.interval);
    doc->unit.at(0).latestCode = c.latest;
    doc->unit.at(0).doorOtherTotal = c.other;

    AppendLiveRecord(*doc, c.save, env);

    ASSERT_EQ(doc->recordCount, 3);
    EXPECT_EQ(recordAt(*doc, 3), Record{c.written});
    // After the append the latest code and the open counts are reset, saved or not, so the next
    // interval counts afresh.
    EXPECT_EQ(doc->unit.at(0).latestCode, kCodeLiveNoSignal);
    EXPECT_EQ(doc->unit.at(0).doorOtherTotal, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DoorMinutes,
                         ::testing::Values(DoorCase{"PartOpen", 300, 13, 2, true, 12},
                                           DoorCase{"NeverCounted", 300, 10, 0, true, 10},
                                           DoorCase{"AlwaysOpen", 300, 10, 7, true, 15},
                                           DoorCase{"BrieflyOpenIsOneMinute", 300, 110, 1, true,
                                                    11},
                                           DoorCase{"AlwaysClosed", 300, 15, 0, true, 10},
                                           DoorCase{"UnsavedKeepsTheCounts", 300, 13, 2, false, 13},
                                           DoorCase{"NothingReceived", 300, kCodeLiveNoSignal, 3,
                                                    true, kCodeLiveNoSignal},
                                           DoorCase{"IntervalUnderAMinute", 30, 13, 2, true, 11}),
                         [](const auto& p) { return std::string(p.param.name); });

// The status hook runs during the save and calls back into the append; that inner call returns
// Skipped and adds nothing, so only one record is added.
TEST_F(Live, ASecondAppendWhileOneRunsIsDropped) {
    auto doc = liveRecording(4, {1, 1});
    std::vector<LiveAppend> inner;
    env.status = [&](const std::string& text) {
        // The status shows the title without its extension.
        EXPECT_EQ(text, "Saving Freezer");
        inner.push_back(AppendLiveRecord(*doc, true, env));
    };
    EXPECT_EQ(AppendLiveRecord(*doc, true, env), LiveAppend::Saved);
    EXPECT_EQ(inner, std::vector<LiveAppend>{LiveAppend::Skipped});
    EXPECT_EQ(doc->recordCount, 5);
}

// Five appends to an empty recording, four saved and one not, produce four updates: two Redraws
// and then two RecordAdded; the test pins this exact sequence.
TEST_F(Live, ViewsAreRedrawnForTheFirstRecordsThenToldOfEachAddedRecord) {
    auto doc = liveRecording(0, {1});
    std::vector<DocumentUpdate> updates;
    env.update = [&](Logdata&, DocumentUpdate what) { updates.push_back(what); };
    for (int i = 0; i < 4; ++i) AppendLiveRecord(*doc, true, env);
    AppendLiveRecord(*doc, false, env);
    EXPECT_EQ(updates, (std::vector<DocumentUpdate>{DocumentUpdate::Redraw, DocumentUpdate::Redraw,
                                                    DocumentUpdate::RecordAdded,
                                                    DocumentUpdate::RecordAdded}));
}

// Worked through: the first record resets channel 0's received count from 7 to 0 and counts its
// reading (1); the second adds a reading (2); the third hears nothing and raises the empty count
// from 3 to 4, which is never reset. Channel 1 goes 4, 1 and 5 the same way.
TEST_F(Live, EachWrittenRecordCountsAReadingOrAnEmptyIntervalPerChannel) {
    auto doc = liveRecording(0, {1, 1});
    for (std::size_t i = 0; i < 2; ++i) {
        doc->unit.at(i).receivedReadings = 7;
        doc->unit.at(i).emptyIntervals = 3;
    }
    // The first record of a recording starts the count of received readings afresh.
    setLatest(*doc, {1500, kCodeLiveNoSignal});
    AppendLiveRecord(*doc, false, env);
    setLatest(*doc, {1510, 1510});
    AppendLiveRecord(*doc, false, env);
    // latestCode was reset by the previous append, so this record holds no reading on either
    // channel.
    AppendLiveRecord(*doc, false, env);  // nothing heard since
    const Sensor& first = doc->unit.at(0);
    const Sensor& second = doc->unit.at(1);
    EXPECT_EQ(first.receivedReadings, 2u);
    EXPECT_EQ(first.emptyIntervals, 4u);
    EXPECT_EQ(second.receivedReadings, 1u);
    EXPECT_EQ(second.emptyIntervals, 5u);

    // Later records only add; a clock set back records a gap and counts nothing.
    doc->clockJump = -61;
    // A set-back over a minute writes a gap record, and neither count changes.
    AppendLiveRecord(*doc, false, env);
    EXPECT_EQ(first.receivedReadings, 2u);
    EXPECT_EQ(first.emptyIntervals, 4u);
    doc->clockJump = 0;
    setLatest(*doc, {1520, 1520});
    AppendLiveRecord(*doc, false, env);
    EXPECT_EQ(first.receivedReadings, 3u);
    EXPECT_EQ(second.receivedReadings, 2u);
}

// --- per-channel text files
// ------------------------------------------------------------------------

struct TextFileCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const TextFileCase& c) {
        return os << c.name;
    }
    const char* kind;
    bool files;
};

class ChannelFiles : public Live, public ::testing::WithParamInterface<TextFileCase> {};

// For csv and txt recordings a save writes one file per channel into temp/<title without
// extension>, holding that channel's converted value text; a vtd recording writes no such folder.
TEST_P(ChannelFiles, EachChannelsValueIsWrittenAndTheFolderGoesOnClose) {
    const TextFileCase& c = GetParam();
    auto doc = liveRecording(2, {1, 1, 1}, std::string("Freezer.") + c.kind, c.kind);
    const Record latest{1235, 1010, kCodeLiveNoSignal};
    setLatest(*doc, latest);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < 3; ++i) {
        Sensor& s = doc->unit.at(i);
        expected.push_back(s.ValueText(s.Convert(latest[i])));
    }
    // An unrelated file in the data folder, to show that closing removes only the channel folder.
    std::ofstream(data / "keep.txt") << "other";

    ASSERT_EQ(AppendLiveRecord(*doc, true, env), LiveAppend::Saved);

    const fs::path folder = data / "temp" / "Freezer";
    ASSERT_EQ(fs::exists(folder), c.files);
    if (c.files) {
        EXPECT_EQ(filesIn(folder),
                  (std::set<std::string>{std::string("1.") + c.kind, std::string("2.") + c.kind,
                                         std::string("3.") + c.kind}));
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(readFile(folder / (std::to_string(i + 1) + "." + c.kind)), expected[i]);
        }
    }
    EXPECT_EQ(doc->fileKind, c.kind);  // the live save keeps the recording's kind
    // The save gives the title a .vtd extension even for a csv or txt recording.
    EXPECT_EQ(doc->title, "Freezer.vtd");

    // Closing stops the recording and deletes the channel folder but keeps the saved recording.
    ASSERT_TRUE(CloseDocument(*doc, env));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::exists(data / "Freezer.vtd"));
    EXPECT_TRUE(fs::exists(data / "keep.txt"));
    EXPECT_EQ(doc->unit.live, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChannelFiles,
                         ::testing::Values(TextFileCase{"Csv", "csv", true},
                                           TextFileCase{"Txt", "txt", true},
                                           TextFileCase{"Document", "vtd", false}),
                         [](const auto& p) { return std::string(p.param.name); });

// Titles that would resolve to the data folder, its parent or nothing give no text folder, so
// closing deletes neither the temp folder's contents nor the data folder's.
TEST_F(Live, ClosingATitleThatNamesNoFolderRemovesNothing) {
    fs::create_directories(data / "temp");
    std::ofstream(data / "temp" / "keep.csv") << "kept";
    std::ofstream(data / "keep.vtd") << "kept";
    for (const char* title : {"..", ".", "", "../.."}) {
        SCOPED_TRACE(title);
        auto doc = liveRecording(1, {1}, title, "csv");
        EXPECT_EQ(LiveTextFolder(*doc, env), "");
        ASSERT_TRUE(CloseDocument(*doc, env));
        EXPECT_TRUE(fs::exists(data / "temp" / "keep.csv"));
        EXPECT_TRUE(fs::exists(data / "keep.vtd"));
    }
}

// --- the live save
// ---------------------------------------------------------------------------------

struct LiveSaveCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const LiveSaveCase& c) {
        return os << c.name;
    }
    bool flushFails;
};

class LiveSave : public Live, public ::testing::WithParamInterface<LiveSaveCase> {};

// A recording of 2 records is saved first; a later save of 6 records either replaces it whole or
// leaves its bytes unchanged.
TEST_P(LiveSave, TheNewFileReplacesTheOldOnlyWhenComplete) {
    const LiveSaveCase& c = GetParam();
    {
        auto earlier = liveRecording(2, {1, 1});
        ASSERT_TRUE(saveDocumentFile(*earlier, (data / "Freezer.vtd").string()));
    }
    const std::string before = readFile(data / "Freezer.vtd");
    auto doc = liveRecording(5, {1, 1});
    // A title without an extension shows whether a successful save renames it to Freezer.vtd.
    doc->title = "Freezer";
    // A sync hook that fails makes the save fail after the data are written but before the old
    // file is replaced.
    if (c.flushFails) setFileSyncHook([](const std::string&) { return false; });

    const LiveAppend result = AppendLiveRecord(*doc, true, env);

    // Nothing but the recording is left in the folder: no temporary file.
    EXPECT_EQ(filesIn(data), std::set<std::string>{"Freezer.vtd"});
    const std::string path = (data / "Freezer.vtd").string();
    if (c.flushFails) {
        EXPECT_EQ(result, LiveAppend::SaveFailed);
        EXPECT_EQ(readFile(path), before);
        // A sync that fails without a word from the system is an input/output error.
        EXPECT_EQ(user.messages,
                  std::vector<std::string>{formatString(str::CannotSaveFile, {path}) +
                                           "\nReason: Input/output error"});
        // A failed save neither registers the recording under Options/Live1 nor changes its title.
        EXPECT_EQ(store.getString("Options", "Live1", ""), "");
        EXPECT_EQ(doc->title, "Freezer");
    } else {
        EXPECT_EQ(result, LiveAppend::Saved);
        RecordingUser loadUser;
        Logdata saved(clock, loadUser);
        std::string error;
        ASSERT_TRUE(loadDocumentFile(saved, path, error)) << error;
        // Five records plus the one appended by this save.
        EXPECT_EQ(saved.recordCount, 6);
        EXPECT_EQ(doc->title, "Freezer.vtd");
        EXPECT_EQ(store.getString("Options", "Live1", ""), "Freezer.vtd");
        EXPECT_TRUE(user.messages.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LiveSave,
                         ::testing::Values(LiveSaveCase{"Replaces", false},
                                           LiveSaveCase{"FailedFlushKeepsOld", true}),
                         [](const auto& p) { return std::string(p.param.name); });

// Saving twice adds the title once after an already registered one; closing removes only this
// recording's entry.
TEST_F(Live, TheRecordingIsRegisteredOnceAndUnregisteredOnClose) {
    store.writeString("Options", "Live1", "Other.vtd");
    auto doc = liveRecording(1, {1});
    AppendLiveRecord(*doc, true, env);
    AppendLiveRecord(*doc, true, env);
    EXPECT_EQ(LiveDocumentTitles(store), (std::vector<std::string>{"Other.vtd", "Freezer.vtd"}));
    ASSERT_TRUE(CloseDocument(*doc, env));
    EXPECT_EQ(LiveDocumentTitles(store), std::vector<std::string>{"Other.vtd"});
}

struct DiskFullCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const DiskFullCase& c) {
        return os << c.name;
    }
    // Records before the append; with the appended one, `all` is one more.
    int records;  // before the append
    int kept;
};

class LiveDiskFull : public Live, public ::testing::WithParamInterface<DiskFullCase> {};

TEST_P(LiveDiskFull, TooLittleRoomDiscardsTheFirstHalfAndSavesNothing) {
    const DiskFullCase& c = GetParam();
    // The same start as the default in liveRecording, so the expected start times can be computed
    // here.
    constexpr Time start = kNow - 1000 * kInterval;
    auto doc = liveRecording(c.records, {1, 1});
    const Record latest{3000, 3001};
    setLatest(*doc, latest);
    const int all = c.records + 1;
    // Free space is reported one byte below all × 2 × 2 + 2048, just too little for the save.
    const std::uintmax_t needed = static_cast<std::uintmax_t>(all) * 2 * 2 + 2048;
    env.freeSpace = [&](const std::string&) -> std::optional<std::uintmax_t> { return needed - 1; };

    EXPECT_EQ(AppendLiveRecord(*doc, true, env), LiveAppend::DiskFull);

    // Half of all records, rounded down, are discarded: 9 + 1 = 10 keeps 5, and 10 + 1 = 11
    // discards 5 and keeps 6.
    const int discarded = all / 2;
    ASSERT_EQ(doc->recordCount, c.kept);
    EXPECT_EQ(doc->startTime, start + discarded * kInterval);
    EXPECT_EQ(recordAt(*doc, 1), numbered(discarded + 1, 2));
    EXPECT_EQ(recordAt(*doc, c.kept), latest);
    EXPECT_EQ(doc->display.lastShownRecord, c.kept);
    EXPECT_EQ(user.messages, std::vector<std::string>{loadString(str::LiveDiskFull)});
    // A disk-full append writes nothing at all to the data folder.
    EXPECT_TRUE(fs::is_empty(data));

    // The recording goes on from the kept records.
    EXPECT_EQ(AppendLiveRecord(*doc, false, env), LiveAppend::Appended);
    EXPECT_EQ(doc->recordCount, c.kept + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, LiveDiskFull,
                         ::testing::Values(DiskFullCase{"Even", 9, 5}, DiskFullCase{"Odd", 10, 6}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- starting, resuming
// ----------------------------------------------------------------------------

struct StartCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const StartCase& c) { return os << c.name; }
    // An offset from the time the user chose the start; nullopt means the user gave up.
    std::optional<Time> startOffset;  // from now; nothing: the user gave up
    bool windowOpens;
    bool started;
    // The start delay the recording should get; 40000 s ahead falls back to 2 s.
    int startDelay;
};

class StartLive : public Live, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartLive, TheChosenStartBecomesTheFirstRecordsTime) {
    const StartCase& c = GetParam();
    RecordingUser who;
    Logdata doc(clock, who);
    test::AddChannels(doc.unit, {1, 1});
    env.lastContactedUnit = 4321;
    int liveWhileChoosing = -1;
    LiveStartHooks hooks;
    // The hook sees live = 1 and moves the clock 5 s, so the start is measured from the time of
    // choosing, not from when the call began.
    hooks.chooseStart = [&](Logdata& d) -> std::optional<Time> {
        liveWhileChoosing = d.unit.live;
        clock.advance(5);  // the user takes a while
        if (!c.startOffset) return std::nullopt;
        return kNow + 5 + *c.startOffset;
    };
    hooks.openLiveWindow = [&](Logdata&) { return c.windowOpens; };

    ASSERT_EQ(StartLiveRecording(doc, hooks, env), c.started);
    EXPECT_EQ(liveWhileChoosing, 1);
    if (!c.started) {
        EXPECT_EQ(doc.unit.live, 0);
        return;
    }
    EXPECT_EQ(doc.unit.live, 2);
    EXPECT_EQ(doc.unit.unitType, UnitType::LivePC);
    // The unit's serial number comes from the last contacted unit in the environment.
    EXPECT_EQ(doc.unit.serialNumber, 4321);
    EXPECT_EQ(doc.unit.connection, ConnectionKind::Unknown);
    EXPECT_EQ(doc.unit.startDelay, c.startDelay);
    EXPECT_EQ(doc.startTime, kNow + 5 + c.startDelay);
    EXPECT_EQ(doc.liveStartTime, kNow + 5);
    EXPECT_EQ(doc.recordCount, 0);
    EXPECT_EQ(doc.writePos(), 0u);

    setLatest(doc, {1500, 1600});
    AppendLiveRecord(doc, false, env);
    ASSERT_EQ(doc.recordCount, 1);
    EXPECT_EQ(recordAt(doc, 1), (Record{1500, 1600}));
    // The first record's time is the chosen start, the time of choosing plus the delay.
    EXPECT_EQ(doc.endTime, kNow + 5 + c.startDelay);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartLive,
                         ::testing::Values(StartCase{"InTwoMinutes", 120, true, true, 120},
                                           StartCase{"TooFarAhead", 40000, true, true, 2},
                                           StartCase{"UserGivesUp", std::nullopt, true, false, 0},
                                           StartCase{"WindowFails", 60, false, false, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

struct GapCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const GapCase& c) { return os << c.name; }
    int missed;
    // cancel returns true once it has been asked more than cancelAfter times, so with 12 the 13th
    // question cancels after 12 records.
    int cancelAfter;  // intervals before the cancel; -1 never
    int appended;
    // Remaining counts reported: at the start and after every tenth record, so 25 missed reports
    // 25 and 15 and then 5.
    std::vector<int> progress;
};

class GapFilling : public Live, public ::testing::WithParamInterface<GapCase> {};

TEST_P(GapFilling, MissedIntervalsBecomeGapsAfterTheFirst) {
    const GapCase& c = GetParam();
    auto doc = liveRecording(3, {1, 1}, "Freezer.vtd", "csv");
    // As opened: the recording is not live when its gap is filled.
    doc->unit.live = 0;  // as opened, before recording restarts
    setLatest(*doc, {1500, 1600});
    // 30 s past `missed` whole intervals since the last record, so exactly `missed` intervals are
    // missed.
    clock.set(doc->endTime + c.missed * kInterval + 30);
    int asked = 0;
    std::vector<int> progress;

    const GapFill fill = FillLiveGap(
        *doc, env, [&] { return c.cancelAfter >= 0 && asked++ >= c.cancelAfter; },
        [&](int remaining) { progress.push_back(remaining); });

    EXPECT_EQ(fill.missed, c.missed);
    EXPECT_EQ(fill.appended, c.appended);
    EXPECT_EQ(progress, c.progress);
    ASSERT_EQ(doc->recordCount, 3 + c.appended);
    // The first missed interval takes the latest readings; later ones become gap records.
    EXPECT_EQ(recordAt(*doc, 4), (Record{1500, 1600}));
    for (int r = 5; r <= doc->recordCount; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(recordAt(*doc, r), (Record{kCodeGap, kCodeGap}));
    }
    // Gap records are appended but not saved, so the data folder stays empty.
    EXPECT_TRUE(fs::is_empty(data)) << "gap records are not saved";
}

INSTANTIATE_TEST_SUITE_P(Cases, GapFilling,
                         ::testing::Values(GapCase{"Short", 5, -1, 5, {5}},
                                           GapCase{"CountsDownEveryTen", 25, -1, 25, {25, 15, 5}},
                                           GapCase{"Cancelled", 25, 12, 12, {25, 15}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Live, ARegisteredRecordingResumesWithItsGapAndRecordsOn) {
    {
        // Records at now − 120 s, now − 60 s and now; the saving append adds the fourth and
        // registers the title.
        auto earlier = liveRecording(3, {1, 1}, "Freezer.vtd", "vtd", kNow - 2 * kInterval);
        ASSERT_EQ(AppendLiveRecord(*earlier, true, env),
                  LiveAppend::Saved);  // records 4 at kNow + 60
    }
    // 310 s after the start, four intervals after the fourth record are past: now + 120 to now +
    // 300.
    clock.set(kNow + 5 * kInterval + 10);
    ASSERT_EQ(LiveDocumentTitles(store), std::vector<std::string>{"Freezer.vtd"});

    RecordingUser who;
    Logdata doc(clock, who);
    // Resuming loads the registered file by its title and fills the missed intervals, ending in a
    // gap record.
    ASSERT_TRUE(ResumeLiveDocument(doc, "Freezer.vtd", env, {}, {}));
    EXPECT_EQ(doc.title, "Freezer.vtd");
    EXPECT_EQ(doc.recordCount, 8);  // four intervals missed
    EXPECT_EQ(recordAt(doc, 8), (Record{kCodeGap, kCodeGap}));

    // Restarting clears a recorded clock change, resets the connection to Unknown and sets the
    // live start to the current time.
    doc.clockJump = -500;
    ASSERT_TRUE(RestartLiveRecording(doc, [](Logdata&) { return true; }));
    EXPECT_EQ(doc.unit.live, 2);
    EXPECT_EQ(doc.clockJump, 0);
    EXPECT_EQ(doc.unit.connection, ConnectionKind::Unknown);
    EXPECT_EQ(doc.liveStartTime, kNow + 5 * kInterval + 10);
    EXPECT_EQ(doc.writePos(), doc.dataEnd());

    setLatest(doc, {1700, 1800});
    // Saving after the restart writes all nine records, the resumed ones included.
    ASSERT_EQ(AppendLiveRecord(doc, true, env), LiveAppend::Saved);
    Logdata saved(clock, who);
    std::string error;
    ASSERT_TRUE(loadDocumentFile(saved, (data / "Freezer.vtd").string(), error)) << error;
    EXPECT_EQ(saved.recordCount, 9);
    EXPECT_TRUE(who.messages.empty());

    Logdata missing(clock, who);
    // An unregistered title fails to resume without a message to the user.
    EXPECT_FALSE(ResumeLiveDocument(missing, "Gone.vtd", env, {}, {}));
    EXPECT_TRUE(who.messages.empty());
}

// When the live window cannot open, the recording stays stopped with live = 0.
TEST_F(Live, RestartFailsWhenTheWindowCannotOpen) {
    auto doc = liveRecording(2, {1});
    doc->unit.live = 0;
    EXPECT_FALSE(RestartLiveRecording(*doc, [](Logdata&) { return false; }));
    EXPECT_EQ(doc->unit.live, 0);
}

}  // namespace
}  // namespace vantor
