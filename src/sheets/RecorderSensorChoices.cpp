#include "sheets/RecorderSensorChoices.h"

#include <iterator>

namespace vantor {

namespace {

// Always rows are enabled, WithTestFlag rows only when the test flag is set, and Never rows are
// shown but disabled.
enum class Offered { Always, WithTestFlag, Never };

// The order of each table is the order of the radios on its page; type codes need not be
// consecutive.
struct Row {
    int type;
    const char* label;
    Offered offered;
};

// Type 13 appears here and on the external page under different labels, always disabled on both.
constexpr Row kInternal[] = {{0, "&Not Used", Offered::Always},
                             {1, "&Temperature (-40 to +50)", Offered::Always},
                             {4, "Internal Med (0-90)", Offered::WithTestFlag},
                             {13, "User-Defined", Offered::Never}};

// Type 15 is the PT100 row: it is offered only with the test flag unless an external PT100 probe
// is present.
constexpr Row kExternal[] = {{0, "&Not Used", Offered::Always},
                             {2, "&Extra Low (-90 to 0)", Offered::Never},
                             {3, "&Low (-40 to +50) or Air (-40 to +50)", Offered::Always},
                             {4, "Internal Med (0-90)", Offered::WithTestFlag},
                             {5, "&Med (0 to +90)", Offered::Always},
                             {6, "&High (+50 to +150)", Offered::Always},
                             {7, "&Standard 10k thermistor (-10  to +70)", Offered::Always},
                             {10, "Humidity", Offered::Never},
                             {11, "Pressure", Offered::Never},
                             {12, "Voltage", Offered::Never},
                             {13, "Count", Offered::Never},
                             {14, "Door Open/Close", Offered::Never},
                             {15, "PT100", Offered::WithTestFlag}};

// The door page reuses codes 13 and 15 with its own labels, both offered only with the test flag.
constexpr Row kDoor[] = {{0, "&Not Used", Offered::Always},
                         {13, "Count", Offered::WithTestFlag},
                         {14, "Door &Open/Close", Offered::Always},
                         {15, "User-Defined", Offered::WithTestFlag}};

// What a PT100 probe on the external input changes: the types switched off on each
// page, and the one switched on.
bool offPt100(SensorPageKind page, int type) {
    // Each enumerator returns here; the final return is reached only by a value outside the three.
    switch (page) {
        case SensorPageKind::Internal:
            return type == 0;
        case SensorPageKind::External:
            return type == 0 || type == 3 || type == 5 || type == 6 || type == 7;
        case SensorPageKind::Door:
            return type == 14;
    }
    return false;
}

}  // namespace

// Any page value other than External or Door falls back to the internal table.
std::vector<SensorChoice> SensorPageChoices(SensorPageKind page, bool testFlag,
                                            bool externalPt100) {
    const Row* begin = kInternal;
    const Row* end = std::end(kInternal);
    if (page == SensorPageKind::External) {
        begin = kExternal;
        end = std::end(kExternal);
    } else if (page == SensorPageKind::Door) {
        begin = kDoor;
        end = std::end(kDoor);
    }
    std::vector<SensorChoice> out;
    for (const Row* row = begin; row != end; ++row) {
        // For example, "Internal Med" (WithTestFlag) is enabled with testFlag true and disabled
        // with it false.
        bool enabled =
            row->offered == Offered::Always || (row->offered == Offered::WithTestFlag && testFlag);
        // The probe rules run after the flag rule, so they win over it: on the internal page "&Not
        // Used" (Always) ends disabled.
        if (externalPt100) {
            if (offPt100(page, row->type)) enabled = false;
            // This enables PT100 on the external page even when the test flag is off.
            if (page == SensorPageKind::External && row->type == 15) enabled = true;
        }
        out.push_back({row->type, row->label, enabled});
    }
    return out;
}

}  // namespace vantor
