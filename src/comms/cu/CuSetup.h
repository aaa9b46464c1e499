#pragma once

#include "base/Time.h"
#include "comms/CommResult.h"
#include "comms/cu/CuProtocol.h"
#include "comms/cu/CuSetupImage.h"

namespace vantor {

class Clock;
class PortSession;
class SensorGroup;

// Sending a new set-up to a collection unit: the write command with its attempts,
// the unit's readiness, and the 1024-byte image built at the moment of sending from
// the session's unit and the station's transmitter list, uploaded in eight blocks.
// A unit that stops answering in the middle keeps nothing of the half-sent image:
// it takes a set-up only when the last block has arrived, and every new attempt
// starts with a new write command.
class CuSetup {
public:
    CuSetup(PortSession& session, SensorGroup& transmitters, const Clock& clock);

    // The whole upload (modes below 1): Ok, ConnectionAbandoned when the user keeps
    // the unit's data, NoGood when the texts do not fit (told, nothing sent), or why
    // the last attempt failed (told in interactive use). The port is closed after.
    // `mode` 0 tells "Setup OK"; a negative mode (automatic reading) does not.
    CommResult SendSetup(int mode);

    // After the unit has accepted the write command and "S": readiness, start, and
    // the blocks until the unit ends the upload.
    CommResult SendSetupBlocks();

    const CuSetupImage& image() const { return image_; }

private:
    // Fills the texts and zone bytes; tells the excess when they do not fit.
    bool putTexts();
    CommResult attempt();

    PortSession& session_;
    SensorGroup& transmitters_;
    const Clock& clock_;
    CuProtocol protocol_;
    CuSetupImage image_;
};

}  // namespace vantor
