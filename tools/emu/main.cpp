// vantor-emu: a collection unit (or a modem with one behind it, or a radio receiver)
// behind a pseudo-terminal, so that the program can be run and tried without any
// hardware. The slave's path is the first line of standard output.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "EmuOptions.h"
#include "SetupImageOut.h"
#include "emulators/HayesModem.h"
#include "emulators/RadioReceiver.h"
#include "platform/FileSync.h"
#include "platform/PtyDeviceHost.h"

namespace {

// The machine's wall clock as the unit shows it: local calendar fields.
vantor::Time localWallClock() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&t, &local);
    return static_cast<vantor::Time>(t) + local.tm_gmtoff;
}

// Standard input is watched for its end, unless it is /dev/null (a process started in
// the background), which would end the service at once.
int watchedInput() {
    struct stat in {};
    struct stat null {};
    if (::fstat(STDIN_FILENO, &in) != 0) return -1;
    if (::stat("/dev/null", &null) == 0 && S_ISCHR(in.st_mode) && in.st_rdev == null.st_rdev)
        return -1;
    return STDIN_FILENO;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vantor;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] != "cu") {
        std::cerr << emuUsage();
        return 2;
    }
    args.erase(args.begin());
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            std::cout << emuUsage();
            return 0;
        }
    }
    EmuOptions options;
    options.unit.clock = localWallClock();
    std::string error;
    if (!parseEmuOptions(args, options, error)) {
        std::cerr << "vantor-emu: " << error << "\n" << emuUsage();
        return 2;
    }

    CollectionUnit unit(options.unit, options.faults);
    std::unique_ptr<Device> front;
    if (options.modem) front = std::make_unique<HayesModem>(unit);
    if (options.radio) front = std::make_unique<RadioReceiver>();
    Device* device = front ? front.get() : &unit;
    std::unique_ptr<SetupImageOut> setupOut;
    if (!options.setupOut.empty()) {
        installFileSyncHook();
        setupOut = std::make_unique<SetupImageOut>(*device, unit, options.setupOut);
        device = setupOut.get();
    }

    ::signal(SIGPIPE, SIG_IGN);
    PtyDeviceHost host(*device);
    if (!host.open(error)) {
        std::cerr << "vantor-emu: " << error << "\n";
        return 1;
    }
    std::cout << host.slavePath() << std::endl;
    if (options.radio) {
        std::cerr << "vantor-emu: radio receiver, 9600 baud\n";
        host.run(watchedInput());
        return 0;
    }
    std::cerr << "vantor-emu: " << (options.modem ? "modem and CU" : "CU") << " "
              << options.unit.code << ", "
              << (options.unit.model == CuModel::Standard ? "standard" : "100-series") << ", "
              << device->baud() << " baud, " << options.unit.channels.size() << " channels, "
              << options.unit.records << " records, " << options.unit.transmitters.size()
              << " transmitters, " << options.unit.alarmCalls.size() << " alarm calls\n";
    host.run(watchedInput());
    return 0;
}
