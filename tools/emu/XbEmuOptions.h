#pragma once

#include <string>
#include <vector>

#include "emulators/XbRecorder.h"

namespace vantor {

// What `vantor-emu xb` was asked to serve.
struct XbEmuOptions {
    XbConfig recorder = XbConfig::demonstration();
    XbFaults faults;
};

// Reads the arguments after "xb"; false, with the reason in `error`, when they do not
// make a recorder.
bool parseXbEmuOptions(const std::vector<std::string>& args, XbEmuOptions& options,
                       std::string& error);

const char* xbEmuUsage();

}  // namespace vantor
