// The conversation with an XB recorder:
//   PC  55 x 1199  E0 x 15  AA AA                          wake-up
//   XB  F0 F0 AA AA  "QQ" N  N bytes  check                identification
//   PC  AA AA AA AA  AA 18 n                               block n (255: end of transfer)
//   XB  F0 F0 AA AA  n  256 bytes  check1  check2          check1 = n + sum, check2 = 2 x sum
//   PC  AA AA AA AA  AA 81                                 the block again
//   PC  (wake-up) 22  opt1 opt2  33 x 6  settings [printer] [tables]  sum    set-up

#include "recorders/xb/XbRecorder.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>

#include "base/LocalTime.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "comms/PortSession.h"
#include "comms/Preamble.h"
#include "comms/RecorderWake.h"
#include "model/Logdata.h"
#include "recorders/RecorderConnect.h"
#include "recorders/RecorderSetupSheet.h"
#include "recorders/xb/XbData.h"
#include "recorders/xb/XbSettings.h"
#include "recorders/xb/XbSetupImage.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

// After the preamble every command starts with this byte: AA 18 n asks for block n, and AA 81 asks
// for the same block again.
constexpr std::uint8_t kCommandPrefix = 0xAA;
constexpr std::uint8_t kRequestBlock = 0x18;
constexpr std::uint8_t kRepeat = 0x81;
constexpr std::uint8_t kSetup = 0x22;
constexpr std::uint8_t kSetupPad = 0x33;
constexpr int kIdentByteMs = 25;
constexpr int kBlockByteMs = 200;
constexpr int kIdentTries = 3;
constexpr int kIdentPauseMs = 1000;
// The pause after a garbled identification is 1000 ms plus 0 to 327 ms.
constexpr int kIdentPauseSpreadMs = 327;
constexpr int kNotReadPauseMs = 1200;
// Kept apart from readOnce's other results (1, 0, -2, -3), so ReadXbRecorder can tell a restart
// from them.
constexpr int kRestart = 1000;  // readOnce: start again from the connection
// The window's start and last-record times.
constexpr int kItemStartTime = 1052;
constexpr int kItemLastTime = 1053;
constexpr const char* kDateTimeFormat = "%d/%m/%Y %H:%M:%S";

}  // namespace

XbRecorder::XbRecorder(PortSession& session, Logdata& doc) : session_(session), doc_(doc) {}

// The text is kept so a retry can add its mark to it: "." for each block asked for again, "!!" for
// a failed check.
void XbRecorder::status(const std::string& text) {
    status_ = text;
    session_.view().setItemText(kItemStatus, status_);
}

// The faulty-clock notice is shown only once per recorder object, even when restarted reads pass
// the clock's notices again; other notices are shown each time.
void XbRecorder::tell(const std::vector<std::string>& notices) {
    for (const std::string& n : notices) {
        if (n == loadString(str::RecorderTimeFaulty)) {
            if (timeWarningTold_) continue;
            timeWarningTold_ = true;
        }
        session_.user().message(n);
    }
}

// --- connecting ----------------------------------------------------------------------

