// The transmitter list "vt.sen" loaded as at start-up.

#include <cstdint>

#include "FuzzFiles.h"
#include "archive/ArchiveError.h"
#include "sensors/SensorGroup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantor;
    fuzz::writeScratchFile(SensorGroup::kFileName, data, size);
    SensorGroup transmitters;
    try {
        transmitters.Load(fuzz::scratchFolder());
    } catch (const ArchiveError&) {
        // A damaged list is reported by the caller.
    }
    for (std::size_t i = 0; i < transmitters.size(); ++i) {
        const Sensor& s = transmitters.at(i);
        (void)s.SerialText();
        (void)s.TypeName();
        (void)s.HighLimitText();
    }
    return 0;
}
