#pragma once

#include <map>
#include <vector>

#include "sensors/ReadingCode.h"
#include "sensors/SensorTypes.h"

namespace vantor {

class Sensor;

// A channel's graph value for every possible code, and the run of codes whose values
// are valid. Conversion depends on the type alone and never falls as the code rises,
// so a run of readings' highest and lowest valid code give its highest and lowest
// value: a walk over many codes compares codes and converts once at the end.
struct CodeValues {
    std::vector<int> values;  // indexed by code
    ReadingCode lowest = 1;
    ReadingCode highest = 0;  // below `lowest`: no valid code at all
    bool ordered = true;      // false: a conversion broke the rule, walk value by value

    explicit CodeValues(Sensor& sensor);
};

// The tables of the types met so far.
class CodeValueTables {
public:
    const CodeValues& For(Sensor& sensor);

private:
    std::map<SensorType, CodeValues> tables_;
};

}  // namespace vantor
