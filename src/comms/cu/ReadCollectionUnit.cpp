/*
 * Runs one read of a collection unit from a request: it builds a CommContext over the caller's
 * port slots or its own, lets a PortSession and CuDownload read the unit into `doc`, closes the
 * port, and turns how the conversation ended into a ReadOutcome. The unit list and the CU code are
 * stored only after a successful read.
 */
#include "comms/cu/ReadCollectionUnit.h"

#include <optional>

#include "base/Store.h"
#include "comms/PortSession.h"
#include "comms/PortTable.h"
#include "comms/cu/CuDownload.h"
#include "model/Logdata.h"
#include "model/LoggerGroup.h"
#include "shell/Settings.h"

namespace vantor {

CuReadResult ReadCollectionUnit(const CuReadRequest& request, Logdata& doc) {
    CuReadResult read;
    read.outcome.started = PrepareUnitRead(doc, UnitType::CollectionUnit);

    std::optional<PortTable> ownPorts;
    // `ownPorts` is filled only when the request brings no slots, and it lives until the function
    // returns, after the session is gone.
    PortTable& ports = request.ports != nullptr ? *request.ports : ownPorts.emplace(request.opener);
    CommSettings settings = request.settings;
    CommContext context(ports, settings, request.user, request.view);
    context.transmitters = request.transmitters;
    context.units = request.units;
    context.rememberedCuCode = request.rememberedCuCode;
    context.anyLiveDocument = request.anyLiveDocument;
    if (request.editConnection) {
        // The dialog edits this read's local copy of the settings, never `request.settings`; both
        // captured references outlive the context that holds the lambda.
        context.editConnection = [&request, &settings](Logger& unit) {
            return request.editConnection(unit, settings);
        };
    }

    bool cancelled = false;
    {
        PortSession session(context, doc.unit);
        CuDownload download(session, doc);
        read.result = download.ReadCU(true, request.unitCode);
        // Cancel in the window, or the connection dialog cancelled.
        cancelled = session.cancelled() || read.result == CommResult::Cancelled;
        session.ClosePort(true);
    }
    request.view.sessionEnded();
    read.cuCode = context.rememberedCuCode;

    if (read.result != CommResult::Ok) {
        // A cancelled read (told "Connection abandoned" when cancelled in the window)
        // is not called an invalid one.
        read.outcome.result = cancelled ? ReadOutcome::kCancelled : 0;
        return read;
    }
    read.outcome.result = 1;
    if (request.units != nullptr && request.saveUnits) request.units->Save(request.user);
    request.store.writeInt(kOptionsSection, "Serial Number", read.cuCode);
    return read;
}

}  // namespace vantor
