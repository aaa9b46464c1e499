#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Time.h"
#include "emulators/Device.h"
#include "emulators/LineOutput.h"

namespace vantor {

// A restart of the recording: the recorder writes a time mark before the record
// `beforeRecord` (0-based), which was taken at `at` (calendar fields as UTC).
struct XbTimeMark {
    int beforeRecord = 0;
    Time at = 0;
};

// Everything an XB recorder holds. Times are the recorder's calendar fields taken as
// UTC (the recorder has no time zone: its clock shows local wall time).
struct XbConfig {
    // --- identification ---------------------------------------------------------
    int version = 101;  // below 100: thermistor inputs; 100 and later: PT100 probe
    int serial = 0x0457;
    int identByte3 = 0;          // kept by the PC in the unit descriptor
    int identByte12 = 0;         // kept but not used
    Time clock = 1'700'000'000;  // the recorder's clock when the device's time is zero
    // A faulty clock: the six clock bytes of the identification as they are sent
    // (second, minute, hour, day, month, year - 2000) instead of the clock's.
    std::optional<std::array<int, 6>> clockBytes;

    // --- block 0, the settings ---------------------------------------------------
    int interval = 600;       // seconds (minutes and seconds in the block)
    int channelFlags = 0x13;  // position 4: internal, external of type (flags >> 4) + 1, ...
    int alarmChannel = 0;     // 0-based; -1: no channel raises alarms
    // Alarm limits as the recorder compares them: raw 8-bit codes, or for a PT100
    // the 16-bit value (tenths of a degree + 20000).
    int lowLimit = 0;
    int highLimit = 0;
    int calibrationFlag = 0;  // position 8 (a PT100 of version 101 on: calibration code 1)
    // Calibration offsets of the internal and external sensor (positions 9..14); for
    // a PT100 of version 101 on positions 9..12 are calibration codes 2..5.
    std::array<int, 2> offsetB{};
    std::array<int, 2> offsetC{};
    std::array<int, 2> offsetA{};
    int byte7 = 0;
    int byte17 = 0;
    int options = 0;  // position 30: bit 2 overwrite when full, bits 3-4 value recorded
    int passes = 0;   // passes through the memory in overwrite mode
    int printout33 = 0;
    int printout35 = 0;
    int word38 = 0;  // not a PT100: the 16-bit value of positions 38, 39
    Time setupTime = 1'699'990'000;
    Time startTime = 1'699'990'000;
    // operatorName, the internal, external and door channel names.
    std::array<std::string, 4> texts{"Operator", "Internal", "External", "Door"};

    // --- the data ----------------------------------------------------------------
    // One list of readings per used channel, in the order internal, external, door:
    // 8-bit codes, or 16-bit values for a PT100 probe. Record r takes entry r of each
    // list (lists that are shorter are repeated).
    std::vector<std::vector<int>> readings;
    int records = 0;  // how many records were taken since the start
    std::vector<XbTimeMark> timeMarks;
    // The data area (blocks 6..31) as stored, instead of laying out `readings`; with
    // it the last block written and the bytes used in it.
    std::optional<std::vector<std::uint8_t>> memory;
    int lastBlock = 6;
    int bytesUsed = 0;
    // Overwrite mode: the bytes written in the current pass (where the end mark
    // stands); moved back to a record boundary of the channel order.
    int writePosition = 0;

    // --- the PT100 calibration (version 101 and later) -----------------------------
    // Blocks 4 and 5: the probe's 16-bit value of each 8-bit code; empty: the nominal
    // table. `spoilCalibration` stores it with wrong check bytes.
    std::vector<int> calibrationTable;
    bool spoilCalibration = false;

    int baud = 9600;
    Millis answerDelay{5};

    bool pt100() const { return version >= 100; }
    bool overwrite() const { return (options & 0x04) != 0; }
    // Used channels: internal, external, door (version 100 and later: the first two).
    std::array<bool, 3> usedChannels() const;

    // A realistic recording: a PT100 recorder of version 101 on a chiller, two days
    // of ten-minute records, the chiller warming whenever its door was opened.
    static XbConfig demonstration();

