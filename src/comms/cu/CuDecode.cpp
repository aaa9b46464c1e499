/*
 * Turns a collection unit's memory blocks into a document. The settings block fills the unit's
 * fields and rebuilds its channels, the text blocks name the channels and give them zones, and the
 * stored readings, in bytes or in words, become reading codes closed by kEndOfData. DecodeTexts,
 * DecodeBytes and DecodeWords work on the channels DecodeSettings creates, so it runs first. No
 * decoder talks to the user; each returns findings whose notices() the caller hands to
 * TellNotices, and the unit's clock is checked against the PC's.
 */
#include "comms/cu/CuDecode.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "base/IntegerMath.h"
#include "base/LocalTime.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "comms/cu/CuUnitTexts.h"
#include "model/Logdata.h"
#include "model/Logger.h"
#include "sensors/SensorTypes.h"

namespace vantor {

namespace {

// Settings variables (block 1).
constexpr int kVarCallHour = 8;
// The interval is read as a word; the other variables are single bytes at their offsets.
constexpr int kVarInterval = 9;
constexpr int kVarAsciiOutput = 12;
constexpr int kVarPrintCount = 15;
constexpr int kVarBeepOnAlarm = 16;
constexpr int kVarAnswerRings = 18;
constexpr int kVarHighLimits = 21;
constexpr int kVarLowLimits = 22;
constexpr int kVarSerialA = 23;
constexpr int kVarSerialB = 24;
constexpr int kVarSerialC = 25;
constexpr int kVarSerialD = 26;  // also the type
constexpr int kVarDelays = 27;
constexpr int kVarPlainModem = 29;
constexpr int kVarCallMode = 31;
constexpr int kVarModeFlag = 33;
// The month is stored minus 1, so DecodeSettings adds 1 before checking.
constexpr int kVarSetupYear = 2;  // 2..7: year - 2000, month - 1, day, hour, minute, second

// A serial A byte of 1 marks an old-style channel: an untyped one becomes XdMinus40, its type is
// taken from serial B and C, and a PT100 limit on it is divided by 10.
constexpr int kOldStyleSerialA = 1;
// For example, a word limit of 20250 decodes to (20250 - 20000) / 10 = 25, or to 250 for a PT100
// that is not old-style.
constexpr int kWordOffset = 20000;  // limits and readings of a 100-series unit

// The text blocks: the texts from byte 0, one zone byte a channel from byte 736.
constexpr std::size_t kZoneBytes = 736;
// Longer texts are cut to this many characters.
constexpr std::size_t kMaxTextLength = 22;

// Stored readings.
constexpr int kLostRecords = 4;
constexpr int kFiller = 3;
constexpr int kEndByte = 0xFF;
constexpr int kHighestByteMarker = 10;
constexpr int kFirstOverRangeByte = 250;
constexpr unsigned kEndWord = 0xFFFF;
constexpr unsigned kFirstOverRangeWord = 64999;
constexpr int kMostGapRecordsAsked = 1000;

// The calendar limits beyond which a unit's clock is taken as faulty.
constexpr int kClockMaxYear = 99;
constexpr int kClockMaxDay = 32;
constexpr int kClockMaxHour = 24;
constexpr int kClockMaxMinute = 59;
constexpr int kClockWarnMinutes = 10;

// An offset outside the block reads as 0, so a short block decodes as zeros, not as an error.
int byteAt(std::span<const std::uint8_t> block, int offset) {
    if (offset < 0 || static_cast<std::size_t>(offset) >= block.size()) return 0;
    return block[static_cast<std::size_t>(offset)];
}

// Bytes 128..255 become negative: 0xFF gives -1.
int signedByteAt(std::span<const std::uint8_t> block, int offset) {
    const int b = byteAt(block, offset);
    return b > 127 ? b - 256 : b;
}

// High byte first; a half past the end counts as 0.
int wordAt(std::span<const std::uint8_t> block, int offset) {
    return byteAt(block, offset) << 8 | byteAt(block, offset + 1);
}

// The limits as stored: a standard unit keeps a byte a limit, a 100-series unit a
// word. Which scale applies depends on the type as the unit reports it.
int decodeLimit(std::span<const std::uint8_t> block, int arrayOffset, int channel, CuModel cuModel,
                SensorType type, int serialA) {
    // For example, a standard unit's byte 102 gives 102 * 10 - 1000 = 20, or 102 unchanged for a
    // counting type. Division truncates toward zero, so word 19995 gives 0.
    if (cuModel == CuModel::Series100) {
        const int word = wordAt(block, arrayOffset + 2 * channel);
        if (type == SensorType::PT100 && serialA != kOldStyleSerialA) return word - kWordOffset;
        return (word - kWordOffset) / 10;
    }
    const int b = byteAt(block, arrayOffset + channel);
    if (isCounting(type)) return b;
    return b * 10 - 1000;
}

// A text of the text blocks: its first 22 characters, cut at the first character a
// unit would not store.
std::string cleanText(std::span<const std::uint8_t> raw) {
    std::string text;
    for (const std::uint8_t c : raw.first(std::min(raw.size(), kMaxTextLength))) {
        // Only bytes 32..125 are kept, so a control character, '~' or any byte above 125 ends the
        // text there.
        if (c < 32 || c > 125) break;
        text.push_back(static_cast<char>(c));
    }
    return text;
}

// The channels whose readings are stored, in channel order.
std::vector<Sensor*> storedChannels(Logger& unit, int slots, bool skipUntyped) {
    std::vector<Sensor*> channels;
    for (int channel = 0; channel < slots; ++channel) {
        Sensor* sensor = unit.FindChannel(channel);
        // A missing channel is always skipped; an untyped one only when skipUntyped is set.
        if (sensor == nullptr || (skipUntyped && sensor->type == SensorType::NotUsed)) continue;
        channels.push_back(sensor);
    }
    return channels;
}

// n lost records: filled with gap codes, or too many to keep the times right.
void appendLostRecords(Logdata& doc, int n, bool interactive, ReadingsFindings& found) {
    // Outside the interactive window every gap is filled; interactively, more than 1000 records
    // are left out and counted once for a notice.
    if (n > kMostGapRecordsAsked && interactive) {
        ++found.gapsNotFilled;
        return;
    }
    // The count is widened, since up to 65535 records times the channel count can exceed int.
    const long long codes = static_cast<long long>(n) * doc.channelCount();
    for (long long i = 0; i < codes; ++i) doc.AppendCode(kCodeGap);
}

}  // namespace

Time LocalTimeOf(const UnitTime& t) {
    std::tm fields{};
    // Unit years count from 2000 and tm_year from 1900. tm_isdst -1 leaves summer time undecided
    // for the conversion.
    fields.tm_year = 100 + t.year;
    fields.tm_mon = t.month - 1;
    fields.tm_mday = t.day;
    fields.tm_hour = t.hour;
    fields.tm_min = t.minute;
    fields.tm_sec = t.second;
    fields.tm_isdst = -1;
    return fromLocalCalendar(fields);
}

bool IsSummerTime(Time t) {
    // An unknown summer-time state, which is negative, counts as winter.
    return localCalendar(t).tm_isdst > 0;
}

void TellNotices(const Notices& notices, User& user) {
    for (const std::string& text : notices) user.message(text);
}

SetupDateCheck CheckSetupDate(const UnitTime& given) {
    SetupDateCheck check{given, false};
    UnitTime& t = check.time;
    // Each faulty field is set to its fallback on its own and flags the whole date as repaired.
    // Years 0..37 are kept.
    const auto repair = [&check](int& field, bool faulty, int valid) {
        if (!faulty) return;
        field = valid;
        check.repaired = true;
    };
    repair(t.year, t.year >= 38 || t.year < 0, 0);
    repair(t.month, t.month < 1 || t.month > 12, 1);
    repair(t.hour, t.hour > 23 || t.hour < 0, 12);
    repair(t.day, t.day < 1 || t.day >= 32, 1);
    repair(t.minute, t.minute >= 60 || t.minute < 0, 0);
    repair(t.second, t.second >= 60 || t.second < 0, 0);
    return check;
}

// One notice, however many fields were repaired.
Notices SetupDateCheck::notices() const {
    if (!repaired) return {};
    return {loadString(str::RecorderTimeFaulty)};
}

Notices SettingsFindings::notices() const {
    Notices all = setupDate.notices();
    all.insert(all.end(), unitNotices.begin(), unitNotices.end());
    return all;
}

SettingsFindings DecodeSettings(std::span<const std::uint8_t> block, const VariableOffsetFn& offset,
                                Logdata& doc) {
    SettingsFindings found;
    Logger& unit = doc.unit;
    // `offset` maps a settings variable's number to its byte offset in the block.
    const auto var = [&](int v) { return byteAt(block, offset(v)); };

    const int interval = wordAt(block, offset(kVarInterval));
    unit.interval = interval;
    unit.modeFlag = var(kVarModeFlag);
    unit.asciiOutput = var(kVarAsciiOutput);
    unit.answerRings = var(kVarAnswerRings);
    unit.callHour = var(kVarCallHour);
    // The low seven bits are the call mode and bit 7 the oversight service: 0x83 gives mode 3 with
    // the service on.
    unit.callMode = var(kVarCallMode) & 0x7F;
    unit.oversightService = var(kVarCallMode) >> 7;
    unit.beepOnAlarm = signedByteAt(block, offset(kVarBeepOnAlarm));
    unit.plainModem = signedByteAt(block, offset(kVarPlainModem));

    found.setupDate =
        CheckSetupDate({var(kVarSetupYear), var(kVarSetupYear + 1) + 1, var(kVarSetupYear + 2),
                        var(kVarSetupYear + 3), var(kVarSetupYear + 4), var(kVarSetupYear + 5)});
    const UnitTime& setup = found.setupDate.time;
    // The setup time, plus 60 times the setup minute modulo the interval, minus the interval gives
    // the document's start. For example, interval 15 and minute 7 add 420 and then take off 15.
    unit.setupTime = LocalTimeOf(setup);
    doc.startTime = unit.setupTime;
    // A unit without an interval has no minute grid to move to.
    if (interval > 0) doc.startTime += 60 * static_cast<Time>(setup.minute % interval);
    doc.startTime -= interval;

    // A read tried again starts from no channels.
    doc.display.scaleSensor = nullptr;
    unit.RemoveAll();
    const int slots = CuChannelSlots(unit.cuModel);
    for (int i = 0; i < slots; ++i) {
        const int a = byteAt(block, offset(kVarSerialA) + i);
        const int b = byteAt(block, offset(kVarSerialB) + i);
        const int c = byteAt(block, offset(kVarSerialC) + i);
        const int d = byteAt(block, offset(kVarSerialD) + i);
        // Serial D is the type. Untyped slots are skipped, so sensor i keeps channel number i and
        // the numbers can have gaps.
        SensorType type = fromStoredNumber<SensorType>(d);
        if (type == SensorType::NotUsed && a == kOldStyleSerialA) type = SensorType::XdMinus40;
        if (type == SensorType::NotUsed || type == SensorType::NotUsed100) continue;
        const int high = decodeLimit(block, offset(kVarHighLimits), i, unit.cuModel, type, a);
        const int low = decodeLimit(block, offset(kVarLowLimits), i, unit.cuModel, type, a);
        const int delay = byteAt(block, offset(kVarDelays) + i);
        auto sensor = std::make_unique<Sensor>(&unit, i, Sensor::PackSerial(a, b, c, d), type, high,
                                               low, delay);
        // The limits above were decoded with the type from serial D (or XdMinus40); only
        // afterwards does an old-style channel take its type from B and C.
        if (a == kOldStyleSerialA) sensor->type = OldStyleType(b, c);
        unit.AddChannel(std::move(sensor));
    }

    // What the unit descriptor tells of its default channel is kept for the caller.
    RecordingUser told;
    // Taken before EnsureOneChannel, which adds a default channel to a unit left with none; its
    // messages are collected rather than shown.
    found.defaultChannelAdded = unit.ChannelCount() == 0;
    unit.EnsureOneChannel(told);
    found.unitNotices = std::move(told.messages);
    // The print count times the interval, in hours and rounded, is shared out over the channels;
    // at least one channel is assumed, so an empty unit does not divide by zero. For example,
    // count 1200 at interval 60 gives 20 hours, or 10 with two channels.
    const long long printHoursAll =
        roundedMulDiv(wordAt(block, offset(kVarPrintCount)), interval, 3600);
    unit.printHours = static_cast<int>(printHoursAll / std::max(unit.ChannelCount(), 1));
    return found;
}

void DecodeTexts(std::span<const std::uint8_t> texts, Logger& unit) {
    const std::size_t channels = static_cast<std::size_t>(CuChannelSlots(unit.cuModel));
    // NUL-separated texts: one per channel slot, then the unit's own texts in the order of
    // kCuUnitTexts.
    const std::size_t count = channels + kCuUnitTexts.size();

    std::size_t pos = 0;
    for (std::size_t k = 0; k < count; ++k) {
        // Once the block runs out, begin stays at its end, so every remaining text is empty.
        const std::size_t begin = std::min(pos, texts.size());
        pos = begin;
        while (pos < texts.size() && texts[pos] != 0) ++pos;
        const std::string text = cleanText(texts.subspan(begin, pos - begin));
        if (pos < texts.size()) ++pos;  // past the NUL
        if (k < channels) {
            if (Sensor* sensor = unit.FindChannel(static_cast<int>(k))) sensor->SetName(text);
        } else {
            // The member pointer names which unit text this position fills.
            unit.*kCuUnitTexts[k - channels] = text;
        }
    }

    // The zone bytes start at 736, one for each position k; only a channel whose number is k takes
    // one.
    for (std::size_t k = 0; k < count; ++k) {
        // Bytes past the text blocks count as 0.
        const std::size_t at = kZoneBytes + k;
        const int zoneByte = at < texts.size() ? texts[at] : 0;
        Sensor* sensor = unit.FindChannel(static_cast<int>(k));
        if (sensor == nullptr || sensor->channelNumber != static_cast<int>(k)) continue;
        // Zone 0 or above 10 becomes 1, and bit 7 marks a critical alarm: 0x83 gives zone 3,
        // critical.
        const int zone = zoneByte & 0x7F;
        sensor->zone = zone == 0 || zone > 10 ? 1 : zone;
        sensor->criticalAlarm = zoneByte & 0x80;
    }
}

Notices ReadingsFindings::notices() const {
    Notices told;
    if (result == CommResult::CorruptedData)
        told.push_back(loadString(str::ChannelNumbersCorrupted));
    // One notice for each gap left unfilled.
    for (int i = 0; i < gapsNotFilled; ++i) told.push_back(loadString(str::TooMuchMissingData));
    return told;
}

ReadingsFindings DecodeBytes(std::span<const std::uint8_t> data, Logdata& doc, bool interactive) {
    ReadingsFindings found;
    // Readings are interleaved in channel order, one for each typed channel of the 32 slots, and j
    // cycles through them.
    const std::vector<Sensor*> channels = storedChannels(doc.unit, 32, true);
    // Reading past the data gives the end byte, so decoding always stops.
    const auto at = [&data](std::size_t i) -> int { return i < data.size() ? data[i] : kEndByte; };
    const int channelCount = doc.channelCount();
    // A lost-records marker fills whole records, and at least its own four bytes.
    const std::size_t markerBytes =
        channelCount == 3 ? 6 : static_cast<std::size_t>(std::max(channelCount, 4));

    std::size_t p = 0;
    std::size_t j = 0;
    while (!channels.empty()) {
        const int c = at(p);
        // The marker is tested before the end and filler bytes and does not move j. With 2
        // channels, 04 04 00 0A gives 10 records, that is 20 gap codes, and skips 4 bytes.
        if (c == kLostRecords && at(p + 1) == kLostRecords) {
            appendLostRecords(doc, at(p + 2) << 8 | at(p + 3), interactive, found);
            p += markerBytes;
            continue;
        }
        if (c == kEndByte) break;
        ++p;
        if (c == kFiller) continue;

        const Sensor& sensor = *channels[j];
        ReadingCode code = 0;
        if (c <= kHighestByteMarker) {
            code = static_cast<ReadingCode>(c);
        } else if (c >= kFirstOverRangeByte) {
            code = kCodeLowestMeasurement;
        } else if (sensor.type == SensorType::PT100) {
            // For example, byte 101 gives 20000 + 1 * 200 = 20200.
            code = static_cast<ReadingCode>(20000 + (c - 100) * 200);
        } else {
            code = sensor.ByteToCode(c);
        }
        doc.AppendCode(code);
        // Only a reading moves to the next channel; a filler does not.
        j = (j + 1) % channels.size();
    }
    doc.AppendCode(kEndOfData);
    return found;
}

ReadingsFindings DecodeWords(std::span<const std::uint8_t> data, Logdata& doc, bool interactive) {
    ReadingsFindings found;
    // The lowest channel number of the unit. One beyond the 100-series slots returns CorruptedData
    // with no codes appended, not even kEndOfData.
    int firstChannel = -1;
    for (std::size_t i = 0; i < doc.unit.size(); ++i) {
        const int channel = doc.unit.at(i).channelNumber;
        if (channel >= 0 && (firstChannel < 0 || channel < firstChannel)) firstChannel = channel;
    }
    if (firstChannel >= CuChannelSlots(CuModel::Series100)) {
        found.result = CommResult::CorruptedData;
        return found;
    }

    // Untyped channels are kept here, unlike in DecodeBytes.
    const std::vector<Sensor*> channels = storedChannels(doc.unit, 24, false);
    const auto word = [&data](std::size_t i) -> unsigned {
        // A word without both of its bytes reads as the end word.
        if (i + 1 >= data.size()) return kEndWord;
        return static_cast<unsigned>(data[i] << 8 | data[i + 1]);
    };
    const int channelCount = doc.channelCount();
    const std::size_t markerWords = static_cast<std::size_t>(std::max(channelCount, 2));

    std::size_t p = 0;  // in bytes
    std::size_t j = 0;
    while (!channels.empty()) {
        const unsigned w = word(p);
        // A single word 4 is the marker and the next word its record count, so 4 never reaches the
        // code check below. With 2 channels, 00 04 00 0A gives 10 records and skips 4 bytes.
        if (w == kLostRecords) {
            appendLostRecords(doc, static_cast<int>(word(p + 2)), interactive, found);
            p += 2 * markerWords;
            continue;
        }
        if (w == kEndWord) break;
        p += 2;
        if (w == kFiller) continue;

        ReadingCode code = 0;
        if (w <= kHighestByteMarker) {
            code = static_cast<ReadingCode>(w);
        } else if (w >= kFirstOverRangeWord) {
            code = kCodeOverRange;
        } else if (channels[j]->type > SensorType::Humidity) {
            code = static_cast<ReadingCode>(w);
        } else {
            code = static_cast<ReadingCode>((static_cast<int>(w) - kWordOffset) / 10 + 1000);
        }
        doc.AppendCode(code);
        j = (j + 1) % channels.size();
    }
    doc.AppendCode(kEndOfData);
    return found;
}

UnitClockCheck CheckUnitClock(const std::array<int, 6>& clock, Time pcTime, Time documentStart) {
    // The unit stores the month minus 1.
    const UnitTime t{clock[0], clock[1] + 1, clock[2], clock[3], clock[4], clock[5]};
    UnitClockCheck check;
    check.time = pcTime;
    // A faulty clock takes the PC's time, so minutesBehind comes out 0.
    if (t.year > kClockMaxYear || t.month > 12 || t.day > kClockMaxDay || t.hour > kClockMaxHour ||
        t.minute > kClockMaxMinute || t.second > kClockMaxMinute) {
        check.faulty = true;
    } else {
        // The unit keeps the time it was set to and knows no summer time.
        check.time = LocalTimeOf(t);
        const bool unitSummer = IsSummerTime(check.time);
        const bool startSummer = IsSummerTime(documentStart);
        // When the unit's time and the document's start differ in summer time, the unit's time is
        // shifted by an hour toward the start's.
        if (unitSummer && !startSummer) check.time += 3600;
        if (!unitSummer && startSummer) check.time -= 3600;
    }
    // Positive means the unit is behind: PC 10:30 and unit 10:15 give 15.
    check.minutesBehind = (pcTime - check.time) / 60;
    return check;
}

Notices UnitClockCheck::notices(bool interactive) const {
    Notices told;
    if (faulty) told.push_back(loadString(str::CuClockFaulty));
    // Only in the interactive window, and only beyond 10 minutes either way.
    if (interactive && std::llabs(minutesBehind) > kClockWarnMinutes) {
        const int text = minutesBehind > 0 ? str::UnitTimeBehindPc : str::UnitTimeAheadOfPc;
        told.push_back(formatString(text, {std::llabs(minutesBehind)}));
    }
    return told;
}

int CompleteRecords(const Logdata& doc) {
    const int channels = doc.channelCount();
    if (channels <= 0) return 0;
    std::size_t codes = 0;
    while (codes < doc.allocatedCodes() && doc.codeAt(codes) != kEndOfData) ++codes;
    // A partial record is dropped: 7 codes over 3 channels give 2.
    return static_cast<int>(codes / static_cast<std::size_t>(channels));
}

}  // namespace vantor
