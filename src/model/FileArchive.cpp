/*
 * Copies or moves recording files into an archive folder. CopySelected walks the chosen files from
 * last to first; for each, mayReplace decides whether an existing destination may be overwritten
 * (silently when it loads as an earlier state of the same recording, otherwise by asking the
 * user). copyWithRetry then calls copyFile until it succeeds or the user cancels. A success
 * records today as the last archive date and, for a move, removes the source. copyFile checks for
 * obstacles before writing any byte, writes through writeFileAtomically, and sorts a failure into
 * a CopyFailure that copyFailureText turns into the user's message.
 */
#include "model/FileArchive.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <memory>
#include <ostream>
#include <system_error>
#include <utility>

#include "base/AtomicFile.h"
#include "base/FileMessages.h"
#include "base/LocalTime.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"
#include "shell/Settings.h"

namespace vantor {

namespace fs = std::filesystem;

namespace {

// The deleter closes the source stream when its handle leaves scope, so every return path of
// copyFile closes it.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Streams the whole source into `out`; false on a read or write error.
bool copyContents(std::FILE* in, std::ostream& out) {
    // A short read ends the loop, and ferror tells end of file from a read error; a failed write
    // is caught after each chunk. A 150 KiB file is read as 64, 64 and 22 KiB, stopping on the 22.
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
        if (n > 0) out.write(buffer.data(), static_cast<std::streamsize>(n));
        if (!out) return false;
        if (n < buffer.size()) return std::ferror(in) == 0;
    }
}

// An error counts as "not the same", so a destination that does not exist yet gives false.
bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

// A bare file name has an empty parent; "." makes the status and free-space checks look at the
// current folder.
fs::path folderOf(const fs::path& destination) {
    const fs::path folder = destination.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// What an error of the operating system means for a copy into the archive.
CopyFailure failureOf(const std::error_code& error) {
    if (error == std::errc::no_space_on_device || error == std::errc::file_too_large)
        return CopyFailure::DiskFull;
#ifdef EDQUOT
    // EDQUOT is compared by its value in the generic category, where the platform defines it.
    if (error.value() == EDQUOT && error.category() == std::generic_category())
        return CopyFailure::DiskFull;
#endif
    if (error == std::errc::read_only_file_system) return CopyFailure::ReadOnly;
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        return CopyFailure::NoPermission;
    return CopyFailure::WriteFailed;
}

// What stands in the way of a copy before any byte is written: the source, the folder,
// the name and the room. None when nothing does.
CopyFailure obstacleTo(const fs::path& source, const fs::path& destination,
                       const FreeSpaceQuery& freeSpace) {
    // The order of the checks decides which reason is reported: a missing source wins over a
    // missing folder.
    std::error_code error;
    if (!fs::exists(source, error)) return CopyFailure::SourceMissing;
    if (!fs::is_regular_file(source, error)) return CopyFailure::SourceUnreadable;
    // Copying a file onto itself would leave a move nothing to keep.
    if (sameFile(source, destination)) return CopyFailure::SameFolder;
    const fs::path folder = folderOf(destination);
    const fs::file_status status = fs::status(folder, error);
    if (!fs::exists(status)) return CopyFailure::FolderMissing;
    if (!fs::is_directory(status)) return CopyFailure::FolderIsAFile;
    // A folder bearing the destination's name would block the file from being written.
    if (fs::is_directory(destination, error)) return CopyFailure::FolderInTheWay;
    // When the size cannot be read, or no free-space answer comes, the room check is skipped. A
    // given query replaces freeSpaceOf.
    const std::uintmax_t size = fs::file_size(source, error);
    const auto room = freeSpace ? freeSpace(folder.string()) : freeSpaceOf(folder.string());
    if (!error && room && *room < size) return CopyFailure::DiskFull;
    return CopyFailure::None;
}

// Why writing into the folder failed, when the write itself did not tell: a folder
// made and removed at once meets the same refusal a file would.
CopyFailure probeFolder(const fs::path& destination) {
    // The probe is a hidden name derived from the file: "data.vtd" gives ".data.vtd.probe". A
    // folder that takes the probe yields WriteFailed, since the refusal lies elsewhere.
    const fs::path probe =
        folderOf(destination) / ("." + destination.filename().string() + ".probe");
    std::error_code error;
    if (fs::create_directory(probe, error)) fs::remove(probe, error);
    return error ? failureOf(error) : CopyFailure::WriteFailed;
}

// Loads a recording for comparing; false when it is not one, or is damaged (anything
// told while loading).
bool loadsCleanly(Logdata& doc, const fs::path& path, const RecordingUser& told) {
    // The RecordingUser gathers what loading tells; any message, even from an earlier load into
    // the same collector, makes the result false.
    std::string error;
    return loadDocumentFile(doc, path.string(), error) && told.messages.empty();
}

}  // namespace

// None gives an empty text; a value outside the cases falls back to the write-failure text.
std::string copyFailureText(CopyFailure failure) {
    switch (failure) {
        case CopyFailure::None:
            return {};
        case CopyFailure::SourceMissing:
            return loadString(str::ArchiveSourceMissing);
        case CopyFailure::SourceUnreadable:
            return loadString(str::ArchiveSourceUnreadable);
        case CopyFailure::SameFolder:
            return loadString(str::ArchiveSameFolder);
        case CopyFailure::FolderMissing:
            return loadString(str::ArchiveFolderMissing);
        case CopyFailure::FolderIsAFile:
            return loadString(str::ArchiveFolderIsAFile);
        case CopyFailure::FolderInTheWay:
            return loadString(str::ArchiveFolderInTheWay);
        case CopyFailure::DiskFull:
            return loadString(str::ArchiveDiskFull);
        case CopyFailure::ReadOnly:
            return loadString(str::ArchiveReadOnly);
        case CopyFailure::NoPermission:
            return loadString(str::ArchiveNoPermission);
        case CopyFailure::WriteFailed:
            return loadString(str::ArchiveWriteFailed);
    }
    return loadString(str::ArchiveWriteFailed);
}

// The last archive date is held by reference, so markArchivedToday updates the caller's date. The
// progress window may be null.
FileArchive::FileArchive(User& user, const Clock& clock, CalendarDate& lastArchiveDate,
                         ArchiveProgress* progress)
    : user_(user), clock_(clock), lastArchiveDate_(lastArchiveDate), progress_(progress) {}

ArchiveResult FileArchive::CopySelected(const std::vector<fs::path>& files,
                                        const fs::path& targetFolder, bool move) {
    ArchiveResult result;
    // On a stop, notArchived receives the current file and every file not yet visited, in this
    // reverse order: for A, B, C with C copied and B failing, it holds B then A.
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        const fs::path& source = *it;
        const fs::path destination = targetFolder / source.filename();
        // A refused replacement keeps the source and the loop goes on to the next file.
        if (!mayReplace(source, destination)) {
            result.kept.push_back(source);
            continue;
        }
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
        // sourceKept is true when the folder sync refuses or the removal fails.
        if (move) done.sourceKept = !removeSource(source, targetFolder);
        result.archived.push_back(std::move(done));
    }
    return result;
}

