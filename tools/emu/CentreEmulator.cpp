// `vantor-emu centre`: a message-service centre for alarm pages behind a Hayes modem.

#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "EmuHost.h"
#include "EmuOptions.h"
#include "emulators/HayesModem.h"
#include "emulators/MessageCentre.h"

namespace vantor {

namespace {

// Maps each --dial word to the modem's dial result; a word not listed here is refused as a bad
// argument.
const std::map<std::string, HayesModem::DialResult> kDialResults = {
    {"busy", HayesModem::DialResult::Busy},
    {"no-carrier", HayesModem::DialResult::NoCarrier},
    {"no-dialtone", HayesModem::DialResult::NoDialtone}};

}  // namespace

const char* centreEmuUsage() {
    return "vantor-emu centre --service ascii|tap|ucp [--refuse] "
           "[--dial busy|no-carrier|no-dialtone]\n"
           "    a message-service centre behind a modem; --refuse turns every message down,\n"
           "    --dial makes every call fail so\n";
}

// Every option except --refuse takes the next argument as its value and skips it. A missing value
// becomes "", which neither lookup accepts, so it ends with exit code 2 and the usage text.
int runCentreEmulator(const std::vector<std::string>& args) {
    MessageCentre::Config centre;
    HayesModem::Config modem;
    bool serviceGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--refuse") {
            centre.refuse = true;
            continue;
        }
        const std::string value = i + 1 < args.size() ? args[i + 1] : std::string();
        // A repeated --service keeps the last protocol given; --service is the only required
        // option.
        if (args[i] == "--service" && centreProtocol(value)) {
            centre.protocol = *centreProtocol(value);
            serviceGiven = true;
        } else if (args[i] == "--dial" && kDialResults.contains(value)) {
            modem.result = kDialResults.at(value);
        } else {
            std::cerr << "vantor-emu centre: bad argument " << args[i] << "\n" << centreEmuUsage();
            return 2;
        }
        ++i;
    }
    if (!serviceGiven) {
        std::cerr << "vantor-emu centre: --service is needed\n" << centreEmuUsage();
        return 2;
    }
    // The centre sits behind the modem, and only the modem is served on the pseudo-terminal;
    // without --dial the modem keeps its configured default result.
    MessageCentre device(centre);
    HayesModem front(device, modem);
    std::ostringstream banner;
    banner << "modem and message centre" << (centre.refuse ? ", refusing" : "");
    return serveOnPty(front, banner.str());
}

}  // namespace vantor
