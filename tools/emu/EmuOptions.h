#pragma once

#include <optional>
#include <string>
#include <vector>

#include "emulators/CollectionUnit.h"
#include "emulators/MessageCentre.h"

namespace vantor {

// What `vantor-emu cu` was asked to serve.
struct EmuOptions {
    CuConfig unit = CuConfig::demonstration();
    FaultPlan faults;
    bool modem = false;
    bool radio = false;
    std::string setupOut;  // where each set-up image the unit takes whole is written
    // A message centre on the same telephone line as the unit (behind the modem),
    // answering when `centreNumber` is dialled; every other number reaches the unit.
    std::optional<MessageCentre::Config> centre;
    std::string centreNumber;
    std::string centreLog;  // where each message the centre accepts is written, one a line
};

// "ascii", "tap" or "ucp": the protocol of a message centre.
std::optional<MessageCentre::Protocol> centreProtocol(const std::string& name);

// Reads the arguments after "cu"; false, with the reason in `error`, when they do
// not make a unit.
bool parseEmuOptions(const std::vector<std::string>& args, EmuOptions& options, std::string& error);

// The usage text.
const char* emuUsage();

}  // namespace vantor
