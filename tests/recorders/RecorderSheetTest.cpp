// The recorder set-up sheet without its window: the values moved between the unit and
// the pages, the Finish checks, and the rules of the General Settings page.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/Logger.h"
#include "recorders/RecorderSheet.h"
#include "recorders/RecorderSheetPeriods.h"
#include "sensors/Sensor.h"

namespace vantor {
namespace {

using T = SensorType;

// One channel as the fixture builds it: its type, the stored high limit, low limit and alarm delay
// handed to Sensor, and a name. Unset fields give limits of 80 and 0, a delay of 10 and the name
// "N".
struct ChannelSpec {
    SensorType type;
    int high = 80;
    int low = 0;
    int delay = 10;
    const char* name = "N";
};

// A recorder as read: its type and model, and its first channels numbered 0, 1, 2.
struct Recorder {
    // Fills the Logger with fixed settings (600-second interval, printer count 30, limits shown,
    // alarm channel 0, serial prefix 50) that single tests overwrite before Load(). It then adds
    // one Sensor per spec, numbered from 0 in the order given.
    explicit Recorder(UnitType type, std::vector<ChannelSpec> channels = {{T::InternalMinus40}},
                      int modelByte = 0) {
        unit.unitType = type;
        unit.modelByte = modelByte;
        unit.serialPrefix = 50;
        unit.interval = 600;
        unit.printHours = 30;
        unit.showLimits = 1;
        unit.lastAlarmChannel = 0;
        unit.projectName = "Cold store";
        unit.operatorName = "Night shift";
        int number = 0;
        for (const ChannelSpec& c : channels) {
            auto s = std::make_unique<Sensor>(&unit, number++, 0, c.type, c.high, c.low, c.delay);
            s->SetName(c.name);
            unit.AddChannel(std::move(s));
        }
    }
    Sensor& channel(std::size_t i) { return unit.at(i); }

