#pragma once

#include <cstdint>

#include "sensors/SensorTypes.h"

namespace vantor {

// The 256-entry tables that turn an 8-bit reading (an index) into a calibrated
// number. Thermistor tables hold tenths of a degree; the humidity table tenths of a
// percent; the PT100 table hundredths of a degree plus 20000.
enum class ConversionTable { A, B, C, D, Humidity, PT100 };

// The value of a table at an index 0..255 (an index beyond 255 is taken modulo 256).
int tableValue(ConversionTable table, int index);

// The thermistor value of a sensor type at an 8-bit index (taken modulo 256): the
// type's table with its correction for indices 10..128, the humidity or PT100
// table, or the index itself for types without a table. The over-range rows 0..9
// stay 63999 for every thermistor type.
int thermistorValue(SensorType type, int index);

// The PT100 table as a function: hundredths of a degree + 20000.
int pt100Table(int index);

}  // namespace vantor
