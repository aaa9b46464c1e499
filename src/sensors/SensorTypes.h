#pragma once

#include <string>

namespace vantor {

// The properties of a sensor type code. Texts are Latin-1.
struct SensorTypeInfo {
    std::string name;   // the type text ("Repeater+%d" already filled in)
    std::string unit;   // the unit text; degrees are the bytes 0xBA 'C'
    int scale = 1;      // stored steps per displayed unit: 1, 10 or 100
    int upper = 100;    // range bounds in displayed units, used by the limit texts
    int lower = 0;
};

// The properties of a type. `interval` is the owning unit's recording interval
// (a door counts seconds below 60 s, minutes otherwise); pass 60 when there is no
// unit.
SensorTypeInfo sensorTypeInfo(int type, int interval = 60);

// The type of an old-style transmitter from its kind (serial byte b) and serial byte
// c: the kind of the first internal 0/+90 series overlaps that of the XD 0/+90.
int OldStyleType(int kind, int serialC);

// The scale alone, without building the texts: it is asked for every value shown.
int sensorTypeScale(int type);

// The short kind text used when naming a newly found transmitter: "pt100",
// "InfraR", "int", "event", "ext" or "rep".
std::string shortKindText(int type);

// The degree sign and C in Latin-1.
inline constexpr const char* kDegreesC = "\xBA" "C";

}  // namespace vantor
