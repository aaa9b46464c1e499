#pragma once

#include <string>

#include "base/StoredNumber.h"

namespace vantor {

// The type code of a sensor, as its record, the unit records and the transmitters'
// messages keep it. The codes the program tells apart by name; any other code is kept
// as it is and reads as "UnKnown".
enum class SensorType : int {
    NotUsed = 0,
    InternalMinus40 = 1,  // "Internal -40/+50C"
    ExternalMinus90 = 2,  // "External -90 /+0C"
    ExternalMinus40 = 3,  // "External -40/+50C"
    Internal0 = 4,        // "Internal  0 /+90C"
    External0 = 5,        // "External  0 /+90C"
    External50 = 6,       // "External 50/+150C"
    Standard = 7,         // "Standard -10/+70C"
    XdMinus40 = 8,        // "XD -40/+50C"
    Xd0 = 9,              // "XD 0/+90C"
    Humidity = 10,
    Millibar = 11,
    Millivolt = 12,
    Count = 13,
    Door = 14,
    PT100 = 15,
    InfraRed = 17,
    NotUsed100 = 100,
    Repeater = 128,
    // In Test Mode a repeater is numbered by the path it was heard on.
    FirstNumberedRepeater = 129,  // "Repeater+0"
    LastNumberedRepeater = 132,
};

// The temperature types read through a thermistor table.
constexpr bool isThermistor(SensorType type) {
    return type >= SensorType::InternalMinus40 && type <= SensorType::Xd0;
}

constexpr bool isRepeater(SensorType type) {
    return type >= SensorType::Repeater;
}

// Counters, doors and repeaters count up from code 10.
constexpr bool isCounting(SensorType type) {
    return type == SensorType::Count || type == SensorType::Door || isRepeater(type);
}

// The code of the value 0: counting types 10, PT100 and infrared 20000, others 1000.
constexpr int readingCodeOffset(SensorType type) {
    if (isCounting(type)) return 10;
    if (type == SensorType::PT100 || type == SensorType::InfraRed) return 20000;
    return 1000;
}

// A repeater in Test Mode: the repeater's code moved on by `step`.
constexpr SensorType repeaterType(int step) {
    return fromStoredNumber<SensorType>(storedNumber(SensorType::Repeater) + step);
}

// The properties of a sensor type code. Texts are Latin-1.
struct SensorTypeInfo {
    std::string name;  // the type text ("Repeater+%d" already filled in)
    std::string unit;  // the unit text; degrees are the bytes 0xBA 'C'
    int scale = 1;     // stored steps per displayed unit: 1, 10 or 100
    int upper = 100;   // range bounds in displayed units, used by the limit texts
    int lower = 0;
};

// The properties of a type. `interval` is the owning unit's recording interval
// (a door counts seconds below 60 s, minutes otherwise); pass 60 when there is no
// unit.
SensorTypeInfo sensorTypeInfo(SensorType type, int interval = 60);

// The type of an old-style transmitter from its kind (serial byte b) and serial byte
// c: the kind of the first internal 0/+90 series overlaps that of the XD 0/+90.
SensorType OldStyleType(int kind, int serialC);

// The type of the main sensor of a new-style transmitter (kind below 100) from its
// input flags: bit 0 the internal sensor (with bit 3 and without bit 2 the 0/+90
// range), else bit 1 an external probe of type (flags >> 4) + 1, else bit 2 a door
// (with bit 3 a counter) input; Not Used without any of them.
SensorType InputFlagsType(unsigned flags);

// The scale alone, without building the texts: it is asked for every value shown.
int sensorTypeScale(SensorType type);

// The short kind text used when naming a newly found transmitter: "pt100",
// "InfraR", "int", "event", "ext" or "rep".
std::string shortKindText(SensorType type);

// The degree sign and C in Latin-1.
inline constexpr const char* kDegreesC =
    "\xBA"
    "C";

}  // namespace vantor
