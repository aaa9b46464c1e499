// `vantor-emu xb`: an XB cable recorder.

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "EmuHost.h"
#include "XbEmuOptions.h"

namespace vantor {

int runXbEmulator(const std::vector<std::string>& args) {
    XbEmuOptions options;
    // The demonstration's recording ends now on the wall clock.
    options.recorder.moveClockTo(localWallClock());
    std::string error;
    if (!parseXbEmuOptions(args, options, error)) {
        std::cerr << "vantor-emu: " << error << "\n" << xbEmuUsage();
        return 2;
    }
    // However many records were asked for, the last one was taken just now.
    XbConfig& c = options.recorder;
    const Time setupBeforeStart = c.startTime - c.setupTime;
    c.startTime = c.clock - static_cast<Time>(std::max(c.records - 1, 0)) * c.interval;
    c.setupTime = c.startTime - setupBeforeStart;
    XbRecorderDevice recorder(options.recorder, options.faults);
    std::ostringstream banner;
    banner << "XB recorder version " << options.recorder.version << ", serial "
           << options.recorder.serial << ", " << recorder.baud() << " baud, "
           << options.recorder.records << " records every " << options.recorder.interval << " s"
           << (options.recorder.overwrite() ? ", overwrite mode" : "");
    return serveOnPty(recorder, banner.str());
}

}  // namespace vantor
