// Finding a collection unit on a port.
//
// The identify exchange on a cable at 9600 baud:
//   PC  33 33 .. 33 (50)                         wakes the unit's serial input
//   PC  FF FF 00 00 E0 E0 E0 E0 E0 E0 AA AA 50 50
//   CU  F0 F0 AA AA 52 52 12 34                  "R" "R", CU code 0x1234
// A radio receiver answers nothing but streams what it hears, so a port on which
// bytes keep coming without an answer has a receiver on it.

#include "comms/cu/CuDiscovery.h"

#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "comms/PortSession.h"
#include "comms/Preamble.h"
#include "model/Logger.h"
#include "model/LoggerGroup.h"

namespace vantor {

namespace {

constexpr std::uint8_t kIdentify = 0x50;  // "P"
constexpr std::uint8_t kAnswer = 0x52;    // "R"
constexpr std::uint8_t kWakeByte = 0x33;
constexpr int kWakeBytes = 50;
constexpr int kIdentifyAttempts = 4;
constexpr int kStreamReads = 25;
constexpr int kStreamThreshold = 20;

}  // namespace

CommResult CuDiscovery::FindCU() {
    PortSession& s = session_;
    CommSettings& settings = s.settings();
    Logger& unit = s.unit();
    if (settings.networkOption) unit.connection = ConnectionKind::Network;
    if (unit.connection == ConnectionKind::Radio && unit.baudRate == 19200)
        unit.connection = ConnectionKind::Cable;

    // Radio and network paths carry no handshake; a modem unit already known needs
    // none either.
    if (unit.connection == ConnectionKind::Radio || unit.connection == ConnectionKind::Network) {
        unit.baudRate = unit.connection == ConnectionKind::Radio ? 9600 : 19200;
        return s.OpenLink();
    }
    if (unit.connection == ConnectionKind::Modem && unit.serialNumber != 0) return s.OpenLink();

    CommResult opened = CommResult::Ok;
    while ((opened = s.OpenLink()) == CommResult::Ok) {
        for (int i = 0; i < kWakeBytes; ++i) s.PutByte(kWakeByte, 1);
        s.Flush();

        for (int attempt = 0; attempt < kIdentifyAttempts; ++attempt) {
            if (s.cancelled()) return s.cancelCode();
            s.Flush();
            SendPreamble(s);
            s.PutByte(kIdentify);
            s.PutByte(kIdentify);
            if (SyncWithUnit(s, 1) == CommResult::Ok) {
                s.WaitByte(100, 0);  // the first "R"
                const ByteResult second = s.WaitByte(25, 0);
                if (!s.cancelled() && second.is(kAnswer)) {
                    const ByteResult hi = s.WaitByte(25, 0);
                    const ByteResult lo = s.WaitByte(25, 0);
                    // A code with a byte missing would address no unit.
                    if (!s.cancelled() && hi.ok() && lo.ok()) {
                        unit.serialNumber = ((hi.value << 8) | lo.value) & 0xFFFF;
                        if (unit.connection == ConnectionKind::Unknown)
                            unit.connection = ConnectionKind::Cable;
                        s.context().rememberedCuCode = unit.serialNumber;
                        s.ShowPortStatus();
                        return CommResult::Ok;
                    }
                }
            }
            if (s.cancelled()) return s.cancelCode();
            // The unit may be set to the other speed.
            if (attempt > 0) {
                if (const CommResult changed = s.ChangeBaud(0); changed != CommResult::Ok)
                    return changed;
            }
        }

        // No answer: a radio receiver streams what it hears without being asked.
        s.PurgeRx();
        SyncWithUnit(s, 0);
        int arrived = 0;
        for (int i = 0; i < kStreamReads; ++i) {
            if (s.WaitByte(10, 0).ok() && !s.cancelled()) ++arrived;
        }
        if (s.cancelled()) return s.cancelCode();
        if (arrived > kStreamThreshold) {
            unit.baudRate = 9600;
            unit.connection = ConnectionKind::Radio;
            settings.linkKind = ConnectionKind::Radio;
            s.ChangeBaud(9600);
            return CommResult::Ok;
        }

        s.ClosePort(true);
        if (settings.automatic()) return CommResult::UnitNotFound;
        if (!s.user().askYesNo(loadString(str::CannotFindReceiver)))
            return CommResult::UnitNotFound;
    }
    return opened;
}

CommResult CuDiscovery::ChooseAndFindCU(int mode) {
    (void)mode;
    PortSession& s = session_;
    Logger& unit = s.unit();
    CommContext& context = s.context();
    unit.connection = ConnectionKind::Unknown;
    unit.serialNumber = 0;
    bool searched = false;
    CommResult found = CommResult::UnitNotFound;
    if (context.units == nullptr || !context.units->AnyNonCable()) {
        found = FindCU();
        searched = true;
        if (found == CommResult::Ok && unit.connection == ConnectionKind::Cable) return found;
    }
    if (context.editConnection) {
        if (!context.editConnection(unit)) return CommResult::Cancelled;
        return FindCU();
    }
    // Without a connection dialog (vantor-cli) the unit is taken as it stands, and a
    // search that has just been made is not made again.
    return searched ? found : FindCU();
}

}  // namespace vantor
