/*
 * Emulates an XC recorder on a serial line as a byte-driven state machine. onByte walks from the
 * wake run through identification to block requests and set-ups. sendBlock builds block 0 from the
 * configuration with settingsBlock, or a data block from the readings with dataBlock, and answer
 * frames every reply behind the sync and queues it after answerDelay. takeSetup writes a complete
 * set-up message back into the same configuration, so a later block 0 shows the new settings and
 * the readings start empty. The fault plan can spoil check bytes, renumber a block, ignore
 * wake-ups, refuse set-ups or silence the device for good.
 */
#include "emulators/XcRecorder.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "emulators/CuImage.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

constexpr std::uint8_t kWakeRun = 0x55;
constexpr std::uint8_t kWakeF0 = 0xF0;
constexpr std::uint8_t kWakeAA = 0xAA;
constexpr std::uint8_t kIdentify = 0xFF;
constexpr std::uint8_t kSetupCommand = 0x22;
constexpr std::uint8_t kSettingsRequest = 0x00;
constexpr std::uint8_t kNextBlock = 0x18;
constexpr std::uint8_t kRepeatBlock = 0x81;
constexpr std::uint8_t kReady = 0x01;
constexpr std::size_t kBlock = 256;
constexpr std::size_t kTextLength = 22;
constexpr std::size_t kOperatorLength = 23;

bool is4k(int model) {
    return model >= 40 && model <= 42;
}

bool is8k(int model) {
    return model >= 80 && model <= 82;
}

std::uint8_t low(int v) {
    return static_cast<std::uint8_t>(v & 0xFF);
}

// Copies at most `length` characters and writes no terminator: a shorter text relies on the
// zero-filled block, and a longer one is cut.
void putText(std::array<std::uint8_t, kBlock>& block, std::size_t at, const std::string& text,
             std::size_t length) {
    for (std::size_t i = 0; i < length && i < text.size(); ++i)
        block[at + i] = static_cast<std::uint8_t>(text[i]);
}

// Stops at the first zero or after `length` bytes, so a text filling its whole field has no
// terminator.
std::string textOf(const std::vector<std::uint8_t>& m, std::size_t at, std::size_t length) {
    std::string text;
    for (std::size_t i = at; i < at + length && m[i] != 0; ++i)
        text.push_back(static_cast<char>(m[i]));
    return text;
}

// `year` counts from 2000 and `month0` from 0; timegm reads the fields as UTC, e.g. 24, 2, 4, 8,
// 0, 0 gives 2024-03-04 08:00.
Time calendarTime(int year, int month0, int day, int hour, int minute, int second) {
    std::tm fields{};
    fields.tm_year = 100 + year;
    fields.tm_mon = month0;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    return static_cast<Time>(::timegm(&fields));
}

}  // namespace

int XcModelDataStart(int model) {
    return is4k(model) || is8k(model) ? 256 : 48;
}

// For a 4 KB model 4095 - 256 = 3839 readings, for an 8 KB model 8191 - 256 = 7935; any other
// model 2000.
int XcModelCapacity(int model) {
    if (is4k(model)) return 4095 - XcModelDataStart(model);
    if (is8k(model)) return 8191 - XcModelDataStart(model);
    return 2000;
}

XcConfig XcConfig::demonstration() {
    XcConfig c;
    c.model = 40;
    c.serial = 8123;
    c.clock = 1'709'539'200;  // Monday 2024-03-04 08:00
    c.interval = 900;
    c.project = "Cold room 2";
    c.operatorText = "Goods in";
    c.byte15 = 1;
    Sensor probe;
    probe.type = SensorType::XdMinus40;
    c.highLimit = probe.ValueToByte(80);  // +8.0
    c.lowLimit = probe.ValueToByte(0);    // 0.0
    // Seven days of quarter-hour records, 96 a day.
    constexpr int kRecords = 7 * 96;
    for (int r = 0; r < kRecords; ++r) {
        const int quarter = r % 96;  // quarter hours since 08:00
        // A room held near +4 C, a little warmer by day, with a defrost at 02:00 and a
        // door left open on the third afternoon.
        double value = 40 + 6 * std::sin(quarter * 2 * M_PI / 96);
        // Quarter 72 is 18 hours after 08:00, i.e. 02:00: three quarters 3.5 degrees warmer.
        if (quarter >= 72 && quarter < 75) value += 35;
        // Third day from 15:00 (record 220): 6.0 degrees over normal at record 223, one degree
        // less per quarter either side, 3.0 at 220 and 4.0 at 225.
        if (r >= 2 * 96 + 28 && r < 2 * 96 + 34) value += 60 - 10 * std::abs(r - (2 * 96 + 31));
        c.readings.push_back(low(probe.ValueToByte(static_cast<int>(std::lround(value)))));
    }
    return c;
}

