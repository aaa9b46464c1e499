// A program for the watchdog companion to keep: it notes each start in a log file
// (with its first argument, which the companion sets), talks to the companion through
// WatchdogLink, and on its first start misbehaves as asked:
//   watched-program -w LOG hang|die|stop
// hang: three heartbeats, then silence; die: three heartbeats, then exit code 3;
// stop: the stop notice at once. On every later start it sends the stop notice.

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "base/User.h"
#include "platform/WatchdogLink.h"

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const std::string log = argv[2];
    const std::string mode = argv[3];
    std::ofstream(log, std::ios::app) << "start " << argv[1] << "\n";
    int starts = 0;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) ++starts;

    vantor::SilentUser user;
    vantor::WatchdogLink link(user);
    link.StartUp(true, 0);
    int beats = 0;
    for (int tries = 0; beats < 3 && tries < 400; ++tries) {
        link.WatchdogHeartbeat(false, 1);
        if (link.watchdogWindow() != 0) ++beats;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (beats < 3) return 4;  // the companion never told who it is
    if (starts == 1 && mode == "hang") {
        for (;;) pause();
    }
    if (starts == 1 && mode == "die") return 3;
    link.DisableWatchdog();
    return 0;
}