CommResult XbRecorder::wakeAndIdentify() {
    // Only a garbled identification is tried again, up to 3 times; a failed wake-up or sync, a
    // time-out or a cancel ends the call at once.
    for (int t = 0; t < kIdentTries; ++t) {
        const CommResult woken = RecorderWake(session_);
        if (woken != CommResult::Ok) return woken;
        const CommResult synced = SyncWithUnit(session_, 1);
        if (synced != CommResult::Ok) return synced;
        std::vector<std::uint8_t> bytes;
        ByteResult b;
        // The second Q is waited for only when the first one came.
        bool whole = session_.WaitByte(kIdentByteMs, 0).is('Q') &&
                     session_.WaitByte(kIdentByteMs, 0).is('Q');
        const ByteResult n = whole ? session_.WaitByte(kIdentByteMs, 0) : ByteResult{};
        whole = whole && n.ok();
        // n.value bytes follow; a time-out stops the loop, and the call then returns TimedOut.
        for (int i = 0; whole && i < n.value; ++i) {
            b = session_.WaitByte(kIdentByteMs, 0);
            whole = b.ok();
            bytes.push_back(static_cast<std::uint8_t>(b.value));
        }
        const ByteResult check = whole ? session_.WaitByte(kIdentByteMs, 0) : ByteResult{};
        if (session_.cancelled()) return session_.cancelCode();
        if (!whole || !check.ok()) return CommResult::TimedOut;
        id_ = ParseXbIdentification(bytes, check.value);
        if (id_) return CommResult::Ok;
        // A garbled identification: the recorder is given a moment before the next try.
        status(loadString(str::PleaseWait));
        // One generator serves all recorders and is seeded once, so the pauses differ from try to
        // try.
        static std::minstd_rand spread{std::random_device{}()};
        session_.Delay(kIdentPauseMs + static_cast<int>(spread() % (kIdentPauseSpreadMs + 1)));
        if (session_.cancelled()) return session_.cancelCode();
    }
    return CommResult::TimedOut;
}

CommResult XbRecorder::connect() {
    return ConnectRecorder(session_, [this] { return wakeAndIdentify(); });
}

// --- blocks ----------------------------------------------------------------------------

XbRecorder::Attempt XbRecorder::receiveBlock(int& received) {
    // A block reply is a sync, the block number, 256 bytes and two checks, with 200 ms allowed for
    // each byte.
    const CommResult synced = SyncWithUnit(session_, 1);
    if (session_.cancelled()) return Attempt::Cancelled;
    if (synced != CommResult::Ok) return Attempt::Failed;
    const ByteResult number = session_.WaitByte(kBlockByteMs, 0);
    if (!number.ok()) return session_.cancelled() ? Attempt::Cancelled : Attempt::Failed;
    int sum = 0;
    for (std::size_t i = 0; i < kXbBlockSize; ++i) {
        const ByteResult b = session_.WaitByte(kBlockByteMs, 0);
        if (session_.cancelled()) return Attempt::Cancelled;
        if (!b.ok()) return Attempt::Failed;  // "Blockerr": the block stopped short
        buffer_[i] = static_cast<std::uint8_t>(b.value);
        sum += b.value;
    }
    const ByteResult check1 = session_.WaitByte(kBlockByteMs, 0);
    const ByteResult check2 = session_.WaitByte(kBlockByteMs, 0);
    if (session_.cancelled()) return Attempt::Cancelled;
    // Example: block 6 with bytes summing 1000 needs check1 (6 + 1000) & 255 = 238 and check2 2000
    // & 255 = 208.
    if (!check1.is((number.value + sum) & 0xFF) || !check2.is((2 * sum) & 0xFF)) {
        status(status_ + "!!");
        return Attempt::Failed;
    }
    // Set only on success; the caller compares it with the block it asked for.
    received = number.value;
    return Attempt::Ok;
}

