#pragma once

#include <string>

namespace vantor {

// Forces a written file's data to the disk (fsync). False when the file cannot be
// opened or the disk refuses.
bool syncFileToDisk(const std::string& path);

// Makes every atomic file write of the core sync its temporary file before the rename,
// and name it after this process, so that the temporary files of a write that was
// interrupted (its process gone) are known and cleared by the next write.
void installFileSyncHook();

}  // namespace vantor
