/*
 * Builds the identity block, the column sets and the rows of the summary's event and channel
 * lists. Each cell holds its display text beside a typed sort key. Rows are made by emptyRow and
 * filled by setCell, sized to the list's column count. SortSummaryRows later orders them by the
 * keys of one column, not by their texts. EventRows makes a row of each alarm whose channel is -1
 * or is shown in the zone, and ChannelRows one of each shown channel; SummaryJumpTime picks the
 * time that a row points to.
 */
#include "presentation/SummaryRows.h"

#include <algorithm>
#include <cctype>

#include "base/LocalTime.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "model/Logdata.h"
#include "model/TextExport.h"

namespace vantor {

namespace {

constexpr const char* kEventTimeFormat = "%H:%M, %d %b";
constexpr std::uint32_t kCriticalColour = 255;  // red, as 0x00BBGGRR

std::string lowerCase(std::string text) {
    // Each byte goes through unsigned char, so bytes above 127 never reach std::tolower as
    // negative values. Only single-byte case mapping is done.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string colourText(std::uint32_t colour) {
    // Example: 255 becomes "0x000000ff".
    return format("0x%08x", colour);
}

bool isLive(const Logdata& doc) {
    return doc.unit.live != 0;
}

// A row of `count` empty cells without keys.
SummaryRow emptyRow(int count) {
    SummaryRow row;
    row.cells.resize(static_cast<std::size_t>(count));
    // cells and keys always have the same length, and every key starts default-constructed.
    row.keys.resize(static_cast<std::size_t>(count));
    return row;
}

void setCell(SummaryRow& row, int column, std::string text, SummarySortKey key = {}) {
    // column is not range-checked; it must be below the row's column count.
    row.cells[static_cast<std::size_t>(column)] = std::move(text);
    row.keys[static_cast<std::size_t>(column)] = std::move(key);
}

// Keys of different kinds never meet in one column; a cell without a key sorts first.
int compareKeys(const SummarySortKey& a, const SummarySortKey& b) {
    // Keys holding different alternatives are ordered by the alternatives' positions in the
    // variant.
    if (a.index() != b.index()) return a.index() < b.index() ? -1 : 1;
    return std::visit(
        [&b](const auto& x) -> int {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return 0;
            } else {
                // Both keys hold the same alternative here, so std::get cannot throw; the values
                // compare with their own <.
                const T& y = std::get<T>(b);
                return x < y ? -1 : (y < x ? 1 : 0);
            }
        },
        a);
}

}  // namespace

SummaryIdentity SummaryIdentityOf(const Logdata& doc, const std::string& shortDateFormat) {
    const Logger& unit = doc.unit;
    SummaryIdentity id;
    if (isRecorder(unit.unitType)) {
        // Recorders split serialNumber into its high and low bytes: 2571 (0x0A0B) shows as 10 and
        // 11, after the two-digit prefix.
        id.serial1 = format("%02d", unit.serialPrefix);
        id.serial2 = format("%02d", unit.serialNumber >> 8);
        id.serial3 = format("%02d", unit.serialNumber & 0xFF);
        id.serial1Shown = true;
        id.projectShown = false;
    } else {
        // Other units split it in decimal, 2571 showing as 25 and 71; serial1 is not set here.
        id.serial2 = format("%02d", unit.serialNumber / 100);
        id.serial3 = format("%02d", unit.serialNumber % 100);
    }
    // interval is read as seconds: 125 gives "2 m 05 s".
    id.period = format("%d m %02d s", unit.interval / 60, unit.interval % 60);
    id.recordCount = format("%d", doc.recordCount);
    id.projectName = unit.projectName;
    id.operatorName = unit.operatorName;
    const std::string dateFormat = DateFormat(false, shortDateFormat);
    id.startDate = formatLocalTime(dateFormat.c_str(), doc.startTime);
    id.startTime = formatLocalTime(doc.TimeFormat(), doc.startTime);
    id.endDate = formatLocalTime(dateFormat.c_str(), doc.endTime);
    id.endTime = formatLocalTime(doc.TimeFormat(), doc.endTime);
    id.dialOut = unit.callNumber;
    id.dialIn = unit.unitPhone;
    return id;
}

