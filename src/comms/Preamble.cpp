// The preamble and the sync pattern.
//
// Before a command to a collection unit by cable, and the unit's answer:
//   PC  FF FF 00 00 E0 E0 E0 E0 E0 E0 AA AA  66 66 52 52 12 34 34    preamble, "ffRR", code
//   CU  F0 F0 AA AA 52                                                sync, "R"
// On a radio link the first ten bytes of the preamble go four times, since a radio
// link loses the start of a transmission while the transmitter keys up. A recorder
// is woken with AA AA AA AA, one byte at a time.

#include "comms/Preamble.h"

#include <algorithm>

#include "comms/PortSession.h"
#include "model/Logger.h"

namespace vantor {

namespace {

constexpr std::uint8_t kSyncStart = 0xF0;
constexpr std::uint8_t kSyncEnd = 0xAA;
constexpr int kSliceMs = 100;

// Where the search for F0 F0 AA AA stands.
enum class SyncState { FirstF0, SecondF0, FirstAA, SecondAA, Done };

SyncState nextSyncState(SyncState state, int b) {
    switch (state) {
        case SyncState::FirstF0:
            return b == kSyncStart ? SyncState::SecondF0 : state;
        case SyncState::SecondF0:
            return b == kSyncStart ? SyncState::FirstAA : state;
        case SyncState::FirstAA:
            return b == kSyncEnd ? SyncState::SecondAA : state;
        case SyncState::SecondAA:
            return b == kSyncEnd ? SyncState::Done : SyncState::FirstAA;
        case SyncState::Done:
            break;
    }
    return state;
}

}  // namespace

void SendPreamble(PortSession& session, bool longForm) {
    (void)longForm;  // callers pass it; the bytes are the same
    const Logger& unit = session.unit();
    if (isRecorder(unit.unitType)) {
        session.ClearBreak();
        session.PurgeTx();
        for (int i = 0; i < 4; ++i) session.PutByte(0xAA);
        return;
    }
    session.Flush();
    session.PurgeTx();
    session.SetRts(true);
    // A radio receiver transmits while DTR is on.
    session.SetDtr(unit.connection != ConnectionKind::Radio);
    // A radio link loses the start of a transmission while the transmitter keys up.
    const int repeats = session.settings().linkKind == ConnectionKind::Radio ? 4 : 1;
    for (int r = 0; r < repeats; ++r) {
        for (const std::uint8_t b : {0xFF, 0xFF, 0x00, 0x00}) session.PutByte(b);
        for (int i = 0; i < 6; ++i) session.PutByte(0xE0);
    }
    session.PutByte(0xAA);
    session.PutByte(0xAA);
}

CommResult SyncWithUnit(PortSession& session, int wait) {
    session.Flush();
    if (session.unit().unitType == UnitType::XB) {
        session.WaitTxEmpty();
        session.SetBreak();
    }
    session.WaitTxEmpty();
    session.SetDtr(true);
    session.SetRts(true);
    session.PurgeRx();
    if (wait == 0) return CommResult::Ok;

    const ConnectionKind linkKind = session.settings().linkKind;
    int budgetMs = -wait;
    if (wait > 0)
        budgetMs = linkKind == ConnectionKind::Radio   ? 500
                   : linkKind == ConnectionKind::Modem ? 2000
                                                       : 200;
    if (session.link() == nullptr) return CommResult::TimedOut;

    // Radio and network paths deliver noise between transmissions; it is cleared
    // after every quiet slice.
    const bool sliced = linkKind == ConnectionKind::Radio || linkKind == ConnectionKind::Network;
    const Micros deadline = session.link()->now() + Millis(budgetMs);
    SyncState state = SyncState::FirstF0;
    for (;;) {
        Link* link = session.link();
        if (link == nullptr) return CommResult::TimedOut;
        const Micros now = link->now();
        if (now >= deadline) return CommResult::TimedOut;
        const Micros sliceEnd = sliced ? std::min(deadline, now + Millis(kSliceMs)) : deadline;
        bool quiet = false;
        for (;;) {
            if (session.link() == nullptr) return CommResult::TimedOut;
            const int ms = session.msUntil(sliceEnd);
            if (ms <= 0) break;
            const ByteResult b = session.WaitByte(ms, 0);
            if (session.cancelled()) return session.cancelCode();
            if (!b.ok()) {
                quiet = true;
                break;
            }
            state = nextSyncState(state, b.value);
            if (state == SyncState::Done) return CommResult::Ok;
        }
        if (sliced && quiet) session.ClearAfterTimeout();
    }
}

}  // namespace vantor
