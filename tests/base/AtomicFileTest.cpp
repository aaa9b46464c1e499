#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/AtomicFile.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test {
protected:
    void TearDown() override { setFileSyncHook(nullptr); }
    static std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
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

}  // namespace
}  // namespace vantor
