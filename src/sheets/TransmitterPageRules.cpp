/*
 * Moves one transmitter between a Sensor and the page's editable TransmitterPageValues.
 * LoadTransmitterPage scales the limits down, splits the serial into three parts according to
 * style, and picks a channel. StoreTransmitterPage scales the limits back up, rebuilds the serial,
 * syncs or adds the list entry, and swaps channels with whichever transmitter holds the chosen
 * one. TypeFromSerialParts and TypeQuestionNeeded decide, before storing, whether the type must be
 * asked. NextTransmitter steps through the list, wrapping at the end.
 */
#include "sheets/TransmitterPageRules.h"

#include <algorithm>

#include "base/StoredNumber.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "sensors/Sensor.h"
#include "sensors/SensorGroup.h"

namespace vantor {
namespace {

// Channels 0 to 998 are searched, which is 999 in all.
constexpr int kLastOfferedChannel = 998;
constexpr int kOldStyleByteA = 1;

// The page shows limits in tenths at most: stored values in finer steps lose a digit.
bool tenfold(SensorType type) {
    // Load divides by 10 and store multiplies by 10 with integer arithmetic. A stored 255 is shown
    // as 25 and saved back as 250.
    return sensorTypeScale(type) > 1;
}

}  // namespace

// Linear search for the first hole; with channels 0, 1 and 3 held, the result is 2.
int FirstFreeChannel(const SensorGroup& list) {
    for (int channel = 0; channel <= kLastOfferedChannel; ++channel)
        if (list.FindChannel(channel) == nullptr) return channel;
    return -1;
}

TransmitterPageValues LoadTransmitterPage(const Sensor& transmitter, const SensorGroup& list) {
    TransmitterPageValues v;
    v.sensorType = transmitter.type;
    v.newStyle = transmitter.newStyle != 0;
    // Only the exact hand-added serial offers the change.
    v.serialChangeOffered = transmitter.serialNumber == kHandAddedSerial;
    AlarmLimits limits{transmitter.highLimit, transmitter.lowLimit};
    // The division happens before ClampDoorLimits, so the clamp sees display units.
    if (tenfold(transmitter.type)) limits = {limits.high / 10, limits.low / 10};
    v.limits = ClampDoorLimits(storedNumber(transmitter.type), limits);
    v.decimalMode = transmitter.type == SensorType::PT100;
    v.scaleTop = transmitter.upperBound();
    v.scaleBottom = transmitter.lowerBound();
    v.delayMinutes = transmitter.alarmDelay;
    v.description = transmitter.name;
    v.typeText = loadString(str::TypeHeading) + ": " + transmitter.TypeName();
    v.unitText = transmitter.UnitText();
    v.zoneChoice = transmitter.zone;
    v.critical = transmitter.criticalAlarm != 0;
    // An old-style transmitter's byte a is not shown, and RebuildSerial puts 1 back. A new-style
    // transmitter's byte d is not shown, and RebuildSerial rebuilds it from the type.
    if (v.newStyle)
        v.serialParts = {transmitter.serialByteA(), transmitter.serialByteB(),
                         transmitter.serialByteC()};
    else
        v.serialParts = {transmitter.serialByteB(), transmitter.serialByteC(),
                         transmitter.serialByteD()};
    // An unallocated channel of -1 becomes 0 and is then replaced by the first free channel plus
    // 1. When every channel is taken, FirstFreeChannel returns -1, so 0 is shown.
    v.channelShown = transmitter.channelNumber + 1;
    if (v.channelShown <= 0) v.channelShown = FirstFreeChannel(list) + 1;
    return v;
}

std::optional<SensorType> TypeFromSerialParts(bool newStyle, const std::array<int, 3>& parts) {
    // A negative first part passes this test. The new-style branch clamps it to 0, while the
    // old-style branch passes it on unchanged.
    if (parts[0] >= 2) return std::nullopt;
    if (newStyle) return InputFlagsType(static_cast<unsigned>(std::max(parts[0], 0)));
    return OldStyleType(parts[0], parts[1]);
}

std::uint32_t RebuildSerial(bool newStyle, const std::array<int, 3>& parts, SensorType type) {
    // For example, parts {5, -1, 3} give 0 whichever style is used.
    if (std::any_of(parts.begin(), parts.end(), [](int part) { return part < 0; })) return 0;
    // Because the last byte comes from the type, changing a new-style transmitter's type changes
    // its serial.
    if (newStyle) return Sensor::PackSerial(parts[0], parts[1], parts[2], storedNumber(type));
    return Sensor::PackSerial(kOldStyleByteA, parts[0], parts[1], parts[2]);
}

bool TypeQuestionNeeded(const TransmitterPageValues& values, const Sensor& transmitter) {
    return !TypeFromSerialParts(values.newStyle, values.serialParts) &&
           transmitter.type == SensorType::NotUsed;
}

Sensor& StoreTransmitterPage(const TransmitterPageValues& values, Sensor& transmitter,
                             SensorGroup& list) {
    // The former channel is saved before anything changes, so a displaced holder can be given it.
    const int formerChannel = transmitter.channelNumber;
    transmitter.type = values.sensorType;
    const int factor = tenfold(values.sensorType) ? 10 : 1;
    transmitter.highLimit = values.limits.high * factor;
    transmitter.lowLimit = values.limits.low * factor;
    // A delay of 0 or less is stored as 1.
    transmitter.alarmDelay = std::max(1, values.delayMinutes);
    transmitter.SetName(values.description);
    transmitter.serialNumber =
        RebuildSerial(values.newStyle, values.serialParts, values.sensorType);
    transmitter.zone = values.zoneChoice;
    transmitter.criticalAlarm = values.critical ? 1 : 0;
    if (values.zoneChoice == 0) transmitter.channelNumber = -1;

    // The lookup uses the rebuilt serial, so a changed serial finds, or adds, a different entry.
    Sensor* entry = list.FindSerial(transmitter.serialNumber);
    if (entry == nullptr) entry = list.AddCopy(transmitter);
    if (entry == nullptr)
        entry = &transmitter;  // the list refuses it: only the page's copy keeps the values
    if (entry != &transmitter) {
        *entry = transmitter;  // the copy rule leaves the channel out
        entry->channelNumber = transmitter.channelNumber;
    }

    // For example, a transmitter on channel 4 with 8 shown gives chosen 7. The holder of 7, if
    // any, moves to 4.
    const int chosen = values.channelShown - 1;
    if (values.zoneChoice != 0 && chosen != formerChannel) {
        // No two transmitters share a channel: the one holding it takes this one's.
        Sensor* holder = list.FindChannel(chosen);
        // When the holder is this transmitter or its own entry, no swap is done.
        if (holder != nullptr && holder != entry && holder != &transmitter)
            holder->channelNumber = formerChannel;
        entry->channelNumber = chosen;
        transmitter.channelNumber = chosen;
    }
    return *entry;
}

Sensor* NextTransmitter(SensorGroup& list, const Sensor* current) {
    if (list.empty()) return nullptr;
    // The loop stops before the last element, so the last one, or a current that is not in the
    // list, wraps to the first.
    for (std::size_t i = 0; i + 1 < list.size(); ++i)
        if (&list.at(i) == current) return &list.at(i + 1);
    return &list.at(0);
}

}  // namespace vantor
