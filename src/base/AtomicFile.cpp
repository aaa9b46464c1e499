/*
 * Writes a file by putting the content into a temporary file with a unique name beside the target,
 * passing it to the installed sync hook, and renaming it over the target. Temporary names carry
 * the writer's process id, so before each write the folder is searched for temporaries of the same
 * target whose writer has ended, or which this process no longer holds open. The in-progress set,
 * guarded by a mutex, lets threads of one process tell their own live temporaries from left-overs;
 * the hooks are atomics installed by the platform layer.
 */
#include "base/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <string_view>
#include <vector>

namespace vantor {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryMark = ".vantor-";
constexpr std::string_view kTemporaryEnd = ".tmp";

std::atomic<FileSyncHook> syncHook{nullptr};
std::atomic<long> ownProcess{0};
std::atomic<ProcessRunningHook> runningHook{nullptr};

// The temporary files this process is writing now: never taken for left-overs.
std::mutex inProgressMutex;
std::set<std::string> inProgress;

class InProgress {
public:
    // Registers the path for as long as this object lives, so a search for left-overs in another
    // thread skips it.
    explicit InProgress(std::string path) : path_(std::move(path)) {
        const std::lock_guard lock(inProgressMutex);
        inProgress.insert(path_);
    }
    ~InProgress() {
        const std::lock_guard lock(inProgressMutex);
        inProgress.erase(path_);
    }
    InProgress(const InProgress&) = delete;
    InProgress& operator=(const InProgress&) = delete;

private:
    std::string path_;
};

bool beingWritten(const std::string& path) {
    const std::lock_guard lock(inProgressMutex);
    return inProgress.contains(path);
}

// Reads the digits at the front of `text` into `value` and drops them; false when
// there are none.
bool takeNumber(std::string_view& text, unsigned long long& value) {
    // from_chars also fails on a number too large for unsigned long long, so such a name is not
    // taken for a temporary.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

bool takeText(std::string_view& text, std::string_view expected) {
    if (!text.starts_with(expected)) return false;
    text.remove_prefix(expected.size());
    return true;
}

std::string temporaryNameBeside(const fs::path& target) {
    // The counter keeps names distinct within the process even if random_device repeats a value.
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const std::string tag = std::to_string(ownProcess.load()) + "-" + std::to_string(random()) +
                            "-" + std::to_string(counter++);
    const std::string name = "." + target.filename().string() + std::string(kTemporaryMark) + tag +
                             std::string(kTemporaryEnd);
    return (target.parent_path() / name).string();
}

bool leftBehind(const fs::path& temporary, long process) {
    // A temporary of this process is stale only once no InProgress holds its name.
    if (process == ownProcess.load()) return !beingWritten(temporary.string());
    const ProcessRunningHook running = runningHook.load();
    // Without a running hook, another process's temporary is never removed.
    return running != nullptr && !running(process);
}

// Removes what interrupted writes of the target left in its folder. A folder that
// cannot be read is left alone: the write itself will tell what is wrong.
void removeLeftOvers(const fs::path& target) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string name = target.filename().string();
    std::error_code error;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        long process = 0;
        const fs::path entry = it->path();
        // The path is rebuilt from the target's folder rather than taken from the iterator, so it
        // matches the string temporaryNameBeside registered: for a target without a folder the
        // iterator gives "./name" where the set holds "name".
        if (isTemporaryFileOf(entry.filename().string(), name, process) &&
            leftBehind(target.parent_path() / entry.filename(), process))
            stale.push_back(entry);
    }
    // Files are collected first and removed after the walk, so the folder is not changed while it
    // is being iterated.
    for (const fs::path& p : stale) fs::remove(p, error);
}

std::error_code lastSystemError(std::errc fallback) {
    // An errno of 0 means the step failed without a system error, so the fallback code is
    // reported.
    return std::error_code(errno != 0 ? errno : static_cast<int>(fallback),
                           std::generic_category());
}

}  // namespace

bool isTemporaryFileOf(const std::string& name, const std::string& target, long& process) {
    std::string_view rest(name);
    unsigned long long writer = 0;
    unsigned long long number = 0;
    // The two later numbers are only checked for digits; just the writer's id is kept.
    if (!takeText(rest, ".") || !takeText(rest, target) || !takeText(rest, kTemporaryMark) ||
        !takeNumber(rest, writer) || !takeText(rest, "-") || !takeNumber(rest, number) ||
        !takeText(rest, "-") || !takeNumber(rest, number) || rest != kTemporaryEnd)
        return false;
    process = static_cast<long>(writer);
    return true;
}

void setFileSyncHook(FileSyncHook hook) {
    syncHook = hook;
}

void setWriterProcess(long process, ProcessRunningHook running) {
    ownProcess = process;
    runningHook = running;
}

bool writeFileAtomically(const std::string& path, const std::function<bool(std::ostream&)>& write,
                         std::error_code* reason) {
    std::error_code unused;
    std::error_code& failure = reason != nullptr ? *reason : unused;
    failure.clear();
    const fs::path target(path);
    const std::string temporary = temporaryNameBeside(target);
    // Registered before the search for left-overs, so the name of this write is never taken for
    // one.
    const InProgress writing(temporary);
    removeLeftOvers(target);

    std::error_code ignored;
    const auto giveUp = [&](std::error_code why) {
        failure = why;
        fs::remove(temporary, ignored);
        return false;
    };
    {
        // errno is cleared before each step so that lastSystemError reports only what that step
        // set.
        errno = 0;
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            failure = lastSystemError(std::errc::io_error);
            // Nothing was created, so there is no temporary to remove.
            return false;
        }
        errno = 0;
        const bool written = write(out);
        out.flush();
        if (!out) return giveUp(lastSystemError(std::errc::io_error));
        // A write that reports failure without a stream error leaves the reason clear.
        if (!written) return giveUp({});
        // Some file systems report a full disk only when the file is closed.
        errno = 0;
        out.close();
        if (!out) return giveUp(lastSystemError(std::errc::io_error));
    }
    // The hook is read once so that the check and the call use the same value.
    const FileSyncHook hook = syncHook;
    errno = 0;
    if (hook != nullptr && !hook(temporary)) return giveUp(lastSystemError(std::errc::io_error));
    std::error_code error;
    // On failure the temporary is removed and the old file stays as it was.
    fs::rename(temporary, target, error);
    if (error) return giveUp(error);
    return true;
}

}  // namespace vantor
