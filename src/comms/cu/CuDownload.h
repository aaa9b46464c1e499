#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "base/Time.h"
#include "comms/CommResult.h"
#include "comms/ModemDialogue.h"
#include "comms/cu/CuDecode.h"
#include "comms/cu/CuDiscovery.h"
#include "comms/cu/CuProtocol.h"

namespace vantor {

class Logdata;
class PortSession;

// Reading a collection unit into a recording: reaching the unit, the read command
// with its attempts, the status header with the program-version check, the settings
// block, the three text blocks and the data blocks, and what they become: the unit
// descriptor with its channels, the reading codes and the time base from the unit's
// clock. A settings-only read (for the set-up) leaves the data out and writes the
// channels back into the transmitter list instead. What the decoders find is told
// here, as it is found.
//
// The session talks to `doc.unit`; the caller has reset the recording (the codes are
// written from its first record on) and closes the port when it is done.
class CuDownload {
public:
    // Receives the block asked for (or an earlier one): its number, or why not.
    using BlockSource =
        std::function<BlockResult(int wanted, std::array<std::uint8_t, kCuBlockSize>& block)>;

    CuDownload(PortSession& session, Logdata& doc);

    // Blocks come from the block protocol; a replayed conversation can hand them in
    // instead.
    void setBlockSource(BlockSource source) { receiveBlock_ = std::move(source); }

    // The whole command: Ok; UpgradeRequested when the user asked for a program
    // upgrade; otherwise why it failed (already told in interactive use). `unitCode`
    // is the CU code of an automatic reading, 0 to find the unit.
    CommResult ReadCU(bool readData, int unitCode);

    // The conversation after the unit answered the read command.
    CommResult ReadAll(bool readData);

    // The data blocks 5 .. blocks + 4 into the data buffer, then decoded into reading
    // codes; `start` is the unit's data start position.
    CommResult ReceiveData(int blocks, int start);

    // The settings path: the unit's channels become the transmitter list's
    // allocation.
    void UpdateTransmitterList();
    // After a successful read: the collection-unit list learns this unit.
    void UpdateUnitList();

    // Why the last attempt failed (Ok when none did).
    CommResult lastError() const { return lastError_; }

private:
    static constexpr int kMostRepeats = 20;  // a unit repeating one block for ever

    // What the program-version check asks for.
    enum class VersionStep { Proceed, ReadStatusAgain, Upgrade };

    CommResult reachUnit(int unitCode);
    CommResult findCalledUnit(int unitCode);
    VersionStep checkVersion(const std::vector<std::uint8_t>& image);
    CommResult receiveTextBlocks();
    void applyUnitClock();

    PortSession& session_;
    Logdata& doc_;
    CuProtocol protocol_;
    CuDiscovery discovery_;
    ModemDialogue modem_;
    BlockSource receiveBlock_;
    std::array<std::uint8_t, kCuBlockSize> settings_{};
    std::vector<std::uint8_t> texts_;
    std::vector<std::uint8_t> data_;
    bool upgradeDeclined_ = false;
    Time statusTime_ = 0;  // PC time when the status header was received
    CommResult lastError_ = CommResult::Ok;
};

}  // namespace vantor
