#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace vantor {

class User;

// Bytes free in a folder; nothing when it cannot be told.
using FreeSpaceQuery = std::function<std::optional<std::uintmax_t>(const std::string& folder)>;

// The free space of the folder's file system.
std::optional<std::uintmax_t> freeSpaceOf(const std::string& folder);

// A path no file can be created at, whatever the disk holds: no file name, a folder
// that does not exist, or a folder in the file's place.
bool isBadPath(const std::string& path);

// Writes a file the user asked for (a recording or an export) atomically: the old
// file stays whole until the new one is complete. A failure is told to the user by its
// cause: a bad path "Incorrect File Name: %s", too little room for `neededBytes` (or
// the disk filling up while writing) "Disk Full, please use 'Archive' to move some
// files", anything else "Cannot save file %s"; the last two name the file and the
// system's reason on lines of their own.
bool saveFileTellingUser(const std::string& path, User& user, std::uintmax_t neededBytes,
                         const std::function<bool(std::ostream&)>& write,
                         const FreeSpaceQuery& freeSpace = {});

// The path "Save as / Export" writes for a chosen path and file kind: cut at the last
// "." of the file name, then "." and the kind.
std::string pathWithFileKind(const std::string& chosenPath, const std::string& fileKind);

// pathWithFileKind, or "" when the chosen path is a folder, told as "Incorrect File
// Name: %s": the kind added to a folder's name would write a file beside it.
std::string exportPathTellingUser(const std::string& chosenPath, const std::string& fileKind,
                                  User& user);

}  // namespace vantor
