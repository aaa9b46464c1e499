#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace vantor {

class Logger;
class Sensor;
class SensorGroup;

// The rules of the transmitter search page of the collection-unit sheet that need no
// window: the order of its rows, which transmitters it shows, renumbering, and how the
// station's transmitter list and the unit being set up hand their channel allocation
// to each other when the page comes to the front and leaves.

// The page's columns, in their order on the page.
enum SearchColumn : int {
    kZoneColumn = 0,
    kChannelColumn,
    kSerialColumn,
    kTypeColumn,
    kValueColumn,
    kHighColumn,
    kLowColumn,
    kDelayColumn,
    kDescriptionColumn,
    kSearchColumnCount
};

// Two value texts: numbers by their numeric value, a text ending in a digit before one
// that does not (the marker texts of missing or out-of-range readings), the rest ignoring
// case. Negative, zero or positive.
int CompareValueTexts(std::string_view a, std::string_view b);

// Two rows by a column; the result is negated when `descending`. The value column reads
// the current value, which is why the sensors are not const.
int CompareTransmitters(Sensor& a, Sensor& b, int column, bool descending);

// Whether the page lists the transmitter for the unit: not a transmitter whose serial
// bytes a and b are both 0, nor, on a standard collection unit, one with serial byte a of
// 100 or more (only the 100-series unit takes those).
bool TransmitterShown(const Sensor& transmitter, const Logger& unit);

// The channels a renumbering may give out: the number chosen, held to the unit's channel
// slots (32, or 24 on a 100-series unit) when the unit is a collection unit.
int RenumberLimit(const Logger& unit, int chosen);
// The number the renumbering dialog starts with: the rows shown, held to the same slots.
int RenumberPreset(const Logger& unit, int rows);

// Every transmitter of the list loses its channel; then the rows, in their order, get
// channels 0, 1, 2, ... up to RenumberLimit, each with zone 1 when its zone was 0 or less.
void RenumberTransmitters(SensorGroup& list, const std::vector<Sensor*>& rows, const Logger& unit,
                          int chosen);

// The page comes to the front: the list takes its allocation from the unit, and the entry
// with the current transmitter's serial number gets back the channel the current
// transmitter had (null: none is current).
void TakeAllocationFromUnit(SensorGroup& list, const Logger& unit, const Sensor* current);

// The page leaves: the unit's channels become copies of the list's allocated entries, in
// channel order (a standard unit takes no transmitter with serial byte a of 100 or more).
void GiveAllocationToUnit(Logger& unit, const SensorGroup& list);

// The transmitter "&Add" puts in the list for the user to fill in: no unit, no channel,
// serial number 10.10.10.1, type 0, high limit 500, low limit 0, delay 0.
std::unique_ptr<Sensor> NewHandEnteredTransmitter();

}  // namespace vantor
