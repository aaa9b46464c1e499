#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace vantor {

// Writes a file so that a crash never leaves it half-written or missing: the content
// goes to a temporary file in the same folder, which is flushed to the disk and then
// renamed over the old file. Returns false (and leaves any old file untouched) when
// the temporary file cannot be created or written, or the rename fails.
bool writeFileAtomically(const std::string& path, const std::function<bool(std::ostream&)>& write);

// How a written file is forced to the disk before it replaces the old one. The
// platform layer installs the operating system's call; without one, the file is only
// flushed from the program's buffers.
using FileSyncHook = bool (*)(const std::string& path);
void setFileSyncHook(FileSyncHook hook);

}  // namespace vantor
