/*
 * Maps sensor type codes to their names, units, scales and range bounds, and works out the type of
 * a transmitter from its old-style kind or its new-style input flags. Every lookup goes through
 * findRow, which folds all numbered repeater codes onto one shared row. sensorTypeInfo then
 * finishes the copied row: it takes computed bounds from thermistorValue, switches the door unit
 * by the recording interval, and appends the repeater's number. sensorTypeScale reads only the
 * row's scale. The classifying functions use the enum and fixed flag bits and never touch the
 * table.
 */
#include "sensors/SensorTypes.h"

#include <array>

#include "sensors/ConversionTables.h"

namespace vantor {

namespace {

// Bounds that come from the type's conversion table rather than from the row.
enum Computed : unsigned { kNone = 0, kUpper = 1, kLower = 2, kBoth = kUpper | kLower };

// One type's properties. upper and lower are in displayed units, and they stand only where the
// matching Computed bit in computed is clear.
struct TypeRow {
    SensorType code;
    const char* name;
    const char* unit;
    int scale;
    int upper;
    int lower;
    unsigned computed;
};

// The name and unit given to codes that have no row. They are also reused by the millibar and
// millivolt rows.
constexpr const char* kUnknownName = "UnKnown";
constexpr const char* kUnknownUnit = "??";

using T = SensorType;

// The type codes with properties of their own. Door and the numbered repeaters are
// finished in sensorTypeInfo.
constexpr std::array<TypeRow, 20> kTypes = {{
    {T::NotUsed, "Not Used", "nc", 1, 100, 0, kNone},
    {T::InternalMinus40, "Internal -40/+50C", kDegreesC, 10, 0, 0, kBoth},
    {T::ExternalMinus90, "External -90 /+0C", kDegreesC, 10, 0, 0, kBoth},
    {T::ExternalMinus40, "External -40/+50C", kDegreesC, 10, 0, 0, kBoth},
    {T::Internal0, "Internal  0 /+90C", kDegreesC, 10, 0, 0, kBoth},
    {T::External0, "External  0 /+90C", kDegreesC, 10, 0, 0, kBoth},
    {T::External50, "External 50/+150C", kDegreesC, 10, 155, 0, kLower},
    {T::Standard, "Standard -10/+70C", kDegreesC, 10, 100, 0, kNone},
    {T::XdMinus40, "XD -40/+50C", kDegreesC, 10, 0, 0, kBoth},
    {T::Xd0, "XD 0/+90C", kDegreesC, 10, 0, 0, kBoth},
    {T::Humidity, "RHumidity 0-95%", "%H", 10, 100, 0, kNone},
    {T::Millibar, kUnknownName, "mb", 1, 100, 0, kNone},
    {T::Millivolt, kUnknownName, "mv", 1, 100, 0, kNone},
    {T::Count, "Count", "##", 1, 100, 0, kNone},
    {T::Door, "Door", "min", 1, 60, 0, kNone},
    {T::PT100, "PT100", kDegreesC, 100, 3250, -2000, kNone},
    {T::InfraRed, "Non-Contact (InfraRed)", kDegreesC, 100, 4500, -2000, kNone},
    {T::NotUsed100, "Not Used", kUnknownUnit, 1, 100, 0, kNone},
    {T::Repeater, "Repeater", "rep", 1, 1000, 0, kNone},
    {T::FirstNumberedRepeater, "Repeater+", "rep", 1, 1000, 0, kNone},  // numbered from 0
}};

// The numbered repeater whose range ends at 100.
constexpr SensorType kShortRangeRepeater = fromStoredNumber<SensorType>(131);

// A linear search of kTypes that returns null for codes without a row, such as 16 or 50. The
// caller then falls back to the unknown defaults.
const TypeRow* findRow(SensorType type) {
    // The range is open at the bottom, so FirstNumberedRepeater matches its own row directly,
    // while 130 to 132 borrow it.
    const SensorType key = (type > T::FirstNumberedRepeater && type <= T::LastNumberedRepeater)
                               ? T::FirstNumberedRepeater
                               : type;
    for (const TypeRow& row : kTypes) {
        if (row.code == key) return &row;
    }
    return nullptr;
}

// The bounds of a thermistor type follow its table: the reading at index 10 (the
// top of the range) and at index 250 (the bottom), in whole degrees.
constexpr int kTopIndex = 10;
// Both indices are passed to thermistorValue with the type itself, so each thermistor type reads
// its own table.
constexpr int kBottomIndex = 250;

}  // namespace

SensorTypeInfo sensorTypeInfo(SensorType type, int interval) {
    const TypeRow* row = findRow(type);
    // The same values as the SensorTypeInfo defaults, with the unknown texts.
    if (row == nullptr) return {kUnknownName, kUnknownUnit, 1, 100, 0};

    SensorTypeInfo info{row->name, row->unit, row->scale, row->upper, row->lower};
    // Integer division truncates toward zero, so a table value of -405 gives -40 and 495 gives 49.
    // A kBoth row replaces both of its placeholder zeros.
    if (row->computed & kUpper) info.upper = thermistorValue(type, kTopIndex) / 10;
    if (row->computed & kLower) info.lower = thermistorValue(type, kBottomIndex) / 10;

    // With a 30 s interval a door shows "sec"; with 60 or more it keeps "min".
    if (type == T::Door && interval < 60) info.unit = "sec";
    if (row->code == T::FirstNumberedRepeater) {
        // The number counts from the first numbered repeater: code 129 gives "Repeater+0" and code
        // 131 gives "Repeater+2".
        info.name += std::to_string(storedNumber(type) - storedNumber(T::FirstNumberedRepeater));
        if (type == kShortRangeRepeater) info.upper = 100;
    }
    return info;
}

// Kind 6 is checked before the table because the table maps 6 to Xd0. Any kind missing from the
// table, including negative ones, falls through to XdMinus40.
SensorType OldStyleType(int kind, int serialC) {
    if (kind == 6 && serialC < 40) return T::Internal0;
    struct Entry {
        int kind;
        SensorType type;
    };
    static constexpr std::array<Entry, 9> kOldStyleTypes = {{
        {0, T::NotUsed},
        {252, T::NotUsed},
        {2, T::Repeater},
        {5, T::XdMinus40},
        {6, T::Xd0},
        {7, T::External50},
        {8, T::Humidity},
        {9, T::Door},
        {11, T::ExternalMinus90},
    }};
    for (const Entry& e : kOldStyleTypes) {
        if (e.kind == kind) return e.type;
    }
    return T::XdMinus40;
}

// The bits are tested in order, so bit 0 wins over bits 1 and 2. For example, 0x09 gives
// Internal0, 0x0D gives InternalMinus40, and 0x22 gives probe number 2 + 1 = 3, which is
// ExternalMinus40.
SensorType InputFlagsType(unsigned flags) {
    if (flags & 0x01u)
        return (flags & 0x08u) && !(flags & 0x04u) ? T::Internal0 : T::InternalMinus40;
    if (flags & 0x02u)
        return fromStoredNumber<SensorType>(static_cast<int>((flags >> 4) & 0x0Fu) + 1);
    if (flags & 0x04u) return (flags & 0x08u) ? T::Count : T::Door;
    return T::NotUsed;
}

// Falls back to 1 for codes without a row, the same as the unknown default in sensorTypeInfo.
int sensorTypeScale(SensorType type) {
    const TypeRow* row = findRow(type);
    return row == nullptr ? 1 : row->scale;
}

std::string shortKindText(SensorType type) {
    if (type == T::PT100) return "pt100";
    if (type == T::InfraRed) return "InfraR";
    if (type == T::InternalMinus40) return "int";
    if (isRepeater(type)) return "rep";
    // PT100, infrared and repeaters have already returned, so this branch covers Count, Door, code
    // 100 and any other code above 12.
    if (type > T::Millivolt) return "event";  // counters, doors, code 100 and the other inputs
    return "ext";
}

}  // namespace vantor
