#pragma once

#include "comms/CommResult.h"

namespace vantor {

class PortSession;

// Finding a collection unit on the session's port: the handshake by which a unit
// reveals its CU code, stepping between 9600 and 19200 baud, and recognising a radio
// receiver by its continuous output. The code found is the unit's serial number and
// is remembered for the next conversation.
class CuDiscovery {
public:
    explicit CuDiscovery(PortSession& session) : session_(session) {}

    // Ok with the port open (and the code known, for a unit that answers);
    // UnitNotFound, PortUnavailable, LineSettingsRefused or the cancel code.
    CommResult FindCU();
    // The entry of the collection-unit commands: the unit is searched for on a cable
    // first when no listed unit is reached otherwise, else its connection is asked
    // for (Cancelled when the dialog is cancelled).
    CommResult ChooseAndFindCU(int mode);

private:
    PortSession& session_;
};

}  // namespace vantor