// Returns 0 when the asked block came (and for 255, which is only sent), n minus the received
// number when another block came, -1 after kAttempts failed attempts and -2 on a cancel. A
// numerator and denominator of 0 mark a settings read.
int XbRecorder::ReadXbBlock(int n, int numerator, int denominator) {
    // Emptied first so bytes left from an earlier reply are not taken for this one.
    session_.PurgeRx();
    SendPreamble(session_);
    for (const int b : {static_cast<int>(kCommandPrefix), static_cast<int>(kRequestBlock), n})
        session_.PutByte(static_cast<std::uint8_t>(b));
    session_.Flush();
    if (n == kXbEndOfTransfer) return 0;

    // Each failed attempt zeroes the buffer, empties the queue and sends AA 81 so the recorder
    // sends the block again.
    int received = -1;
    for (int attempt = 1;; ++attempt) {
        const Attempt a = receiveBlock(received);
        if (a == Attempt::Cancelled) return -2;
        if (a == Attempt::Ok) break;
        if (attempt >= kAttempts) {
            SendPreamble(session_);
            buffer_[kXbBlockSize - 1] = 255;
            return -1;
        }
        status(status_ + ".");
        buffer_.fill(0);
        session_.PurgeRx();
        SendPreamble(session_);
        session_.PutByte(kCommandPrefix);
        session_.PutByte(kRepeat);
        session_.Flush();
    }

    // serialPrefix holds the version readOnce took from the identification; settings and
    // calibration blocks (below 6) keep their bytes.
    const int version = doc_.unit.serialPrefix;
    if (version < kXbFirstPt100Version && received >= kXbFirstDataBlock) {
        // Readings below the range: the recorder's own markers, taken as no reading.
        for (std::uint8_t& b : buffer_)
            if (b <= 2) b = 0;
    }
    if (denominator > 0) {
        // Example: 512 of 1024 bytes gives 50%. Records so far are the bytes divided by 3 on a
        // PT100 unit, otherwise by the channels in use.
        session_.view().setProgress(static_cast<int>(100LL * numerator / denominator));
        int used = 0;
        for (std::size_t i = 0; i < doc_.unit.size(); ++i)
            used += doc_.unit.at(i).type != SensorType::NotUsed;
        const int perRecord = version >= kXbFirstPt100Version ? 3 : std::max(1, used);
        session_.view().setItemText(kItemPackets,
                                    formatString(str::RecordsSoFar, {numerator / perRecord}));
    } else {
        status(loadString(str::GettingSettings));
    }
    return n - received;
}

// Asks again while a different block number comes back, up to kAttempts times; a failure (-1) or a
// cancel (-2) from ReadXbBlock ends it at once.
int XbRecorder::readUntilArrived(int block, int numerator, int denominator) {
    for (int asked = 0; asked < kAttempts; ++asked) {
        const int r = ReadXbBlock(block, numerator, denominator);
        if (r == 0 || r == -1 || r == -2) return r;
    }
    return -1;
}

// --- the read --------------------------------------------------------------------------

int XbRecorder::ReadXbRecorder(bool withData) {
    // Returns 1 when read, 0 on a failure or an empty recorder, -2 when cancelled and -3 when the
    // recorder did not answer. A block that could not be read starts the whole conversation again
    // after a message and a 1200 ms pause, with no limit on the restarts.
    for (;;) {
        const int r = readOnce(withData);
        if (r != kRestart) return r;
        session_.user().message(loadString(str::RecorderNotRead));
        session_.Delay(kNotReadPauseMs);
        if (session_.cancelled()) return -2;
    }
}

