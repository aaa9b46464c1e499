#include "sensors/ConversionTables.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <span>

namespace vantor {

namespace {

using Table = std::array<int, 256>;

constexpr int kOverRange = 63999;  // an 8-bit reading above the probe's range
constexpr int kUnderRange = -990;  // below it

// --- thermistor tables A..D ------------------------------------------------------

// The calibration rows of the four thermistor probes: index and tenths of a degree.
// The tables between these rows follow a monotone cubic through them.
constexpr std::array<int, 20> kThermistorIndex = {10,  16,  24,  32,  40,  48,  56,  64,  80,  96,
                                                  112, 128, 144, 160, 176, 192, 208, 224, 240, 250};

constexpr std::array<int, 20> kRowsA = {922, 771, 645, 557, 488, 432,  384,  342,  269,  207,
                                        150, 97,  45,  -5,  -59, -117, -184, -267, -395, -566};
constexpr std::array<int, 20> kRowsB = {1166, 996, 854, 755, 679, 616, 563, 516,  436,  367,
                                        305,  246, 190, 134, 75,  12,  -59, -149, -287, -469};
constexpr std::array<int, 20> kRowsC = {1512, 1324, 1168, 1059, 976, 907, 849, 798, 710, 634,
                                        566,  503,  441,  380,  316, 247, 169, 71,  -77, -275};
constexpr std::array<int, 20> kRowsD = {2004, 1782, 1598, 1470, 1372, 1292, 1223, 1164, 1061, 973,
                                        893,  819,  748,  676,  602,  522,  432,  318,  146,  -81};

constexpr int kFirstThermistorIndex = 10;
constexpr int kLastThermistorIndex = 250;

int sign(double v) {
    return (v > 0) - (v < 0);
}

// Tangents of a piecewise cubic Hermite curve that keeps the monotony of its data
// (Fritsch-Carlson, in the PCHIP form: weighted harmonic mean of the neighbouring
// slopes inside, a one-sided three-point estimate at both ends, clipped so that the
// curve cannot overshoot). With strictly falling rows the curve falls strictly too.
std::array<double, 20> monotoneTangents(std::span<const int, 20> x, std::span<const int, 20> y) {
    constexpr std::size_t n = 20;
    std::array<double, n - 1> h{};
    std::array<double, n - 1> slope{};
    for (std::size_t k = 0; k + 1 < n; ++k) {
        h[k] = x[k + 1] - x[k];
        slope[k] = (y[k + 1] - y[k]) / h[k];
    }

    std::array<double, n> m{};
    for (std::size_t k = 1; k + 1 < n; ++k) {
        if (sign(slope[k - 1]) * sign(slope[k]) <= 0) {
            m[k] = 0.0;  // a local extreme stays flat
            continue;
        }
        const double w1 = 2 * h[k] + h[k - 1];
        const double w2 = h[k] + 2 * h[k - 1];
        m[k] = (w1 + w2) / (w1 / slope[k - 1] + w2 / slope[k]);
    }

    auto endTangent = [](double h0, double h1, double s0, double s1) {
        double d = ((2 * h0 + h1) * s0 - h0 * s1) / (h0 + h1);
        if (sign(d) != sign(s0)) return 0.0;
        if (sign(s0) != sign(s1) && std::abs(d) > 3 * std::abs(s0)) return 3 * s0;
        return d;
    };
    m[0] = endTangent(h[0], h[1], slope[0], slope[1]);
    m[n - 1] = endTangent(h[n - 2], h[n - 3], slope[n - 2], slope[n - 3]);
    return m;
}

Table buildThermistorTable(const std::array<int, 20>& rows) {
    Table table{};
    const std::array<double, 20> m = monotoneTangents(kThermistorIndex, rows);

    for (int i = 0; i < kFirstThermistorIndex; ++i) table[static_cast<std::size_t>(i)] = kOverRange;
    for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
        const int x0 = kThermistorIndex[k];
        const int x1 = kThermistorIndex[k + 1];
        const double h = x1 - x0;
        table[static_cast<std::size_t>(x0)] = rows[k];  // the rows themselves, exactly
        for (int i = x0 + 1; i < x1; ++i) {
            const double t = (i - x0) / h;
            const double t2 = t * t;
            const double t3 = t2 * t;
            const double v = (2 * t3 - 3 * t2 + 1) * rows[k] + (t3 - 2 * t2 + t) * h * m[k] +
                             (-2 * t3 + 3 * t2) * rows[k + 1] + (t3 - t2) * h * m[k + 1];
            table[static_cast<std::size_t>(i)] = static_cast<int>(std::lround(v));
        }
    }
    table[kLastThermistorIndex] = rows.back();
    for (int i = kLastThermistorIndex + 1; i < 256; ++i) {
        table[static_cast<std::size_t>(i)] = kUnderRange;
    }
    return table;
}

// --- humidity table E -------------------------------------------------------------

// Tenths of a percent relative humidity; the sensor's straight line between index
// 45 and 202, floored.
Table buildHumidityTable() {
    Table table{};
    for (int i = 0; i < 256; ++i) {
        int v = kUnderRange;
        if (i > 202) {
            v = kOverRange;
        } else if (i >= 45) {
            const int scaled = 6325 * i - 280000;  // positive from index 45 on
            v = scaled / 1000;
        }
        table[static_cast<std::size_t>(i)] = v;
    }
    return table;
}

// --- PT100 table ------------------------------------------------------------------

// IEC 60751 platinum element, 100 ohms at 0 degrees.
constexpr double kR0 = 100.0;
constexpr double kA = 3.9083e-3;
constexpr double kB = -5.775e-7;
constexpr double kC = -4.183e-12;  // below 0 degrees only

double platinumResistance(double degrees) {
    const double t = degrees;
    double r = 1 + kA * t + kB * t * t;
    if (t < 0) r += kC * (t - 100) * t * t * t;
    return kR0 * r;
}

// The temperature of a resistance. The curve rises strictly over the range used
// (-250 .. 850 degrees), so halving the bracket converges to the double's precision.
double platinumDegrees(double ohms) {
    double lo = -250.0;
    double hi = 850.0;
    for (int step = 0; step < 200; ++step) {
        const double mid = (lo + hi) / 2;
        if (mid <= lo || mid >= hi) break;
        (platinumResistance(mid) < ohms ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

constexpr int kPt100Offset = 20000;  // table values are hundredths + 20000
constexpr int kPt100Low = 10;        // below the element's range
constexpr int kPt100High = 64999;    // above it
constexpr int kPt100FirstCurve = 16;
constexpr int kPt100LastCurve = 175;
constexpr int kPt100LastRise = 217;
// Above index 175 the recorders use a straight line: 343 or 344 a step, so that
// the 41 steps from 50785 at index 176 reach 64863 at index 217.
constexpr int kPt100RiseStart = 50785;
constexpr int kPt100RiseTotal = 64863 - 50785;
constexpr int kPt100RiseSteps = kPt100LastRise - (kPt100LastCurve + 1);

Table buildPt100Table() {
    Table table{};
    for (int i = 0; i < 256; ++i) {
        int v = kPt100High;
        if (i < kPt100FirstCurve) {
            v = kPt100Low;
        } else if (i <= kPt100LastCurve) {
            const double ohms = i * 312.5 / 256.0;
            v = kPt100Offset + static_cast<int>(std::floor(platinumDegrees(ohms) * 100.0));
        } else if (i <= kPt100LastRise) {
            const int n = i - (kPt100LastCurve + 1);
            // n * total / steps rounded half up (all terms are non-negative)
            v = kPt100RiseStart +
                (2 * n * kPt100RiseTotal + kPt100RiseSteps) / (2 * kPt100RiseSteps);
        }
        table[static_cast<std::size_t>(i)] = v;
    }
    return table;
}

// --- all tables -------------------------------------------------------------------

struct Tables {
    Table a = buildThermistorTable(kRowsA);
    Table b = buildThermistorTable(kRowsB);
    Table c = buildThermistorTable(kRowsC);
    Table d = buildThermistorTable(kRowsD);
    Table humidity = buildHumidityTable();
    Table pt100 = buildPt100Table();
};

// Built once, on first use; the initialisation of a function-local static is
// thread-safe.
const Tables& tables() {
    static const Tables built;
    return built;
}

const Table& tableOf(ConversionTable table) {
    const Tables& t = tables();
    switch (table) {
        case ConversionTable::A:
            return t.a;
        case ConversionTable::B:
            return t.b;
        case ConversionTable::C:
            return t.c;
        case ConversionTable::D:
            return t.d;
        case ConversionTable::Humidity:
            return t.humidity;
        case ConversionTable::PT100:
            return t.pt100;
    }
    return t.a;
}

std::size_t wrapIndex(int index) {
    return static_cast<std::size_t>(index & 0xFF);
}

// How a thermistor type reads its table. Below index 129 the probes of types 1 and
// 3..7 read high by (bias - index) / 13 tenths, which the correction takes off.
struct ThermistorRule {
    ConversionTable table;
    int bias;  // 0: no correction
};

constexpr int kCorrectionBelow = 129;
constexpr int kCorrectionDivisor = 13;

bool thermistorRule(SensorType type, ThermistorRule& rule) {
    switch (type) {
        case SensorType::InternalMinus40:
        case SensorType::ExternalMinus40:
            rule = {ConversionTable::A, 140};
            return true;
        case SensorType::Standard:
            rule = {ConversionTable::B, 145};
            return true;
        case SensorType::Internal0:
        case SensorType::External0:
            rule = {ConversionTable::C, 155};
            return true;
        case SensorType::External50:
            rule = {ConversionTable::D, 165};
            return true;
        case SensorType::XdMinus40:
            rule = {ConversionTable::A, 0};
            return true;
        case SensorType::Xd0:
            rule = {ConversionTable::C, 0};
            return true;
        default:
            return false;
    }
}

}  // namespace

int tableValue(ConversionTable table, int index) {
    return tableOf(table)[wrapIndex(index)];
}

int pt100Table(int index) {
    return tables().pt100[wrapIndex(index)];
}

int thermistorValue(SensorType type, int index) {
    const std::size_t i = wrapIndex(index);
    if (type == SensorType::Humidity) return tables().humidity[i];
    if (type == SensorType::PT100) return tables().pt100[i];

    ThermistorRule rule{};
    if (!thermistorRule(type, rule)) return static_cast<int>(i);

    int value = tableOf(rule.table)[i];
    // The over-range rows 0..9 keep their sentinel: corrected, 63999 would drop
    // to 63987..63989 and its code (+1000) would fall below the over-range code
    // 64999, showing a false reading near 6399 degrees.
    const bool overRange = i < static_cast<std::size_t>(kFirstThermistorIndex);
    if (rule.bias != 0 && !overRange && i < static_cast<std::size_t>(kCorrectionBelow)) {
        value -= (rule.bias - static_cast<int>(i)) / kCorrectionDivisor;
    }
    return value;
}

}  // namespace vantor
