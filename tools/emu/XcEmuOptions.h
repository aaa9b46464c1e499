#pragma once

#include <string>
#include <vector>

#include "emulators/XcRecorder.h"

namespace vantor {

// What `vantor-emu xc` was asked to serve.
struct XcEmuOptions {
    XcConfig recorder = XcConfig::demonstration();
    XcFaults faults;
};

// Reads the arguments after "xc" onto `options`; false, with the reason in `error`,
// when they do not make a recorder.
bool parseXcEmuOptions(const std::vector<std::string>& args, XcEmuOptions& options,
                       std::string& error);

const char* xcEmuUsage();

// `vantor-emu xc`: an XC recorder.
int runXcEmulator(const std::vector<std::string>& args);

}  // namespace vantor
