/*
 * ReadXB and SetUpXB both run their conversation through OnXbPort. It builds a CommContext on the
 * request's port table, or on one it opens itself from request.opener, and opens a session for
 * doc.unit. It then runs the lambda and closes the port before telling the view the session has
 * ended. The lambdas turn XbRecorder's results into CommResult values.
 */
#include "recorders/xb/XbOperations.h"

#include <filesystem>
#include <optional>

#include "comms/CommContext.h"
#include "comms/PortSession.h"
#include "comms/PortTable.h"
#include "model/Logdata.h"
#include "recorders/DemonstrationSetup.h"
#include "recorders/xb/XbRecorder.h"

namespace vantor {

namespace {

// Runs `talk` on a session on the XB port of the request, then closes the port and
// tells the window the conversation has ended.
template <typename Talk>
auto OnXbPort(const RecorderRequest& request, Logdata& doc, Talk talk) {
    std::optional<PortTable> ownPorts;
    // The optional keeps a table of its own alive until the function returns; the table is built
    // only when the request brings none.
    PortTable& ports = request.ports != nullptr ? *request.ports : ownPorts.emplace(request.opener);
    CommSettings settings = request.settings;
    CommContext context(ports, settings, request.user, request.view);
    context.demonstrationMode = request.demonstrationMode;
    decltype(talk(std::declval<PortSession&>())) result{};
    {
        PortSession session(context, doc.unit);
        // OpenLink's result is not looked at here; each lambda checks portOk() and the link
        // itself.
        session.OpenLink();
        result = talk(session);
        session.ClosePort(true);
    }
    request.view.sessionEnded();
    return result;
}

}  // namespace

RecorderReadResult ReadXB(const RecorderRequest& request, Logdata& doc) {
    RecorderReadResult read;
    read.outcome.started = PrepareUnitRead(doc, UnitType::XB);
    int r = 0;
    bool cancelled = false;
    // r is 1 when read, -2 when cancelled, -3 when there is no answer, and anything else is a
    // failure. For example, 0 from an empty recorder gives Failed and an outcome of 0.
    read.result = OnXbPort(request, doc, [&](PortSession& session) {
        if (!session.portOk() || session.link() == nullptr) return CommResult::PortUnavailable;
        XbRecorder recorder(session, doc);
        r = recorder.ReadXbRecorder(true);
        cancelled = r == -2 || session.cancelled();
        if (r == 1) return CommResult::Ok;
        if (cancelled) return session.cancelCode();
        return r == -3 ? CommResult::NoResponse : CommResult::Failed;
    });
    read.outcome.result = r == 1 ? 1 : cancelled ? ReadOutcome::kCancelled : 0;
    return read;
}

CommResult SetUpXB(const RecorderRequest& request, Logdata& doc, RecorderSetupSheet& sheet) {
    doc.unit.unitType = UnitType::XB;
    std::optional<Logger> fromFile;
    if (request.demonstrationMode) {
        // The file is named after the unit as the caller has it (a recorder not yet
        // read: "00-00-00").
        Logger asGiven;
        asGiven.CopyFrom(doc.unit);
        const std::string path =
            (std::filesystem::path(request.appDirectory) / ("demosetup." + asGiven.SerialText()))
                .string();
        // A set-up file that will not load ends the call here, before any port is opened or the
        // view is told of a session.
        if (!LoadDemonstrationSetup(path, fromFile.emplace(), request.user))
            return CommResult::Failed;
    }
    return OnXbPort(request, doc, [&](PortSession& session) {
        if (!session.portOk() || session.link() == nullptr) return CommResult::PortUnavailable;
        XbRecorder recorder(session, doc);
        return recorder.SetUpXbRecorder(sheet, fromFile ? &*fromFile : nullptr);
    });
}

}  // namespace vantor
