#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "sensors/SensorTypes.h"
#include "sheets/AlarmPresets.h"

namespace vantor {

class Sensor;
class SensorGroup;

// The transmitter page's copy of one transmitter while it is edited. Limits are whole
// display units, or tenths in decimal mode (PT100); the serial number is edited as
// three parts: bytes b, c and d of an old-style transmitter (byte a is always 1), bytes
// a, b and c of a new-style one (byte d is its type).
struct TransmitterPageValues {
    SensorType sensorType = SensorType::NotUsed;
    bool newStyle = true;
    AlarmLimits limits;
    bool decimalMode = false;
    int scaleTop = 100;
    int scaleBottom = 0;
    int delayMinutes = 0;
    std::string description;
    std::string typeText;  // "Type: " and the type's name
    std::string unitText;  // the captions of both limits
    std::array<int, 3> serialParts{};
    int zoneChoice = 1;  // 0 "Don't use this sensor", else the zone
    bool critical = false;
    int channelShown = 0;  // channel number + 1
    // A transmitter added by hand (10.10.10.1) offers to change its serial number.
    bool serialChangeOffered = false;
};

// The serial number the search page gives a transmitter added by hand.
inline constexpr std::uint32_t kHandAddedSerial = 0x0A0A0A01;

// The lowest channel number 0..998 that no transmitter of the list holds; -1 when
// every one is taken.
int FirstFreeChannel(const SensorGroup& list);

// What the page shows of a transmitter: limits in display units (a door's brought into
// 0..60), the type's scale, texts, serial parts, zone and channel. A transmitter
// without a channel is offered the first free channel of the list.
TransmitterPageValues LoadTransmitterPage(const Sensor& transmitter, const SensorGroup& list);

// A first serial part below 2 names the type itself: for an old-style transmitter it is
// the kind byte (with byte c, as in its messages), for a new-style one the input flags.
// Nothing when the first part is 2 or more.
std::optional<SensorType> TypeFromSerialParts(bool newStyle, const std::array<int, 3>& parts);

// The serial number from the three parts: 1.b.c.d for an old-style transmitter,
// a.b.c.type for a new-style one; 0 when a part is negative.
std::uint32_t RebuildSerial(bool newStyle, const std::array<int, 3>& parts, SensorType type);

// Whether leaving the page must first ask the type: the transmitter has none yet and the
// serial number does not give it.
bool TypeQuestionNeeded(const TransmitterPageValues& values, const Sensor& transmitter);

// Leaving the page: the values go to the transmitter (limits in stored units, delay at
// least 1 minute, the serial number rebuilt, zone 0 without a channel), then to the
// list entry with its serial number, added when there is none. A channel changed to one
// another transmitter holds swaps the two numbers. Returns the list entry (the
// transmitter itself when the list refuses it). The description must not be empty.
Sensor& StoreTransmitterPage(const TransmitterPageValues& values, Sensor& transmitter,
                             SensorGroup& list);

// The transmitter after `current` in the list, or the first (null for an empty list).
Sensor* NextTransmitter(SensorGroup& list, const Sensor* current);

}  // namespace vantor
