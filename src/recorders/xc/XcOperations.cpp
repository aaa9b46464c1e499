/*
 * Runs a read or a set-up of an XC recorder. Each one builds an XcConversation for its port table
 * and settings, opens a PortSession on the document's unit, drives an XcRecorder and closes the
 * port. The braces end the session and recorder before the view is told that the session ended.
 * SetUpXC takes the unit from the recorder, or in demonstration mode from the demo file, then
 * edits it with the sheet and sends the choice.
 */
#include "recorders/xc/XcOperations.h"

#include <filesystem>
#include <optional>

#include "base/FileMessages.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "comms/PortSession.h"
#include "comms/PortTable.h"
#include "model/Logdata.h"
#include "recorders/DemonstrationSetup.h"
#include "recorders/RecorderSetupSheet.h"
#include "recorders/xc/XcRecorder.h"

namespace vantor {

namespace {

constexpr const char* kDemonstrationSetup = "demo.su1";

// The port slots, settings and context of one conversation.
struct XcConversation {
    // ownPorts is declared before ports, so when the request has no table it is emplaced before
    // the reference binds to it; settings comes before context for the same reason.
    explicit XcConversation(const RecorderRequest& request)
        : ports(request.ports != nullptr ? *request.ports : ownPorts.emplace(request.opener)),
          settings(request.settings),
          context(ports, settings, request.user, request.view) {
        context.demonstrationMode = request.demonstrationMode;
    }

    std::optional<PortTable> ownPorts;
    PortTable& ports;
    CommSettings settings;
    CommContext context;
};

// A positive acknowledgement is Ok, -2 is Cancelled and -1 is NoResponse; 0 or anything below -2
// is BadResponse.
CommResult setupResult(int acknowledgement) {
    if (acknowledgement > 0) return CommResult::Ok;
    if (acknowledgement == -2) return CommResult::Cancelled;
    if (acknowledgement == -1) return CommResult::NoResponse;
    return CommResult::BadResponse;
}

}  // namespace

std::string XcDemonstrationSetupPath(const std::string& appDirectory) {
    return (std::filesystem::path(appDirectory) / kDemonstrationSetup).string();
}

RecorderReadResult ReadXC(const RecorderRequest& request, Logdata& doc) {
    RecorderReadResult read;
    read.outcome.started = PrepareUnitRead(doc, UnitType::XC);

    XcConversation conversation(request);
    int result = 0;
    {
        PortSession session(conversation.context, doc.unit);
        XcRecorder recorder(session, doc);
        result = recorder.ReadXcRecorder(true);
        // 1 means the read succeeded; any code other than 1 or -2 takes the recorder's own
        // failure.
        read.result = result == 1    ? CommResult::Ok
                      : result == -2 ? CommResult::Cancelled
                                     : recorder.failure();
        session.ClosePort(true);
    }
    request.view.sessionEnded();
    read.outcome.result = result == -2 ? ReadOutcome::kCancelled : result;
    return read;
}

CommResult SetUpXC(const RecorderRequest& request, Logdata& doc, RecorderSetupSheet& sheet) {
    doc.unit.unitType = UnitType::XC;
    XcConversation conversation(request);
    CommResult result = CommResult::Failed;
    {
        PortSession session(conversation.context, doc.unit);
        XcRecorder recorder(session, doc);
        bool haveUnit = false;
        // Demonstration mode reads no recorder. The unit type is set again after the load fills
        // doc.unit.
        if (request.demonstrationMode) {
            haveUnit = LoadDemonstrationSetup(XcDemonstrationSetupPath(request.appDirectory),
                                              doc.unit, request.user);
            doc.unit.unitType = UnitType::XC;
        } else {
            const int read = recorder.ReadXcRecorder(false);
            haveUnit = read == 1;
            // A failed read returns this result; after a successful read it is overwritten below.
            result = read == -2 ? CommResult::Cancelled : recorder.failure();
        }
        if (haveUnit) {
            const std::string title = loadString(str::SetupXcTitle) + doc.unit.SerialText();
            const std::optional<RecorderSetupChoice> choice = sheet.Edit(title, doc.unit);
            if (!choice) {
                result = CommResult::Cancelled;
            } else if (session.link() == nullptr &&
                       (result = session.OpenLink()) != CommResult::Ok) {
                // told by the port
            } else {
                result = setupResult(recorder.SetUpXcRecorder(*choice));
            }
        }
        session.ClosePort(true);
    }
    request.view.sessionEnded();
    return result;
}

}  // namespace vantor