    // unit must stay declared before sheet: members are built in declaration order, and sheet is
    // constructed from unit.
    Logger unit;
    RecorderSheet sheet{unit};
};

TEST(RecorderSheetLoadTest, TheIntervalLoadsInItsUnitAndWritesBackInSeconds) {
    struct Case {
        int interval;
        int secondsMode;
        int value;
        std::string unitText;
    };
    // 59 is the largest interval kept in seconds and 60 the smallest shown in minutes, so 600
    // seconds loads as 10 minutes and 60 as 1.
    const Case cases[] = {
        {45, 1, 45, loadString(str::Secs)},
        {600, 0, 10, loadString(str::Mins)},
        {59, 1, 59, loadString(str::Secs)},
        {60, 0, 1, loadString(str::Mins)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        Recorder r(UnitType::XB);
        r.unit.interval = c.interval;
        r.sheet.Load();
        EXPECT_EQ(r.sheet.generalPage.secondsMode, c.secondsMode);
        EXPECT_EQ(r.sheet.generalPage.intervalValue, c.value);
        EXPECT_EQ(r.sheet.IntervalUnitText(), c.unitText);
        // Zeroing the stored interval first shows that WriteBack() rebuilds it from the page: 10
        // minutes gives 600 seconds again.
        r.unit.interval = 0;
        r.sheet.WriteBack();
        EXPECT_EQ(r.unit.interval, c.interval);
    }
}

// An XC keeps its printer count in steps of 16 readings (32 from model 80), less one;
// an XB keeps the count itself, 10 per channel when none was set.
TEST(RecorderSheetLoadTest, ThePrinterCountRoundTrips) {
    struct Case {
        const char* what;
        UnitType type;
        int modelByte;
        int printHours;
        int shown;
        int stored;
    };
    // Shown counts for an XC: (3 + 1) x 32 = 128 on model 80, (3 + 1) x 16 = 64 on model 79, and
    // (0 + 1) x 16 = 16 on model 20. An XB's stored 0 shows as 0 but is written back as 30.
    const Case cases[] = {
        {"XC model 80", UnitType::XC, 80, 3, 128, 3},
        {"XC model 79", UnitType::XC, 79, 3, 64, 3},
        {"XC model 20", UnitType::XC, 20, 0, 16, 0},
        {"XB", UnitType::XB, 0, 40, 40, 40},
        {"XB without a count", UnitType::XB, 0, 0, 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Three channels, so the XB default comes out as 10 x 3 = 30.
        Recorder r(c.type, {{T::InternalMinus40}, {T::ExternalMinus40}, {T::Door}}, c.modelByte);
        r.unit.printHours = c.printHours;
        r.sheet.Load();
        EXPECT_EQ(r.sheet.generalPage.printReadings, c.shown);
        r.sheet.WriteBack();
        EXPECT_EQ(r.unit.printHours, c.stored);
    }
}

// The limits shown are whole degrees on temperature channels (tenths rounded half
// away from zero), and go back as stored units on all three channels with one delay.
TEST(RecorderSheetLimitsTest, LimitsLoadFromTheAlarmChannelAndGoToEveryChannel) {
    struct Case {
        const char* what;
        int showLimits;
        int alarmChannel;
        int storedHigh, storedLow;
        int shownHigh, shownLow;
        int preset;
        int writtenHigh, writtenLow;
    };
    // Channel 1 holds tenths: 85 is 8.5 and shows as 9, -45 shows as -5, and the whole degrees go
    // back multiplied by ten (90, -50). With limits not shown, the preset is no alarms and the
    // values are the scale ends; 91 and -56 are then written as 9100 and -5600.
    const Case cases[] = {
        {"rounded up", 1, 1, 85, -45, 9, -5, RecorderAlarmsPage::kOther, 90, -50},
        {"rounded down", 1, 1, 84, -44, 8, -4, RecorderAlarmsPage::kOther, 80, -40},
        {"zero", 1, 1, 4, 0, 0, 0, RecorderAlarmsPage::kOther, 0, 0},
        // The internal -40/+50 channel's table reaches -56 .. +91 degrees.
        {"no alarms: the internal range", 0, 1, 84, -44, 91, -56, RecorderAlarmsPage::kNoAlarms,
         9100, -5600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder r(UnitType::XB, {{T::InternalMinus40, 11, 1, 5},
                                  {T::ExternalMinus40, c.storedHigh, c.storedLow, 15},
                                  {T::Door, 50, 0, 20}});
        r.unit.showLimits = c.showLimits;
        r.unit.lastAlarmChannel = c.alarmChannel;
        r.sheet.Load();
        const RecorderAlarmsPage& a = r.sheet.alarmsPage;
        EXPECT_EQ(a.preset, c.preset);
        EXPECT_EQ(a.highValue, c.shownHigh);
        EXPECT_EQ(a.lowValue, c.shownLow);
        EXPECT_EQ(a.alarmChannel, c.alarmChannel);
        // The delay comes from the alarm channel (15 on channel 1), not from channel 0's 5 or the
        // door's 20.
        EXPECT_EQ(a.delayMinutes, 15);
        EXPECT_EQ(a.scaleTop, 91);
        EXPECT_EQ(a.scaleBottom, -56);
        // The edited delay reaches all three channels, the door included.
        r.sheet.alarmsPage.delayMinutes = 30;
        r.sheet.WriteBack();
        EXPECT_EQ(r.unit.showLimits, c.showLimits);
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(r.channel(i).highLimit, c.writtenHigh);
            EXPECT_EQ(r.channel(i).lowLimit, c.writtenLow);
            EXPECT_EQ(r.channel(i).alarmDelay, 30);
        }
    }
}

// With an external PT100 on channel 1, a stored alarm channel of 0 or 2 is corrected to 1 during
// Load(), on the unit itself as well as on the page. The page's limits stay in stored units.
TEST(RecorderSheetLimitsTest, AnExternalPt100IsTheAlarmChannel) {
    for (const int stored : {0, 2}) {
        SCOPED_TRACE(stored);
        Recorder r(UnitType::XB,
                   {{T::InternalMinus40, 80, 0}, {T::PT100, 1250, -300, 7}, {T::Door, 50, 0}});
        r.unit.serialPrefix = 101;
        r.unit.lastAlarmChannel = stored;
        r.sheet.Load();
        EXPECT_EQ(r.unit.lastAlarmChannel, 1);
        EXPECT_EQ(r.sheet.alarmsPage.alarmChannel, 1);
        // Hundredths of a degree are not rounded to whole degrees.
        EXPECT_EQ(r.sheet.alarmsPage.highValue, 1250);
        EXPECT_EQ(r.sheet.alarmsPage.lowValue, -300);
        EXPECT_EQ(r.sheet.alarmsPage.delayMinutes, 7);
        EXPECT_EQ(r.sheet.alarmsPage.scaleTop, 3250);
    }
}

// The channel stores 3 minutes, but the XC's page shows 10 and WriteBack() stores 10.
TEST(RecorderSheetLimitsTest, AnXcAlwaysShowsTenMinutesOfDelay) {
    Recorder r(UnitType::XC, {{T::InternalMinus40, 80, 0, 3}}, 40);
    r.sheet.Load();
    EXPECT_EQ(r.sheet.alarmsPage.delayMinutes, 10);
    r.sheet.WriteBack();
    EXPECT_EQ(r.channel(0).alarmDelay, 10);
}

// The write-back tells whether anything reaching the unit changed, so that the user
// is asked whether to keep the set-up.
TEST(RecorderSheetWriteBackTest, TracksTheValuesThatChange) {
    struct Case {
        const char* what;
        std::function<void(RecorderSheet&)> edit;
        bool changed;
    };
    // A limit counts as a change only when flagged as typed (highEdited); setting highValue alone
    // leaves setupChanged false. Every other edit here, from the operator name to the door's
    // sensor type, marks the set-up changed.
    const std::vector<Case> cases = {
        {"nothing", [](RecorderSheet&) {}, false},
        {"limits moved without typing", [](RecorderSheet& s) { s.alarmsPage.highValue = 3; },
         false},
        {"operator", [](RecorderSheet& s) { s.generalPage.operatorText = "Day shift"; }, true},
        {"description", [](RecorderSheet& s) { s.generalPage.description = "Van 2"; }, true},
        {"interval", [](RecorderSheet& s) { s.StepInterval(1); }, true},
        {"seconds instead of minutes", [](RecorderSheet& s) { s.ChooseSeconds(); }, true},
        {"value recorded", [](RecorderSheet& s) { s.generalPage.valueRecorded = 2; }, true},
        {"when full", [](RecorderSheet& s) { s.generalPage.whenFull = 1; }, true},
        {"printout", [](RecorderSheet& s) { s.generalPage.printout = true; }, true},
        {"printer count", [](RecorderSheet& s) { s.StepPrintReadings(1); }, true},
        {"alarm channel", [](RecorderSheet& s) { s.alarmsPage.alarmChannel = 1; }, true},
        {"high limit typed", [](RecorderSheet& s) { s.alarmsPage.highEdited = true; }, true},
        {"external LEDs", [](RecorderSheet& s) { s.alarmsPage.externalLeds = true; }, true},
        {"door type", [](RecorderSheet& s) { s.doorPage.sensorType = 0; }, true},
        {"external name", [](RecorderSheet& s) { s.externalPage.description = "Probe"; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder r(UnitType::XB, {{T::InternalMinus40, 80, 0, 10, "Box"},
                                  {T::ExternalMinus40, 80, 0, 10, "Probe A"},
                                  {T::Door, 80, 0, 10, "Door"}});
        r.unit.xbSetupBits = 0;
        r.sheet.Load();
        c.edit(r.sheet);
        r.sheet.WriteBack();
        EXPECT_EQ(r.sheet.setupChanged, c.changed);
    }
}

// Load() marks the internal and door channels as used from the channels' types.
TEST(RecorderSheetWriteBackTest, TheSensorPagesGiveTheChannelsTypesAndNames) {
    Recorder r(UnitType::XB, {{T::InternalMinus40}, {T::ExternalMinus40}, {T::Door}});
    r.sheet.Load();
    EXPECT_TRUE(r.sheet.generalPage.internalUsed);
    EXPECT_TRUE(r.sheet.generalPage.doorUsed);
    // The external page takes a stored type number and a name. Door type 0 writes that channel
    // back as NotUsed while still giving it the page's name.
    r.sheet.externalPage = {storedNumber(T::External50), "Oven"};
    r.sheet.doorPage = {0, "Spare"};
    r.sheet.WriteBack();
    EXPECT_EQ(r.channel(1).type, T::External50);
    EXPECT_EQ(r.channel(1).name, "Oven");
    EXPECT_EQ(r.channel(2).type, T::NotUsed);
    EXPECT_EQ(r.channel(2).name, "Spare");
}

TEST(RecorderSheetFinishTest, ConfirmsOnlyAUnitWithChannelsAndAnAcceptedPassword) {
    const std::string confirm = loadString(str::ConfirmSendSettings);
    const std::string noChannels = loadString(str::NoChannelsSet);
    struct Case {
        const char* what;
        bool withChannel;
        bool password;
        bool answer;
        bool finished;
        std::vector<std::string> questions;
        std::vector<std::string> messages;
    };
    // A refused password ends Finish before the confirmation is asked, and a unit without channels
    // gets the NoChannelsSet message instead of a question. Finish returns true only when the user
    // confirms.
    const Case cases[] = {
        {"confirmed", true, true, true, true, {confirm}, {}},
        {"not confirmed", true, true, false, false, {confirm}, {}},
        {"password refused", true, false, true, false, {}, {}},
        {"no channels", false, true, true, false, {}, {noChannels}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder r(UnitType::XB, c.withChannel ? std::vector<ChannelSpec>{{T::InternalMinus40}}
                                               : std::vector<ChannelSpec>{});
        RecordingUser user(c.answer);
        EXPECT_EQ(r.sheet.Finish(user, [&] { return c.password; }), c.finished);
        EXPECT_EQ(user.questions, c.questions);
        EXPECT_EQ(user.messages, c.messages);
    }
}

TEST(RecorderSheetGeneralTest, TheIntervalBarStepsAndWraps) {
    struct Case {
        const char* what;
        UnitType type;
        int secondsMode;
        int value;
        int step;
        int expected;
    };
    // XB seconds run 4..60 and XC seconds 2..60, both wrapping at the ends. An odd value is first
    // made even (7 goes to 8 on the XB and to 6 on the XC) and then stepped by 2, giving 10 and 8.
    // Minutes run 1..180 in steps of 1 and wrap the same way.
    const Case cases[] = {
        {"XB seconds up from 60", UnitType::XB, 1, 60, 1, 4},
        {"XB seconds down from 4", UnitType::XB, 1, 4, -1, 60},
        {"XB odd seconds raised first", UnitType::XB, 1, 7, 1, 10},
        {"XB 59 seconds raised to 60 wraps", UnitType::XB, 1, 59, 1, 4},
        {"XC seconds down from 2", UnitType::XC, 1, 2, -1, 60},
        {"XC seconds up from 60", UnitType::XC, 1, 60, 1, 2},
        {"XC odd seconds lowered first", UnitType::XC, 1, 7, 1, 8},
        {"minutes up", UnitType::XB, 0, 10, 1, 11},
        {"minutes up from 180", UnitType::XC, 0, 180, 1, 1},
        {"minutes down from 1", UnitType::XB, 0, 1, -1, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder r(c.type);
        r.sheet.generalPage.secondsMode = c.secondsMode;
        r.sheet.generalPage.intervalValue = c.value;
        r.sheet.StepInterval(c.step);
        EXPECT_EQ(r.sheet.generalPage.intervalValue, c.expected);
    }
}

TEST(RecorderSheetGeneralTest, MoreThanAnHourStartsOnTheHour) {
    Recorder r(UnitType::XB);
    r.sheet.Load();
    r.sheet.generalPage.intervalValue = 60;
    r.sheet.generalPage.startChoice = kStartNow;
    // Going from 60 to 61 minutes forces the start to be on the hour and forbids starting now or
    // later.
    r.sheet.StepInterval(1);
    EXPECT_EQ(r.sheet.generalPage.intervalValue, 61);
    EXPECT_EQ(r.sheet.generalPage.startChoice, kStartOnTheHour);
    EXPECT_FALSE(r.sheet.StartNowOrLaterAllowed());
    // Back at 60 minutes, starting now is allowed again, but the forced on-the-hour choice is not
    // undone.
    r.sheet.StepInterval(-1);
    EXPECT_TRUE(r.sheet.StartNowOrLaterAllowed());
    EXPECT_EQ(r.sheet.generalPage.startChoice, kStartOnTheHour);
    // 61 seconds would not be more than an hour.
    EXPECT_TRUE(StartNowOrLaterAllowed(61, true));
}

TEST(RecorderSheetGeneralTest, SecondsAndMinutesKeepOrFitTheValue) {
    struct Case {
        const char* what;
        UnitType type;
        int minutes;
        int seconds;
    };
    // Switching to seconds keeps the minute count as the seconds value when it fits the unit. An
    // XB raises it to at least 4; an XC makes it even (7 to 6) and at least 2; 60 or more becomes
    // 20.
    const Case cases[] = {
        {"XB raised to 4", UnitType::XB, 2, 4},
        {"XB kept", UnitType::XB, 7, 7},
        {"XC made even", UnitType::XC, 7, 6},
        {"XC at least 2", UnitType::XC, 1, 2},
        {"an hour becomes 20", UnitType::XB, 60, 20},
        {"more than an hour becomes 20", UnitType::XC, 90, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder r(c.type);
        r.sheet.generalPage.secondsMode = 0;
        r.sheet.generalPage.intervalValue = c.minutes;
        r.sheet.ChooseSeconds();
        EXPECT_EQ(r.sheet.generalPage.secondsMode, 1);
        EXPECT_EQ(r.sheet.generalPage.intervalValue, c.seconds);
    }
    // The other way round, 20 seconds loaded and switched to minutes keeps the value 20, which
    // WriteBack() stores as 1200 seconds.
    Recorder r(UnitType::XB);
    r.unit.interval = 20;
    r.sheet.Load();
    r.sheet.ChooseMinutes();
    EXPECT_EQ(r.sheet.generalPage.intervalValue, 20);
    r.sheet.WriteBack();
    EXPECT_EQ(r.unit.interval, 1200);
}

TEST(RecorderSheetGeneralTest, StartNowOrOnTheNextHour) {
    constexpr Time kNow = 1'700'000'000;  // 22:13:20 (TZ=UTC)
    struct Case {
        int choice;
        Time start;
    };
    // Starting on the hour drops the 13 minutes and adds an hour but keeps the seconds: 22:13:20
    // gives 23:00:20.
    for (const Case& c : {Case{kStartNow, kNow}, Case{kStartOnTheHour, kNow - 13 * 60 + 3600}}) {
        SCOPED_TRACE(c.choice);
        Recorder r(UnitType::XC);
        r.sheet.ChooseStart(c.choice, kNow);
        EXPECT_EQ(r.sheet.generalPage.startChoice, c.choice);
        EXPECT_EQ(r.sheet.generalPage.recordingStart, c.start);
    }
}

TEST(RecorderSheetPeriodsTest, TheTotalPeriodOfTheMemory) {
    struct Case {
        const char* what;
        UnitType type;
        int modelByte;
        int serialPrefix;
        int channelsInUse;  // of the three
        int secondsMode;
        int interval;
        int minutes;
        std::string text;
    };
    // An XB's 6656 readings shared by two channels at 600 seconds each last 3328 x 10 = 33280
    // minutes, shown as "23 days". Serial prefix 100 counts three channels though only one is in
    // use, and no channel in use counts as one.
    const Case cases[] = {
        {"XB two channels, 10 minutes", UnitType::XB, 0, 50, 2, 0, 10, 33280, "23 days"},
        {"XB version 100 counts three", UnitType::XB, 0, 100, 1, 0, 10, 22186, "15 days"},
        {"XC model 80, 1 minute", UnitType::XC, 80, 0, 3, 0, 1, 8192, "5 days 16 hrs"},
        {"XC model 20, 2 seconds", UnitType::XC, 20, 0, 1, 1, 2, 137, "2 hrs 17 min"},
        {"XB no channel counts one", UnitType::XB, 0, 50, 0, 1, 4, 444, "7 hrs 24 min"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder r(c.type, {}, c.modelByte);
        r.unit.serialPrefix = c.serialPrefix;
        GeneralSettingsPage& g = r.sheet.generalPage;
        g.internalUsed = c.channelsInUse > 0;
        g.externalUsed = c.channelsInUse > 1;
        g.doorUsed = c.channelsInUse > 2;
        g.secondsMode = c.secondsMode;
        g.intervalValue = c.interval;
        EXPECT_EQ(
            TotalPeriodMinutes(r.sheet.Capacity(), r.sheet.SecondsPerReading(), r.sheet.Channels()),
            c.minutes);
        EXPECT_EQ(r.sheet.TotalPeriodText(), c.text);
    }
    // Under an hour the text is minutes alone, and just under three days still shows hours and
    // minutes. Longer periods show days and hours.
    EXPECT_EQ(TotalPeriodText(45), "45 mins");
    EXPECT_EQ(TotalPeriodText(3 * 1440 - 1), "71 hrs 59 min");
    EXPECT_EQ(TotalPeriodText(8 * 1440 - 1), "7 days 23 hrs");
    EXPECT_EQ(TotalPeriodMinutes(10, 1, 3), 60);  // nothing would be shown as 0
    EXPECT_EQ(RecorderCapacity(UnitType::CollectionUnit, 0), 7168);
}

TEST(RecorderSheetPeriodsTest, ThePrinterCountAndWhatItCovers) {
    Recorder r(UnitType::XB);
    GeneralSettingsPage& g = r.sheet.generalPage;
    g.internalUsed = g.externalUsed = true;
    g.secondsMode = 0;
    g.intervalValue = 10;
    // 20 readings a step (10 per channel), up to a quarter of 6656.
    g.printReadings = 0;
    r.sheet.StepPrintReadings(1);
    EXPECT_EQ(g.printReadings, 21);
    g.printReadings = 30;
    r.sheet.StepPrintReadings(-1);
    EXPECT_EQ(g.printReadings, 20);
    // 30 stepped down lands on 20, the single step for two channels, and 20 is the floor, so a
    // further step down leaves 20.
    r.sheet.StepPrintReadings(-1);
    EXPECT_EQ(g.printReadings, 20);
    // 1660 stepped up is capped at 1664, a quarter of the 6656 readings, which reads as 100
    // percent.
    g.printReadings = 1660;
    r.sheet.StepPrintReadings(1);
    EXPECT_EQ(g.printReadings, 1664);
    EXPECT_EQ(r.sheet.PrintProgressPercent(), 100);
    g.printReadings = 5000;
    // Recomputing pulls an out-of-range 5000 back to the same cap.
    r.sheet.RecomputePrinterPeriod();
    EXPECT_EQ(g.printReadings, 1664);

    struct Case {
        int printReadings;
        std::string covered;
        int percent;
    };
    // Coverage is readings x interval / channels: 416 x 600 / 2 = 124800 seconds, which is 34
    // hours 40 minutes, shown as "1 days 10 hrs". The percent is the count over 1664: 120 / 1664
    // is 7.2, shown as 7, and 3 readings (900 seconds) give 0.
    const Case cases[] = {
        {120, "10 hrs 0 min", 7},    // 120 x 600 / 2 seconds
        {416, "1 days 10 hrs", 25},  // 124800 seconds
        {3, "15 mins 0 secs", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printReadings);
        g.printReadings = c.printReadings;
        EXPECT_EQ(r.sheet.PrintedPeriodText(), c.covered);
        EXPECT_EQ(r.sheet.PrintProgressPercent(), c.percent);
    }

    // An XC steps by a 256th of its memory, and prints for its one channel.
    Recorder xc(UnitType::XC, {{T::InternalMinus40}}, 80);
    xc.sheet.Load();
    xc.sheet.generalPage.secondsMode = 1;
    xc.sheet.generalPage.intervalValue = 2;
    // The XC's step is 8192 / 256 = 32 readings, so 128 goes to 160. 160 readings of one channel
    // at 2 seconds cover 320 seconds, "5 mins 20 secs".
    xc.sheet.generalPage.printReadings = 128;
    xc.sheet.StepPrintReadings(1);
    EXPECT_EQ(xc.sheet.generalPage.printReadings, 160);
    EXPECT_EQ(xc.sheet.PrintedPeriodText(), "5 mins 20 secs");
    EXPECT_EQ(PrintProgressPercent(2100, 8192), std::nullopt);
}

// The Alarms page coming to the front after the sensor pages were changed.
TEST(RecorderSheetAlarmsTest, TheAlarmChannelMovesOnPastChannelsNotInUse) {
    struct Case {
        int internal, external, door;  // the sensor pages' types
        int alarmChannel;
        int expected;
    };
    // Type 0 marks a sensor page unused. ActivateAlarms moves an alarm channel that sits on an
    // unused page forward to the next channel in use, wrapping from the door to internal. With
    // nothing in use it stays put, and -1 becomes 0.
    const Case cases[] = {
        {1, 3, 14, 0, 0},  {1, 3, 14, 2, 2},  // in use: stays
        {0, 3, 14, 0, 1},                     // internal unused: external
        {0, 0, 14, 0, 2},                     // on to the door
        {1, 3, 0, 2, 0},                      // door unused: round to internal
        {1, 0, 0, 1, 0},                      // external unused: door, internal
        {0, 0, 0, 1, 1},                      // nothing in use: back where it began
        {1, 3, 14, -1, 0},                    // none chosen yet
    };
    for (const Case& c : cases) {
        Recorder r(UnitType::XB, {{T::InternalMinus40}, {T::ExternalMinus40}, {T::Door}});
        r.sheet.Load();
        r.sheet.internalPage.sensorType = c.internal;
        r.sheet.externalPage.sensorType = c.external;
        r.sheet.doorPage.sensorType = c.door;
        r.sheet.alarmsPage.alarmChannel = c.alarmChannel;
        r.sheet.ActivateAlarms();
        EXPECT_EQ(r.sheet.alarmsPage.alarmChannel, c.expected)
            << c.internal << "/" << c.external << "/" << c.door << " from " << c.alarmChannel;
        const int types[] = {c.internal, c.external, c.door};
        // The page's sensorType is taken from the sensor page of the channel finally chosen.
        EXPECT_EQ(r.sheet.alarmsPage.sensorType, types[c.expected]);
    }
}

TEST(RecorderSheetAlarmsTest, AnExternalPt100IsTheOnlyAlarmChannelAndWorksInTenths) {
    Recorder r(UnitType::XB,
               {{T::InternalMinus40, 80, 0}, {T::ExternalMinus40, 80, 0}, {T::Door, 50, 0}});
    r.sheet.Load();
    // External type 15 makes the external channel the only alarm channel, so the door choice of 2
    // moves to 1, and the limits switch to decimal with a scale of -2000..3250.
    r.sheet.externalPage.sensorType = 15;
    r.sheet.alarmsPage.alarmChannel = 2;
    EXPECT_EQ(r.sheet.AlarmChannelsInUse(), (std::array<bool, 3>{false, true, false}));
    r.sheet.ActivateAlarms();
    EXPECT_EQ(r.sheet.alarmsPage.alarmChannel, 1);
    EXPECT_TRUE(r.sheet.alarmsPage.decimalMode);
    EXPECT_EQ(r.sheet.alarmsPage.sensorType, 15);
    EXPECT_EQ(r.sheet.alarmsPage.scaleTop, 3250);
    EXPECT_EQ(r.sheet.alarmsPage.scaleBottom, -2000);

    // Back at type 3, all three channels can carry the alarm again, and the scale comes from the
    // external -40 sensor's table.
    r.sheet.externalPage.sensorType = 3;
    EXPECT_EQ(r.sheet.AlarmChannelsInUse(), (std::array<bool, 3>{true, true, true}));
    r.sheet.ActivateAlarms();
    EXPECT_FALSE(r.sheet.alarmsPage.decimalMode);
    EXPECT_EQ(r.sheet.alarmsPage.scaleTop, sensorTypeInfo(T::ExternalMinus40).upper);
}

TEST(RecorderSheetAlarmsTest, AnXcHasNoChannelToChoose) {
    // An XC offers no channel to pick, so ActivateAlarms settles on channel 0 with sensor type 1.
    Recorder r(UnitType::XC, {{T::InternalMinus40}});
    r.sheet.Load();
    EXPECT_EQ(r.sheet.AlarmChannelsInUse(), (std::array<bool, 3>{false, false, false}));
    r.sheet.ActivateAlarms();
    EXPECT_EQ(r.sheet.alarmsPage.alarmChannel, 0);
    EXPECT_EQ(r.sheet.alarmsPage.sensorType, 1);
}

TEST(RecorderSheetAlarmsTest, ADoorChannelsLimitsComeWithinItsRangeAndThePresetIsRecognised) {
    Recorder r(UnitType::XB, {{T::InternalMinus40}, {T::ExternalMinus40}, {T::Door}});
    r.sheet.Load();
    r.sheet.alarmsPage.highValue = 80;
    r.sheet.alarmsPage.lowValue = -5;
    // Limits of 80 and -5 are brought into the door channel's range when the page is activated,
    // becoming 60 and 0.
    r.sheet.ChooseAlarmChannel(2);
    r.sheet.ActivateAlarms();
    EXPECT_EQ(r.sheet.alarmsPage.highValue, 60);
    EXPECT_EQ(r.sheet.alarmsPage.lowValue, 0);
    EXPECT_EQ(r.sheet.alarmsPage.preset, RecorderAlarmsPage::kNoAlarms)
        << "0..60 are the door's scale ends";

    // Limits of 8 and 0 on the internal channel match the chilled preset, and the scale follows
    // the internal -40 sensor's table.
    r.sheet.ChooseAlarmChannel(0);
    r.sheet.alarmsPage.highValue = 8;
    r.sheet.alarmsPage.lowValue = 0;
    r.sheet.ActivateAlarms();
    EXPECT_EQ(r.sheet.alarmsPage.preset, RecorderAlarmsPage::kChilled);
    EXPECT_EQ(r.sheet.alarmsPage.scaleTop, sensorTypeInfo(T::InternalMinus40).upper);
    EXPECT_EQ(r.sheet.alarmsPage.scaleBottom, sensorTypeInfo(T::InternalMinus40).lower);
}

}  // namespace
}  // namespace vantor
