/*
 * Reads a collection unit into the recording. ReadCU reaches the unit, either through its entry in
 * the unit list or by a search, and then repeats the read command until one attempt gets the sync
 * pattern and an "R" back. Each such attempt hands over to ReadAll. ReadAll reads the status
 * header, compares program versions when a settings read has a program image, then takes the
 * settings block, the text blocks and, for a data read, the data blocks. Every block comes through
 * receiveBlock_, which by default is the window's ReceiveBlock. What is decoded lands in doc_.
 */
#include "comms/CuDownload.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "base/User.h"
#include "comms/CommWindow.h"
#include "model/Logdata.h"
#include "model/LoggerGroup.h"
#include "sensors/SensorGroup.h"

namespace vantor {

namespace {

constexpr int kReadBaud = 19200;
constexpr int kStandardModelByte = 0x7F;
constexpr int kMostDataBlocks = 128;
constexpr int kMostRecordBytes = 0x8000;
// Block 1 is the settings block and blocks 2 .. kSettingsBlocks are the texts, so data blocks are
// numbered from the next one on.
constexpr int kFirstDataBlock = CommWindow::kSettingsBlocks + 1;
constexpr int kProgramImageBytes = 32768;
// An automatic reading gives up after this many attempts; an interactive one asks the user once
// kAttemptsBeforeAsking attempts have failed.
constexpr int kAutomaticAttempts = 7;
constexpr int kAttemptsBeforeAsking = 9;
constexpr int kDelayAfterFindMs = 5000;
constexpr int kDelayAfterFailureMs = 250;
constexpr int kDelayBeforeRetryMs = 100;
constexpr std::uint8_t kRequest = 0x11;  // status, then data
constexpr std::uint8_t kNoMore = 0x00;   // after the settings of a settings-only read

// byteOf(0x1234, 8) is 0x12 and byteOf(0x1234, 0) is 0x34.
int byteOf(int value, int shift) {
    return (value >> shift) & 0xFF;
}

}  // namespace

// The default block source captures the window by reference. Texts start zeroed and data starts at
// 0xFF.
CuDownload::CuDownload(CommWindow& window, Logdata& doc)
    : window_(window),
      doc_(doc),
      receiveBlock_([&window](int wanted, std::array<std::uint8_t, kCuBlockSize>& block) {
          return window.ReceiveBlock(wanted, block);
      }),
      texts_(kCuTextBytes, 0),
      data_(kCuDataBytes, 0xFF) {}

bool CuDownload::interactive() const {
    return !window_.context().settings.automatic();
}

// True when the window's port number is the one the settings name as the CU port.
bool CuDownload::onCuPort() const {
    return window_.comNumber() == window_.context().settings.cuPort;
}

// --- ReadCU ------------------------------------------------------------------------------

// An automatic reading names the unit; otherwise the user's connection is found.
bool CuDownload::reachUnit(int unitCode) {
    CommContext& context = window_.context();
    Logger& unit = doc_.unit;
    // With no code given, the user's connection is found. A listed code takes its connection
    // details from the list and is searched for. An unlisted code is taken as a radio unit without
    // any search. Both listed and unlisted codes then wait kDelayAfterFindMs.
    if (unitCode == 0) return window_.ChooseAndFindCU(0) != 0;

    Logger* known = context.units != nullptr ? context.units->Find(unitCode) : nullptr;
    if (known != nullptr) {
        window_.setCuCode(known->serialNumber);
        unit.connection = known->connection;
        unit.baudRate = known->baudRate;
        unit.unitPhone = known->unitPhone;
        // A unit on an additional port is reached through the port its entry names.
        unit.extraPort = known->extraPort;
        if (window_.FindCU() == 0) return false;
    } else {
        window_.setCuCode(unitCode);
        unit.connection = kConnectionRadio;
        context.settings.linkKind = kLinkRadio;
    }
    window_.Delay(kDelayAfterFindMs);
    return true;
}

int CuDownload::ReadCU(bool readData, int unitCode) {
    CommContext& context = window_.context();
    CommView& view = context.view;
    Logger& unit = doc_.unit;

    // This is set before the unit is reached, so FindCU can still change it; a radio connection
    // gets 9600, for example.
    unit.baudRate = kReadBaud;
    std::string title =
        loadString(readData ? str::ReadCollectionUnitTitle : str::GettingSettingsFromUnit);
    view.setTitle(title);
    if (!reachUnit(unitCode)) return 0;

    const int code = window_.cuCode();
    context.rememberedCuCode = code;
    // The CU code is shown as two pairs of digits, so code 1234 becomes "12-34".
    title += " " + format("%02d-%02d", code / 100, code % 100);
    view.setTitle(title);
    std::string status = loadString(str::CallingUnit) + " @ ";
    if (unit.connection == kConnectionModem) status += unit.unitPhone;

    lastError_ = 0;
    bool success = false;
    // The attempt count works like this. From attempt 3 on, the retry controls are shown. An
    // automatic reading stops at attempt 8. Interactive use asks at attempt 10: yes forgets the
    // code, searches again and sets attempt to 0, so the ++ restarts the count at 1; no sets the
    // cancel code, which ends the loop at the check below.
    for (int attempt = 1;; ++attempt) {
        if (attempt >= 3) {
            view.showRetryControls(true);
            if (onCuPort()) window_.Delay(kDelayBeforeRetryMs);
        }
        if (attempt > kAutomaticAttempts && !interactive()) break;
        if (attempt > kAttemptsBeforeAsking) {
            if (context.user.askYesNo(loadString(str::NotSuccessfulContinue))) {
                window_.ClosePort(false);
                unit.connection = -1;
                window_.setCuCode(0);
                if (window_.FindCU() == 0) return 0;
                attempt = 0;
                continue;
            }
            window_.setCancelCode(kCancelled);
        }
        if (window_.cancelCode() != 0) break;

        if (window_.OpenLink() == 0) return 0;
        // The dots grow by one on each side per attempt, ".x." then "..x..", as a sign of
        // progress.
        status = "." + status + ".";
        view.setItemText(kItemStatus, status);
        // A modem unit is dialled only on the first attempt of interactive use. After dialling,
        // the unit is searched for again.
        if (unit.connection == kConnectionModem && attempt == 1 && interactive()) {
            if (window_.Dial(unit.unitPhone, true, true) == 0) {
                window_.ClosePort(true);
                return 0;
            }
            if (window_.FindCU() == 0) return 0;
        }

        window_.SendCommand('R', 2);
        const int sync = window_.SyncWithUnit(1);
        if (window_.cancelCode() != 0) break;
        // Each failed attempt keeps its error in lastError_ and waits kDelayAfterFailureMs before
        // the next one.
        if (sync < 0) {
            lastError_ = kErrNoResponse;
            window_.Delay(kDelayAfterFailureMs);
            continue;
        }
        const int answer = window_.WaitByte(100, 0);
        if (window_.cancelCode() != 0) break;
        if (answer != 'R') {
            lastError_ = kErrBadResponse;
            window_.Delay(kDelayAfterFailureMs);
            continue;
        }

        window_.SendPreamble();
        // A partial read sends 'r' and then the reading count, high byte first, twice. For 300
        // (0x012C) the bytes are 'r' 01 2C 01 2C.
        if (context.settings.readPartOnly) {
            const int count = context.settings.readXReadings;
            window_.PutByte('r');
            for (int twice = 0; twice < 2; ++twice) {
                window_.PutByte(static_cast<std::uint8_t>(byteOf(count, 8)));
                window_.PutByte(static_cast<std::uint8_t>(byteOf(count, 0)));
            }
        } else {
            window_.PutByte('R');
        }
        const int result = ReadAll(readData);
        if (result == kUpgradeRequested) return kUpgradeRequested;
        // A failed conversation is kept as the last error and the next attempt starts at once,
        // with no delay.
        if (result < 0) {
            lastError_ = result;
            continue;
        }
        // With wait 0, SyncWithUnit only sets the lines and purges what the unit still sends, then
        // returns.
        window_.SyncWithUnit(0);
        success = true;
        break;
    }

    if (!success) {
        if (interactive()) {
            const bool cancelled = window_.cancelCode() != 0;
            // A negative error code doubles as the negated id of its message string, so
            // loadString(-lastError_) shows that error's text.
            const int text = cancelled        ? str::ConnectionAbandoned
                             : lastError_ < 0 ? -lastError_
                                              : str::Error;
            context.user.message(loadString(text));
        }
        window_.ClosePort(false);
        return 0;
    }

    unit.EnsureOneChannel(context.user);
    UpdateUnitList();
    return 1;
}

// A unit already listed keeps the number and port it is called on: the texts just
// read hold whatever the unit was set up with, and the list's are the ones that work.
void CuDownload::UpdateUnitList() {
    // Update returns the list's entry for this code, or null; only its phone and extra port are
    // copied back.
    CommContext& context = window_.context();
    if (context.units == nullptr) return;
    Logger& unit = doc_.unit;
    const Logger* entry = context.units->Update(window_.cuCode(), unit.projectName, unit.unitPhone,
                                                unit.extraPort, unit.connection, true);
    if (entry == nullptr) return;
    unit.unitPhone = entry->unitPhone;
    unit.extraPort = entry->extraPort;
}

// --- ReadAll -----------------------------------------------------------------------------

int CuDownload::checkVersion(const std::vector<std::uint8_t>& image) {
    CommContext& context = window_.context();
    const CuStatus& s = window_.status;
    // The caller passes an image of at least two bytes; its first two bytes are the PC program's
    // major and minor version.
    const int pcMajor = image[0];
    const int pcMinor = image[1];
    // Versions compare as major * 256 + minor, so 2.5 is 517 and 3.0 is 768.
    const int unitVersion = s.versionMajor * 256 + s.versionMinor;
    const int pcVersion = pcMajor * 256 + pcMinor;

    // With equal versions, or an upgrade already declined, only test mode looks further. It sums
    // the first 32768 bytes of the image, keeps the low 16 bits, and asks about an upgrade when
    // that sum differs from the unit's programSum.
    if (unitVersion == pcVersion || upgradeDeclined_) {
        if (context.settings.testMode == 0) return 0;
        unsigned pcSum = 0;
        const std::size_t n = std::min<std::size_t>(image.size(), kProgramImageBytes);
        for (std::size_t i = 0; i < n; ++i) pcSum += image[i];
        pcSum &= 0xFFFF;
        if (pcSum == static_cast<unsigned>(s.programSum)) return 0;
        const std::string question =
            formatString(str::CuProgramMismatch,
                         {static_cast<long long>(s.programSum), static_cast<long long>(pcSum)});
        return context.user.askYesNo(question) ? kUpgradeRequested : 0;
    }
    const std::initializer_list<MessageArg> versions = {
        static_cast<long long>(s.versionMajor), static_cast<long long>(s.versionMinor),
        static_cast<long long>(pcMajor), static_cast<long long>(pcMinor)};
    // An older unit, or one whose major version is above 64, is offered an upgrade. Declining
    // returns 1 so that ReadAll reads the status again.
    if (s.versionMajor > 64 || unitVersion < pcVersion) {
        if (context.user.askYesNo(formatString(str::CuNeedsUpgrade, versions)))
            return kUpgradeRequested;
        upgradeDeclined_ = true;
        return 1;
    }
    // A unit with a newer major version only gets a message; a newer minor version with the same
    // major goes on with no message.
    if (s.versionMajor > pcMajor)
        context.user.message(formatString(str::CuProgramNewerThanPc, versions));
    return 0;
}

int CuDownload::receiveTextBlocks() {
    std::array<std::uint8_t, kCuBlockSize> block{};
    // Each text block is stored at (wanted - 2) blocks into texts_. If the unit sends the block
    // before the one asked for again, it is read again, up to kMostRepeats more times. Any other
    // number fails the read.
    for (int wanted = 2; wanted <= CommWindow::kSettingsBlocks; ++wanted) {
        int got = 0;
        int repeats = 0;
        do {
            got = receiveBlock_(wanted, block);
        } while (got == wanted - 1 && ++repeats <= kMostRepeats);
        if (got != wanted) return kErrDataBlock;
        std::copy(block.begin(), block.end(),
                  texts_.begin() + static_cast<std::ptrdiff_t>(wanted - 2) * kCuBlockSize);
    }
    return 0;
}

int CuDownload::ReadAll(bool readData) {
    CommContext& context = window_.context();
    CommView& view = context.view;
    Logger& unit = doc_.unit;

    // The program file is only compared when a settings read may lead to an upgrade;
    // without one there is nothing to compare with.
    std::optional<std::vector<std::uint8_t>> image;
    // The image is fetched only for a settings read whose context can supply one.
    if (!readData && context.cuProgramImage) image = context.cuProgramImage(unit.cuModel);
    for (;;) {
        const int status = window_.ReadStatusHeader(context.settings.readPartOnly);
        if (status < 0) return status;
        // This PC time goes with the unit's clock in the header and is used later by
        // applyUnitClock.
        statusTime_ = doc_.clock().now();
        // Because a declined upgrade sets upgradeDeclined_, the second checkVersion takes its
        // first branch, so the status is read at most twice.
        if (readData || !interactive() || !image || image->size() < 2) break;
        const int check = checkVersion(*image);
        if (check == kUpgradeRequested) return check;
        if (check == 0) break;
    }

    const CuStatus& s = window_.status;
    // Model byte 0x7F stands for the standard model; any other byte is kept as the model.
    unit.cuModel = s.model == kStandardModelByte ? kCuModelStandard : s.model;
    const int start = s.dataStart;
    int end = s.dataEnd;
    // When the end has wrapped round the ring, one ring size is added so that the difference stays
    // positive.
    if (end < start) end += kCuRingSize;
    // One block is counted per 256 bytes plus one, capped at kMostDataBlocks. A span of 0x0450
    // bytes gives (0x04) + 1 = 5 blocks.
    const int blocks = readData ? std::min(((end - start) >> 8) + 1, kMostDataBlocks) : 0;
    view.setItemText(kItemPackets,
                     formatString(str::DataPacketsCount, {static_cast<long long>(blocks)}));

    view.showRetryControls(false);
    window_.SendPreamble();
    window_.PutByte(kRequest);
    // The settings block has to come back as block 1.
    if (receiveBlock_(1, settings_) != 1) return kErrDataBlock;
    DecodeSettings(
        settings_, [this](int v) { return window_.VariableOffset(v); }, doc_);

    // DecodeSettings runs first, so channelCount already reflects the unit's channels. For
    // example, 0x1200 bytes on model 100 with 3 channels give 4608 / 2 / 3 = 768 records.
    int records = std::min(end - start, kMostRecordBytes);
    if (unit.cuModel == kCuModel100) records /= 2;
    records /= std::max(doc_.channelCount(), 1);
    view.setItemText(kItemPackets,
                     formatString(str::RecordsCount, {static_cast<long long>(records)}));

    if (const int r = receiveTextBlocks(); r < 0) return r;
    // A data read asks for more with kRequest, and a settings read ends with kNoMore. The texts
    // are decoded only after that.
    if (readData) {
        window_.PutByte(kRequest);
        if (const int r = ReceiveData(blocks, start); r < 0) return r;
    } else {
        window_.PutByte(kNoMore);
    }
    DecodeTexts(texts_, unit);

    if (readData) {
        applyUnitClock();
    } else {
        UpdateTransmitterList();
    }
    return 1;
}

// --- data --------------------------------------------------------------------------------

int CuDownload::ReceiveData(int blocks, int start) {
    const int channels = std::max(doc_.channelCount(), 1);
    // Bytes to drop at the front, so that the first value is the first channel's.
    int skip = (start & 0x3FFF) % channels;
    if (skip != 0) skip = channels - skip;

    // Blocks never received are left as 0xFF.
    std::fill(data_.begin(), data_.end(), std::uint8_t{0xFF});
    std::array<std::uint8_t, kCuBlockSize> block{};
    int last = CommWindow::kSettingsBlocks;
    int wanted = kFirstDataBlock;
    int repeats = 0;
    for (;;) {
        const int got = receiveBlock_(wanted, block);
        if (got == kErrConnectionAbandoned) return got;
        // The abandoned code is returned as it is; other codes below -1, and block 2 (a text
        // block), count as wrong numbers.
        if (got < -1 || got == 2) return kErrIncorrectBlockNumber;
        if (got == 0) return kErrIncorrectDataSize;
        if (got - last > 1) return kErrMissingBlocks;
        // A block numbered at or below the last one stored is counted as a repeat. That includes
        // -1 and the settings and text numbers 1, 3 and 4, which are never stored.
        if (got <= last) {
            // The unit did not hear the acknowledgement and sent a block again: it is
            // not stored a second time, nor over a later block.
            if (++repeats > kMostRepeats) return kErrDataBlock;
            continue;
        }
        repeats = 0;
        const auto slot = static_cast<std::size_t>(got - kFirstDataBlock) * kCuBlockSize;
        if (slot + kCuBlockSize > data_.size()) return kErrIncorrectBlockNumber;
        std::copy(block.begin(), block.end(), data_.begin() + static_cast<std::ptrdiff_t>(slot));
        // With 10 blocks, block 9 shows 9 * 100 / 14 = 64 percent.
        window_.context().view.setProgress(got * 100 / (blocks + CommWindow::kSettingsBlocks));
        last = got;
        wanted = got + 1;
        if (got >= blocks + CommWindow::kSettingsBlocks) break;
    }

    doc_.RewindFill();
    const std::span<const std::uint8_t> stored =
        std::span<const std::uint8_t>(data_).subspan(static_cast<std::size_t>(skip));
    // Model 100 stores two bytes per value and is decoded as words; other models are decoded as
    // bytes.
    return doc_.unit.cuModel == kCuModel100 ? DecodeWords(stored, doc_, interactive())
                                            : DecodeBytes(stored, doc_, interactive());
}

// The last record was taken at the unit's time; the records before it step back.
void CuDownload::applyUnitClock() {
    const Time unitTime = CheckUnitClock(window_.status.clock, statusTime_, doc_.startTime,
                                         interactive(), doc_.user());
    const int records = CompleteRecords(doc_);
    // For example, 100 records at interval 600 start 99 * 600 = 59400 before the unit's time.
    doc_.startTime = unitTime - static_cast<Time>(records - 1) * doc_.unit.interval;
}

// --- the settings path -------------------------------------------------------------------

void CuDownload::UpdateTransmitterList() {
    SensorGroup* transmitters = window_.context().transmitters;
    // Nothing is written when the context has no transmitter list.
    if (transmitters != nullptr) doc_.unit.UpdateTransmitterList(*transmitters);
}

}  // namespace vantor
