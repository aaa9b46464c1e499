#include "EmuHost.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <iostream>

#include "platform/PtyDeviceHost.h"

namespace vantor {

namespace {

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

Time localWallClock() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&t, &local);
    return static_cast<Time>(t) + local.tm_gmtoff;
}

int serveOnPty(Device& device, const std::string& banner, bool hangUpWhenClosed) {
    ::signal(SIGPIPE, SIG_IGN);
    PtyDeviceHost host(device);
    if (hangUpWhenClosed) host.hangUpWhenClosed();
    std::string error;
    if (!host.open(error)) {
        std::cerr << "vantor-emu: " << error << "\n";
        return 1;
    }
    std::cout << host.slavePath() << std::endl;
    std::cerr << "vantor-emu: " << banner << "\n";
    host.run(watchedInput());
    return 0;
}

}  // namespace vantor
