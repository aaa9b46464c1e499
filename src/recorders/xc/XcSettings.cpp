#include "recorders/xc/XcSettings.h"

#include <memory>
#include <string>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "model/Logdata.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

constexpr int kMonthsInYear = 12;
// Model characters ")" and "Q" carry the 0/+90 sensor.
constexpr int kWarmModelA = ')';
constexpr int kWarmModelB = 'Q';
// Serial numbers from this high byte up come from recorders that calibrate
// themselves: a large offset A read from them is a fault.
constexpr int kSelfCalibratingHighByte = 35;
constexpr int kLargestSoundOffset = 2;
constexpr int kTestModelAbove = 'c';

int byteAt(std::span<const std::uint8_t> block, std::size_t i) {
    return i < block.size() ? block[i] : 0;
}

// A text field: up to `length` bytes, ended early by a zero byte, trailing spaces
// dropped.
std::string textAt(std::span<const std::uint8_t> block, std::size_t from, std::size_t length) {
    std::string text;
    for (std::size_t i = from; i < from + length && i < block.size() && block[i] != 0; ++i)
        text.push_back(static_cast<char>(block[i]));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int month, int year) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && isLeapYear(year)) return 29;
    return kDays[(month - 1) % kMonthsInYear];
}

// The recorder's clock fields; a month byte of 13 or more carries whole years, and a
// day beyond its month carries into the next month (and is reported).
UnitTime clockOf(std::span<const std::uint8_t> block, bool& dateIncorrect) {
    UnitTime t;
    t.second = byteAt(block, 5);
    t.minute = byteAt(block, 6);
    t.hour = byteAt(block, 7);
    t.day = byteAt(block, 8);
    int monthByte = byteAt(block, 9);
    t.year = byteAt(block, 10);
    if (t.year > 99) t.year -= 100;
    if (monthByte >= 13) {
        t.year += monthByte / kMonthsInYear;
        monthByte %= kMonthsInYear;
    }
    t.month = monthByte + 1;
    if (t.month >= 1 && t.month <= kMonthsInYear && t.day > daysInMonth(t.month, 2000 + t.year)) {
        dateIncorrect = true;
        t.day -= daysInMonth(t.month, 2000 + t.year);
        if (++t.month > kMonthsInYear) {
            t.month = 1;
            ++t.year;
        }
    }
    return t;
}

}  // namespace

Notices XcSettingsFindings::notices() const {
    Notices all;
    if (dateIncorrect) all.push_back(loadString(str::RecorderDateIncorrect));
    const Notices date = setupDate.notices();
    all.insert(all.end(), date.begin(), date.end());
    if (badCalibration) all.push_back(loadString(str::BadCalibration));
    return all;
}

XcSettingsFindings DecodeXcSettings(std::span<const std::uint8_t> block, Logdata& doc,
                                    bool testMode) {
    XcSettingsFindings found;
    Logger& unit = doc.unit;
    unit.unitType = UnitType::XC;

    const int interval = byteAt(block, 0) + 60 * byteAt(block, 1);
    unit.interval = interval == 0 ? 1 : interval;
    const int model = byteAt(block, 2);
    unit.modelByte = model;
    unit.serialPrefix = model;
    unit.serialNumber = byteAt(block, 3) * 256 + byteAt(block, 4);

    found.setupDate = CheckSetupDate(clockOf(block, found.dateIncorrect));
    unit.setupTime = LocalTimeOf(found.setupDate.time);
    doc.startTime = unit.setupTime;

    const int options = byteAt(block, 13);
    unit.printoutOption = (options >> 1) & 1;
    unit.modeFlag = (options >> 3) & 1;
    unit.xbSetupFlag = (options >> 5) & 1;
    unit.xbSetupBits = (byteAt(block, 14) >> 3) & 3;
    // The XC has no call hour; the field keeps position 15 for the set-up to send back.
    unit.callHour = byteAt(block, 15);
    unit.lastAlarmChannel = 0;
    unit.projectName = textAt(block, 18, kXcTextLength);
    unit.operatorName = textAt(block, 41, kXcTextLength);

    int offsetA = byteAt(block, 40);
    if (byteAt(block, 3) > kSelfCalibratingHighByte &&
        (offsetA < -kLargestSoundOffset || offsetA > kLargestSoundOffset)) {
        found.badCalibration = true;
        offsetA = 0;
    }
    if (testMode && model > kTestModelAbove) offsetA = 1;

    // A read tried again starts from no channels.
    doc.display.scaleSensor = nullptr;
    unit.RemoveAll();
    const SensorType type =
        model == kWarmModelA || model == kWarmModelB ? SensorType::Xd0 : SensorType::XdMinus40;
    auto sensor = std::make_unique<Sensor>(&unit, 0, static_cast<std::uint32_t>(unit.serialNumber),
                                           type, 0, 0, 0);
    sensor->calOffsetA = offsetA;
    sensor->calOffsetB = byteAt(block, 41);
    // The limits are codes the recorder compares its calibrated readings with.
    sensor->highLimit = sensor->ByteToValue(byteAt(block, 16));
    sensor->lowLimit = sensor->ByteToValue(byteAt(block, 17));
    sensor->SetName(unit.projectName);
    unit.AddChannel(std::move(sensor));
    return found;
}

}  // namespace vantor
