#include "model/TextExport.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "base/AtomicFile.h"
#include "base/LocalTime.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "base/User.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"

namespace vantor {

namespace {

// Every line ends in CR LF, whatever the platform: the file is read by spreadsheets
// and editors that expect the PC's line ends.
constexpr std::string_view kNL = "\r\n";
constexpr char kTab = '\t';

// The data table is handed to the stream in pieces of about this size.
constexpr std::size_t kWriteChunk = 1 << 16;

// The text as a text-mode file holds it: every line feed becomes CR LF. A line feed
// that already follows a CR is left alone, so a note typed with CR LF stays CR LF.
void appendLines(std::string& line, std::string_view text) {
    std::size_t from = 0;
    for (std::size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1)) {
        line.append(text, from, i - from);
        if (i == 0 || text[i - 1] != '\r') line += '\r';
        line += '\n';
        from = i + 1;
    }
    line.append(text, from, std::string_view::npos);
}

// A field that holds the separator, a double quote or a line break would split the
// row or the line when read back: it goes in double quotes with its own quotes
// doubled. Every other field is written exactly as it stands.
bool needsQuotes(std::string_view field, char separator) {
    for (const char c : field) {
        if (c == separator || c == '"' || c == '\r' || c == '\n') return true;
    }
    return false;
}

void appendField(std::string& line, std::string_view field, char separator) {
    if (!needsQuotes(field, separator)) {
        line.append(field);
        return;
    }
    line += '"';
    std::string doubled;
    doubled.reserve(field.size() + 4);
    for (const char c : field) {
        if (c == '"') doubled += '"';
        doubled += c;
    }
    appendLines(line, doubled);
    line += '"';
}

// A field followed by the separator.
void appendCell(std::string& line, std::string_view field, char separator) {
    appendField(line, field, separator);
    line += separator;
}

// With TAB, short names are padded so that the columns after them line up.
void appendNameFilling(std::string& line, std::string_view name, char separator) {
    if (separator != kTab) return;
    if (name.size() < 16) line += kTab;
    if (name.size() < 8) line += kTab;
}

void appendNL(std::string& line) {
    line.append(kNL);
}

bool writeText(std::ostream& out, const std::string& text) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return out.good();
}

std::string transmitterSerialText(const Sensor& sensor) {
    return format("%02d.%02d.%02d.%02d", sensor.serialByteA(), sensor.serialByteB(),
                  sensor.serialByteC(), sensor.serialByteD());
}

// The table is handed to the stream a chunk at a time; cells are formed in place.
class ChunkWriter {
public:
    explicit ChunkWriter(std::ostream& out) : out_(out), buffer_(2 * kWriteChunk) {}

