// Live PC recording on a collection unit by cable, unit 0x1234:
//   PC  33 .. 33  preamble 50 50                 the unit is found (CuDiscovery)
//   CU  F0 F0 AA AA 52 52 12 34
//   PC  preamble preamble 66 66 43 43 12 34 34 00 00 66 66 43 43 12 34 34
//   CU  71 71 <32 bytes> ...                     one packet per transmitter message
//   PC  (at second 30 of every minute the reporting command again)

#include "comms/cu/LiveLink.h"

#include <string>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "comms/CommContext.h"
#include "comms/Preamble.h"
#include "comms/cu/CuDiscovery.h"
#include "comms/cu/CuReporting.h"
#include "model/Logdata.h"
#include "sensors/Sensor.h"

namespace vantor {

LiveLink::LiveLink(CommContext& context)
    : context_(context),
      session_(context, unit_),
      collector_(LiveCollector::Link{[this] { renewReporting(); }, [this] { closePort(); }}) {}

LiveLink::~LiveLink() {
    session_.ClosePort(true);
}

bool LiveLink::StartLive() {
    if (collector_.documents().empty()) {
        context_.user.message(loadString(str::NoLiveDocuments));
        return false;
    }
    unit_.CopyFrom(collector_.documents().front()->unit);
    session_.setCancelCode(CommResult::Ok);
    if (CuDiscovery(session_).FindCU() != CommResult::Ok) return false;

    SetReporting(session_, true);
    if (context_.keepAliveTimers) context_.keepAliveTimers(true);
    SendPreamble(session_);
    SyncWithUnit(session_, 0);
    return true;
}

void LiveLink::StopLive() {
    collector_.StopLive();
}

void LiveLink::closePort() {
    session_.setCancelCode(CommResult::Cancelled);
    session_.ClosePort(false);
}

void LiveLink::renewReporting() {
    if (session_.link() != nullptr) SetReporting(session_, true);
}

int LiveLink::OnLiveTimer(Time now, const DocumentEnvironment& env) {
    if (collector_.stopped()) return 0;
    const bool cuPortSet = context_.settings.cuPort > 0;
    if (!cuPortSet && releaseAsked_)
        session_.ClosePort(true);
    else if (cuPortSet && !releaseAsked_)
        session_.OpenLink(true, false);
    return collector_.OnLiveTimer(now, env);
}

int LiveLink::OnPollTimer(const DocumentEnvironment& env) {
    if (session_.link() == nullptr) return 0;
    int updated = 0;
    for (const std::string& packet : PollPackets(session_)) updated += OnLivePacket(packet, env);
    return updated;
}

int LiveLink::OnLivePacket(std::string_view packet, const DocumentEnvironment& env) {
    const Sensor reading = Sensor::Decode(packet);
    // A message that failed a check decodes to no transmitter.
    if (reading.serialNumber == 0) return 0;
    return collector_.OnLiveReading(reading, env);
}

}  // namespace vantor
