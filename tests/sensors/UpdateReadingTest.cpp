#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "sensors/Sensor.h"
#include "sensors/SensorContext.h"

namespace vantor {
namespace {

using Raw = std::array<std::uint8_t, 7>;

// The live-append busy flag is program-wide: every test starts without it.
class UpdateReading : public ::testing::Test {
protected:
    void SetUp() override { sensorContext().reset(); }
    void TearDown() override { sensorContext().reset(); }
};

struct ReadingCase {
    const char* name;
    int type;
    Raw raw;
    std::uint16_t expected;
    std::uint16_t start = 65000;  // currentCode before the message
    int serialA = 0;
};

// Expected codes are worked out by hand from the table rows and formulas.
TEST_F(UpdateReading, CodeOfEachType) {
    const ReadingCase cases[] = {
        // humidity: d = R1 * 127 / ((R0 + R2) >> 1), rounded; table value + 1000
        {"humidity half rounds up", 10, {2, 1, 2}, 1124},      // 63.5 -> 64 -> 124
        {"humidity mean truncated", 10, {150, 79, 51}, 1352},  // 10033 / 100 -> 100 -> 352
        {"humidity low 8 bits", 10, {1, 255, 1}, 1535},        // 32385 -> 129 -> 535
        {"humidity above 220", 10, {100, 180, 100}, 64999},    // 228.6 -> 229
        {"humidity below 40", 10, {100, 30, 100}, 10},         // 38.1 -> 38
        {"humidity at 46", 10, {100, 36, 100}, 1010},          // 45.72 -> 46 -> 10
        {"humidity zero divisor", 10, {0, 0, 1}, 64999},       // -1 -> 255
        // thermistors: R0 for types 1 and 4, R1 otherwise
        {"type 8 index 10", 8, {200, 10, 200}, 1922},
        {"type 1 index 10 corrected", 1, {10, 200, 200}, 1912},  // 922 - 130 / 13
        {"type 4 reads R0", 4, {160, 10, 10}, 1380},
        {"type 3 reads R1", 3, {10, 160, 10}, 995},
        {"type 9 no correction", 9, {0, 128, 0}, 1503},
        {"type 5", 5, {0, 240, 0}, 923},
        {"type 6", 6, {0, 208, 0}, 1432},
        {"type 7", 7, {0, 144, 0}, 1190},
        {"type 2 index itself", 2, {0, 77, 0}, 1077},
        // PT100: hi R1, lo R2, corrections R5 and R6 as signed bytes
        {"PT100 direct code", 15, {0, 0x50, 0x20}, 0x5020, 65000, 101},
        {"PT100 low correction negative", 15, {0, 32, 0, 0, 0, 0xFE, 0}, 4837},     // 4841 - 4
        {"PT100 high correction negative", 15, {0, 191, 0, 0, 0, 0, 0xFF}, 55933},  // 55935 - 2
        // infrared: R1 * 2560 + R2 * 10 - 7320, held inside the measurement codes
        {"infrared", 17, {0, 10, 5}, 18330},
        {"infrared low", 17, {0, 2, 255}, 350},
        {"infrared below the codes", 17, {0, 0, 0}, 10},
        {"infrared top", 17, {0, 28, 0}, 64360},
        {"infrared above the codes", 17, {0, 28, 255}, 64999},
        // counters and repeaters add R2 - 10 to what they hold
        {"counter first message", 13, {0, 0, 15}, 15},
        {"counter counts down", 13, {0, 0, 5}, 95, 100},
        {"counter wraps at 16 bits", 13, {0, 0, 20}, 4, 65530},
        {"counter from live no-signal", 13, {0, 0, 11}, 9, 8},
        {"repeater first message", 128, {0, 0, 10}, 10},
        {"repeater+2", 131, {0, 0, 12}, 202, 200},
        {"type without reading", 11, {1, 2, 3}, 1234, 1234},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sensor s;
        s.type = fromStoredNumber<SensorType>(c.type);
        s.rawBytes = c.raw;
        s.currentCode = c.start;
        s.serialNumber = static_cast<std::uint32_t>(c.serialA) << 24;
        EXPECT_EQ(s.UpdateReading(), 1);
        EXPECT_EQ(s.currentCode, c.expected);
    }
}

TEST_F(UpdateReading, IgnoredWhileAppendingOrWithoutType) {
    Sensor s;
    s.type = SensorType::XdMinus40;
    s.rawBytes = {0, 10, 0};
    {
        LiveAppendGuard busy;
        EXPECT_EQ(s.UpdateReading(), 0);
        EXPECT_EQ(s.currentCode, 65000);
    }
    s.type = SensorType::NotUsed;
    EXPECT_EQ(s.UpdateReading(), 0);
    EXPECT_EQ(s.currentCode, 65000);
    s.type = SensorType::XdMinus40;
    EXPECT_EQ(s.UpdateReading(), 1);
    EXPECT_EQ(s.currentCode, 1922);
}

// latestCode keeps the last code that is a reading: the live no-signal code 8 and
// the measurements above 10 and below the over-range code.
TEST_F(UpdateReading, LatestCodeTakesOnlyUsableCodes) {
    const struct {
        std::uint16_t code;
        bool taken;
    } cases[] = {{8, true},     {9, false},     {10, false},   {11, true},
                 {64998, true}, {64999, false}, {65000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Sensor s;
        s.type = SensorType::Count;
        s.rawBytes = {0, 0, 10};  // adds nothing
        s.currentCode = c.code;
        s.latestCode = 1234;
        s.secondsSinceReading = 77;
        EXPECT_EQ(s.UpdateReading(), 1);
        EXPECT_EQ(s.latestCode, c.taken ? c.code : 1234);
        EXPECT_EQ(s.secondsSinceReading, c.taken ? 0u : 77u);
    }
}

struct DoorStep {
    const char* name;
    Raw raw;
    std::uint32_t seconds;  // since the previous message
    int result;
    std::uint16_t code;   // currentCode afterwards
    std::uint16_t other;  // doorOtherTotal afterwards
    std::uint8_t state;
};

void RunDoor(int newStyle, const std::vector<DoorStep>& steps) {
    Sensor door;
    door.type = SensorType::Door;
    door.newStyle = newStyle;
    door.currentCode = 8;  // nothing received yet
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        door.rawBytes = step.raw;
        door.secondsSinceReading = step.seconds;
        EXPECT_EQ(door.UpdateReading(), step.result);
        EXPECT_EQ(door.currentCode, step.code);
        EXPECT_EQ(door.doorOtherTotal, step.other);
        EXPECT_EQ(door.doorState, step.state);
    }
}

// Old style: state R0, counter R1, total R2.
TEST_F(UpdateReading, OldStyleDoorCounts) {
    const std::vector<DoorStep> steps = {
        // counts 0/0 held: total - counter 2 differs from 0, x + 1 to the other state
        {"first message restarts", {1, 3, 5}, 60, 1, 10, 4, 1},
        {"continues while open", {1, 5, 7}, 60, 1, 10, 6, 1},
        {"continues while closed", {0, 6, 8}, 60, 1, 11, 6, 0},
        {"within 5 s ignored", {1, 9, 11}, 4, 0, 11, 6, 0},
        {"128 ahead still continues", {0, 134, 136}, 5, 1, 139, 6, 0},
        {"129 ahead restarts, same state", {0, 7, 9}, 60, 1, 139, 14, 0},
        {"same counter restarts, other state", {1, 7, 9}, 60, 1, 139, 22, 1},
        {"total equals counter: one, same state", {1, 8, 8}, 60, 1, 140, 22, 1},
        {"new difference restarts, other state", {0, 20, 30}, 60, 1, 161, 22, 0},
    };
    RunDoor(0, steps);
}

// New style: state from bit 6 of R3 (clear = 1), counter R4, total R5; R0..R2 are
// set to values that would count differently.
TEST_F(UpdateReading, NewStyleDoorCounts) {
    const std::vector<DoorStep> steps = {
        {"first message restarts, same state", {9, 9, 9, 0x40, 3, 5}, 60, 1, 10, 4, 0},
        {"continues while open", {9, 9, 9, 0xBF, 5, 7}, 60, 1, 10, 6, 1},
        {"continues while closed", {0, 9, 9, 0x40, 6, 8}, 60, 1, 11, 6, 0},
    };
    RunDoor(1, steps);
}

TEST_F(UpdateReading, ReceptionCountersCountEachWrittenCodeAndStayWithTheirChannel) {
    Sensor sensor;
    // Only the live recorder's "nothing received" code is an empty interval.
    for (ReadingCode code : {8, 1912, 8, 65000, 0, 8, 10}) sensor.CountInterval(code);
    EXPECT_EQ(sensor.emptyIntervals, 3u);
    EXPECT_EQ(sensor.receivedReadings, 4u);

    const Sensor copy(sensor);
    EXPECT_EQ(copy.emptyIntervals, 0u);
    EXPECT_EQ(copy.receivedReadings, 0u);
    Sensor assigned;
    assigned.receivedReadings = 2;
    assigned = sensor;
    EXPECT_EQ(assigned.receivedReadings, 2u);
    EXPECT_EQ(assigned.emptyIntervals, 0u);

    sensor.ClearReceptionCounters();
    EXPECT_EQ(sensor.emptyIntervals, 0u);
    EXPECT_EQ(sensor.receivedReadings, 0u);
}

}  // namespace
}  // namespace vantor
