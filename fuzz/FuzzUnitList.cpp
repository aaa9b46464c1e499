// The collection-unit list "vt.cdu" loaded as at start-up.

#include <cstdint>

#include "FuzzFiles.h"
#include "archive/ArchiveError.h"
#include "model/LoggerGroup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantor;
    const std::string path = fuzz::writeScratchFile(LoggerGroup::kFileName, data, size);
    LoggerGroup units(fuzz::scratchFolder());
    try {
        units.Load(path);
    } catch (const ArchiveError&) {
        // A damaged list is reported by the caller.
    }
    (void)units.AnyNonCable();
    for (std::size_t i = 0; i < units.size(); ++i) (void)units.at(i).SerialText();
    return 0;
}
