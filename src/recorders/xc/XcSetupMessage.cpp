/*
 * Builds the bytes that follow the XC set-up command from the unit, its single channel and the
 * start time. Fields are appended in a fixed order, and a one-byte sum ends the message;
 * SetUpXcRecorder sends it as returned. A unit with no channel sends 0 for the limits and offset
 * A.
 */
#include "recorders/xc/XcSetupMessage.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "base/LocalTime.h"
#include "model/Logger.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

constexpr int kShortestStartDelay = 2;
constexpr std::size_t kProjectLength = 22;
constexpr std::size_t kOperatorLength = 23;
constexpr int kCalibrationPendingBit = 64;

// Keeps the low byte, so negative values go out in two's complement, e.g. -1 as 255.
std::uint8_t low(int value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

void appendText(std::vector<std::uint8_t>& out, const std::string& text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
}

}  // namespace

int XcIntervalCode(int intervalSeconds) {
    if (intervalSeconds < 10) return 2;
    if (intervalSeconds < 60) return 10;
    if (intervalSeconds < 300) return 129;
    if (intervalSeconds < 900) return 132;
    if (intervalSeconds < 3600) return 140;
    return 152;
}

std::vector<std::uint8_t> XcSetupMessage(const Logger& unit, Time start, bool calibrationPending) {
    std::vector<std::uint8_t> m;
    m.reserve(kXcSetupMessageLength);
    // The serial number chooses between the two option layouts; both keep the length, the older
    // one adding the printout byte after the start delay.
    const bool newOptions = unit.serialNumber >= kXcNewOptionsFromSerial;
    const Sensor* channel = unit.empty() ? nullptr : &unit.at(0);

    m.push_back(low(unit.callHour));
    m.push_back(low(unit.interval % 60));

    const std::tm at = localCalendar(start);
    // Example: year 2024 gives 2072, sent as its low byte 24.
    m.push_back(low(at.tm_year + 1900 + 48));
    for (const int field : {at.tm_mon, at.tm_mday, at.tm_hour, at.tm_min, at.tm_sec})
        m.push_back(low(field));

    if (newOptions) {
        m.push_back(low((unit.printoutOption != 0 ? 0x02 : 0) | (unit.modeFlag != 0 ? 0x08 : 0) |
                        (unit.xbSetupFlag != 0 ? 0x20 : 0)));
        m.push_back(
            low((unit.xbSetupBits & 3) * 8 + (calibrationPending ? kCalibrationPendingBit : 0)));
    } else {
        m.push_back(low((unit.printoutOption != 0 ? 0x01 : 0) | (unit.modeFlag != 0 ? 0x02 : 0)));
    }

    m.push_back(low(channel != nullptr ? channel->ValueToByte(channel->highLimit) : 0));
    m.push_back(low(channel != nullptr ? channel->ValueToByte(channel->lowLimit) : 0));

    // The seconds are rounded down to even, e.g. 125 s goes out as 2 and 4.
    const int delay = std::max(unit.startDelay, kShortestStartDelay);
    m.push_back(low(delay / 60));
    m.push_back(low(delay % 60 / 2 * 2));

    if (!newOptions) m.push_back(low(unit.printoutOption));

    m.push_back(low(unit.interval / 60));
    m.push_back(low(unit.interval % 60));
    m.push_back(low(XcIntervalCode(unit.interval)));

    appendText(m, unit.projectName, kProjectLength);
    m.push_back(low(channel != nullptr ? channel->calOffsetA : 0));
    appendText(m, unit.operatorName, kOperatorLength);
    m.push_back(low(unit.serialNumber));

    int sum = 0;
    for (const std::uint8_t b : m) sum += b;
    // The low byte of the sum of every earlier byte.
    m.push_back(low(sum));
    return m;
}

}  // namespace vantor
