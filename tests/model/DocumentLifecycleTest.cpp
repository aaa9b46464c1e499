/*
 * Tests of a recording document's lifecycle: saving only the records shown, cutting to them,
 * finishing a new reading (failed reads, stale-data warnings, default names, automatic saves under
 * date names, low disk space, a CSV beside the document), demonstration documents, the save
 * dialog's kinds and closing. Each test builds an XB recording with the Lifecycle fixture, whose
 * DocumentEnvironment points at a temporary data and app folder and at an in-memory settings
 * store, and whose hooks the tests replace with lambdas that count calls. Results are checked on
 * the document's fields, on the files the calls write (reloaded or compared byte for byte) and on
 * the messages and questions the RecordingUser collected. Parameterised suites name each instance
 * after its case's name field.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchiveWriter.h"
#include "base/Clock.h"
#include "base/LocalTime.h"
#include "base/MemoryStore.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/DocumentCommands.h"
#include "model/DocumentFile.h"
#include "model/DocumentLifecycle.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "model/TextExport.h"
#include "shell/LiveDocuments.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using test::Record;

// The fixed clock's time for every test; a recording made without a start ends one interval before
// it.
constexpr Time kNow = 1'700'000'000;
// Seconds between two records of the fixture's recordings.
constexpr int kInterval = 60;

// Record r (1-based), channel c: a code that tells both apart.
ReadingCode codeOf(int record, int channel) {
    // Record 12, channel 1 gives 1000 + 120 + 1 = 1121; codes stay distinct only while the channel
    // is below 10, and they grow with the record number, which the fileMax check of the cut relies
    // on.
    return static_cast<ReadingCode>(1000 + record * 10 + channel);
}

std::vector<Record> numberedRecords(int count, int channels) {
    std::vector<Record> records;
    // Records count from 1, as in codeOf and recordAt, so record r of a fill carries codeOf(r, c).
    for (int r = 1; r <= count; ++r) {
        Record record;
        for (int c = 0; c < channels; ++c) record.push_back(codeOf(r, c));
        records.push_back(record);
    }
    return records;
}

// Reads one record back from the flat code list, where each record's channels lie next to each
// other: record 2 of a three-channel document starts at index (2 - 1) x 3 = 3. The record must be
// at least 1.
Record recordAt(const Logdata& doc, int record) {
    const auto channels = static_cast<std::size_t>(doc.channelCount());
    Record codes;
    for (std::size_t c = 0; c < channels; ++c)
        codes.push_back(doc.codeAt(static_cast<std::size_t>(record - 1) * channels + c));
    return codes;
}

class Lifecycle : public ::testing::Test {
protected:
    // Each test gets its own data and app folder under the temporary root; the environment's store
    // points at the fixture's MemoryStore, so registry checks read the same store the lifecycle
    // functions write.
    void SetUp() override {
        fs::create_directories(root / "data");
        fs::create_directories(root / "app");
        env.dataDirectory = (root / "data").string();
        env.appDirectory = (root / "app").string();
        env.store = &store;
    }
    // An XB recording (its start is not moved onto a grid) of temperature channels;
    // without a start, its last record was taken a minute ago.
    std::unique_ptr<Logdata> recording(User& who, int records, int channels = 2,
                                       std::optional<Time> start = std::nullopt) {
        auto doc = std::make_unique<Logdata>(clock, who);
        doc->unit.unitType = UnitType::XB;
        doc->unit.serialNumber = 0x0A14;
        test::AddChannels(doc->unit, std::vector<int>(static_cast<std::size_t>(channels), 1));
        // With 100 records and no start, the first record lies at kNow - 6000 and the last at kNow
        // - 60.
        test::FillRecords(*doc, numberedRecords(records, channels),
                          start.value_or(kNow - records * kInterval), kInterval);
        return doc;
    }

    // The bytes a file of this kind holds for the document as it stands.
    std::string contentOf(Logdata& doc, const std::string& kind) {
        std::ostringstream out;
        // The document kind is written through the archive serializer; any other kind is a text
        // export whose separator TextExportSeparator picks from the kind, with the same export
        // options the environment hands the code under test.
        if (kind == kDocumentExtension) {
            ArchiveWriter writer(out);
            doc.Serialize(writer);
        } else {
            // EXPECT rather than ASSERT, since ASSERT cannot be used in a function returning a
            // value; a failed export is reported and whatever was written is still returned.
            EXPECT_TRUE(WriteTextExport(doc, out, TextExportSeparator(kind), env.exportOptions));
        }
        return out.str();
    }

    static std::string fileText(const fs::path& path) {
        // Binary, so the bytes compare unchanged with contentOf's output whatever the line
        // endings.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    int count(const std::vector<std::string>& texts, const std::string& text) {
        // Lets a test check that a message was shown exactly once, or not at all.
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }

    // temp is declared before root, which is initialised from it: members are built in declaration
    // order.
    test::TempFolder temp;
    fs::path root = temp.path();
    FixedClock clock{kNow};
    RecordingUser user{true};
    MemoryStore store;
    // Filled in SetUp; tests set its flags and hooks before calling the code under test.
    DocumentEnvironment env;
};

// --- saving part of a recording ----------------------------------------------------------

struct ShownWindowCase {
    const char* name;
    // Lets gtest print a failing parameter by its name instead of its bytes.
    friend std::ostream& operator<<(std::ostream& os, const ShownWindowCase& c) {
        return os << c.name;
    }
    // The shown window, 1-based and inclusive; 0 and 0 stand for a window never narrowed.
    int first, last;
    // Sets unit.live to 2 before the question is asked.
    bool live;
    SaveCommand command;
    // Whether some other open document is recording live, passed straight to AskSaveScope.
    bool anyDocumentLive;
    // The RecordingUser's answer; the fields after it are the expected outcomes: asked, a scope
    // other than Cancelled, and the record count after the save.
    bool answer;
    bool asked;
    bool proceeds;
    int recordsAfter;
};

class SaveShownWindow : public Lifecycle, public ::testing::WithParamInterface<ShownWindowCase> {};

// The question only decides what the save keeps: the records are cut when the chosen
// file is written, so a save given up in its dialog leaves the recording whole.
TEST_P(SaveShownWindow, AsksOnlyForANarrowedWindowAndCutsOnlyWhenTheFileIsWritten) {
    const ShownWindowCase& c = GetParam();
    RecordingUser who(c.answer);
    auto doc = recording(who, 100);
    if (c.live) doc->unit.live = 2;
    doc->display.firstShownRecord = c.first;
    doc->display.lastShownRecord = c.last;

    // Only decides the scope; per the cases it asks when the window leaves out more than the last
    // record, except for a Save while another document records live, and answering No cancels.
    const SaveScope scope = AskSaveScope(*doc, c.command, c.anyDocumentLive);
    EXPECT_EQ(scope != SaveScope::Cancelled, c.proceeds);
    EXPECT_EQ(who.questions, c.asked
                                 ? std::vector<std::string>{loadString(str::SaveShownDataQuestion)}
                                 : std::vector<std::string>{});
    EXPECT_EQ(doc->recordCount, 100) << "nothing is cut before the file is chosen";
    // Asking marks nothing unsaved either.
    EXPECT_FALSE(doc->HasUnsavedData());

    // The stem "saved" gets the document extension from the filter; the scope chosen above decides
    // whether the file holds the window or all records.
    const std::string path =
        SaveChosenFile(*doc, (root / "saved").string(), SaveFilter::Document, env, scope);
    // A cancelled scope writes nothing and yields an empty path.
    EXPECT_EQ(path.empty(), !c.proceeds);
    EXPECT_EQ(doc->recordCount, c.recordsAfter);
    // Reloading the written file shows the cut reached the file, not just the document in memory.
    if (c.proceeds) {
        Logdata saved(clock, who);
        std::string error;
        ASSERT_TRUE(loadDocumentFile(saved, path, error)) << error;
        EXPECT_EQ(saved.recordCount, c.recordsAfter);
    }
}

// ZoomedOk keeps records 11 to 20, ten of them; TailCutOk keeps 1 to 50; AllButLastCountsAsWhole
// (1 to 99) asks nothing and keeps 100; a live recording's export is asked about yet keeps all
// 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveShownWindow,
    ::testing::Values(
        ShownWindowCase{"ZoomedOk", 11, 20, false, SaveCommand::Save, false, true, true, true, 10},
        ShownWindowCase{"ZoomedCancel", 11, 20, false, SaveCommand::Save, false, false, true, false,
                        100},
        ShownWindowCase{"TailCutOk", 1, 50, false, SaveCommand::SaveAsExport, false, true, true,
                        true, 50},
        ShownWindowCase{"Whole", 1, 100, false, SaveCommand::Save, false, true, false, true, 100},
        ShownWindowCase{"AllButLastCountsAsWhole", 1, 99, false, SaveCommand::Save, false, true,
                        false, true, 100},
        ShownWindowCase{"NeverNarrowed", 0, 0, false, SaveCommand::Save, false, true, false, true,
                        100},
        ShownWindowCase{"SaveWhileAnotherRecordsLive", 11, 20, false, SaveCommand::Save, true, true,
                        false, true, 100},
        ShownWindowCase{"ExportOfALiveRecordingAsksButKeepsAll", 11, 20, true,
                        SaveCommand::SaveAsExport, true, true, true, true, 100}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Lifecycle, CutKeepsTheShownRecordsWithTheirTimeAndTheirNotes) {
    // An explicit start well before kNow; after the cut, record 11 (start + 600) becomes the first
    // and record 20 (start + 1140) the last.
    constexpr Time start = kNow - 200 * kInterval;
    auto doc = recording(user, 100, 3, start);
    // Notes on records 5 and 50 lie outside the window, those on 11 and 20 on its edges.
    doc->notes.SetNote(5, "before", 1);
    doc->notes.SetNote(11, "first", 2);
    doc->notes.SetNote(20, "last", 3);
    doc->notes.SetNote(50, "after", 4);
    doc->display.firstShownRecord = 11;
    doc->display.lastShownRecord = 20;
    int redraws = 0;
    // Counts only Redraw updates; the cut is expected to ask for exactly one.
    env.update = [&](Logdata&, DocumentUpdate what) { redraws += what == DocumentUpdate::Redraw; };

    CutToShownWindow(*doc, env);

    // Records 11 to 20 inclusive: 10 kept.
    ASSERT_EQ(doc->recordCount, 10);
    EXPECT_TRUE(doc->HasUnsavedData()) << "the cut recording is in no file";
    for (int r = 1; r <= 10; ++r) {
        SCOPED_TRACE(r);
        // Record r of the cut holds what record r + 10 held, on all three channels.
        EXPECT_EQ(recordAt(*doc, r),
                  (Record{codeOf(r + 10, 0), codeOf(r + 10, 1), codeOf(r + 10, 2)}));
    }
    // Index 30 = 10 records x 3 channels is the first slot past the kept codes, and it holds the
    // end marker.
    EXPECT_EQ(doc->codeAt(30), kEndOfData);
    EXPECT_EQ(doc->startTime, start + 10 * kInterval);
    EXPECT_EQ(doc->endTime, start + 19 * kInterval);
    // The shown window is renumbered to cover the whole cut recording.
    EXPECT_EQ(doc->display.firstShownRecord, 1);
    EXPECT_EQ(doc->display.lastShownRecord, 10);
    // Codes grow with the record number, so channel 0's kept maximum is record 20's; fileMax is
    // recomputed over the kept records rather than the original 100.
    EXPECT_EQ(doc->unit.at(0).fileMax, doc->unit.at(0).Convert(codeOf(20, 0)));
    EXPECT_EQ(redraws, 1);

    // Notes move with their records: record 11 becomes 1 and record 20 becomes 10.
    ASSERT_NE(doc->notes.FindNote(1), nullptr);
    EXPECT_EQ(doc->notes.FindNote(1)->GetText(), "first");
    ASSERT_NE(doc->notes.FindNote(10), nullptr);
    EXPECT_EQ(doc->notes.FindNote(10)->GetText(), "last");
    // Notes outside the window go with their readings, rather than name other ones.
    EXPECT_EQ(doc->notes.FindNote(5), nullptr);
    EXPECT_EQ(doc->notes.FindNote(50), nullptr);
    EXPECT_EQ(doc->notes.size(), 2u);
}

// --- after a read ------------------------------------------------------------------------------

struct NothingReadCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const NothingReadCase& c) {
        return os << c.name;
    }
    // The cases use 0 for a read of nothing, -2 for a cancelled one and 1, with zero records, for
    // a read with nothing to show.
    int result;
    bool manual;
    int records;
    int message;  // string number, 0 for none
};

class NothingRead : public Lifecycle, public ::testing::WithParamInterface<NothingReadCase> {};

TEST_P(NothingRead, FailsTheNewDocumentAndTellsOnlyAManualUncancelledRead) {
    const NothingReadCase& c = GetParam();
    auto doc = recording(user, c.records);
    // Marked live so the test can see a failed document stop being live.
    doc->unit.live = 1;
    const NewDocumentResult result =
        FinishNewDocument(*doc, {c.result, c.manual, false, kNow}, env);
    EXPECT_EQ(result.step, NewDocumentStep::Failed);
    // Only ManualNothing and ManualNoRecords expect a message: an automatic or cancelled read
    // fails without one.
    if (c.message == 0) {
        EXPECT_TRUE(user.messages.empty());
    } else {
        EXPECT_EQ(user.messages, std::vector<std::string>{loadString(c.message)});
    }
    // The live reset is checked only for cases with records.
    if (c.records > 0) {
        EXPECT_EQ(doc->unit.live, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NothingRead,
                         ::testing::Values(NothingReadCase{"ManualNothing", 0, true, 3,
                                                           str::InvalidRecorderReading},
                                           NothingReadCase{"ManualCancelled", -2, true, 3, 0},
                                           NothingReadCase{"AutomaticNothing", 0, false, 3, 0},
                                           NothingReadCase{"ManualNoRecords", 1, true, 0,
                                                           str::InsufficientDataToDisplay},
                                           NothingReadCase{"AutomaticNoRecords", 1, false, 0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

struct StaleCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const StaleCase& c) { return os << c.name; }
    Time behind;  // seconds from the last record to the start of the read
    int channels;
    bool automatic;
    int statusBit0;
    bool warned;
};

class StaleData : public Lifecycle, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(StaleData, WarnsOfMissingDataOnlyForAStaleAutomaticReading) {
    const StaleCase& c = GetParam();
    // Places the fifth and last record exactly c.behind seconds before kNow: start + 4 x 60 = kNow
    // - behind.
    auto doc = recording(user, 5, c.channels, kNow - c.behind - 4 * kInterval);
    doc->unit.statusBit0 = c.statusBit0;
    // The environment flag, not the read's manual field, decides whether the reading is saved at
    // once or named by the user.
    env.automaticReading = c.automatic;

    const NewDocumentResult result = FinishNewDocument(*doc, {1, true, false, kNow}, env);

    EXPECT_EQ(result.step, c.automatic ? NewDocumentStep::Saved : NewDocumentStep::AskForName);
    // Counts only this warning, whatever else the finish shows.
    EXPECT_EQ(count(user.messages, loadString(str::DataAppearsMissing)), c.warned ? 1 : 0);
}

// Stale: 1200 s behind with 2 channels warns; 1000 s does not, since the gap must exceed 1000 s;
// with 10 channels 1200 s is within two record spans; a manual reading and statusBit0 set to 1
// both suppress the warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, StaleData,
    ::testing::Values(StaleCase{"Stale", 1200, 2, true, 0, true},
                      StaleCase{"NotMoreThan1000s", 1000, 1, true, 0, false},
                      StaleCase{"NotMoreThanTwoRecordSpans", 1200, 10, true, 0, false},
                      StaleCase{"ManualReading", 1200, 2, false, 0, false},
                      StaleCase{"UnitReportsPowerLoss", 1200, 2, true, 1, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Lifecycle, ANewReadingTakesItsDefaultNameAndAsksForTheFileWithoutAutomaticReading) {
    auto doc = recording(user, 4);
    doc->unit.operatorName = "Cold Store";
    // Type 2 takes the title from operatorName, as the expectation below shows.
    env.fileNameType = 2;
    const NewDocumentResult result = FinishNewDocument(*doc, {1, true, false, kNow}, env);
    EXPECT_EQ(result.step, NewDocumentStep::AskForName);
    EXPECT_EQ(doc->title, "Cold Store");
    // The listed range covers all four records.
    EXPECT_EQ(doc->display.firstListedRecord, 1);
    EXPECT_EQ(doc->display.lastListedRecord, 4);
    // A manual reading writes no file before the user names it.
    EXPECT_TRUE(fs::is_empty(env.dataDirectory));
}

// --- automatic saving --------------------------------------------------------------------------

struct DateNameCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const DateNameCase& c) {
        return os << c.name;
    }
    std::vector<std::string> taken;  // suffixes already used: "" is the plain date name
    bool takenByFile;                // an earlier reading's file rather than a folder
    std::string expectedSuffix;
};

class DateNames : public Lifecycle, public ::testing::WithParamInterface<DateNameCase> {};

TEST_P(DateNames, AnAutomaticReadingTakesTheFirstFreeDateName) {
    const DateNameCase& c = GetParam();
    // The same local date format the automatic name uses, at the fixed clock's time, so the
    // expected name matches in any time zone.
    const std::string date = formatLocalTime("%Y%b%d", kNow);
    const fs::path data(env.dataDirectory);
    // Occupies each taken name, either with a file holding an earlier reading or with a folder.
    for (const std::string& suffix : c.taken) {
        const fs::path taken = data / (date + suffix + ".vtd");
        if (c.takenByFile) {
            std::ofstream(taken) << "earlier reading";
        } else {
            fs::create_directory(taken);
        }
    }
    env.automaticReading = true;
    // Type 3 selects date names in these cases.
    env.fileNameType = 3;
    auto doc = recording(user, 6);

    const NewDocumentResult result = FinishNewDocument(*doc, {1, false, false, kNow}, env);

    // First free name: the plain date, then " #1", " #2" and so on.
    const fs::path expected = data / (date + c.expectedSuffix + ".vtd");
    ASSERT_EQ(result.step, NewDocumentStep::Saved);
    EXPECT_EQ(result.path, expected.string());
    // The title is the file name alone, without the folder.
    EXPECT_EQ(doc->title, expected.filename().string());
    RecordingUser loadUser;
    Logdata loaded(clock, loadUser);
    std::string error;
    ASSERT_TRUE(loadDocumentFile(loaded, expected.string(), error)) << error;
    EXPECT_EQ(loaded.recordCount, 6);
    // A taken file is skipped rather than overwritten.
    if (c.takenByFile) {
        std::ifstream earlier(data / (date + ".vtd"));
        std::string text;
        std::getline(earlier, text);
        EXPECT_EQ(text, "earlier reading");
    }
    EXPECT_TRUE(user.messages.empty());
}

// TwoTaken occupies the plain name and " #1", so " #2" is the first free one.
INSTANTIATE_TEST_SUITE_P(Cases, DateNames,
                         ::testing::Values(DateNameCase{"Free", {}, false, ""},
                                           DateNameCase{"FirstTaken", {""}, false, " #1"},
                                           DateNameCase{"TwoTaken", {"", " #1"}, false, " #2"},
                                           DateNameCase{"EarlierReadingKept", {""}, true, " #1"}),
                         [](const auto& p) { return std::string(p.param.name); });

struct DiskSpaceCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const DiskSpaceCase& c) {
        return os << c.name;
    }
    bool archiveFrees;  // the archive command makes room (else the user gives up)
    int archiveRuns;
};

class AutomaticDiskSpace : public Lifecycle, public ::testing::WithParamInterface<DiskSpaceCase> {};

TEST_P(AutomaticDiskSpace, TooLittleRoomRunsTheArchiveUntilThereIsEnough) {
    const DiskSpaceCase& c = GetParam();
    auto doc = recording(user, 100, 4);  // needs 100 x 2 x 4 + 2048 bytes
    // One byte short: 100 x 2 x 4 + 2048 = 2848 needed, 2847 free.
    std::uintmax_t free = 100 * 2 * 4 + 2047;
    int archives = 0;
    // The space query must be asked about the data folder, where the reading goes.
    env.freeSpace = [&](const std::string& folder) -> std::optional<std::uintmax_t> {
        EXPECT_EQ(folder, env.dataDirectory);
        return free;
    };
    // Counts runs; returning false is the user giving up.
    env.runArchive = [&] {
        ++archives;
        // Only the second run frees the missing byte, so ArchiveMakesRoom needs two runs before
        // 2848 bytes are free; UserGivesUp stops after the first.
        if (archives == 2 && c.archiveFrees) free += 1;
        return c.archiveFrees;
    };
    env.automaticReading = true;

    const NewDocumentResult result = FinishNewDocument(*doc, {1, false, false, kNow}, env);

    EXPECT_EQ(archives, c.archiveRuns);
    // Each run follows one DiskFullUseArchive message.
    EXPECT_EQ(count(user.messages, loadString(str::DiskFullUseArchive)), c.archiveRuns);
    // The reading is saved either way: the real disk has room.
    EXPECT_EQ(result.step, NewDocumentStep::Saved);
    EXPECT_TRUE(fs::exists(result.path));
}

INSTANTIATE_TEST_SUITE_P(Cases, AutomaticDiskSpace,
                         ::testing::Values(DiskSpaceCase{"ArchiveMakesRoom", true, 2},
                                           DiskSpaceCase{"UserGivesUp", false, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Lifecycle, MessageService7AlsoExportsACsvBesideTheDocument) {
    auto doc = recording(user, 3);
    env.automaticReading = true;
    // Service 7 adds a CSV export beside the saved document.
    env.messageService = 7;
    const NewDocumentResult result = FinishNewDocument(*doc, {1, false, false, kNow}, env);
    ASSERT_EQ(result.step, NewDocumentStep::Saved);
    const fs::path vtd(result.path);
    // Here the automatic name is the unit's serial text.
    EXPECT_EQ(vtd.filename().string(), doc->unit.SerialText() + ".vtd");
    const fs::path csv = fs::path(vtd).replace_extension(".csv");
    ASSERT_TRUE(fs::exists(csv));
    // The CSV must match a fresh export of the same document byte for byte.
    EXPECT_EQ(fileText(csv), contentOf(*doc, "csv"));
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(Lifecycle, AnAutomaticSaveToAMissingFolderTellsTheBadName) {
    auto doc = recording(user, 3);
    env.automaticReading = true;
    // A folder that does not exist makes the automatic save fail.
    env.dataDirectory = (root / "missing").string();
    const NewDocumentResult result = FinishNewDocument(*doc, {1, false, false, kNow}, env);
    EXPECT_EQ(result.step, NewDocumentStep::NotSaved);
    // The message names the full path the save tried, serial text and extension included.
    const std::string path = (root / "missing" / (doc->unit.SerialText() + ".vtd")).string();
    EXPECT_EQ(user.messages,
              std::vector<std::string>{formatString(str::IncorrectFileName, {path})});
}

// --- demonstration documents -------------------------------------------------------------------

TEST_F(Lifecycle, DemonstrationDocumentsAreNamedByUnitType) {
    // Collection units and LivePC share one demonstration file.
    const std::pair<UnitType, const char*> cases[] = {{UnitType::XB, "demosen.vtd"},
                                                      {UnitType::XC, "demo-xc.vtd"},
                                                      {UnitType::CollectionUnit, "democdu.vtd"},
                                                      {UnitType::LivePC, "democdu.vtd"}};
    for (const auto& [type, name] : cases) {
        // Traces the type by its stored number so a failing row can be identified.
        SCOPED_TRACE(storedNumber(type));
        EXPECT_EQ(DemonstrationFileName(type), name);
    }
}

TEST_F(Lifecycle, ADemonstrationReadLoadsTheDocumentOfItsTypeOrTellsItIsMissing) {
    auto demo = recording(user, 7);
    // The XC demonstration is placed in the app folder, where LoadDemonstrationDocument looks.
    ASSERT_TRUE(saveDocumentFile(*demo, (root / "app" / "demo-xc.vtd").string()));

    RecordingUser who;
    Logdata doc(clock, who);
    ASSERT_TRUE(LoadDemonstrationDocument(doc, UnitType::XC, env));
    // With the third flag set, the finish shows the document rather than saving it or asking for a
    // name.
    EXPECT_EQ(FinishNewDocument(doc, {0, true, true, kNow}, env).step, NewDocumentStep::Shown);
    EXPECT_EQ(doc.recordCount, 7);

    Logdata missing(clock, who);
    // No XB file exists in the app folder, so loading fails and the message names the path it
    // looked for.
    EXPECT_FALSE(LoadDemonstrationDocument(missing, UnitType::XB, env));
    const std::string path = (root / "app" / "demosen.vtd").string();
    EXPECT_EQ(who.messages, std::vector<std::string>{formatString(str::CannotOpenFile, {path})});
}

// --- the save dialog's choices -------------------------------------------------------------------

struct FilterCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const FilterCase& c) { return os << c.name; }
    SaveFilter filter;
    const char* kind;
};

class SaveByFilter : public Lifecycle, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(SaveByFilter, WritesTheChosenKindUnderTheChosenStem) {
    const FilterCase& c = GetParam();
    auto doc = recording(user, 5);
    std::vector<std::string> recent, shown;
    int settingsSaved = 0;
    env.addRecentFile = [&](const std::string& p) { recent.push_back(p); };
    env.showTextFile = [&](const std::string& p) { shown.push_back(p); };
    env.saveSettings = [&] { ++settingsSaved; };

    // The chosen name's extension is replaced by the filter's, not appended to: Freezer.old
    // becomes Freezer.vtd, .csv or .txt.
    const std::string chosen = (root / "data" / "Freezer.old").string();
    const std::string path = SaveChosenFile(*doc, chosen, c.filter, env);

    const std::string expected = (root / "data" / (std::string("Freezer.") + c.kind)).string();
    ASSERT_EQ(path, expected);
    EXPECT_TRUE(fs::exists(expected));
    // The file holds exactly what a fresh write of that kind gives.
    EXPECT_EQ(fileText(expected), contentOf(*doc, c.kind));
    EXPECT_EQ(doc->fileKind, c.kind);
    EXPECT_EQ(doc->title, std::string("Freezer.") + c.kind);
    // A successful save stores the settings once.
    EXPECT_EQ(settingsSaved, 1);
    // Only the document kind enters the recent-file list, and only the text kind is opened for
    // viewing.
    EXPECT_EQ(recent, c.filter == SaveFilter::Document ? std::vector<std::string>{expected}
                                                       : std::vector<std::string>{});
    EXPECT_EQ(shown, c.filter == SaveFilter::Text ? std::vector<std::string>{expected}
                                                  : std::vector<std::string>{});
    EXPECT_TRUE(user.messages.empty());
    // With exports offered, the dialog preselects the kind last saved; without them it falls back
    // to the document kind.
    EXPECT_EQ(PreselectedFilter(*doc, true), c.filter);
    EXPECT_EQ(PreselectedFilter(*doc, false), SaveFilter::Document);

    // A folder that does not exist is a bad name, whatever the kind.
    const std::string bad = (root / "missing" / "Freezer").string();
    // The name has no extension here, so the kind's is appended, and the message shows that full
    // name.
    EXPECT_EQ(SaveChosenFile(*doc, bad, c.filter, env), "");
    EXPECT_EQ(user.messages,
              std::vector<std::string>{formatString(str::IncorrectFileName, {bad + "." + c.kind})});
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveByFilter,
                         ::testing::Values(FilterCase{"Document", SaveFilter::Document, "vtd"},
                                           FilterCase{"Csv", SaveFilter::Csv, "csv"},
                                           FilterCase{"Text", SaveFilter::Text, "txt"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Lifecycle, TheSaveDialogOffersExportsOnlyWhenAllowed) {
    auto doc = recording(user, 1);
    // Without exports only the document kind is offered; with them the CSV and text kinds follow
    // and the list ends in a double bar.
    EXPECT_EQ(SaveFilterText(*doc, false), "Vantor File (*.vtd)|*.vtd");
    EXPECT_EQ(SaveFilterText(*doc, true),
              "Vantor File (*.vtd)|*.vtd|CSV File (*.csv)|*.csv|Text File (*.txt)|*.txt||");
}

// --- closing -----------------------------------------------------------------------------------

TEST_F(Lifecycle, ClosingANonLiveDocumentAsksNothingAndLeavesTheRegistry) {
    RecordingUser who(false);
    auto doc = recording(who, 3);
    doc->title = "Freezer.vtd";
    // Registered as live under Options/Live1, the key the check below reads.
    RegisterLiveDocument(store, "Freezer.vtd");
    int stopQuestions = 0;
    // Counts any request to stop live recording; a document that is not live should make none.
    env.mayStopLive = [&](Logdata&) {
        ++stopQuestions;
        return false;
    };

    EXPECT_TRUE(CanCloseWithoutAsking(*doc));
    EXPECT_TRUE(CloseDocument(*doc, env));
    EXPECT_EQ(stopQuestions, 0);
    EXPECT_TRUE(who.questions.empty());
    EXPECT_TRUE(who.messages.empty());
    // Closing a document that is not live leaves its registry entry in place.
    EXPECT_EQ(store.getString("Options", "Live1", ""), "Freezer.vtd");
}

// What a document holds that is in no file decides whether closing asks: a reading
// the user has not named, an automatic save that failed, or a cut; never a change of
// view, which only marks the document modified. Writing the document file clears it;
// a text export does not (it cannot be opened again as the recording).
TEST_F(Lifecycle, OnlyDataInNoFileKeepsADocumentFromClosingWithoutAQuestion) {
    // Each case runs one step on a fresh 20-record recording and states the expected unsaved and
    // modified flags.
    struct Case {
        const char* name;
        std::function<void(Logdata&, DocumentEnvironment&)> step;  // on a copy of the environment
        bool unsaved;
        bool modified;
    };
    // Builds a step that finishes a read, manual when not automatic, saving into the given folder.
    const auto readWith = [](bool automatic, const std::string& folder) {
        return [automatic, folder](Logdata& doc, DocumentEnvironment& e) {
            e.automaticReading = automatic;
            e.dataDirectory = folder;
            FinishNewDocument(doc, {1, !automatic, false, kNow}, e);
        };
    };
    const Case cases[] = {
        {"opened", [](Logdata&, DocumentEnvironment&) {}, false, false},
        {"read, to be named by the user", readWith(false, (root / "data").string()), true, true},
        {"read and saved automatically", readWith(true, (root / "data").string()), false, false},
        {"read, automatic save failed", readWith(true, (root / "missing").string()), true, true},
        {"zoomed", [](Logdata& doc, DocumentEnvironment&) { ZoomIn(doc); }, false, true},
        {"another line width", [](Logdata& doc, DocumentEnvironment&) { SetLineWidth(doc, 3); },
         false, true},
        {"another zone",
         [](Logdata& doc, DocumentEnvironment&) {
             // Sets a zone on the second channel before ChangeZone; the recordings have two
             // channels.
             doc.unit.at(1).zone = 1;
             ChangeZone(doc);
         },
         false, false},  // not even modified
        {"cut to the shown records",
         [](Logdata& doc, DocumentEnvironment& e) {
             ZoomIn(doc);
             CutToShownWindow(doc, e);
         },
         true, true},
        {"cut, then saved",
         [](Logdata& doc, DocumentEnvironment& e) {
             ZoomIn(doc);
             // Saving the document kind with the ShownRecords scope cuts and writes in one call,
             // so nothing is left in no file.
             SaveChosenFile(doc, (fs::path(e.dataDirectory) / "cut").string(), SaveFilter::Document,
                            e, SaveScope::ShownRecords);
         },
         false, false},
        {"cut, then exported",
         [](Logdata& doc, DocumentEnvironment& e) {
             ZoomIn(doc);
             // The same cut written only as CSV: the cut stays unsaved.
             SaveChosenFile(doc, (fs::path(e.dataDirectory) / "cut").string(), SaveFilter::Csv, e,
                            SaveScope::ShownRecords);
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingUser who(false);
        auto doc = recording(who, 20);
        // The whole recording is shown before each step.
        doc->display.firstShownRecord = 1;
        doc->display.lastShownRecord = 20;
        // Each case works on a copy of the environment, so a changed data folder or flag does not
        // carry into the next case; the copy still points at the fixture's store.
        DocumentEnvironment e = env;
        c.step(*doc, e);
        EXPECT_EQ(doc->HasUnsavedData(), c.unsaved);
        EXPECT_EQ(doc->IsModified(), c.modified);
        // Closing without a question follows the unsaved flag alone: the zoomed and line-width
        // cases are modified yet may close.
        EXPECT_EQ(CanCloseWithoutAsking(*doc), !c.unsaved);
    }
}

TEST_F(Lifecycle, ClosingALiveDocumentStopsItOnlyWhenAllowed) {
    // Runs the refusal first, then the permission, each on a fresh live document registered under
    // the same title.
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        auto doc = recording(user, 3);
        doc->title = "Freezer.vtd";
        doc->unit.live = 2;
        RegisterLiveDocument(store, "Freezer.vtd");
        int stopped = 0;
        // The hook's answer decides whether closing may stop the live recording.
        env.mayStopLive = [allowed](Logdata&) { return allowed; };
        env.liveStopped = [&](Logdata&) { ++stopped; };

        // A live document cannot close without asking.
        EXPECT_FALSE(CanCloseWithoutAsking(*doc));
        EXPECT_EQ(CloseDocument(*doc, env), allowed);
        // Allowed: live drops to 0, the stop hook runs once and the registry entry is cleared;
        // refused: all three stay as they were.
        EXPECT_EQ(doc->unit.live, allowed ? 0 : 2);
        EXPECT_EQ(stopped, allowed ? 1 : 0);
        EXPECT_EQ(store.getString("Options", "Live1", ""), allowed ? "" : "Freezer.vtd");
    }
}

}  // namespace
}  // namespace vantor
