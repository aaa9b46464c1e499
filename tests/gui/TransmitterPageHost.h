#pragma once

#include <memory>
#include <string>

#include "base/User.h"
#include "model/Logger.h"
#include "sensors/Sensor.h"
#include "sensors/SensorGroup.h"
#include "setup/cu/CuSheetHost.h"

namespace vantor::test {

// The sheet as a page of the collection-unit set-up sheet sees it: a unit, the
// station's transmitter list, a recording user, and a count of the pages it was asked
// to bring to the front.
class TransmitterPageHost : public CuSheetHost {
public:
    Logger& unit() override { return unit_; }
    SensorGroup& transmitters() override { return list; }
    User& user() override { return recordingUser; }
    bool testMode() const override { return false; }
    bool liveRecording() const override { return false; }
    const std::string& appDirectory() const override { return directory_; }

    Sensor* currentTransmitter() override { return current; }
    void setCurrentTransmitter(Sensor* sensor) override { current = sensor; }
    void ShowTransmitter(Sensor* sensor) override {
        if (current == nullptr || sensor == nullptr) current = sensor;
        shown = sensor;
    }
    void showTransmitterPage() override { ++transmitterPageShown; }
    void showFirstPage() override { ++firstPageShown; }
    CommContext* comm() override { return nullptr; }

    // Adds a transmitter to the list with its channel and makes it current.
    Sensor& add(std::uint32_t serial, SensorType type, int high, int low, int channel) {
        auto sensor = std::make_unique<Sensor>();
        sensor->serialNumber = serial;
        sensor->type = type;
        sensor->highLimit = high;
        sensor->lowLimit = low;
        sensor->name = "Cold room";
        Sensor* added = list.Add(std::move(sensor));
        added->channelNumber = channel;
        current = added;
        return *added;
    }

    SensorGroup list;
    RecordingUser recordingUser;
    Sensor* current = nullptr;
    Sensor* shown = nullptr;
    int firstPageShown = 0;
    int transmitterPageShown = 0;

private:
    Logger unit_;
    std::string directory_ = ".";
};

}  // namespace vantor::test