XcRecorderDevice::XcRecorderDevice(XcConfig config, XcFaults faults)
    : config_(std::move(config)), faults_(std::move(faults)), output_(config_.baud) {}

std::array<std::uint8_t, 256> XcRecorderDevice::settingsBlock() const {
    const XcConfig& c = config_;
    std::array<std::uint8_t, kBlock> b{};
    // Seconds then minutes: 900 s gives 0 and 15.
    b[0] = low(c.interval % 60);
    b[1] = low(c.interval / 60);
    b[2] = low(c.model);
    b[3] = low(c.serial >> 8);
    b[4] = low(c.serial);
    // The clock bytes go in reverse order of these fields, seconds at 5 up to the year at 10.
    const std::array<int, 6> t = CuImage::clockFields(c.clock);  // year, month - 1, ...
    b[5] = low(t[5]);
    b[6] = low(t[4]);
    b[7] = low(t[3]);
    b[8] = low(t[2]);
    b[9] = low(t[1]);
    b[10] = low(t[0]);
    // Readings past the capacity are not counted: 672 readings on model 40 give 256 + 672 = 928,
    // sent high byte first as 0x03 0xA0.
    const int held = std::min(static_cast<int>(c.readings.size()), XcModelCapacity(c.model));
    const int end = XcModelDataStart(c.model) + held;
    b[11] = low(end >> 8);
    b[12] = low(end);
    b[13] = low((c.printout ? 0x02 : 0) | (c.overwrite ? 0x0C : 0) | (c.externalLeds ? 0x20 : 0));
    b[14] = low((c.valueRecorded & 3) << 3);
    b[15] = low(c.byte15);
    b[16] = low(c.highLimit);
    b[17] = low(c.lowLimit);
    putText(b, 18, c.project, kTextLength);
    b[40] = low(c.offsetA);
    // Written before the operator text, so a non-empty text takes position 41.
    b[41] = low(c.offsetB);
    putText(b, 41, c.operatorText, kTextLength);
    return b;
}

std::array<std::uint8_t, 256> XcRecorderDevice::dataBlock(int n) const {
    std::array<std::uint8_t, kBlock> b{};
    // Block n holds readings from (n - 1) * 256, e.g. block 3 readings 512..767; n of 0 reads as
    // 1, and bytes past the last reading stay zero.
    const std::size_t from = static_cast<std::size_t>(std::max(n - 1, 0)) * kBlock;
    for (std::size_t i = 0; i < kBlock && from + i < config_.readings.size(); ++i)
        b[i] = config_.readings[from + i];
    return b;
}

void XcRecorderDevice::receive(std::span<const std::uint8_t> bytes, Micros now) {
    for (const std::uint8_t b : bytes) onByte(b, now);
}

void XcRecorderDevice::answer(const std::vector<std::uint8_t>& bytes, Micros now) {
    if (dead_) return;
    std::vector<std::uint8_t> framed{kWakeAA, kWakeAA, kReady};
    framed.insert(framed.end(), bytes.begin(), bytes.end());
    output_.send(framed, now + config_.answerDelay);
}

void XcRecorderDevice::onByte(std::uint8_t b, Micros now) {
    if (dead_) return;
    // During a set-up every byte, even a wake or command byte, is message data until all 65 have
    // come.
    if (state_ == State::Setup) {
        pending_.push_back(b);
        if (pending_.size() == kSetupLength) takeSetup(now);
        return;
    }
    switch (b) {
        // A 0x55 restarts waking from any state outside a set-up, dropping an identification.
        case kWakeRun:
            state_ = State::Waking;
            return;
        case kWakeF0:
            if (state_ == State::Waking || state_ == State::WakeF0) {
                state_ = State::WakeF0;
                wakeAAs_ = 0;
            }
            return;
        case kWakeAA:
            if (state_ == State::WakeF0 && ++wakeAAs_ == 2) state_ = State::Awake;
            return;  // otherwise the wake bytes before a request
        case kIdentify:
            if (state_ != State::Awake) return;
            // wakeUps_ counts silent identifies too; with silentWakeups 2 the third 0xFF is the
            // first answered, and each silent one sends the recorder back to sleep.
            if (++wakeUps_ <= faults_.silentWakeups) {
                state_ = State::Asleep;
                return;
            }
            state_ = State::Identified;
            answer({'Q', 'Q'}, now);
            return;
        case kSetupCommand:
            if (state_ != State::Awake) return;
            state_ = State::Setup;
            pending_.clear();
            return;
        case kSettingsRequest:
            // Also leaves lastBlock_ at 0, so the following 0x18 asks for block 1.
            if (state_ == State::Identified) sendBlock(0, now);
            return;
        case kNextBlock:
            if (state_ == State::Identified || state_ == State::Awake)
                sendBlock(lastBlock_ + 1, now);
            return;
        case kRepeatBlock:
            if (state_ == State::Identified || state_ == State::Awake) sendBlock(lastBlock_, now);
            return;
        default:
            return;
    }
}

