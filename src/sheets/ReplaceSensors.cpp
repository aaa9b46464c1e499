/*
 * Builds the rows of a transmitter-number replacement sheet from a sensor group. It checks the new
 * numbers for clashes, writes them back, and formats a report. The rows hold pointers to the
 * group's sensors, so ApplyNewSerialNumbers writes straight into them. The expected order is
 * ReplaceSensorRows, then the user filling in first, second and third, then HasSameNewNumbers,
 * ApplyNewSerialNumbers and ReplaceSensorsReport.
 */
#include "sheets/ReplaceSensors.h"

#include "base/LocalTime.h"
#include "base/Text.h"
#include "sensors/Sensor.h"
#include "sensors/SensorGroup.h"

namespace vantor {

namespace {

// A current first serial byte of 101 picks the wide family 0x67; a byte of 100 picks 0x0E.
constexpr int kLastNarrowFirstByte = 100;

}  // namespace

std::vector<ReplaceSensorRow> ReplaceSensorRows(SensorGroup& transmitters) {
    std::vector<ReplaceSensorRow> rows;
    // Unallocated transmitters are skipped and do not count toward the 32 rows. Allocated ones
    // beyond the 32nd get no row.
    for (std::size_t i = 0; i < transmitters.size() && rows.size() < kReplaceSensorRows; ++i) {
        Sensor& s = transmitters.at(i);
        if (s.channelNumber < 0) continue;
        ReplaceSensorRow row;
        row.sensor = &s;
        row.oldNumber = s.SerialText();
        row.description = s.name;
        row.family =
            s.serialByteA() > kLastNarrowFirstByte ? kWideSerialFamily : kNarrowSerialFamily;
        row.type = static_cast<int>(s.type);
        // third starts as the type code, so an untouched row reports the type as its third part.
        row.third = row.type;
        rows.push_back(std::move(row));
    }
    return rows;
}

// A row left with either of its first two parts at 0 keeps its old number.
bool IsReplaced(const ReplaceSensorRow& row) {
    return row.first != 0 && row.second != 0;
}

// Each replaced row is compared with every later row. A later row matching all three parts is
// itself replaced, because its first two parts equal nonzero ones.
bool HasSameNewNumbers(const std::vector<ReplaceSensorRow>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!IsReplaced(rows[i])) continue;
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            if (rows[j].first == rows[i].first && rows[j].second == rows[i].second &&
                rows[j].third == rows[i].third)
                return true;
        }
    }
    return false;
}

std::uint32_t NewSerialNumber(const ReplaceSensorRow& row) {
    // Each part is cut to 8 bits. For example, family 0x0E, first 12, second 34 and type 5 give
    // 0x0E0C2205; third does not enter the number.
    return (static_cast<std::uint32_t>(row.family & 0xFF) << 24) |
           (static_cast<std::uint32_t>(row.first & 0xFF) << 16) |
           (static_cast<std::uint32_t>(row.second & 0xFF) << 8) |
           static_cast<std::uint32_t>(row.type & 0xFF);
}

int ApplyNewSerialNumbers(const std::vector<ReplaceSensorRow>& rows) {
    int replaced = 0;
    for (const ReplaceSensorRow& row : rows) {
        // Rows without a sensor are skipped as well, and only the numbers actually written are
        // counted.
        if (row.sensor == nullptr || !IsReplaced(row)) continue;
        row.sensor->serialNumber = NewSerialNumber(row);
        ++replaced;
    }
    return replaced;
}

std::string ReplaceSensorsReport(const std::vector<ReplaceSensorRow>& rows,
                                 const std::string& unitSerial, const std::string& project,
                                 Time now) {
    std::string text = "VANTOR  Replace sensors " + formatLocalTime("%A, %B %d, %Y\n\n", now);
    text += format("CU ser# %s\t%s\n\n", unitSerial.c_str(), project.c_str());
    text += format("%s\t\t%s\t%s\n\n", "Old #", "Description", "New #");
    for (const ReplaceSensorRow& row : rows) {
        // A row with an empty description is left out even when replaced. Parts are printed
        // zero-padded, so 3, 7 and 5 appear as "03.07.05".
        if (row.description.empty()) continue;
        text += format("%s\t%s\t%02d.%02d.%02d\n", row.oldNumber.c_str(), row.description.c_str(),
                       row.first, row.second, row.third);
    }
    return text;
}

}  // namespace vantor
