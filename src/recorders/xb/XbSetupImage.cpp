/*
 * Builds the bytes a set-up sends to an XB recorder from the unit: two option bytes, a settings
 * block at the positions DecodeXbSettings reads, and, when needed, the printer-string image and
 * 1024 bytes of conversion tables. BuildXbSetup fills the settings and then places ten texts with
 * PlaceXbStrings. A refusal returns at once and leaves the later images empty. channelFlags writes
 * the layout XbChannelTypes decodes, and the PT100 table checksum is the one
 * ApplyXbCalibrationTable checks.
 */
#include "recorders/xb/XbSetupImage.h"

#include <numeric>
#include <string>

#include "base/LocalTime.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "model/Logger.h"
#include "recorders/xb/XbFormat.h"
#include "sensors/ConversionTables.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

constexpr int kPt100LimitOffset = 20000;
constexpr int kSettingsEntries = 90;
constexpr int kPrinterEntries = 89;
constexpr int kPrinterBytes = 256;

// Keeps the low 8 bits, so negative values wrap: -3 gives 0xFD.
std::uint8_t byteOf(long long v) {
    return static_cast<std::uint8_t>(v & 0xFF);
}

// tm_year counts from 1900, so subtracting 100 keeps the year past 2000 (124 gives 24); tm_mon
// counts from 0.
void putTime(std::vector<std::uint8_t>& image, int at, Time t) {
    const std::tm f = localCalendar(t);
    image[at] = byteOf(f.tm_year - 100);
    image[at + 1] = byteOf(f.tm_mon + 1);
    image[at + 2] = byteOf(f.tm_mday);
    image[at + 3] = byteOf(f.tm_hour);
    image[at + 4] = byteOf(f.tm_min);
    image[at + 5] = byteOf(f.tm_sec);
}

// A unit with fewer than three channels gives null for each missing one; callers test with used or
// a null check.
const Sensor* channelOf(const Logger& unit, std::size_t i) {
    return i < unit.size() ? &unit.at(i) : nullptr;
}

bool used(const Sensor* s) {
    return s != nullptr && s->type != SensorType::NotUsed;
}

// The heading a printout gives a channel's column.
std::string unitSymbol(const Sensor& s, int interval) {
    // Door readings are open times, in minutes or seconds depending on the interval. Every other
    // type except humidity, millibar and millivolt gets the byte 0xB0 in front, unless its unit
    // text already holds it.
    if (s.type == SensorType::Count) return "counts";
    if (s.type == SensorType::Door) return interval >= 60 ? "mins open" : "secs open";
    std::string unit = s.UnitText();
    if (s.type != SensorType::Humidity && s.type != SensorType::Millibar &&
        s.type != SensorType::Millivolt && unit.find('\xB0') == std::string::npos)
        unit = "\xB0" + unit;
    return unit;
}

// Example: an Internal0 internal sensor, an external enumerator numbered 3 and no door give
// 0x01|0x02|0x20|0x08 = 0x2B, which XbChannelTypes decodes back to the same types.
int channelFlags(const Logger& unit) {
    const Sensor* in = channelOf(unit, 0);
    const Sensor* ex = channelOf(unit, 1);
    const Sensor* door = channelOf(unit, 2);
    int flags = 0;
    if (used(in)) flags |= 0x01;
    if (used(ex)) flags |= 0x02 | ((static_cast<int>(ex->type) - 1) & 0x0F) << 4;
    if (used(door)) {
        flags |= 0x04;
        if (door->type == SensorType::Count) flags |= 0x08;
    } else if (used(in) && in->type == SensorType::Internal0) {
        flags |= 0x08;
    }
    return flags;
}

}  // namespace

int PlaceXbStrings(std::vector<std::uint8_t>& image, const std::vector<std::string>& texts,
                   int tablePosition, int textPosition, int maxEntries, int maxBytes, int tooLong) {
    // The count check refuses with TooManyPrinterStrings whichever image is being built. Bytes
    // placed before a length refusal stay in the image.
    if (static_cast<int>(texts.size()) > maxEntries) return str::TooManyPrinterStrings;
    int at = textPosition;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string t = texts[i].substr(0, kXbMaxText);
        // Each text and its zero must end before maxBytes. Example: with the table at 0 and the
        // texts from 25, a three-character first text takes 25..27, its zero takes 28, and the
        // next text starts at 29.
        if (at + static_cast<int>(t.size()) + 1 > maxBytes) return tooLong;
        image[tablePosition + i] = byteOf(at);
        for (const char c : t) image[at++] = static_cast<std::uint8_t>(c);
        image[at++] = 0;
    }
    return 0;
}

