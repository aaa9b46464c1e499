#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/Time.h"
#include "comms/CommResult.h"

namespace vantor {

class Logdata;
class Logger;
class User;

// What a collection unit sends, turned into the recording: the settings block into
// the unit descriptor and its channels, the text blocks into descriptions, zones and
// the unit's texts, the stored readings into reading codes, and the unit's clock into
// the time base. Nothing here talks to the unit, so every rule is tried on buffers.
//
// Nothing here tells the user anything either: each check returns what it found,
// with the texts the user is to be told of it (notices, in the order found), and the
// conversation tells them.

// Texts for the user, in the order they are to be told.
using Notices = std::vector<std::string>;

// Tells each notice as a message, in order.
void TellNotices(const Notices& notices, User& user);

inline constexpr std::size_t kCuBlockSize = 256;
inline constexpr std::size_t kCuTextBytes = 768;    // blocks 2..4
inline constexpr std::size_t kCuDataBytes = 32768;  // at most 128 data blocks
inline constexpr int kCuRingSize = 0xC000;          // data positions, from 0x4000

// Where a settings variable sits in block 1 (it depends on the unit's model).
using VariableOffsetFn = std::function<int(int variable)>;

// A date and time as a unit keeps it, in calendar values: the year since 2000, the
// month 1..12.
struct UnitTime {
    int year = 0;  // years since 2000
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The local time of a unit's calendar values (summer time decided by the zone).
Time LocalTimeOf(const UnitTime& t);
// Whether a time falls in summer time where the PC is.
bool IsSummerTime(Time t);

// The date check of a recorder's or collection unit's set-up time: a field out of its
// range is set to a valid value.
struct SetupDateCheck {
    UnitTime time;          // the date, its faulty fields set to valid values
    bool repaired = false;  // something was changed
    // The warning when something was changed (told once).
    Notices notices() const;
};
SetupDateCheck CheckSetupDate(const UnitTime& t);

// What the settings block held beyond the values it filled in.
struct SettingsFindings {
    SetupDateCheck setupDate;
    // No channel was set: the unit's default channel was added.
    bool defaultChannelAdded = false;
    // What the unit descriptor says of it.
    Notices unitNotices;
    // The date warning, then the unit descriptor's.
    Notices notices() const;
};

// Block 1 into the recording: the interval and unit settings, the set-up time (date
// checked) as the unit's and the recording's start, the channels with their serial
// numbers, types, limits and delays (old-style transmitters typed from serial byte b),
// the default channel when there is none, and the print hours. The unit's channels
// are replaced; its model (cuModel) must already be set.
SettingsFindings DecodeSettings(std::span<const std::uint8_t> block, const VariableOffsetFn& offset,
                                Logdata& doc);

// The channel descriptions, the unit's seven texts and the zone / critical bytes of
// the text blocks (768 bytes) into the unit.
void DecodeTexts(std::span<const std::uint8_t> texts, Logger& unit);

// What decoding the stored readings found besides the codes.
struct ReadingsFindings {
    // CorruptedData: a 100-series unit's first channel is above 23 (nothing decoded).
    CommResult result = CommResult::Ok;
    // Lost-record markers too long to keep the times right, left unfilled.
    int gapsNotFilled = 0;
    Notices notices() const;
};

// The stored readings of a standard unit (one byte each) or a 100-series unit (one
// big-endian word each) appended to the recording at its cursor, ended by EndOfData.
// `interactive`: too large a gap is left unfilled (to be told) rather than filled.
ReadingsFindings DecodeBytes(std::span<const std::uint8_t> data, Logdata& doc, bool interactive);
ReadingsFindings DecodeWords(std::span<const std::uint8_t> data, Logdata& doc, bool interactive);

// The unit's clock against the PC's.
struct UnitClockCheck {
    Time time = 0;                // the unit's time: the time of the last record
    bool faulty = false;          // the clock held no valid time; the PC's was taken
    long long minutesBehind = 0;  // PC time - unit time in whole minutes
    // The faulty clock, and (when `interactive`) a difference of more than ten minutes.
    Notices notices(bool interactive) const;
};

// `clock`: the status header's six bytes, year - 2000 and month - 1 first. A faulty
// clock gives the PC time; a clock read in the other half of the year than
// `documentStart` is moved by the hour of summer time.
UnitClockCheck CheckUnitClock(const std::array<int, 6>& clock, Time pcTime, Time documentStart);

// Complete records (groups of channel-count codes) before the end of the data.
int CompleteRecords(const Logdata& doc);

}  // namespace vantor
