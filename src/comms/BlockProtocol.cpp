// The collection unit's command frames, status header and blocks.
//
// Reading the settings block of unit 0x1234:
//   PC  FF FF 00 00 E0 E0 E0 E0 E0 E0 AA AA  66 66 52 52 12 34 34    preamble, "ffRR", code
//   CU  F0 F0 AA AA 52                                                "R"
//   PC  (preamble) 52 11                                              read all, send status
//   CU  F0 F0 AA AA 00 10 <15 status bytes> <L + sum>
//   PC  (preamble) 11
//   CU  F0 F0 AA AA 02 01 <256 bytes> <1 + sum>                        block 1
//   PC  (preamble) 06                                                 or 15 to have it again
// Uploads go the other way in blocks of 128 bytes: number, data, number + sum.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "comms/CommWindow.h"
#include "model/Logger.h"

namespace vantor {

namespace {

constexpr std::uint8_t kCommandPrefix = 0x66;  // "f"
constexpr std::uint8_t kBlockStart = 0x02;
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kNak = 0x15;
constexpr std::uint8_t kSendStatus = 0x11;
constexpr std::uint8_t kUploadEnd = 0xFF;
constexpr int kReceiveAttempts = 20;
constexpr int kSendAttempts = 10;
constexpr int kByteMs = 100;
constexpr int kStatusFields = 15;  // status bytes the program reads
constexpr int kCuModel100 = 16;

constexpr int kBadVariable = -1;

// Offsets of the settings variables in block 1 (variable 13 does not exist).
// clang-format off
constexpr std::array<int, 36> kVariableOffsets = {
    2,   0,            2,   3,   4,   5,    // variables 0..5
    6,   7,            8,   9,   11,  13,   // 6..11
    15,  kBadVariable, 16,  17,  19,  20,   // 12..17
    21,  22,           23,  24,  56,  88,   // 18..23
    120, 152,          184, 216, 248, 249,  // 24..29
    250, 251,          252, 253, 254, 255,  // 30..35
};
// clang-format on

// Variables 22..26 move on the 100-series unit, whose arrays are longer.
constexpr std::array<int, 5> kVariableOffsets100 = {72, 120, 144, 168, 192};
constexpr int kFirstMovedVariable = 22;

std::uint8_t low8(int value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

}  // namespace

void CommWindow::SendCUCode() {
    const int code = cuCode();
    PutByte(low8(code >> 8));
    PutByte(low8(code));
    PutByte(low8(code));
}

void CommWindow::SendCommand(char letter, int repeat) {
    SendPreamble();
    PutByte(kCommandPrefix);
    PutByte(kCommandPrefix);
    for (int i = 0; i < repeat; ++i) PutByte(static_cast<std::uint8_t>(letter));
    SendCUCode();
}

int CommWindow::ReadStatusHeader(bool partialRead) {
    PutByte(kSendStatus);
    const int sync = SyncWithUnit(partialRead ? -3000 : 100);
    if (cancelCode_ != 0) return kErrConnectionAbandoned;
    if (sync != 1) return kErrNoResponse;
    if (WaitByte(kByteMs, 0) != 0)
        return cancelCode_ != 0 ? kErrConnectionAbandoned : kErrNoResponse;

    const int length = WaitByte(kByteMs, 0);
    if (cancelCode_ != 0) return kErrConnectionAbandoned;
    if (length < 0) return kErrNoResponse;

    std::vector<std::uint8_t> bytes;
    int sum = length;
    for (int i = 0; i < length - 1; ++i) {
        const int b = WaitByte(kByteMs, 0);
        if (cancelCode_ != 0) return kErrConnectionAbandoned;
        // A header with a byte missing cannot be trusted, whatever its sum.
        if (b < 0) return kErrBadResponse;
        bytes.push_back(static_cast<std::uint8_t>(b));
        sum += b;
    }
    const int checksum = WaitByte(kByteMs, 0);
    if (cancelCode_ != 0) return kErrConnectionAbandoned;
    if (checksum != low8(sum)) return kErrBadResponse;
    // Too short to hold the version, the data positions and the clock.
    if (static_cast<int>(bytes.size()) < kStatusFields) return kErrBadResponse;

    status = CuStatus{};
    status.versionMajor = bytes[0];
    status.versionMinor = bytes[1];
    status.dataStart = bytes[2] << 8 | bytes[3];
    status.dataEnd = bytes[4] << 8 | bytes[5];
    for (std::size_t i = 0; i < status.clock.size(); ++i) status.clock[i] = bytes[6 + i];
    status.programSum = bytes[12] << 8 | bytes[13];
    status.model = bytes[14];
    status.bytes = std::move(bytes);
    return 0;
}

int CommWindow::ReceiveBlock(int wanted, std::array<std::uint8_t, kBlockSize>& buffer) {
    CommView& view = context_.view;
    const int settings = settingsBlocks();
    // Item 253: the block being read, then one mark per failed attempt.
    std::string label;
    std::string marks;
    int received = -1;

    for (int attempt = 1; attempt <= kReceiveAttempts; ++attempt) {
        if (cancelCode_ != 0) return kErrConnectionAbandoned;
        int number = -1;
        bool bodyRead = false;

        const int sync = SyncWithUnit(100);
        if (cancelCode_ != 0) return kErrConnectionAbandoned;
        if (sync != 1) {
            received = -1;
        } else if (WaitByte(kByteMs, 0) != kBlockStart) {
            if (cancelCode_ != 0) return kErrConnectionAbandoned;
            received = 0;
        } else if ((number = WaitByte(kByteMs, 0)) < 0) {
            if (cancelCode_ != 0) return kErrConnectionAbandoned;
            received = 0;
        } else if (number == 0 || number > highestBlockNumber()) {
            received = number;
        } else {
            received = number;
            bodyRead = true;
            int stored = 0;
            int sum = number;
            for (int i = 0; i < kBlockSize; ++i) {
                const int b = WaitByte(kByteMs, 0);
                if (cancelCode_ != 0) return kErrConnectionAbandoned;
                if (b < 0) continue;  // a lost byte leaves its place to the next one
                buffer[static_cast<std::size_t>(stored++)] = static_cast<std::uint8_t>(b);
                sum += b;
            }
            const int checksum = WaitByte(kByteMs, 0);
            if (cancelCode_ != 0) return kErrConnectionAbandoned;

            if (number > settings) {
                const int channels = std::max(1, unit_.ChannelCount());
                int record = (number - settings - 1) * kBlockSize;
                if (unit_.cuModel == kCuModel100) record /= 2;
                label = formatString(str::RecordProgress, {record / channels});
            } else {
                label = formatString(str::SettingsBlockProgress, {number});
            }
            view.setItemText(kItemStatus, label + marks);
            if (cancelCode_ != 0) return kErrConnectionAbandoned;

            // A block with bytes missing is refused even when the sum happens to fit:
            // the place of a lost byte holds whatever the buffer held before.
            if (stored == kBlockSize && checksum == low8(sum) && number <= wanted) {
                if (wanted >= 1 && wanted <= settings) view.setProgress(wanted * 100 / settings);
                if (onCuPort()) Delay(50);
                SendPreamble();
                PutByte(kAck);  // goes out with the next flush
                return number;
            }
        }

        marks += number == wanted ? ':' : '.';
        view.setItemText(kItemStatus, label + marks);
        // Give the unit time to finish sending before it is asked again.
        if (onCuPort()) Delay(bodyRead ? 99 : 356);
        SendPreamble();
        PutByte(kNak);
        if (cancelCode_ != 0) return kErrConnectionAbandoned;
    }
    return received == -1 ? kErrNoResponse : kErrDataBlock;
}

int CommWindow::SendBlock(int& blockNo, int total, int size, const std::uint8_t* data) {
    CommView& view = context_.view;
    for (int attempt = 1; attempt <= kSendAttempts; ++attempt) {
        // `data` holds all `total` blocks; nothing outside it is ever sent.
        if (blockNo < 0 || blockNo >= total || size <= 0 || data == nullptr) return kErrNoGood;
        const std::uint8_t* block = data + static_cast<std::ptrdiff_t>(blockNo) * size;
        int sum = blockNo;
        PutByte(low8(blockNo));
        for (int i = 0; i < size; ++i) {
            PutByte(block[i]);
            sum += block[i];
        }
        PutByte(low8(sum));
        if (cancelCode_ != 0) return kErrConnectionAbandoned;

        const int sync = SyncWithUnit(1);
        if (cancelCode_ != 0) return kErrConnectionAbandoned;
        const int first = sync == 1 ? WaitByte(kByteMs, 0) : -1;
        if (cancelCode_ != 0) return kErrConnectionAbandoned;
        if (first == kAck) {
            SyncWithUnit(-200);
            const int second = WaitByte(kByteMs, 0);
            if (cancelCode_ != 0) return kErrConnectionAbandoned;
            if (second == kAck) {
                int next = blockNo + 1;
                if (cuWantsBlockNumbers) {
                    const int asked = WaitByte(50, 0);
                    if (cancelCode_ != 0) return kErrConnectionAbandoned;
                    if (asked >= 0) next = asked;
                }
                const int percent = total > 0 ? (blockNo + 1) * 100 / total : 100;
                view.setProgress(percent);
                view.setItemText(kItemStatus, formatMessage("%d%%", {percent}));
                SendPreamble(false);
                blockNo = next;
                return 1;
            }
            if (second == kUploadEnd) {
                SendPreamble(false);
                return 2;
            }
        } else if (first == kUploadEnd) {
            SendPreamble(false);
            return 2;
        }

        if (cuWantsBlockNumbers && first == kNak) {
            const int asked = WaitByte(kByteMs, 0);
            if (cancelCode_ != 0) return kErrConnectionAbandoned;
            // The unit may ask for an earlier block again, or for the next one when
            // it kept this one; anything else is answered with this block again.
            const int back = blockNo - asked;
            if (asked > 0 && asked < total && back >= -1 && back <= blockNo - 2) blockNo = asked;
        }
        if (cancelCode_ != 0) return kErrConnectionAbandoned;
        if (attempt == kSendAttempts) break;
        SendPreamble(false);
    }
    return kErrNoGood;
}

int CommWindow::VariableOffset(int variable) const {
    const int count = static_cast<int>(kVariableOffsets.size());
    const int offset = variable >= 0 && variable < count
                           ? kVariableOffsets[static_cast<std::size_t>(variable)]
                           : kBadVariable;
    if (offset == kBadVariable) {
        context_.user.message("Internal error: Bad Var Offset");
        return 0;
    }
    const int moved = variable - kFirstMovedVariable;
    if (unit_.cuModel == kCuModel100 && moved >= 0 &&
        moved < static_cast<int>(kVariableOffsets100.size()))
        return kVariableOffsets100[static_cast<std::size_t>(moved)];
    return offset;
}

}  // namespace vantor