std::vector<SummaryColumn> EventColumns(const Logdata& doc) {
    // Each entry is a heading string id and a width. The zero entries, and the Acknowledged column
    // when not live, get a width of 0.
    return {
        {str::TypeHeading, 60},
        {0, 0},
        {0, 0},
        {0, 0},
        {0, 0},
        {str::ChanHeading, 35},
        {str::DescriptionHeading, 140},
        {str::ValueHeading, 60},
        {str::StartingHeading, 80},
        {str::UntilHeading, 100},
        {str::DurationHeading, 100},
        {str::AcknowledgedHeading, isLive(doc) ? 80 : 0},
    };
}

std::vector<SummaryColumn> ChannelColumns(const Logdata& doc) {
    std::vector<SummaryColumn> columns = {
        {str::ChanHeading, 40},    {str::DescriptionHeading, 140}, {0, 0},
        {str::ZoneHeading, 45},    {str::HighAlarmHeading, 50},    {str::LowAlarmHeading, 50},
        {str::DelayHeading, 50},   {str::MaxHeading, 50},          {str::MinHeading, 50},
        {str::AverageHeading, 50}, {str::SerialNoHeading, 100},
    };
    // Only XB units get the twelfth column, Calibrations, which matches the cell count ChannelRows
    // uses for them.
    if (doc.unit.unitType == UnitType::XB) columns.push_back({str::CalibrationsHeading, 50});
    return columns;
}

