/*
 * Drives an XC recorder through a PortSession. ReadXcRecorder reaches it with ConnectRecorder and
 * wakeAndIdentify, reads settings block 0 through readSettingsBlock and decodes it into the
 * document. It then fetches data blocks 1, 2, … through readData, each by ReadXcBlock, which pairs
 * requestBlock with receiveBlock and retries. Every accepted block lands in block_, which callers
 * copy out at once, and status_ holds the status text that retries extend. SetUpXcRecorder wakes
 * the recorder, sends the command byte and the built set-up message at a paced rate, and reads one
 * acknowledgement byte after the sync. Cancellation is checked after each exchange and comes out
 * as -2 or the session's cancel code.
 */
#include "recorders/xc/XcRecorder.h"

#include <algorithm>
#include <vector>

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "comms/PortSession.h"
#include "comms/Preamble.h"
#include "model/Logdata.h"
#include "recorders/RecorderConnect.h"
#include "recorders/RecorderSetupSheet.h"
#include "recorders/xc/XcDataArea.h"
#include "recorders/xc/XcSetupMessage.h"
#include "recorders/xc/XcWake.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

// Command bytes as the class diagram shows them: the identification request after the wake-up, the
// settings request, the request prefix, the next and repeat block codes, and the set-up command.
constexpr std::uint8_t kIdentify = 0xFF;
constexpr std::uint8_t kSettingsRequest = 0x00;
constexpr std::uint8_t kRequest = 0xAA;
constexpr std::uint8_t kNextBlock = 0x18;
constexpr std::uint8_t kRepeatBlock = 0x81;
constexpr std::uint8_t kSetupCommand = 0x22;
// Waits in milliseconds for each identity byte, each block byte and the set-up acknowledgement;
// the pauses below are in pace units passed to PaceDelay.
constexpr int kIdentityByteMs = 25;
constexpr int kBlockByteMs = 200;
constexpr int kAcknowledgeMs = 400;
constexpr int kWakePause = 10;
constexpr int kTextPause = 60;
constexpr int kSettingsAttempts = 3;
// Delays before a whole read is tried again, after a settings block or a data block could not be
// read.
constexpr int kRestartMs = 4000;
constexpr int kAfterFailedReadMs = 1200;
// A data byte of this value marks the read as unverified and is stored one lower.
constexpr int kUnverifiedByte = 255;

// A plain sum with no wrap; the caller takes it modulo 256.
int sumOf(std::span<const std::uint8_t> bytes) {
    int sum = 0;
    for (const std::uint8_t b : bytes) sum += b;
    return sum;
}

}  // namespace

XcRecorder::XcRecorder(PortSession& session, Logdata& doc) : session_(session), doc_(doc) {}

// The text is kept so that retries can extend it with "." or "!!".
void XcRecorder::showStatus(const std::string& text) {
    status_ = text;
    session_.view().setItemText(kItemStatus, status_);
}

void XcRecorder::showProgress(int readings, int total) {
    // With no total, as for block 0, the settings message is shown instead of a percentage.
    if (total <= 0) {
        session_.view().setItemText(kItemStatus, loadString(str::GettingSettings));
        return;
    }
    // Clamped because the caller counts the whole last block, which may run past the total; the
    // product is widened so large totals cannot overflow, e.g. 512 of 600 shows 85.
    const int shown = std::min(readings, total);
    session_.view().setProgress(static_cast<int>(static_cast<long long>(shown) * 100 / total));
    session_.view().setItemText(kItemPackets, formatString(str::RecordsSoFar, {shown}));
}

// --- blocks ---------------------------------------------------------------------------

void XcRecorder::requestBlock(int n, bool again) {
    // Only the first request for block 0 is skipped; a retry of block 0 still sends the repeat
    // code.
    if (!again && n == 0) return;  // the identification step asked for it
    // Stale input is dropped so that the sync search starts on this block's answer.
    session_.PurgeRx();
    SendPreamble(session_);
    session_.PutByte(kRequest);
    session_.PutByte(again ? kRepeatBlock : kNextBlock);
}

