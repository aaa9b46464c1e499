#pragma once

#include <optional>
#include <string_view>

#include "base/Time.h"
#include "comms/CommResult.h"
#include "comms/cu/CuProgram.h"

namespace vantor {

class Clock;
class Logdata;
class Logger;
class PortSession;
class SensorGroup;

// The set-up sheet as the set-up command sees it: it shows the unit and the
// transmitter list, lets them be edited in place and checks them. The chosen start
// time, or nothing when it was cancelled.
class CuSetupSheet {
public:
    virtual ~CuSetupSheet() = default;
    virtual std::optional<Time> Edit(std::string_view title, Logger& unit,
                                     SensorGroup& transmitters) = 0;
};

// "Set Up Collection Unit" on the session, which talks to `doc.unit` (prepared for a
// collection-unit read): the unit's settings are read, edited on the sheet and sent.
// `mode` 0 from the menu; below 0 from an automatic reading of unit `unitCode`;
// 1 after a program upgrade, which sends the program first (with `upgrade`) and then
// runs the whole set-up once more. In demonstration mode nothing is read from the
// unit: only its connection is asked for. Ok when the unit was set up; otherwise why
// not.
CommResult SetupCU(int mode, PortSession& session, Logdata& doc, SensorGroup& transmitters,
                   const Clock& clock, CuSetupSheet& sheet, const CuUpgradeChoices& upgrade = {},
                   int unitCode = 0);

// "&Upgrade": a new program for the unit, then the whole set-up it needs. Every
// question goes to the session's user; a command line answers them by its own rule
// and names the model with FixedCodeType.
CommResult UpgradeCU(PortSession& session, Logdata& doc, SensorGroup& transmitters,
                     const Clock& clock, CuSetupSheet& sheet, const CuUpgradeChoices& upgrade);

}  // namespace vantor
