/*
 * Tests FileArchive's copying or moving of a list of recordings into an archive folder, and its
 * static copyFile and documentFileNames helpers. The FileArchiveTest fixture writes three
 * recordings into a fresh data folder beside an empty archive folder, and run hands all three to
 * CopySelected through a FileArchive built on a user, a fixed clock, the fixture's last-archive
 * date and an optional progress window. ScriptedUser answers each Retry/Cancel question from a
 * list of steps, optionally changing the disk first, and the replace question from an optional
 * answer; RecordingProgress records the destinations shown and can report Cancel. Tests check the
 * order files are handled in, the result's lists, file contents, the questions asked and whether
 * the last-archive date moves to the clock's day.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/User.h"
#include "model/DocumentFile.h"
#include "model/FileArchive.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "shell/Settings.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

constexpr Time kNoonLeapDay = 1'709'208'000;  // 2024-02-29 12:00 UTC
// The clock's calendar day; a run that archives at least one file sets the fixture's last-archive
// date to it.
const CalendarDate kLeapDay{29, 2, 2024};
// A date no run sets: it stays when nothing is archived.
const CalendarDate kNeverArchived{1, 1, 2000};

// Answers Retry/Cancel questions from a script; each step may first change the world
// (insert the disk, clear the way) as the person would before answering.
class ScriptedUser final : public User {
public:
    // One scripted answer: retry or cancel, and an optional change to the disk made before
    // answering.
    struct Step {
        bool retry;
        std::function<void()> before;
    };
    // `replace`: the answer to "replace another recording?"; none when no such
    // question is expected.
    explicit ScriptedUser(std::vector<Step> steps, std::optional<bool> replace = std::nullopt)
        : steps_(std::move(steps)), replace_(replace) {}

    void message(std::string_view text) override { messages.emplace_back(text); }
    bool askYesNo(std::string_view q) override {
        yesNoQuestions.emplace_back(q);
        // A yes/no question with no scripted answer fails the test and is answered No.
        if (!replace_) ADD_FAILURE() << "unexpected yes/no question: " << q;
        return replace_.value_or(false);
    }
    bool askRetryCancel(std::string_view q) override {
        questions.emplace_back(q);
        // Questions beyond the script are answered Cancel, so repeated failures end the run: with
        // one step, the second question gets false.
        if (questions.size() > steps_.size()) return false;
        // The question was recorded first, so size minus one indexes its step.
        const Step& step = steps_[questions.size() - 1];
        if (step.before) step.before();
        return step.retry;
    }

    std::vector<std::string> questions;
    std::vector<std::string> yesNoQuestions;
    std::vector<std::string> messages;

private:
    std::vector<Step> steps_;
    std::optional<bool> replace_;
};

class RecordingProgress final : public ArchiveProgress {
public:
    // 0 never cancels; n reports Cancel from the n-th shown destination on, so 1 cancels while the
    // first file is copied.
    explicit RecordingProgress(std::size_t cancelAtShow = 0) : cancelAtShow_(cancelAtShow) {}
    void show(const fs::path& destination) override { shown.push_back(destination); }
    bool cancelled() const override { return cancelAtShow_ != 0 && shown.size() >= cancelAtShow_; }
    // The tests expect one close per shown destination.
    void close() override { ++closed; }

    std::vector<fs::path> shown;
    std::size_t closed = 0;

private:
    std::size_t cancelAtShow_;
};

// Three recordings in list order: an empty one, one larger than any copy buffer, and
// names a shell would trip over.
const std::vector<std::pair<std::string, std::string>>& recordings() {
    // Built once on first use and shared by every test, in list order a, b, c.
    static const std::vector<std::pair<std::string, std::string>> files = [] {
        std::string large(300'000, '\0');
        // Bytes vary with their position, so a copy that drops, repeats or reorders a block
        // compares unequal.
        for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 251);
        return std::vector<std::pair<std::string, std::string>>{
            {"a cold store.vtd", ""},
            {"b 'quoted' \"twice\".vtd", large},
            {"c ;$(rm -rf x) *.vtd", "third"},
        };
    }();
    return files;
}

// Its helpers are public: the tables of cases reach them through a reference.
class FileArchiveTest : public ::testing::Test {
public:
    void SetUp() override {
        // SetUp runs again inside tests that loop over cases, so the list is rebuilt rather than
        // appended to.
        sources_.clear();
        data_ = root_ / "data";
        target_ = root_ / "archive";
        // A table of cases sets up again within one test: each starts from new folders.
        fs::remove_all(data_);
        fs::remove_all(target_);
        fs::create_directories(data_);
        fs::create_directories(target_);
        // sources_ follows recordings() order, so source(i) and archived(i) name the same
        // recording.
        for (const auto& [name, content] : recordings()) {
            write(data_ / name, content);
            sources_.push_back(data_ / name);
        }
    }
    static void write(const fs::path& p, const std::string& content) {
        std::ofstream(p, std::ios::binary) << content;
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::set<std::string> names(const fs::path& folder) {
        std::set<std::string> result;
        for (const auto& entry : fs::directory_iterator(folder))
            result.insert(entry.path().filename().string());
        return result;
    }
    fs::path source(std::size_t i) const { return sources_[i]; }
    fs::path archived(std::size_t i) const { return target_ / recordings()[i].first; }
    std::string question(std::size_t i, CopyFailure why) const {
        // The exact Retry/Cancel question text the archive is expected to show for recording i.
        return "Cannot copy to " + archived(i).string() + ": " + copyFailureText(why);
    }

    // Hands all three sources to CopySelected; move decides whether each source is deleted after
    // its copy.
    ArchiveResult run(User& user, bool move, ArchiveProgress* progress = nullptr) {
        FileArchive archive(user, clock_, lastArchiveDate_, progress);
        return archive.CopySelected(sources_, target_, move);
    }

    // temp_ comes first since root_ is initialised from it, and members are built in declaration
    // order.
    test::TempFolder temp_;
    fs::path root_ = temp_.path(), data_, target_;
    std::vector<fs::path> sources_;
    FixedClock clock_{kNoonLeapDay};
    // FileArchive receives this date and the tests read it back to see whether the run updated it.
    CalendarDate lastArchiveDate_ = kNeverArchived;
};

TEST_F(FileArchiveTest, CopiesOrMovesFromTheLastOfTheListToTheFirst) {
    // The same run as a copy and as a move, each from fresh folders.
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "move" : "copy");
        SetUp();
        ScriptedUser user({});
        RecordingProgress progress;
        const ArchiveResult result = run(user, move, &progress);

        // Handled from the last file of the list to the first: c, then b, then a.
        EXPECT_EQ(progress.shown, (std::vector<fs::path>{archived(2), archived(1), archived(0)}));
        EXPECT_EQ(progress.closed, 3u);
        ASSERT_EQ(result.archived.size(), 3u);
        for (std::size_t k = 0; k < 3; ++k) {
            // The k-th archived entry is recording 2 - k.
            const std::size_t i = 2 - k;
            EXPECT_EQ(result.archived[k].source, source(i));
            EXPECT_EQ(result.archived[k].destination, archived(i));
            // No source is kept back in a run without failures.
            EXPECT_FALSE(result.archived[k].sourceKept);
            EXPECT_EQ(read(archived(i)), recordings()[i].second) << archived(i);
            // A move deletes each source; a copy leaves it.
            EXPECT_EQ(fs::exists(source(i)), !move) << source(i);
        }
        EXPECT_FALSE(result.stopped);
        EXPECT_TRUE(result.notArchived.empty());
        EXPECT_TRUE(user.questions.empty());
        // No temporary file is left beside the copies.
        EXPECT_EQ(names(target_).size(), 3u);
        EXPECT_EQ(lastArchiveDate_, kLeapDay);
    }
}

// A recording of collection unit `unit`, `records` records of 60 s from `start`.
struct Shape {
    // Defaults give a three-record recording of unit 1234 starting at the clock's time.
    int unit = 1234;
    Time start = kNoonLeapDay;
    int records = 3;
};

// Writes a real document file for the replace cases: a collection unit with one channel whose
// codes count up from 1000.
void writeRecording(const fs::path& path, const Shape& shape) {
    const FixedClock clock(shape.start);
    RecordingUser user;
    Logdata doc(clock, user);
    doc.unit.unitType = UnitType::CollectionUnit;
    doc.unit.serialNumber = shape.unit;
    test::AddChannels(doc.unit, {1});
    std::vector<test::Record> records;
    for (int r = 0; r < shape.records; ++r) records.push_back({static_cast<ReadingCode>(1000 + r)});
    test::FillRecords(doc, records, shape.start, 60);
    // ASSERT in a void helper ends only the helper; the calling test goes on.
    ASSERT_TRUE(saveDocumentFile(doc, path.string()));
}

// A file of the same name already in the archive is replaced without a question when
// it is an earlier state of the recording archived; anything else only when the user
// says Yes. Answered No, that file is kept back and the run goes on with the others.
TEST_F(FileArchiveTest, AnotherFileOfTheSameNameIsReplacedOnlyWhenTheUserSaysYes) {
    // The recording being archived: 5 records, unit and start at their defaults.
    const Shape now{.records = 5};
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> archivedBefore;
        std::optional<bool> answer;  // none: not asked
    };
    // Only the first case is an earlier state: same unit and start with fewer records. A different
    // unit, an earlier start, more records, readings cut short or a file that is no recording all
    // lead to the question.
    const std::vector<Case> cases = {
        {"an earlier state", [](const fs::path& p) { writeRecording(p, {.records = 4}); },
         std::nullopt},
        {"another unit, No",
         [](const fs::path& p) { writeRecording(p, {.unit = 99, .records = 4}); }, false},
        {"another unit, Yes",
         [](const fs::path& p) { writeRecording(p, {.unit = 99, .records = 4}); }, true},
        {"another start, No",
         [](const fs::path& p) { writeRecording(p, {.start = kNoonLeapDay - 60, .records = 4}); },
         false},
        {"more records, No", [](const fs::path& p) { writeRecording(p, {.records = 6}); }, false},
        {"damaged readings, No",
         [](const fs::path& p) {
             writeRecording(p, {.records = 4});
             // Cutting 40 bytes off the end reaches into the readings, so the file no longer is an
             // earlier state.
             fs::resize_file(p, fs::file_size(p) - 40);  // into the readings
         },
         false},
        {"not a recording, No", [](const fs::path& p) { write(p, "third"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // store is the second list entry; handled last to first, it goes before source(0).
        const fs::path store = data_ / "store.vtd";
        writeRecording(store, now);
        const std::string recording = read(store);
        // The archive already holds a file of the same name before the run.
        c.archivedBefore(target_ / "store.vtd");
        const std::string before = read(target_ / "store.vtd");
        ScriptedUser user({}, c.answer);
        FileArchive archive(user, clock_, lastArchiveDate_);

        const ArchiveResult result = archive.CopySelected({source(0), store}, target_, true);

        // Without a question the file is replaced; otherwise the answer decides.
        const bool replaced = c.answer.value_or(true);
        const std::vector<std::string> asked = {
            "The archive already holds " + (target_ / "store.vtd").string() +
            ", which is not an earlier state of " + store.string() + ". Replace it?"};
        EXPECT_EQ(user.yesNoQuestions, c.answer ? asked : std::vector<std::string>{});
        EXPECT_TRUE(read(target_ / "store.vtd") == (replaced ? recording : before));
        // The run is a move: the source is deleted only when its copy replaced the archived file.
        EXPECT_EQ(fs::exists(store), !replaced);
        // A file kept back is listed in kept and counts as neither archived nor a stop.
        EXPECT_EQ(result.kept, replaced ? std::vector<fs::path>{} : std::vector<fs::path>{store});
        EXPECT_FALSE(result.stopped);
        ASSERT_EQ(result.archived.size(), replaced ? 2u : 1u);
        // source(0), handled after store, is archived either way.
        EXPECT_EQ(result.archived.back().source, source(0)) << "the run goes on";
    }
}

// Each reason a copy fails for is told in the question.
TEST_F(FileArchiveTest, AFailedCopySaysWhy) {
    struct Case {
        const char* name;
        std::function<fs::path(FileArchiveTest&)> destination;  // after breaking the way
        std::optional<std::uintmax_t> freeSpace;
        CopyFailure why;
    };
    const std::vector<Case> cases = {
        {"source missing",
         [](FileArchiveTest& t) {
             fs::remove(t.source(2));
             return t.archived(2);
         },
         std::nullopt, CopyFailure::SourceMissing},
        {"the folder of the source", [](FileArchiveTest& t) { return t.source(2); }, std::nullopt,
         CopyFailure::SameFolder},
        {"folder missing", [](FileArchiveTest& t) { return t.root_ / "no disk" / "c.vtd"; },
         std::nullopt, CopyFailure::FolderMissing},
        {"folder is a file",
         [](FileArchiveTest& t) {
             write(t.root_ / "file", "x");
             return t.root_ / "file" / "c.vtd";
         },
         std::nullopt, CopyFailure::FolderIsAFile},
        {"folder in the way",
         [](FileArchiveTest& t) {
             fs::create_directories(t.archived(2));
             return t.archived(2);
         },
         std::nullopt, CopyFailure::FolderInTheWay},
        // "third" is five bytes.
        {"disk full", [](FileArchiveTest& t) { return t.archived(2); }, 4, CopyFailure::DiskFull},
        {"room for it exactly", [](FileArchiveTest& t) { return t.archived(2); }, 5,
         CopyFailure::None},
    };
    // For the five-byte "third", 4 free bytes is DiskFull and 5 is enough: no room beyond the
    // file's size is asked for.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const fs::path destination = c.destination(*this);
        // Preset to a reason no case expects, so each case shows copyFile wrote its own, None on
        // success.
        CopyFailure why = CopyFailure::WriteFailed;
        // Answers every free-space query with the case's value.
        const FreeSpaceQuery space = [&c](const std::string&) { return c.freeSpace; };
        EXPECT_EQ(FileArchive::copyFile(source(2), destination, &why, space),
                  c.why == CopyFailure::None);
        EXPECT_EQ(why, c.why);
        // A regular file is at the destination only after success, or in SameFolder, where the
        // destination is the source itself.
        EXPECT_EQ(fs::is_regular_file(destination),
                  c.why == CopyFailure::None || c.why == CopyFailure::SameFolder);
    }
}

// A folder the program may not write in. The superuser may write anywhere, so the case
// only runs for an ordinary user.
TEST_F(FileArchiveTest, AFolderWithoutWritePermissionIsNamedAsSuch) {
    // Read and enter only, no write, for the owner.
    fs::permissions(target_, fs::perms::owner_read | fs::perms::owner_exec);
    {
        std::ofstream probe(target_ / "probe");
        // Writing worked anyway, as it does for the superuser: permissions are restored and the
        // test skipped.
        if (probe) {
            fs::permissions(target_, fs::perms::owner_all);
            GTEST_SKIP() << "this user may write in a read-only folder";
        }
    }
    CopyFailure why = CopyFailure::None;
    EXPECT_FALSE(FileArchive::copyFile(source(2), archived(2), &why));
    // Write permission comes back before the check, so the folder is writable again whatever the
    // check finds.
    fs::permissions(target_, fs::perms::owner_all);
    EXPECT_EQ(why, CopyFailure::NoPermission);
}

// The middle file cannot be copied and the person cancels: the file handled before it
// stays archived, it and the first file of the list stay where they are.
TEST_F(FileArchiveTest, CancelStopsAtTheFailedFileAndKeepsTheRest) {
    struct Case {
        const char* name;
        std::function<void(FileArchiveTest&)> breakMiddle;
        bool move;
        CopyFailure why;
    };
    // vanish removes the middle source; block puts a non-empty folder where its copy would go.
    const auto vanish = [](FileArchiveTest& t) { fs::remove(t.source(1)); };
    const auto block = [](FileArchiveTest& t) { fs::create_directories(t.archived(1) / "x"); };
    const std::vector<Case> cases = {
        {"source vanished, copy", vanish, false, CopyFailure::SourceMissing},
        {"source vanished, move", vanish, true, CopyFailure::SourceMissing},
        {"folder in the way, copy", block, false, CopyFailure::FolderInTheWay},
        {"folder in the way, move", block, true, CopyFailure::FolderInTheWay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.breakMiddle(*this);
        // Read after breaking: false in the vanish cases.
        const bool middleExisted = fs::exists(source(1));
        // A single step: Cancel at the first question.
        ScriptedUser user({{false, nullptr}});
        const ArchiveResult result = run(user, c.move);

        EXPECT_EQ(user.questions, std::vector<std::string>{question(1, c.why)});
        EXPECT_TRUE(result.stopped);
        ASSERT_EQ(result.archived.size(), 1u);
        EXPECT_EQ(result.archived[0].source, source(2));
        // The failed file and the one not reached, in the order they would have been handled.
        EXPECT_EQ(result.notArchived, (std::vector<fs::path>{source(1), source(0)}));
        EXPECT_EQ(read(archived(2)), "third");
        EXPECT_EQ(fs::exists(source(2)), !c.move);
        // The middle file stays as it was, or stays absent.
        EXPECT_EQ(fs::exists(source(1)), middleExisted);
        if (middleExisted) {
            EXPECT_EQ(read(source(1)), recordings()[1].second);
        }
        EXPECT_EQ(read(source(0)), recordings()[0].second);
        EXPECT_FALSE(fs::exists(archived(0)));
        // In the block cases archived(1) is the folder, not a copy.
        EXPECT_FALSE(fs::is_regular_file(archived(1)));
        for (const std::string& name : names(target_)) {
            EXPECT_TRUE(name == recordings()[2].first || name == recordings()[1].first)
                << "left behind: " << name;
        }
        // One file was archived before the stop, so the date still moves.
        EXPECT_EQ(lastArchiveDate_, kLeapDay);
    }
}

TEST_F(FileArchiveTest, RetryCopiesAgain) {
    struct Case {
        const char* name;
        std::function<void(FileArchiveTest&)> before;  // breaks the run
        // A plain function pointer, so each table entry is a captureless lambda taking the
        // fixture, while the steps it returns may capture the fixture.
        std::vector<ScriptedUser::Step> (*answers)(FileArchiveTest&);
        // Index into recordings() of the file each question names.
        std::vector<std::size_t> askedFor;  // the file of each question
        CopyFailure why;
        std::size_t archivedCount;
    };
    // Without the archive folder the first file handled, index 2, fails as FolderMissing.
    const auto noTarget = [](FileArchiveTest& t) { fs::remove_all(t.target_); };
    const auto folderInTheWay = [](FileArchiveTest& t) {
        fs::create_directories(t.archived(1) / "x");
    };
    const std::vector<Case> cases = {
        {"the disk is inserted, then Retry",
         noTarget,
         [](FileArchiveTest& t) {
             // The folder is made before answering Retry, as a person inserting the disk would.
             return std::vector<ScriptedUser::Step>{
                 {true, [&t] { fs::create_directories(t.target_); }}};
         },
         {2},
         CopyFailure::FolderMissing,
         3},
        {"Retry fails again, the way is cleared, Retry",
         folderInTheWay,
         [](FileArchiveTest& t) {
             // The first Retry meets the same folder; the second is preceded by its removal.
             return std::vector<ScriptedUser::Step>{
                 {true, nullptr}, {true, [&t] { fs::remove_all(t.archived(1)); }}};
         },
         {1, 1},
         CopyFailure::FolderInTheWay,
         3},
        {"Retry, Retry, Cancel",
         folderInTheWay,
         [](FileArchiveTest&) {
             // Two retries that fail again, then Cancel: only the file handled before the blocked
             // one is archived.
             return std::vector<ScriptedUser::Step>{
                 {true, nullptr}, {true, nullptr}, {false, nullptr}};
         },
         {1, 1, 1},
         CopyFailure::FolderInTheWay,
         1},
        {"no disk, Cancel: nothing archived",
         noTarget,
         [](FileArchiveTest&) {
             return std::vector<ScriptedUser::Step>{{false, nullptr}};
         },
         {2},
         CopyFailure::FolderMissing,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // SetUp does not reset the date, and earlier cases may have moved it.
        lastArchiveDate_ = kNeverArchived;
        c.before(*this);
        ScriptedUser user(c.answers(*this));
        const ArchiveResult result = run(user, true);

        std::vector<std::string> expected;
        for (std::size_t i : c.askedFor) expected.push_back(question(i, c.why));
        EXPECT_EQ(user.questions, expected);
        EXPECT_EQ(result.archived.size(), c.archivedCount);
        // A run that archives fewer than all three stopped.
        EXPECT_EQ(result.stopped, c.archivedCount < 3);
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t i = 2 - k;
            // Files are handled last to first, so the first archivedCount of them were moved.
            const bool moved = k < c.archivedCount;
            EXPECT_EQ(fs::exists(source(i)), !moved) << source(i);
            if (moved) {
                EXPECT_EQ(read(archived(i)), recordings()[i].second);
            }
        }
        EXPECT_EQ(lastArchiveDate_, c.archivedCount > 0 ? kLeapDay : kNeverArchived);
    }
}

// The progress window's Cancel, pressed while the first file is copied: the copy is
// left in the archive, but the file does not count as archived and is not deleted.
TEST_F(FileArchiveTest, ProgressCancelStopsBeforeTheSourceIsDeleted) {
    ScriptedUser user({});
    // Reports Cancel once the first destination is shown, while that first file is copied.
    RecordingProgress progress(1);
    const ArchiveResult result = run(user, true, &progress);
    EXPECT_TRUE(result.stopped);
    EXPECT_TRUE(result.archived.empty());
    // Nothing counts as archived: all three are listed, in handling order.
    EXPECT_EQ(result.notArchived, (std::vector<fs::path>{source(2), source(1), source(0)}));
    EXPECT_EQ(progress.shown.size(), 1u);
    EXPECT_EQ(progress.closed, 1u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(fs::exists(source(i)));
    // No file archived, so the date stays.
    EXPECT_EQ(lastArchiveDate_, kNeverArchived);
}

// Archiving into the folder the recordings are in would make a move delete the only
// copy: it is a failed copy, and the source stays.
TEST_F(FileArchiveTest, ArchivingAFileOntoItselfKeepsIt) {
    // Retry then Cancel: the same failure is asked about twice.
    ScriptedUser user({{true, nullptr}, {false, nullptr}});
    FileArchive archive(user, clock_, lastArchiveDate_);
    // The target is the data folder the source already lies in.
    const ArchiveResult result = archive.CopySelected({source(2)}, data_, true);
    const std::string question =
        "Cannot copy to " + source(2).string() + ": " + copyFailureText(CopyFailure::SameFolder);
    EXPECT_EQ(user.questions, (std::vector<std::string>{question, question}));
    EXPECT_TRUE(result.archived.empty());
    EXPECT_EQ(read(source(2)), "third");
    // No extra file appears beside the three recordings.
    EXPECT_EQ(names(data_).size(), 3u);
    EXPECT_EQ(lastArchiveDate_, kNeverArchived);
}

// Plain functions and a global list, since FileSyncHook is taken here as a function pointer, which
// cannot capture.
std::vector<std::string> syncedFolders;
bool syncSucceeds(const std::string& path) {
    syncedFolders.push_back(path);
    return true;
}
bool syncFails(const std::string& path) {
    syncedFolders.push_back(path);
    return false;
}

// A move deletes a source only once the archive folder holding its copy is on the disk.
TEST_F(FileArchiveTest, MoveSyncsTheArchiveFolderBeforeDeleting) {
    // Each hook in turn, on fresh folders.
    for (const FileSyncHook hook : {&syncSucceeds, &syncFails}) {
        const bool synced = hook == &syncSucceeds;
        SCOPED_TRACE(synced ? "synced" : "sync failed");
        SetUp();
        syncedFolders.clear();
        ScriptedUser user({});
        FileArchive archive(user, clock_, lastArchiveDate_);
        archive.setFolderSync(hook);
        const ArchiveResult result = archive.CopySelected({source(2)}, target_, true);
        // The archive folder is synced once, with its path as given.
        EXPECT_EQ(syncedFolders, std::vector<std::string>{target_.string()});
        ASSERT_EQ(result.archived.size(), 1u);
        // A failed sync keeps the source, marks it kept and still counts the copy as archived.
        EXPECT_EQ(result.archived[0].sourceKept, !synced);
        EXPECT_EQ(fs::exists(source(2)), !synced);
        EXPECT_EQ(read(archived(2)), "third");
    }
}

TEST_F(FileArchiveTest, EmptyListDoesNothing) {
    ScriptedUser user({});
    FileArchive archive(user, clock_, lastArchiveDate_);
    // An empty list copies nothing, does not stop and leaves the date.
    const ArchiveResult result = archive.CopySelected({}, target_, true);
    EXPECT_TRUE(result.archived.empty());
    EXPECT_FALSE(result.stopped);
    EXPECT_TRUE(names(target_).empty());
    EXPECT_EQ(lastArchiveDate_, kNeverArchived);
}

TEST_F(FileArchiveTest, DocumentFileNamesAreTheRecordingsOfTheFolder) {
    const fs::path folder = root_ / "list";
    // A folder named like a recording is not one.
    fs::create_directories(folder / "d.vtd");
    // Only b.vtd and A.VTD qualify: the extension matches in either case, and a backup, other
    // kinds, a bare vtd name and a temporary file are left out.
    for (const char* name :
         {"b.vtd", "A.VTD", "c.vtd.bak", "notes.txt", "vtd", ".e.vtd.12-0.tmp"}) {
        write(folder / name, "x");
    }
    // The names come back in this order, A.VTD before b.vtd.
    EXPECT_EQ(FileArchive::documentFileNames(folder, "vtd"),
              (std::vector<std::string>{"A.VTD", "b.vtd"}));
    // A missing folder yields an empty list rather than an error.
    EXPECT_TRUE(FileArchive::documentFileNames(root_ / "missing", "vtd").empty());
}

}  // namespace
}  // namespace vantor
