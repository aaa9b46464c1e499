#pragma once

#include <string>
#include <vector>

#include "emulators/CollectionUnit.h"

namespace vantor {

// What `vantor-emu cu` was asked to serve.
struct EmuOptions {
    CuConfig unit = CuConfig::demonstration();
    FaultPlan faults;
    bool modem = false;
    bool radio = false;
};

// Reads the arguments after "cu"; false, with the reason in `error`, when they do
// not make a unit.
bool parseEmuOptions(const std::vector<std::string>& args, EmuOptions& options, std::string& error);

// The usage text.
const char* emuUsage();

}  // namespace vantor
