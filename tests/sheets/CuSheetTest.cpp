/*
 * Tests the collection-unit settings sheet in two layers. Free rule functions cover the interval
 * bar, call hour, answer rings, printer period, modem string and the advanced page's enabled
 * groups, each driven by a case table. A fixture then builds a CuSheet over a Logger and a
 * SensorGroup. Load fills the sheet's editable values, the step and choose methods change them,
 * and WriteBack or Finish puts them back into the unit. The fixture tests keep that order because
 * the values are only meaningful after Load.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/Logger.h"
#include "model/SetupFinish.h"
#include "sensors/Sensor.h"
#include "sheets/CuSheet.h"

namespace vantor {
namespace {

// The cases expect the bar to run up to 60 and down to 0 without wrapping. A value between
// divisors moves to the nearest divisor in the step's direction, so 7 goes to 10 up or 6 down. A
// step of 0 leaves the value as it is.
TEST(CuSheetRules, IntervalBarStepsThroughTheDivisorsOfAnHourWithoutWrapping) {
    struct Case {
        int minutes;
        int step;
        int expected;
    };
    const Case cases[] = {
        {6, 1, 10},  {30, 1, 60}, {60, 1, 60}, {1, -1, 0},  {0, -1, 0},   {0, 1, 1}, {12, -1, 10},
        {10, -1, 6}, {7, 1, 10},  {7, -1, 6},  {45, 1, 60}, {60, -1, 30}, {5, 0, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepCuIntervalMinutes(c.minutes, c.step), c.expected)
            << c.minutes << " step " << c.step;
}

TEST(CuSheetRules, SecondsAreZeroUnlessTheTestIntervalFillsAZeroMinute) {
    struct Case {
        int minutes;
        int testInterval;
        int expected;
    };
    // Only a zero-minute interval takes the test interval as its seconds; with 1 or 60 minutes the
    // seconds are 0 whatever the test interval.
    const Case cases[] = {{0, 20, 20}, {0, 0, 0}, {1, 20, 0}, {60, 20, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CuIntervalSeconds(c.minutes, c.testInterval), c.expected) << c.minutes;
}

TEST(CuSheetRules, CallHourLoadsAndBarsStep) {
    // Each pair is the stored value and the hour shown: 105 shows as 5, while 99, 100 and 200 show
    // as 0 and 23 stays 23.
    const std::pair<int, int> loads[] = {{105, 5}, {200, 0}, {99, 0}, {100, 0}, {23, 23}, {0, 0}};
    for (const auto& [stored, shown] : loads)
        EXPECT_EQ(CallHourFromStored(stored), shown) << stored;

    // The hour wraps around the day in both directions, while the rings stop at 8 and at 0 instead
    // of wrapping.
    EXPECT_EQ(StepCallHour(23, 1), 0);
    EXPECT_EQ(StepCallHour(0, -1), 23);
    EXPECT_EQ(StepCallHour(11, 1), 12);
    EXPECT_EQ(StepAnswerRings(8, 1), 8);
    EXPECT_EQ(StepAnswerRings(0, -1), 0);
    EXPECT_EQ(StepAnswerRings(3, 1), 4);
}

TEST(CuSheetRules, PrinterPeriodFollowsIntervalChannelsAndModel) {
    struct Case {
        int interval;
        int channels;
        CuModel model;
        int printHours;
        CuPrinterPeriod expected;
    };
    const Case cases[] = {
        // 32768 x 600 / 240 = 81920 minutes = 1365 hours
        {600, 4, CuModel::Standard, 1000, {1365, 682, 682, 100}},
        {600, 4, CuModel::Standard, 341, {1365, 682, 341, 50}},
        {600, 4, CuModel::Standard, 3, {1365, 682, 3, 0}},  // 0.44 % rounds down
        {600, 4, CuModel::Standard, 4, {1365, 682, 4, 1}},  // 0.59 % rounds up
        {600, 4, CuModel::Standard, 0, {1365, 682, 1, 0}},  // at least one hour
        {600, 4, CuModel::Series100, 1000, {682, 341, 341, 100}},
        {60, 0, CuModel::Standard, 1, {546, 273, 1, 0}},  // no channel counts as one
        {0, 4, CuModel::Standard, 5, {1, 1, 1, 100}},     // an empty memory counts as an hour
    };
    // In each case longestPrint is half of totalHours, and printHours is held between 1 and
    // longestPrint. The percent is printHours as a rounded share of longestPrint, so 341 of 682
    // gives 50.
    for (const Case& c : cases) {
        const CuPrinterPeriod p =
            ComputeCuPrinterPeriod(c.interval, c.channels, c.model, c.printHours);
        SCOPED_TRACE(testing::Message()
                     << c.interval << "s " << c.channels << " ch " << c.printHours);
        EXPECT_EQ(p.totalHours, c.expected.totalHours);
        EXPECT_EQ(p.longestPrint, c.expected.longestPrint);
        EXPECT_EQ(p.printHours, c.expected.printHours);
        EXPECT_EQ(p.percent, c.expected.percent);
    }
    // 1365 hours split as 56 x 24 = 1344 plus 21 left over.
    EXPECT_EQ(CuDaysHoursText(1365), "56 days 21 hrs");
}

TEST(CuSheetRules, ModemStringIsReplacedUnlessItBeginsWithAt) {
    // Only a string starting with uppercase AT is kept, so lowercase at and an empty string are
    // replaced. The second argument picks the GSM default or the plain one.
    EXPECT_EQ(CuModemInitOnLoad("", true), "ATX2V1E0S0=2+IPR=19200");
    EXPECT_EQ(CuModemInitOnLoad("X2V1", false), "ATX2V1E0S0=2&W0Z0");
    EXPECT_EQ(CuModemInitOnLoad("at&f", true), "ATX2V1E0S0=2+IPR=19200");
    EXPECT_EQ(CuModemInitOnLoad("ATZ", true), "ATZ");
}

TEST(CuSheetRules, AdvancedPageGroupsFollowModemCallModeAndOversight) {
    struct Case {
        bool modem;
        int callMode;
        bool oversight;
        AdvancedPageState expected;  // modem, call number, its prompt, time, message service
    };
    // The modem tick gates every group. Message-service modes (ASCII, TAP, UCP) enable the message
    // service and disable the call number whatever the oversight flag. The call-number prompt is
    // off under oversight. Time controls follow the daily modes only, not calling on alarms alone.
    const Case cases[] = {
        {false, kCallDaily, false, {false, false, false, false, false}},
        {false, kCallAscii, false, {false, false, false, false, false}},
        {true, kCallManually, false, {true, false, false, false, false}},
        {true, kCallDaily, false, {true, true, true, true, false}},
        {true, kCallDaily, true, {true, true, false, true, false}},
        {true, kCallOnAlarms, false, {true, true, true, false, false}},
        {true, kCallDailyAndOnAlarms, false, {true, true, true, true, false}},
        {true, kCallAscii, false, {true, false, false, false, true}},
        {true, kCallTap, true, {true, false, false, false, true}},
        {true, kCallUcp, false, {true, false, false, false, true}},
    };
    for (const Case& c : cases) {
        const AdvancedPageState s = ComputeAdvancedPageState(c.modem, c.callMode, c.oversight);
        SCOPED_TRACE(testing::Message() << c.modem << " mode " << c.callMode << " " << c.oversight);
        EXPECT_EQ(s.modemControls, c.expected.modemControls);
        EXPECT_EQ(s.callNumber, c.expected.callNumber);
        EXPECT_EQ(s.callNumberPrompt, c.expected.callNumberPrompt);
        EXPECT_EQ(s.timeControls, c.expected.timeControls);
        EXPECT_EQ(s.messageService, c.expected.messageService);
    }
}

// A collection unit with one transmitter on channel 3 in the station's list.
class CuSheetTest : public ::testing::Test {
protected:
    // This transmitter has channel 3, and it is the one the written-back unit is expected to hold
    // on that channel.
    CuSheetTest() {
        unit.unitType = UnitType::CollectionUnit;
        unit.cuModel = CuModel::Standard;
        unit.serialNumber = 4321;
        unit.interval = 600;
        unit.projectName = "Cold store";
        unit.extraPort = "COM7";
        auto sensor = std::make_unique<Sensor>();
        sensor->serialNumber = 0x0E112201;
        sensor->channelNumber = 3;
        sensor->name = "Freezer 1";
        transmitters.Add(std::move(sensor));
    }
    Logger unit;
    SensorGroup transmitters;
    RecordingUser user{true};
};

TEST_F(CuSheetTest, LoadAndWriteBackMapTheUnitFields) {
    struct Case {
        const char* name;
        ConnectionKind connection;
        int callMode;
        int storedHour;
        int plainModem;
        // expected
        int hourShown;
        const char* computerNumber;
        const char* recipientNumber;
        int ringsWritten;
    };
    // The stored call number loads into computerNumber for daily calling and into recipientNumber
    // for TAP and UCP. The call hour is normalised on load and written back that way. Answer rings
    // of 3 are written only on a modem connection, and 0 otherwise.
    const Case cases[] = {
        {"modem daily", ConnectionKind::Modem, kCallDaily, 105, 0, 5, "0123", "", 3},
        {"radio daily", ConnectionKind::Radio, kCallDaily, 200, 1, 0, "0123", "", 0},
        {"modem by TAP", ConnectionKind::Modem, kCallTap, 7, 1, 7, "", "0123", 3},
        {"network by UCP", ConnectionKind::Network, kCallUcp, 99, 0, 0, "", "0123", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit.connection = c.connection;
        unit.callMode = c.callMode;
        unit.callHour = c.storedHour;
        unit.callNumber = "0123";
        unit.answerRings = 3;
        unit.plainModem = c.plainModem;
        unit.modemInit = "ATZ";
        CuSheet sheet(unit, transmitters);
        sheet.Load();
        EXPECT_EQ(sheet.values.callHour, c.hourShown);
        EXPECT_EQ(sheet.values.computerNumber, c.computerNumber);
        EXPECT_EQ(sheet.values.recipientNumber, c.recipientNumber);
        // The GSM-or-network tick is loaded as the inverse of plainModem.
        EXPECT_EQ(sheet.values.gsmOrNetwork, c.plainModem == 0);
        EXPECT_EQ(sheet.values.intervalMinutes, 10);
        EXPECT_EQ(sheet.values.intervalSeconds, 0);

        sheet.WriteBack();
        EXPECT_EQ(unit.callHour, c.hourShown);
        EXPECT_EQ(unit.callNumber, "0123");
        EXPECT_EQ(unit.answerRings, c.ringsWritten);
        EXPECT_EQ(unit.plainModem, c.plainModem);
        EXPECT_EQ(unit.connection, c.connection);
        // Fields this sheet doesn't edit here, the extra port and a modem string beginning with
        // AT, survive the round trip.
        EXPECT_EQ(unit.extraPort, "COM7");
        EXPECT_EQ(unit.modemInit, "ATZ");
    }
}

TEST_F(CuSheetTest, EditedValuesReachTheUnitAndItsChannels) {
    CuSheet sheet(unit, transmitters);
    sheet.Load();
    // WriteBack keeps only the first 22 characters of the project name.
    sheet.values.projectName = "A project name longer than the unit keeps";
    // In a message-service mode the recipient number, not the computer number, becomes the unit's
    // call number.
    sheet.values.callMode = kCallAscii;
    sheet.values.computerNumber = "111";
    sheet.values.recipientNumber = "222";
    sheet.values.gsmOrNetwork = false;
    // One step up from 10 minutes reaches 12, which is written back as 720 seconds.
    sheet.StepInterval(1, 0);
    sheet.WriteBack();
    EXPECT_EQ(unit.projectName, "A project name longer ");
    EXPECT_EQ(unit.callNumber, "222");
    EXPECT_EQ(unit.plainModem, 1);
    EXPECT_EQ(unit.interval, 12 * 60);
    ASSERT_EQ(unit.ChannelCount(), 1);
    EXPECT_EQ(unit.FindChannel(3)->name, "Freezer 1");
}

TEST_F(CuSheetTest, ServiceNumbersAreFilledOnlyWhenMissing) {
    CuSheet sheet(unit, transmitters);
    sheet.Load();
    sheet.values.serviceNumber = "?";  // the unit's mark of a number never given
    sheet.ChooseCallMode(kCallDaily);
    EXPECT_EQ(sheet.values.serviceNumber, "?");
    // TAP fills the missing number with its example. The later switch to UCP keeps that number
    // because it is no longer missing, though the UCP example differs, as the last check shows.
    sheet.ChooseCallMode(kCallTap);
    EXPECT_EQ(sheet.values.serviceNumber, ExampleServiceNumber(kCallTap));
    sheet.ChooseCallMode(kCallUcp);
    EXPECT_EQ(sheet.values.serviceNumber, ExampleServiceNumber(kCallTap));
    EXPECT_NE(ExampleServiceNumber(kCallAscii), ExampleServiceNumber(kCallUcp));

    sheet.values.computerNumber = "0123";
    // Turning oversight off leaves the computer number alone; turning it on overwrites it with the
    // service's number and ticks the flag.
    sheet.SetOversightService(false);
    EXPECT_EQ(sheet.values.computerNumber, "0123");
    sheet.SetOversightService(true);
    EXPECT_EQ(sheet.values.computerNumber, kOversightServiceNumber);
    EXPECT_TRUE(sheet.values.oversightService);
}

TEST_F(CuSheetTest, ModemDefaultPicksTheStringOfTheGsmTick) {
    CuSheet sheet(unit, transmitters);
    sheet.Load();
    sheet.values.gsmOrNetwork = true;
    // DefaultModemInit reads the current gsmOrNetwork value, not the loaded one, to choose between
    // the two defaults.
    sheet.DefaultModemInit();
    EXPECT_EQ(sheet.values.modemInit, "ATX2V1E0S0=2+IPR=19200");
    sheet.values.gsmOrNetwork = false;
    sheet.DefaultModemInit();
    EXPECT_EQ(sheet.values.modemInit, "ATX2V1E0S0=2&W0Z0");
}

TEST_F(CuSheetTest, FinishAsksThePasswordBeforeAnyCheck) {
    CuSheet sheet(unit, transmitters);
    sheet.Load();
    sheet.values.intervalMinutes = 0;
    sheet.values.projectName = "Changed";
    int asked = 0;
    // The password callback runs first. With the interval invalid, a refusal returns false after
    // one ask and shows no message, yet the edited values have already reached the unit.
    EXPECT_FALSE(sheet.Finish(user, [&] { return ++asked, false; }, {}));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(unit.projectName, "Changed");  // written back even when refused

    // Once the password is accepted, the check runs and reports the zero period to the user as the
    // PeriodZero string.
    EXPECT_FALSE(sheet.Finish(user, [] { return true; }, {}));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0], loadString(str::PeriodZero));

    sheet.values.intervalMinutes = 5;
    // An empty password callback lets Finish go on without asking, and a 5-minute interval passes.
    EXPECT_TRUE(sheet.Finish(user, {}, {}));
}

}  // namespace
}  // namespace vantor
