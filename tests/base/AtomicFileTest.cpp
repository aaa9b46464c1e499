#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

#include "base/AtomicFile.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test {
protected:
    void TearDown() override {
        setFileSyncHook(nullptr);
        setWriterProcess(0, nullptr);
    }
    static std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::size_t entries() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    test::TempFolder temp_;
    fs::path dir_ = temp_.path();
};

TEST_F(AtomicFile, ReplacesTheOldFileAndLeavesNoTemporary) {
    const fs::path target = dir_ / "a.vtd";
    std::ofstream(target) << "old";
    ASSERT_TRUE(writeFileAtomically(target.string(), [](std::ostream& out) {
        out << "new contents";
        return true;
    }));
    EXPECT_EQ(contents(target), "new contents");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFile, AFailedWriteKeepsTheOldFile) {
    const fs::path target = dir_ / "a.vtd";
    std::ofstream(target) << "old";
    EXPECT_FALSE(writeFileAtomically(target.string(), [](std::ostream& out) {
        out << "half";
        return false;
    }));
    EXPECT_EQ(contents(target), "old");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFile, AFailedSyncKeepsTheOldFile) {
    const fs::path target = dir_ / "a.vtd";
    std::ofstream(target) << "old";
    setFileSyncHook([](const std::string&) { return false; });
    EXPECT_FALSE(writeFileAtomically(target.string(), [](std::ostream& out) {
        out << "new";
        return true;
    }));
    EXPECT_EQ(contents(target), "old");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFile, AMissingFolderIsAFailure) {
    EXPECT_FALSE(writeFileAtomically((dir_ / "no" / "such" / "a.vtd").string(),
                                     [](std::ostream&) { return true; }));
}

// What the system said is handed back, so that a message can say why a save failed.
TEST_F(AtomicFile, AFailureTellsTheSystemsReason) {
    struct Case {
        const char* name;
        std::string target;
        FileSyncHook sync;
        bool writes;
        std::error_code reason;  // clear: the writer gave up by itself
    };
    fs::create_directory(dir_ / "folder");
    std::ofstream(dir_ / "folder" / "inside") << "x";
    const Case cases[] = {
        {"missing folder", (dir_ / "no" / "a.vtd").string(), nullptr, true,
         std::make_error_code(std::errc::no_such_file_or_directory)},
        {"a folder in the file's place", (dir_ / "folder").string(), nullptr, true,
         std::make_error_code(std::errc::is_a_directory)},
        {"disk full at the sync", (dir_ / "a.vtd").string(),
         [](const std::string&) {
             errno = ENOSPC;
             return false;
         },
         true, std::make_error_code(std::errc::no_space_on_device)},
        {"the writer gave up", (dir_ / "a.vtd").string(), nullptr, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setFileSyncHook(c.sync);
        std::error_code reason = std::make_error_code(std::errc::interrupted);
        EXPECT_FALSE(writeFileAtomically(
            c.target,
            [&c](std::ostream& out) {
                out << "data";
                return c.writes;
            },
            &reason));
        EXPECT_EQ(reason, c.reason) << reason.message();
    }
    setFileSyncHook(nullptr);
    std::error_code reason = std::make_error_code(std::errc::interrupted);
    EXPECT_TRUE(writeFileAtomically((dir_ / "a.vtd").string(),
                                    [](std::ostream& out) { return !!(out << "x"); }, &reason));
    EXPECT_FALSE(reason) << "a success clears the reason";
}

// The temporary file carries the program's mark and the writing process, so that the
// next write of the same file can clear what an interrupted write left.
TEST_F(AtomicFile, TheTemporaryFileIsNamedAfterItsFileAndProcess) {
    setWriterProcess(4321, nullptr);
    const fs::path target = dir_ / "Kühlraum 1.vtd";
    std::set<std::string> during;
    ASSERT_TRUE(writeFileAtomically(target.string(), [&](std::ostream& out) {
        for (const auto& entry : fs::directory_iterator(dir_))
            during.insert(entry.path().filename().string());
        return !!(out << "x");
    }));
    ASSERT_EQ(during.size(), 1u);
    long process = 0;
    EXPECT_TRUE(isTemporaryFileOf(*during.begin(), target.filename().string(), process))
        << *during.begin();
    EXPECT_EQ(process, 4321);
    EXPECT_FALSE(isTemporaryFileOf(*during.begin(), "Kühlraum", process));
}

TEST_F(AtomicFile, TheNextWriteRemovesOnlyWhatInterruptedWritesOfItsFileLeft) {
    // 77 has ended; 88 still runs (and may be writing); this process is 5.
    setWriterProcess(5, [](long process) { return process == 88; });
    const fs::path target = dir_ / "a.vtd";
    struct Entry {
        const char* name;
        bool removed;
    };
    const Entry entries[] = {
        {".a.vtd.vantor-77-12345-0.tmp", true},    // its process has ended
        {".a.vtd.vantor-5-999-3.tmp", true},       // this process's own, no longer written
        {".a.vtd.vantor-88-12345-0.tmp", false},   // its process still runs
        {".b.vtd.vantor-77-12345-0.tmp", false},   // another file's
        {".a.vtd.3121645-0.tmp", false},           // not of the program's form
        {".a.vtd.vantor-77-1.tmp", false},         // not of the program's form
        {".a.vtd.vantor-77-1-2.tmp.part", false},  // another program's name
        {"a.vtd.vantor-77-1-2.tmp", false},        // another program's name
        {".a.vtd.vantor-x-1-2.tmp", false},        // not a process number
    };
    for (const Entry& e : entries) std::ofstream(dir_ / e.name) << "left";

    ASSERT_TRUE(
        writeFileAtomically(target.string(), [](std::ostream& out) { return !!(out << "new"); }));
    for (const Entry& e : entries) EXPECT_EQ(fs::exists(dir_ / e.name), !e.removed) << e.name;
    EXPECT_EQ(contents(target), "new");
}

TEST_F(AtomicFile, ATemporaryFileBeingWrittenIsNeverTakenForALeftOver) {
    const fs::path target = dir_ / "a.vtd";
    // A write of the same file while this one is under way (another thread, or a save
    // the first one set off) leaves the first one's temporary file alone.
    ASSERT_TRUE(writeFileAtomically(target.string(), [&target](std::ostream& out) {
        out << "first";
        return writeFileAtomically(target.string(),
                                   [](std::ostream& inner) { return !!(inner << "second"); }) &&
               out.good();
    }));
    EXPECT_EQ(contents(target), "first");
    EXPECT_EQ(entries(), 1u);
}

}  // namespace
}  // namespace vantor
