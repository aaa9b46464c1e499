/*
 * Tests the recorder-calibration rules. It covers whether six bit-radio values stay within one
 * step of each other and the checking and filling of five PT100 points. It also covers stepping a
 * temperature through the PT100 table, which dialog a recorder's serial prefix selects, and how
 * channel offsets load into and store from each dialog's values. CalibratedRecorder builds an XB
 * logger with internal, external and door channels whose offsets all differ. That way every load
 * and store can be checked channel by channel.
 */
#include <gtest/gtest.h>

#include <memory>

#include "base/StringId.h"
#include "model/Logger.h"
#include "sensors/Sensor.h"
#include "sheets/CalibrationRules.h"
#include "sheets/RecorderCalibration.h"

namespace vantor {
namespace {

// Values of the radios: 0 "+2", 1 "+1", 2 "0", 3 "-1", 4 "-2".
TEST(BitValues, EachSensorsLowAndTopStayWithinOneStepOfItsMiddle) {
    struct Case {
        BitValues values;
        bool accepted;
    };
    const Case cases[] = {
        {{2, 2, 2, 2, 2, 2}, true},  {{1, 2, 3, 2, 2, 2}, true},  // +1, 0, -1
        {{0, 2, 2, 2, 2, 2}, false},                              // +2, 0, 0
        {{2, 2, 4, 2, 2, 2}, false},                              // top two apart
        {{0, 1, 2, 2, 2, 2}, true},                               // a slope one step at a time
        {{2, 2, 2, 4, 3, 1}, false},                              // the external sensor's top
        {{2, 2, 2, 0, 1, 2}, true},
    };
    // Values 0..2 belong to one sensor and 3..5 to the other; a triple passes when low and top
    // each differ from the middle by at most one, so 0,1,2 passes and 0,2,2 fails.
    for (const Case& c : cases) {
        EXPECT_EQ(BitValuesSuccessive(c.values), c.accepted)
            << c.values[0] << c.values[1] << c.values[2] << " " << c.values[3] << c.values[4]
            << c.values[5];
    }
}

// Pairs each temperature with the offset at the same index.
Pt100Points pointsAt(const std::array<double, 5>& temperatures, const std::array<int, 5>& offsets) {
    Pt100Points points;
    for (std::size_t i = 0; i < points.size(); ++i) points[i] = {temperatures[i], offsets[i]};
    return points;
}

TEST(Pt100Points, OkChecksOrderFirstOffsetAndGapsAndFillsUnusedPoints) {
    constexpr int U = kUnusedPointOffset;
    struct Case {
        const char* what;
        Pt100Points points;
        int refusal;
        Pt100Points after;  // the points when accepted
    };
    // An accepted check fills each unused point with the temperature and offset of the point
    // before it, as the first case copies 130 and -8 forward; gaps of 200 pass and 260 fail.
    const Case cases[] = {
        {"two points used", pointsAt(kCoarsePointTemperatures, {12, -8, U, U, U}), 0,
         pointsAt({0, 130, 130, 130, 130}, {12, -8, -8, -8, -8})},
        {"fine points all used", pointsAt(kFinePointTemperatures, {1, 2, 3, 4, 5}), 0,
         pointsAt(kFinePointTemperatures, {1, 2, 3, 4, 5})},
        {"a gap above 200",
         pointsAt({0, 260, 260, 260, 260}, {5, 6, U, U, U}),
         str::TemperatureGapTooLarge,
         {}},
        {"a gap of exactly 200", pointsAt({0, 200, 200, 200, 200}, {5, 6, 7, 8, 9}), 0,
         pointsAt({0, 200, 200, 200, 200}, {5, 6, 7, 8, 9})},
        {"an unused point bridges no gap", pointsAt({0, 100, 250, 250, 250}, {5, 6, U, 8, 9}), 0,
         pointsAt({0, 100, 100, 250, 250}, {5, 6, 6, 8, 9})},
        {"descending",
         pointsAt({0, 130, 120, 390, 450}, {1, 1, 1, 1, 1}),
         str::ValuesNotAscending,
         {}},
        {"every point unused",
         pointsAt(kCoarsePointTemperatures, {U, U, U, U, U}),
         str::PleaseEnterSomeValues,
         {}},
        {"the first point unused",
         pointsAt(kCoarsePointTemperatures, {U, 3, 3, 3, 3}),
         str::PleaseEnterSomeValues,
         {}},
        {"all at 0 as the dialog opens", Pt100Points{}, str::PleaseEnterSomeValues, {}},
    };
    for (const Case& c : cases) {
        Pt100Points points = c.points;
        EXPECT_EQ(CheckPt100Points(points), c.refusal) << c.what;
        // Points are compared only when accepted; the test makes no claim about what a refused
        // check leaves.
        if (c.refusal == 0) {
            EXPECT_EQ(points, c.after) << c.what;
        }
    }
}

TEST(Pt100Points, SpinMovesToTheNeighbouringTableEntry) {
    for (const double t : {-25.0, 0.0, 25.0, 130.0, 390.0}) {
        // Spinning is checked against the table index of t, one index up or down.
        const int index = Sensor::PT100Index(t);
        EXPECT_DOUBLE_EQ(SpinPt100Temperature(t, +1), Sensor::PT100Degrees(index + 1)) << t;
        EXPECT_DOUBLE_EQ(SpinPt100Temperature(t, -1), Sensor::PT100Degrees(index - 1)) << t;
        EXPECT_GT(SpinPt100Temperature(t, +1), SpinPt100Temperature(t, -1)) << t;
    }
    // The ends of the table hold.
    const double lowest = Sensor::PT100Degrees(0);
    // At index 0 and index 255 the spin stays where it is.
    EXPECT_DOUBLE_EQ(SpinPt100Temperature(lowest, -1), lowest);
    const double highest = Sensor::PT100Degrees(255);
    EXPECT_DOUBLE_EQ(SpinPt100Temperature(highest, +1), highest);
}

TEST(RecorderCalibration, TheRecordersVersionChoosesTheDialog) {
    struct Case {
        int serialPrefix;
        RecorderCalibrationKind kind;
    };
    // Prefixes below 100 get the bit dialog, exactly 100 the offsets dialog, and anything above
    // 100 the points dialog.
    const Case cases[] = {
        {0, RecorderCalibrationKind::Bits},     {12, RecorderCalibrationKind::Bits},
        {99, RecorderCalibrationKind::Bits},    {100, RecorderCalibrationKind::Offsets},
        {101, RecorderCalibrationKind::Points}, {140, RecorderCalibrationKind::Points}};
    for (const Case& c : cases)
        EXPECT_EQ(CalibrationKindFor(c.serialPrefix), c.kind) << c.serialPrefix;
}

// An XB with an internal and an external channel whose offsets differ in every place.
struct CalibratedRecorder {
    explicit CalibratedRecorder(int serialPrefix, int manualFlag = 0) {
        unit.unitType = UnitType::XB;
        unit.serialPrefix = serialPrefix;
        for (int i = 0; i < 3; ++i) {
            const SensorType type = i == 0
                                        ? SensorType::InternalMinus40
                                        : (i == 1 ? SensorType::ExternalMinus40 : SensorType::Door);
            // The third channel is a door, which the store tests show is left uncalibrated.
            unit.AddChannel(std::make_unique<Sensor>(&unit, i, 0, type, 80, 0, 10));
        }
        Sensor& internal = unit.at(0);
        internal.calOffsetC = -1;
        internal.calOffsetB = 0;
        internal.calOffsetA = 1;
        // The internal channel's spare offset carries the manual flag that LoadBitCalibration
        // reports as externalManual.
        internal.calOffsetSpare = manualFlag;
        Sensor& external = unit.at(1);
        external.calOffsetC = 2;
        external.calOffsetB = 1;
        external.calOffsetA = -2;
    }
    Logger unit;
};

TEST(RecorderCalibration, BitValuesShowEachOffsetPlusTwoLowBitsFirst) {
    CalibratedRecorder r(50, 1);
    const BitCalibration shown = LoadBitCalibration(r.unit);
    // Each value is offset plus 2 in C, B, A order: internal -1,0,1 gives 1,2,3 and external
    // 2,1,-2 gives 4,3,0.
    EXPECT_EQ(shown.values, (BitValues{1, 2, 3, 4, 3, 0}));
    EXPECT_TRUE(shown.externalManual);

    // Storing subtracts 2: 2,3,4 becomes 0,1,2 and 0,1,2 becomes -2,-1,0; false clears the spare
    // flag.
    StoreBitCalibration(r.unit, {{2, 3, 4, 0, 1, 2}, false});
    EXPECT_EQ(r.unit.at(0).calOffsetC, 0);
    EXPECT_EQ(r.unit.at(0).calOffsetB, 1);
    EXPECT_EQ(r.unit.at(0).calOffsetA, 2);
    EXPECT_EQ(r.unit.at(1).calOffsetC, -2);
    EXPECT_EQ(r.unit.at(1).calOffsetB, -1);
    EXPECT_EQ(r.unit.at(1).calOffsetA, 0);
    EXPECT_EQ(r.unit.at(0).calOffsetSpare, 0);
    EXPECT_EQ(r.unit.at(2).calOffsetA, 0) << "the door channel has no calibration";
}

TEST(RecorderCalibration, ARecorderBeforeVersion13HasNoManualSetting) {
    // The manual flag is read only from prefix 13 up, and then only when it is set.
    EXPECT_FALSE(LoadBitCalibration(CalibratedRecorder(12, 1).unit).externalManual);
    EXPECT_TRUE(LoadBitCalibration(CalibratedRecorder(13, 1).unit).externalManual);
    EXPECT_FALSE(LoadBitCalibration(CalibratedRecorder(13, 0).unit).externalManual);
}

TEST(RecorderCalibration, Pt100OffsetsAreHundredthsOfChannelStepsOf002) {
    CalibratedRecorder r(100);
    // Offsets are channel offsets doubled in the same order: -1,0,1 gives -2,0,2 and 2,1,-2 gives
    // 4,2,-4.
    EXPECT_EQ(LoadPt100Offsets(r.unit), (Pt100Offsets{-2, 0, 2, 4, 2, -4}));

    // Storing halves each value, so 12 gives 6, 250 gives 125 and -250 gives -125.
    StorePt100Offsets(r.unit, {12, -6, 250, -250, 0, 8});
    EXPECT_EQ(r.unit.at(0).calOffsetC, 6);
    EXPECT_EQ(r.unit.at(0).calOffsetB, -3);
    EXPECT_EQ(r.unit.at(0).calOffsetA, 125);
    EXPECT_EQ(r.unit.at(1).calOffsetC, -125);
    EXPECT_EQ(r.unit.at(1).calOffsetB, 0);
    EXPECT_EQ(r.unit.at(1).calOffsetA, 4);
    EXPECT_EQ(r.unit.at(0).calOffsetSpare, 6) << "the manual flag follows the first offset";
}

TEST(RecorderCalibration, Pt100PointsGoToTheExternalChannelAsTableIndices) {
    CalibratedRecorder r(120);
    Pt100Points points = pointsAt(kCoarsePointTemperatures, {10, -20, 30, -40, 50});
    StorePt100Points(r.unit, points);
    const Sensor& external = r.unit.at(1);
    for (std::size_t k = 0; k < 5; ++k) {
        // Each point's temperature is stored on the external channel as its PT100 table index,
        // with the offset beside it.
        EXPECT_EQ(external.recorderCalCodes[k], Sensor::PT100Index(kCoarsePointTemperatures[k]));
        EXPECT_EQ(external.recorderCalValues[k], points[k].offset);
    }
    const Pt100Points back = LoadPt100Points(r.unit);
    for (std::size_t k = 0; k < 5; ++k) {
        // A loaded temperature is the table entry's degrees, so it matches the entered value only
        // to the table's step.
        EXPECT_DOUBLE_EQ(back[k].temperature,
                         Sensor::PT100Degrees(Sensor::PT100Index(kCoarsePointTemperatures[k])));
        EXPECT_EQ(back[k].offset, points[k].offset);
    }
    EXPECT_EQ(r.unit.at(0).recorderCalCodes, (std::array<std::uint8_t, 7>{}))
        << "the internal channel keeps no points";
}

}  // namespace
}  // namespace vantor
