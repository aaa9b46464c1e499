#pragma once

#include <functional>

#include "comms/CommResult.h"

namespace vantor {

class PortSession;
class Sensor;
class SensorGroup;

struct SearchOutcome {
    CommResult result = CommResult::Failed;  // Ok when the unit reported for the whole time
    int found = 0;                           // transmitters announced
};

// The start of a search on the session's port: the unit is marked as searched
// (`live` 4), a unit on a cable or by radio is looked for afresh, and the unit found is
// told to report. Ok with the port open and the unit reporting; otherwise the port is
// closed again.
CommResult StartTransmitterSearch(PortSession& session);

// The end of a search, whatever ended it (a cancel too): the unit stops reporting and
// the port is closed. The unit's `live` is left to the caller.
void StopTransmitterSearch(PortSession& session);

// A search for radio transmitters through the collection unit on the session's port,
// from start to end (the command line's search; a window drives TransmitterSearch
// from its own poll timer):
// the unit is found and told to report, the packets it forwards are polled every
// 1500 ms of the link's clock for `seconds`, and each goes through the transmitter
// search into `list`; `announce` is told each transmitter once, when it is first
// heard. Reporting is switched off and the port closed at the end, also after a
// cancel.
SearchOutcome RunTransmitterSearch(PortSession& session, SensorGroup& list, int seconds,
                                   const std::function<void(const Sensor&)>& announce);

}  // namespace vantor
