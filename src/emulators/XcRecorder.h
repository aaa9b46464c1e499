#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/Time.h"
#include "emulators/Device.h"
#include "emulators/LineOutput.h"

namespace vantor {

// What an XC stand-in does wrong on purpose. An empty plan is a sound recorder.
struct XcFaults {
    // Block number -> how many of its first sends go out with a wrong check byte.
    std::map<int, int> badCheck;
    // This block goes out numbered one more than it is (-1: none).
    int blockAhead = -1;
    // The first this many wake-ups are not answered.
    int silentWakeups = 0;
    // After sending this many blocks the recorder answers nothing more (-1: never).
    int stopAfterBlocks = -1;
    // Every set-up is refused (acknowledged with 0).
    bool refuseSetup = false;
};

// Everything an XC recorder holds, in the terms of its settings block.
struct XcConfig {
    // The model character: 20 (2 KB), 40..42 (4 KB), 80..82 (8 KB); ")" and "Q" are the
    // 4 KB and 8 KB recorders with the 0/+90 sensor.
    int model = 40;
    // Serial numbers from 7680 up take the set-up's two option bytes, below one.
    int serial = 8123;
    // When the recording started (the set-up time), as calendar fields taken as UTC
    // (the recorder has no time zone: its clock shows local wall time).
    Time clock = 1'709'539'200;  // 2024-03-04 08:00
    int interval = 60;           // seconds
    bool overwrite = false;      // when full: overwrite the oldest readings
    bool printout = false;       // print a listing instead of a graph
    bool externalLeds = false;
    int valueRecorded = 0;  // 0 at regular times, 1 maximum, 2 minimum
    int byte15 = 0;         // position 15, sent back by a set-up
    int highLimit = 90;     // raw 8-bit codes
    int lowLimit = 160;
    std::string project = "Project";
    std::string operatorText = "Operator";
    int offsetA = 0;
    // Position 41, shared with the first character of the operator text: it holds
    // only while the operator text is empty.
    int offsetB = 0;
    int startDelay = 2;  // seconds, as the last set-up sent it
    // The readings as stored, one byte each, oldest first.
    std::vector<std::uint8_t> readings;

    int baud = 9600;
    Millis answerDelay{10};  // how long the recorder takes to answer

    // A recorder to show: a 4 KB model in a cold room, a 15-minute interval, a week of
    // readings with a door left open one afternoon and a defrost each night.
    static XcConfig demonstration();

    // Moves the recording so that its last reading is taken at `t`.
    void endRecordingAt(Time t) {
        const auto taken = static_cast<Time>(readings.empty() ? 0 : readings.size() - 1);
        clock = t - taken * interval;
    }
};

// Where a model keeps its readings: the settings first, the readings from the data
// start, up to the end of its memory.
int XcModelDataStart(int model);
int XcModelCapacity(int model);

// An XC recorder on its serial line. It wakes on 0x55 ... F0 ... AA AA; woken, it
// answers 0xFF with its sync (AA AA 01) and "QQ", and then serves blocks: 0x00 block
// 0, 0x18 the next block, 0x81 the last block again (AA bytes, its wake bytes, are
// passed over), each as sync, block number, 256 bytes and a check byte (block
// number + sum). Woken, 0x22 starts a set-up message, taken whole into its settings
// (the readings are cleared), and acknowledged behind a sync: 0x06, or 0 for a
// message whose sum is wrong. Answers come answerDelay after the request.
class XcRecorderDevice final : public Device {
public:
    explicit XcRecorderDevice(XcConfig config, XcFaults faults = {});

    void receive(std::span<const std::uint8_t> bytes, Micros now) override;
    void lineChanged(const LineState&, Micros) override {}
    std::vector<std::uint8_t> takeOutput(Micros now) override { return output_.take(now); }
    std::optional<Micros> nextOutputTime() const override { return output_.next(); }
    int baud() const override { return config_.baud; }

    const XcConfig& config() const { return config_; }
    // Block 0 as the recorder sends it, and data block n (1, 2, ...).
    std::array<std::uint8_t, 256> settingsBlock() const;
    std::array<std::uint8_t, 256> dataBlock(int n) const;
    // The last set-up message received whole (the bytes after 0x22, its sum last);
    // empty when none was.
    const std::vector<std::uint8_t>& lastSetup() const { return lastSetup_; }
    // Whether the last set-up asked for a calibration.
    bool calibrationRequested() const { return calibrationRequested_; }
    int blocksSent() const { return blocksSent_; }
    int wakeUps() const { return wakeUps_; }

    static constexpr std::uint8_t kAcknowledge = 0x06;
    static constexpr std::size_t kSetupLength = 65;

private:
    enum class State { Asleep, Waking, WakeF0, Awake, Identified, Setup };

    void onByte(std::uint8_t b, Micros now);
    void answer(const std::vector<std::uint8_t>& bytes, Micros now);
    void sendBlock(int n, Micros now);
    void takeSetup(Micros now);
    bool newOptions() const { return config_.serial >= 7680; }

    XcConfig config_;
    XcFaults faults_;
    LineOutput output_;
    State state_ = State::Asleep;
    int wakeAAs_ = 0;
    int lastBlock_ = 0;
    std::map<int, int> sends_;  // block number -> times sent
    int blocksSent_ = 0;
    int wakeUps_ = 0;
    bool dead_ = false;
    std::vector<std::uint8_t> pending_;
    std::vector<std::uint8_t> lastSetup_;
    bool calibrationRequested_ = false;
};

}  // namespace vantor
