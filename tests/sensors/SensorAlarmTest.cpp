/*
 * Checks Sensor's alarm state machine by driving TestAlarm and Acknowledge and comparing the
 * status byte, the returned edge and the stored peak after every call. The low bits of the status
 * byte hold the state, and the test names call them pending (1), alarm (2), acknowledged (3) and
 * ended (4). kHigh marks a high-side excursion and kLost marks no signal. TestAlarm returns 1 when
 * an alarm is raised, -1 when it ends, and 0 otherwise. A separate test covers the delay counter,
 * including its saturation and its restart. Live calls read latestCode, while recorded calls take
 * the reading argument and add the unit's interval to the counter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FakeUnit.h"
#include "sensors/Sensor.h"

namespace vantor {
namespace {

constexpr std::uint8_t kHigh = Sensor::kAlarmAboveHigh;
constexpr std::uint8_t kLost = Sensor::kAlarmNoSignal;

// One call: a reading (or an acknowledgement) and what the channel holds after it.
struct Step {
    // For acknowledge steps the reading is unused, so ack() fills it with 0.
    int reading;
    std::uint8_t status;  // the whole status byte: state, side and no-signal bits
    // The value TestAlarm must return on this step: 1 on the step that raises, -1 on the step that
    // ends, and 0 otherwise, including every acknowledge step.
    int result;
    int peak;
    bool acknowledge = false;
};

Step ack(std::uint8_t status, int peak) {
    return {0, status, 0, peak, true};
}

struct Case {
    const char* name;
    bool live;
    int interval;  // of the owning unit, seconds; 0: a channel without a unit
    int delay;
    int low;
    int high;
    std::vector<Step> steps;
};

// First case, traced: with delay 1 the first 81 is pending, the second raises (result 1), a third
// leaves the alarm standing, and 80 ends it (result -1). The acknowledgement then takes ended (4)
// to normal (0) but keeps the high-side bit.
const std::vector<Case> kCases = {
    {"live 81 81 81 80 with delay 1, then acknowledged",
     true,
     60,
     1,
     0,
     80,
     {{81, 1 | kHigh, 0, 81},
      {81, 2 | kHigh, 1, 81},
      {81, 2 | kHigh, 0, 81},
      {80, 4 | kHigh, -1, 81},
      ack(0 | kHigh, 81)}},
    {"a reading equal to a limit is in range; delay 0 needs two evaluations",
     true,
     60,
     0,
     0,
     80,
     {{80, 0, 0, ValueNoSignal}, {0, 0, 0, ValueNoSignal}, {-1, 1, 0, -1}, {-2, 2, 1, -2}}},
    {"acknowledged then back in range goes straight to normal",
     false,
     60,
     60,
     0,
     80,
     {{90, 1 | kHigh, 0, 90},
      {91, 2 | kHigh, 1, 91},
      ack(3 | kHigh, 91),
      {95, 3 | kHigh, 0, 95},
      {40, 0 | kHigh, -1, 95}}},
    {"ended, then out again before the delay: pending, then raised",
     true,
     60,
     2,
     0,
     80,
     {{90, 1 | kHigh, 0, 90},
      {90, 2 | kHigh, 1, 90},
      {50, 4 | kHigh, -1, 90},
      {85, 1 | kHigh, 0, 90},
      {85, 2 | kHigh, 1, 90}}},
    {"a swing from above to below takes the latest side and the low peak",
     false,
     60,
     60,
     0,
     80,
     {{90, 1 | kHigh, 0, 90},
      {95, 2 | kHigh, 1, 95},
      {-5, 2, 0, -5},
      {-3, 2, 0, -5},
      {99, 2 | kHigh, 0, 99}}},
    {"a below-limit excursion of 5, 3, 4 keeps the lowest",
     false,
     60,
     600,
     6,
     80,
     {{5, 1, 0, 5}, {3, 1, 0, 3}, {4, 1, 0, 3}}},
    {"a pending excursion that returns in range drops its peak",
     false,
     60,
     600,
     0,
     80,
     {{97, 1 | kHigh, 0, 97}, {50, 0 | kHigh, 0, ValueNoSignal}, {85, 1 | kHigh, 0, 85}}},
    {"no signal sets bit 7 only; other non-readings change nothing; a reading clears it",
     false,
     60,
     60,
     0,
     80,
     {{90, 1 | kHigh, 0, 90},
      {91, 2 | kHigh, 1, 91},
      {ValueNoSignal, 2 | kHigh | kLost, 0, 91},
      {ValueHigh, 2 | kHigh | kLost, 0, 91},
      {ValueGap, 2 | kHigh | kLost, 0, 91},
      {50, 4 | kHigh, -1, 91},
      {ValueLow, 4 | kHigh, 0, 91}}},
    {"recorded: each record adds the unit's interval",
     false,
     60,
     180,
     0,
     80,
     {{90, 1 | kHigh, 0, 90}, {90, 1 | kHigh, 0, 90}, {90, 2 | kHigh, 1, 90}}},
    {"recorded without a unit: a minute per record",
     false,
     0,
     120,
     0,
     80,
     {{90, 1 | kHigh, 0, 90}, {90, 2 | kHigh, 1, 90}}},
    {"missing readings keep counting time outside the limits",
     false,
     300,
     600,
     0,
     80,
     {{ValueNoSignal, kLost, 0, ValueNoSignal}, {90, 1 | kHigh, 0, 90}, {90, 2 | kHigh, 1, 90}}},
};

TEST(SensorAlarm, StateMachineFollowsEachReading) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        FakeUnit unit;
        unit.interval = c.interval;
        // An interval of 0 builds the sensor with no unit, so recorded readings fall back to a
        // minute per record, as the "without a unit" case expects.
        Sensor sensor(c.interval > 0 ? &unit : nullptr, 0, Sensor::PackSerial(1, 20, 1, 1),
                      SensorType::InternalMinus40, c.high, c.low, c.delay);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i + 1));
            int result = 0;
            if (step.acknowledge) {
                sensor.Acknowledge();
            } else if (c.live) {
                // The live reading is the latest code's; the argument is ignored.
                sensor.latestCode = static_cast<ReadingCode>(step.reading + 1000);
                result = sensor.TestAlarm(true, 12345);
            } else {
                // A recorded reading: the argument itself is evaluated, and the unit's interval is
                // added to the delay counter.
                result = sensor.TestAlarm(false, step.reading);
            }
            // The status byte is compared whole, so a stale side bit or no-signal bit fails the
            // step just as a wrong state does.
            EXPECT_EQ(static_cast<int>(sensor.alarmStatus), static_cast<int>(step.status));
            EXPECT_EQ(result, step.result);
            EXPECT_EQ(sensor.peakValue, step.peak);
        }
    }
}

// Counter rules, traced: three live out-of-range readings count 3, while three recorded ones at
// interval 600 count 1800. Recorded no-signal and below-range readings still add 600 each. An
// in-range 50 resets the count to 0, and a live 90 after 50 starts again at 1.
TEST(SensorAlarm, CounterAddsOneLiveAndTheIntervalRecordedAndRestartsInRange) {
    struct CounterCase {
        bool live;
        int interval;
        std::vector<int> readings;
        int count;
    };
    const std::vector<CounterCase> cases = {
        {true, 600, {90, 90, 90}, 3},
        {false, 600, {90, 90, 90}, 1800},
        {false, 600, {90, ValueNoSignal, ValueLow}, 1800},
        {false, 600, {90, 90, 50}, 0},
        {true, 600, {90, 50, 90}, 1},
    };
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(std::string(c.live ? "live" : "recorded") + " ends with " +
                     std::to_string(c.readings.back()));
        FakeUnit unit;
        unit.interval = c.interval;
        Sensor sensor(&unit, 0, Sensor::PackSerial(1, 20, 1, 1), SensorType::InternalMinus40, 80, 0,
                      100000);
        for (const int reading : c.readings) {
            // Builds the code each reading would come from: no signal gets its own code, ValueLow
            // uses code 1, and anything else is offset by 1000, as type 1 converts codes.
            sensor.latestCode = static_cast<ReadingCode>(reading == ValueNoSignal ? kCodeNoSignal
                                                         : reading == ValueLow    ? 1
                                                                                  : reading + 1000);
            sensor.TestAlarm(c.live, reading);
        }
        EXPECT_EQ(sensor.delayCount, c.count);
    }
}

// 2,147,480,000 plus an interval of 65535 would pass the int maximum of 2,147,483,647, so the
// counter must stop there. The alarm is already standing, so the result is 0 and the state stays
// 2.
TEST(SensorAlarm, CounterOfAVeryLongAlarmStopsAtItsLargestValue) {
    FakeUnit unit;
    unit.interval = 65535;
    Sensor sensor(&unit, 0, Sensor::PackSerial(1, 20, 1, 1), SensorType::InternalMinus40, 80, 0,
                  60);
    sensor.delayCount = 2'147'480'000;
    sensor.alarmStatus = 2 | kHigh;
    EXPECT_EQ(sensor.TestAlarm(false, 90), 0);
    EXPECT_EQ(sensor.delayCount, 2'147'483'647);
    EXPECT_EQ(sensor.alarmState(), 2);
}

// Acknowledging turns alarm (2) into 3 and ended (4) into normal (0), and keeps the side and
// no-signal bits. Normal, pending and already acknowledged stay as they are.
TEST(SensorAlarm, AcknowledgeChangesOnlyAlarmAndEnded) {
    const std::vector<std::pair<std::uint8_t, std::uint8_t>> cases = {
        {2, 3},
        {2 | kHigh | kLost, 3 | kHigh | kLost},
        {4 | kHigh, 0 | kHigh},
        {4 | kLost, kLost},
        {0, 0},
        {1 | kHigh, 1 | kHigh},
        {3, 3},
    };
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE("status " + std::to_string(before));
        Sensor sensor;
        sensor.alarmStatus = before;
        sensor.Acknowledge();
        EXPECT_EQ(static_cast<int>(sensor.alarmStatus), static_cast<int>(after));
    }
}

}  // namespace
}  // namespace vantor
