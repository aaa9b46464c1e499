/*
 * Checks and writes files the user chose, turning each failure into a message. saveFileTellingUser
 * first refuses a path that isBadPath rejects, then hands the writer callback to
 * writeFileAtomically. Only after a failed write does it ask for free space, through the given
 * query or else freeSpaceOf, to tell a full disk from other errors. exportPathTellingUser refuses
 * a folder and otherwise builds the export path with pathWithFileKind.
 */
#include "model/SaveFile.h"

#include <filesystem>
#include <system_error>

#include "base/AtomicFile.h"
#include "base/FileMessages.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"

namespace vantor {

namespace fs = std::filesystem;

namespace {

fs::path folderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    // A bare file name has an empty parent; "." makes the checks and the free-space query look at
    // the working folder.
    return folder.empty() ? fs::path(".") : folder;
}

}  // namespace

std::optional<std::uintmax_t> freeSpaceOf(const std::string& folder) {
    std::error_code error;
    const auto space = fs::space(folder.empty() ? fs::path(".") : fs::path(folder), error);
    if (error) return std::nullopt;
    return space.available;
}

bool isBadPath(const std::string& path) {
    const fs::path p(path);
    if (path.empty() || !p.has_filename()) return true;
    std::error_code error;
    return !fs::is_directory(folderOf(path), error) || fs::is_directory(p, error);
}

bool saveFileTellingUser(const std::string& path, User& user, std::uintmax_t neededBytes,
                         const std::function<bool(std::ostream&)>& write,
                         const FreeSpaceQuery& freeSpace) {
    if (isBadPath(path)) {
        user.message(formatString(str::IncorrectFileName, {fileNameForMessage(path)}));
        return false;
    }
    std::error_code reason;
    if (writeFileAtomically(path, write, &reason)) return true;

    const std::string folder = folderOf(path).string();
    const auto space = freeSpace ? freeSpace(folder) : freeSpaceOf(folder);
    // Either the system's reason or a known shortfall picks the disk-full message. When the query
    // gives nothing, only the reason decides. Example: 1000 bytes free with neededBytes 4096 gives
    // the disk-full message even for another error code.
    if (reason == std::errc::no_space_on_device || (space && *space < neededBytes)) {
        user.message(
            withFileAndReason(loadString(str::DiskFullUseArchive), path, reasonText(reason)));
    } else {
        user.message(cannotSaveFileMessage(path, reason));
    }
    return false;
}

std::string exportPathTellingUser(const std::string& chosenPath, const std::string& fileKind,
                                  User& user) {
    std::error_code error;
    if (fs::is_directory(chosenPath, error)) {
        user.message(formatString(str::IncorrectFileName, {chosenPath}));
        return {};
    }
    return pathWithFileKind(chosenPath, fileKind);
}

std::string pathWithFileKind(const std::string& chosenPath, const std::string& fileKind) {
    // Only a "." inside the file name cuts it: a dotted folder name stays whole.
    const std::size_t slash = chosenPath.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = chosenPath.find_last_of('.');
    std::string stem = chosenPath;
    // Only '/' is taken as a folder separator. Example: "runs.v1/day" has its last dot before the
    // name, so it becomes "runs.v1/day.csv", and "day.old.txt" becomes "day.old.csv". A leading
    // dot is not cut: ".cfg" has its dot at nameStart and becomes ".cfg.csv".
    if (dot != std::string::npos && dot > nameStart) stem.resize(dot);
    return stem + "." + fileKind;
}

}  // namespace vantor
