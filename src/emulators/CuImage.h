#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Time.h"
#include "comms/Link.h"
#include "emulators/TransmitterMessage.h"
#include "model/ConnectionKind.h"
#include "model/CuModel.h"
#include "sensors/SensorTypes.h"

namespace vantor {

// One transmitter channel of a collection unit. Channel i of the configuration sits
// in slot i of the unit.
struct CuChannel {
    std::uint32_t serial = 0;  // bytes a.b.c of the serial number; byte d is the type
    SensorType type = SensorType::InternalMinus40;
    int highLimit = 80;  // in the type's resolution (tenths of a degree for type 1)
    int lowLimit = 0;
    int delay = 10;    // minutes
    std::string name;  // Latin-1; an empty one is stored as "?"
    int zone = 1;      // 0..10
    bool critical = false;
    // The values recorded, one a record, repeated when there are fewer than records;
    // empty: a smooth wave between the limits, different for each channel.
    std::vector<int> values;
};

// A lost-records marker: `count` records went missing after record `afterRecord`
// (0: before the first one).
struct LostRecords {
    int afterRecord = 0;
    int count = 1;
};

// An alarm or timer event on which the unit calls the PC: `at` on the device's time.
struct AlarmCall {
    Millis at{0};
    int kind = 255;  // a channel number, or 251..255 for the unit's own events
};

// Everything a collection unit holds, in the terms of the unit's set-up.
struct CuConfig {
    int code = 1234;
    CuModel model = CuModel::Standard;
    int baud = 19200;
    int versionMajor = 4;
    int versionMinor = 12;
    std::uint16_t programSum = 0x5A3C;
    std::vector<std::uint8_t> extraStatus;  // status bytes after byte 15

    int interval = 60;  // seconds
    // The unit's clock when the device's time is zero, as calendar fields taken as
    // UTC (the unit has no time zone: its clock shows local wall time).
    Time clock = 1'700'000'000;
    // When the unit was set up, in the same calendar terms; 0: the clock minus the
    // time the records took.
    Time setupTime = 0;

    std::vector<CuChannel> channels;
    // projectName, operatorName, callNumber, unitPhone, serviceNumber, modemInit,
    // extraPort: the unit's text order.
    std::array<std::string, 7> unitTexts{"Demonstration",     "Operator", "?", "?", "?",
                                         "ATX2V1E0S0=2&W0Z0", "?"};

    int records = 0;
    std::vector<LostRecords> lost;
    // Where the first record was written: a position of the ring 0x4000..0xFFFF,
    // moved up to the next record boundary.
    int ringStart = 0x4000;

    // Unit settings carried in the settings block.
    int printHours = 0;
    int callHour = 0;
    int asciiOutput = 0;
    int answerRings = 0;
    int beepOnAlarm = 0;
    int plainModem = 0;
    int callMode = 0;
    int oversightService = 0;
    int modeFlag = 0;
    ConnectionKind connection = ConnectionKind::Cable;
    int keepOldData = 0;

    // Answers the write command with "s" and names the block it wants after each
    // uploaded block, instead of "S".
    bool reportsWantedBlock = false;

    // The radio side: the transmitters the unit hears, each once a report period
    // while it reports; the 0xAA bytes a second it sends after answering the
    // identify frame, for tuning the transmitters (0: none); its alarm calls.
    std::vector<RadioTransmitter> transmitters;
    Millis reportPeriod{1000};
    int tuneRate = 0;
    std::vector<AlarmCall> alarmCalls;

    // How long the unit takes to erase its program memory before a program upload,
    // and to copy the new program in after it; it hears nothing meanwhile.
    Millis eraseTime{3000};
    Millis copyTime{10000};

    Millis answerDelay{5};   // how long the unit takes to answer a request
    std::uint32_t seed = 1;  // for the generated readings