int XbRecorder::readOnce(bool withData) {
    const CommResult connected = connect();
    if (connected == CommResult::NoResponse) return -3;
    // A failed connection that was not cancelled gives 0, not a restart.
    if (connected != CommResult::Ok) return session_.cancelled() ? -2 : 0;
    Logger& unit = doc_.unit;
    unit.serialNumber = id_->serial;
    // The version goes into serialPrefix, which ReadXbBlock and the steps below read as the
    // version.
    unit.serialPrefix = id_->version;
    unit.modelByte = id_->byte3;
    tell(id_->clock.notices());

    status(loadString(str::GettingSettings));
    const int settings = readUntilArrived(0, 0, 0);
    if (settings == -2) return -2;
    if (settings != 0) return kRestart;
    // Copied because every later block reuses buffer_, and the pass count is read from this block
    // further down.
    const std::array<std::uint8_t, kXbBlockSize> block0 = buffer_;
    tell(DecodeXbSettings(block0, doc_).notices());

    const int version = unit.serialPrefix;
    const bool pt100 = version >= kXbFirstPt100Version;
    if (pt100 && version >= kXbFirstCalibratedVersion) {
        std::array<std::uint8_t, kXbBlockSize> high{};
        // Blocks 1 to 5 are read in order; block 4 is kept, and block 5 is still in buffer_ when
        // both go to the external channel's table.
        for (int block = 1; block <= 5; ++block) {
            const int r = readUntilArrived(block, 0, 0);
            if (r == -2) return -2;
            if (r != 0) return kRestart;
            if (block == 4) high = buffer_;
        }
        if (!ApplyXbCalibrationTable(high, buffer_, unit.at(1)))
            session_.user().message(loadString(str::CalibrationTableInaccurate));
    }
    // A settings-only read, as the set-up makes, ends here with a preamble and no data blocks.
    if (!withData) {
        SendPreamble(session_);
        return 1;
    }

    const bool overwrite = unit.modeFlag != 0;
    const XbDataSize size = XbDataSizeOf(id_->lastBlock, id_->bytesUsed, overwrite);
    std::array<const Sensor*, 3> channels{};
    int used = 0;
    for (int i = 0; i < 3; ++i) {
        if (unit.at(i).type == SensorType::NotUsed) continue;
        channels[i] = &unit.at(i);
        ++used;
    }
    // Records count as 3 bytes on a PT100 unit, otherwise as one per channel in use (at least 1);
    // for example, 6655 bytes over 3 gives 2218.
    const int perRecord = pt100 ? 3 : std::max(used, 1);
    session_.view().setTitle(unit.SerialText());
    status(formatString(str::CollectingRecords, {size.bytes / perRecord}));

    // The pass count is a 16-bit value, with byte 31 high and byte 32 low.
    const int passes = block0[31] * 256 + block0[32];
    const int written =
        (id_->lastBlock - kXbFirstDataBlock) * static_cast<int>(kXbBlockSize) + id_->bytesUsed;
    // Example in overwrite mode: 2 passes, 100 bytes written and 2 channels move the start by
    // (6654 + 100) / 2 = 3377 intervals.
    if (overwrite) doc_.startTime += XbOverwrittenRecords(passes, written, used) * unit.interval;
    unit.recordingStart = doc_.startTime;
    session_.view().setItemText(kItemStartTime, formatLocalTime(kDateTimeFormat, doc_.startTime));
    // The last record lies (records - 1) intervals after the start, never before it.
    session_.view().setItemText(
        kItemLastTime,
        formatLocalTime(kDateTimeFormat, doc_.startTime + static_cast<Time>(std::max(
                                                              size.bytes / perRecord - 1, 0)) *
                                                              unit.interval));

    doc_.RewindFill();
    XbDataDecoder decoder(doc_, channels, pt100, size.full, passes, doc_.startTime, unit.interval);
    int done = 0;
    // Blocks from 6 on are read until the byte count is met, the last one only in part: 522 bytes
    // take blocks 6 and 7 whole and 10 bytes of block 8.
    for (int block = kXbFirstDataBlock; done < size.bytes && block < kXbBlocks; ++block) {
        const int count = std::min(static_cast<int>(kXbBlockSize), size.bytes - done);
        const int r = readUntilArrived(block, done + count, size.bytes);
        if (r == -2) return -2;
        if (r != 0) return kRestart;
        decoder.FeedBlock(buffer_, static_cast<std::size_t>(count));
        done += count;
    }
    // The end of transfer goes out even when no record was decoded; its result is not used.
    ReadXbBlock(kXbEndOfTransfer);
    // Fewer codes than used channels means not one whole record came.
    if (!decoder.anyRecord()) {
        session_.user().message(loadString(str::NoDataInRecorder));
        return 0;
    }
    if (overwrite)
        RotateXbCodes(doc_);
    else
        doc_.AppendCode(kEndOfData);

    // Only the channels in use stay with the unit. A copy of a sensor takes its
    // settings, not its place: the channel number (internal 0, external 1, door 2)
    // goes with it by hand.
    std::vector<std::unique_ptr<Sensor>> kept;
    // Channels of type NotUsed are dropped; for example, keeping internal and door gives a unit of
    // two channels still numbered 0 and 2.
    for (std::size_t i = 0; i < unit.size(); ++i) {
        const Sensor& channel = unit.at(i);
        if (channel.type == SensorType::NotUsed) continue;
        kept.push_back(std::make_unique<Sensor>(channel));
        kept.back()->channelNumber = channel.channelNumber;
    }
    unit.RemoveAll();
    for (auto& channel : kept) unit.AddChannel(std::move(channel));
    session_.view().beep(1);
    return 1;
}

