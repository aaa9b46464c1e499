#pragma once

#include <string>
#include <vector>

namespace vantor {

// The program's command line: switches "-x" or "/x" (only the first two characters
// count, the letter in either case), the long option "--app-dir DIR", and the file
// to open.
struct CommandLine {
    int forcedValue = 0;                // "f<n>": n, at least 2; 0 without the switch
    bool highResolutionTiming = false;  // "q"
    bool touchKeyboard = false;         // "k"
    bool watchdog = false;              // "w": started by the watchdog
    std::string fileToOpen;             // the first argument that is no switch
    std::string appDirectory;           // "--app-dir": replaces the App Directory
    std::string error;                  // a malformed long option; empty when none
};

// Parses the arguments after the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace vantor
