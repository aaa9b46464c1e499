#pragma once

#include <string>
#include <system_error>

namespace vantor {

// Messages about a file the program could not write or read. The messages are Latin-1
// like every other text the user reads; a file name in them stays the file system's
// bytes (UTF-8), which the window and the terminal show as the system spells them (a
// UTF-8 sequence is taken as one character, any other byte as Latin-1). The system's
// reason is converted to Latin-1.

// A file name or path as it goes into a message.
std::string fileNameForMessage(const std::string& path);

// "Cannot save file %s" with the path, then the system's reason (when there is one) on
// a line of its own.
std::string cannotSaveFileMessage(const std::string& path, const std::error_code& reason);

// `message`, then "File: %s" (when `path` is not empty) and "Reason: %s" (when `reason`
// is not empty), each on a line of its own. `reason` is already in the message's
// words (Latin-1).
std::string withFileAndReason(const std::string& message, const std::string& path,
                              const std::string& reason);

// The system's reason in the message's words; "" when there is none.
std::string reasonText(const std::error_code& reason);

}  // namespace vantor
