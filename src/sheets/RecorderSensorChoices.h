#pragma once

#include <vector>

namespace vantor {

// The three sensor pages of an XB recorder's set-up sheet.
enum class SensorPageKind { Internal, External, Door };

// One radio of a sensor page: the type code it chooses, its text (Latin-1) and whether
// it may be chosen.
struct SensorChoice {
    int type = 0;
    const char* label = "";
    bool enabled = false;
};

// The radios a sensor page shows, in their order. Some types are offered only with the
// program's test flag; some are shown and never offered. An external PT100 probe
// (`externalPt100`) fixes the recorder's channels: the external page offers only
// "PT100", the internal page cannot be left unused and the door page loses "Door
// &Open/Close".
std::vector<SensorChoice> SensorPageChoices(SensorPageKind page, bool testFlag, bool externalPt100);

}  // namespace vantor