    // A unit to show: CU code 1234, eight channels of several kinds with names,
    // a 60 s interval and 300 records, and transmitters within reach for six of them.
    static CuConfig demonstration();
};

// An empty text when the configuration can be stored in a unit, else what is wrong.
std::string validateCuConfig(const CuConfig& config);

// The memory of a collection unit as the PC reads it: the settings block (the
// numbered variables at their offsets), three text blocks (the texts, then the zone
// and critical bytes from byte 736) and the ring of stored readings.
//
// The ring has 0xC000 byte positions from 0x4000; the start and end positions name
// the oldest byte kept and the byte after the newest. Records lie on the boundaries
// the PC counts from (a position whose offset within its 16 KiB page is a multiple
// of the record size), so a record that would cross into the next page is put off
// to that page and the bytes left over are filler (3, or the word 3). A
// lost-records marker 4 4 n (the words 4 n on a 100-series unit) fills whole
// records. At most 32736 bytes are kept, the unit's data memory; older records are
// overwritten and the start moves on.
class CuImage {
public:
    static constexpr int kBlockSize = 256;
    static constexpr int kSettingsBlocks = 4;  // the settings and three text blocks
    static constexpr int kTextBytes = 768;
    static constexpr int kZoneOffset = 736;  // within the text blocks
    static constexpr int kRingBase = 0x4000;
    static constexpr int kRingPositions = 0xC000;
    static constexpr int kPageSize = 0x4000;
    static constexpr int kMaxDataBytes = 0xBFE0 - 0x4000;
    static constexpr int kMaxDataBlocks = 128;
    static constexpr std::uint8_t kFill = 0x33;  // bytes the set-up leaves unwritten

    explicit CuImage(const CuConfig& config);

    const CuConfig& config() const { return config_; }
    CuModel model() const { return config_.model; }
    int channelCount() const { return static_cast<int>(config_.channels.size()); }
    // Bytes of one record.
    int recordBytes() const;
    int markerBytes() const;

    // A set-up received whole (1024 bytes): the unit keeps its settings variables and
    // its texts as they came, so that the next read shows them; the stored readings go
    // unless the set-up asked to keep them (variable 32 holding 85).
    void TakeSetup(const std::vector<std::uint8_t>& setup);

    // Blocks 1..4: the settings, then the texts.
    std::array<std::uint8_t, kBlockSize> block(int number) const;
    const std::array<std::uint8_t, kBlockSize>& settings() const { return settings_; }
    const std::array<std::uint8_t, kTextBytes>& texts() const { return texts_; }

    // --- the ring -------------------------------------------------------------------
    int dataStart() const { return position(entries_.empty() ? end_ : entries_[kept_]); }
    int dataEnd() const { return position(end_); }
    // The start position that leaves only the newest `count` records (a marker
    // counts as one).
    int startForLast(int count) const;
    // Bytes between two positions of the ring, going up and wrapping.
    static int distance(int start, int end);
    // How many data blocks the PC asks for between two positions.
    static int dataBlockCount(int start, int end);
    // Data block `index` (0 for the first) from `start`: 256 bytes of the ring, 0xFF
    // from `end` on.
    std::array<std::uint8_t, kBlockSize> dataBlock(int start, int end, int index) const;
    std::uint8_t ringByte(int position) const;
    // Records and markers kept.
    int storedEntries() const { return static_cast<int>(entries_.size()) - kept_; }

    // --- the unit's encodings ------------------------------------------------------
    // The offset of a settings variable in the settings block, or -1 for a number
    // that names none.
    static int variableOffset(int var, CuModel model);
    // How the unit stores a reading of a type: the byte (or word) the PC turns back
    // into the value, kept clear of the bytes with a meaning of their own.
    static int storedReading(SensorType type, int value, CuModel model);
    // How the unit holds an alarm limit, so that the PC reads back the same limit.
    static int storedLimit(SensorType type, int serialByteA, int limit, CuModel model);
    // Status clock fields of a calendar time: year - 2000, month - 1, day, hour,
    // minute, second.
    static std::array<int, 6> clockFields(Time calendar);

private:
    void buildSettings();
    void buildTexts();
    void buildRing();
    int valueAt(int channel, int record) const;
    int position(long long linear) const;
    void put(long long linear, std::uint8_t byte);
    void setVar8(int var, int value);
    void setVar16(int var, int value);
    void setArray(int var, int slot, int value);

    CuConfig config_;
    std::array<std::uint8_t, kBlockSize> settings_{};
    std::array<std::uint8_t, kTextBytes> texts_{};
    std::vector<std::uint8_t> ring_;
    std::vector<long long> entries_;  // linear offsets from the first record's position
    int kept_ = 0;                    // index of the oldest entry kept
    long long end_ = 0;               // linear offset after the newest byte
    int firstPosition_ = kRingBase;
};

}  // namespace vantor
