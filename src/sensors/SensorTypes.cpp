#include "sensors/SensorTypes.h"

#include <array>

#include "sensors/ConversionTables.h"

namespace vantor {

namespace {

// Bounds that come from the type's conversion table rather than from the row.
enum Computed : unsigned { kNone = 0, kUpper = 1, kLower = 2, kBoth = kUpper | kLower };

struct TypeRow {
    int code;
    const char* name;
    const char* unit;
    int scale;
    int upper;
    int lower;
    unsigned computed;
};

constexpr const char* kUnknownName = "UnKnown";
constexpr const char* kUnknownUnit = "??";

// The type codes with properties of their own. Door (14) and the numbered repeaters
// (129..132) are finished in sensorTypeInfo.
constexpr std::array<TypeRow, 20> kTypes = {{
    {0, "Not Used", "nc", 1, 100, 0, kNone},
    {1, "Internal -40/+50C", kDegreesC, 10, 0, 0, kBoth},
    {2, "External -90 /+0C", kDegreesC, 10, 0, 0, kBoth},
    {3, "External -40/+50C", kDegreesC, 10, 0, 0, kBoth},
    {4, "Internal  0 /+90C", kDegreesC, 10, 0, 0, kBoth},
    {5, "External  0 /+90C", kDegreesC, 10, 0, 0, kBoth},
    {6, "External 50/+150C", kDegreesC, 10, 155, 0, kLower},
    {7, "Standard -10/+70C", kDegreesC, 10, 100, 0, kNone},
    {8, "XD -40/+50C", kDegreesC, 10, 0, 0, kBoth},
    {9, "XD 0/+90C", kDegreesC, 10, 0, 0, kBoth},
    {10, "RHumidity 0-95%", "%H", 10, 100, 0, kNone},
    {11, kUnknownName, "mb", 1, 100, 0, kNone},
    {12, kUnknownName, "mv", 1, 100, 0, kNone},
    {13, "Count", "##", 1, 100, 0, kNone},
    {14, "Door", "min", 1, 60, 0, kNone},
    {15, "PT100", kDegreesC, 100, 3250, -2000, kNone},
    {17, "Non-Contact (InfraRed)", kDegreesC, 100, 4500, -2000, kNone},
    {100, "Not Used", kUnknownUnit, 1, 100, 0, kNone},
    {128, "Repeater", "rep", 1, 1000, 0, kNone},
    {129, "Repeater+", "rep", 1, 1000, 0, kNone},  // 129..132, numbered from 0
}};

constexpr int kDoorType = 14;
constexpr int kFirstNumberedRepeater = 129;
constexpr int kLastNumberedRepeater = 132;

const TypeRow* findRow(int type) {
    const int key = (type > kFirstNumberedRepeater && type <= kLastNumberedRepeater)
                        ? kFirstNumberedRepeater
                        : type;
    for (const TypeRow& row : kTypes) {
        if (row.code == key) return &row;
    }
    return nullptr;
}

// The bounds of a thermistor type follow its table: the reading at index 10 (the
// top of the range) and at index 250 (the bottom), in whole degrees.
constexpr int kTopIndex = 10;
constexpr int kBottomIndex = 250;

}  // namespace

SensorTypeInfo sensorTypeInfo(int type, int interval) {
    const TypeRow* row = findRow(type);
    if (row == nullptr) return {kUnknownName, kUnknownUnit, 1, 100, 0};

    SensorTypeInfo info{row->name, row->unit, row->scale, row->upper, row->lower};
    if (row->computed & kUpper) info.upper = thermistorValue(type, kTopIndex) / 10;
    if (row->computed & kLower) info.lower = thermistorValue(type, kBottomIndex) / 10;

    if (type == kDoorType && interval < 60) info.unit = "sec";
    if (row->code == kFirstNumberedRepeater) {
        info.name += std::to_string(type - kFirstNumberedRepeater);
        if (type == 131) info.upper = 100;
    }
    return info;
}

int OldStyleType(int kind, int serialC) {
    if (kind == 6 && serialC < 40) return 4;
    struct Entry {
        int kind;
        int type;
    };
    static constexpr std::array<Entry, 9> kOldStyleTypes = {{
        {0, 0}, {252, 0}, {2, 128}, {5, 8}, {6, 9}, {7, 6}, {8, 10}, {9, 14}, {11, 2},
    }};
    for (const Entry& e : kOldStyleTypes) {
        if (e.kind == kind) return e.type;
    }
    return 8;
}

int sensorTypeScale(int type) {
    const TypeRow* row = findRow(type);
    return row == nullptr ? 1 : row->scale;
}

std::string shortKindText(int type) {
    if (type == 15) return "pt100";
    if (type == 17) return "InfraR";
    if (type == 1) return "int";
    if (type >= 128) return "rep";
    if (type > 12) return "event";  // counters, doors, code 100 and the other inputs
    return "ext";
}

}  // namespace vantor
