#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "comms/CommResult.h"
#include "model/CuModel.h"

namespace vantor {

class PortSession;

// The status header a collection unit sends before its blocks.
struct CuStatus {
    int versionMajor = 0;
    int versionMinor = 0;
    int dataStart = 0;
    int dataEnd = 0;
    std::array<int, 6> clock{};  // year - 2000, month - 1, day, hour, minute, second
    int programSum = 0;
    int model = 0;                    // the model byte (cuModelFromStatusByte)
    std::vector<std::uint8_t> bytes;  // every status byte as received
};

// The collection unit's block protocol on a session: command frames addressed with
// the unit's CU code, the status header, the 256-byte blocks the unit sends and the
// 128-byte blocks the PC sends, with their checksums, acknowledgements and retries,
// and the table of settings variables.
class CuProtocol {
public:
    static constexpr int kSettingsBlocks = 4;
    static constexpr int kBlockSize = 256;
    static constexpr int kUploadBlockSize = 128;
    using Block = std::array<std::uint8_t, kBlockSize>;

    explicit CuProtocol(PortSession& session) : session_(session) {}

    // The CU code the frames are addressed to (the unit's serial number).
    int cuCode() const;
    void setCuCode(int code);
    // Settings blocks before the data (the XB recorder has two more).
    int settingsBlocks() const;
    int highestBlockNumber() const { return settingsBlocks() + 129; }

    // The preamble, "f" "f", `letter` `repeat` times and the CU code.
    void SendCommand(char letter, int repeat);
    void SendCUCode();
    // The write command and, once the unit has answered it "S" (or "s": it will name
    // the blocks it wants), the second stage: "S" for set-up blocks, "M" for program
    // blocks. Ok, NoResponse, BadResponse or ConnectionAbandoned.
    CommResult StartUpload(char stage);
    // The unit's readiness during an upload: the sync pattern within `waitMs`, then
    // 0x11. Ok, NoResponse, BadResponse or ConnectionAbandoned.
    CommResult WaitUploadReady(int waitMs);
    // Up to ten attempts of a whole upload (`attempt(n)` from the write command on) on
    // the open port; from the third on the CU port gets a pause first. Success is
    // told "Setup OK" when `tellSetupOk`; a failure is told in interactive use. The
    // port is closed after. Ok, ConnectionAbandoned when cancelled, or why the last
    // attempt failed.
    CommResult UploadAttempts(const std::function<CommResult(int n)>& attempt, bool tellSetupOk);
    // Asks for the status and checks it: Ok (`status` filled), NoResponse,
    // BadResponse or ConnectionAbandoned.
    CommResult ReadStatusHeader(bool partialRead = false);
    // Up to 20 attempts at a block numbered at most `wanted`: Ok with the number
    // received, or NoResponse, DataBlock or ConnectionAbandoned.
    BlockResult ReceiveBlock(int wanted, Block& buffer);
    // Up to 10 attempts at block `blockNo` of the `total` blocks of `size` bytes in
    // `data`: Ok with the block to send next, UploadEnded (with `blockNo`), or NoGood
    // or ConnectionAbandoned (with the block it stopped at).
    BlockResult SendBlock(int blockNo, int total, int size, const std::uint8_t* data);
    // Where a settings variable sits in block 1 for the unit's model; an invalid
    // variable is told and gives 0.
    int VariableOffset(int variable) const;
    // The same for a unit of `model`, without telling: -1 for an invalid variable.
    static int VariableOffsetFor(int variable, CuModel model);

    bool cuWantsBlockNumbers = false;  // the CU answered "s" to the write command
    CuStatus status;

private:
    PortSession& session_;
};

}  // namespace vantor
