// `vantor-emu xc`: an XC recorder.

#include <iostream>
#include <sstream>

#include "EmuHost.h"
#include "XcEmuOptions.h"

namespace vantor {

// The recording is ended on the wall clock only after parsing, so the readings that --records and
// the model's capacity leave are the ones placed to end now.
int runXcEmulator(const std::vector<std::string>& args) {
    XcEmuOptions options;
    std::string error;
    if (!parseXcEmuOptions(args, options, error)) {
        std::cerr << "vantor-emu: " << error << "\n" << xcEmuUsage();
        return 2;
    }
    XcConfig& c = options.recorder;
    // The recording ends now on the wall clock.
    c.endRecordingAt(localWallClock());
    // The device is built from `c` after its recording has been moved, so it serves the adjusted
    // times.
    XcRecorderDevice recorder(c, options.faults);
    std::ostringstream banner;
    banner << "XC model " << c.model << ", serial " << c.serial << ", " << c.baud << " baud, "
           << c.readings.size() << " records every " << c.interval << " s"
           << (c.overwrite ? ", overwrite when full" : "");
    return serveOnPty(recorder, banner.str());
}

}  // namespace vantor
