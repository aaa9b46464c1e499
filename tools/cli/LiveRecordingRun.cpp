/*
 * Runs a timed live recording. StartLiveRecording is given hooks that find the unit and switch its
 * reporting on. The document is saved once before collection starts, then a loop polls forwarded
 * packets into a LiveCollector until the deadline passes or the session is cancelled. Every exit
 * path switches reporting off and closes the port; on the early failure paths the returned outcome
 * keeps started false.
 */
#include "LiveRecordingRun.h"

#include <algorithm>
#include <filesystem>

#include "comms/PortSession.h"
#include "comms/Preamble.h"
#include "comms/cu/CuDiscovery.h"
#include "comms/cu/CuReporting.h"
#include "model/DocumentEnvironment.h"
#include "model/DocumentFile.h"
#include "model/LiveCollector.h"
#include "model/LiveRecording.h"
#include "model/Logdata.h"

namespace vantor::cli {

namespace {

// The unit is told to stop reporting, whatever ended the recording (a cancel too).
void stopReporting(PortSession& s) {
    if (s.link() == nullptr) return;
    // The cancel code is cleared so that the switch-off conversation still runs after a cancel,
    // then restored so the caller still sees the cancel.
    const CommResult cancel = s.cancelCode();
    s.setCancelCode(CommResult::Ok);
    SetReporting(s, false);
    s.setCancelCode(cancel);
}

std::string savePath(const Logdata& doc, const DocumentEnvironment& env) {
    return (std::filesystem::path(env.dataDirectory) / doc.title).string();
}

}  // namespace

LiveOutcome RunLiveRecording(PortSession& session, Logdata& doc, int seconds,
                             const std::function<std::optional<Time>(Logdata&)>& chooseStart,
                             const DocumentEnvironment& env) {
    PortSession& s = session;
    LiveOutcome outcome;
    LiveStartHooks hooks;
    hooks.chooseStart = chooseStart;
    // The live collection window: the unit found and reporting.
    hooks.openLiveWindow = [&s](Logdata&) {
        if (CuDiscovery(s).FindCU() != CommResult::Ok) return false;
        SetReporting(s, true);
        SendPreamble(s);
        SyncWithUnit(s, 0);
        return s.link() != nullptr && !s.cancelled();
    };
    if (!StartLiveRecording(doc, hooks, env)) {
        stopReporting(s);
        s.ClosePort(false);
        return outcome;
    }
    if (!saveDocumentFile(doc, savePath(doc, env))) {
        stopReporting(s);
        s.ClosePort(false);
        // The document is no longer marked live once the first save fails, as at the normal end.
        doc.unit.live = 0;
        return outcome;
    }
    outcome.started = true;

    LiveCollector collector({[&s] { SetReporting(s, true); }, [&s] { s.ClosePort(false); }});
    collector.Add(doc);
    Link* link = s.link();
    // The deadline is on the link's clock, or counted from zero with no link; seconds = 60 gives
    // now + 60000 ms. The cast to long long keeps seconds * 1000 from overflowing int.
    const Micros deadline = (link != nullptr ? link->now() : Micros(0)) +
                            Millis(static_cast<long long>(seconds) * 1000);
    while (!s.cancelled() && s.msUntil(deadline) > 0) {
        // Each wait is at most kPacketPollMs and never runs past the deadline.
        s.Delay(std::min(kPacketPollMs, s.msUntil(deadline)));
        for (const std::string& packet : PollPackets(s))
            collector.OnLiveReading(Sensor::Decode(packet), env);
        // The collector is driven by the document's clock, not the link's; its appended record
        // counts add up here.
        outcome.records += collector.OnLiveTimer(doc.clock().now(), env);
    }

    // Reporting is switched off while the port is still open, before the collector stops and the
    // port closes.
    stopReporting(s);
    collector.StopLive();
    s.ClosePort(false);
    doc.unit.live = 0;
    outcome.saved = saveDocumentFile(doc, savePath(doc, env));
    return outcome;
}

}  // namespace vantor::cli
