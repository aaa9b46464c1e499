#include "base/AtomicFile.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace vantor {

namespace {

std::atomic<FileSyncHook> syncHook{nullptr};

std::string temporaryNameBeside(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const auto tag = std::to_string(random()) + "-" + std::to_string(counter++);
    return (target.parent_path() / ("." + target.filename().string() + "." + tag + ".tmp"))
        .string();
}

}  // namespace

void setFileSyncHook(FileSyncHook hook) { syncHook = hook; }

bool writeFileAtomically(const std::string& path, const std::function<bool(std::ostream&)>& write) {
    const std::filesystem::path target(path);
    const std::string temporary = temporaryNameBeside(target);
    std::error_code ignored;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        const bool written = write(out);
        out.flush();
        if (!written || !out) {
            out.close();
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    const FileSyncHook hook = syncHook;
    if (hook != nullptr && !hook(temporary)) {
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace vantor
