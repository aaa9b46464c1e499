#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/AtomicFile.h"
#include "base/Clock.h"
#include "base/User.h"
#include "model/SaveFile.h"

namespace vantor {

struct CalendarDate;

// The window shown while one file is copied: it names the destination and has a
// Cancel button. Pressing it stops the run once the current copy has ended.
class ArchiveProgress {
public:
    virtual ~ArchiveProgress() = default;
    virtual void show(const std::filesystem::path& destination) = 0;
    virtual bool cancelled() const = 0;
    virtual void close() = 0;
};

// One file that reached the archive.
struct ArchivedFile {
    std::filesystem::path source;
    std::filesystem::path destination;
    // A move whose source was not deleted after the copy (it could not be, or the
    // archive folder could not be forced to the disk): the file exists twice.
    bool sourceKept = false;
};

struct ArchiveResult {
    std::vector<ArchivedFile> archived;              // in the order handled
    std::vector<std::filesystem::path> notArchived;  // left when the run stopped, in walk order
    // Not replacing another recording of the same name in the archive, as the user
    // chose: the source stays, and the run goes on with the next file.
    std::vector<std::filesystem::path> kept;
    bool stopped = false;  // a copy was abandoned or Cancel was pressed
};

// Why a copy could not be made.
enum class CopyFailure {
    None,
    SourceMissing,
    SourceUnreadable,
    SameFolder,  // the destination is the source itself
    FolderMissing,
    FolderIsAFile,
    FolderInTheWay,  // a folder stands under the destination's name
    DiskFull,
    ReadOnly,
    NoPermission,
    WriteFailed,
};

// The words of a failure, as they follow "Cannot copy to DEST: " (Latin-1).
std::string copyFailureText(CopyFailure failure);

// Copies or moves recordings to an archive folder (a removable disk, say). The files
// are handled from the last of the list to the first. A file of the same name in the
// archive is replaced without asking when it is an earlier state of the same
// recording (archived before, and recorded on since); anything else under that name
// (another recording, or a file that is not one) is replaced only when the user says
// Yes. A copy that fails asks "Cannot copy to DEST: " and why, with Retry (copy again)
// and Cancel (abandon this file and stop the run). Every file archived sets the last
// archive date to today; a move deletes a source only after its copy is complete
// under its final name.
class FileArchive {
public:
    FileArchive(User& user, const Clock& clock, CalendarDate& lastArchiveDate,
                ArchiveProgress* progress = nullptr);

    // Before a move deletes a source, the archive folder is forced to the disk with
    // `sync`, so that a power cut cannot lose both the copy's name and the source.
    void setFolderSync(FileSyncHook sync) { folderSync_ = sync; }

    // Where the free space of the archive's disk is asked (a copy larger than it is not
    // tried); the file system's own figure unless replaced.
    void setFreeSpaceQuery(FreeSpaceQuery query) { freeSpace_ = std::move(query); }

    // `files` are the selected recordings in list order.
    ArchiveResult CopySelected(const std::vector<std::filesystem::path>& files,
                               const std::filesystem::path& targetFolder, bool move);

    // The names of the regular files "*." + `fileKind` in `folder` (the extension in
    // any case), sorted by name; empty when the folder cannot be read.
    static std::vector<std::string> documentFileNames(const std::filesystem::path& folder,
                                                      std::string_view fileKind);

    // Copies `source` to `destination` through a temporary file beside the destination,
    // so that an interrupted copy never leaves a half-written file under the final name.
    // Refuses to copy a file onto itself. False, with any old destination untouched,
    // when the copy could not be made completely; `failure` then says why.
    static bool copyFile(const std::filesystem::path& source,
                         const std::filesystem::path& destination, CopyFailure* failure = nullptr,
                         const FreeSpaceQuery& freeSpace = {});

private:
    // True when `archived` is an earlier state of the recording in `source`: both
    // load as recordings without fault, of the same unit and start, and `archived`
    // holds no more records than `source`.
    bool isEarlierState(const std::filesystem::path& archived,
                        const std::filesystem::path& source) const;
    // A different file under the destination's name is replaced only when the user
    // says Yes.
    bool mayReplace(const std::filesystem::path& source, const std::filesystem::path& destination);
    // Copies until it succeeds or the user cancels; false when abandoned.
    bool copyWithRetry(const std::filesystem::path& source,
                       const std::filesystem::path& destination);
    bool removeSource(const std::filesystem::path& source,
                      const std::filesystem::path& targetFolder) const;
    void markArchivedToday();

    User& user_;
    const Clock& clock_;
    CalendarDate& lastArchiveDate_;
    ArchiveProgress* progress_;
    FileSyncHook folderSync_ = nullptr;
    FreeSpaceQuery freeSpace_;
};

}  // namespace vantor