    // Room for `n` more bytes, to be taken with advance().
    char* room(std::size_t n) {
        if (used_ + n > buffer_.size()) {
            flush();
            if (n > buffer_.size()) buffer_.resize(n);
        }
        return buffer_.data() + used_;
    }
    void advance(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }
    void append(std::string_view text) {
        char* at = room(text.size());
        std::memcpy(at, text.data(), text.size());
        advance(at + text.size());
    }
    bool full() const { return used_ >= kWriteChunk; }
    bool flush() {
        if (used_ > 0) out_.write(buffer_.data(), static_cast<std::streamsize>(used_));
        used_ = 0;
        return out_.good();
    }

private:
    std::ostream& out_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

// Room that one value text and its separator take at most: the widest text of an int
// is 12 characters ("-21474836.48").
constexpr std::size_t kCellRoom = 16;

// 0 .. 999 right-aligned in three characters, four bytes apart (and four to spare for
// the fixed-size copies).
constexpr std::array<char, 4004> kThreeDigits = [] {
    std::array<char, 4004> table{};
    for (int n = 0; n < 1000; ++n) {
        char* text = &table[static_cast<std::size_t>(n) * 4];
        text[0] = n >= 100 ? static_cast<char>('0' + n / 100) : ' ';
        text[1] = n >= 10 ? static_cast<char>('0' + n / 10 % 10) : ' ';
        text[2] = static_cast<char>('0' + n % 10);
    }
    return table;
}();

// A number right-aligned in `width` (at most 8) characters, as printf's "%*lld" writes
// it. Writes up to 8 bytes past `at` however short the number is.
char* putNumber(char* at, int number, std::size_t width) {
    if (number >= 0 && number < 1000) {
        // Most readings: three characters from a table, right-aligned already.
        const char* three = &kThreeDigits[static_cast<std::size_t>(number) * 4];
        const std::size_t length = number >= 100 ? 3 : number >= 10 ? 2 : 1;
        const std::size_t shown = std::max(width, length);
        if (shown >= 3) {
            std::memcpy(at, "        ", 8);
            at += shown - 3;
            std::memcpy(at, three, 4);
            return at + 3;
        }
        std::memcpy(at, three + (3 - shown), 4);
        return at + shown;
    }
    // 32 bits hold the magnitude of every int.
    std::uint32_t magnitude =
        number < 0 ? 0U - static_cast<std::uint32_t>(number) : static_cast<std::uint32_t>(number);
    std::size_t length = number < 0 ? 1 : 0;
    for (std::uint32_t rest = magnitude;; rest /= 10) {
        ++length;
        if (rest < 10) break;
    }
    if (length < width) {
        std::memcpy(at, "        ", 8);  // one fixed store rather than a loop
        at += width - length;
    }
    char* const end = at + length;
    char* digit = end;
    do {
        *--digit = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0) *--digit = '-';
    return end;
}

// What Sensor::ValueText writes for a value of a type of this scale, formed in place for
// the cells of the table: the markers, then "%3lld.%02lld" / "-%2lld.%02lld" of
// hundredths, "%3lld.%lld" / "-%2lld.%lld" of tenths, or "%5d".
char* putValueText(char* at, int value, int scale) {
    const char* marker = nullptr;
    switch (value) {
        case ValueNoSignal:
            marker = " ****";
            break;
        case ValueLow:
            marker = " ----";
            break;
        case ValueHigh:
            marker = " ++++";
            break;
        case ValueUnknown:
            marker = " ????";
            break;
        case ValueGap:
            marker = " ::::";
            break;
        default:
            break;
    }
    if (marker != nullptr) {
        std::memcpy(at, marker, 5);
        return at + 5;
    }
    if (scale == 100 || scale == 10) {
        const std::uint32_t magnitude =
            value < 0 ? 0U - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
        const std::uint32_t divisor = scale == 100 ? 100 : 10;
        if (value < 0) *at++ = '-';
        at = putNumber(at, static_cast<int>(magnitude / divisor), value < 0 ? 2 : 3);
        *at++ = '.';
        const std::uint32_t fraction = magnitude % divisor;
        if (scale == 100) *at++ = static_cast<char>('0' + fraction / 10);
        *at++ = static_cast<char>('0' + fraction % 10);
        return at;
    }
    return putNumber(at, value, 5);
}

// One shown channel of the table. Its value is the cursor's CurrentValue; a plain
// recording's channel with a type and a slot of the record is read straight from the
// record under the cursor, which is what CurrentValue does for it.
struct DataColumn {
    DataColumn(const Logdata& doc, Sensor& s) : sensor(&s) {
        const int channels = doc.channelCount();
        const bool simulated = doc.unit.simulationMode == 1 || doc.unit.simulationMode == 3;
        direct = doc.writePos() != 0 && !simulated && s.type > SensorType::NotUsed &&
                 s.recordColumn >= 0 && s.recordColumn < channels;
        slot = direct ? static_cast<std::size_t>(s.recordColumn) : 0;
        scale = s.scale();
    }

