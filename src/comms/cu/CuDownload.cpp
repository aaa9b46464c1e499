// The download conversation, after the unit was reached:
//   PC  (preamble) 66 66 52 52 <code hi> <code lo> <code lo>    "ffRR": read
//   CU  F0 F0 AA AA 52                                         "R"
//   PC  (preamble) 52 11                                       everything, then the status
//   CU  F0 F0 AA AA 00 L <status> <sum>
//   PC  (preamble) 11                                          the blocks
//   CU  block 1 (settings), blocks 2..4 (texts), each answered 06 (or 15 for again)
//   PC  11                                                     the data
//   CU  blocks 5 ..
// A part read sends "r" with the count of readings wanted twice (hi, lo, hi, lo) in
// place of "R"; a settings-only read answers the text blocks with 00.

#include "comms/cu/CuDownload.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "base/User.h"
#include "comms/PortSession.h"
#include "comms/Preamble.h"
#include "model/Logdata.h"
#include "model/LoggerGroup.h"
#include "sensors/SensorGroup.h"

namespace vantor {

namespace {

// Every read runs at this speed; FindCU on a cable may still step the port to the other speed
// while it searches.
constexpr int kReadBaud = 19200;
// 128 blocks of 256 bytes fill exactly the 32768-byte data_ buffer, so no accepted block count can
// overrun it.
constexpr int kMostDataBlocks = 128;
// Caps the byte count used for the record estimate at the size of the data buffer.
constexpr int kMostRecordBytes = 0x8000;
constexpr int kSettingsBlocks = CuProtocol::kSettingsBlocks;
// Data blocks are numbered straight after the settings and text blocks; this block lands at offset
// 0 of data_.
constexpr int kFirstDataBlock = kSettingsBlocks + 1;
constexpr int kProgramImageBytes = 32768;
// A session that is not interactive gives up after this many attempts; an interactive one goes on
// until kAttemptsBeforeAsking and then asks.
constexpr int kAutomaticAttempts = 7;
constexpr int kAttemptsBeforeAsking = 9;
constexpr int kDelayAfterFindMs = 5000;
constexpr int kDelayAfterFailureMs = 250;
constexpr int kDelayBeforeRetryMs = 100;
constexpr std::uint8_t kRequest = 0x11;  // status, then data
constexpr std::uint8_t kNoMore = 0x00;   // after the settings of a settings-only read

// One byte of a value, e.g. 0x012C gives 0x01 at shift 8 and 0x2C at shift 0.
int byteOf(int value, int shift) {
    return (value >> shift) & 0xFF;
}

}  // namespace

// texts_ starts zeroed and data_ starts as 0xFF; receiveBlock_ calls protocol_ only when invoked,
// so its place in the member order does not matter for construction.
CuDownload::CuDownload(PortSession& session, Logdata& doc)
    : session_(session),
      doc_(doc),
      protocol_(session),
      discovery_(session),
      modem_(session),
      receiveBlock_([this](int wanted, std::array<std::uint8_t, kCuBlockSize>& block) {
          return protocol_.ReceiveBlock(wanted, block);
      }),
      texts_(kCuTextBytes, 0),
      data_(kCuDataBytes, 0xFF) {}

// --- ReadCU ------------------------------------------------------------------------------

// An automatic reading names the unit; otherwise the user's connection is found.
CommResult CuDownload::reachUnit(int unitCode) {
    CommContext& context = session_.context();
    Logger& unit = doc_.unit;
    // No code named: the user's connection is chosen or searched for.
    if (unitCode == 0) return discovery_.ChooseAndFindCU(0);

    // A listed unit is called with the code, connection, speed, phone and port of its entry, and
    // FindCU then checks that it is this unit that answers.
    Logger* known = context.units != nullptr ? context.units->Find(unitCode) : nullptr;
    if (known != nullptr) {
        protocol_.setCuCode(known->serialNumber);
        unit.connection = known->connection;
        unit.baudRate = known->baudRate;
        unit.unitPhone = known->unitPhone;
        // A unit on an additional port is reached through the port its entry names.
        unit.extraPort = known->extraPort;
        if (const CommResult found = findCalledUnit(unitCode); found != CommResult::Ok)
            return found;
    } else {
        // An unlisted code is taken as a radio unit, which has no handshake, so the code is used
        // without being confirmed.
        protocol_.setCuCode(unitCode);
        unit.connection = ConnectionKind::Radio;
        context.settings.linkKind = ConnectionKind::Radio;
    }
    // Waits 5000 ms after the unit is reached and before the first command.
    session_.Delay(kDelayAfterFindMs);
    return CommResult::Ok;
}

// The unit is found on its port. A unit on a cable answers with its own code, which
// may be another unit's than the one called (`unitCode`, 0 for whichever answers): its
// readings are not taken for the called unit's.
CommResult CuDownload::findCalledUnit(int unitCode) {
    if (const CommResult found = discovery_.FindCU(); found != CommResult::Ok) return found;
    const int answered = protocol_.cuCode();
    // A code of 0 accepts whichever unit answers.
    if (unitCode == 0 || answered == unitCode) return CommResult::Ok;
    if (session_.interactive()) {
        // A code shows as two two-digit halves, e.g. 1234 as "12-34" and 507 as "05-07".
        const auto codeText = [](int code) { return format("%02d-%02d", code / 100, code % 100); };
        session_.user().message(
            formatString(str::AnotherUnitAnswered, {codeText(answered), codeText(unitCode)}));
    }
    return CommResult::UnitNotFound;
}

CommResult CuDownload::ReadCU(bool readData, int unitCode) {
    CommContext& context = session_.context();
    SessionView& view = session_.view();
    Logger& unit = doc_.unit;

    unit.baudRate = kReadBaud;
    std::string title =
        loadString(readData ? str::ReadCollectionUnitTitle : str::GettingSettingsFromUnit);
    view.setTitle(title);
    if (const CommResult reached = reachUnit(unitCode); reached != CommResult::Ok) return reached;

    const int code = protocol_.cuCode();
    // The code reached is remembered for the next conversation before any reading has succeeded.
    context.rememberedCuCode = code;
    title += " " + format("%02d-%02d", code / 100, code % 100);
    view.setTitle(title);
    std::string status = loadString(str::CallingUnit) + " @ ";
    if (unit.connection == ConnectionKind::Modem) status += unit.unitPhone;

    lastError_ = CommResult::Ok;
    bool success = false;
    // Attempts count from 1; retry controls appear from the third attempt on, and a failed attempt
    // continues the loop after lastError_ is set.
    for (int attempt = 1;; ++attempt) {
        if (attempt >= 3) {
            view.showRetryControls(true);
            if (session_.onCuPort()) session_.Delay(kDelayBeforeRetryMs);
        }
        // Without a user, the eighth attempt breaks out.
        if (attempt > kAutomaticAttempts && !session_.interactive()) break;
        // From the tenth attempt the user is asked; yes closes the port, searches for the unit
        // again and sets attempt to 0 so that the next pass is attempt 1 (dialling again for a
        // modem); no sets the cancel code, which the check below turns into a break.
        if (attempt > kAttemptsBeforeAsking) {
            if (context.user.askYesNo(loadString(str::NotSuccessfulContinue))) {
                session_.ClosePort(false);
                unit.connection = ConnectionKind::Unknown;
                protocol_.setCuCode(0);
                if (const CommResult found = findCalledUnit(unitCode); found != CommResult::Ok)
                    return found;
                attempt = 0;
                continue;
            }
            session_.setCancelCode(CommResult::Cancelled);
        }
        if (session_.cancelled()) break;

        if (const CommResult opened = session_.OpenLink(); opened != CommResult::Ok) return opened;
        // Each attempt wraps the status text in one more pair of dots, so the user can see the
        // attempts going by.
        status = "." + status + ".";
        view.setItemText(kItemStatus, status);
        // A modem is dialled only on the first attempt of an interactive session, and the unit is
        // then found again through the dialled line.
        if (unit.connection == ConnectionKind::Modem && attempt == 1 && session_.interactive()) {
            if (const CommResult dialled = modem_.Dial(unit.unitPhone, true, true);
                dialled != CommResult::Ok) {
                session_.ClosePort(true);
                return dialled;
            }
            if (const CommResult found = findCalledUnit(unitCode); found != CommResult::Ok)
                return found;
        }

        protocol_.SendCommand('R', 2);
        const CommResult sync = SyncWithUnit(session_, 1);
        if (session_.cancelled()) break;
        // No sync: NoResponse is recorded and the next attempt follows after a 250 ms pause.
        if (sync != CommResult::Ok) {
            lastError_ = CommResult::NoResponse;
            session_.Delay(kDelayAfterFailureMs);
            continue;
        }
        const ByteResult answer = session_.WaitByte(100, 0);
        if (session_.cancelled()) break;
        // The unit must confirm the read command with "R"; anything else counts as BadResponse.
        if (!answer.is('R')) {
            lastError_ = CommResult::BadResponse;
            session_.Delay(kDelayAfterFailureMs);
            continue;
        }

        SendPreamble(session_);
        // A part read sends "r" and the wanted count twice, e.g. 300 (0x012C) as 01 2C 01 2C.
        if (context.settings.readPartOnly) {
            const int count = context.settings.readXReadings;
            session_.PutByte('r');
            for (int twice = 0; twice < 2; ++twice) {
                session_.PutByte(static_cast<std::uint8_t>(byteOf(count, 8)));
                session_.PutByte(static_cast<std::uint8_t>(byteOf(count, 0)));
            }
        } else {
            session_.PutByte('R');
        }
        const CommResult result = ReadAll(readData);
        // An upgrade request ends the read at once, with no retry and no message.
        if (result == CommResult::UpgradeRequested) return result;
        if (result != CommResult::Ok) {
            lastError_ = result;
            // Any other failure, including corrupted data from the decoders, is kept in lastError_
            // and tried again.
            continue;
        }
        SyncWithUnit(session_, 0);
        success = true;
        break;
    }

    if (!success) {
        // The message is the abandonment text when cancelled, else the text tied to the last
        // error, or the generic error text when that error has none.
        const bool cancelled = session_.cancelled();
        if (session_.interactive()) {
            const int lastText = messageIdOf(lastError_);
            const int text = cancelled       ? str::ConnectionAbandoned
                             : lastText != 0 ? lastText
                                             : str::Error;
            context.user.message(loadString(text));
        }
        session_.ClosePort(false);
        if (cancelled) return session_.cancelCode();
        // A read that failed without recording an error reports Failed.
        return lastError_ != CommResult::Ok ? lastError_ : CommResult::Failed;
    }

    // Only a successful read checks the unit for channels and updates the unit list.
    unit.EnsureOneChannel(context.user);
    UpdateUnitList();
    return CommResult::Ok;
}

// A unit already listed keeps the number and port it is called on: the texts just
// read hold whatever the unit was set up with, and the list's are the ones that work.
void CuDownload::UpdateUnitList() {
    CommContext& context = session_.context();
    // Without a unit list nothing is updated and the unit keeps the phone and port that were read.
    if (context.units == nullptr) return;
    Logger& unit = doc_.unit;
    const Logger* entry =
        context.units->Update(protocol_.cuCode(), unit.projectName, unit.unitPhone, unit.extraPort,
                              unit.connection, true);
    if (entry == nullptr) return;
    unit.unitPhone = entry->unitPhone;
    unit.extraPort = entry->extraPort;
}

// --- ReadAll -----------------------------------------------------------------------------

CuDownload::VersionStep CuDownload::checkVersion(const std::vector<std::uint8_t>& image) {
    CommContext& context = session_.context();
    const CuStatus& s = protocol_.status;
    // The caller makes sure the image holds at least two bytes: its first two are the PC's program
    // major and minor version.
    const int pcMajor = image[0];
    const int pcMinor = image[1];
    // Versions compare as major * 256 + minor, e.g. 2.5 is 517 and 3.0 is 768.
    const int unitVersion = s.versionMajor * 256 + s.versionMinor;
    const int pcVersion = pcMajor * 256 + pcMinor;

    // Same version, or an upgrade already declined: only test mode goes on to compare checksums.
    if (unitVersion == pcVersion || upgradeDeclined_) {
        if (context.settings.testMode == 0) return VersionStep::Proceed;
        // The checksum is the sum of the image's first 32768 bytes kept to 16 bits; a mismatch
        // offers an upgrade and a refusal proceeds.
        unsigned pcSum = 0;
        const std::size_t n = std::min<std::size_t>(image.size(), kProgramImageBytes);
        for (std::size_t i = 0; i < n; ++i) pcSum += image[i];
        pcSum &= 0xFFFF;
        if (pcSum == static_cast<unsigned>(s.programSum)) return VersionStep::Proceed;
        const std::string question =
            formatString(str::CuProgramMismatch,
                         {static_cast<long long>(s.programSum), static_cast<long long>(pcSum)});
        return context.user.askYesNo(question) ? VersionStep::Upgrade : VersionStep::Proceed;
    }
    const std::initializer_list<MessageArg> versions = {
        static_cast<long long>(s.versionMajor), static_cast<long long>(s.versionMinor),
        static_cast<long long>(pcMajor), static_cast<long long>(pcMinor)};
    // An older unit program, or a major version above 64, offers an upgrade; a refusal is
    // remembered and the status is read again, and on that pass the check proceeds.
    if (s.versionMajor > 64 || unitVersion < pcVersion) {
        if (context.user.askYesNo(formatString(str::CuNeedsUpgrade, versions)))
            return VersionStep::Upgrade;
        upgradeDeclined_ = true;
        return VersionStep::ReadStatusAgain;
    }
    // A newer unit major version is only told; a newer minor version with the same major proceeds
    // without a word.
    if (s.versionMajor > pcMajor)
        context.user.message(formatString(str::CuProgramNewerThanPc, versions));
    return VersionStep::Proceed;
}

CommResult CuDownload::receiveTextBlocks() {
    std::array<std::uint8_t, kCuBlockSize> block{};
    // The text blocks follow the settings block; block `wanted` lands at (wanted - 2) * 256 in
    // texts_.
    for (int wanted = 2; wanted <= kSettingsBlocks; ++wanted) {
        BlockResult got;
        int repeats = 0;
        do {
            got = receiveBlock_(wanted, block);
        } while (got == BlockResult{CommResult::Ok, wanted - 1} && ++repeats <= kMostRepeats);
        if (got != BlockResult{CommResult::Ok, wanted}) return CommResult::DataBlock;
        std::copy(block.begin(), block.end(),
                  texts_.begin() + static_cast<std::ptrdiff_t>(wanted - 2) * kCuBlockSize);
    }
    return CommResult::Ok;
}

CommResult CuDownload::ReadAll(bool readData) {
    CommContext& context = session_.context();
    SessionView& view = session_.view();
    Logger& unit = doc_.unit;

    // The program file is only compared when a settings read may lead to an upgrade;
    // without one there is nothing to compare with.
    std::optional<std::vector<std::uint8_t>> image;
    // The program image is loaded only for a settings read, the one case that may offer an
    // upgrade.
    if (!readData && context.cuProgramImage) image = context.cuProgramImage(unit.cuModel);
    // The status header is read again only when checkVersion asks for it after a declined upgrade.
    for (;;) {
        const CommResult status = protocol_.ReadStatusHeader(context.settings.readPartOnly);
        if (status != CommResult::Ok) return status;
        // The PC's time is taken right after the status header, which carries the unit's clock, so
        // that the two can be compared.
        statusTime_ = doc_.clock().now();
        if (readData || !session_.interactive() || !image || image->size() < 2) break;
        const VersionStep step = checkVersion(*image);
        if (step == VersionStep::Upgrade) return CommResult::UpgradeRequested;
        if (step == VersionStep::Proceed) break;
    }

    const CuStatus& s = protocol_.status;
    // The model is set from the status before DecodeSettings, which needs it for the variable
    // offsets.
    unit.cuModel = cuModelFromStatusByte(s.model);
    const int start = s.dataStart;
    int end = s.dataEnd;
    // The data positions wrap round a ring of 0xC000: e.g. start 0xF000 and end 0x4200 give end
    // 0x10200, 0x1200 bytes and (0x1200 >> 8) + 1 = 19 blocks.
    if (end < start) end += kCuRingSize;
    const int blocks = readData ? std::min(((end - start) >> 8) + 1, kMostDataBlocks) : 0;
    view.setItemText(kItemPackets,
                     formatString(str::DataPacketsCount, {static_cast<long long>(blocks)}));

    view.showRetryControls(false);
    SendPreamble(session_);
    session_.PutByte(kRequest);
    // One request brings the settings block and then the text blocks; the settings are decoded and
    // told before the texts are received.
    if (receiveBlock_(1, settings_) != BlockResult{CommResult::Ok, 1}) return CommResult::DataBlock;
    const SettingsFindings settingsFound = DecodeSettings(
        settings_, [this](int v) { return protocol_.VariableOffset(v); }, doc_);
    TellNotices(settingsFound.notices(), context.user);

    // The record count is an estimate: e.g. 0x1200 bytes from a 100-series unit with 3 channels
    // give 4608 / 2 / 3 = 768.
    int records = std::min(end - start, kMostRecordBytes);
    if (unit.cuModel == CuModel::Series100) records /= 2;
    records /= std::max(doc_.channelCount(), 1);
    view.setItemText(kItemPackets,
                     formatString(str::RecordsCount, {static_cast<long long>(records)}));

    if (const CommResult r = receiveTextBlocks(); r != CommResult::Ok) return r;
    // After the text blocks, 0x11 asks for the data and 0x00 ends a settings-only read.
    if (readData) {
        session_.PutByte(kRequest);
        if (const CommResult r = ReceiveData(blocks, start); r != CommResult::Ok) return r;
    } else {
        session_.PutByte(kNoMore);
    }
    // The texts are decoded only once every block has arrived, so a failed read leaves the unit's
    // texts as they were.
    DecodeTexts(texts_, unit);

    // A data read sets the recording's start from the unit's clock; a settings read updates the
    // transmitter list instead.
    if (readData) {
        applyUnitClock();
    } else {
        UpdateTransmitterList();
    }
    return CommResult::Ok;
}

// --- data --------------------------------------------------------------------------------

CommResult CuDownload::ReceiveData(int blocks, int start) {
    const int channels = std::max(doc_.channelCount(), 1);
    // Bytes to drop at the front, so that the first value is the first channel's.
    int skip = (start & 0x3FFF) % channels;
    if (skip != 0) skip = channels - skip;

    // Refilling with 0xFF makes any part that no block reached read as 0xFF, even after an earlier
    // attempt.
    std::fill(data_.begin(), data_.end(), std::uint8_t{0xFF});
    std::array<std::uint8_t, kCuBlockSize> block{};
    int last = kSettingsBlocks;
    int wanted = kFirstDataBlock;
    int repeats = 0;
    for (;;) {
        const BlockResult received = receiveBlock_(wanted, block);
        // An abandoned connection is passed on as it is, not as a block error.
        if (received.result == CommResult::ConnectionAbandoned) return received.result;
        const int got = received.number;
        // A failed block or a block numbered 2 gives IncorrectBlockNumber, block 0 gives
        // IncorrectDataSize, and a number more than one ahead gives MissingBlocks.
        if (!received.ok() || got == 2) return CommResult::IncorrectBlockNumber;
        if (got == 0) return CommResult::IncorrectDataSize;
        if (got - last > 1) return CommResult::MissingBlocks;
        if (got <= last) {
            // The unit did not hear the acknowledgement and sent a block again: it is
            // not stored a second time, nor over a later block.
            if (++repeats > kMostRepeats) return CommResult::DataBlock;
            continue;
        }
        repeats = 0;
        const auto slot = static_cast<std::size_t>(got - kFirstDataBlock) * kCuBlockSize;
        // A block numbered past the end of data_ is refused and not written.
        if (slot + kCuBlockSize > data_.size()) return CommResult::IncorrectBlockNumber;
        std::copy(block.begin(), block.end(), data_.begin() + static_cast<std::ptrdiff_t>(slot));
        // Progress counts the settings and text blocks too, as the block numbers do.
        session_.view().setProgress(got * 100 / (blocks + kSettingsBlocks));
        last = got;
        wanted = got + 1;
        // The last block is numbered blocks + kSettingsBlocks, so exactly `blocks` data blocks are
        // taken.
        if (got >= blocks + kSettingsBlocks) break;
    }

    doc_.RewindFill();
    // The decoders read from after the dropped bytes to the end of data_ and stop at the
    // end-of-data marker.
    const std::span<const std::uint8_t> stored =
        std::span<const std::uint8_t>(data_).subspan(static_cast<std::size_t>(skip));
    const bool interactive = session_.interactive();
    const ReadingsFindings found = doc_.unit.cuModel == CuModel::Series100
                                       ? DecodeWords(stored, doc_, interactive)
                                       : DecodeBytes(stored, doc_, interactive);
    TellNotices(found.notices(), session_.user());
    // CorruptedData from the decoders fails ReadAll, so ReadCU tries the read again.
    return found.result;
}

// The last record was taken at the unit's time; the records before it step back.
void CuDownload::applyUnitClock() {
    const UnitClockCheck clock =
        CheckUnitClock(protocol_.status.clock, statusTime_, doc_.startTime);
    TellNotices(clock.notices(session_.interactive()), session_.user());
    const int records = CompleteRecords(doc_);
    // E.g. 10 complete records at a 60 s interval put the start 540 s before the unit's time.
    doc_.startTime = clock.time - static_cast<Time>(records - 1) * doc_.unit.interval;
}

// --- the settings path -------------------------------------------------------------------

void CuDownload::UpdateTransmitterList() {
    SensorGroup* transmitters = session_.context().transmitters;
    // The transmitter list is updated only when the context supplies one.
    if (transmitters != nullptr) doc_.unit.UpdateTransmitterList(*transmitters);
}

}  // namespace vantor
