#pragma once

#include <array>

namespace vantor {

// --- bit values of a cable recorder ---------------------------------------------------

// The six bit-value groups: low, middle and top readings of the internal sensor, then of
// the external sensor. A group's value 0..4 is its radio, "+2" first; a channel's
// offset is the value less kBitValueZero.
inline constexpr int kBitValueZero = 2;
using BitValues = std::array<int, 6>;

// Whether the values may be taken: the low and the top value of each sensor lie within
// one step of its middle value (a reading range's correction may not jump).
bool BitValuesSuccessive(const BitValues& values);

// --- PT100 calibration points ---------------------------------------------------------

// An offset of 999 marks a point that is not used.
inline constexpr int kUnusedPointOffset = 999;
inline constexpr double kLargestPointGap = 200.0;

struct Pt100Point {
    double temperature = 0.0;         // degrees C
    int offset = kUnusedPointOffset;  // hundredths of a degree
    bool operator==(const Pt100Point&) const = default;
};
using Pt100Points = std::array<Pt100Point, 5>;

// The check on OK: the temperatures may not decrease from the first point to the last,
// the first point needs an offset, each unused point takes the temperature and offset
// of the point before it, and then no two successive temperatures may lie more than
// 200 apart. 0 when accepted (the unused points filled in), else the number of the
// message that refuses the points.
int CheckPt100Points(Pt100Points& points);

// "Fine Calibration" and "Coarse Calibration": the temperatures of the five points.
inline constexpr std::array<double, 5> kFinePointTemperatures = {-25.0, 0.0, 25.0, 75.0, 125.0};
inline constexpr std::array<double, 5> kCoarsePointTemperatures = {0.0, 130.0, 260.0, 390.0, 450.0};

// A point's spin button (step +1 up, -1 down): the temperature of the neighbouring
// entry of the PT100 table; the table's ends stay where they are.
double SpinPt100Temperature(double temperature, int step);

// --- PT100 offsets ----------------------------------------------------------------------

// The corrections of a PT100 recorder in hundredths of a degree at -30, +45, +148,
// +251, +350 and +450 C, at most this far either way.
inline constexpr int kLargestPt100Offset = 250;

}  // namespace vantor
