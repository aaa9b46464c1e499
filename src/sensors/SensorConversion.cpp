#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "base/IntegerMath.h"
#include "sensors/ConversionTables.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

constexpr ReadingCode kPT100Low = 10;
constexpr ReadingCode kPT100High = 64999;

ReadingCode clampedPT100Code(long long code) {
    if (code < kPT100Low) return kPT100Low;
    if (code > kPT100High) return kPT100High;
    return static_cast<ReadingCode>(code);
}

// The index of a value in a falling (thermistor) or rising (humidity) table: the
// smallest index from 5 up to 250 that reaches the value, or the one before it when
// that one is nearer.
template <typename Reaches>
int nearestIndex(SensorType type, int value, Reaches reaches) {
    constexpr int kFirst = 5;
    constexpr int kLast = 250;
    int index = kFirst;
    while (index < kLast && !reaches(thermistorValue(type, index), value)) ++index;
    if (index > kFirst) {
        const long long here =
            std::llabs(static_cast<long long>(thermistorValue(type, index)) - value);
        const long long before =
            std::llabs(static_cast<long long>(thermistorValue(type, index - 1)) - value);
        if (before < here) --index;
    }
    return index;
}

// The calibration offset a recorder adds to a raw reading (and that a limit byte
// sent to it has taken off). Old XB recorders calibrate in three reading ranges, new
// ones calibrate themselves; an XC recorder has one offset. Counting and other types
// above 10 are not calibrated.
int recorderOffset(const Sensor& sensor, int index) {
    if (sensor.unit == nullptr || sensor.type > SensorType::Humidity) return 0;
    switch (sensor.unit->unitType) {
        case UnitType::XB:
            if (sensor.unit->serialPrefix >= 100) return 0;
            if (index >= 2 && index <= 84) return sensor.calOffsetC;
            if (index >= 85 && index <= 169) return sensor.calOffsetB;
            if (index >= 170 && index <= 252) return sensor.calOffsetA;
            return 0;
        case UnitType::XC:
            return sensor.calOffsetA;
        default:
            return 0;
    }
}

}  // namespace

// --- codes to values -------------------------------------------------------------

int Sensor::Convert(ReadingCode code) {
    if (type < SensorType::InternalMinus40) type = SensorType::InternalMinus40;
    switch (code) {
        case 0:
        case 8:
        case 65000:
            return ValueNoSignal;
        case 2:
        case 65003:
            return ValueUnknown;
        case 5:
        case 65004:
            return ValueGap;
        default:
            break;
    }
    if (code < kCodeLowestMeasurement) return ValueLow;
    if (code >= kCodeOverRange) return ValueHigh;
    if (isCounting(type)) return code - readingCodeOffset(type);
    if (code == kCodeLowestMeasurement) return ValueLow;
    if (type == SensorType::Millivolt) return code * 3520 / 255;
    return code - readingCodeOffset(type);
}

// --- 8-bit cable-recorder readings -------------------------------------------------

ReadingCode Sensor::ByteToCode(int reading) const {
    if (reading < 10 || type > SensorType::Humidity) return static_cast<ReadingCode>(reading);
    int r = reading + recorderOffset(*this, reading);
    if (r <= 0) return static_cast<ReadingCode>(r);
    // A reading calibrated past the last index is colder (drier) than the table, not
    // the other end of it.
    if (r > 255) r = 255;
    return static_cast<ReadingCode>(thermistorValue(type, r) + 1000);
}

int Sensor::ByteToValue(int reading) const {
    if (reading < 10) return ValueLow;
    if (type > SensorType::Humidity) return reading;
    return ByteToCode(reading) - 1000;
}

int Sensor::ValueToByte(int value) const {
    int index = 0;
    if (type == SensorType::Humidity) {
        index = nearestIndex(type, value, [](int tableValue, int v) { return tableValue >= v; });
    } else if (type == SensorType::Millibar || type == SensorType::Millivolt) {
        index = value / 20;
    } else if (type == SensorType::Count || type == SensorType::Door) {
        index = value < 0 ? 0 : value & 0xFF;
    } else {
        index = nearestIndex(type, value, [](int tableValue, int v) { return tableValue <= v; });
    }
    const int raw = index - recorderOffset(*this, index);
    return ((raw % 256) + 256) % 256;
}

int Sensor::RecorderCalibration(int code) const {
    constexpr std::size_t kPoints = 5;
    std::array<int, kPoints> ref{};
    for (std::size_t k = 0; k < kPoints; ++k) ref[k] = pt100Table(recorderCalCodes[k]);
    if (code <= ref[0]) return recorderCalValues[0];
    if (code >= ref[kPoints - 1]) return recorderCalValues[kPoints - 1];
    std::size_t k = 1;
    while (k < kPoints - 1 && code >= ref[k]) ++k;
    const double du = static_cast<double>(code) - ref[k - 1];
    const double dv = static_cast<double>(ref[k]) - code;
    const double x = (recorderCalValues[k] * du + recorderCalValues[k - 1] * dv) / (du + dv);
    return static_cast<int>(std::trunc(x + 0.5));
}

// --- PT100 transmitters -------------------------------------------------------------

ReadingCode Sensor::PT100Code(int hi, int lo, int e, int f) const {
    // A transmitter with serial byte a above 100 converts itself.
    if (serialByteA() > 100) return clampedPT100Code(static_cast<long long>(hi) * 256 + lo);
    if (hi <= 0 || hi >= 255) return kPT100High;
    const int t0 = pt100Table(hi);
    const int t1 = pt100Table(hi + 1);
    if (t1 >= kPT100High) return kPT100High;
    if (t0 <= kPT100Low) return kPT100Low;
    long long r = t0 + roundedMulDiv(lo, t1 - t0, 256);

    // The transmitter's two corrections: e at the low end, f at the high end, and in
    // between a share of the nearer one that fades out towards the far breakpoint.
    constexpr std::array<int, 5> breakpoints{64, 96, 128, 160, 191};
    if (hi < breakpoints.front()) {
        r += 2LL * e;
    } else if (hi >= breakpoints.back()) {
        r += 2LL * f;
    } else {
        std::size_t k = 0;
        while (hi >= breakpoints[k + 1]) ++k;
        const long long v = static_cast<long long>(hi) * 256 + lo;
        const long long dv = v - breakpoints[k] * 256LL;
        const long long du = breakpoints[k + 1] * 256LL - v;
        const long long eTerm = dv < du ? static_cast<long long>(e) * du : 0;
        const long long fTerm = dv < du ? 0 : static_cast<long long>(f) * dv;
        const double share =
            static_cast<double>((fTerm + eTerm) * 2) / static_cast<double>(dv + du);
        r += static_cast<long long>(std::trunc(share + 0.5));
    }
    // Corrections never push a reading into the marker codes or past the range.
    return clampedPT100Code(r);
}

double Sensor::PT100Degrees(int index) {
    return (pt100Table(index) - 20000) / 100.0;
}

int Sensor::PT100Index(double degrees) {
    // Whole degrees, kept inside a range any table value can be compared with.
    const double whole = std::isfinite(degrees) ? std::trunc(degrees) : 0.0;
    const long long d = static_cast<long long>(std::fmax(-1e6, std::fmin(1e6, whole)));
    const long long target = d * 100 + 20000;
    for (int index = 0; index <= 255; ++index) {
        if (pt100Table(index) >= target) return index;
    }
    return 255;
}

}  // namespace vantor
