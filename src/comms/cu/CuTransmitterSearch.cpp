/*
 * Drives one transmitter search through a collection unit in an order that must hold: the start
 * marks the unit as searched, finds it and turns its reporting on; the run waits on the link's
 * clock in slices of at most kPacketPollMs and hands every forwarded packet to a TransmitterSearch
 * over the caller's list; the stop turns reporting off and closes the port. The unit's `live`
 * field is the state shared with the rest of the program.
 */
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

CommResult StartTransmitterSearch(PortSession& session) {
    Logger& unit = session.unit();
    unit.live = kSearching;
    // A cable or radio unit is looked for afresh.
    if (unit.connection == ConnectionKind::Cable || unit.connection == ConnectionKind::Radio)
        unit.connection = ConnectionKind::Unknown;
    const CommResult found = CuDiscovery(session).FindCU();
    if (found != CommResult::Ok) {
        session.ClosePort(false);
        return found;
    }
    SetReporting(session, true);
    return CommResult::Ok;
}

void StopTransmitterSearch(PortSession& session) {
    // The unit stops reporting whatever ended the search.
    if (session.link() != nullptr) {
        // The cancel code is set aside while the reporting-off command goes out and is then put
        // back, so the session still carries the cancel afterwards.
        const CommResult cancel = session.cancelCode();
        session.setCancelCode(CommResult::Ok);
        SetReporting(session, false);
        session.setCancelCode(cancel);
    }
    session.ClosePort(false);
}

SearchOutcome RunTransmitterSearch(PortSession& session, SensorGroup& list, int seconds,
                                   const std::function<void(const Sensor&)>& announce) {
    PortSession& s = session;
    SearchOutcome outcome;
    outcome.result = StartTransmitterSearch(s);
    if (outcome.result != CommResult::Ok) return outcome;

    TransmitterSearch search(list, UnitType::CollectionUnit);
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
    // For example, `seconds` 60 puts the deadline 60000 ms after the link's clock; the product is
    // taken in long long so large counts cannot overflow an int.
    const Micros deadline = link->now() + Millis(static_cast<long long>(seconds) * 1000);
    while (!s.cancelled() && s.msUntil(deadline) > 0) {
        // With 700 ms left, the last wait is 700 ms rather than a full poll interval, and one last
        // poll follows it.
        s.Delay(std::min(kPacketPollMs, s.msUntil(deadline)));
        poll();
    }
    outcome.found = search.foundCount();
    outcome.result = s.cancelled() ? s.cancelCode() : CommResult::Ok;
    StopTransmitterSearch(s);
    s.unit().live = 0;
    return outcome;
}

}  // namespace vantor
