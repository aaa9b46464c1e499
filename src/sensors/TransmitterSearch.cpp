#include "sensors/TransmitterSearch.h"

#include <utility>

namespace vantor {

TransmitterSearch::TransmitterSearch(SensorGroup& list, UnitType unitType)
    : list_(list), unitType_(unitType) {}

TransmitterSearch::Result TransmitterSearch::Found(std::unique_ptr<Sensor> sensor) {
    Result result;
    if (!sensor || sensor->valid == 0) return result;
    // Through a collection unit the search takes only the messages that carry the
    // repeat bit of their path.
    if (unitType_ == UnitType::CollectionUnit && sensor->repeatedFlag == 0) return result;

    // A decoded message carries the placeholder description; an empty one lets the
    // list name a new transmitter after its serial number and kind. An entry already
    // in the list keeps its own description.
    if (sensor->name == Sensor::kDefaultName) sensor->name.clear();
    result.entry = list_.AddFound(std::move(sensor));
    if (result.entry == nullptr) return result;
    if (result.entry->seenInSearch == 0) {
        result.entry->seenInSearch = 1;
        result.announced = true;
        ++foundCount_;
    }
    result.readingTaken = result.entry->UpdateReading() != 0;
    return result;
}

std::vector<TransmitterSearch::Result> TransmitterSearch::OnPacket(std::string_view packet) {
    Sensor decoded = Sensor::Decode(packet);
    std::vector<Result> results;
    auto keep = [&results](Result r) {
        if (r.entry != nullptr) results.push_back(r);
    };
    // The sub-sensors came in the same message, so they were heard on the same path;
    // the copy that made them does not carry the path's repeat bit.
    for (const auto& sub : {decoded.secondChannel, decoded.eventChannel}) {
        if (!sub) continue;
        auto copy = std::make_unique<Sensor>(*sub);
        copy->repeatedFlag = decoded.repeatedFlag;
        copy->secondChannel.reset();
        copy->eventChannel.reset();
        keep(Found(std::move(copy)));
    }
    decoded.secondChannel.reset();
    decoded.eventChannel.reset();
    keep(Found(std::make_unique<Sensor>(std::move(decoded))));
    return results;
}

}  // namespace vantor
