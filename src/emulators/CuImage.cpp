/*
 * Builds a collection unit's memory image from a CuConfig and serves it back block by block. The
 * constructor fills three parts in turn: the settings block of variables, the text memory (names
 * followed by zone bytes), and a ring of data memory holding generated records and lost-records
 * markers. The ring's linear cursor maps to ring positions through position(), and entries_
 * records where each record or marker starts. The readers use that list and ring positions:
 * startForLast, dataBlockCount and dataBlock for data, block() for settings and texts. TakeSetup
 * overwrites settings and texts with an uploaded set-up and, unless the keep-data byte is 85,
 * forgets the entries.
 */
#include "emulators/CuImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/StoredNumber.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

// Unit texts stored after the channel texts, so text memory holds channel slots plus seven texts.
constexpr int kUnitTexts = 7;
// Longer texts are cut to this length; each stored text is followed by a 0 byte.
constexpr int kMaxTextLength = 22;
// Below 10 the bytes are the PC's markers (3 filler, 4 lost records, 5 gap, ...); 10 is
// the lowest measurement (a count of 0).
constexpr int kLowestReading = 10;
constexpr int kHighestByte = 249;    // 250 and above read as "below range", 0xFF ends
constexpr int kHighestWord = 64998;  // 64999 and above read as "above range"
// Filler pads out a page or the rest of a marker; kMarker opens a lost-records marker.
constexpr std::uint8_t kFiller = 3;
constexpr std::uint8_t kMarker = 4;
constexpr int kMaxRecords = 1'000'000;

// Clamping in long long before narrowing keeps out-of-range sums from wrapping in int.
int clampInt(long long v, int low, int high) {
    return static_cast<int>(std::clamp<long long>(v, low, high));
}

// Division rounded half away from zero.
long long roundedDiv(long long n, long long d) {
    // Assumes d > 0; e.g. roundedDiv(7, 2) = (7 + 1) / 2 = 4 and roundedDiv(-7, 2) = (-7 - 1) / 2
    // = -4.
    return (n >= 0 ? n + d / 2 : n - d / 2) / d;
}