    // Sets the recorder's clock to `t`, its set-up and start times moving with it.
    void moveClockTo(Time t) {
        const Time shift = t - clock;
        clock += shift;
        setupTime += shift;
        startTime += shift;
    }
};

// What the stand-in does wrong on purpose.
struct XbFaults {
    // Check byte 1 or 2 is wrong on these sends of a block (counted from 1 over the
    // whole life of the device, every block request and repeat counting).
    std::vector<int> badCheck1;
    std::vector<int> badCheck2;
    int silentWakeUps = 0;     // the first wake-ups go unanswered
    int stopAfterBlocks = -1;  // after sending this many blocks nothing more (-1: never)
};

// An XB cable recorder on its serial line. Asleep it waits for the wake-up: a run of
// 0x55 (the PC lets the recorder find its bit rate), 0xE0 bytes and AA AA; it answers
// with the sync F0 F0 AA AA and its identification "QQ", N, N bytes, check. Awake it
// serves block requests (AA 18 n, 255 ending the transfer; AA 81 the last block
// again): sync, block number, 256 bytes, check byte 1 (block + sum), check byte 2
// (twice the sum). After a wake-up, 0x22 starts a set-up: two option bytes, six 0x33,
// the 256-byte settings image, the printer strings (printout option set), the
// conversion tables (second option byte bit 1) and the running sum; a set-up whose sum
// is right becomes block 0 and the recorder starts recording afresh at the start time
// of the image. Every answer comes a few milliseconds after the request.
class XbRecorderDevice final : public Device {
public:
    static constexpr int kBlockSize = 256;
    static constexpr int kFirstDataBlock = 6;
    static constexpr int kBlocks = 32;
    static constexpr int kCapacity = (kBlocks - kFirstDataBlock) * kBlockSize;
    static constexpr std::array<std::uint8_t, 4> kSync{0xF0, 0xF0, 0xAA, 0xAA};

    explicit XbRecorderDevice(const XbConfig& config, XbFaults faults = {});

    void receive(std::span<const std::uint8_t> bytes, Micros now) override;
    void lineChanged(const LineState& line, Micros now) override;
    std::vector<std::uint8_t> takeOutput(Micros now) override { return output_.take(now); }
    std::optional<Micros> nextOutputTime() const override { return output_.next(); }
    int baud() const override { return config_.baud; }

    // The 32 blocks of memory as a read sees them now.
    const std::array<std::uint8_t, kBlockSize>& block(int n) const { return memory_[n]; }
    // The identification bytes (the N bytes after "QQ" N) at device time `now`.
    std::vector<std::uint8_t> identification(Micros now) const;

    // The last set-up taken whole (empty when none was): the two option bytes, the
    // settings image, the printer-string image and the conversion tables, as sent.
    struct Setup {
        std::array<std::uint8_t, 2> options{};
        std::vector<std::uint8_t> settings;  // 256 bytes
        std::vector<std::uint8_t> printer;   // 256 bytes, or none
        std::vector<std::uint8_t> tables;    // 1024 bytes, or none
    };
    const std::optional<Setup>& lastSetup() const { return lastSetup_; }
    int setupsRefused() const { return setupsRefused_; }
    int blocksSent() const { return blocksSent_; }
    int wakeUps() const { return wakeUps_; }

private:
    enum class State { Asleep, Run55, RunE0, Awake, Request, SetupBytes };

    void onByte(std::uint8_t b, Micros now);
    void onRequest(int block, Micros now);
    void sendBlock(int block, Micros now);
    void answer(const std::vector<std::uint8_t>& bytes, Micros now);
    void takeSetup(Micros now);
    void layOutData();
    void recordSince(Time start, Micros now);

    XbConfig config_;
    XbFaults faults_;
    LineOutput output_;
    std::array<std::array<std::uint8_t, kBlockSize>, kBlocks> memory_{};
    int lastBlock_ = kFirstDataBlock;
    int bytesUsed_ = 0;

    State state_ = State::Asleep;
    int run_ = 0;
    int aas_ = 0;
    bool expectBlockNumber_ = false;
    int lastRequested_ = 0;
    bool afterWake_ = false;  // a 0x22 now starts a set-up
    std::vector<std::uint8_t> setupBytes_;
    std::size_t setupLength_ = 0;
    std::optional<Setup> lastSetup_;
    int setupsRefused_ = 0;
    int sends_ = 0;
    int blocksSent_ = 0;
    int wakeUps_ = 0;
    bool dead_ = false;
};

}  // namespace vantor
