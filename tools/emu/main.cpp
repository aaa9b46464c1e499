// vantor-emu: a device stand-in behind a pseudo-terminal, so that the program can be run
// and tried without any hardware. The first argument names the device; the slave's
// path is the first line of standard output.

#include <iostream>
#include <string>
#include <vector>

#include "EmuHost.h"
#include "EmuOptions.h"
#include "XbEmuOptions.h"
#include "XcEmuOptions.h"

namespace {

using vantor::EmuKind;

const EmuKind kKinds[] = {
    {"cu", vantor::emuUsage(), vantor::runCuEmulator},
    {"xb", vantor::xbEmuUsage(), vantor::runXbEmulator},
    {"xc", vantor::xcEmuUsage(), vantor::runXcEmulator},
    {"printer", vantor::printerEmuUsage(), vantor::runPrinterEmulator},
    {"centre", vantor::centreEmuUsage(), vantor::runCentreEmulator},
};

void printUsage(std::ostream& out) {
    for (const EmuKind& kind : kKinds) out << kind.usage;
    out << "Prints the pseudo-terminal's path on the first line and serves until killed or\n"
           "until standard input closes.\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const EmuKind& kind : kKinds) {
        if (args.empty() || args[0] != kind.name) continue;
        args.erase(args.begin());
        for (const std::string& a : args) {
            if (a == "--help" || a == "-h") {
                std::cout << kind.usage;
                return 0;
            }
        }
        return kind.run(args);
    }
    printUsage(std::cerr);
    return 2;
}
