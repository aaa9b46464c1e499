/*
 * Helpers for commands that read a recording and write one output file. Failed loads go to stderr
 * with the failure exit code. outputFile must be called before the write, because it records
 * whether the target is already on disk. After the write, reportSaved uses that record to print
 * the written path with its notes, or to report that nothing was saved.
 */
#include "CliDocument.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "CliCommand.h"
#include "base/Text.h"
#include "model/DocumentFile.h"

namespace vantor::cli {

int fileError(const std::string& path, const std::string& error) {
    std::fprintf(stderr, "vantor-cli: %s: %s\n", path.c_str(), messageToUtf8(error).c_str());
    return kExitFailure;
}

bool loadRecording(Logdata& doc, const std::string& path) {
    std::string error;
    if (loadDocumentFile(doc, path, error)) return true;
    fileError(path, error);
    return false;
}

OutputFile outputFile(const std::string& asked, const std::string& path) {
    std::error_code error;
    // A link is replaced itself, whatever it points to.
    const bool there = std::filesystem::exists(std::filesystem::symlink_status(path, error));
    // If symlink_status fails, error is set and the target counts as absent, so no "replaced" note
    // is printed.
    return {asked, path, there && !error};
}

int reportSaved(const OutputFile& output, bool saved) {
    if (!saved) {
        std::fprintf(stderr, "vantor-cli: %s: not saved\n", output.asked.c_str());
        return kExitFailure;
    }
    std::string notes;
    if (output.replaces) notes = "replaced";
    if (output.path != output.asked)
        notes += (notes.empty() ? "" : ", ") + ("asked for " + output.asked);
    // For example, asked "a" written as existing "a.x" prints "a.x (replaced, asked for a)"; a new
    // "a" written as "a" prints just "a".
    const std::string line = notes.empty() ? output.path : output.path + " (" + notes + ")";
    std::printf("%s\n", line.c_str());
    return kExitOk;
}

}  // namespace vantor::cli
