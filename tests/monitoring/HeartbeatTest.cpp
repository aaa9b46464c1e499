/*
 * Tests Heartbeat::Tick, which takes the time, settings, units, open documents and watchdog flags
 * and returns a HeartbeatTick. The work runs at most once per clock second. In scheduled mode 2, a
 * tick on the exact due second marks every unit's timerEvent, and each tick at or past that second
 * moves nextAutoReadTime forward on the interval grid. The tests also cover the status line, the
 * once-a-minute alarm pass, and the hint given to each document. Each table case starts from a
 * fresh Heartbeat because earlier ticks change the outcome of later ones.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/User.h"
#include "model/Hint.h"
#include "model/Logdata.h"
#include "model/LoggerGroup.h"
#include "model/RecordingBuilder.h"
#include "monitoring/Heartbeat.h"
#include "shell/Settings.h"
#include "shell/TimeZone.h"

namespace vantor {
namespace {

constexpr Time kTen = 1'765'533'600;  // 2025-12-12 10:00:00 UTC

// Seconds from 10:00:00; negative minutes reach back before it, so at(-1, 59) is 09:59:59.
Time at(int minute, int second) {
    return kTen + minute * 60 + second;
}

class HeartbeatTest : public ::testing::Test {
protected:
    HeartbeatTest() : units("") {
        units.Update(101, "North", "", "", ConnectionKind::Cable, false);
        units.Update(102, "South", "", "", ConnectionKind::Modem, false);
    }

    // True only when both units were marked.
    bool unitsMarked() const { return units.at(0).timerEvent != 0 && units.at(1).timerEvent != 0; }
    HeartbeatTick tick(Time now, const std::vector<Logdata*>& docs = {},
                       Heartbeat::Watchdog watchdog = {}) {
        return heartbeat.Tick(now, settings, units, docs, watchdog);
    }

    TimeZone utc{"UTC"};
    FixedClock clock{kTen};
    SilentUser user;
    Settings settings;
    LoggerGroup units;
    Heartbeat heartbeat;
};

// If no tick lands on the due second, as in the busy case (09:59:58 then 10:00:03), nothing is
// marked but the due time still advances. With a due time a day past and a 2-hour interval, the
// grid kTen-86400 + k*7200 first passes 10:00:01 at k=13, which is 12:00. With interval 0 the step
// is 300 s.
TEST_F(HeartbeatTest, ScheduleMarksUnitsOnTheDueSecondAndSkipsUnseenOnes) {
    struct Case {
        const char* what;
        int hours;
        Time due;
        std::vector<Time> ticks;
        bool marked;
        Time next;
        std::string status;
    } cases[] = {
        {"due second seen",
         1,
         kTen,
         {at(-1, 59), at(0, 0)},
         true,
         at(60, 0),
         "Next due: 12Dec25 11:00 (3600 sec)"},
        {"busy from 09:59:58 to 10:00:03",
         1,
         kTen,
         {at(-1, 58), at(0, 3)},
         false,
         at(60, 0),
         "Next due: 12Dec25 11:00 (3597 sec)"},
        {"interval 0 repeats every 300 s",
         0,
         kTen,
         {at(0, 0)},
         true,
         at(5, 0),
         "Next due: 12Dec25 10:05 (300 sec)"},
        {"next due long past",
         2,
         kTen - 86400,
         {at(0, 1)},
         false,
         at(120, 0),
         "Next due: 12Dec25 12:00 (7199 sec)"},
        {"before the due second",
         1,
         kTen,
         {at(-1, 30)},
         false,
         at(0, 0),
         "Next due: 12Dec25 10:00 (30 sec)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heartbeat = Heartbeat();
        settings.autoReadEnabled = 2;
        settings.autoReadHours = c.hours;
        settings.nextAutoReadTime = c.due;
        units.at(0).timerEvent = units.at(1).timerEvent = 0;
        HeartbeatTick last;
        bool marked = false;
        for (const Time t : c.ticks) {
            last = tick(t);
            marked = marked || last.readingsDue;
        }
        EXPECT_EQ(marked, c.marked);
        EXPECT_EQ(unitsMarked(), c.marked);
        EXPECT_EQ(settings.nextAutoReadTime, c.next);
        EXPECT_EQ(last.status, c.status);
        // The returned countdown is the new due time minus the last tick's time.
        EXPECT_EQ(last.secondsToNextReading, c.next - c.ticks.back());
    }
}

TEST_F(HeartbeatTest, StatusShowsTheTimeOutsideScheduledReading) {
    // Outside mode 2 the status shows the current time, nothing is marked and the due time is left
    // alone.
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        heartbeat = Heartbeat();
        settings.autoReadEnabled = mode;
        settings.nextAutoReadTime = kTen;
        const HeartbeatTick t = tick(at(0, 0));
        EXPECT_TRUE(t.ran);
        EXPECT_EQ(t.status, "Time Now:12 Dec  10:00:00   ");
        EXPECT_FALSE(t.readingsDue);
        EXPECT_EQ(settings.nextAutoReadTime, kTen);
        EXPECT_FALSE(unitsMarked());
    }
    // With this date format the month comes before the day. The watchdog flags {true,false} append
    // "w", and {true,true} append "w wd".
    settings.shortDateFormat = "yyyy-MM-dd";
    EXPECT_EQ(tick(at(0, 1), {}, {true, false}).status, "Time Now:Dec 12  10:00:01    w");
    EXPECT_EQ(tick(at(0, 2), {}, {true, true}).status, "Time Now:Dec 12  10:00:02    w wd");
}

TEST_F(HeartbeatTest, WorkRunsOncePerClockSecond) {
    EXPECT_TRUE(tick(at(0, 0)).ran);
    // A second tick within the same clock second reports that nothing ran.
    EXPECT_FALSE(tick(at(0, 0)).ran);  // the other three ticks of the second
    EXPECT_TRUE(tick(at(0, 1)).ran);
    EXPECT_TRUE(tick(at(1, 2)).ran);
}

TEST_F(HeartbeatTest, AlarmPassRunsOnceAMinuteAfterALateTick) {
    struct Case {
        const char* what;
        std::vector<Time> ticks;
        std::vector<Time> passes;
    } cases[] = {
        {"every second for two minutes", {}, {at(0, 0), at(1, 0)}},
        {"only the first ten seconds of each minute", {}, {}},
        {"after second 51", {at(-1, 51), at(0, 5)}, {at(0, 5)}},
        {"after second 50", {at(-1, 50), at(0, 5)}, {}},
        {"first tick of the minute at second 12", {at(-1, 55), at(0, 12), at(0, 13)}, {}},
    };
    // Case 0 ticks every second from 09:59:50 to 10:01:20; case 1 ticks only seconds 0–9 of three
    // minutes, so no minute is entered after a late tick.
    for (Time t = at(-1, 50); t <= at(1, 20); ++t) cases[0].ticks.push_back(t);
    for (int m = 0; m < 3; ++m)
        for (int s = 0; s < 10; ++s) cases[1].ticks.push_back(at(m, s));

    // One document is reused for every case; the check is that its alarm pass equals the tick's
    // minuteBoundary.
    Logdata doc(clock, user);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heartbeat = Heartbeat();
        std::vector<Time> passes;
        for (const Time t : c.ticks) {
            const HeartbeatTick result = tick(t, {&doc});
            ASSERT_EQ(result.documents.size(), 1u);
            EXPECT_EQ(result.documents[0].alarmPass, result.minuteBoundary);
            if (result.minuteBoundary) passes.push_back(t);
        }
        // A pass happens at the first tick of a new minute only after a tick past second 50. A
        // tick at second 51 followed by one at 10:00:05 passes; second 50 does not; and a first
        // tick at second 12 of the new minute does not pass either.
        EXPECT_EQ(passes, c.passes);
    }
}

TEST_F(HeartbeatTest, LiveDocumentsGetTheAlarmScrollEveryFourthSecond) {
    Logdata recorded(clock, user);
    Logdata live(clock, user);
    test::AddChannels(recorded.unit, {1, 1});
    test::AddChannels(live.unit, {1});
    live.unit.live = 1;

    std::vector<std::optional<HintKind>> hints;
    for (int s = 0; s < 6; ++s) {
        const HeartbeatTick t = tick(at(0, s), {&recorded, &live});
        ASSERT_EQ(t.documents.size(), 2u);
        EXPECT_EQ(t.documents[0].doc, &recorded);  // oldest first, as given
        EXPECT_EQ(t.documents[0].hint, std::nullopt);
        hints.push_back(t.documents[1].hint);
    }
    // The live document gets AlarmScroll at seconds 0 and 4 and RedrawValues otherwise; the
    // recorded document gets no hint.
    EXPECT_EQ(hints, (std::vector<std::optional<HintKind>>{
                         HintKind::AlarmScroll, HintKind::RedrawValues, HintKind::RedrawValues,
                         HintKind::RedrawValues, HintKind::AlarmScroll, HintKind::RedrawValues}));
    // One second counted per tick that ran on every channel.
    EXPECT_EQ(recorded.unit.at(1).secondsSinceReading, 6u);
    EXPECT_EQ(live.unit.at(0).secondsSinceReading, 6u);
    // A repeat of second 5 does not run, so no extra second is added to the count.
    tick(at(0, 5), {&recorded, &live});  // same second: not counted
    EXPECT_EQ(live.unit.at(0).secondsSinceReading, 6u);
}

}  // namespace
}  // namespace vantor
