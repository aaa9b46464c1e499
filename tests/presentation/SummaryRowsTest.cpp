/*
 * Tests the summary presentation of a recording: the identity block, the event and channel lists,
 * the column widths, the sorting of rows and the time a clicked cell jumps to. The fixture builds
 * three temperature channels of ten records, moves the third into zone 2 and shows zone 1, so
 * zone-filtered lists start with two channels. Rows are built by EventRows or ChannelRows, then
 * reordered by SortSummaryRows using the column and direction that SummarySort keeps across
 * clicks. The fixture clock stands one hour after the first record and serves as "now" for the
 * event rows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/User.h"
#include "model/Alarm.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "presentation/SummaryRows.h"
#include "sensors/Sensor.h"
#include "shell/TimeZone.h"

namespace vantor {
namespace {

constexpr Time kStart = 1772409420;  // 2026-03-01 23:57:00 UTC
constexpr int kTemperature = 1;      // tenths of a degree, code = value + 1000

class SummaryRowsTest : public ::testing::Test {
protected:
    // Three temperature channels; channel 2 (the third) in zone 2, the others in zone 1.
    // Ten records a minute apart.
    void SetUp() override {
        // The code for channel c and record r is 1000 + 100 c + r, so with value = code - 1000
        // channel 0 reads 1..10 tenths and channel 1 reads 101..110; e.g. channel 1, record 10
        // gives code 1110, value 110.
        test::FillByCode(
            doc, {kTemperature, kTemperature, kTemperature}, 10,
            [](int c, int r) { return static_cast<ReadingCode>(1000 + 100 * c + r); }, kStart, 60);
        // Channel index 2 goes to zone 2 while zone 1 is shown, so channel lists and event lists
        // for the current zone skip it.
        doc.unit.at(2).zone = 2;
        doc.display.currentZone = 1;
    }

    // The end time defaults to 0 for an alarm still open. The returned reference lets a test set
    // fields such as critical or acknowledgedTime after the alarm is stored.
    Alarm& AddAlarm(int kind, int channel, int value, Time raised, Time ended = 0) {
        auto alarm = std::make_unique<Alarm>();
        alarm->kind = kind;
        alarm->channel = channel;
        alarm->value = value;
        alarm->raisedTime = raised;
        alarm->endTime = ended;
        return doc.alarms.AddAlarm(std::move(alarm));
    }

    // at() throws on a row with too few cells instead of reading past its end.
    static std::vector<std::string> Column(const std::vector<SummaryRow>& rows, int column) {
        std::vector<std::string> texts;
        for (const SummaryRow& row : rows) texts.push_back(row.cells.at(column));
        return texts;
    }

    TimeZone zone{"UTC"};
    // An hour after the first record, so an open event in a live recording runs until 00:57.
    FixedClock clock{kStart + 3600};
    RecordingUser user;
    Logdata doc{clock, user};
};

// --- identity -----------------------------------------------------------------------

struct IdentityCase {
    UnitType type;
    int prefix;
    int serial;
    int interval;
    const char* serial1;
    const char* serial2;
    const char* serial3;
    bool serial1Shown;
    bool projectShown;
    const char* period;
};

TEST_F(SummaryRowsTest, SerialPartsAndPeriodFollowTheUnitKind) {
    // CollectionUnit and LivePC split the serial into two-digit decimal halves (1234 gives "12"
    // and "34", 5 gives "00" and "05"); XB and XC show the high and low bytes in decimal (0x1234
    // gives 18 and 52, 0x0A07 gives 10 and 07) and the prefix as serial1. The period is the
    // interval in minutes and seconds: 90 s gives "1 m 30 s", 3600 s gives "60 m 00 s".
    const IdentityCase cases[] = {
        {UnitType::CollectionUnit, 7, 1234, 90, "", "12", "34", false, true, "1 m 30 s"},
        {UnitType::LivePC, 0, 5, 60, "", "00", "05", false, true, "1 m 00 s"},
        {UnitType::XB, 5, 0x1234, 3600, "05", "18", "52", true, false, "60 m 00 s"},
        {UnitType::XC, 12, 0x0A07, 59, "12", "10", "07", true, false, "0 m 59 s"},
    };
    // Every case sets all four unit fields, so no case depends on the one before it.
    for (const IdentityCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        doc.unit.unitType = c.type;
        doc.unit.serialPrefix = c.prefix;
        doc.unit.serialNumber = c.serial;
        doc.unit.interval = c.interval;
        const SummaryIdentity id = SummaryIdentityOf(doc, "dd/MM/yy");
        EXPECT_EQ(id.serial1, c.serial1);
        EXPECT_EQ(id.serial2, c.serial2);
        EXPECT_EQ(id.serial3, c.serial3);
        EXPECT_EQ(id.serial1Shown, c.serial1Shown);
        EXPECT_EQ(id.projectShown, c.projectShown);
        EXPECT_EQ(id.period, c.period);
    }
}

TEST_F(SummaryRowsTest, IdentityTextsComeFromTheUnitAndTheTimeBase) {
    doc.unit.projectName = "Cold store";
    doc.unit.operatorName = "Night shift";
    doc.unit.callNumber = "0123 456";
    doc.unit.unitPhone = "0789";

    SummaryIdentity id = SummaryIdentityOf(doc, "dd/MM/yy");
    EXPECT_EQ(id.recordCount, "10");
    EXPECT_EQ(id.projectName, "Cold store");
    EXPECT_EQ(id.operatorName, "Night shift");
    EXPECT_EQ(id.dialOut, "0123 456");
    EXPECT_EQ(id.dialIn, "0789");
    // The start date uses a month name, not the dd/MM/yy short format passed in.
    EXPECT_EQ(id.startDate, "01 Mar 2026");
    EXPECT_EQ(id.startTime, "23:57");
    EXPECT_EQ(id.endDate, "02 Mar 2026");  // record 10 at 00:06
    EXPECT_EQ(id.endTime, "00:06");

    // An ISO short date puts the year first; seconds show below a minute's interval.
    doc.RebuildTimeBase(kStart, 30, 30);
    id = SummaryIdentityOf(doc, "yyyy-MM-dd");
    EXPECT_EQ(id.startDate, "2026 Mar 01");
    EXPECT_EQ(id.startTime, "23:57:00");
    EXPECT_EQ(id.endTime, "00:01:30");
}

// --- events -------------------------------------------------------------------------

TEST_F(SummaryRowsTest, EventsOfTheZoneAndThoseOfNoChannel) {
    AddAlarm(kAlarmKindAlarm, 0, 250, kStart + 60, kStart + 300);
    AddAlarm(kAlarmKindAlarm, 2, 260, kStart + 120, kStart + 300);
    // An event with no channel (-1) appears in every zone, shown with "---".
    AddAlarm(kAlarmKindAllSignalsLost, -1, ValueNoSignal, kStart + 180, kStart + 240);
    AddAlarm(kAlarmKindAlarm, 9, 270, kStart + 200, kStart + 300);  // no such channel

    struct ZoneCase {
        int zone;
        std::vector<std::string> channels;
        std::vector<std::string> descriptions;
    };
    // Channels show as their index plus one, padded to three characters. Zone 3 has no channels,
    // so only the channel-less event is left.
    const ZoneCase cases[] = {
        {1, {"  1", "---"}, {doc.unit.at(0).name, "All signals lost"}},
        {2, {"  3", "---"}, {doc.unit.at(2).name, "All signals lost"}},
        {3, {"---"}, {"All signals lost"}},
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.zone);
        doc.display.currentZone = c.zone;
        const std::vector<SummaryRow> rows = EventRows(doc, clock.now());
        EXPECT_EQ(Column(rows, event_column::Chan), c.channels);
        EXPECT_EQ(Column(rows, event_column::Description), c.descriptions);
        // The channel-less event was raised after the zone's own alarm, and it is the last row in
        // each case here.
        EXPECT_EQ(rows.back().cells[event_column::Type], "All signals lost");
    }
}

TEST_F(SummaryRowsTest, EventCellsAndTheCriticalColour) {
    // Lasting 90 minutes from 23:58, the alarm ends at 01:28 the next day, so Until carries the
    // day and month as well as the time.
    Alarm& critical = AddAlarm(kAlarmKindAlarm, 1, 253, kStart + 60, kStart + 60 + 90 * 60);
    critical.critical = 1;
    AddAlarm(kAlarmKindAlarm, 0, -12, kStart + 120, kStart + 180);

    const std::vector<SummaryRow> rows = EventRows(doc, clock.now());
    ASSERT_EQ(rows.size(), 2u);
    // Every event row carries one cell per event column, hidden ones included.
    for (const SummaryRow& row : rows) ASSERT_EQ(row.cells.size(), 12u);
    EXPECT_EQ(rows[0].cells[event_column::Type], "Alarm : ");
    EXPECT_EQ(rows[0].cells[event_column::Value], doc.unit.at(1).ValueText(253));
    EXPECT_EQ(rows[0].cells[event_column::Starting], "23:58, 01 Mar");
    EXPECT_EQ(rows[0].cells[event_column::Until], "01:28, 02 Mar");
    // A critical alarm gets colour 255, held both as a hex cell and as the numeric row colour. A
    // non-critical one gets 0.
    EXPECT_EQ(rows[0].cells[kSummaryColourColumn], "0x000000ff");
    EXPECT_EQ(rows[0].colour, 255u);
    EXPECT_EQ(rows[1].cells[kSummaryColourColumn], "0x00000000");
    EXPECT_EQ(rows[1].colour, 0u);
    EXPECT_EQ(rows[1].cells[event_column::Value], doc.unit.at(0).ValueText(-12));
    // Nothing in the columns between the kind and the channel but the colour.
    for (int c : {1, 3, 4}) EXPECT_EQ(rows[0].cells[c], "");
}

TEST_F(SummaryRowsTest, OpenEventsRunToNowWhenLiveAndToTheEndOtherwise) {
    // No end time is given, so the event is still open. It was acknowledged one minute after it
    // was raised.
    Alarm& open = AddAlarm(kAlarmKindAlarm, 0, 250, kStart + 60);
    open.acknowledgedTime = kStart + 120;
    const Time now = kStart + 3600;

    struct LiveCase {
        int live;
        int acknowledgedWidth;
        const char* until;
    };
    // A closed recording stops an open event at its last record (00:06) and a live one stops it at
    // now (00:57). The "->" marks an event still open. The Acknowledged column only has width when
    // live, yet its cell text is filled in either case.
    const LiveCase cases[] = {
        {0, 0, "00:06, 02 Mar->"},   // the recording's last record
        {1, 80, "00:57, 02 Mar->"},  // now
    };
    for (const LiveCase& c : cases) {
        SCOPED_TRACE(c.live);
        doc.unit.live = c.live;
        EXPECT_EQ(EventColumns(doc).at(event_column::Acknowledged).width, c.acknowledgedWidth);
        const std::vector<SummaryRow> rows = EventRows(doc, now);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].cells[event_column::Until], c.until);
        EXPECT_EQ(rows[0].cells[event_column::Acknowledged], "23:59, 01 Mar");
    }
}

TEST_F(SummaryRowsTest, HiddenColumnsHaveNoWidth) {
    const std::vector<SummaryColumn> events = EventColumns(doc);
    ASSERT_EQ(events.size(), 12u);
    // Columns with zero width take no space, but rows still hold cells for them, so column indexes
    // stay fixed.
    for (int c : {1, 2, 3, 4}) EXPECT_EQ(events[c].width, 0) << c;
    EXPECT_EQ(events[event_column::Description].width, 140);
    const std::vector<SummaryColumn> channels = ChannelColumns(doc);
    EXPECT_EQ(channels.at(kSummaryColourColumn).width, 0);
    EXPECT_EQ(channels.at(channel_column::SerialNo).width, 100);
}

// --- channels -----------------------------------------------------------------------

TEST_F(SummaryRowsTest, ChannelRowsOfTheZoneWithTheirStatistics) {
    // The channel colour goes both into a hex text cell and into row.colour, and the delay is
    // printed as a plain number.
    doc.unit.at(0).colour = 0x00123456;
    doc.unit.at(0).highLimit = 300;
    doc.unit.at(0).alarmDelay = 7;
    const std::vector<SummaryRow> rows = ChannelRows(doc);
    ASSERT_EQ(rows.size(), 2u);  // channel 3 is in zone 2
    const Sensor& first = doc.unit.at(0);
    const SummaryRow& row = rows[0];
    EXPECT_EQ(row.cells[channel_column::Chan], "  1");
    EXPECT_EQ(row.cells[channel_column::Description], first.name);
    EXPECT_EQ(row.cells[kSummaryColourColumn], "0x00123456");
    EXPECT_EQ(row.colour, 0x00123456u);
    EXPECT_EQ(row.cells[channel_column::Zone], "  1");
    EXPECT_EQ(row.cells[channel_column::HighAlarm], first.HighLimitText());
    EXPECT_EQ(row.cells[channel_column::Delay], "7");
    // Channel 1 read 1..10 tenths: its maximum is at the last record, its minimum at
    // the first.
    EXPECT_EQ(row.cells[channel_column::Max], first.ValueText(10));
    EXPECT_EQ(row.cells[channel_column::Min], first.ValueText(1));
    // The maximum falls on the tenth record, nine intervals of 60 s after the start, and the
    // minimum on the first.
    EXPECT_EQ(row.maxTime, kStart + 9 * 60);
    EXPECT_EQ(row.minTime, kStart);
    EXPECT_EQ(rows[1].cells[channel_column::Max], doc.unit.at(1).ValueText(110));
}

struct ChannelKindCase {
    UnitType type;
    int live;
    int prefix;
    std::size_t columns;
    bool serialShown;
    bool calibrationShown;
};

TEST_F(SummaryRowsTest, SerialAndCalibrationColumnsByUnitKind) {
    doc.unit.at(0).calOffsetA = 3;
    // The serial column is filled only for CollectionUnit and LivePC. XB adds a twelfth
    // Calibrations column, filled from the offsets ("3,0,0") at prefix 99 but left empty at prefix
    // 100.
    const ChannelKindCase cases[] = {
        {UnitType::CollectionUnit, 0, 0, 11, true, false},
        {UnitType::LivePC, 1, 0, 11, true, false},
        {UnitType::XC, 0, 5, 11, false, false},
        {UnitType::XB, 0, 99, 12, false, true},
        {UnitType::XB, 0, 100, 12, false, false},
    };
    for (const ChannelKindCase& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " " << c.prefix);
        doc.unit.unitType = c.type;
        doc.unit.live = c.live;
        doc.unit.serialPrefix = c.prefix;
        EXPECT_EQ(ChannelColumns(doc).size(), c.columns);
        const SummaryRow row = ChannelRows(doc).at(0);
        ASSERT_EQ(row.cells.size(), c.columns);
        EXPECT_EQ(row.cells[channel_column::SerialNo],
                  c.serialShown ? doc.unit.at(0).SerialText() : "");
        // The Calibrations index exists only in the twelve-column layout.
        if (c.columns == 12) {
            EXPECT_EQ(row.cells[channel_column::Calibrations], c.calibrationShown ? "3,0,0" : "");
        }
    }
}

// --- sorting ------------------------------------------------------------------------

TEST_F(SummaryRowsTest, SortingByValueUsesTheValuesAndTwiceReverses) {
    // As text " 2.0" would come before "-5.0"; as values it comes after.
    AddAlarm(kAlarmKindAlarm, 0, 20, kStart + 60, kStart + 120);
    AddAlarm(kAlarmKindAlarm, 1, -50, kStart + 120, kStart + 180);
    AddAlarm(kAlarmKindAlarm, 0, 300, kStart + 180, kStart + 240);
    std::vector<SummaryRow> rows = EventRows(doc, clock.now());
    // Both channels are temperature channels, so channel 0's ValueText formats the channel 1 value
    // the same way.
    const Sensor& s = doc.unit.at(0);

    SummarySort sort;
    // A fresh SummarySort clicked once sorts ascending, and a second click on the same column
    // reverses the order.
    sort.Click(event_column::Value);
    SortSummaryRows(rows, sort.column(), sort.reverse());
    EXPECT_EQ(Column(rows, event_column::Value),
              (std::vector<std::string>{s.ValueText(-50), s.ValueText(20), s.ValueText(300)}));
    sort.Click(event_column::Value);
    SortSummaryRows(rows, sort.column(), sort.reverse());
    EXPECT_EQ(Column(rows, event_column::Value),
              (std::vector<std::string>{s.ValueText(300), s.ValueText(20), s.ValueText(-50)}));
}

TEST_F(SummaryRowsTest, NamesSortIgnoringCaseAndDurationsByLength) {
    doc.unit.at(0).name = "beta";
    doc.unit.at(1).name = "Alpha";
    std::vector<SummaryRow> channels = ChannelRows(doc);
    // False here means ascending order.
    SortSummaryRows(channels, channel_column::Description, false);
    EXPECT_EQ(Column(channels, channel_column::Description),
              (std::vector<std::string>{"Alpha", "beta"}));

    // 2 h 00 m against 9 min: text would put "2" after "9" only by luck of the format;
    // the key is the length in minutes.
    AddAlarm(kAlarmKindAlarm, 0, 1, kStart, kStart + 7200);
    AddAlarm(kAlarmKindAlarm, 0, 1, kStart, kStart + 540);
    AddAlarm(kAlarmKindAlarm, 0, 1, kStart, kStart + 3000);
    std::vector<SummaryRow> events = EventRows(doc, clock.now());
    // Captured before sorting. All three alarms start together, and the expected order assumes
    // they are listed as added (120, 9 and 50 minutes), so sorting by length gives indexes 1, 2,
    // 0.
    const std::vector<std::string> byList = Column(events, event_column::Duration);
    SortSummaryRows(events, event_column::Duration, false);
    EXPECT_EQ(Column(events, event_column::Duration),
              (std::vector<std::string>{byList[1], byList[2], byList[0]}));
}

TEST(SummarySortTest, OneDirectionSharedByAllColumns) {
    struct Step {
        int column;
        bool reverse;
    };
    // A new column keeps the direction; the same column again flips it.
    const Step steps[] = {{7, false}, {7, true}, {3, true}, {3, false}, {3, true}, {0, true}};
    // A fresh sort starts unreversed, which is why the first click on column 7 gives false.
    SummarySort sort;
    for (const Step& step : steps) {
        sort.Click(step.column);
        EXPECT_EQ(sort.column(), step.column);
        EXPECT_EQ(sort.reverse(), step.reverse) << step.column;
    }
}

// --- clicks -------------------------------------------------------------------------

TEST(SummaryJumpTest, WhereAClickTakesTheViews) {
    // Three distinct times show which field each clicked column reads: event columns take
    // raisedTime, Max and Min take maxTime and minTime, and other channel columns give no time.
    SummaryRow row;
    row.raisedTime = 100;
    row.maxTime = 200;
    row.minTime = 300;
    struct JumpCase {
        SummaryList list;
        int column;
        std::optional<Time> time;
    };
    const JumpCase cases[] = {
        {SummaryList::Events, event_column::Type, 100},
        {SummaryList::Events, event_column::Value, 100},
        {SummaryList::Channels, channel_column::Max, 200},
        {SummaryList::Channels, channel_column::Min, 300},
        {SummaryList::Channels, channel_column::Chan, std::nullopt},
        {SummaryList::Channels, channel_column::Average, std::nullopt},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(SummaryJumpTime(c.list, row, c.column), c.time);
    }
}

}  // namespace
}  // namespace vantor