// The block into `block_`; the number it carried, TimedOut when it was cut short or
// failed its checks, or the cancel code.
ByteResult XcRecorder::receiveBlock(int n) {
    const ByteResult sync = XcSync(session_);
    if (!sync.ok()) return sync;
    const ByteResult number = session_.WaitByte(kBlockByteMs, 0);
    if (!number.ok()) return number;
    for (std::uint8_t& b : block_) {
        const ByteResult r = session_.WaitByte(kBlockByteMs, 0);
        if (!r.ok()) return r;
        b = static_cast<std::uint8_t>(r.value);
    }
    const ByteResult check = session_.WaitByte(kBlockByteMs, 0);
    if (!check.ok()) return check;
    // Example: block number 3 with bytes summing to 1000 needs check byte (3 + 1000) % 256 = 235.
    const bool sound = check.value == (number.value + sumOf(block_)) % 256;
    // The modulo lets block 255 be followed by block 0.
    const bool expected = number.value == n || number.value == (n + 1) % 256;
    // A bad block is reported as TimedOut so the caller treats it like a lost one and asks again.
    if (!sound || !expected) return ByteResult{CommResult::TimedOut, number.value};
    return number;
}

BlockResult XcRecorder::ReadXcBlock(int n, int numerator, int denominator) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt > 0) showStatus(status_ + ".");
        requestBlock(n, attempt > 0);
        const ByteResult got = receiveBlock(n);
        // Cancel is checked before the result because a cancelled wait also fails.
        if (session_.cancelled()) return BlockResult{session_.cancelCode(), -1};
        if (got.ok()) {
            // The settings block is kept exactly as sent; only readings are cleaned.
            if (n != 0) {
                for (std::uint8_t& b : block_) {
                    if (b == kUnverifiedByte) {
                        b = kUnverifiedByte - 1;
                        unverified_ = true;
                    } else if (b <= 2) {
                        b = 0;
                    }
                }
            }
            // numerator counts the readings before this block, so this shows them plus a full
            // block; showProgress clamps it to the total.
            showProgress(numerator + static_cast<int>(kXcBlockSize), denominator);
            return BlockResult{CommResult::Ok, got.value};
        }
        showStatus(status_ + "!!");
    }
    XcWake(session_);
    // A cancel during the wake-up is reported rather than DataBlock.
    if (session_.cancelled()) return BlockResult{session_.cancelCode(), -1};
    return BlockResult{CommResult::DataBlock, -1};
}

// --- the read ------------------------------------------------------------------------

CommResult XcRecorder::wakeAndIdentify() {
    session_.PaceDelay(kWakePause);
    if (const CommResult woken = XcWake(session_); woken != CommResult::Ok) return woken;
    session_.PutByte(kIdentify);
    session_.Flush();
    // Input is purged after Flush so that only bytes answering the identification request are
    // searched for the sync.
    session_.PurgeRx();
    const ByteResult sync = XcSync(session_);
    if (session_.cancelled()) return session_.cancelCode();
    if (!sync.ok()) return CommResult::TimedOut;
    // The recorder answers with two "Q" bytes after the sync; any other byte or an expired wait
    // fails the identification.
    for (int i = 0; i < 2; ++i) {
        const ByteResult q = session_.WaitByte(kIdentityByteMs, 0);
        if (session_.cancelled()) return session_.cancelCode();
        if (!q.is('Q')) return CommResult::TimedOut;
    }
    return CommResult::Ok;
}

CommResult XcRecorder::readSettingsBlock() {
    showStatus(loadString(str::GettingSettings));
    SendPreamble(session_);
    // Requested once here; ReadXcBlock(0) then only listens on its first attempt, and this loop
    // gives up after three failed ReadXcBlock calls, each with its own retries and wake-up.
    session_.PutByte(kSettingsRequest);
    for (int attempt = 0; attempt < kSettingsAttempts; ++attempt) {
        const BlockResult got = ReadXcBlock(0, 0, 0);
        if (got.ok()) {
            // Copied because every later block overwrites block_.
            settings_ = block_;
            return CommResult::Ok;
        }
        if (session_.cancelled()) return session_.cancelCode();
    }
    return CommResult::DataBlock;
}

// The readings into the document; false when a block could not be read.
bool XcRecorder::readData(int size) {
    // The XC has one channel, made by DecodeXcSettings, whose conversion turns each byte into a
    // code.
    Sensor& channel = doc_.unit.at(0);
    doc_.RewindFill();
    // One extra slot for the end-of-data code appended after a successful read.
    doc_.reserveCodes(static_cast<std::size_t>(size) + 1);
    int collected = 0;
    // Data blocks are numbered from 1; with size 600, blocks 1 and 2 give 256 readings each and
    // block 3 only its first 88.
    for (int n = 1; collected < size; ++n) {
        const BlockResult got = ReadXcBlock(n, collected, size);
        if (!got.ok()) return false;
        const int take = std::min(size - collected, static_cast<int>(kXcBlockSize));
        for (int i = 0; i < take; ++i) doc_.AppendCode(channel.ByteToCode(block_[i]));
        collected += take;
    }
    return true;
}

