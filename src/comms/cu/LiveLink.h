#pragma once

#include <string_view>

#include "base/Time.h"
#include "comms/PortSession.h"
#include "model/LiveCollector.h"
#include "model/Logger.h"

namespace vantor {

struct CommContext;
struct DocumentEnvironment;

// The collection unit's side of live PC recording: the unit on the CU port is put
// into live reporting, the packets it forwards are decoded and reach the collected
// recordings, the port is kept open (and reopened) while recording goes on, and the
// unit is told again every minute to keep reporting. The live collection window
// drives it from its two timers; everything here runs in the time it is given.
//
//   LiveLink live(context);
//   live.collector().Add(doc);
//   if (live.StartLive()) ...      then OnLiveTimer every 1300 ms, OnPollTimer every 1500 ms
class LiveLink {
public:
    // The context (port table, settings, user, window) must outlive the link.
    explicit LiveLink(CommContext& context);
    ~LiveLink();
    LiveLink(const LiveLink&) = delete;
    LiveLink& operator=(const LiveLink&) = delete;

    LiveCollector& collector() { return collector_; }
    const LiveCollector& collector() const { return collector_; }

    // The unit of the first collected recording is found on its port and switched to
    // live reporting. False (after telling the user "No Documents!") when nothing is
    // collected, or when the unit cannot be found.
    bool StartLive();
    // The user stopped live collection: the port is let go (a port kept for incoming
    // calls and live data stays open).
    void StopLive();

    // The 1300 ms timer: the port is reopened while a CU port is set (and closed when
    // none is and the program asked to release it), then the collector's timer runs
    // (the reporting renewed at second 30, the records that are due appended).
    // Returns the records appended.
    int OnLiveTimer(Time now, const DocumentEnvironment& env);
    // The 1500 ms timer: every packet waiting on the port goes to OnLivePacket.
    // Returns the channels updated.
    int OnPollTimer(const DocumentEnvironment& env);
    // A transmitter message forwarded by the unit, decoded into its channels; a
    // message that fails its checks changes nothing. Returns the channels updated.
    int OnLivePacket(std::string_view packet, const DocumentEnvironment& env);

    // The program wants the port for something else: with no CU port set, the timer
    // closes it instead of reopening it.
    void RequestRelease(bool asked) { releaseAsked_ = asked; }

    PortSession& session() { return session_; }
    // The unit the link talks to, copied from the first recording at the start.
    const Logger& unit() const { return unit_; }

private:
    void renewReporting();
    void closePort();

    CommContext& context_;
    Logger unit_;
    PortSession session_;
    LiveCollector collector_;
    bool releaseAsked_ = false;
};

}  // namespace vantor
