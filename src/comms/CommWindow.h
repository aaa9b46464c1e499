#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comms/CommSettings.h"
#include "comms/CommView.h"
#include "comms/Link.h"
#include "comms/PortTable.h"

namespace vantor {

class Logger;
class LoggerGroup;
class SensorGroup;
class User;

// What every conversation shares with the running program.
struct CommContext {
    PortTable& ports;
    CommSettings& settings;
    User& user;
    CommView& view;
    SensorGroup* transmitters = nullptr;  // the station's transmitter list
    LoggerGroup* units = nullptr;         // the collection-unit list
    // The CU code found last, kept for the next conversation.
    int rememberedCuCode = 0;
    // Whether a document is being collected live, or an automatic-reading slot is in
    // use: a modem port then stays open for incoming calls.
    std::function<bool()> anyLiveDocument;
    std::function<bool()> anyAutoReadSlotInUse;
    // Starts (true) or stops (false) the keep-alive timers of the automatic window.
    std::function<void(bool)> keepAliveTimers;
    // The connection dialog for a unit (CU code, phone, extra port, connection);
    // false when cancelled. Without one, the unit is taken as it stands.
    std::function<bool(Logger&)> editConnection;
    // The PC's CU program image (file byte 0 dropped: 32768 bytes), for the version
    // check of a settings-only read; nothing when the file is missing.
    std::function<std::optional<std::vector<std::uint8_t>>(int cuModel)> cuProgramImage;
};

// The status header a collection unit sends before its blocks.
struct CuStatus {
    int versionMajor = 0;
    int versionMinor = 0;
    int dataStart = 0;
    int dataEnd = 0;
    std::array<int, 6> clock{};  // year - 2000, month - 1, day, hour, minute, second
    int programSum = 0;
    int model = 0;               // 0x7F standard, 16 100-series
    std::vector<std::uint8_t> bytes;  // every status byte as received
};

// Error results of the conversations: the negative number of the text that says
// what went wrong.
inline constexpr int kErrCorruptedData = -20014;
inline constexpr int kErrDataBlock = -20018;
inline constexpr int kErrMissingBlocks = -20019;
inline constexpr int kErrIncorrectBlockNumber = -20020;
inline constexpr int kErrIncorrectDataSize = -20021;
inline constexpr int kErrNoResponse = -20023;
inline constexpr int kErrBadResponse = -20025;
inline constexpr int kErrNoGood = -20034;
inline constexpr int kErrConnectionAbandoned = -20046;
inline constexpr int kUpgradeRequested = -4;
inline constexpr int kCancelled = -2;

// One conversation with a device: it owns the port for the conversation's time and
// offers the byte operations, waits that keep the window responsive and end on
// Cancel, the modem dialogue and discovery, and the collection unit's block protocol.
class CommWindow {
public:
    static constexpr std::size_t kTxBufferSize = 4096;
    static constexpr int kSettingsBlocks = 4;
    static constexpr int kBlockSize = 256;
    static constexpr int kUploadBlockSize = 128;

    CommWindow(CommContext& context, Logger& unit);
    ~CommWindow();
    CommWindow(const CommWindow&) = delete;
    CommWindow& operator=(const CommWindow&) = delete;

    // --- the port ------------------------------------------------------------
    int OpenLink(bool keepAlive = false, bool forceSettings = false);
    int OpenPort();
    void ClosePort(bool hangUp);
    void PutByte(std::uint8_t b, int pace = 0);
    void Flush();
    int SendByteNow(std::uint8_t b);
    std::size_t WriteBytes(std::span<const std::uint8_t> bytes);
    int ReadByte();
    int WaitByte(int timeoutMs, int expected);
    int WaitTxEmpty();
    void PurgeRx();
    void PurgeTx();
    void SetBreak();
    void ClearBreak();
    void SetRts(bool on);
    void SetDtr(bool on);
    int ChangeBaud(int rate);
    void StartWait(int ms);
    void StopWait();
    void Delay(int ms);
    int PumpMessages();
    void CalibrateTiming();
    void PaceDelay(int units);
    void ShowPortStatus();
    void ClearAfterTimeout();
    // The window's Cancel button.
    void Cancel();

    // --- modem and discovery ---------------------------------------------------
    void SendText(std::string_view text, std::string* echo = nullptr);
    void SendHexText(std::string_view text, std::string* echo = nullptr);
    std::string ReadLine(int timeoutMs);
    int WaitForText(std::string_view text);
    int InitModem();
    int Dial(const std::string& number, bool initFirst, bool wakeAfterConnect);
    int ReleaseModem(bool hangUp);
    int FindCU();
    int ChooseAndFindCU(int mode);
    void SendPreamble(bool longForm = false);
    int SyncWithUnit(int wait);
    int CountdownWait(int ms);
    int RecorderWake();

    // --- the collection unit's block protocol -----------------------------------
    void SendCommand(char letter, int repeat);
    void SendCUCode();
    int ReadStatusHeader(bool partialRead = false);
    int ReceiveBlock(int wanted, std::array<std::uint8_t, kBlockSize>& buffer);
    int SendBlock(int& blockNo, int total, int size, const std::uint8_t* data);
    int VariableOffset(int variable) const;
    int highestBlockNumber() const { return settingsBlocks() + 129; }
    int settingsBlocks() const;

    // --- state ----------------------------------------------------------------
    Logger& unit() { return unit_; }
    CommContext& context() { return context_; }
    // The open link, or none; none as well once another window sharing the slot has
    // closed the port.
    Link* link() const {
        return slot_ != nullptr && slot_->link.get() == link_ ? link_ : nullptr;
    }
    int comNumber() const { return comNumber_; }
    int cancelCode() const { return cancelCode_; }
    void setCancelCode(int code) { cancelCode_ = code; }
    bool portOk() const { return portOk_; }
    int cuCode() const;
    void setCuCode(int code);
    bool cuWantsBlockNumbers = false;  // the CU answered "s" to the write command
    CuStatus status;
    std::int64_t ticksPerUnit = 0;

private:
    bool onCuPort() const;
    bool onModemPort() const;
    int chooseComNumber(bool forceSettings) const;
    std::string portName() const;
    bool portOpen();
    void reportOpenError(const PortOpenError& error);
    int pollWindow();
    int waitSlice(Micros deadline, int expected, bool& lastReadEmpty);
    void idleInWait();

    CommContext& context_;
    Logger& unit_;
    PortTable::Slot* slot_ = nullptr;
    Link* link_ = nullptr;
    int comNumber_ = 0;
    int cancelCode_ = 0;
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
