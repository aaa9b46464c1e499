#pragma once

#include <string>

#include "comms/CommResult.h"
#include "comms/CommSettings.h"
#include "model/DocumentLifecycle.h"

namespace vantor {

class Clock;
class PortOpener;
class PortTable;
class SessionView;
class User;

// Who and what a conversation with a cable recorder (XB or XC) involves: the read
// from the "&Read XB" / "Rea&d XC" commands and the set-ups, from the window and from
// the command line alike.
struct RecorderRequest {
    // `commSettings`: CommSettingsOf(the program's settings), with any options on top.
    RecorderRequest(PortOpener& devices, const CommSettings& commSettings, User& person,
                    SessionView& window, const Clock& now)
        : opener(devices), settings(commSettings), user(person), view(window), clock(now) {}

    PortOpener& opener;  // the devices behind the COM numbers
    // The program's port slots, so that a port kept open elsewhere is shared; without
    // them the conversation has slots of its own on `opener`.
    PortTable* ports = nullptr;
    CommSettings settings;
    User& user;
    SessionView& view;
    const Clock& clock;
    // Demonstration mode: a set-up takes the unit from the demonstration set-up file
    // in `appDirectory` instead of reading the recorder.
    bool demonstrationMode = false;
    std::string appDirectory;
};

// How a read of a recorder ended: the outcome for FinishNewDocument, and the result of
// the conversation.
struct RecorderReadResult {
    ReadOutcome outcome;  // 1 read, 0 nothing read, or cancelled
    CommResult result = CommResult::Failed;
};

}  // namespace vantor
