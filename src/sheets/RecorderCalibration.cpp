/*
 * Moves calibration values between a recorder's first two channels and the forms the calibration
 * dialogs edit. CalibrationKindFor picks the form from the serial prefix. The bit and PT100-offset
 * forms share loadOffsets and storeOffsets, which read and write each channel's calOffsetC,
 * calOffsetB and calOffsetA as its low, middle and top slots through a conversion. The PT100
 * points come from the external channel's five code and value pairs.
 */
#include "sheets/RecorderCalibration.h"

#include "model/Logger.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

constexpr int kPt100OffsetsVersion = 100;
constexpr int kHundredthsPerStep = 2;

Sensor* channelAt(Logger& unit, std::size_t position) {
    // A position past the channels gives nullptr, so a recorder with one channel leaves the
    // external slots at 0 on load and untouched on store.
    return position < unit.size() ? &unit.at(position) : nullptr;
}

const Sensor* channelAt(const Logger& unit, std::size_t position) {
    return position < unit.size() ? &unit.at(position) : nullptr;
}

// The offsets of the internal and the external channel, low, middle, top, each
// passed through `shown`.
template <typename F>
std::array<int, 6> loadOffsets(const Logger& unit, F shown) {
    std::array<int, 6> out{};
    for (std::size_t c = 0; c < 2; ++c) {
        const Sensor* sensor = channelAt(unit, c);
        if (sensor == nullptr) continue;
        out[3 * c] = shown(sensor->calOffsetC);
        out[3 * c + 1] = shown(sensor->calOffsetB);
        out[3 * c + 2] = shown(sensor->calOffsetA);
    }
    return out;
}

template <typename F>
void storeOffsets(Logger& unit, const std::array<int, 6>& values, F stored) {
    for (std::size_t c = 0; c < 2; ++c) {
        Sensor* sensor = channelAt(unit, c);
        if (sensor == nullptr) continue;
        sensor->calOffsetC = stored(values[3 * c]);
        sensor->calOffsetB = stored(values[3 * c + 1]);
        sensor->calOffsetA = stored(values[3 * c + 2]);
    }
}

void setManualFlag(Logger& unit, int flag) {
    if (Sensor* internal = channelAt(unit, 0)) internal->calOffsetSpare = flag;
}

}  // namespace

RecorderCalibrationKind CalibrationKindFor(int serialPrefix) {
    if (serialPrefix < kPt100OffsetsVersion) return RecorderCalibrationKind::Bits;
    if (serialPrefix == kPt100OffsetsVersion) return RecorderCalibrationKind::Offsets;
    return RecorderCalibrationKind::Points;
}

BitCalibration LoadBitCalibration(const Logger& unit) {
    BitCalibration out;
    // Example: a stored offset of -1 shows as 1.
    out.values = loadOffsets(unit, [](int offset) { return offset + kBitValueZero; });
    const Sensor* internal = channelAt(unit, 0);
    // The flag is read only from version 13 on; earlier recorders always show false.
    out.externalManual = unit.serialPrefix >= kFirstManualFlagVersion && internal != nullptr &&
                         internal->calOffsetSpare != 0;
    return out;
}

void StoreBitCalibration(Logger& unit, const BitCalibration& calibration) {
    storeOffsets(unit, calibration.values, [](int value) { return value - kBitValueZero; });
    // The flag is written whatever the recorder's version.
    setManualFlag(unit, calibration.externalManual ? 1 : 0);
}

Pt100Offsets LoadPt100Offsets(const Logger& unit) {
    // Example: a stored 5 steps of 0.02 shows as 10 hundredths.
    return loadOffsets(unit, [](int offset) { return offset * kHundredthsPerStep; });
}

void StorePt100Offsets(Logger& unit, const Pt100Offsets& offsets) {
    // Integer division truncates toward zero: 7 stores as 3 and -7 as -3, so an odd number of
    // hundredths loses one.
    const auto halved = [](int value) { return value / kHundredthsPerStep; };
    storeOffsets(unit, offsets, halved);
    // Example: a first offset of -20 hundredths puts -10 in the internal channel's spare offset.
    setManualFlag(unit, halved(offsets[0]));
}

Pt100Points LoadPt100Points(const Logger& unit) {
    Pt100Points out{};
    const Sensor* external = channelAt(unit, 1);
    // Without an external channel the five points keep their defaults: temperature 0 and offset
    // 999, unused.
    if (external == nullptr) return out;
    for (std::size_t k = 0; k < out.size(); ++k) {
        out[k].temperature = Sensor::PT100Degrees(external->recorderCalCodes[k]);
        out[k].offset = external->recorderCalValues[k];
    }
    return out;
}

void StorePt100Points(Logger& unit, const Pt100Points& points) {
    Sensor* external = channelAt(unit, 1);
    if (external == nullptr) return;
    for (std::size_t k = 0; k < points.size(); ++k) {
        // Each temperature is stored as its table index, so on reload it comes back as that
        // entry's temperature.
        external->recorderCalCodes[k] =
            static_cast<std::uint8_t>(Sensor::PT100Index(points[k].temperature));
        external->recorderCalValues[k] = points[k].offset;
    }
}

}  // namespace vantor