std::vector<std::uint8_t> XbPrinterImage(int& refusal) {
    std::vector<int> ids{str::PrintSerialLabel, str::PrintAlarmsLabel, str::PrintDelayLabel,
                         str::PrintNameLabel,   str::PrintMinMaxLabel, str::PrintPeriodLabel,
                         str::PrintEndOfData};
    // The order of these ids fixes each text's entry in the position table.
    for (int m = str::MonthJan; m <= str::MonthDec; ++m) ids.push_back(m);
    for (int id : {str::PrintAboveRange, str::PrintBelowRange, str::PrintCentury,
                   str::NoDataInRecorder, str::Mins, str::Secs})
        ids.push_back(id);
    std::vector<std::string> texts;
    for (const int id : ids) texts.push_back(loadString(id));
    // The table of positions, then the texts; positions are single bytes, so the
    // image holds at most 256 bytes of them.
    std::vector<std::uint8_t> image(kPrinterBytes, 0);
    // The table takes one position byte per text, so the texts start right after it.
    refusal = PlaceXbStrings(image, texts, 0, static_cast<int>(texts.size()), kPrinterEntries,
                             kPrinterBytes, str::PrinterStringsTooLong);
    return image;
}

std::vector<std::uint8_t> XbConversionTables(const Logger& unit) {
    std::vector<std::uint8_t> tables;
    tables.reserve(1024);
    const Sensor* in = channelOf(unit, 0);
    const Sensor* ex = channelOf(unit, 1);
    // Each sensor gets two 256-byte tables: tens (v/10, truncated, so it keeps the sign) and units
    // (|v| % 10). Example: -37 gives 0xFD and 7. An unused sensor gives zeros but still fills 512
    // bytes.
    auto tensAndUnits = [&tables](const Sensor* s) {
        std::vector<std::uint8_t> tens(256, 0);
        std::vector<std::uint8_t> units(256, 0);
        for (int code = 0; code < 256 && used(s); ++code) {
            const int v = s->ByteToValue(code);
            tens[code] = byteOf(v / 10);
            units[code] = byteOf((v < 0 ? -v : v) % 10);
        }
        tables.insert(tables.end(), tens.begin(), tens.end());
        tables.insert(tables.end(), units.begin(), units.end());
    };
    tensAndUnits(in);
    // A PT100 external channel sends instead the high and low bytes of each nominal value plus its
    // calibration. Either branch adds 512 bytes, so the total is 1024.
    if (used(ex) && ex->type == SensorType::PT100) {
        std::vector<std::uint8_t> high(256);
        std::vector<std::uint8_t> low(256);
        for (int code = 0; code < 256; ++code) {
            const int nominal = pt100Table(code);
            const int v = nominal + ex->RecorderCalibration(nominal);
            high[code] = byteOf(v >> 8);
            low[code] = byteOf(v);
        }
        // Byte 255 becomes the low byte of the sum of bytes 0..254, which ApplyXbCalibrationTable
        // checks when these blocks are read back.
        high[255] = byteOf(std::accumulate(high.begin(), high.end() - 1, 0));
        low[255] = byteOf(std::accumulate(low.begin(), low.end() - 1, 0));
        tables.insert(tables.end(), high.begin(), high.end());
        tables.insert(tables.end(), low.begin(), low.end());
    } else {
        tensAndUnits(ex);
    }
    return tables;
}

