#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace vantor {

// What vantor-watchdog was asked to do.
struct CompanionOptions {
    std::string socketPath;  // empty: the usual place (WatchdogProtocol.h)
    // The silence after which the program counts as hung; also its time from start to
    // its first heartbeat.
    std::chrono::milliseconds timeout{60000};
    // The wait before a program that ended is started again, so that one failing at
    // start-up does not spin.
    std::chrono::milliseconds restartPause{1000};
    // How long a hung program is given to end on SIGTERM before SIGKILL.
    std::chrono::milliseconds killGrace{5000};
    std::string program;
    std::vector<std::string> arguments;
};

// Reads the arguments after the companion's name: [--timeout SECONDS]
// [--restart-pause MS] [--socket PATH] PROGRAM [ARGUMENT...]. False, with the
// reason in `error`, when they do not make a run.
bool parseCompanionOptions(const std::vector<std::string>& args, CompanionOptions& options,
                           std::string& error);
const char* companionUsage();

// Starts the program with "-w" in front of its arguments and keeps it running: it is
// started again when it sends no heartbeat within the timeout (it is ended first) or
// when it ends without the stop notice. After the stop notice, the program's end ends
// the companion too. SIGTERM or SIGINT end the program and the companion. Returns the
// companion's exit code.
int runCompanion(const CompanionOptions& options);

}  // namespace vantor
