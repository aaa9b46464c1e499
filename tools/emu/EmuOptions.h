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
    std::string setupOut;  // where each set-up image the unit takes whole is written
};

// Reads the arguments after "cu"; false, with the reason in `error`, when they do
// not make a unit.
bool parseEmuOptions(const std::vector<std::string>& args, EmuOptions& options, std::string& error);

// The usage text.
const char* emuUsage();

}  // namespace vantor
