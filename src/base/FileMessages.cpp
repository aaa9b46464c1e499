/*
 * Builds user-facing file error messages from string-table formats, adding the file name and
 * system reason as optional lines. Paths pass through unchanged, while reasons are converted to
 * Latin-1.
 */
#include "base/FileMessages.h"

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/Text.h"

namespace vantor {

std::string fileNameForMessage(const std::string& path) {
    return path;
}

std::string reasonText(const std::error_code& reason) {
    // A zero error_code yields "", so the empty check in withFileAndReason drops the reason line.
    return reason ? utf8ToLatin1(reason.message()) : std::string();
}

std::string cannotSaveFileMessage(const std::string& path, const std::error_code& reason) {
    std::string message = formatString(str::CannotSaveFile, {fileNameForMessage(path)});
    if (reason) message += "\n" + formatString(str::SystemReason, {reasonText(reason)});
    return message;
}

std::string withFileAndReason(const std::string& message, const std::string& path,
                              const std::string& reason) {
    std::string text = message;
    // Each optional line is appended only when its text is non-empty.
    if (!path.empty()) text += "\n" + formatString(str::FileNamed, {fileNameForMessage(path)});
    if (!reason.empty()) text += "\n" + formatString(str::SystemReason, {reason});
    return text;
}

}  // namespace vantor
