// Waking an XB recorder:
//   PC  55 55 .. 55 (1199, one at a time, a pace unit apart)  E0 x 15  AA AA

#include "comms/RecorderWake.h"

#include "base/StringId.h"
#include "base/StringTable.h"
#include "comms/PortSession.h"

namespace vantor {

CommResult RecorderWake(PortSession& session) {
    session.ClearBreak();
    if (session.cancelled()) return session.cancelCode();
    session.view().setItemText(kItemStatus, loadString(str::TryingToConnect));
    session.PurgeTx();
    session.PurgeRx();
    // A long run of 0x55 lets the recorder find the bit rate.
    for (int i = 0; i < 1199; ++i) {
        if (session.SendByteNow(0x55) != CommResult::Ok) return session.cancelCode();
        session.PaceDelay(1);
    }
    session.PurgeRx();
    for (int i = 0; i < 15; ++i) session.PutByte(0xE0);
    session.PutByte(0xAA);
    session.PutByte(0xAA);
    session.Flush();
    session.PurgeRx();
    return CommResult::Ok;
}

}  // namespace vantor
