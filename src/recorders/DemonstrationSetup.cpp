/*
 * Loads a saved recorder set-up into a scratch Logger through an ArchiveReader, with a SilentUser
 * so that Serialize reports nothing, and copies it into `unit` only after every field has been
 * read; any failure ends in the one "cannot open" message.
 */
#include "recorders/DemonstrationSetup.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "base/FileMessages.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/User.h"
#include "model/Logger.h"

namespace vantor {

bool LoadDemonstrationSetup(const std::string& path, Logger& unit, User& user) {
    std::ifstream in(path, std::ios::binary);
    std::error_code error;
    // The error_code form of is_directory does not throw, and a directory path is rejected here
    // rather than being handed to the archive reader.
    if (in.is_open() && !std::filesystem::is_directory(path, error)) {
        Logger loaded;
        SilentUser quiet;
        try {
            ArchiveReader archive(in);
            loaded.Serialize(archive, quiet);
            loaded.printHours = archive.readWord();
            loaded.printoutOption = archive.readWord();
            // CopyFrom runs only once Serialize and both word reads have succeeded, so an
            // ArchiveError part-way leaves `unit` as it was.
            unit.CopyFrom(loaded);
            return true;
        } catch (const ArchiveError&) {
        }
    }
    user.message(formatString(str::CannotOpenFile, {fileNameForMessage(path)}));
    return false;
}

}  // namespace vantor