// An earlier state has the same unit type, serial text and start time, and no more records than
// the source. A file that fails to load or tells anything while loading gives false, so the user
// is asked instead.
bool FileArchive::isEarlierState(const fs::path& archived, const fs::path& source) const {
    RecordingUser told;
    Logdata old(clock_, told);
    Logdata now(clock_, told);
    if (!loadsCleanly(old, archived, told) || !loadsCleanly(now, source, told)) return false;
    return old.unit.unitType == now.unit.unitType &&
           old.unit.SerialText() == now.unit.SerialText() && old.startTime == now.startTime &&
           old.recordCount <= now.recordCount;
}

bool FileArchive::mayReplace(const fs::path& source, const fs::path& destination) {
    std::error_code error;
    // A copy onto the file itself is refused by the copy, with its reason.
    if (!fs::is_regular_file(destination, error) || sameFile(source, destination)) return true;
    if (isEarlierState(destination, source)) return true;
    return user_.askYesNo(formatString(
        str::ArchiveReplaceOtherRecording,
        {fileNameForMessage(destination.string()), fileNameForMessage(source.string())}));
}

// Each attempt refreshes the failure, and the question joins CannotCopyTo, the file name, ": " and
// the reason. The loop repeats until a copy succeeds or the user chooses Cancel.
bool FileArchive::copyWithRetry(const fs::path& source, const fs::path& destination) {
    CopyFailure failure = CopyFailure::None;
    while (!copyFile(source, destination, &failure, freeSpace_)) {
        const std::string question = loadString(str::CannotCopyTo) +
                                     fileNameForMessage(destination.string()) + ": " +
                                     copyFailureText(failure);
        if (!user_.askRetryCancel(question)) return false;
    }
    return true;
}

bool FileArchive::removeSource(const fs::path& source, const fs::path& targetFolder) const {
    // When folderSync_ is set, it must accept the target folder (with "." for an empty path)
    // before the source is removed; a refusal keeps the source.
    if (folderSync_ != nullptr &&
        !folderSync_(targetFolder.empty() ? "." : targetFolder.string())) {
        return false;
    }
    std::error_code error;
    fs::remove(source, error);
    return !error;
}

void FileArchive::markArchivedToday() {
    // tm_mon counts from 0 and tm_year from 1900, so they become a month 1–12 and a full year.
    const std::tm today = localCalendar(clock_.now());
    lastArchiveDate_ = CalendarDate{today.tm_mday, today.tm_mon + 1, today.tm_year + 1900};
}

bool FileArchive::copyFile(const fs::path& source, const fs::path& destination,
                           CopyFailure* failure, const FreeSpaceQuery& freeSpace) {
    CopyFailure ignored = CopyFailure::None;
    // The reference points at the caller's failure, or at a local one when the caller passed null,
    // so the code below never checks for null.
    CopyFailure& why = failure != nullptr ? *failure : ignored;
    why = obstacleTo(source, destination, freeSpace);
    if (why != CopyFailure::None) return false;
    const FileHandle in(std::fopen(source.c_str(), "rb"));
    if (!in) {
        why = CopyFailure::SourceUnreadable;
        return false;
    }
    int writeError = 0;
    // errno is taken inside the writer, right after copyContents fails, before later calls can
    // change it.
    const bool copied = writeFileAtomically(destination.string(), [&](std::ostream& out) {
        const bool complete = copyContents(in.get(), out);
        if (!complete) writeError = errno;
        return complete;
    });
    if (copied) return true;
    // Without an errno, probeFolder looks for the folder's refusal instead.
    why = writeError != 0 ? failureOf(std::error_code(writeError, std::generic_category()))
                          : probeFolder(destination);
    return false;
}

std::vector<std::string> FileArchive::documentFileNames(const fs::path& folder,
                                                        std::string_view fileKind) {
    std::vector<std::string> names;
    const std::string extension = "." + std::string(fileKind);
    std::error_code error;
    // The listing stops at the first error and keeps the names found so far; a folder that cannot
    // be opened gives an empty list.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (!it->is_regular_file(ignored)) continue;
        const fs::path name = it->path().filename();
        // The extension is compared ignoring case, so "A.VTD" matches "vtd". Only file names are
        // kept, sorted by their bytes.
        if (equalsIgnoreCase(name.extension().string(), extension)) names.push_back(name.string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace vantor
