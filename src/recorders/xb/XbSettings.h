#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "comms/cu/CuDecode.h"
#include "sensors/SensorTypes.h"

namespace vantor {

class Logdata;
class Sensor;

// The channel types of an XB recorder: from the flags of settings position 4 below
// version 100; from version 100 on always the internal sensor and a PT100 probe.
// NotUsed for a channel that is not used.
std::array<SensorType, 3> XbChannelTypes(int flags, int version);

// What decoding block 0 found beyond the values it filled in.
struct XbSettingsFindings {
    bool periodZero = false;  // an interval of 0:00, taken as 10 s
    SetupDateCheck setupDate;
    SetupDateCheck startDate;
    // "Period 00 mins 00 secs!!", then the date warning (once).
    Notices notices() const;
};

// Block 0 into the recording: the unit's settings and texts, the set-up time (unit)
// and start time (recording), and the three channels (internal, external, door, of
// type NotUsed when not used) with their limits, offsets and names. The unit's version
// (serialPrefix) and serial number must be set. For a PT100 of version 101 on,
// positions 8..12 become the external channel's calibration codes.
//
// Fields the PC keeps but does not interpret go to unit fields an XB has no other use
// for (they are kept in files, and a set-up sends them back): identification byte 3
// to modelByte, position 7 to answerRings, position 35 to asciiOutput, and (not a
// PT100) the word of positions 38, 39 to oversightService. Position 33 is printHours;
// alarms are in use (showLimits) when position 2 names a channel.
XbSettingsFindings DecodeXbSettings(std::span<const std::uint8_t> block, Logdata& doc);

// Blocks 4 (high bytes) and 5 (low bytes) of a PT100 recorder into the external
// channel's calibration values: for each calibration code c the table's value less
// the nominal PT100 value of c (a difference above 1000 in size counts as 0). False
// when a block's byte 255 is not the sum of its bytes 0..254.
bool ApplyXbCalibrationTable(std::span<const std::uint8_t> high, std::span<const std::uint8_t> low,
                             Sensor& external);

}  // namespace vantor
