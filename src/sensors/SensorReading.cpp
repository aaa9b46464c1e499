// The reading update: turns the raw bytes of the last transmitter message (R0..R6)
// into the sensor's current reading code, and keeps the last usable code.
//
// Reading codes are 16-bit words; the counting types (counters, repeaters, doors)
// accumulate with 16-bit wrap-around. Door counters are 8-bit and their differences
// are taken modulo 256.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "base/IntegerMath.h"
#include "sensors/ConversionTables.h"
#include "sensors/Sensor.h"
#include "sensors/SensorContext.h"

namespace vantor {
namespace {

// Seconds within which a second door message is taken as a repeat of the first.
constexpr std::uint32_t kDoorRepeatSeconds = 5;

ReadingCode add16(ReadingCode code, int delta) {
    return static_cast<ReadingCode>(code + delta);
}

// The humidity ratio: a zero divisor gives -1, as the transmitter's own arithmetic does.
std::int64_t humidityRatio(std::int64_t a, std::int64_t b, std::int64_t divisor) {
    return divisor == 0 ? -1 : roundedMulDiv(a, b, divisor);
}

ReadingCode clampToMeasurement(int code) {
    return static_cast<ReadingCode>(std::clamp<int>(code, kCodeLowestMeasurement, kCodeOverRange));
}

ReadingCode humidityCode(const std::array<std::uint8_t, 7>& r) {
    const auto d = static_cast<std::uint8_t>(humidityRatio(r[1], 127, (r[0] + r[2]) >> 1));
    if (d > 220) return kCodeOverRange;
    if (d < 40) return kCodeLowestMeasurement;
    return static_cast<ReadingCode>(tableValue(ConversionTable::Humidity, d) + 1000);
}

// The infrared formula spans -7320..655230; outside the 16-bit measurement codes it
// would wrap onto a wrong temperature, so it is held at the range ends instead.
ReadingCode infraredCode(const std::array<std::uint8_t, 7>& r) {
    return clampToMeasurement(r[1] * 2560 + r[2] * 10 - 7320);
}

// The door input reports an 8-bit counter x, an 8-bit total y and its state s. While
// the counts continue those of the previous message, the counter difference is
// added; when they do not (the transmitter restarted, or messages were missed) the
// reported count is taken as a fresh start. Returns false when the message is
// ignored as a repeat of the previous one.
bool updateDoor(Sensor& sensor) {
    if (sensor.currentCode == kCodeLiveNoSignal) sensor.currentCode = kCodeLowestMeasurement;
    const auto& r = sensor.rawBytes;
    const std::uint8_t x = sensor.newStyle ? r[4] : r[1];
    const std::uint8_t y = sensor.newStyle ? r[5] : r[2];
    const std::uint8_t s = sensor.newStyle ? ((r[3] & 0x40u) ? 0 : 1) : r[0];
    if (sensor.secondsSinceReading < kDoorRepeatSeconds) return false;

    const auto d1 = static_cast<std::uint8_t>(y - x);
    const auto d0 = static_cast<std::uint8_t>(sensor.doorTotalPrev - sensor.doorCounterPrev);
    const auto dd = static_cast<std::uint8_t>(x - sensor.doorCounterPrev);
    if (d1 != d0 || dd > 128 || dd == 0) {
        const int n = d1 == 0 ? 1 : x + 1;
        const int same = s == sensor.doorState ? n : 0;
        const int other = s == sensor.doorState ? 0 : n;
        if (s != 0) {
            sensor.currentCode = add16(sensor.currentCode, same);
            sensor.doorOtherTotal = add16(sensor.doorOtherTotal, other);
        } else {
            sensor.doorOtherTotal = add16(sensor.doorOtherTotal, same);
            sensor.currentCode = add16(sensor.currentCode, other);
        }
    } else if (s != 0) {
        sensor.doorOtherTotal = add16(sensor.doorOtherTotal, dd);
    } else {
        sensor.currentCode = add16(sensor.currentCode, dd);
    }
    sensor.doorCounterPrev = x;
    sensor.doorTotalPrev = y;
    sensor.doorState = s;
    return true;
}

}  // namespace

int Sensor::UpdateReading() {
    if (sensorContext().liveAppendBusy || type == SensorType::NotUsed) return 0;
    const auto& r = rawBytes;

    if (type == SensorType::Humidity) {
        currentCode = humidityCode(r);
    } else if (type == SensorType::PT100) {
        currentCode =
            PT100Code(r[1], r[2], static_cast<std::int8_t>(r[5]), static_cast<std::int8_t>(r[6]));
    } else if (type == SensorType::InfraRed) {
        currentCode = infraredCode(r);
    } else if (isThermistor(type)) {
        // The internal sensors read R0, the probes R1.
        const bool internal = type == SensorType::InternalMinus40 || type == SensorType::Internal0;
        const int index = internal ? r[0] : r[1];
        currentCode = static_cast<ReadingCode>(thermistorValue(type, index) + 1000);
    } else if (type == SensorType::Count || isRepeater(type)) {
        if (currentCode == kCodeNoSignal) currentCode = kCodeLowestMeasurement;
        currentCode = add16(currentCode, r[2] - 10);
    } else if (type == SensorType::Door) {
        if (!updateDoor(*this)) return 0;
    }

    if ((currentCode == kCodeLiveNoSignal || currentCode > kCodeLowestMeasurement) &&
        currentCode < kCodeOverRange) {
        latestCode = currentCode;
        secondsSinceReading = 0;
    }
    return 1;
}

void Sensor::CountInterval(ReadingCode written) {
    if (written == kCodeLiveNoSignal)
        ++emptyIntervals;
    else
        ++receivedReadings;
}

void Sensor::ClearReceptionCounters() {
    receivedReadings = 0;
    emptyIntervals = 0;
}

}  // namespace vantor
