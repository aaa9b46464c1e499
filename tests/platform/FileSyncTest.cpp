#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/AtomicFile.h"
#include "platform/FileSync.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

// A process that has ended (and been reaped): its id names no running process.
long endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<long>(child);
}

// With the platform's hooks a write names its temporary file after this process and
// clears what a write of an ended process left, but not what a running one is writing.
TEST(FileSync, TheNextWriteClearsTheTemporaryFilesOfEndedProcessesOnly) {
    test::TempFolder temp;
    installFileSyncHook();
    const fs::path target = temp / "m.csv";
    const auto left = [&](long process) {
        const fs::path p = temp / (".m.csv.vantor-" + std::to_string(process) + "-17-0.tmp");
        std::ofstream(p) << "half";
        return p;
    };
    const fs::path ended = left(endedProcess());
    const fs::path running = left(static_cast<long>(::getppid()));

    long writer = 0;
    ASSERT_TRUE(writeFileAtomically(target.string(), [&](std::ostream& out) {
        for (const auto& entry : fs::directory_iterator(temp.path())) {
            long process = 0;
            if (isTemporaryFileOf(entry.path().filename().string(), "m.csv", process) &&
                entry.path() != ended && entry.path() != running)
                writer = process;
        }
        return static_cast<bool>(out << "whole");
    }));
    EXPECT_EQ(writer, static_cast<long>(::getpid()));
    EXPECT_FALSE(fs::exists(ended));
    EXPECT_TRUE(fs::exists(running));
    setWriterProcess(0, nullptr);
    setFileSyncHook(nullptr);
}

}  // namespace
}  // namespace vantor