    // The value's text and the separator; `record` is the cursor's record's first code.
    void put(const RecordCursor& cursor, const ReadingCode* record, ChunkWriter& writer,
             char separator) const {
        if (direct) {
            char* at = writer.room(kCellRoom);
            at = putValueText(at, sensor->Convert(record[slot]), scale);
            *at++ = separator;
            writer.advance(at);
        } else {
            writer.append(sensor->ValueText(cursor.CurrentValue(*sensor)));
            writer.append(std::string_view(&separator, 1));
        }
    }

    Sensor* sensor;
    bool direct = false;
    std::size_t slot = 0;
    int scale = 1;
};

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long long daysFromCivil(long long year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

long long floorDiv(long long a, long long b) {
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

// The date and time texts of the records, which repeat: the date for a whole day, the
// time of day from day to day. Asking the time zone for every record would cost more
// than the rest of the line, so the zone's offset from UTC is taken once an hour: when
// it is the same at both ends of the hour, it holds for every record in between (no
// zone changes its offset twice within an hour). An hour in which the offset changes
// is shown record by record as the zone gives it.
class RecordTimeTexts {
public:
    RecordTimeTexts(std::string dateFormat, const char* timeFormat)
        : dateFormat_(std::move(dateFormat)), timeFormat_(timeFormat) {}

    // The date and the time of t, each followed by the separator.
    void append(ChunkWriter& writer, Time t, char separator) {
        long long local = 0;
        if (!steadyLocalSeconds(t, local)) {
            std::string cells;
            appendCell(cells, formatLocalTime(dateFormat_.c_str(), t), separator);
            appendCell(cells, formatLocalTime(timeFormat_, t), separator);
            writer.append(cells);
            return;
        }
        const long long day = floorDiv(local, kSecondsPerDay);
        if (day != dateDay_ || dateCell_.empty()) {
            dateDay_ = day;
            dateCell_.clear();
            appendCell(dateCell_, formatLocalTime(dateFormat_.c_str(), t), separator);
        }
        writer.append(dateCell_);

        if (timeCells_.empty()) timeCells_.resize(kSecondsPerDay);
        std::string& timeCell = timeCells_[static_cast<std::size_t>(local - day * kSecondsPerDay)];
        if (timeCell.empty()) appendCell(timeCell, formatLocalTime(timeFormat_, t), separator);
        writer.append(timeCell);
    }

private:
    static constexpr long long kSecondsPerDay = 86400;
    static constexpr Time kSteadySpan = 3600;

    // How far the local calendar is ahead of UTC at t, in seconds; false when the zone
    // gives no calendar for t.
    static bool localOffset(Time t, long long& offset) {
        const std::tm fields = localCalendar(t);
        if (fields.tm_mday == 0) return false;
        const long long days =
            daysFromCivil(fields.tm_year + 1900LL, static_cast<unsigned>(fields.tm_mon + 1),
                          static_cast<unsigned>(fields.tm_mday));
        offset = days * kSecondsPerDay + fields.tm_hour * 3600LL + fields.tm_min * 60LL +
                 fields.tm_sec - t;
        return true;
    }

    // The local calendar of t as seconds since 1970-01-01 00:00 of that calendar; false
    // when t lies in an hour whose offset changes.
    bool steadyLocalSeconds(Time t, long long& local) {
        if (!steady_ || t < steadyFrom_ || t > steadyTo_) {
            long long offset = 0;
            long long later = 0;
            steady_ = t <= std::numeric_limits<Time>::max() - kSteadySpan &&
                      localOffset(t, offset) && localOffset(t + kSteadySpan, later) &&
                      offset == later;
            if (!steady_) return false;
            steadyFrom_ = t;
            steadyTo_ = t + kSteadySpan;
            offset_ = offset;
        }
        local = static_cast<long long>(t) + offset_;
        return true;
    }

    std::string dateFormat_;
    const char* timeFormat_;
    bool steady_ = false;
    Time steadyFrom_ = 0;
    Time steadyTo_ = 0;
    long long offset_ = 0;
    long long dateDay_ = LLONG_MIN;
    std::string dateCell_;
    std::vector<std::string> timeCells_;  // by second of the day
};

// The first note of each record, as FindNote gives it.
std::unordered_map<std::int32_t, const CNote*> notesByRecord(const CNoteList& notes) {
    std::unordered_map<std::int32_t, const CNote*> byRecord;
    byRecord.reserve(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        byRecord.emplace(notes.at(i).GetRecordNumber(), &notes.at(i));
    }
    return byRecord;
}

void appendStatisticsRow(std::string& line, const Sensor& s, char separator,
                         const std::string& timeFormat) {
    appendCell(line, s.ChannelText(), separator);
    appendCell(line, s.name, separator);
    appendNameFilling(line, s.name, separator);
    appendCell(line, s.FileMaxText(), separator);
    appendCell(line, s.FileMaxTimeText(timeFormat.c_str()), separator);
    appendCell(line, s.FileMinText(), separator);
    appendCell(line, s.FileMinTimeText(timeFormat.c_str()), separator);
    appendCell(line, s.FileAverageText(), separator);
    appendNL(line);
}

void appendAlarmSettingsRow(std::string& line, const Sensor& s, char separator) {
    appendCell(line, s.ChannelText(), separator);
    appendCell(line, s.name, separator);
    appendNameFilling(line, s.name, separator);
    line += separator;
    appendCell(line, s.DelayText(), separator);
    appendCell(line, s.HighLimitText(), separator);
    appendCell(line, s.LowLimitText(), separator);
    line += separator;
    appendCell(line, transmitterSerialText(s), separator);
    appendNL(line);
}

}  // namespace

std::string DateFormat(bool shortForm, const std::string& shortDateFormat) {
    if (shortDateFormat == "yyyy-MM-dd") return shortForm ? "%b %d" : "%Y %b %d";
    return shortForm ? "%d %b" : "%d %b %Y";
}

std::string DateTimeFormat(bool shortForm, const std::string& shortDateFormat) {
    if (shortDateFormat == "yyyy-MM-dd") return DateFormat(shortForm, shortDateFormat) + ", %H:%M";
    return "%H:%M, " + DateFormat(shortForm, shortDateFormat);
}

bool WriteHeader(const Logdata& doc, std::ostream& out, char separator,
                 const TextExportOptions& options) {
    const char s = separator;
    const std::string longDateTime = DateTimeFormat(false, options.shortDateFormat);
    const std::string shortDateTime = DateTimeFormat(true, options.shortDateFormat);
    const Logger& unit = doc.unit;
    std::string text;

    appendNL(text);
    appendNL(text);
    appendNL(text);
    appendCell(text, loadString(str::RecorderSerialHeading), s);
    appendCell(text, unit.SerialText(), s);
    text += s;
    appendField(text, formatLocalTime(longDateTime.c_str(), doc.clock().now()), s);

    appendNL(text);
    appendNL(text);
    appendCell(text, loadString(str::ProjectOperatorHeading), s);
    appendCell(text, unit.projectName, s);
    appendField(text, unit.operatorName, s);

    appendNL(text);
    appendCell(text, loadString(str::PhoneNumbersHeading), s);
    appendCell(text, unit.unitPhone, s);
    appendField(text, unit.callNumber, s);

    appendNL(text);
    appendCell(text, loadString(str::RecordingEvery), s);
    appendField(text,
                formatString(str::MinsSecsFormat, {static_cast<long long>(unit.interval / 60),
                                                   static_cast<long long>(unit.interval % 60)}),
                s);

    appendNL(text);
    appendCell(text, loadString(str::ReadingsStart), s);
    appendField(text, formatLocalTime(longDateTime.c_str(), doc.startTime), s);
    appendNL(text);
    appendCell(text, loadString(str::ReadingsFinish), s);
    appendField(text, formatLocalTime(longDateTime.c_str(), doc.endTime), s);

    appendNL(text);
    appendNL(text);
    appendField(
        text, formatString(str::ZoneFormat, {static_cast<long long>(doc.display.currentZone)}), s);
    appendNL(text);
    if (unit.simulationMode == 1) {
        appendField(text, loadString(str::ShowSimulationOnly), s);
        appendNL(text);
    }

    const std::vector<const Sensor*> shown = doc.display.ShownChannels(doc.unit);
    const bool tab = s == kTab;

    appendNL(text);
    appendCell(text, loadString(str::ChanHeading), s);
    appendCell(text, loadString(str::DescriptionHeading), s);
    if (tab) text += s;
    appendCell(text, loadString(str::MaxHeading), s);
    text += s;
    if (tab) text += s;
    appendCell(text, loadString(str::MinHeading), s);
    text += s;
    if (tab) text += s;
    appendCell(text, loadString(str::AverageHeading), s);
    appendNL(text);
    for (const Sensor* sensor : shown) appendStatisticsRow(text, *sensor, s, shortDateTime);

    appendNL(text);
    appendCell(text, loadString(str::ChanHeading), s);
    appendCell(text, loadString(str::DescriptionHeading), s);
    if (tab) text += s;
    appendCell(text, loadString(str::ChannelAlarm) + loadString(str::DelayHeading), s);
    appendCell(text, loadString(str::HighHeading), s);
    appendCell(text, loadString(str::LowHeading), s);
    text += s;
    appendCell(text, loadString(str::SerialNoHeading), s);
    appendNL(text);
    for (const Sensor* sensor : shown) appendAlarmSettingsRow(text, *sensor, s);

    appendNL(text);
    appendCell(text, format("%d", doc.recordCount), s);
    appendField(text, loadString(str::ReadingsStored), s);
    appendNL(text);
    appendNL(text);
    return writeText(out, text);
}

bool WriteData(Logdata& doc, std::ostream& out, char separator, const TextExportOptions& options) {
    const char s = separator;
    const std::vector<Sensor*> shown = doc.display.ShownChannels(doc.unit);
    ChunkWriter writer(out);

    std::string heading;
    if (options.recordNumbers) appendCell(heading, loadString(str::RecordHeading), s);
    heading += s;
    heading += s;
    for (const Sensor* sensor : shown) appendCell(heading, sensor->ChannelText(), s);
    appendNL(heading);
    writer.append(heading);

    // A recording without records has no line to write.
    if (doc.recordCount > 0) {
        std::vector<DataColumn> columns;
        columns.reserve(shown.size());
        for (Sensor* sensor : shown) columns.emplace_back(doc, *sensor);
        RecordTimeTexts times(DateFormat(false, options.shortDateFormat), doc.TimeFormat());
        const auto notes = notesByRecord(doc.notes);
        std::string noteCell;
        bool written = true;

        RecordCursor cursor(doc);
        cursor.SeekRecord(doc.display.firstShownRecord);
        for (;;) {
            if (options.recordNumbers) {
                char* at = writer.room(kCellRoom);
                at = std::to_chars(at, at + kCellRoom - 1, cursor.record()).ptr;
                *at++ = s;
                writer.advance(at);
            }
            times.append(writer, cursor.time(), s);
            const ReadingCode* record = doc.storedCodes().data() + cursor.position();
            for (const DataColumn& column : columns) column.put(cursor, record, writer, s);
            if (!notes.empty()) {
                if (const auto note = notes.find(cursor.record()); note != notes.end()) {
                    noteCell.clear();
                    // The export is Latin-1 like all its texts: a character of the note
                    // that Latin-1 cannot hold is written as its code point, "<U+2713>".
                    appendCell(noteCell, utf8ToLatin1Marked(note->second->GetText()), s);
                    writer.append(noteCell);
                }
            }
            writer.append(kNL);
            if (writer.full() && !writer.flush()) {
                written = false;
                break;
            }
            if (cursor.record() >= doc.display.lastShownRecord || cursor.Advance(1) == 0) break;
        }
        if (!written) return false;
    }

    // The footer is a layout of its own, written as the text-mode file held it.
    std::string footer;
    appendLines(footer, loadString(str::EndOfDataFooter));
    appendNL(footer);
    writer.append(footer);
    return writer.flush();
}

bool WriteEvents(const Logdata& doc, std::ostream& out, char separator, const TextExportOptions&) {
    const char s = separator;
    std::string text;
    if (doc.alarms.empty()) {
        appendField(text, loadString(str::NoAlarmsExceeded), s);
        return writeText(out, text);
    }

    appendField(text, loadString(str::ListOfEvents), s);
    appendNL(text);
    appendCell(text, loadString(str::TypeHeading), s);
    appendCell(text, loadString(str::ChanHeading), s);
    appendCell(text, loadString(str::DescriptionHeading), s);
    if (s == kTab) text += s;
    appendCell(text, loadString(str::ValueHeading), s);
    appendCell(text, loadString(str::StartingHeading), s);
    if (s != kTab) text += s;
    appendCell(text, loadString(str::UntilHeading), s);
    text += s;
    appendCell(text, loadString(str::DurationHeading), s);
    appendNL(text);

    for (std::size_t i = 0; i < doc.alarms.size(); ++i) {
        const Alarm& alarm = doc.alarms.at(i);
        const std::string& kindText = loadString(alarm.kind);
        std::string channelText = "-1";
        std::string description;
        std::string valueText = "*****";
        if (alarm.channel == -1) {
            description = kindText;
        } else {
            // An alarm of a channel is listed only with its channel shown.
            const Sensor* sensor = doc.SensorForChannel(alarm.channel);
            if (sensor == nullptr || !doc.display.IsShown(*sensor)) continue;
            channelText = sensor->ChannelText();
            description = sensor->name;
            valueText = sensor->ValueText(alarm.value);
        }
        // An open alarm is shown up to the end of the recording.
        const Alarm::EventTexts event = alarm.FormatEvent(doc.endTime);

        appendCell(text, kindText, s);
        appendCell(text, channelText, s);
        appendCell(text, description, s);
        appendNameFilling(text, description, s);
        appendCell(text, valueText, s);
        appendCell(text, formatLocalTime("%H:%M, %d %b", alarm.raisedTime), s);
        appendCell(text, event.until, s);
        appendField(text, event.duration, s);
        appendNL(text);
    }
    appendNL(text);
    return writeText(out, text);
}

bool WriteTextExport(Logdata& doc, std::ostream& out, char separator,
                     const TextExportOptions& options) {
    return WriteHeader(doc, out, separator, options) && WriteData(doc, out, separator, options) &&
           WriteEvents(doc, out, separator, options);
}

bool WriteSummaryExport(Logdata& doc, std::ostream& out, const TextExportOptions& options) {
    return WriteHeader(doc, out, kTab, options) && WriteData(doc, out, kTab, options);
}

bool writeSummaryFile(Logdata& doc, const std::string& path, const TextExportOptions& options,
                      std::error_code* reason) {
    return writeFileAtomically(
        path, [&](std::ostream& out) { return WriteSummaryExport(doc, out, options); }, reason);
}

char TextExportSeparator(const std::string& fileKind) {
    return fileKind == "csv" ? ',' : kTab;
}

std::string exportTextFile(Logdata& doc, const std::string& chosenPath, const std::string& fileKind,
                           const TextExportOptions& options) {
    const std::string path = exportPathTellingUser(chosenPath, fileKind, doc.user());
    if (path.empty()) return {};
    rebuildAlarmsFromReadings(doc);
    doc.fileKind = fileKind;
    // The export takes at least as many bytes as the codes it lists.
    const std::uintmax_t needed = doc.storedCodes().size() * 2 + 2048;
    const bool saved = saveFileTellingUser(path, doc.user(), needed, [&](std::ostream& out) {
        return WriteTextExport(doc, out, TextExportSeparator(fileKind), options);
    });
    return saved ? path : std::string();
}

}  // namespace vantor
