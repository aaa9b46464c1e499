#include "model/FileArchive.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <memory>
#include <ostream>
#include <system_error>
#include <utility>

#include "base/AtomicFile.h"
#include "base/LocalTime.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "shell/Settings.h"

namespace vantor {

namespace fs = std::filesystem;

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Streams the whole source into `out`; false on a read or write error.
bool copyContents(std::FILE* in, std::ostream& out) {
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
        if (n > 0) out.write(buffer.data(), static_cast<std::streamsize>(n));
        if (!out) return false;
        if (n < buffer.size()) return std::ferror(in) == 0;
    }
}

bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

}  // namespace

FileArchive::FileArchive(User& user, const Clock& clock, CalendarDate& lastArchiveDate,
                         ArchiveProgress* progress)
    : user_(user), clock_(clock), lastArchiveDate_(lastArchiveDate), progress_(progress) {}

ArchiveResult FileArchive::CopySelected(const std::vector<fs::path>& files,
                                        const fs::path& targetFolder, bool move) {
    ArchiveResult result;
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        const fs::path& source = *it;
        const fs::path destination = targetFolder / source.filename();
        if (progress_ != nullptr) progress_->show(destination);
        const bool copied = copyWithRetry(source, destination);
        // The window's Cancel counts only once the copy under way has ended; that
        // file then is not taken as archived and its source stays.
        const bool cancelled = progress_ != nullptr && progress_->cancelled();
        if (progress_ != nullptr) progress_->close();
        if (!copied || cancelled) {
            result.stopped = true;
            result.notArchived.assign(it, files.rend());
            return result;
        }
        markArchivedToday();
        ArchivedFile done{source, destination, false};
        if (move) done.sourceKept = !removeSource(source, targetFolder);
        result.archived.push_back(std::move(done));
    }
    return result;
}

bool FileArchive::copyWithRetry(const fs::path& source, const fs::path& destination) {
    while (!copyFile(source, destination)) {
        // Paths are file-system bytes (UTF-8); the question is Latin-1 like every text.
        const std::string question =
            loadString(str::CannotCopyTo) + utf8ToLatin1(destination.string()) + ": ";
        if (!user_.askRetryCancel(question)) return false;
    }
    return true;
}

bool FileArchive::removeSource(const fs::path& source, const fs::path& targetFolder) const {
    if (folderSync_ != nullptr && !folderSync_(targetFolder.empty() ? "." : targetFolder.string())) {
        return false;
    }
    std::error_code error;
    fs::remove(source, error);
    return !error;
}

void FileArchive::markArchivedToday() {
    const std::tm today = localCalendar(clock_.now());
    lastArchiveDate_ = CalendarDate{today.tm_mday, today.tm_mon + 1, today.tm_year + 1900};
}

bool FileArchive::copyFile(const fs::path& source, const fs::path& destination) {
    std::error_code error;
    if (!fs::is_regular_file(source, error)) return false;
    // Copying a file onto itself would leave a move nothing to keep.
    if (sameFile(source, destination)) return false;
    const FileHandle in(std::fopen(source.c_str(), "rb"));
    if (!in) return false;
    return writeFileAtomically(destination.string(),
                               [&](std::ostream& out) { return copyContents(in.get(), out); });
}

std::vector<std::string> FileArchive::documentFileNames(const fs::path& folder,
                                                        std::string_view fileKind) {
    std::vector<std::string> names;
    const std::string extension = "." + std::string(fileKind);
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (!it->is_regular_file(ignored)) continue;
        const fs::path name = it->path().filename();
        if (equalsIgnoreCase(name.extension().string(), extension)) names.push_back(name.string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace vantor
