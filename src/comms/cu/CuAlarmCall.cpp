// An alarm call, timer event of unit 0x1234 (kind 251):
//   CU  71 71 39 39 39 39 39 12 34 12 34 FB FB ...

#include "comms/cu/CuAlarmCall.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "model/Alarm.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

// Offsets are counted from the packet's start. The two framing bytes at 0 and 1 are not checked,
// and a call needs 13 bytes, up to the kind's copy.
constexpr std::size_t kNinesAt = 2;
constexpr std::size_t kNines = 5;
constexpr std::size_t kCodeAt = 7;
constexpr std::size_t kCodeCopyAt = 9;
constexpr std::size_t kKindAt = 11;
constexpr std::size_t kKindCopyAt = 12;
constexpr std::size_t kCallBytes = kKindCopyAt + 1;
constexpr char kNine = '9';
constexpr int kUnitEventChannel = 255;

// The unit's own events, kinds 251..255, with the text each is shown with.
struct UnitEvent {
    int kind;
    int alarmKind;
};
constexpr std::array<UnitEvent, 5> kUnitEvents{{
    {251, kAlarmKindTimer},
    {252, kAlarmKindCall252},
    {253, kAlarmKindRepeaterLost},
    {254, kAlarmKindAllSignalsLost},
    {255, kAlarmKindTest},
}};

// The cast goes through uint8_t so that 0xFB gives 251, not a negative char. There is no bounds
// check, so callers test the size first.
int byteAt(std::string_view packet, std::size_t i) {
    return static_cast<std::uint8_t>(packet[i]);
}

// High byte first: 12 34 gives 0x1234.
int wordAt(std::string_view packet, std::size_t i) {
    return byteAt(packet, i) << 8 | byteAt(packet, i + 1);
}

}  // namespace

std::optional<CuAlarmCall> ParseAlarmCall(std::string_view packet) {
    if (packet.size() < kCallBytes) return std::nullopt;
    const std::string_view nines = packet.substr(kNinesAt, kNines);
    if (std::any_of(nines.begin(), nines.end(), [](char c) { return c != kNine; }))
        return std::nullopt;
    const int code = wordAt(packet, kCodeAt);
    const int kind = byteAt(packet, kKindAt);
    if (code != wordAt(packet, kCodeCopyAt) || kind != byteAt(packet, kKindCopyAt))
        return std::nullopt;

    // The fields are filled in order cuCode, channel, alarmKind, so the kind byte starts out as
    // the channel.
    CuAlarmCall call{code, kind, kAlarmKindAlarm};
    // A unit-event kind replaces the channel with 255 and the alarm text with its own. Kind 251
    // gives channel 255 and kAlarmKindTimer; kind 5 stays channel 5 with kAlarmKindAlarm.
    for (const UnitEvent& event : kUnitEvents) {
        if (event.kind != kind) continue;
        call.channel = kUnitEventChannel;
        call.alarmKind = event.alarmKind;
    }
    return call;
}

std::unique_ptr<Alarm> AlarmOf(const CuAlarmCall& call, int comNumber, Time now) {
    // A Sensor with only its channel number set carries the channel into the alarm.
    Sensor sensor;
    sensor.channelNumber = call.channel;
    return std::make_unique<Alarm>(comNumber, call.alarmKind,
                                   static_cast<std::uint32_t>(call.cuCode), &sensor, nullptr, now);
}

}  // namespace vantor
