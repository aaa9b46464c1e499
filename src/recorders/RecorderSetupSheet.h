#pragma once

#include <optional>
#include <string_view>

#include "base/Time.h"

namespace vantor {

class Logger;

// What the recorder set-up sheet leaves for the set-up to send besides the unit.
struct RecorderSetupChoice {
    Time recordingStart = 0;          // when the recorder is to start recording
    bool calibrationPending = false;  // a calibration was confirmed: it is sent too
};

// The recorder set-up sheet as a recorder set-up sees it: it shows the unit as read
// from the recorder (type, version, model, the first three channels), lets it be
// edited in place, runs its Finish checks and the write-back, and asks whether to save
// the set-up for later. Nothing when the set-up was abandoned.
class RecorderSetupSheet {
public:
    virtual ~RecorderSetupSheet() = default;
    virtual std::optional<RecorderSetupChoice> Edit(std::string_view title, Logger& unit) = 0;
};

}  // namespace vantor
