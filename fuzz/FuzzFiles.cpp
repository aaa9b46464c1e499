/*
 * Gives each fuzzing process one folder of its own, in /dev/shm when that directory exists and in
 * the system temp folder otherwise, and writes the fuzzer's bytes there under the fixed names the
 * list loaders open. The folder is made on the first call to scratchFolder and removed by an exit
 * handler registered in that same call; writeScratchFile goes through scratchFolder, so it creates
 * the folder too.
 */
#include "FuzzFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace vantor::fuzz {

namespace {

std::string makeScratchFolder() {
    const std::filesystem::path shm("/dev/shm");
    std::error_code error;
    const auto base = std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
    // The process id in the name keeps parallel fuzzing processes from overwriting each other's
    // files.
    const auto folder = base / ("vantor-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder.string();
}

}  // namespace

// Kept until after the exit handler that removes the folder has run.
const std::string& scratchFolder() {
    static const std::string* const folder = [] {
        const auto* made = new std::string(makeScratchFolder());
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*folder, ignored);
        });
        return made;
    }();
    return *folder;
}

std::string writeScratchFile(const char* name, const std::uint8_t* data, std::size_t size) {
    const std::string path = (std::filesystem::path(scratchFolder()) / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    // The stream is closed before the check, so a failure while flushing is caught as well.
    if (!out) std::abort();  // the target would test nothing
    return path;
}

}  // namespace vantor::fuzz
