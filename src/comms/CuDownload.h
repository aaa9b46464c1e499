#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "base/Time.h"
#include "comms/CuDecode.h"

namespace vantor {

class CommWindow;
class Logdata;

// Reading a collection unit into a recording: reaching the unit, the read command
// with its attempts, the status header with the program-version check, the settings
// block, the three text blocks and the data blocks, and what they become: the unit
// descriptor with its channels, the reading codes and the time base from the unit's
// clock. A settings-only read (for the set-up) leaves the data out and writes the
// channels back into the transmitter list instead.
//
// The window talks to `doc.unit`; the caller has reset the recording (the codes are
// written from its first record on) and closes the port when it is done.
class CuDownload {
public:
    // Receives the block asked for (or an earlier one): its number, or an error code.
    using BlockSource =
        std::function<int(int wanted, std::array<std::uint8_t, kCuBlockSize>& block)>;

    CuDownload(CommWindow& window, Logdata& doc);

    // Blocks come from the window's block protocol; a replayed conversation can hand
    // them in instead.
    void setBlockSource(BlockSource source) { receiveBlock_ = std::move(source); }

    // The whole command: 1 success, 0 failure (already told in interactive use),
    // -4 the user asked for a program upgrade. `unitCode` is the CU code of an
    // automatic reading, 0 to find the unit.
    int ReadCU(bool readData, int unitCode);

    // The conversation after the unit answered the read command: 1, or an error code.
    int ReadAll(bool readData);

    // The data blocks 5 .. blocks + 4 into the data buffer, then decoded into reading
    // codes; `start` is the unit's data start position. 0, or an error code.
    int ReceiveData(int blocks, int start);

    // The settings path: the unit's channels become the transmitter list's
    // allocation.
    void UpdateTransmitterList();
    // After a successful read: the collection-unit list learns this unit.
    void UpdateUnitList();

    // The last error code of the attempts (0 when none).
    int lastError() const { return lastError_; }

private:
    static constexpr int kMostRepeats = 20;  // a unit repeating one block for ever

    bool interactive() const;
    bool onCuPort() const;
    bool reachUnit(int unitCode);
    // 0 go on, 1 read the status again (upgrade declined), -4 upgrade wanted.
    int checkVersion(const std::vector<std::uint8_t>& image);
    int receiveTextBlocks();
    void applyUnitClock();

    CommWindow& window_;
    Logdata& doc_;
    BlockSource receiveBlock_;
    std::array<std::uint8_t, kCuBlockSize> settings_{};
    std::vector<std::uint8_t> texts_;
    std::vector<std::uint8_t> data_;
    bool upgradeDeclined_ = false;
    Time statusTime_ = 0;  // PC time when the status header was received
    int lastError_ = 0;
};

}  // namespace vantor
