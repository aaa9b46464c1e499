#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Time.h"

namespace vantor {

class Sensor;
class SensorGroup;

// One transmitter of "Change transmitter numbers": what it is now, and the number a new
// transmitter that replaces it is to have. The new number is given as its second,
// third and fourth bytes; a row whose first two parts stay 0 is not replaced.
struct ReplaceSensorRow {
    Sensor* sensor = nullptr;
    std::string oldNumber;
    std::string description;
    int family = 0;  // the first byte of the new number: 0x67 or 0x0E
    int type = 0;    // the transmitter's type code, the last byte of the new number
    int first = 0;
    int second = 0;
    int third = 0;  // the type as the user sees it
};

inline constexpr int kReplaceSensorRows = 32;
inline constexpr int kWideSerialFamily = 0x67;
inline constexpr int kNarrowSerialFamily = 0x0E;

// The rows of the unit's allocated transmitters, in list order, at most 32. A
// transmitter whose first serial byte is above 100 keeps the wide family.
std::vector<ReplaceSensorRow> ReplaceSensorRows(SensorGroup& transmitters);

// Two rows that would give transmitters of the same type the same number.
bool HasSameNewNumbers(const std::vector<ReplaceSensorRow>& rows);

// The serial number a replaced row gives: (family << 24) | (first << 16) |
// (second << 8) | type.
std::uint32_t NewSerialNumber(const ReplaceSensorRow& row);
bool IsReplaced(const ReplaceSensorRow& row);

// Gives every replaced row's transmitter its new number; how many were replaced.
int ApplyNewSerialNumbers(const std::vector<ReplaceSensorRow>& rows);

// The report of the new numbers to give the installer, dated `now`.
std::string ReplaceSensorsReport(const std::vector<ReplaceSensorRow>& rows,
                                 const std::string& unitSerial, const std::string& project,
                                 Time now);

// The report file, written in the current folder.
inline constexpr const char* kReplaceSensorsReportFile = "new-serials.txt";

}  // namespace vantor
