#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "comms/CommContext.h"
#include "comms/CommResult.h"
#include "comms/CommSettings.h"
#include "comms/Link.h"
#include "comms/PortTable.h"
#include "comms/SessionView.h"

namespace vantor {

class Logger;

// The COM number in a unit's extra-port text ("COM5" gives 5); 0 when it names none.
int ExtraPortNumber(const std::string& text);

// One conversation with a device on one port: what every conversation shares, whatever
// the device. It chooses and opens the port through its slot (a port kept open for
// incoming calls is found and shared), closes it, offers the byte operations with
// pacing, the waits on the link's clock that keep the window responsive and end on
// Cancel, and reports progress and port status through the window. Each device
// family talks through a backend of its own on top of a session (the modem dialogue,
// the collection unit's discovery, block protocol and download, ...).
//
// The session borrows the unit it talks to: its type chooses the port and the line,
// its connection and baud rate are read and written back.
class PortSession {
public:
    static constexpr std::size_t kTxBufferSize = 4096;

    // What a port freshly opened for the automatic window needs before its keep-alive
    // timers start (a modem on it is put into answer mode); the port is closed again
    // when it fails.
    using FreshPortStep = std::function<CommResult()>;

    PortSession(CommContext& context, Logger& unit);
    ~PortSession();
    PortSession(const PortSession&) = delete;
    PortSession& operator=(const PortSession&) = delete;

    // --- the port ------------------------------------------------------------
    // `keepAlive`: the automatic window, which keeps the port open for incoming calls
    // (ModemDialogue::OpenLinkForCalls opens it with a modem put into answer mode).
    CommResult OpenLink(bool keepAlive = false, bool forceSettings = false,
                        const FreshPortStep& onFreshPort = {});
    CommResult OpenPort();
    void ClosePort(bool hangUp);
    // Whether a collection unit's or live unit's port may close; false keeps it open
    // for alarm calls and live data (with the keep-alive timers running).
    bool ReleaseModem(bool hangUp);

    // --- bytes ---------------------------------------------------------------
    void PutByte(std::uint8_t b, int pace = 0);
    void Flush();
    CommResult SendByteNow(std::uint8_t b);
    std::size_t WriteBytes(std::span<const std::uint8_t> bytes);
    ByteResult ReadByte();
    // expected > 0: that byte value, others discarded; 0: any byte; < 0: the first
    // byte other than -expected.
    ByteResult WaitByte(int timeoutMs, int expected);
    bool WaitTxEmpty();
    void PurgeRx();
    void PurgeTx();
    void SetBreak();
    void ClearBreak();
    void SetRts(bool on);
    void SetDtr(bool on);
    // rate 0 toggles 9600 and 19200.
    CommResult ChangeBaud(int rate);
    void ClearAfterTimeout();

    // --- waits -----------------------------------------------------------------
    void StartWait(int ms);
    void StopWait();
    void Delay(int ms);
    CommResult PumpMessages();
    // A wait of about `ms` shown as a bar running from full to empty.
    CommResult CountdownWait(int ms);
    void CalibrateTiming();
    void PaceDelay(int units);
    // The milliseconds left until `deadline` on the link's clock, rounded up; 0 when
    // it has passed or the port is closed.
    int msUntil(Micros deadline);

    // --- reporting and cancel ----------------------------------------------------
    void ShowPortStatus();
    // The window's Cancel button.
    void Cancel();

    // --- state ----------------------------------------------------------------
    Logger& unit() { return unit_; }
    CommContext& context() { return context_; }
    CommSettings& settings() { return context_.settings; }
    User& user() { return context_.user; }
    SessionView& view() { return context_.view; }
    bool interactive() const { return !context_.settings.automatic(); }
    // The open link, or none; none as well once another session sharing the slot has
    // closed the port.
    Link* link() const { return slot_ != nullptr && slot_->link.get() == link_ ? link_ : nullptr; }
    int comNumber() const { return comNumber_; }
    bool onCuPort() const;
    bool onModemPort() const;
    // Ok while the conversation runs; Cancelled once the user cancelled.
    CommResult cancelCode() const { return cancelCode_; }
    bool cancelled() const { return cancelCode_ != CommResult::Ok; }
    void setCancelCode(CommResult code) { cancelCode_ = code; }
    bool portOk() const { return portOk_; }
    std::int64_t ticksPerUnit = 0;

private:
    int chooseComNumber(bool forceSettings) const;
    std::string portName() const;
    bool portOpen();
    void reportOpenError(const PortOpenError& error);
    CommResult pollWindow();
    ByteResult waitSlice(Micros deadline, int expected, bool& lastReadEmpty);
    void idleInWait();

    CommContext& context_;
    Logger& unit_;
    PortTable::Slot* slot_ = nullptr;
    Link* link_ = nullptr;
    int comNumber_ = 0;
    CommResult cancelCode_ = CommResult::Ok;
    bool portOk_ = true;
    bool windowReady_ = false;
    bool waiting_ = false;
    Micros waitUntil_{0};
    std::vector<std::uint8_t> txBuffer_;
    long txCount_ = 0;
    int rxByte_ = -1;
    bool readSincePump_ = false;  // a byte was read since the last PumpMessages
};

}  // namespace vantor
