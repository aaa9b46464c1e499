#include "comms/cu/CuTransmitterSearch.h"

#include <algorithm>

#include "comms/PortSession.h"
#include "comms/cu/CuDiscovery.h"
#include "comms/cu/CuReporting.h"
#include "model/Logger.h"
#include "sensors/TransmitterSearch.h"

namespace vantor {

namespace {

constexpr int kSearching = 4;  // the unit's `live` while its transmitters are searched for

}  // namespace

SearchOutcome RunTransmitterSearch(PortSession& session, SensorGroup& list, int seconds,
                                   const std::function<void(const Sensor&)>& announce) {
    PortSession& s = session;
    Logger& unit = s.unit();
    SearchOutcome outcome;
    unit.live = kSearching;
    // A cable or radio unit is looked for afresh.
    if (unit.connection == ConnectionKind::Cable || unit.connection == ConnectionKind::Radio)
        unit.connection = ConnectionKind::Unknown;
    outcome.result = CuDiscovery(s).FindCU();
    if (outcome.result != CommResult::Ok) {
        s.ClosePort(false);
        return outcome;
    }

    TransmitterSearch search(list, UnitType::CollectionUnit);
    SetReporting(s, true);
    const auto poll = [&] {
        for (const std::string& packet : PollPackets(s)) {
            for (const TransmitterSearch::Result& r : search.OnPacket(packet)) {
                if (r.announced && announce) announce(*r.entry);
            }
        }
    };
    Link* link = s.link();
    if (link == nullptr) {
        outcome.result = CommResult::Failed;
        return outcome;
    }
    const Micros deadline = link->now() + Millis(static_cast<long long>(seconds) * 1000);
    while (!s.cancelled() && s.msUntil(deadline) > 0) {
        s.Delay(std::min(kPacketPollMs, s.msUntil(deadline)));
        poll();
    }
    outcome.found = search.foundCount();
    outcome.result = s.cancelled() ? s.cancelCode() : CommResult::Ok;
    // The unit stops reporting whatever ended the search.
    if (s.link() != nullptr) {
        const CommResult cancel = s.cancelCode();
        s.setCancelCode(CommResult::Ok);
        SetReporting(s, false);
        s.setCancelCode(cancel);
    }
    s.ClosePort(false);
    unit.live = 0;
    return outcome;
}

}  // namespace vantor