// A well-mixed number of a seed, a channel and a record, for the readings' noise.
std::uint32_t mix(std::uint32_t seed, int channel, int record) {
    // Packs the three inputs into one 64-bit word; the steps below are the SplitMix64 finalizer,
    // so the same seed, channel and record always give the same noise.
    std::uint64_t z = (static_cast<std::uint64_t>(seed) << 40) ^
                      (static_cast<std::uint64_t>(channel) << 32) ^
                      static_cast<std::uint32_t>(record);
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

// Days since 1970-01-01 to a proleptic Gregorian date.
void civilFromDays(long long days, int& year, int& month, int& day) {
    // Moves the epoch to 0000-03-01 so the leap day falls at the end of a counting year; tracing 0
    // gives era 4, doe 135080, yoe 369, doy 306, mp 10, and so 1970-01-01.
    days += 719468;
    // Floors towards minus infinity for negative days; an era is 400 years of 146097 days.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February (mp 10 and 11) belong to the next calendar year, because the counting
    // year starts in March.
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

// A fixed sample unit: code 1234, 60 s interval, 300 records, eight channels and six radio
// transmitters.
CuConfig CuConfig::demonstration() {
    CuConfig c;
    c.code = 1234;
    c.interval = 60;
    c.records = 300;
    c.unitTexts[0] = "Demonstration";
    c.unitTexts[1] = "Duty Manager";
    auto channel = [](int b, int c3, SensorType type, int high, int low, int delay,
                      const char* name, int zone, bool critical) {
        CuChannel ch;
        // The first serial byte is 100 for the PT100 channel and 20 otherwise; buildSettings reads
        // it back from bits 24..31.
        ch.serial = Sensor::PackSerial(type == SensorType::PT100 ? 100 : 20, b, c3, 0);
        ch.type = type;
        ch.highLimit = high;
        ch.lowLimit = low;
        ch.delay = delay;
        ch.name = name;
        ch.zone = zone;
        ch.critical = critical;
        return ch;
    };
    c.channels = {
        channel(11, 1, SensorType::InternalMinus40, -150, -300, 15, "Freezer 1", 1, true),
        channel(11, 2, SensorType::ExternalMinus40, -180, -350, 15, "Freezer 2", 1, false),
        channel(11, 3, SensorType::ExternalMinus40, 50, 0, 10, "Chiller", 2, false),
        channel(11, 4, SensorType::Internal0, 80, 10, 10, "Dairy", 2, false),
        channel(11, 5, SensorType::Humidity, 900, 400, 30, "Cold Room Humidity", 2, false),
        channel(11, 6, SensorType::Door, 10, 0, 5, "Loading Door", 3, false),
        channel(12, 7, SensorType::PT100, 500, -500, 10, "Blast Chiller", 3, true),
        channel(11, 8, SensorType::Count, 100, 0, 1, "Pallet Counter", 3, false),
    };
    auto transmitter = [](int a, int b, int c3, SensorType type, int value) {
        RadioTransmitter t;
        t.serial = Sensor::PackSerial(a, b, c3, 0);
        t.type = type;
        t.value = value;
        return t;
    };
    c.transmitters = {
        transmitter(20, 11, 1, SensorType::InternalMinus40, -212),
        transmitter(20, 11, 2, SensorType::ExternalMinus40, -254),
        transmitter(20, 11, 3, SensorType::ExternalMinus40, 31),
        transmitter(20, 11, 4, SensorType::Internal0, 46),
        transmitter(100, 12, 7, SensorType::PT100, -1850),
        transmitter(20, 11, 8, SensorType::Count, 3),
    };
    return c;
}

// Checks run in order and only the first failure is returned as text; an empty string means the
// config passed.
std::string validateCuConfig(const CuConfig& config) {
    if (config.code < 0 || config.code > 0xFFFF) return "the CU code must be 0..65535";
    if (config.baud != 9600 && config.baud != 19200) return "the baud rate must be 9600 or 19200";
    if (config.interval < 1 || config.interval > 0xFFFF) return "the interval must be 1..65535 s";
    if (static_cast<int>(config.channels.size()) > CuChannelSlots(config.model))
        return config.model == CuModel::Standard ? "a standard CU has at most 32 channels"
                                                 : "a 100-series CU has at most 24 channels";
    for (const CuChannel& ch : config.channels) {
        // The type's stored number must fit a byte and be neither NotUsed (or below) nor
        // NotUsed100.
        if (ch.type <= SensorType::NotUsed || ch.type == SensorType::NotUsed100 ||
            storedNumber(ch.type) > 255)
            return "channel types must be 1..255 but not 100";
        if (ch.zone < 0 || ch.zone > 10) return "zones must be 0..10";
        if (ch.delay < 0 || ch.delay > 255) return "alarm delays must be 0..255 minutes";
    }
    if (config.records < 0 || config.records > kMaxRecords) return "records must be 0..1000000";
    if (config.records > 0 && config.channels.empty()) return "records need at least one channel";
    for (const LostRecords& l : config.lost) {
        // afterRecord may equal records: buildRing writes such a marker after the last record.
        if (l.afterRecord < 0 || l.afterRecord > config.records)
            return "a lost-records marker must lie within the records";
        if (l.count < 0 || l.count > 0xFFFF) return "lost records must be 0..65535";
    }
    if (config.ringStart < CuImage::kRingBase || config.ringStart > 0xFFFF)
        return "the ring start must be 0x4000..0xFFFF";
    // Counts text bytes as buildTexts lays them out: at least 1 byte (an empty text becomes "?"),
    // at most 22, plus the 0; e.g. 32 empty slots and 7 empty unit texts take 78 bytes.
    std::size_t textBytes = 0;
    const int texts = CuChannelSlots(config.model) + kUnitTexts;
    for (int i = 0; i < texts; ++i) {
        // Negative for channel slots; slots past the configured channels count as empty texts.
        const int unit = i - CuChannelSlots(config.model);
        const std::string& t = unit >= 0 ? config.unitTexts[static_cast<std::size_t>(unit)]
                               : i < static_cast<int>(config.channels.size())
                                   ? config.channels[static_cast<std::size_t>(i)].name
                                   : std::string();
        textBytes += std::clamp<std::size_t>(t.size(), 1, kMaxTextLength) + 1;
    }
    if (textBytes > static_cast<std::size_t>(CuImage::kZoneOffset))
        return "the texts do not fit in the unit's text memory";
    for (std::size_t i = 0; i < config.transmitters.size(); ++i)
        if (std::string problem = validateTransmitter(config.transmitters[i]); !problem.empty())
            return "transmitter " + std::to_string(i + 1) + ": " + problem;
    if (config.reportPeriod.count() < 1) return "the report period must be at least 1 ms";
    // At 9600 baud the highest tuning rate is 960 bytes a second.
    if (config.tuneRate < 0 || config.tuneRate > config.baud / 10)
        return "the tuning rate must be 0.." + std::to_string(config.baud / 10) + " bytes a second";
    for (const AlarmCall& call : config.alarmCalls)
        if (call.kind < 0 || call.kind > 255 || call.at.count() < 0)
            return "alarm calls need a kind 0..255 and a time not below 0";
    return {};
}

// --- encodings ---------------------------------------------------------------------

int CuImage::variableOffset(int var, CuModel model) {
    // Indexed by variable number, giving the offset in the settings block; -1 marks variable 13,
    // which has none. Arrays 21..27 start 32 bytes apart, one byte per standard slot.
    static constexpr std::array<int, 36> kStandard = {
        2,  0,  2,  3,  4,  5,  6,   7,   8,   9,   11,  13,  15,  -1,  16,  17,  19,  20,
        21, 22, 23, 24, 56, 88, 120, 152, 184, 216, 248, 249, 250, 251, 252, 253, 254, 255};
    if (var < 0 || var >= static_cast<int>(kStandard.size())) return -1;
    // In Series100 limit arrays 21 and 22 hold 24 words each (48 bytes), so 22 starts at 72 and
    // 23..26 follow at 120, 144, 168 and 192, 24 bytes each, ending at 216 where 27 stays.
    if (model == CuModel::Series100) {
        switch (var) {
            case 22:
                return 72;
            case 23:
                return 120;
            case 24:
                return 144;
            case 25:
                return 168;
            case 26:
                return 192;
            default:
                break;
        }
    }
    return kStandard[static_cast<std::size_t>(var)];
}

// Series100 stores a word per reading: 20000 + 10 x value for types up to Humidity (e.g. -212
// gives 17880), 20000 + value for PT100 and InfraRed, 10 + value for counts, 255/3520 of a
// millivolt value, 1000 + value otherwise.
int CuImage::storedReading(SensorType type, int value, CuModel model) {
    if (model == CuModel::Series100) {
        long long w = 0;
        if (type <= SensorType::Humidity)
            w = 20000LL + 10LL * value;
        else if (type == SensorType::PT100 || type == SensorType::InfraRed)
            w = 20000LL + value;
        else if (isCounting(type))
            w = 10LL + value;
        else if (type == SensorType::Millivolt)
            w = roundedDiv(255LL * value, 3520);
        else
            w = 1000LL + value;
        // Clamped to 10..64998 so a reading never reads as a marker or as out of range.
        return clampInt(w, kLowestReading, kHighestWord);
    }
    long long c = 0;
    if (type <= SensorType::Humidity) {
        // The index of the sensor's own table nearest the value: ByteToCode reads it back.
        Sensor sensor;
        sensor.type = type;
        c = sensor.ValueToByte(value);
    } else if (type == SensorType::PT100) {
        // E.g. -1850: roundedDiv gives (-1850 - 100) / 200 = -9, so c is 91 and reads back as
        // 18200.
        c = 100 + roundedDiv(value, 200);  // the PC reads 20000 + (c - 100) x 200
    } else if (isCounting(type)) {
        c = 10LL + value;
    } else if (type == SensorType::Millivolt) {
        // 3520 scales to 255; e.g. 1760 gives (448800 + 1760) / 3520 = 128.
        c = roundedDiv(255LL * value, 3520);
    } else {
        c = value;
    }
    // Kept at 10..249, clear of the marker bytes below and the range bytes above.
    return clampInt(c, kLowestReading, kHighestByte);
}

// Series100 limits are 20000 + 10 x limit, except PT100 with serial byte a other than 1, which
// adds the limit unscaled. Standard counting types store the limit itself; others (limit + 1000) /
// 10, so -150 becomes 85 and 80 becomes 108.
int CuImage::storedLimit(SensorType type, int serialByteA, int limit, CuModel model) {
    if (model == CuModel::Series100) {
        const long long w = (type == SensorType::PT100 && serialByteA != 1)
                                ? 20000LL + limit
                                : 20000LL + 10LL * limit;
        return clampInt(w, 0, 0xFFFF);
    }
    if (isCounting(type)) return clampInt(limit, 0, 0xFF);
    return clampInt((limit + 1000LL) / 10, 0, 0xFF);
}

std::array<int, 6> CuImage::clockFields(Time calendar) {
    // Division truncates towards zero, so a negative time borrows a day below: -1 becomes day -1
    // at second 86399, i.e. 1969-12-31 23:59:59.
    long long days = calendar / 86400;
    long long secs = calendar % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    int year = 0, month = 0, day = 0;
    civilFromDays(days, year, month, day);
    // Year counted from 2000, month from 0, day from 1, then hour, minute and second.
    return {year - 2000,
            month - 1,
            day,
            static_cast<int>(secs / 3600),
            static_cast<int>(secs / 60 % 60),
            static_cast<int>(secs % 60)};
}

// --- building ----------------------------------------------------------------------

CuImage::CuImage(const CuConfig& config) : config_(config) {
    buildSettings();
    buildTexts();
    buildRing();
}

int CuImage::recordBytes() const {
    // A record holds one byte per channel, or one word per channel in Series100.
    return channelCount() * (config_.model == CuModel::Series100 ? 2 : 1);
}

int CuImage::markerBytes() const {
    const int n = channelCount();
    // The marker size is always a whole number of records: Series100 4 bytes for one channel, else
    // one record; standard 4 bytes for one or two channels, 6 for three, one record from four up.
    if (config_.model == CuModel::Series100) return 2 * std::max(n, 2);
    return n == 3 ? 6 : std::max(n, 4);
}

void CuImage::setVar8(int var, int value) {
    // Only the low byte is kept; 16-bit variables go through setVar16.
    settings_[static_cast<std::size_t>(variableOffset(var, config_.model))] =
        static_cast<std::uint8_t>(value & 0xFF);
}

void CuImage::setVar16(int var, int value) {
    const auto at = static_cast<std::size_t>(variableOffset(var, config_.model));
    // Words are stored high byte first.
    settings_[at] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    settings_[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

void CuImage::setArray(int var, int slot, int value) {
    // Series100 limit arrays hold words, so each slot advances two bytes there.
    const bool word = config_.model == CuModel::Series100 && (var == 21 || var == 22);
    const auto at =
        static_cast<std::size_t>(variableOffset(var, config_.model) + slot * (word ? 2 : 1));
    if (word) {
        settings_[at] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
        settings_[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
    } else {
        settings_[at] = static_cast<std::uint8_t>(value & 0xFF);
    }
}

void CuImage::buildSettings() {
    // Bytes no variable sets keep kFill.
    settings_.fill(kFill);
    const CuConfig& c = config_;
    const int channels = channelCount();
    // Without a set-up time the first record's time is used; e.g. 300 records at 60 s put it 18000
    // s before the clock.
    const Time setup =
        c.setupTime != 0 ? c.setupTime : c.clock - static_cast<Time>(c.records) * c.interval;
    const std::array<int, 6> fields = clockFields(setup);

    setVar16(1, c.code);
    for (int i = 0; i < 6; ++i) setVar8(2 + i, fields[static_cast<std::size_t>(i)]);
    setVar8(8, c.callHour);
    setVar16(9, c.interval);
    setVar16(10, kRingBase);
    setVar16(11, kRingBase + kMaxDataBytes);
    setVar8(12, c.asciiOutput);
    setVar8(14, c.code < 4000 ? 0x11 : 0x10);
    // Print hours become a byte count; e.g. 24 hours at 60 s is 1440 records, times 8 channels
    // gives 11520.
    const long long printRecords =
        roundedDiv(static_cast<long long>(c.printHours) * 3600, c.interval);
    setVar16(15, static_cast<int>(printRecords * channels));
    setVar8(16, c.beepOnAlarm);
    setVar8(18, c.answerRings);
    setVar8(19, 252);
    setVar8(20, channels);
    setVar8(29, c.plainModem);
    setVar8(30, storedNumber(c.connection));
    setVar8(31, c.callMode + (c.oversightService ? 128 : 0));
    setVar8(32, c.keepOldData ? 85 : 34);
    setVar8(33, c.keepOldData ? c.modeFlag : 0);
    // 0 for codes 1100..1199 and 3100..3199, 1 for every other code.
    setVar8(34, (c.code / 100 == 31 || c.code / 100 == 11) ? 0 : 1);

    for (int slot = 0; slot < CuChannelSlots(c.model); ++slot) {
        if (slot < channels) {
            const CuChannel& ch = c.channels[static_cast<std::size_t>(slot)];
            // Serial byte a is bits 24..31; b and c come from bits 16..23 and 8..15.
            const int a = static_cast<int>((ch.serial >> 24) & 0xFF);
            setArray(21, slot, storedLimit(ch.type, a, ch.highLimit, c.model));
            setArray(22, slot, storedLimit(ch.type, a, ch.lowLimit, c.model));
            setArray(23, slot, a);
            setArray(24, slot, static_cast<int>((ch.serial >> 16) & 0xFF));
            setArray(25, slot, static_cast<int>((ch.serial >> 8) & 0xFF));
            setArray(26, slot, storedNumber(ch.type));
            setArray(27, slot, ch.delay);
        } else {
            // An empty slot, as the set-up leaves it: serial 100.252.100.100.
            setArray(21, slot, 0);
            setArray(22, slot, 0);
            setArray(23, slot, 100);
            setArray(24, slot, 252);
            setArray(25, slot, 100);
            setArray(26, slot, 100);
            setArray(27, slot, 0);
        }
    }
}

void CuImage::buildTexts() {
    texts_.fill(kFill);
    const int channelSlots = CuChannelSlots(config_.model);
    std::size_t at = 0;
    // Texts are packed end to end: channel slots first (empty slots get "?"), then the seven unit
    // texts.
    for (int i = 0; i < channelSlots + kUnitTexts; ++i) {
        std::string text;
        if (i >= channelSlots)
            text = config_.unitTexts[static_cast<std::size_t>(i - channelSlots)];
        else if (i < channelCount())
            text = config_.channels[static_cast<std::size_t>(i)].name;
        // An empty text becomes "?", so each text takes at least two bytes, as validateCuConfig
        // counts.
        if (text.empty()) text = "?";
        text.resize(std::min<std::size_t>(text.size(), kMaxTextLength));
        // Texts that do not fit are cut: the zone bytes keep their place.
        for (char ch : text) {
            // Stops one byte short of the zone bytes so the terminator still fits.
            if (at + 1 >= static_cast<std::size_t>(kZoneOffset)) break;
            texts_[at++] = static_cast<std::uint8_t>(ch);
        }
        // Once text memory is full the remaining texts store nothing.
        if (at < static_cast<std::size_t>(kZoneOffset)) texts_[at++] = 0;
    }
    for (int slot = 0; slot < channelSlots; ++slot) {
        std::uint8_t zone = 0;
        if (slot < channelCount()) {
            const CuChannel& ch = config_.channels[static_cast<std::size_t>(slot)];
            // Zone in the low seven bits, critical in the top bit: zone 3 critical is 0x83. Empty
            // slots get 0.
            zone = static_cast<std::uint8_t>((ch.zone & 0x7F) | (ch.critical ? 0x80 : 0));
        }
        texts_[static_cast<std::size_t>(kZoneOffset + slot)] = zone;
    }
}

int CuImage::valueAt(int channel, int record) const {
    const CuChannel& ch = config_.channels[static_cast<std::size_t>(channel)];
    // Given values repeat cyclically by record number.
    if (!ch.values.empty()) return ch.values[static_cast<std::size_t>(record) % ch.values.size()];

    const std::uint32_t noise = mix(config_.seed, channel, record);
    if (ch.type == SensorType::Door)
        return noise % 12 == 0 ? static_cast<int>(1 + noise / 12 % 3) : 0;
    if (ch.type == SensorType::Count) return static_cast<int>(noise % 8);
    if (isRepeater(ch.type)) return 50 + static_cast<int>(noise % 5);

    // A sine around the limits' midpoint, period 144 records, shifted 17 records per channel, plus
    // jitter of up to 10% of the amplitude. E.g. limits -150/-300 give center -225 and amplitude
    // 60, so readings swing about -285..-165, jitter at most 6.
    int center = (ch.highLimit + ch.lowLimit) / 2;
    int span = std::abs(ch.highLimit - ch.lowLimit);
    if (ch.type == SensorType::Humidity && span == 0) {
        center = 650;
        span = 300;
    }
    const int amplitude = std::max(
        span * 2 / 5, ch.type == SensorType::PT100 || ch.type == SensorType::InfraRed ? 200 : 10);
    constexpr double kPeriod = 144.0;  // records
    const double phase = 2.0 * std::numbers::pi * (record + 17.0 * channel) / kPeriod;
    const int jitter = static_cast<int>(noise % 21) - 10;  // -10..10 percent of a tenth
    return center + static_cast<int>(std::lround(amplitude * std::sin(phase))) +
           jitter * amplitude / 100;
}

int CuImage::position(long long linear) const {
    // Offsets from the first record wrap around the ring, so an offset of kRingPositions lands on
    // firstPosition_ again.
    return kRingBase + static_cast<int>((firstPosition_ - kRingBase + linear) % kRingPositions);
}

void CuImage::put(long long linear, std::uint8_t byte) {
    ring_[static_cast<std::size_t>(position(linear) - kRingBase)] = byte;
}

void CuImage::buildRing() {
    // Unwritten memory reads as 0xFF, as do dataBlock's bytes past the end.
    ring_.assign(static_cast<std::size_t>(kRingPositions), 0xFF);
    const int record = recordBytes();
    // No channels means no records: the ring stays 0xFF and entries_ stays empty.
    if (record == 0) return;
    const bool words = config_.model == CuModel::Series100;

    // The first record on a boundary at or after the configured start.
    firstPosition_ = std::clamp(config_.ringStart, kRingBase, 0xFFFF);
    // Moves the start until its page offset is a multiple of the record size; e.g. offset 10 with
    // a 3-byte record is off by 1 and moves 2 bytes to 12. A record that would then cross the page
    // end starts on the next page instead.
    const int misaligned = (firstPosition_ & (kPageSize - 1)) % record;
    if (misaligned != 0) firstPosition_ += record - misaligned;
    if ((firstPosition_ & (kPageSize - 1)) + record > kPageSize)
        firstPosition_ = (firstPosition_ | (kPageSize - 1)) + 1;
    // Past the top of memory the ring starts again at its base.
    if (firstPosition_ > 0xFFFF) firstPosition_ = kRingBase;

    long long cursor = 0;
    auto writeUnit = [&](int value) {
        if (words) {
            put(cursor++, static_cast<std::uint8_t>((value >> 8) & 0xFF));
            put(cursor++, static_cast<std::uint8_t>(value & 0xFF));
        } else {
            put(cursor++, static_cast<std::uint8_t>(value & 0xFF));
        }
    };
    // Room for an entry in this page, or filler up to the next one.
    auto beginEntry = [&](int size) {
        // An entry that would cross the page end is preceded by filler units up to the page end;
        // entries_ gets the entry's linear start after any filler.
        const int offset = position(cursor) & (kPageSize - 1);
        if (offset + size > kPageSize) {
            for (int k = offset; k < kPageSize; k += words ? 2 : 1) writeUnit(kFiller);
        }
        entries_.push_back(cursor);
    };
    auto writeMarker = [&](int lost) {
        beginEntry(markerBytes());
        const long long at = cursor;
        // Series100 writes the marker word and the lost count as a word; standard writes 4, 4 and
        // the count high and low, then both pad with filler to markerBytes.
        if (words) {
            writeUnit(kMarker);
            writeUnit(lost);
        } else {
            writeUnit(kMarker);
            writeUnit(kMarker);
            writeUnit((lost >> 8) & 0xFF);
            writeUnit(lost & 0xFF);
        }
        while (cursor < at + markerBytes()) writeUnit(kFiller);
    };

    std::vector<LostRecords> lost = config_.lost;
    // Stable, so markers for the same record keep their configured order.
    std::stable_sort(lost.begin(), lost.end(), [](const LostRecords& x, const LostRecords& y) {
        return x.afterRecord < y.afterRecord;
    });
    std::size_t nextLost = 0;
    // Runs to records inclusive so markers after the last record are written before the break.
    for (int r = 0; r <= config_.records; ++r) {
        while (nextLost < lost.size() && lost[nextLost].afterRecord == r)
            writeMarker(lost[nextLost++].count);
        if (r == config_.records) break;
        beginEntry(record);
        for (int ch = 0; ch < channelCount(); ++ch) {
            const SensorType type = config_.channels[static_cast<std::size_t>(ch)].type;
            writeUnit(storedReading(type, valueAt(ch, r), config_.model));
        }
    }
    end_ = cursor;

    // The unit keeps its data memory's worth of the newest entries.
    while (kept_ < static_cast<int>(entries_.size()) &&
           end_ - entries_[static_cast<std::size_t>(kept_)] > kMaxDataBytes)
        ++kept_;
}

void CuImage::TakeSetup(const std::vector<std::uint8_t>& setup) {
    // Only a set-up of exactly a settings block plus the text memory is taken; any other size
    // leaves the image unchanged.
    if (setup.size() != static_cast<std::size_t>(kBlockSize + kTextBytes)) return;
    std::copy_n(setup.begin(), kBlockSize, settings_.begin());
    std::copy_n(setup.begin() + kBlockSize, kTextBytes, texts_.begin());
    constexpr int kKeepDataVariable = 32;
    constexpr int kKeepData = 85;
    const int keepAt = variableOffset(kKeepDataVariable, config_.model);
    // The keep-data byte is read from the uploaded settings: 85 keeps the records, anything else
    // empties the entries so startForLast finds no data.
    if (keepAt >= 0 && settings_[static_cast<std::size_t>(keepAt)] == kKeepData) return;
    entries_.clear();
    kept_ = 0;
}

// --- reading the image ---------------------------------------------------------------

std::array<std::uint8_t, CuImage::kBlockSize> CuImage::block(int number) const {
    std::array<std::uint8_t, kBlockSize> out{};
    // Block 1 is the settings; blocks 2..kSettingsBlocks are consecutive slices of text memory;
    // any other number is all 0xFF.
    if (number == 1) return settings_;
    if (number >= 2 && number <= kSettingsBlocks) {
        const auto from = static_cast<std::size_t>((number - 2) * kBlockSize);
        std::copy_n(texts_.begin() + static_cast<std::ptrdiff_t>(from), kBlockSize, out.begin());
        return out;
    }
    out.fill(0xFF);
    return out;
}

int CuImage::startForLast(int count) const {
    // Zero or fewer records asked for gives an empty read at the data end. Otherwise it starts at
    // the count-th newest entry, markers included, but never before kept_; e.g. 300 entries and a
    // count of 10 start at entry 290.
    if (count <= 0) return dataEnd();
    const int size = static_cast<int>(entries_.size());
    const int first = std::max(kept_, size - count);
    return first >= size ? dataEnd() : position(entries_[static_cast<std::size_t>(first)]);
}

int CuImage::distance(int start, int end) {
    // Counts forward around the ring, so an end below the start adds the ring's size; equal
    // positions give 0.
    int d = end - start;
    if (end < start) d += kRingPositions;
    return d;
}

int CuImage::dataBlockCount(int start, int end) {
    // One block per whole 256 bytes plus one: 0 bytes gives 1 block, 256 gives 2, capped at
    // kMaxDataBlocks.
    return std::min((distance(start, end) >> 8) + 1, kMaxDataBlocks);
}

std::uint8_t CuImage::ringByte(int pos) const {
    // The double modulo wraps positions below kRingBase as well as above the ring.
    const int index = ((pos - kRingBase) % kRingPositions + kRingPositions) % kRingPositions;
    return ring_[static_cast<std::size_t>(index)];
}

std::array<std::uint8_t, CuImage::kBlockSize> CuImage::dataBlock(int start, int end,
                                                                 int index) const {
    std::array<std::uint8_t, kBlockSize> out{};
    const int length = distance(start, end);
    for (int k = 0; k < kBlockSize; ++k) {
        const int offset = index * kBlockSize + k;
        // Bytes past the read's end are sent as 0xFF.
        out[static_cast<std::size_t>(k)] = offset < length ? ringByte(start + offset) : 0xFF;
    }
    return out;
}

}  // namespace vantor