int XcRecorder::ReadXcRecorder(bool withData) {
    if (session_.link() == nullptr) {
        if (const CommResult opened = session_.OpenLink(); opened != CommResult::Ok) {
            failure_ = opened;
            return 0;
        }
    }
    User& user = session_.user();
    for (;;) {
        // Reset on each pass so that a retried read reports only its own 255s and starts with an
        // empty status.
        unverified_ = false;
        status_.clear();
        const CommResult reached = ConnectRecorder(session_, [this] { return wakeAndIdentify(); });
        // Cancellation during connecting is checked before its result, so a cancel gives -2, not
        // 0.
        if (session_.cancelled()) return -2;
        if (reached != CommResult::Ok) {
            failure_ = reached;
            return 0;
        }
        if (readSettingsBlock() != CommResult::Ok) {
            if (session_.cancelled()) return -2;
            // Said as for the data, so that a recorder whose settings never come whole
            // is not tried again and again in silence.
            user.message(loadString(str::RecorderNotRead));
            session_.Delay(kRestartMs);
            if (session_.cancelled()) return -2;
            // The whole read starts again from connecting; only a cancel or a failed connection
            // ends the loop.
            continue;
        }

        const XcSettingsFindings found =
            DecodeXcSettings(settings_, doc_, session_.settings().testMode != 0);
        TellNotices(found.notices(), user);
        if (!withData) return 1;

        // The number of readings is derived from the settings block and the decoded unit.
        const int size = XcDataSize(settings_, doc_.unit);
        showStatus(formatString(str::CollectingRecords, {size}));
        // With size 0, readData reads no block and succeeds, so the empty case is handled after
        // it.
        if (!readData(size)) {
            if (session_.cancelled()) return -2;
            user.message(loadString(str::RecorderNotRead));
            session_.Delay(kAfterFailedReadMs);
            if (session_.cancelled()) return -2;
            continue;
        }
        if (size == 0) {
            user.message(loadString(str::NoDataInRecorder));
            failure_ = CommResult::Failed;
            return 0;
        }
        // The end code goes after the readings, into the slot reserved for it.
        doc_.AppendCode(kEndOfData);
        session_.view().beep(3);
        if (unverified_) user.message(loadString(str::DataNotVerified));
        // The wake-up is sent once more after the read; a cancel during it turns success into -2.
        XcWake(session_);
        return session_.cancelled() ? -2 : 1;
    }
}

// --- the set-up ------------------------------------------------------------------------

int XcRecorder::SetUpXcRecorder(const RecorderSetupChoice& choice) {
    // XcWake fails only on a cancel, so any failure here gives -2.
    if (XcWake(session_) != CommResult::Ok) return -2;
    session_.PutByte(kSetupCommand);
    session_.PaceDelay(kWakePause);
    showStatus(
        loadString(choice.calibrationPending ? str::SendingCalibration : str::SendingSettings));

    const std::vector<std::uint8_t> message =
        XcSetupMessage(doc_.unit, choice.recordingStart, choice.calibrationPending);
    // The last byte is the sum, sent without the text pace.
    const std::size_t sumAt = message.size() - 1;
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (session_.cancelled()) return -2;
        // The recorder stores each text byte as it comes, which takes it a while.
        const bool slow = i >= kXcSetupTextsFrom && i < sumAt;
        // An extra pause comes before the first text byte.
        if (i == kXcSetupTextsFrom) session_.PaceDelay(kTextPause);
        session_.PutByte(message[i], slow ? kTextPause : 0);
        if (slow) session_.view().setProgress(static_cast<int>(i * 100 / sumAt));
    }
    session_.Flush();

    const ByteResult sync = XcSync(session_);
    if (session_.cancelled()) return -2;
    // -1: no sync came, so the recorder did not answer.
    if (!sync.ok()) return -1;
    const ByteResult acknowledged = session_.WaitByte(kAcknowledgeMs, 0);
    if (session_.cancelled()) return -2;
    // A missing acknowledgement within 400 ms also gives 0.
    return acknowledged.ok() ? acknowledged.value : 0;
}

}  // namespace vantor