XbSetupImages BuildXbSetup(const Logger& unit, Time setupTime, Time recordingStart,
                           bool typesChanged, bool calibrationPending) {
    XbSetupImages out;
    // Option byte 0 repeats bits 1, 3-4 and 6 of the settings options byte. Byte 1 flags the
    // tables (0x02) and a pending calibration (0x04).
    out.options[0] = byteOf((unit.printoutOption ? 0x02 : 0) | (unit.xbSetupFlag ? 0x40 : 0) |
                            (unit.xbSetupBits & 0x03) << 3);
    out.options[1] = byteOf((typesChanged ? 0x02 : 0) | (calibrationPending ? 0x04 : 0));

    std::vector<std::uint8_t>& s = out.settings;
    s.assign(kXbBlockSize, 0);
    const Sensor* ch[3] = {channelOf(unit, 0), channelOf(unit, 1), channelOf(unit, 2)};
    const bool pt100 = unit.serialPrefix >= kXbFirstPt100Version;
    s[0] = kXbStringTable;
    s[1] = used(ch[0]) && used(ch[1]) && used(ch[2]) ? 3 : 4;
    // 0 means no alarms, which DecodeXbSettings reads back as channel 0 with the limits off.
    s[2] = unit.showLimits ? byteOf(unit.lastAlarmChannel + 1) : 0;
    s[4] = byteOf(channelFlags(unit));
    s[5] = byteOf(unit.interval / 60);
    s[6] = byteOf(unit.interval % 60);
    s[7] = byteOf(unit.answerRings);
    for (int i = 0; i < 2; ++i) {
        if (ch[i] == nullptr) continue;
        s[9 + i] = byteOf(ch[i]->calOffsetB);
        s[11 + i] = byteOf(ch[i]->calOffsetC);
        s[13 + i] = byteOf(ch[i]->calOffsetA);
    }
    if (pt100 && unit.serialPrefix >= kXbFirstCalibratedVersion && ch[1] != nullptr) {
        for (int k = 0; k < 5; ++k) s[8 + k] = ch[1]->recorderCalCodes[k];
    }
    // The limits come from the alarm channel when alarms are on and it is 0..2, otherwise from
    // channel 0. When the unit lacks that channel, positions 15-17 stay zero.
    const Sensor* limits =
        ch[unit.showLimits && unit.lastAlarmChannel >= 0 && unit.lastAlarmChannel < 3
               ? unit.lastAlarmChannel
               : 0];
    if (limits != nullptr) {
        if (pt100) {
            // Example: a limit of 25 becomes 20250; the low byte 26 goes to position 15 and the
            // high byte 79 to position 38.
            const int low = limits->lowLimit * 10 + kPt100LimitOffset;
            const int high = limits->highLimit * 10 + kPt100LimitOffset;
            s[15] = byteOf(low);
            s[16] = byteOf(high);
            s[38] = byteOf(low >> 8);
            s[39] = byteOf(high >> 8);
        } else {
            s[15] = byteOf(limits->ValueToByte(limits->lowLimit));
            s[16] = byteOf(limits->ValueToByte(limits->highLimit));
        }
        s[17] = byteOf(limits->alarmDelay);
    }
    if (!pt100) {
        s[38] = byteOf(unit.oversightService >> 8);
        s[39] = byteOf(unit.oversightService);
    }
    putTime(s, 18, setupTime);
    putTime(s, 24, recordingStart);
    s[kXbOptionsByte] = byteOf((unit.statusBit0 ? 0x01 : 0) | (unit.printoutOption ? 0x02 : 0) |
                               (unit.modeFlag ? 0x04 : 0) | (unit.xbSetupBits & 0x03) << 3 |
                               (unit.xbSetupFlag ? 0x40 : 0));
    s[33] = byteOf(unit.printHours);
    s[35] = byteOf(unit.asciiOutput);

    // Ten texts, in the order DecodeXbSettings expects: the operator, three names, three column
    // headings and three unit symbols. An unused channel still takes an entry, as an empty text or
    // "()".
    std::vector<std::string> texts{unit.operatorName};
    for (const Sensor* c : ch) texts.push_back(c != nullptr ? c->name : std::string());
    static const char* const kHeadings[] = {"(1)", "(2)", "(3)"};
    for (int i = 0; i < 3; ++i) texts.push_back(used(ch[i]) ? kHeadings[i] : "()");
    for (const Sensor* c : ch)
        texts.push_back(used(c) ? unitSymbol(*c, unit.interval) : std::string());
    out.refusal = PlaceXbStrings(s, texts, kXbStringTable, kXbTextStart, kSettingsEntries,
                                 static_cast<int>(kXbBlockSize), str::SetupStringsTooLong);
    if (out.refusal != 0) return out;

    // A refusal from the printer strings returns before the tables are built.
    if (unit.printoutOption) {
        out.printer = XbPrinterImage(out.refusal);
        if (out.refusal != 0) return out;
    }
    if (typesChanged) out.tables = XbConversionTables(unit);
    return out;
}

}  // namespace vantor