// --- the set-up --------------------------------------------------------------------------

CommResult XbRecorder::SendXbSetup(Time recordingStart, bool typesChanged,
                                   bool calibrationPending) {
    Logger& unit = doc_.unit;
    // A non-zero refusal is a string id, and the recorder is not contacted.
    const XbSetupImages images =
        BuildXbSetup(unit, doc_.clock().now(), recordingStart, typesChanged, calibrationPending);
    if (images.refusal != 0) {
        session_.user().message(loadString(images.refusal));
        return CommResult::Failed;
    }
    // The set-up needs a fresh wake-up and identification before the 22 command.
    const CommResult connected = connect();
    if (connected != CommResult::Ok) return connected;
    session_.PutByte(kSetup);
    session_.Flush();
    status(loadString(calibrationPending ? str::SendingCalibration
                      : typesChanged     ? str::SendingSetupAndSensorData
                                         : str::SendingSettings));

    std::vector<std::uint8_t> bytes(images.options.begin(), images.options.end());
    bytes.insert(bytes.end(), 6, kSetupPad);
    for (const auto* part : {&images.settings, &images.printer, &images.tables})
        bytes.insert(bytes.end(), part->begin(), part->end());
    // The sum covers every byte after 22, not 22 itself, and only its low byte is sent: bytes
    // summing 1000 end with 232.
    int sum = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        session_.PutByte(bytes[i]);
        sum += bytes[i];
        // Progress is shown on every fifth byte; a cancel stops the sending at once, without the
        // sum byte.
        if (i % 5 == 0) session_.view().setProgress(static_cast<int>(100 * i / bytes.size()));
        if (session_.cancelled()) return session_.cancelCode();
    }
    session_.PutByte(static_cast<std::uint8_t>(sum & 0xFF));
    session_.Flush();
    session_.view().setProgress(100);
    return session_.cancelled() ? session_.cancelCode() : CommResult::Ok;
}

CommResult XbRecorder::SetUpXbRecorder(RecorderSetupSheet& sheet, const Logger* unitFromFile) {
    Logger& unit = doc_.unit;
    if (unitFromFile != nullptr) {
        unit.CopyFrom(*unitFromFile);
    } else {
        status(loadString(str::GettingSettings));
        // Only the settings are read; a result of 0 or -3 both give NoResponse.
        const int read = ReadXbRecorder(false);
        if (read == -2) return session_.cancelCode();
        if (read != 1) return CommResult::NoResponse;
    }
    // The types before the edit; a change in any of the first three channels makes the set-up
    // carry sensor data as well.
    std::array<SensorType, 3> before{};
    for (std::size_t i = 0; i < 3 && i < unit.size(); ++i) before[i] = unit.at(i).type;
    const auto choice = sheet.Edit(loadString(str::SetupXbTitle) + unit.SerialText(), unit);
    // A cancelled sheet ends the call without contacting the recorder again.
    if (!choice) return CommResult::Cancelled;
    bool typesChanged = false;
    for (std::size_t i = 0; i < 3 && i < unit.size(); ++i)
        typesChanged |= unit.at(i).type != before[i];
    return SendXbSetup(choice->recordingStart, typesChanged, choice->calibrationPending);
}

}  // namespace vantor
