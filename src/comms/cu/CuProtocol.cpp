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

#include "comms/cu/CuProtocol.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "comms/PortSession.h"
#include "comms/Preamble.h"
#include "model/Logger.h"

namespace vantor {

namespace {

constexpr std::uint8_t kCommandPrefix = 0x66;  // "f"
constexpr std::uint8_t kBlockStart = 0x02;
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kNak = 0x15;
constexpr std::uint8_t kSendStatus = 0x11;
constexpr std::uint8_t kUploadEnd = 0xFF;
// These are, in order: tries per received block, tries per sent block, and whole upload attempts,
// each of which starts again with a new write command.
constexpr int kReceiveAttempts = 20;
constexpr int kSendAttempts = 10;
constexpr int kUploadAttempts = 10;
// This is the unit's answer while an upload is being prepared. It has the same value as
// kSendStatus, which only the PC sends.
constexpr std::uint8_t kReady = 0x11;
// The wait used for every single byte read in this file, except the block number a unit may ask
// for after an acknowledgement, which gets 50 ms.
constexpr int kByteMs = 100;
constexpr int kStatusFields = 15;  // status bytes the program reads

// Marks variable 13 in the table below. VariableOffsetFor also returns it for any variable outside
// 0..35.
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
// Variables from this one on take their offset from kVariableOffsets100. For example, variable 24
// is at 120 on a standard unit and at 144 (index 2) on a 100-series unit.
constexpr int kFirstMovedVariable = 22;

// Keeps the low byte. A running sum of 0x1A3, for example, goes out as 0xA3.
std::uint8_t low8(int value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

// Carries the block number last seen, so a caller knows how far the conversation got; -1 means no
// block was seen.
BlockResult abandoned(int number) {
    return BlockResult{CommResult::ConnectionAbandoned, number};
}

}  // namespace

// The CU code is the serial number of the session's unit, so setCuCode changes the Logger itself.
int CuProtocol::cuCode() const {
    return session_.unit().serialNumber;
}

void CuProtocol::setCuCode(int code) {
    session_.unit().serialNumber = code;
}

// XB units carry two more settings blocks. The count decides which block numbers ReceiveBlock
// labels as settings and how it scales the settings progress.
int CuProtocol::settingsBlocks() const {
    return session_.unit().unitType == UnitType::XB ? kSettingsBlocks + 2 : kSettingsBlocks;
}

// Code 0x1234 goes out as 12 34 34: the high byte, then the low byte twice. Bits above 16 are
// dropped.
void CuProtocol::SendCUCode() {
    const int code = cuCode();
    session_.PutByte(low8(code >> 8));
    session_.PutByte(low8(code));
    session_.PutByte(low8(code));
}

// StartUpload uses ('S', 3) and sends "fSSS" and the code. A read uses two letters, as in the
// trace.
void CuProtocol::SendCommand(char letter, int repeat) {
    SendPreamble(session_);
    session_.PutByte(kCommandPrefix);
    session_.PutByte(kCommandPrefix);
    for (int i = 0; i < repeat; ++i) session_.PutByte(static_cast<std::uint8_t>(letter));
    SendCUCode();
}

// Only 's' or 'S' may follow the sync. 's' makes SendBlock read the block number the unit wants
// after each double acknowledgement; 'S' means blocks simply go on in order. The stage letter is
// sent without waiting for an answer, so the caller must follow with WaitUploadReady.
CommResult CuProtocol::StartUpload(char stage) {
    PortSession& s = session_;
    SendCommand('S', 3);
    if (SyncWithUnit(s, 1) != CommResult::Ok)
        return s.cancelled() ? CommResult::ConnectionAbandoned : CommResult::NoResponse;
    const ByteResult answer = s.WaitByte(kByteMs, 0);
    if (answer.is('s'))
        cuWantsBlockNumbers = true;
    else if (answer.is('S'))
        cuWantsBlockNumbers = false;
    else
        return s.cancelled() ? CommResult::ConnectionAbandoned : CommResult::BadResponse;
    SendPreamble(s);
    s.PutByte(static_cast<std::uint8_t>(stage));
    return CommResult::Ok;
}

// The wait is passed to SyncWithUnit negated, as is done for the partial status read. After the
// sync, exactly one byte, 0x11, must arrive.
CommResult CuProtocol::WaitUploadReady(int waitMs) {
    PortSession& s = session_;
    if (SyncWithUnit(s, -waitMs) != CommResult::Ok)
        return s.cancelled() ? CommResult::ConnectionAbandoned : CommResult::NoResponse;
    if (!s.WaitByte(kByteMs, 0).is(kReady))
        return s.cancelled() ? CommResult::ConnectionAbandoned : CommResult::BadResponse;
    return CommResult::Ok;
}

// Runs up to ten attempts, stopping at the first Ok or at a cancel. From the third attempt on, a
// CU port gets a 100 ms pause first. The attempt number is passed on, so the caller can do things
// only once, such as dialling a modem.
CommResult CuProtocol::UploadAttempts(const std::function<CommResult(int n)>& attempt,
                                      bool tellSetupOk) {
    PortSession& s = session_;
    CommResult last = CommResult::Failed;
    bool done = false;
    for (int n = 1; n <= kUploadAttempts && !s.cancelled(); ++n) {
        if (n >= 3 && s.onCuPort()) s.Delay(100);
        last = attempt(n);
        if (last == CommResult::Ok) {
            done = true;
            break;
        }
    }

    if (done) {
        SyncWithUnit(s, 0);
        if (tellSetupOk) s.user().message(loadString(str::SetupOk));
    } else if (s.interactive()) {
        const int text = s.cancelled() ? str::ConnectionAbandoned : messageIdOf(last);
        s.user().message(loadString(text != 0 ? text : str::Error));
    }
    // The port is closed whatever the outcome, so the caller never gets an open port back.
    s.ClosePort(true);
    if (done) return CommResult::Ok;
    return s.cancelled() ? CommResult::ConnectionAbandoned : last;
}

// Sends 0x11 and expects the answer 0, a length byte L, L - 1 header bytes and a checksum equal to
// low8(L + the header bytes). A partial read syncs with -3000, a full one with 100. The stored
// status changes only when all of this succeeds; any failure leaves the previous one in place.
CommResult CuProtocol::ReadStatusHeader(bool partialRead) {
    PortSession& s = session_;
    s.PutByte(kSendStatus);
    const CommResult sync = SyncWithUnit(s, partialRead ? -3000 : 100);
    if (s.cancelled()) return CommResult::ConnectionAbandoned;
    if (sync != CommResult::Ok) return CommResult::NoResponse;
    if (!s.WaitByte(kByteMs, 0).is(0))
        return s.cancelled() ? CommResult::ConnectionAbandoned : CommResult::NoResponse;

    const ByteResult length = s.WaitByte(kByteMs, 0);
    if (s.cancelled()) return CommResult::ConnectionAbandoned;
    if (!length.ok()) return CommResult::NoResponse;

    std::vector<std::uint8_t> bytes;
    int sum = length.value;
    // L counts itself but not the checksum. L = 0x10, as in the trace, means 15 header bytes
    // follow. An L of 0 or 1 reads none and fails the size check below.
    for (int i = 0; i < length.value - 1; ++i) {
        const ByteResult b = s.WaitByte(kByteMs, 0);
        if (s.cancelled()) return CommResult::ConnectionAbandoned;
        // A header with a byte missing cannot be trusted, whatever its sum.
        if (!b.ok()) return CommResult::BadResponse;
        bytes.push_back(static_cast<std::uint8_t>(b.value));
        sum += b.value;
    }
    const ByteResult checksum = s.WaitByte(kByteMs, 0);
    if (s.cancelled()) return CommResult::ConnectionAbandoned;
    if (!checksum.is(low8(sum))) return CommResult::BadResponse;
    // Too short to hold the version, the data positions and the clock.
    if (static_cast<int>(bytes.size()) < kStatusFields) return CommResult::BadResponse;

    // Bytes 0-1 hold the version, and bytes 2-3 and 4-5 the data start and end (high byte first).
    // The clock starts at byte 6 and runs for as many bytes as status.clock holds. Bytes 12-13
    // hold the program sum and byte 14 the model. Any longer header is kept whole in status.bytes.
    status = CuStatus{};
    status.versionMajor = bytes[0];
    status.versionMinor = bytes[1];
    // For example, 0x01 then 0x20 gives data start 0x0120, which is 288.
    status.dataStart = bytes[2] << 8 | bytes[3];
    status.dataEnd = bytes[4] << 8 | bytes[5];
    for (std::size_t i = 0; i < status.clock.size(); ++i) status.clock[i] = bytes[6 + i];
    status.programSum = bytes[12] << 8 | bytes[13];
    status.model = bytes[14];
    status.bytes = std::move(bytes);
    return CommResult::Ok;
}

// Each try syncs, then expects 0x02, a block number, kBlockSize bytes and low8(number + bytes). A
// block is acknowledged and returned only when it arrived whole, its sum fits and its number is
// not above `wanted`. That number may be earlier than the one asked for, and the caller must check
// it. Every other try ends with a NAK.
BlockResult CuProtocol::ReceiveBlock(int wanted, Block& buffer) {
    PortSession& s = session_;
    SessionView& view = s.view();
    const Logger& unit = s.unit();
    const int settings = settingsBlocks();
    // Item 253: the block being read, then one mark per failed attempt.
    std::string label;
    std::string marks;
    // This records what the last try got: -1 for no sync, 0 for a missing start or number byte,
    // otherwise the block number. Once the tries run out, -1 gives NoResponse and any other value
    // gives DataBlock.
    int received = -1;

    for (int attempt = 1; attempt <= kReceiveAttempts; ++attempt) {
        if (s.cancelled()) return abandoned(received);
        int number = -1;
        bool bodyRead = false;

        const CommResult sync = SyncWithUnit(s, 100);
        if (s.cancelled()) return abandoned(received);
        if (sync != CommResult::Ok) {
            received = -1;
        } else if (!s.WaitByte(kByteMs, 0).is(kBlockStart)) {
            if (s.cancelled()) return abandoned(received);
            received = 0;
        } else if (const ByteResult n = s.WaitByte(kByteMs, 0); !n.ok()) {
            if (s.cancelled()) return abandoned(received);
            received = 0;
        } else if ((number = n.value) == 0 || number > highestBlockNumber()) {
            received = number;
        } else {
            received = number;
            bodyRead = true;
            int stored = 0;
            int sum = number;
            for (int i = 0; i < kBlockSize; ++i) {
                const ByteResult b = s.WaitByte(kByteMs, 0);
                if (s.cancelled()) return abandoned(received);
                // A lost byte leaves `stored` short of kBlockSize, so the check below refuses the
                // block.
                if (!b.ok()) continue;  // a lost byte leaves its place to the next one
                buffer[static_cast<std::size_t>(stored++)] = static_cast<std::uint8_t>(b.value);
                sum += b.value;
            }
            const ByteResult checksum = s.WaitByte(kByteMs, 0);
            if (s.cancelled()) return abandoned(received);

            // Data blocks are labelled with a record number. Take S settings blocks, 256-byte
            // blocks and 4 channels: block S + 3 starts 512 bytes into the data, which is record
            // 128, or record 64 on a 100-series unit, whose byte count is halved. A unit with no
            // channels counts as one.
            if (number > settings) {
                const int channels = std::max(1, unit.ChannelCount());
                int record = (number - settings - 1) * kBlockSize;
                if (unit.cuModel == CuModel::Series100) record /= 2;
                label = formatString(str::RecordProgress, {record / channels});
            } else {
                label = formatString(str::SettingsBlockProgress, {number});
            }
            view.setItemText(kItemStatus, label + marks);
            if (s.cancelled()) return abandoned(received);

            // A block with bytes missing is refused even when the sum happens to fit:
            // the place of a lost byte holds whatever the buffer held before.
            if (stored == kBlockSize && checksum.is(low8(sum)) && number <= wanted) {
                // Only settings blocks move the progress bar. For example, wanting block 2 of 4
                // settings blocks shows 50%.
                if (wanted >= 1 && wanted <= settings) view.setProgress(wanted * 100 / settings);
                if (s.onCuPort()) s.Delay(50);
                SendPreamble(s);
                s.PutByte(kAck);  // goes out with the next flush
                return BlockResult{CommResult::Ok, number};
            }
        }

        // One mark is added per failed try: ':' when that try carried the wanted number, '.'
        // otherwise. They follow the last block label shown.
        marks += number == wanted ? ':' : '.';
        view.setItemText(kItemStatus, label + marks);
        // Give the unit time to finish sending before it is asked again.
        if (s.onCuPort()) s.Delay(bodyRead ? 99 : 356);
        SendPreamble(s);
        s.PutByte(kNak);
        if (s.cancelled()) return abandoned(received);
    }
    return BlockResult{received == -1 ? CommResult::NoResponse : CommResult::DataBlock, received};
}

// Sends the block number, `size` bytes from block `blockNo` of `data`, and low8(number + bytes).
// Two acknowledgements mean the block was written. 0xFF, either first or after one
// acknowledgement, means the unit has ended the upload, and the number sent is returned. After ten
// tries without either, the result is NoGood with the block number last sent.
BlockResult CuProtocol::SendBlock(int blockNo, int total, int size, const std::uint8_t* data) {
    PortSession& s = session_;
    SessionView& view = s.view();
    for (int attempt = 1; attempt <= kSendAttempts; ++attempt) {
        // `data` holds all `total` blocks; nothing outside it is ever sent.
        if (blockNo < 0 || blockNo >= total || size <= 0 || data == nullptr)
            return BlockResult{CommResult::NoGood, blockNo};
        const std::uint8_t* block = data + static_cast<std::ptrdiff_t>(blockNo) * size;
        // Block 3 with every byte 0, for example, gets the checksum 0x03.
        int sum = blockNo;
        s.PutByte(low8(blockNo));
        for (int i = 0; i < size; ++i) {
            s.PutByte(block[i]);
            sum += block[i];
        }
        s.PutByte(low8(sum));
        if (s.cancelled()) return abandoned(blockNo);

        const CommResult sync = SyncWithUnit(s, 1);
        if (s.cancelled()) return abandoned(blockNo);
        const ByteResult first = sync == CommResult::Ok ? s.WaitByte(kByteMs, 0) : ByteResult{};
        if (s.cancelled()) return abandoned(blockNo);
        if (first.is(kAck)) {
            SyncWithUnit(s, -200);
            const ByteResult second = s.WaitByte(kByteMs, 0);
            if (s.cancelled()) return abandoned(blockNo);
            if (second.is(kAck)) {
                // This number is the next block. With 's' it is replaced by the number the unit
                // names within 50 ms, when one arrives.
                int next = blockNo + 1;
                if (cuWantsBlockNumbers) {
                    const ByteResult asked = s.WaitByte(50, 0);
                    if (s.cancelled()) return abandoned(blockNo);
                    if (asked.ok()) next = asked.value;
                }
                // For example, block 127 of 256 acknowledged shows (127 + 1) * 100 / 256 = 50%.
                const int percent = total > 0 ? (blockNo + 1) * 100 / total : 100;
                view.setProgress(percent);
                view.setItemText(kItemStatus, formatString(str::ProgressPercent, {percent}));
                SendPreamble(s, false);
                return BlockResult{CommResult::Ok, next};
            }
            if (second.is(kUploadEnd)) {
                SendPreamble(s, false);
                return BlockResult{CommResult::UploadEnded, blockNo};
            }
        } else if (first.is(kUploadEnd)) {
            SendPreamble(s, false);
            return BlockResult{CommResult::UploadEnded, blockNo};
        }

        // With 's', a NAK is followed by the block the unit wants. It is taken when it lies from 2
        // up to blockNo + 1 and below `total`. From block 10, asking for 7 or 11 moves there,
        // while asking for 1 or 12 sends block 10 again.
        if (cuWantsBlockNumbers && first.is(kNak)) {
            const ByteResult asked = s.WaitByte(kByteMs, 0);
            if (s.cancelled()) return abandoned(blockNo);
            // The unit may ask for an earlier block again, or for the next one when
            // it kept this one; anything else is answered with this block again.
            const int back = blockNo - asked.value;
            if (asked.ok() && asked.value > 0 && asked.value < total && back >= -1 &&
                back <= blockNo - 2)
                blockNo = asked.value;
        }
        if (s.cancelled()) return abandoned(blockNo);
        // The last try ends without a preamble, because nothing follows it.
        if (attempt == kSendAttempts) break;
        SendPreamble(s, false);
    }
    return BlockResult{CommResult::NoGood, blockNo};
}

// Variable 22, for example, gives 56 on a standard unit and 72 on a 100-series unit. Variable 27
// gives 216 on both. Variable 13 and any number outside 0..35 give kBadVariable.
int CuProtocol::VariableOffsetFor(int variable, CuModel model) {
    const int count = static_cast<int>(kVariableOffsets.size());
    if (variable < 0 || variable >= count) return kBadVariable;
    const int offset = kVariableOffsets[static_cast<std::size_t>(variable)];
    const int moved = variable - kFirstMovedVariable;
    if (offset != kBadVariable && model == CuModel::Series100 && moved >= 0 &&
        moved < static_cast<int>(kVariableOffsets100.size()))
        return kVariableOffsets100[static_cast<std::size_t>(moved)];
    return offset;
}

// A bad variable is told to the user and read as offset 0, which is also variable 1's offset, so
// the caller cannot tell the two apart from the result.
int CuProtocol::VariableOffset(int variable) const {
    const int offset = VariableOffsetFor(variable, session_.unit().cuModel);
    if (offset == kBadVariable) {
        session_.user().message(loadString(str::BadVariableOffset));
        return 0;
    }
    return offset;
}

}  // namespace vantor