std::vector<SummaryRow> EventRows(const Logdata& doc, Time now) {
    namespace c = event_column;
    // An event still open runs up to now while recording, else to the recording's end.
    const Time reference = isLive(doc) ? now : doc.endTime;
    std::vector<SummaryRow> rows;
    for (std::size_t i = 0; i < doc.alarms.size(); ++i) {
        const Alarm& alarm = doc.alarms.at(i);
        const Sensor* sensor = doc.SensorForChannel(alarm.channel);
        const bool inZone = sensor != nullptr && doc.display.IsShown(*sensor);
        // Alarms of channel -1 are always listed; any other alarm only when its channel has a
        // sensor shown in the current zone.
        if (alarm.channel != -1 && !inZone) continue;

        SummaryRow row = emptyRow(c::Count);
        const std::string& kindText = loadString(alarm.kind);
        // The placeholders stay when no sensor is found. Other unknown channels were skipped
        // above, so that case is channel -1, whose description becomes the kind's text.
        std::string channelText = "---";
        std::string description;
        std::string valueText = "*****";
        if (sensor != nullptr) {
            channelText = sensor->ChannelText();
            description = sensor->name;
            valueText = sensor->ValueText(alarm.value);
        } else if (alarm.channel == -1) {
            description = kindText;
        }
        const Alarm::EventTexts event = alarm.FormatEvent(reference);
        // An alarm with endTime 0 is still open and is taken to end at the reference time.
        const Time end = alarm.endTime != 0 ? alarm.endTime : reference;

        row.colour = alarm.critical != 0 ? kCriticalColour : 0;
        row.raisedTime = alarm.raisedTime;
        // Keys sort by raw numbers: the kind id, the channel, the reading and the times, not their
        // texts.
        setCell(row, c::Type, kindText, std::int64_t{alarm.kind});
        setCell(row, kSummaryColourColumn, colourText(row.colour));
        setCell(row, c::Chan, channelText, std::int64_t{alarm.channel});
        // The description sorts without regard to case through its lower-cased copy.
        setCell(row, c::Description, description, lowerCase(description));
        setCell(row, c::Value, valueText, std::int64_t{alarm.value});
        setCell(row, c::Starting, formatLocalTime(kEventTimeFormat, alarm.raisedTime),
                alarm.raisedTime);
        setCell(row, c::Until, event.until, end);
        // Duration keys are whole minutes and never negative: raised at 1000 and ended at 1300
        // gives 5.
        setCell(row, c::Duration, event.duration, std::max<Time>(0, end - alarm.raisedTime) / 60);
        setCell(row, c::Acknowledged, event.acknowledged, alarm.acknowledgedTime);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<SummaryRow> ChannelRows(const Logdata& doc) {
    namespace c = channel_column;
    const UnitType type = doc.unit.unitType;
    // Serial numbers are filled for collection units or live recordings. Calibrations are filled
    // only for XB units with serialPrefix below 100, though XB rows always have that column.
    const bool serialShown = type == UnitType::CollectionUnit || isLive(doc);
    const bool hasCalibrations = type == UnitType::XB;
    const bool calibrationShown = hasCalibrations && doc.unit.serialPrefix < 100;
    const int count = hasCalibrations ? c::Calibrations + 1 : c::SerialNo + 1;

    std::vector<SummaryRow> rows;
    for (const Sensor* sensor : doc.display.ShownChannels(doc.unit)) {
        const Sensor& s = *sensor;
        SummaryRow row = emptyRow(count);
        row.colour = s.colour;
        row.maxTime = s.fileMaxTime;
        row.minTime = s.fileMinTime;
        setCell(row, c::Chan, s.ChannelText(), std::int64_t{s.channelNumber});
        setCell(row, c::Description, s.name, lowerCase(s.name));
        setCell(row, kSummaryColourColumn, colourText(s.colour));
        setCell(row, c::Zone, s.ZoneText(), std::int64_t{s.zone});
        setCell(row, c::HighAlarm, s.HighLimitText(), std::int64_t{s.highLimit});
        setCell(row, c::LowAlarm, s.LowLimitText(), std::int64_t{s.lowLimit});
        setCell(row, c::Delay, s.DelayText(), std::int64_t{s.alarmDelay});
        setCell(row, c::Max, s.ValueText(s.fileMax), std::int64_t{s.fileMax});
        setCell(row, c::Min, s.ValueText(s.fileMin), std::int64_t{s.fileMin});
        setCell(row, c::Average, s.FileAverageText(), s.fileAverage);
        if (serialShown) setCell(row, c::SerialNo, s.SerialText(), std::int64_t{s.serialNumber});
        // The calibration cell gets no key, so it sorts as a cell without one.
        if (calibrationShown) setCell(row, c::Calibrations, s.CalibrationText());
        rows.push_back(std::move(row));
    }
    return rows;
}

void SortSummaryRows(std::vector<SummaryRow>& rows, int column, bool reverse) {
    // A negative column leaves the order as it is.
    if (column < 0) return;
    const auto key = [column](const SummaryRow& row) -> const SummarySortKey& {
        static const SummarySortKey none;
        const auto c = static_cast<std::size_t>(column);
        // A row too short for the column, such as one without a Calibrations cell, gets a shared
        // empty key.
        return c < row.keys.size() ? row.keys[c] : none;
    };
    // stable_sort keeps rows with equal keys in their former order. Reversing by order > 0,
    // instead of negating the comparison, keeps that true in both directions.
    std::stable_sort(rows.begin(), rows.end(), [&](const SummaryRow& a, const SummaryRow& b) {
        const int order = compareKeys(key(a), key(b));
        return reverse ? order > 0 : order < 0;
    });
}

std::optional<Time> SummaryJumpTime(SummaryList list, const SummaryRow& row, int column) {
    // Event rows jump to the raise time from any column; channel rows only from the Max or Min
    // column, else there is no jump.
    if (list == SummaryList::Events) return row.raisedTime;
    if (column == channel_column::Max) return row.maxTime;
    if (column == channel_column::Min) return row.minTime;
    return std::nullopt;
}

}  // namespace vantor
