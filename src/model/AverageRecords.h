#pragma once

#include <array>
#include <functional>

namespace vantor {

class Logdata;

// The periods, in seconds, the "Average Readings" dialog offers.
inline constexpr std::array<int, 9> kAveragePeriods = {300,  600,   1200,  1800, 3600,
                                                       7200, 14400, 21600, 43200};

// Told the number of the record being read whenever an average is written.
using AverageProgress = std::function<void(int record)>;

// Replaces the recording's records by one record per `period` seconds, each channel's
// code the mean of its measurements (codes 11..64998) in the period, or 0 (no signal)
// when it had none. The interval becomes the period and the start the end of the
// first period. The period must be at least the recording's interval: a shorter one
// would write more records than it reads, over records not yet read. Returns false,
// leaving the recording as it was, for such a period or an interval below 1.
bool AverageRecords(Logdata& doc, int period, const AverageProgress& progress = {});

}  // namespace vantor
