#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/User.h"
#include "model/Logger.h"
#include "sensors/Sensor.h"
#include "sensors/SensorGroup.h"
#include "setup/cu/CuSheetHost.h"

namespace vantor::test {

// The collection-unit sheet as its pages see it, without the sheet's window: a standard
// collection unit, the station's transmitter list, a recording user, and what the pages
// asked of the sheet (the transmitter page and which page came to the front).
class TestCuSheetHost final : public CuSheetHost {
public:
    explicit TestCuSheetHost(std::string appDirectory = {}) : directory(std::move(appDirectory)) {
        unitDescriptor.unitType = UnitType::CollectionUnit;
        unitDescriptor.cuModel = CuModel::Standard;
    }

    Logger& unit() override { return unitDescriptor; }
    SensorGroup& transmitters() override { return list; }
    User& user() override { return person; }
    bool testMode() const override { return false; }
    bool liveRecording() const override { return false; }
    const std::string& appDirectory() const override { return directory; }

    Sensor* currentTransmitter() override { return current; }
    void setCurrentTransmitter(Sensor* sensor) override { current = sensor; }
    void ShowTransmitter(Sensor* sensor) override {
        transmitterPage = sensor != nullptr;
        pageTransmitter = sensor;
        if (sensor == nullptr) {
            current = nullptr;
        } else if (current == nullptr) {
            current = sensor;
        }
    }
    void showTransmitterPage() override { ++transmitterPageShown; }
    void showFirstPage() override { ++firstPageShown; }
    CommContext* comm() override { return context; }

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

    Logger unitDescriptor;
    SensorGroup list;
    RecordingUser person;
    std::string directory;
    Sensor* current = nullptr;
    Sensor* pageTransmitter = nullptr;
    bool transmitterPage = false;
    int transmitterPageShown = 0;
    int firstPageShown = 0;
    CommContext* context = nullptr;
};

}  // namespace vantor::test
