#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "sensors/Sensor.h"
#include "sensors/SensorGroup.h"
#include "sensors/UnitType.h"

namespace vantor {

// The search for radio transmitters, apart from any window: fed the transmitter
// messages a unit forwards while it reports live, it merges each transmitter into
// the transmitter list and says which ones are new to this search, each only once.
// The search page and the command-line search both drive it.
class TransmitterSearch {
public:
    // What one merged transmitter gave.
    struct Result {
        Sensor* entry = nullptr;    // the transmitter's entry in the list
        bool announced = false;     // first heard in a search: beep and count it
        bool readingTaken = false;  // the entry has a new reading to show
    };

    // The unit the messages come through: through a collection unit only messages
    // with the repeat bit of their path are taken; through any other unit all.
    TransmitterSearch(SensorGroup& list, UnitType unitType);

    // A new search: nothing found yet. Transmitters announced by an earlier search
    // stay announced.
    void Restart() { foundCount_ = 0; }
    int foundCount() const { return foundCount_; }

    // One decoded sensor. Null entry when the sensor is not taken into the list.
    Result Found(std::unique_ptr<Sensor> sensor);

    // One forwarded packet ("qq..." or "?Q..."): its second channel, its event
    // channel, then the sensor itself go through Found. Only the sensors that entered
    // the list are returned.
    std::vector<Result> OnPacket(std::string_view packet);

private:
    SensorGroup& list_;
    UnitType unitType_;
    int foundCount_ = 0;
};

}  // namespace vantor
