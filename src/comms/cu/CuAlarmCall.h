#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "base/Time.h"

namespace vantor {

class Alarm;

// A collection unit that calls the PC through its modem sends one packet in the
// framing of the live reports, "q" "q" or "Q" "Q" followed by:
//
//   39 39 39 39 39   hi lo   hi lo   kind kind
//
// five "9", the CU code twice and the kind of event twice. Kinds 251..255 are events
// of the unit itself; any other kind is the channel in alarm.
struct CuAlarmCall {
    int cuCode = 0;
    int channel = 0;    // the kind byte, 255 for an event of the unit
    int alarmKind = 0;  // the string-table number of the alarm's text
};

// The call a packet carries; nothing when it is too short, its "9" are not all
// there, or a field and its copy differ.
std::optional<CuAlarmCall> ParseAlarmCall(std::string_view packet);

// The alarm of a call taken on the port `comNumber` at `now`, for the station's alarm
// handling.
std::unique_ptr<Alarm> AlarmOf(const CuAlarmCall& call, int comNumber, Time now);

}  // namespace vantor
