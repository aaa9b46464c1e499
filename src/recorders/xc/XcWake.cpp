#include "recorders/xc/XcWake.h"

#include "base/StringId.h"
#include "base/StringTable.h"
#include "comms/PortSession.h"

namespace vantor {

namespace {

constexpr int kWakeBytes = 1999;
constexpr int kWakePause = 10;
constexpr int kF0Bytes = 20;
constexpr int kFirstSyncMs = 300;
// The recorder sends its sync bytes back to back: a gap this long ends it.
constexpr int kSyncGapMs = 200;
constexpr int kSyncByte = 0xAA;

}  // namespace

CommResult XcWake(PortSession& session) {
    if (session.cancelled()) return session.cancelCode();
    session.view().setItemText(kItemStatus, loadString(str::TryingToConnect));
    session.PurgeTx();
    session.PurgeRx();
    // The long run of 0x55 lets the recorder find the bit rate.
    for (int i = 0; i < kWakeBytes; ++i) {
        if (session.SendByteNow(0x55) != CommResult::Ok) return session.cancelCode();
        session.PaceDelay(1);
    }
    session.PaceDelay(kWakePause);
    for (int i = 0; i < kF0Bytes; ++i) session.PutByte(0xF0);
    session.PutByte(kSyncByte);
    session.PutByte(kSyncByte);
    if (session.cancelled()) return session.cancelCode();
    return CommResult::Ok;
}

ByteResult XcSync(PortSession& session) {
    session.PurgeRx();
    const ByteResult first = session.WaitByte(kFirstSyncMs, kSyncByte);
    if (!first.ok()) return first;
    return session.WaitByte(kSyncGapMs, -kSyncByte);
}

}  // namespace vantor
