// vantor-watchdog: starts the program and starts it again when its heartbeat stops.

#include <iostream>
#include <string>
#include <vector>

#include "WatchdogCompanion.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    vantor::CompanionOptions options;
    std::string error;
    if (!vantor::parseCompanionOptions(args, options, error)) {
        std::cerr << "vantor-watchdog: " << error << "\n" << vantor::companionUsage();
        return 2;
    }
    return vantor::runCompanion(options);
}
