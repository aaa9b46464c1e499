#include <memory>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/Logger.h"

namespace vantor {

namespace {

constexpr int kLargestChannelNumber = 998;
// Transmitters with serial byte a of 100 or more report 16-bit readings, which only
// the 24-channel model stores.
constexpr int kFirstWideSerialByte = 100;

constexpr std::uint32_t kDefaultChannelSerial = 0x0A0A0A01;
constexpr SensorType kDefaultChannelType = SensorType::ExternalMinus90;
constexpr int kDefaultChannelHigh = 80;
constexpr int kDefaultChannelLow = 0;

bool unitTakes(const Logger& unit, const Sensor& transmitter) {
    if (unit.unitType != UnitType::CollectionUnit) return true;
    if (unit.cuModel != CuModel::Series100 && transmitter.serialByteA() >= kFirstWideSerialByte)
        return false;
    return transmitter.channelNumber < CuChannelSlots(unit.cuModel);
}

}  // namespace

Sensor* Logger::AddChannel(std::unique_ptr<Sensor> sensor, bool atFront) {
    if (!sensor) return nullptr;
    sensor->unit = this;
    sensor->recordColumn = ChannelCount();
    if (sensor->colour == kColourUnassigned) sensor->AssignColour();
    return Add(std::move(sensor), atFront);
}

// Taken in ascending channel order, so record columns follow the channel numbers.
void Logger::BuildChannels(const SensorGroup& transmitters) {
    RemoveAll();
    for (int channel = 0; channel <= kLargestChannelNumber; ++channel) {
        const Sensor* transmitter = transmitters.FindChannel(channel);
        if (transmitter == nullptr || !unitTakes(*this, *transmitter)) continue;
        auto copy = std::make_unique<Sensor>(*transmitter);
        copy->channelNumber = channel;
        if (copy->colour == kColourUnassigned) copy->AssignColour();
        Add(std::move(copy));
    }
    Renumber();
}

// The unit's channels are the whole allocation: every transmitter loses its channel
// first, then the unit's channels are written back by serial number. The list
// entries keep no link to this unit, which may go before the list does.
void Logger::UpdateTransmitterList(SensorGroup& transmitters) const {
    transmitters.UnallocateAll();
    for (const auto& sensor : sensors_) {
        if (sensor->channelNumber < 0) continue;
        if (Sensor* entry = transmitters.FindSerial(sensor->serialNumber)) {
            *entry = *sensor;
            entry->channelNumber = sensor->channelNumber;
        } else {
            transmitters.AddCopy(*sensor);
        }
    }
}

// Does nothing for a unit that has a channel, so a second call never adds a second
// channel 0.
void Logger::EnsureOneChannel(User& user) {
    if (ChannelCount() > 0) return;
    // This text has no number of its own in the string table.
    user.message(loadString(str::NoChannelsSettingOne));
    auto sensor =
        std::make_unique<Sensor>(this, 0, kDefaultChannelSerial, kDefaultChannelType,
                                 kDefaultChannelHigh, kDefaultChannelLow, Sensor().alarmDelay);
    sensor->SetName("Default");
    AddChannel(std::move(sensor));
    // Columns follow list positions, as a reload numbers them; otherwise a channel
    // listed after unallocated ones would change its column when saved and reopened.
    Renumber();
}

void Logger::Renumber() {
    int column = 0;
    for (auto& sensor : sensors_) {
        sensor->unit = this;
        sensor->recordColumn = column++;
    }
}

}  // namespace vantor
