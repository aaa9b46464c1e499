#include "comms/cu/SetupCollectionUnit.h"

#include <string>

#include "base/Clock.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "comms/PortSession.h"
#include "comms/Preamble.h"
#include "comms/cu/CuDiscovery.h"
#include "comms/cu/CuDownload.h"
#include "comms/cu/CuSetup.h"
#include "model/Logdata.h"

namespace vantor {

namespace {

constexpr int kUpgradeBaud = 19200;
constexpr int kPauseBeforeUpgradeMs = 5000;
constexpr int kPauseBeforeRetryMs = 8000;
constexpr int kLongestStartDelay = 0x7FFF;
constexpr int kStartDelayWhenTooLong = 2;

// The sheet until it is accepted; false when the user cancels and confirms it.
bool editOnSheet(PortSession& s, Logger& unit, SensorGroup& transmitters, const Clock& clock,
                 CuSetupSheet& sheet) {
    for (;;) {
        unit.setupTime = clock.now();
        const std::optional<Time> start =
            sheet.Edit(loadString(str::SetUpCollectionUnit), unit, transmitters);
        if (!start) {
            if (s.user().askYesNo(loadString(str::CancelSetup))) return false;
            continue;
        }
        unit.setupTime = *start;
        const Time delay = *start - clock.now();
        unit.startDelay =
            delay > kLongestStartDelay ? kStartDelayWhenTooLong : static_cast<int>(delay);
        s.context().rememberedCuCode = unit.serialNumber;
        return true;
    }
}

}  // namespace

CommResult SetupCU(int mode, PortSession& session, Logdata& doc, SensorGroup& transmitters,
                   const Clock& clock, CuSetupSheet& sheet, const CuUpgradeChoices& upgrade,
                   int unitCode) {
    PortSession& s = session;
    Logger& unit = doc.unit;
    CuDiscovery discovery(s);

    if (mode == 0) s.view().setTitle(loadString(str::GettingSettingsFromUnit));
    if (s.context().demonstrationMode) {
        // There is no unit to read: the sheet starts from the unit as it stands.
        if (s.context().editConnection && !s.context().editConnection(unit))
            return CommResult::Cancelled;
    } else if (mode < 1) {
        CuDownload download(s, doc);
        const CommResult read = download.ReadCU(false, mode < 0 ? unitCode : 0);
        if (read == CommResult::UpgradeRequested) {
            // The unit is woken again before it is given the new program.
            SendPreamble(s);
            s.CountdownWait(kPauseBeforeUpgradeMs);
            SendPreamble(s);
            mode = 1;
        } else if (read != CommResult::Ok) {
            s.ClosePort(false);
            return read;
        }
    } else {
        unit.baudRate = kUpgradeBaud;
        if (const CommResult found = discovery.ChooseAndFindCU(0); found != CommResult::Ok)
            return found;
    }

    CuSetup setup(s, transmitters, clock);
    for (;;) {
        if (mode != 1 && !editOnSheet(s, unit, transmitters, clock, sheet)) {
            s.ClosePort(false);
            return CommResult::Cancelled;
        }
        CommResult result = discovery.FindCU();
        if (result == CommResult::Ok) {
            if (mode >= 1)
                result = CuProgram(s, upgrade).SendUpgrade();
            else
                result = setup.SendSetup(mode);
        }
        if (result == CommResult::Ok) {
            s.ClosePort(false);
            // A new program starts without settings.
            if (mode == 1) return SetupCU(0, s, doc, transmitters, clock, sheet, upgrade, unitCode);
            return CommResult::Ok;
        }
        if (!s.user().askYesNo(loadString(str::NotSuccessfulContinue))) return result;
        // The failed send has closed the port, and a wait needs an open one: the unit
        // gets its rest once the port is open again.
        s.ClosePort(false);
        if (const CommResult opened = s.OpenLink(); opened != CommResult::Ok) return opened;
        s.CountdownWait(kPauseBeforeRetryMs);
    }
}

CommResult UpgradeCU(PortSession& session, Logdata& doc, SensorGroup& transmitters,
                     const Clock& clock, CuSetupSheet& sheet, const CuUpgradeChoices& upgrade) {
    return SetupCU(1, session, doc, transmitters, clock, sheet, upgrade);
}

}  // namespace vantor
