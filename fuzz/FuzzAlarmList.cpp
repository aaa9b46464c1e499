// The station alarm list "vt.ala" loaded as the alarm window and start-up do.

#include <cstdint>

#include "FuzzFiles.h"
#include "model/AlarmList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantor;
    fuzz::writeScratchFile(AppAlarmList::kFileName, data, size);
    AppAlarmList alarms;
    alarms.LoadFromFile(fuzz::scratchFolder());
    for (std::size_t i = 0; i < alarms.size(); ++i) (void)alarms.at(i).FormatEvent(1'700'000'000);
    return 0;
}