void XcRecorderDevice::sendBlock(int n, Micros now) {
    // lastBlock_ follows the requested number even when the device dies here or the block is
    // renumbered.
    lastBlock_ = n;
    // With stopAfterBlocks 3 the first three blocks go out; the fourth request kills the device,
    // and from then on onByte and answer drop everything.
    if (faults_.stopAfterBlocks >= 0 && blocksSent_ >= faults_.stopAfterBlocks) {
        dead_ = true;
        return;
    }
    ++blocksSent_;
    const std::array<std::uint8_t, kBlock> data = n == 0 ? settingsBlock() : dataBlock(n);
    // The check is computed over the false number, so only the numbering is wrong.
    const int number = n == faults_.blockAhead ? n + 1 : n;
    int check = number;
    for (const std::uint8_t d : data) check += d;
    // Counted per block number: with badCheck {2: 1} the first send of block 2 has its check one
    // too high and a repeat is right.
    const int sent = ++sends_[n];
    if (auto bad = faults_.badCheck.find(n); bad != faults_.badCheck.end() && sent <= bad->second)
        ++check;
    std::vector<std::uint8_t> frame{low(number)};
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(low(check));
    answer(frame, now);
}

// The set-up message into the recorder's settings: a fresh recording starts.
void XcRecorderDevice::takeSetup(Micros now) {
    // Taken or refused, a set-up puts the recorder back to sleep, and lastSetup_ keeps the message
    // either way.
    state_ = State::Asleep;
    const std::vector<std::uint8_t>& m = pending_;
    lastSetup_ = m;
    int sum = 0;
    for (std::size_t i = 0; i + 1 < m.size(); ++i) sum += m[i];
    if (low(sum) != m.back() || faults_.refuseSetup) {
        answer({0}, now);
        return;
    }

    XcConfig& c = config_;
    c.byte15 = m[0];
    // Bytes 2..7 are year from 2000, month from 0, day, hour, minute, second; byte 1 is not read.
    c.clock = calendarTime(m[2], m[3], m[4], m[5], m[6], m[7]);
    std::size_t at = 8;
    // Serial 7680 and up read two option bytes, older ones one; the old layout skips one more byte
    // later, so both find the interval at positions 14 and 15.
    if (newOptions()) {
        const int options = m[at++];
        const int second = m[at++];
        c.printout = (options & 0x02) != 0;
        c.overwrite = (options & 0x08) != 0;
        c.externalLeds = (options & 0x20) != 0;
        c.valueRecorded = (second >> 3) & 3;
        calibrationRequested_ = (second & 64) != 0;
    } else {
        const int options = m[at++];
        c.printout = (options & 0x01) != 0;
        c.overwrite = (options & 0x02) != 0;
        calibrationRequested_ = false;
    }
    c.highLimit = m[at++];
    c.lowLimit = m[at++];
    c.startDelay = m[at] * 60 + m[at + 1];
    at += 2;
    if (!newOptions()) ++at;  // the printout option once more
    c.interval = m[at] * 60 + m[at + 1];
    at += 3;  // minutes, seconds, the timer's code
    // In the two-byte layout the project takes 17..38, offsetA 39 and the operator text 40..62;
    // byte 63 is not read.
    c.project = textOf(m, at, kTextLength);
    at += kTextLength;
    c.offsetA = m[at++];
    c.operatorText = textOf(m, at, kOperatorLength);
    // The recording starts empty and block numbering begins again at 0.
    c.readings.clear();
    lastBlock_ = 0;
    answer({kAcknowledge}, now);
}

}  // namespace vantor
