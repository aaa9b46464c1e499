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

// Prints the path a command wrote and succeeds, or reports that `outPath` was not
// saved (the cause has been told as a message) and fails.
int reportSaved(const std::string& written, const std::string& outPath);

}  // namespace vantor::cli
