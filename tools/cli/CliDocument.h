#pragma once

#include <string>

namespace vantor {
class Logdata;
}

namespace vantor::cli {

// Reports on stderr a file that could not be read, and gives the failure exit code.
int fileError(const std::string& path, const std::string& error);

// Loads a recording as the program opens it; says why on stderr when it cannot.
bool loadRecording(Logdata& doc, const std::string& path);

// A file a command is about to write, looked at before it writes.
struct OutputFile {
    std::string asked;      // the output given on the command line
    std::string path;       // the file to write: `asked`, or it with another extension
    bool replaces = false;  // a file of that name is there and will be replaced
};

// The output `asked` for, written at `path`.
OutputFile outputFile(const std::string& asked, const std::string& path);

// After a command wrote (`saved`) or failed to write its output: prints the path
// written, with what the user may not expect in brackets ("replaced" for a file that
// was there before, "asked for NAME" for a name given another extension), and
// succeeds; or reports that the output was not saved (the cause has been told as a
// message) and fails.
int reportSaved(const OutputFile& output, bool saved);

}  // namespace vantor::cli
