#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <system_error>

namespace vantor {

// Writes a file so that a crash never leaves it half-written or missing: the content
// goes to a temporary file in the same folder, which is flushed to the disk and then
// renamed over the old file. Returns false (and leaves any old file untouched) when
// the temporary file cannot be created or written, or the rename fails; `reason` (when
// given) then holds what the system reported, or stays clear when `write` itself gave
// up without a system error.
//
// The temporary file is named ".<file>.vantor-<process>-<n>-<m>.tmp". One of that form
// that a write of the same file left behind (its process ended, or it is this
// process's own and no longer being written) is removed when the file is next
// written; files of any other form are never touched.
bool writeFileAtomically(const std::string& path, const std::function<bool(std::ostream&)>& write,
                         std::error_code* reason = nullptr);

// Whether `name` (a file name without folder) is a temporary file of an atomic write
// of the file `target`, and the id of the process that wrote it.
bool isTemporaryFileOf(const std::string& name, const std::string& target, long& process);

// How a written file is forced to the disk before it replaces the old one. The
// platform layer installs the operating system's call; without one, the file is only
// flushed from the program's buffers.
using FileSyncHook = bool (*)(const std::string& path);
void setFileSyncHook(FileSyncHook hook);

// Who writes the temporary files: the id of this process, and whether another process
// still runs (its temporary files may still be in use). The platform layer installs
// them; without them this process is 0 and every other writer counts as running.
using ProcessRunningHook = bool (*)(long process);
void setWriterProcess(long ownProcess, ProcessRunningHook running);

}  // namespace vantor
