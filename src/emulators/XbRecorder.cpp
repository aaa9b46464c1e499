/*
 * Emulates a data recorder that answers a PC over the serial line from a memory of blocks built
 * out of an XbConfig. The constructor writes the settings block 0, the calibration blocks 4 and 5
 * for version 101 and up, and, through layOutData, the data blocks from kFirstDataBlock on. onByte
 * runs a state machine: a wake-up sequence is answered with an identification packet, then
 * commands prefixed by 0xAA request or repeat blocks, and a setup upload sent right after wake-up
 * rewrites block 0 and restarts the recording through recordSince. XbFaults can keep wake-ups
 * silent, stop the recorder or spoil block checksums, and every reply goes out through answer.
 */
#include "emulators/XbRecorder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>

#include "emulators/CuImage.h"
#include "sensors/ConversionTables.h"

namespace vantor {

namespace {

// A wake-up is at least kRunNeeded 0x55 bytes, then at least kFillNeeded 0xE0 bytes, then two 0xAA
// bytes in a row.
constexpr std::uint8_t kWakeRun = 0x55;
constexpr std::uint8_t kWakeFill = 0xE0;
constexpr std::uint8_t kWakeEnd = 0xAA;
// These count only after an 0xAA: 0x18 makes the next byte a block number, and 0x81 sends the last
// requested block again.
constexpr std::uint8_t kRequestBlock = 0x18;
constexpr std::uint8_t kRepeat = 0x81;
// Starts a setup upload, but only as the very first byte after a wake-up.
constexpr std::uint8_t kSetup = 0x22;
// A requested block number of 255 ends the session, and the recorder goes back to sleep.
constexpr int kEndOfTransfer = 255;
// Fills unused data memory and stands at the write position.
constexpr std::uint8_t kEndMark = 255;
// In the PT100 layout, this is stored as the last byte of every block instead of data.
constexpr std::uint8_t kFiller = 3;
// Brackets the eight bytes of a clock stamp in the data stream.
constexpr std::uint8_t kTimeMark = 4;
// Enough of the 0x55 run to find the bit rate.
constexpr int kRunNeeded = 16;
constexpr int kFillNeeded = 4;
// The first 8 setup bytes; bit 1 of byte 0 adds a printer image, and bit 1 of byte 1 adds the
// tables.
constexpr std::size_t kOptionAndPadBytes = 8;
constexpr std::size_t kImageBytes = 256;
constexpr std::size_t kTableBytes = 1024;
// Bytes a pass keeps: the ring less the end mark and the byte the PC does not read,
// a whole number of records for one, two or three channels.
constexpr int kPassBytes = XbRecorderDevice::kCapacity - 2;
// Block 0 keeps the offsets of its four texts at 50..53, and the texts themselves start at 90.
constexpr int kStringTable = 50;
constexpr int kTextStart = 90;

// Negative values wrap, so -1 gives 255.
std::uint8_t lowByte(long long v) {
    return static_cast<std::uint8_t>(v & 0xFF);
}

// Calendar fields (as UTC) back into a time.
Time calendarTime(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    // Days since the epoch times 86400, plus the time of day, so calendarTime(1970, 1, 2, 0, 0, 1)
    // is 86401.
    const sys_days d = std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                       std::chrono::day{static_cast<unsigned>(day)};
    return d.time_since_epoch().count() * 86400LL + hour * 3600LL + minute * 60LL + second;
}

// year - 2000, month, day, hour, minute, second.
void putTime(std::array<std::uint8_t, XbRecorderDevice::kBlockSize>& b, int at, Time t) {
    // Stored months run 1..12, one above field 1 of CuImage::clockFields, which is how takeTime
    // reads them back.
    const std::array<int, 6> f = CuImage::clockFields(t);
    b[at] = lowByte(f[0]);
    b[at + 1] = lowByte(f[1] + 1);
    for (int i = 2; i < 6; ++i) b[at + i] = lowByte(f[i]);
}

Time takeTime(const std::array<std::uint8_t, XbRecorderDevice::kBlockSize>& b, int at) {
    // Clamping the month, and the day to at most 28, makes any six bytes a valid date; hour,
    // minute and second wrap, so an hour byte of 25 reads as 1.
    const int month = std::clamp<int>(b[at + 1], 1, 12);
    const int day = std::clamp<int>(b[at + 2], 1, 28);
    return calendarTime(2000 + b[at], month, day, b[at + 3] % 24, b[at + 4] % 60, b[at + 5] % 60);
}

// The default readings of a channel: a slow wave, different for each channel.
int waveReading(int channel, int record, bool pt100) {
    // One sine period spans about 226 records (36 × 2π). Channel 2 is a door opened every 17th
    // record, a PT100 channel 1 swings 20300 ± 40, and the others swing 120 ± 12.
    const double phase = record / 36.0 + channel;
    if (channel == 2) return (record % 17 == 0) ? 1 : 0;  // the door
    if (pt100 && channel == 1) return 20300 + static_cast<int>(std::lround(40 * std::sin(phase)));
    return 120 + static_cast<int>(std::lround(12 * std::sin(phase)));
}

}  // namespace

std::array<bool, 3> XbConfig::usedChannels() const {
    // A PT100 recorder always uses channels 0 and 1; otherwise bits 0..2 of channelFlags choose
    // the channels.
    if (pt100()) return {true, true, false};
    return {(channelFlags & 0x01) != 0, (channelFlags & 0x02) != 0, (channelFlags & 0x04) != 0};
}

XbConfig XbConfig::demonstration() {
    XbConfig c;
    c.version = 101;
    c.serial = 0x0457;
    c.clock = calendarTime(2024, 3, 14, 9, 30, 0);
    c.interval = 600;
    c.channelFlags = 0x03;
    c.alarmChannel = 1;
    // 0.0 and 8.0 degrees: the PC reads (value - 20000) / 10 as the limit.
    c.lowLimit = 20000;
    c.highLimit = 20800;
    c.calibrationFlag = 40;
    c.offsetB = {80, 0};
    c.offsetC = {120, 0};
    c.offsetA = {160, 0};
    c.options = 0x08;
    c.setupTime = c.clock - 2 * 86400 - 3600;
    c.startTime = c.clock - 2 * 86400;
    c.texts = {"Chiller 2", "Ambient", "Chiller probe", "Door"};
    // Two days at 600 s is 288 records; the 144 readings of each list repeat, since layOutData
    // takes them modulo the list length.
    c.records = 2 * 86400 / c.interval;
    // The chiller holds about 3 degrees and warms each time its door has been open.
    std::vector<int> ambient;
    std::vector<int> store;
    for (int r = 0; r < 144; ++r) {
        const double day = std::sin(r * 2 * 3.14159265 / 144);
        ambient.push_back(118 + static_cast<int>(std::lround(9 * day)));
        // The first three records of each 36 add 180, 120 and 60 to the store reading.
        const int opened = r % 36 < 3 ? (3 - r % 36) * 60 : 0;
        store.push_back(20300 + opened + static_cast<int>(std::lround(4 * day)));
    }
    c.readings = {ambient, store};
    return c;
}

XbRecorderDevice::XbRecorderDevice(const XbConfig& config, XbFaults faults)
    : config_(config), faults_(std::move(faults)), output_(config.baud) {
    for (auto& b : memory_) b.fill(0);
    auto& s = memory_[0];
    s[0] = kStringTable;
    const auto used = config_.usedChannels();
    // Byte 1 is 3 only when all three channels are used, and 4 otherwise.
    s[1] = used[0] && used[1] && used[2] ? 3 : 4;
    // Byte 2 is the alarm channel plus one, or 0 when alarmChannel is negative.
    s[2] = config_.alarmChannel >= 0 ? lowByte(config_.alarmChannel + 1) : 0;
    s[4] = lowByte(config_.channelFlags);
    // The interval is stored as minutes and seconds, so 600 s stores 10 and 0.
    s[5] = lowByte(config_.interval / 60);
    s[6] = lowByte(config_.interval % 60);
    s[7] = lowByte(config_.byte7);
    s[8] = lowByte(config_.calibrationFlag);
    for (int i = 0; i < 2; ++i) {
        s[9 + i] = lowByte(config_.offsetB[i]);
        s[11 + i] = lowByte(config_.offsetC[i]);
        s[13 + i] = lowByte(config_.offsetA[i]);
    }
    // Only the low bytes of the limits go here; a PT100 recorder keeps the high bytes at 38 and
    // 39. For example, 20000 (0x4E20) and 20800 (0x5140) give 0x20 and 0x40 here, and 0x4E and
    // 0x51 there.
    s[15] = lowByte(config_.lowLimit);
    s[16] = lowByte(config_.highLimit);
    s[17] = lowByte(config_.byte17);
    putTime(s, 18, config_.setupTime);
    putTime(s, 24, config_.startTime);
    s[30] = lowByte(config_.options);
    s[31] = lowByte(config_.passes >> 8);
    s[32] = lowByte(config_.passes);
    s[33] = lowByte(config_.printout33);
    s[35] = lowByte(config_.printout35);
    if (config_.pt100()) {
        s[38] = lowByte(config_.lowLimit >> 8);
        s[39] = lowByte(config_.highLimit >> 8);
    } else {
        s[38] = lowByte(config_.word38 >> 8);
        s[39] = lowByte(config_.word38);
    }
    // Each text keeps at most 22 characters and a terminating 0, and its start offset goes into
    // the table at 50 + i.
    int at = kTextStart;
    for (int i = 0; i < 4; ++i) {
        s[kStringTable + i] = lowByte(at);
        const std::string& t = config_.texts[i];
        for (std::size_t k = 0; k < t.size() && k < 22 && at < kBlockSize - 1; ++k)
            s[at++] = static_cast<std::uint8_t>(t[k]);
        s[at++] = 0;
    }

    // Each code's 16-bit value is split, with the high byte in block 4 and the low byte in block
    // 5. Values come from calibrationTable as far as it reaches, and from pt100Table beyond that.
    if (config_.version >= 101) {
        for (int code = 0; code < kBlockSize; ++code) {
            const int v = static_cast<std::size_t>(code) < config_.calibrationTable.size()
                              ? config_.calibrationTable[code]
                              : pt100Table(code);
            memory_[4][code] = lowByte(v >> 8);
            memory_[5][code] = lowByte(v);
        }
        for (int n : {4, 5}) {
            // Byte 255 of each block becomes the checksum of bytes 0..254 (one too high with
            // spoilCalibration), so code 255's own value is not kept.
            const int sum = std::accumulate(memory_[n].begin(), memory_[n].end() - 1, 0);
            memory_[n][255] = lowByte(sum + (config_.spoilCalibration ? 1 : 0));
        }
    }
    layOutData();
}

// --- the data area ------------------------------------------------------------------

void XbRecorderDevice::layOutData() {
    // Data memory starts as all end marks, so bytes past what is laid out read as 255.
    for (int n = kFirstDataBlock; n < kBlocks; ++n) memory_[n].fill(kEndMark);
    auto put = [this](int pos, std::uint8_t b) {
        memory_[kFirstDataBlock + pos / kBlockSize][pos % kBlockSize] = b;
    };
    // A given memory image is copied as is, up to kCapacity bytes, and its write position is taken
    // from the config unchanged.
    if (config_.memory) {
        const auto& m = *config_.memory;
        for (int i = 0; i < kCapacity && static_cast<std::size_t>(i) < m.size(); ++i) put(i, m[i]);
        lastBlock_ = config_.lastBlock;
        bytesUsed_ = config_.bytesUsed;
        return;
    }

    const auto used = config_.usedChannels();
    std::vector<int> channels;
    for (int c = 0; c < 3; ++c)
        if (used[c]) channels.push_back(c);
    const int perRecord = std::max<int>(1, static_cast<int>(channels.size()));
    const bool pt100 = config_.pt100();
    // k is the position among the used channels, not the channel number. Its list is used
    // cyclically, and without a list the channel's wave fills in.
    auto reading = [this, pt100](int c, int k, long long record) {
        if (static_cast<std::size_t>(k) < config_.readings.size() && !config_.readings[k].empty()) {
            const auto& list = config_.readings[k];
            return list[static_cast<std::size_t>(record % static_cast<long long>(list.size()))];
        }
        return waveReading(c, static_cast<int>(record % 100000), pt100);
    };
    auto recordBytes = [&](long long record) {
        std::vector<std::uint8_t> bytes;
        for (std::size_t k = 0; k < channels.size(); ++k) {
            const int v = reading(channels[k], static_cast<int>(k), record);
            // A PT100 channel 1 reading takes two bytes, low byte first; every other reading takes
            // one byte.
            if (pt100 && channels[k] == 1) {
                bytes.push_back(lowByte(v));
                bytes.push_back(lowByte(v >> 8));
            } else {
                bytes.push_back(lowByte(v));
            }
        }
        return bytes;
    };

    if (config_.overwrite() && !pt100) {
        // The pass rule of the PC: with three channels the pass count tells which
        // channel the memory starts with; the end mark stands where a record of that
        // order begins.
        const int p = config_.passes;
        // With three channels, pass counts of 1, 2 and 0 modulo 3 start the memory at channel 2, 1
        // and 0.
        const int first = perRecord == 3 ? (p % 3 == 1 ? 2 : p % 3 == 2 ? 1 : 0) : 0;
        int w = std::clamp(config_.writePosition, 0, kPassBytes);
        while ((w + first) % perRecord != 0) --w;
        lastBlock_ = kFirstDataBlock + w / kBlockSize;
        bytesUsed_ = w % kBlockSize;
        // On the first pass, memory holds records from 0 up to w, then an end mark, then untouched
        // end marks.
        if (p == 0) {
            std::vector<std::uint8_t> stream;
            for (long long r = 0; static_cast<int>(stream.size()) < w; ++r) {
                const auto b = recordBytes(r);
                stream.insert(stream.end(), b.begin(), b.end());
            }
            for (int i = 0; i < w; ++i) put(i, stream[i]);
            put(w, kEndMark);
            return;
        }
        // Total bytes written (p passes plus w) less the kPassBytes that memory keeps, counted in
        // records, gives the index of the oldest record still held.
        const long long oldest = (static_cast<long long>(p - 1) * kPassBytes + w) / perRecord;
        std::vector<std::uint8_t> stream;
        for (long long r = oldest; static_cast<int>(stream.size()) < kPassBytes; ++r) {
            const auto b = recordBytes(r);
            stream.insert(stream.end(), b.begin(), b.end());
        }
        const int older = kPassBytes - w;
        // The newest w bytes of the stream fill 0..w-1, the end mark follows, and the older bytes
        // continue from w + 1 to the end of the pass area.
        for (int i = 0; i < w; ++i) put(i, stream[older + i]);
        put(w, kEndMark);
        for (int i = 0; i < older; ++i) put(w + 1 + i, stream[i]);
        return;
    }

    int pos = 0;
    bool full = false;
    auto append = [&](std::uint8_t b) {
        // Before writing into the last byte of a block, the PT100 layout puts a filler there, so
        // data skips that byte.
        if (pt100 && pos % kBlockSize == kBlockSize - 1 && pos < kCapacity) put(pos++, kFiller);
        if (pos >= kCapacity) {
            full = true;
            return;
        }
        put(pos++, b);
    };
    for (long long r = 0; r < config_.records && !full; ++r) {
        for (const XbTimeMark& mark : config_.timeMarks) {
            // Time marks go before the record they name and never into a PT100 layout. Each takes
            // eight bytes: mark, year less 2, month, day, hour, minute, second, mark.
            if (mark.beforeRecord != r || pt100) continue;
            const std::array<int, 6> f = CuImage::clockFields(mark.at);
            append(kTimeMark);
            append(lowByte(f[0] - 2));
            append(lowByte(f[1]));
            for (int i = 2; i < 6; ++i) append(lowByte(f[i]));
            append(kTimeMark);
        }
        for (const std::uint8_t b : recordBytes(r)) append(b);
    }
    if (full) {
        // Past the end of its memory: the recorder reports a write beyond the last block.
        lastBlock_ = kBlocks;
        bytesUsed_ = 1;
        return;
    }
    // The block, and the offset within it, where the next byte would go.
    lastBlock_ = kFirstDataBlock + pos / kBlockSize;
    bytesUsed_ = pos % kBlockSize;
}

void XbRecorderDevice::recordSince(Time start, Micros now) {
    // The recorder's clock is config_.clock plus the elapsed virtual time in whole seconds.
    const Time clockNow =
        config_.clock + std::chrono::duration_cast<std::chrono::seconds>(now).count();
    config_.memory.reset();
    config_.timeMarks.clear();
    config_.passes = 0;
    config_.writePosition = 0;
    // Counts whole intervals since start, so 3 hours at 600 s gives 18 records; a start at or
    // after the clock, or a zero interval, gives none.
    config_.records = clockNow > start && config_.interval > 0
                          ? static_cast<int>((clockNow - start) / config_.interval)
                          : 0;
    layOutData();
}

// --- the conversation -------------------------------------------------------------

std::vector<std::uint8_t> XbRecorderDevice::identification(Micros now) const {
    const Time clockNow =
        config_.clock + std::chrono::duration_cast<std::chrono::seconds>(now).count();
    // The 13 bytes are: version, serial high and low, identByte3, second, minute, hour, day,
    // month, year, write block, offset and identByte12.
    std::array<int, 6> f = CuImage::clockFields(clockNow);
    if (config_.clockBytes) {
        // clockBytes go out as given, seconds first; the -1 here cancels the +1 below.
        const auto& c = *config_.clockBytes;
        f = {c[5], c[4] - 1, c[3], c[2], c[1], c[0]};
    }
    return {lowByte(config_.version),
            lowByte(config_.serial >> 8),
            lowByte(config_.serial),
            lowByte(config_.identByte3),
            lowByte(f[5]),
            lowByte(f[4]),
            lowByte(f[3]),
            lowByte(f[2]),
            lowByte(f[1] + 1),
            lowByte(f[0]),
            lowByte(lastBlock_),
            lowByte(bytesUsed_),
            lowByte(config_.identByte12)};
}

void XbRecorderDevice::lineChanged(const LineState&, Micros) {}

void XbRecorderDevice::receive(std::span<const std::uint8_t> bytes, Micros now) {
    for (const std::uint8_t b : bytes) onByte(b, now);
}

void XbRecorderDevice::onByte(std::uint8_t b, Micros now) {
    if (dead_) return;
    // During a setup upload every byte is data, 0x55 included, because this check comes before the
    // wake-up test.
    if (state_ == State::SetupBytes) {
        setupBytes_.push_back(b);
        if (setupBytes_.size() == kOptionAndPadBytes) {
            // The length follows from the option bytes: 8 + 256 + 1 checksum byte, plus 256 and
            // 1024 when both bits are set, which makes 1545 in all.
            setupLength_ = kOptionAndPadBytes + kImageBytes + 1;
            if ((setupBytes_[0] & 0x02) != 0) setupLength_ += kImageBytes;
            if ((setupBytes_[1] & 0x02) != 0) setupLength_ += kTableBytes;
        }
        if (setupBytes_.size() == setupLength_) takeSetup(now);
        return;
    }
    // A run of 0x55 always starts a wake-up, whatever the recorder was doing.
    if (b == kWakeRun) {
        // Continuing a run keeps its count; a 0x55 in any other state starts counting again from
        // 1.
        if (state_ != State::Run55) run_ = 0;
        state_ = State::Run55;
        ++run_;
        return;
    }
    switch (state_) {
        case State::Run55:
        case State::RunE0:
            // The first 0xE0 needs a long enough run, and later ones extend the fill count. Each
            // 0xE0 resets the 0xAA count, so the two 0xAA bytes must follow the fill directly.
            if (b == kWakeFill && (run_ >= kRunNeeded || state_ == State::RunE0)) {
                if (state_ == State::Run55) run_ = 0;
                state_ = State::RunE0;
                ++run_;
                aas_ = 0;
                return;
            }
            if (b == kWakeEnd && state_ == State::RunE0 && run_ >= kFillNeeded) {
                if (++aas_ < 2) return;
                ++wakeUps_;
                state_ = State::Awake;
                aas_ = 0;
                afterWake_ = true;
                expectBlockNumber_ = false;
                // wakeUps_ counts silent wake-ups too, so the first silentWakeUps of them get no
                // answer and leave the recorder asleep.
                if (wakeUps_ <= faults_.silentWakeUps) {
                    state_ = State::Asleep;
                    return;
                }
                std::vector<std::uint8_t> id = identification(now);
                // The message is "QQ", the length 13, the identification, then the low byte of the
                // length plus the sum of the identification bytes.
                std::vector<std::uint8_t> message{'Q', 'Q', lowByte(id.size())};
                message.insert(message.end(), id.begin(), id.end());
                message.push_back(
                    lowByte(std::accumulate(id.begin(), id.end(), static_cast<int>(id.size()))));
                answer(message, now);
                return;
            }
            // Any other byte breaks the wake-up, and the recorder then ignores everything until
            // the next 0x55.
            state_ = State::Asleep;
            return;
        case State::Asleep:
            return;
        case State::Awake:
        case State::Request:
            break;
        case State::SetupBytes:
            return;
    }
    // The byte after 0xAA 0x18 is taken as the block number, even 0xAA or 0x18; a 0x55 has already
    // started a wake-up above.
    if (expectBlockNumber_) {
        expectBlockNumber_ = false;
        onRequest(b, now);
        return;
    }
    if (b == kSetup && afterWake_) {
        state_ = State::SetupBytes;
        setupBytes_.clear();
        setupLength_ = kOptionAndPadBytes;
        return;
    }
    // Any other byte ends the window in which a setup can start.
    afterWake_ = false;
    if (b == kWakeEnd) {
        ++aas_;
        return;
    }
    // A command counts only after one or more 0xAA bytes, and any byte here resets the 0xAA count.
    if (aas_ > 0 && b == kRequestBlock) {
        expectBlockNumber_ = true;
    } else if (aas_ > 0 && b == kRepeat) {
        sendBlock(lastRequested_, now);
    }
    aas_ = 0;
}

void XbRecorderDevice::onRequest(int block, Micros now) {
    if (block == kEndOfTransfer) {
        state_ = State::Asleep;
        return;
    }
    // Kept even when out of range; sendBlock then sends nothing.
    lastRequested_ = block;
    sendBlock(block, now);
}

void XbRecorderDevice::sendBlock(int block, Micros now) {
    if (block < 0 || block >= kBlocks) return;
    // With stopAfterBlocks at zero or more, the request that comes after that many blocks stops
    // the recorder for good, since onByte ignores every byte once dead_ is set.
    if (faults_.stopAfterBlocks >= 0 && blocksSent_ >= faults_.stopAfterBlocks) {
        dead_ = true;
        return;
    }
    ++sends_;
    ++blocksSent_;
    const auto& data = memory_[block];
    const int sum = std::accumulate(data.begin(), data.end(), 0);
    std::vector<std::uint8_t> bytes{lowByte(block)};
    bytes.insert(bytes.end(), data.begin(), data.end());
    // sends_ is raised before this check, so the fault lists name sends counting from 1.
    auto spoiled = [this](const std::vector<int>& sends) {
        return std::find(sends.begin(), sends.end(), sends_) != sends.end() ? 1 : 0;
    };
    // Example: block 6 whose bytes sum to 1000 sends 238 (1006 mod 256) and 208 (2000 mod 256).
    bytes.push_back(lowByte(block + sum + spoiled(faults_.badCheck1)));
    bytes.push_back(lowByte(2 * sum + spoiled(faults_.badCheck2)));
    answer(bytes, now);
}

void XbRecorderDevice::answer(const std::vector<std::uint8_t>& bytes, Micros now) {
    output_.cancelAfter(now);
    // Each reply has kSync in front and is due answerDelay after the byte that caused it.
    std::vector<std::uint8_t> out(kSync.begin(), kSync.end());
    out.insert(out.end(), bytes.begin(), bytes.end());
    output_.send(out, now + config_.answerDelay);
}

void XbRecorderDevice::takeSetup(Micros now) {
    // Asleep is set first, so a refused setup also ends the session.
    state_ = State::Asleep;
    const std::vector<std::uint8_t>& f = setupBytes_;
    // The last byte must equal the low byte of the sum of all the bytes before it.
    const int sum = std::accumulate(f.begin(), f.end() - 1, 0);
    if (lowByte(sum) != f.back()) {
        ++setupsRefused_;
        return;
    }
    Setup setup;
    setup.options = {f[0], f[1]};
    // The layout is: option and pad bytes, the settings image, the printer image if bit 1 of byte
    // 0 is set, the tables if bit 1 of byte 1 is set, then the checksum.
    auto at = f.begin() + kOptionAndPadBytes;
    setup.settings.assign(at, at + kImageBytes);
    at += kImageBytes;
    if ((f[0] & 0x02) != 0) {
        setup.printer.assign(at, at + kImageBytes);
        at += kImageBytes;
    }
    if ((f[1] & 0x02) != 0) setup.tables.assign(at, at + kTableBytes);

    // The image becomes the settings block; the recording starts afresh.
    std::copy(setup.settings.begin(), setup.settings.end(), memory_[0].begin());
    auto& s = memory_[0];
    // The pass count is zeroed. Channel flags, interval, options and start time are then read back
    // from the new image, and an interval of 0 becomes 1 second.
    s[31] = 0;
    s[32] = 0;
    config_.channelFlags = s[4];
    config_.interval = std::max(1, s[5] * 60 + s[6]);
    config_.options = s[30];
    config_.startTime = takeTime(s, 24);
    lastSetup_ = std::move(setup);
    // Data memory is rebuilt as a fresh recording from the new start time up to now.
    recordSince(config_.startTime, now);
}

}  // namespace vantor
