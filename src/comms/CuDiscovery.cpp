// Waking a collection unit and finding it on a port.
//
// The identify exchange on a cable at 9600 baud:
//   PC  33 33 .. 33 (50)                         wakes the unit's serial input
//   PC  FF FF 00 00 E0 E0 E0 E0 E0 E0 AA AA 50 50
//   CU  F0 F0 AA AA 52 52 12 34                  "R" "R", CU code 0x1234
// A radio receiver answers nothing but streams what it hears, so a port on which
// bytes keep coming without an answer has a receiver on it.

#include <algorithm>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "comms/CommWindow.h"
#include "model/Logger.h"
#include "model/LoggerGroup.h"

namespace vantor {

namespace {

constexpr std::uint8_t kSyncStart = 0xF0;
constexpr std::uint8_t kSyncEnd = 0xAA;
constexpr std::uint8_t kIdentify = 0x50;  // "P"
constexpr std::uint8_t kAnswer = 0x52;    // "R"
constexpr std::uint8_t kWakeByte = 0x33;
constexpr int kWakeBytes = 50;
constexpr int kIdentifyAttempts = 4;
constexpr int kStreamReads = 25;
constexpr int kStreamThreshold = 20;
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

int msLeft(Link& link, Micros deadline) {
    const auto left = deadline - link.now();
    if (left <= Micros(0)) return 0;
    return static_cast<int>((left.count() + 999) / 1000);
}

}  // namespace

void CommWindow::SendPreamble(bool longForm) {
    (void)longForm;  // callers pass it; the bytes are the same
    if (unit_.unitType == kUnitXB || unit_.unitType == kUnitXC) {
        ClearBreak();
        PurgeTx();
        for (int i = 0; i < 4; ++i) PutByte(0xAA);
        return;
    }
    Flush();
    PurgeTx();
    SetRts(true);
    // A radio receiver transmits while DTR is on.
    SetDtr(unit_.connection != kConnectionRadio);
    // A radio link loses the start of a transmission while the transmitter keys up.
    const int repeats = context_.settings.linkKind == kLinkRadio ? 4 : 1;
    for (int r = 0; r < repeats; ++r) {
        for (const std::uint8_t b : {0xFF, 0xFF, 0x00, 0x00}) PutByte(b);
        for (int i = 0; i < 6; ++i) PutByte(0xE0);
    }
    PutByte(0xAA);
    PutByte(0xAA);
}

int CommWindow::SyncWithUnit(int wait) {
    Flush();
    if (unit_.unitType == kUnitXB) {
        WaitTxEmpty();
        SetBreak();
    }
    WaitTxEmpty();
    SetDtr(true);
    SetRts(true);
    PurgeRx();
    if (wait == 0) return 1;

    const int linkKind = context_.settings.linkKind;
    int budgetMs = -wait;
    if (wait > 0) budgetMs = linkKind == kLinkRadio ? 500 : linkKind == kLinkModem ? 2000 : 200;
    if (link_ == nullptr) return -1;

    // Radio and network paths deliver noise between transmissions; it is cleared
    // after every quiet slice.
    const bool sliced = linkKind == kLinkRadio || linkKind == kLinkNetwork;
    const Micros deadline = link_->now() + Millis(budgetMs);
    SyncState state = SyncState::FirstF0;
    for (;;) {
        if (link_ == nullptr) return -1;
        const Micros now = link_->now();
        if (now >= deadline) return -1;
        const Micros sliceEnd = sliced ? std::min(deadline, now + Millis(kSliceMs)) : deadline;
        bool quiet = false;
        for (;;) {
            if (link_ == nullptr) return -1;
            const int ms = msLeft(*link_, sliceEnd);
            if (ms <= 0) break;
            const int b = WaitByte(ms, 0);
            if (cancelCode_ != 0) return cancelCode_;
            if (b < 0) {
                quiet = true;
                break;
            }
            state = nextSyncState(state, b);
            if (state == SyncState::Done) return 1;
        }
        if (sliced && quiet) ClearAfterTimeout();
    }
}

int CommWindow::FindCU() {
    CommSettings& settings = context_.settings;
    if (settings.networkOption) unit_.connection = kConnectionExtraPort;
    if (unit_.connection == kConnectionRadio && unit_.baudRate == 19200)
        unit_.connection = kConnectionCable;

    // Radio and network paths carry no handshake; a modem unit already known needs
    // none either.
    if (unit_.connection == kConnectionRadio || unit_.connection == kConnectionExtraPort) {
        unit_.baudRate = unit_.connection == kConnectionRadio ? 9600 : 19200;
        return OpenLink();
    }
    if (unit_.connection == kConnectionModem && cuCode() != 0) return OpenLink();

    while (OpenLink() == 1) {
        for (int i = 0; i < kWakeBytes; ++i) PutByte(kWakeByte, 1);
        Flush();

        for (int attempt = 0; attempt < kIdentifyAttempts; ++attempt) {
            if (cancelCode_ != 0) return 0;
            Flush();
            SendPreamble();
            PutByte(kIdentify);
            PutByte(kIdentify);
            if (SyncWithUnit(1) == 1) {
                WaitByte(100, 0);  // the first "R"
                const int second = WaitByte(25, 0);
                if (cancelCode_ == 0 && second == kAnswer) {
                    const int hi = WaitByte(25, 0);
                    const int lo = WaitByte(25, 0);
                    // A code with a byte missing would address no unit.
                    if (cancelCode_ == 0 && hi >= 0 && lo >= 0) {
                        setCuCode(((hi << 8) | lo) & 0xFFFF);
                        if (unit_.connection == -1) unit_.connection = kConnectionCable;
                        context_.rememberedCuCode = cuCode();
                        ShowPortStatus();
                        return 1;
                    }
                }
            }
            if (cancelCode_ != 0) return 0;
            // The unit may be set to the other speed.
            if (attempt > 0 && ChangeBaud(0) == 0) return 0;
        }

        // No answer: a radio receiver streams what it hears without being asked.
        PurgeRx();
        SyncWithUnit(0);
        int arrived = 0;
        for (int i = 0; i < kStreamReads; ++i) {
            if (WaitByte(10, 0) >= 0 && cancelCode_ == 0) ++arrived;
        }
        if (cancelCode_ != 0) return 0;
        if (arrived > kStreamThreshold) {
            unit_.baudRate = 9600;
            unit_.connection = kConnectionRadio;
            settings.linkKind = kLinkRadio;
            ChangeBaud(9600);
            return 1;
        }

        ClosePort(true);
        if (settings.automatic()) break;
        if (!context_.user.askYesNo(loadString(str::CannotFindReceiver))) break;
    }
    return 0;
}

int CommWindow::ChooseAndFindCU(int mode) {
    (void)mode;
    unit_.connection = -1;
    setCuCode(0);
    bool searched = false;
    int found = 0;
    if (context_.units == nullptr || !context_.units->AnyNonCable()) {
        found = FindCU();
        searched = true;
        if (found == 1 && unit_.connection == kConnectionCable) return 1;
    }
    if (context_.editConnection) {
        if (!context_.editConnection(unit_)) return 0;
        return FindCU();
    }
    // Without a connection dialog (vantor-cli) the unit is taken as it stands, and a
    // search that has just been made is not made again.
    return searched ? found : FindCU();
}

}  // namespace vantor
