/*
 * Emulates a collection unit on a serial line. Bytes written to it pass through layers: a wake
 * state machine that wants a preamble ending in two 0xAA, a frame layer that recognises repeated
 * command letters and the identify and repeater-test requests, fixed-length fields collected raw,
 * and a conversation state that drives the read (status header, then blocks) and the set-up and
 * program uploads. Answers go onto `output_` as sync bytes plus payload after a delay, and `live_`
 * interleaves its own packets; receive, lineChanged and takeOutput each first emit what `live_`
 * has due. A FaultPlan injects dropped status, bad checksums, repeated or refused blocks, broken
 * uploads, lateness, silence and a dead unit.
 */
#include "emulators/CollectionUnit.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>

#include "emulators/TransmitterMessage.h"

namespace vantor {

namespace {

constexpr std::uint8_t kPreambleStart = 0xFF;
constexpr std::uint8_t kWakeEnd = 0xAA;
constexpr std::uint8_t kCommandPrefix = 'f';
constexpr std::uint8_t kIdentify = 0x50;
constexpr std::uint8_t kRepeaterTest = 'T';
constexpr std::uint8_t kBlockStart = 0x02;
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kNak = 0x15;
constexpr std::uint8_t kRequest = 0x11;
constexpr std::uint8_t kNoMore = 0x00;
constexpr std::size_t kCodeBytes = 3;   // high, low, low
constexpr std::size_t kCountBytes = 4;  // high, low, high, low
constexpr std::size_t kTestBytes = 5;   // the test counter five times
constexpr std::uint8_t kUploadStart = 0xAA;
constexpr std::uint8_t kUploadEnd = 0xFF;
// Block number, the data and the checksum.
constexpr std::size_t kUploadFieldBytes = CollectionUnit::kUploadBlockSize + 2;
// An upload the unit hears nothing of for this long is given up.
constexpr Micros kUploadSilence = std::chrono::seconds(1);

// The command letters and how often each is repeated in its frame.
int repeatOf(std::uint8_t letter) {
    switch (letter) {
        case 'R':
            return 2;  // read
        case 'S':
            return 3;  // write (set-up or program)
        case 't':
            return 2;  // transmitter test
        case 'C':
            return 2;  // live reporting on
        case 'D':
            return 2;  // live reporting off
        // 0 marks a byte that is no command letter; the F2 state then drops the frame.
        default:
            return 0;
    }
}

bool isPreambleByte(std::uint8_t b) {
    // These bytes are tolerated inside a preamble only before its first 0xAA.
    return b == 0xFF || b == 0x00 || b == 0xE0;
}

}  // namespace

CollectionUnit::CollectionUnit(const CuConfig& config, FaultPlan faults)
    : image_(config),
      faults_(std::move(faults)),
      output_(config.baud),
      lineBaud_(config.baud),
      live_(config, faults_),
      program_{config.versionMajor, config.versionMinor, config.programSum} {}

void CollectionUnit::receive(std::span<const std::uint8_t> bytes, Micros now) {
    live_.emitDue(now, output_);  // what was due goes first
    // Live packets still go out once the unit is dead; only what it hears is ignored.
    if (dead_) return;
    for (const std::uint8_t b : bytes) onByte(b, now);
}

void CollectionUnit::lineChanged(const LineState& line, Micros now) {
    live_.emitDue(now, output_);
    lineBaud_ = line.baud;
    // DTR alone decides whether the live reporter is online.
    live_.setOnline(line.dtr, now);
}

std::vector<std::uint8_t> CollectionUnit::takeOutput(Micros now) {
    live_.emitDue(now, output_);
    return output_.take(now);
}

std::optional<Micros> CollectionUnit::nextOutputTime() const {
    const std::optional<Micros> mine = output_.next();
    const std::optional<Micros> live = live_.next();
    // When both are pending the earlier one wins; e.g. 5 ms and 3 ms give 3 ms.
    if (mine && live) return std::min(*mine, *live);
    return mine ? mine : live;
}

// --- the layers of what the unit hears ---------------------------------------------

void CollectionUnit::startField(Field field, std::size_t length) {
    field_ = field;
    fieldLength_ = length;
    fieldBytes_.clear();
}

void CollectionUnit::onByte(std::uint8_t b, Micros now) {
    // Bytes arriving while the unit erases or copies a program are lost entirely, preambles
    // included.
    if (now < deafUntil_) return;
    live_.stopTuning();
    // For example, a block byte heard 1.5 s after the last one drops the upload first, and the
    // byte is then read as if the unit were idle.
    if (conversation_ == Conversation::Upload && now - lastHeard_ > kUploadSilence) dropUpload();
    lastHeard_ = now;
    // A field takes bytes raw, so a 0xFF inside block data or a code is not taken as a new
    // preamble.
    if (field_ != Field::None) {
        fieldBytes_.push_back(b);
        if (fieldBytes_.size() == fieldLength_) onField(now);
        return;
    }
    switch (wake_) {
        case Wake::Asleep:
            if (b == kPreambleStart) {
                wake_ = Wake::Preamble;
                wakeAAs_ = 0;
            }
            return;
        case Wake::Preamble:
            if (b == kWakeEnd) {
                if (++wakeAAs_ == 2) {
                    wake_ = Wake::Awake;
                    frame_ = Frame::None;
                    // During an upload every preamble is followed by a block.
                    if (conversation_ == Conversation::Upload)
                        startField(Field::UploadBlock, kUploadFieldBytes);
                }
            } else if (b == kPreambleStart) {
                wakeAAs_ = 0;  // a new preamble begins
            } else if (!isPreambleByte(b) || wakeAAs_ != 0) {
                wake_ = Wake::Asleep;
            }
            return;
        case Wake::Awake:
            // While awake, 0xFF always starts a new preamble, so it can reach the conversation
            // only inside a field.
            if (b == kPreambleStart) {
                wake_ = Wake::Preamble;
                wakeAAs_ = 0;
                return;
            }
            onPayload(b, now);
            return;
    }
}

void CollectionUnit::onPayload(std::uint8_t b, Micros now) {
    switch (frame_) {
        // A byte other than the second 'f' is not consumed here; it falls through and is read
        // afresh below.
        case Frame::F1:
            frame_ = Frame::None;
            if (b == kCommandPrefix) {
                frame_ = Frame::F2;
                return;
            }
            break;
        case Frame::F2:
            frame_ = Frame::None;
            if (repeatOf(b) > 0) {
                letter_ = b;
                letterCount_ = 1;
                frame_ = Frame::Letters;
                // Every letter listed repeats at least twice, so this finishes the letters only
                // for a letter repeated once.
                if (letterCount_ == repeatOf(b)) {
                    frame_ = Frame::None;
                    startField(Field::Code, kCodeBytes);
                }
            }
            return;  // "f" "f" and an unknown letter: a garbled frame
        case Frame::Letters:
            frame_ = Frame::None;
            // "f f S S S" plus three code bytes is a write command; "f f S S R" drops the frame,
            // and the 'R' is consumed.
            if (b == letter_ && ++letterCount_ == repeatOf(letter_))
                startField(Field::Code, kCodeBytes);
            else if (b == letter_)
                frame_ = Frame::Letters;
            return;
        case Frame::P1:
            frame_ = Frame::None;
            // Unit code 0x1234 is answered R R 12 34.
            if (b == kIdentify) {
                conversation_ = Conversation::Idle;
                const int code = image_.config().code;
                answer({'R', 'R', static_cast<std::uint8_t>(code >> 8),
                        static_cast<std::uint8_t>(code & 0xFF)},
                       now);
                // Tuning starts once this answer is off the line, not while it is still being
                // sent.
                live_.startTuning(std::max(now, output_.freeAt()));
                return;
            }
            break;
        case Frame::T1:
            frame_ = Frame::None;
            if (b == kRepeaterTest) {
                startField(Field::RepeaterCode, kCodeBytes);
                return;
            }
            break;
        case Frame::None:
            break;
    }
    // 'f', 0x50 and 'T' always start a frame here, so the conversation never sees them.
    if (b == kCommandPrefix) {
        frame_ = Frame::F1;
    } else if (b == kIdentify) {
        frame_ = Frame::P1;
    } else if (b == kRepeaterTest) {
        frame_ = Frame::T1;
    } else {
        onConversation(b, now);
    }
}

void CollectionUnit::onField(Micros now) {
    const Field field = field_;
    field_ = Field::None;
    // A copy is taken because a handler may start a new field, which clears `fieldBytes_`.
    const std::vector<std::uint8_t> f = fieldBytes_;
    // The code is sent high, low, low; two lows that differ are garbled.
    std::optional<int> code;
    // For example 12 34 34 gives 0x1234, while 12 34 35 gives no code.
    if (f.size() >= kCodeBytes && f[1] == f[2]) code = f[0] << 8 | f[1];
    switch (field) {
        case Field::Code:
            onCommand(letter_, code, now);
            return;
        case Field::Count:
            // The count comes twice; two copies that differ are a garbled request.
            if (f[0] == f[2] && f[1] == f[3]) {
                // For example 00 64 00 64 asks for the last 100 records.
                partialCount_ = (f[0] << 8) | f[1];
                conversation_ = Conversation::WantStatus;
            } else {
                conversation_ = Conversation::Idle;
            }
            return;
        case Field::UploadBlock:
            onUploadBlock(f, now);
            return;
        case Field::RepeaterCode:
            conversation_ = Conversation::Idle;
            if (code) answerRepeaterTest(*code, now);
            return;
        case Field::TestBytes:
            answerTest(f, now);
            return;
        case Field::None:
            return;
    }
}

void CollectionUnit::onCommand(std::uint8_t letter, std::optional<int> code, Micros now) {
    conversation_ = Conversation::Idle;
    pending_.clear();  // a command ends any upload
    // The test is decided before the own-code check, since it may name the unit or any transmitter
    // it hears.
    if (letter == 't' && code && hears(*code)) {
        startField(Field::TestBytes, kTestBytes);
        return;
    }
    // A garbled code is an empty optional, which never equals the unit's code, so the command is
    // ignored.
    if (code != image_.config().code) return;
    switch (letter) {
        case 'R':
            conversation_ = Conversation::ReadAnswered;
            answer({'R'}, now);
            return;
        case 'C':
        case 'D':
            live_.setReporting(letter == 'C', now);
            return;
        case 'S':
            conversation_ = Conversation::WriteAnswered;
            // A lower-case 's' tells the PC that each ACK or NAK of an upload block carries the
            // next block wanted.
            answer({static_cast<std::uint8_t>(image_.config().reportsWantedBlock ? 's' : 'S')},
                   now);
            return;
        default:
            return;
    }
}

// --- the read conversation ---------------------------------------------------------

void CollectionUnit::onConversation(std::uint8_t b, Micros now) {
    switch (conversation_) {
        case Conversation::Idle:
            return;
        case Conversation::ReadAnswered:
            // 'R' asks for the whole store (`partialCount_` -1); 'r' is followed by a count field
            // asking for only the last records.
            if (b == 'R') {
                partialCount_ = -1;
                conversation_ = Conversation::WantStatus;
            } else if (b == 'r') {
                startField(Field::Count, kCountBytes);
            }
            return;
        case Conversation::WantStatus:
            if (b == kRequest) sendStatus(now);
            return;
        case Conversation::StatusSent:
            if (b == kRequest) {
                conversation_ = Conversation::Blocks;
                sendBlock(1, now);
            }
            return;
        case Conversation::Blocks:
            if (b == kAck) {
                onAcknowledged(now);
            } else if (b == kNak) {
                sendBlock(block_, now);
            } else if ((b == kRequest || b == kNoMore) && block_ == CuImage::kSettingsBlocks) {
                heldAfterTexts_ = b;
            }
            return;
        case Conversation::AfterTexts:
            if (b == kRequest || b == kNoMore) afterTexts(b, now);
            return;
        case Conversation::WriteAnswered:
            if (b == 'S') {
                startUpload(UploadKind::Setup);
                answer({kRequest}, now);
            } else if (b == 'M') {
                // Ready once the program memory is erased; deaf until then.
                startUpload(UploadKind::Program);
                // The request is scheduled for the end of the erase, and the bytes the PC sends
                // before then are lost.
                const Micros erase = image_.config().eraseTime;
                answerAfter({kRequest}, now, erase);
                deafUntil_ = now + erase;
            }
            return;
        case Conversation::WantStart:
            if (b == kUploadStart) {
                conversation_ = Conversation::Upload;
                answer({kRequest}, now);
            }
            return;
        case Conversation::Upload:
            // onByte starts a block field after every preamble while an upload runs.
            return;  // blocks come as fields after their preambles
    }
}

// --- the set-up and program uploads -------------------------------------------------

void CollectionUnit::startUpload(UploadKind kind) {
    conversation_ = Conversation::WantStart;
    uploadKind_ = kind;
    // For example, 1024 bytes in blocks of 128 make 8 upload blocks.
    const int bytes = kind == UploadKind::Setup ? kSetupBytes : kProgramBytes;
    pending_.assign(static_cast<std::size_t>(bytes), 0);
    uploadBlocks_ = bytes / kUploadBlockSize;
    uploadNext_ = 0;
    // The count of uploads started is what limits the breakUploads fault.
    ++uploadsStarted_;
}

void CollectionUnit::dropUpload() {
    pending_.clear();
    conversation_ = Conversation::Idle;
    // Only a block field in progress is abandoned; any other field keeps collecting.
    if (field_ == Field::UploadBlock) field_ = Field::None;
}

void CollectionUnit::onUploadBlock(const std::vector<std::uint8_t>& f, Micros now) {
    // With breakUploadAfter 2 and breakUploads 1, the first upload stops answering once two blocks
    // are in, and the second runs through.
    const bool breaking = faults_.breakUploadAfter >= 0 &&
                          uploadNext_ >= faults_.breakUploadAfter &&
                          (faults_.breakUploads == 0 || uploadsStarted_ <= faults_.breakUploads);
    if (breaking) {
        dropUpload();
        return;
    }
    // A dead unit hears nothing more: receive returns before any byte.
    if (faults_.dieAfterUploadBlocks >= 0 && uploadNext_ >= faults_.dieAfterUploadBlocks) {
        dead_ = true;
        dropUpload();
        return;
    }
    const int number = f[0];
    // Block 3 whose data sum to 0x1FE gives 3 + 0x1FE = 0x201, so the checksum byte must be 0x01.
    unsigned sum = static_cast<unsigned>(number);
    for (std::size_t i = 1; i <= kUploadBlockSize; ++i) sum += f[i];
    const bool reports = image_.config().reportsWantedBlock;
    std::vector<std::uint8_t> reply;
    // Counts the hearings of each block number; a refuseUpload entry refuses the first `times` of
    // them.
    const int heard = ++uploadsHeard_[number];
    bool refused = false;
    for (const FaultPlan::BlockFault& r : faults_.refuseUpload)
        refused = refused || (r.block == number && heard <= r.times);
    // Besides bad checksums, a block ahead of the next one wanted or past the end is refused.
    if (refused || (sum & 0xFF) != f[kUploadFieldBytes - 1] || number > uploadNext_ ||
        number >= uploadBlocks_) {
        reply = {kNak};
        if (reports) reply.push_back(static_cast<std::uint8_t>(uploadNext_));
        answer(reply, now);
        return;
    }
    // A block sent again is copied over its earlier copy but does not advance `uploadNext_`.
    std::copy(f.begin() + 1, f.begin() + 1 + kUploadBlockSize,
              pending_.begin() + static_cast<std::ptrdiff_t>(number) * kUploadBlockSize);
    if (number == uploadNext_) ++uploadNext_;

    reply = {kAck};
    reply.insert(reply.end(), kSync.begin(), kSync.end());
    // The reply is ACK, sync, then 0xFF after the last block, or ACK (plus the block wanted)
    // before it; e.g. with block 3 wanted: ACK sync ACK 3.
    const bool complete = uploadNext_ == uploadBlocks_;
    if (complete) {
        reply.push_back(kUploadEnd);
    } else {
        reply.push_back(kAck);
        if (reports) reply.push_back(static_cast<std::uint8_t>(uploadNext_));
    }
    answer(reply, now);
    // Completion comes after the reply is queued, so the copy time is counted from when the end
    // byte has gone out.
    if (complete) completeUpload(now);
}

void CollectionUnit::completeUpload(Micros now) {
    conversation_ = Conversation::Idle;
    if (uploadKind_ == UploadKind::Setup) {
        setupImage_ = std::exchange(pending_, {});
        image_.TakeSetup(setupImage_);
        return;
    }
    programImage_ = std::exchange(pending_, {});
    unsigned sum = 0;
    for (const std::uint8_t b : programImage_) sum += b;
    // The first two program bytes become the version the status header reports, and the 16-bit
    // byte sum becomes the program sum.
    program_ = {programImage_[0], programImage_[1], static_cast<std::uint16_t>(sum & 0xFFFF)};
    // Copying the new program in, once the end byte is out.
    deafUntil_ = std::max(now, output_.freeAt()) + Micros(image_.config().copyTime);
}

// --- the radio tests ------------------------------------------------------------------

// A transmitter's code: its serial bytes b and c (new style) or c and d (old style).
bool CollectionUnit::hears(int code) const {
    if (code == image_.config().code) return true;
    for (const RadioTransmitter& t : image_.config().transmitters) {
        // Serial 0xABCDEF gives 0xABCD new style and 0xCDEF old style.
        const int bc = static_cast<int>(t.oldStyle ? t.serial & 0xFFFF : t.serial >> 8 & 0xFFFF);
        if (bc == code) return true;
    }
    return false;
}

void CollectionUnit::answerTest(const std::vector<std::uint8_t>& f, Micros now) {
    conversation_ = Conversation::Idle;
    // The counter comes five times; copies that differ are a garbled request.
    if (std::adjacent_find(f.begin(), f.end(), std::not_equal_to<>()) != f.end()) return;
    // One byte is at most 255, so "%05d" always yields five digits, e.g. 7 gives "00007".
    char digits[8];
    std::snprintf(digits, sizeof digits, "%05d", f[0]);
    answer(std::vector<std::uint8_t>(digits, digits + 5), now);
}

void CollectionUnit::answerRepeaterTest(int code, Micros now) {
    for (const RadioTransmitter& t : image_.config().transmitters) {
        // Only repeaters answer, and only the first whose code matches; with no match the unit
        // stays silent.
        if (!isRepeater(t.type)) continue;
        const auto serial = t.oldStyle ? t.serial : t.serial >> 8;
        if (static_cast<int>(serial & 0xFFFF) != code) continue;
        // The code bytes and the hop count 1 + repeaters are sent with their bits reversed.
        answer({'R', 'R', reversedBits(static_cast<std::uint8_t>(code >> 8)),
                reversedBits(static_cast<std::uint8_t>(code & 0xFF)),
                reversedBits(static_cast<std::uint8_t>(1 + t.repeaters))},
               now);
        return;
    }
}

void CollectionUnit::onAcknowledged(Micros now) {
    const bool repeat = std::find(faults_.repeatBlock.begin(), faults_.repeatBlock.end(), block_) !=
                        faults_.repeatBlock.end();
    // A block listed in repeatBlock is sent a second time on its first ACK only; `repeated_`
    // remembers it.
    if (repeat && repeated_.insert(block_).second) {
        sendBlock(block_, now);
        return;
    }
    // After the last settings block the PC chooses: 0x11 for the data blocks, 0x00 to stop.
    if (block_ == CuImage::kSettingsBlocks) {
        conversation_ = Conversation::AfterTexts;
        const int held = std::exchange(heldAfterTexts_, -1);
        if (held >= 0) afterTexts(static_cast<std::uint8_t>(held), now);
        return;
    }
    // The ACK of the last block ends the read.
    if (block_ >= lastBlock()) {
        conversation_ = Conversation::Idle;
        return;
    }
    sendBlock(block_ + 1, now);
}

void CollectionUnit::afterTexts(std::uint8_t b, Micros now) {
    if (b == kNoMore) {
        conversation_ = Conversation::Idle;
        return;
    }
    conversation_ = Conversation::Blocks;
    // Data blocks are numbered on from the settings blocks.
    sendBlock(CuImage::kSettingsBlocks + 1, now);
}

void CollectionUnit::sendStatus(Micros now) {
    dataEnd_ = image_.dataEnd();
    // A partial read starts where the last `partialCount_` records begin instead of at the start
    // of the data.
    dataStart_ = partialCount_ >= 0 ? image_.startForLast(partialCount_) : image_.dataStart();
    dataBlocks_ = CuImage::dataBlockCount(dataStart_, dataEnd_);
    // The first dropStatus requests go unanswered; the conversation stays in WantStatus, so the
    // next 0x11 tries again with the range recomputed.
    if (statusDropped_ < faults_.dropStatus) {
        ++statusDropped_;
        return;
    }
    conversation_ = Conversation::StatusSent;
    answer(statusHeader(now), now);
}

std::vector<std::uint8_t> CollectionUnit::statusHeader(Micros now) const {
    const CuConfig& c = image_.config();
    // The unit's clock is its configured time plus the emulator's time in whole seconds.
    const Time clock = c.clock + std::chrono::duration_cast<std::chrono::seconds>(now).count();
    const std::array<int, 6> fields = CuImage::clockFields(clock);
    std::vector<std::uint8_t> status{static_cast<std::uint8_t>(program_.versionMajor),
                                     static_cast<std::uint8_t>(program_.versionMinor),
                                     static_cast<std::uint8_t>(dataStart_ >> 8),
                                     static_cast<std::uint8_t>(dataStart_ & 0xFF),
                                     static_cast<std::uint8_t>(dataEnd_ >> 8),
                                     static_cast<std::uint8_t>(dataEnd_ & 0xFF)};
    for (const int f : fields) status.push_back(static_cast<std::uint8_t>(f));
    status.push_back(static_cast<std::uint8_t>(program_.sum >> 8));
    status.push_back(static_cast<std::uint8_t>(program_.sum & 0xFF));
    status.push_back(statusByteOf(c.model));
    status.insert(status.end(), c.extraStatus.begin(), c.extraStatus.end());

    // 0, L, the L - 1 status bytes, and a checksum over L and the status bytes.
    std::vector<std::uint8_t> out;
    out.reserve(status.size() + 3);
    // Fifteen status bytes without extras give L = 16 and an 18-byte header.
    const auto length = static_cast<std::uint8_t>(status.size() + 1);
    out.push_back(0);
    out.push_back(length);
    unsigned sum = length;
    for (const std::uint8_t s : status) {
        out.push_back(s);
        sum += s;
    }
    out.push_back(static_cast<std::uint8_t>(sum & 0xFF));
    return out;
}

void CollectionUnit::sendBlock(int number, Micros now) {
    block_ = number;
    const std::array<std::uint8_t, CuImage::kBlockSize> data =
        number <= CuImage::kSettingsBlocks
            ? image_.block(number)
            : image_.dataBlock(dataStart_, dataEnd_, number - CuImage::kSettingsBlocks - 1);
    unsigned sum = static_cast<unsigned>(number);
    for (const std::uint8_t d : data) sum += d;
    auto checksum = static_cast<std::uint8_t>(sum & 0xFF);

    // A badChecksum entry spoils the first `times` sends of its block by one.
    const int sent = ++sends_[number];
    for (const FaultPlan::BlockFault& f : faults_.badChecksum)
        if (f.block == number && sent <= f.times)
            checksum = static_cast<std::uint8_t>(checksum + 1);

    std::vector<std::uint8_t> payload{kBlockStart, static_cast<std::uint8_t>(number)};
    payload.insert(payload.end(), data.begin(), data.end());
    payload.push_back(checksum);
    answer(payload, now);
}

void CollectionUnit::answer(const std::vector<std::uint8_t>& payload, Micros now) {
    answerAfter(payload, now, image_.config().answerDelay);
}

void CollectionUnit::answerAfter(const std::vector<std::uint8_t>& payload, Micros now,
                                 Micros delay) {
    // A new answer replaces one not yet on the line: the unit starts over.
    output_.cancelAfter(now);
    // lateTimes 0 makes every answer late; otherwise only the first lateTimes.
    if (faults_.lateBy.count() > 0 && (faults_.lateTimes == 0 || answers_ < faults_.lateTimes))
        delay += faults_.lateBy;
    // Answers dropped by silentAtBaud still count toward lateTimes.
    ++answers_;
    // At the silent baud nothing is sent, and any earlier answer not yet on the line has already
    // been cancelled.
    if (faults_.silentAtBaud != 0 && lineBaud_ == faults_.silentAtBaud) return;

    std::vector<std::uint8_t> bytes(kSync.begin(), kSync.end());
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    output_.send(bytes, now + delay);
}

}  // namespace vantor
