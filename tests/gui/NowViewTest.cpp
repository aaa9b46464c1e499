#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CMonitorApp.h"
#include "app/HeartbeatTimer.h"
#include "base/Clock.h"
#include "base/MemoryStore.h"
#include "base/User.h"
#include "model/AlarmHooks.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "shell/Settings.h"
#include "shell/TimeZone.h"
#include "views/CNowView.h"
#include "views/DocumentSignals.h"
#include "views/ViewContext.h"

namespace vantor {
namespace {

constexpr Time kStart = 1'765'533'600;
constexpr Time kNow = kStart + 3600;

// A recording of two type 1 channels (value = code - 1000, limits 0 and 80) with one
// record, shown by a current-readings view inside a frame widget.
class NowViewTest : public ::testing::Test {
protected:
    explicit NowViewTest(bool answer = true) : user(answer), doc(clock, user) {
        doc.ResetData();
        doc.title = "Cold.vtd";
        test::AddChannels(doc.unit, {1, 1});
        doc.unit.at(0).name = "Chiller";
        doc.unit.at(1).name = "Freezer";
        context.settings = &settings;
        context.user = &user;
        context.acknowledgeFile = [this](const std::string& t) { acknowledged.push_back(t); };
    }

    CNowView& show(std::vector<ReadingCode> record, QSize size = {400, 300}) {
        test::FillRecords(doc, {record}, kStart, 60);
        doc.pointViewsAt(1);
        view = std::make_unique<CNowView>(notices, context, &frame);
        frame.resize(size);
        view->resize(size);
        frame.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
        return *view;
    }

    // Pixels of the view's image in `area` for which `test` holds. Text is counted as
    // "some ink": how many pixels its glyphs take depends on the machine's font.
    int countPixels(QRect area, const std::function<bool(QColor)>& test) {
        const QImage image = view->grab().toImage();
        int count = 0;
        area = area.intersected(image.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (test(image.pixelColor(x, y))) ++count;
        return count;
    }
    static bool red(QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }
    static bool notWhite(QColor c) { return c != QColor(Qt::white); }

    FixedClock clock{kNow};
    RecordingUser user;
    Logdata doc;
    DocumentSignals notices{doc};
    Settings settings;
    ViewContext context;
    std::vector<std::string> acknowledged;
    QWidget frame;
    std::unique_ptr<CNowView> view;
};

TEST_F(NowViewTest, ValueAboveTheHighLimitIsRedInItsCell) {
    struct Case {
        ReadingCode chiller;
        bool redShown;
    } cases[] = {{1095, true}, {1050, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chiller);
        CNowView& v = show({c.chiller, 1050});
        (void)v.grab();  // lays out the rows
        const NowLayout& layout = v.layout();
        ASSERT_TRUE(layout.valuesDrawable);
        const QRect firstValue(0, layout.rowHeight, layout.nameColumn, layout.rowHeight);
        EXPECT_EQ(countPixels(firstValue, red) > 0, c.redShown);
        // The names are black, never red.
        const QRect names(layout.nameColumn, layout.rowHeight, 400, layout.rowHeight * 2);
        EXPECT_EQ(countPixels(names, red), 0);
        EXPECT_GT(countPixels(names, notWhite), 0);
    }
}

TEST_F(NowViewTest, MouseOverAnAlarmedRowTellsWhatAClickDoes) {
    CNowView& v = show({1095, 1095});
    doc.unit.at(0).alarmStatus = kAlarmPending | Sensor::kAlarmAboveHigh;
    doc.unit.at(0).delayCount = 3;
    doc.unit.at(1).alarmStatus = kAlarmRaised | Sensor::kAlarmAboveHigh;
    (void)v.grab();
    const int rowHeight = v.layout().rowHeight;  // the machine's font's height
    ASSERT_GT(rowHeight, 0);
    // Sent as events: on a real X server whether a move event follows is up to the server.
    const auto moveTo = [&](int row) {
        const QPoint at(5, row * rowHeight + rowHeight / 2);
        QMouseEvent move(QEvent::MouseMove, at, v.viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(v.viewport(), &move);
    };
    const ReadOutTip& tip = v.readOutTip();
    moveTo(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip.Shown(); }, 5000));
    EXPECT_EQ(tip.Text(), QString("Alarm for 3 mins"));
    moveTo(2);
    EXPECT_TRUE(tip.Shown());
    EXPECT_EQ(tip.Text(), QString("Click to cancel alarm"));
    settings.cuPort = -1;  // a recording of no unit the PC reads
    moveTo(2);
    EXPECT_FALSE(tip.Shown());
}

TEST_F(NowViewTest, EmptyZoneShowsOnlyItsText) {
    doc.display.currentZone = 5;
    doc.display.ClearShownCounts();
    CNowView& v = show({1050, 1050});
    const int textHeight = QFontMetrics(v.font()).height();
    EXPECT_GT(countPixels(QRect(0, 0, 400, textHeight), notWhite), 0);
    EXPECT_EQ(countPixels(QRect(0, textHeight + 1, 400, 300), notWhite), 0);
    EXPECT_FALSE(v.verticalScrollBar()->isVisible());
}

// While not every channel fits, the area's bar shows down the right edge over the
// rows, which keep the size fitted to the whole pane; the bar steps the top channel.
TEST_F(NowViewTest, TheAreasBarShowsWhileNotEveryChannelFits) {
    test::AddChannels(doc.unit, std::vector<int>(10, 1));
    CNowView& v = show(std::vector<ReadingCode>(12, 1050), QSize(400, 1000));
    QScrollBar* bar = v.verticalScrollBar();
    ASSERT_TRUE(v.layout().drawable);
    ASSERT_GE(v.layout().rowsThatFit, 13) << "every channel and the header fit";
    EXPECT_FALSE(bar->isVisible());
    const int rowHeight = v.layout().rowHeight;

    frame.resize(400, 300);
    v.resize(400, 300);
    ASSERT_LT(v.layout().rowsThatFit, 12);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->mapTo(&v, QPoint(0, 0)), QPoint(v.width() - bar->width(), 0));
    EXPECT_EQ(bar->height(), v.height());
    EXPECT_EQ(v.layout().rowHeight, rowHeight);
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 12);
    EXPECT_EQ(bar->pageStep(), 1);
    ASSERT_EQ(v.rows().topChannel(), &doc.unit.at(0));
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(v.rows().topChannel(), &doc.unit.at(1));
    EXPECT_EQ(bar->value(), 2);
}

TEST_F(NowViewTest, TinyWindowsDrawNothing) {
    for (const QSize size : {QSize(30, 300), QSize(400, 12)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        show({1095, 1095}, size);
        EXPECT_EQ(countPixels(QRect(QPoint(0, 0), size), notWhite), 0);
        EXPECT_FALSE(view->layout().drawable);
    }
}

TEST_F(NowViewTest, TitleNamesTheZoneWhenThereAreSeveral) {
    doc.unit.at(1).zone = 2;
    CNowView& v = show({1050, 1050});
    v.OnUpdate(Hint{});
    // "[*]" is where the frame shows its unsaved mark.
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Cold.vtd[*]: Zone 1"));
}

// A file name is the file system's bytes (UTF-8), not Latin-1 text.
TEST_F(NowViewTest, TitleShowsANameWithLettersBeyondAscii) {
    doc.title = "K\xC3\xBChlraum.vtd";
    CNowView& v = show({1050, 1050});
    v.OnUpdate(Hint{});
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Kühlraum.vtd[*]"));
}

struct ClickCase {
    const char* name;
    bool answer;
    int row;  // 1: Chiller (pending), 2: Freezer (raised)
    bool asked;
    int stateAfter;
};
void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

class NowViewClickTest : public NowViewTest, public ::testing::WithParamInterface<ClickCase> {
protected:
    NowViewClickTest() : NowViewTest(GetParam().answer) {}
};

TEST_P(NowViewClickTest, ClickOnARaisedAlarmAsksAndAcknowledges) {
    const ClickCase c = GetParam();
    CNowView& v = show({1095, 1095});
    doc.unit.at(0).alarmStatus = kAlarmPending | Sensor::kAlarmAboveHigh;
    doc.unit.at(1).alarmStatus = kAlarmRaised | Sensor::kAlarmAboveHigh;
    auto record = std::make_unique<Alarm>(kStart);
    record->kind = kAlarmKindAlarm;
    record->channel = doc.unit.at(1).channelNumber;
    Alarm& alarm = doc.alarms.AddAlarm(std::move(record));
    (void)v.grab();
    const int rowHeight = v.layout().rowHeight;  // the machine's font's height
    ASSERT_GT(rowHeight, 0);

    QTest::mouseClick(v.viewport(), Qt::LeftButton, {},
                      QPoint(5, c.row * rowHeight + rowHeight / 2));

    const Sensor& clicked = doc.unit.at(static_cast<std::size_t>(c.row - 1));
    EXPECT_EQ(clicked.alarmState(), c.stateAfter);
    if (!c.asked) {
        EXPECT_TRUE(user.questions.empty());
        return;
    }
    EXPECT_EQ(user.questions, std::vector<std::string>{"Acknowledge alarm on Freezer ?"});
    const bool yes = c.answer;
    EXPECT_EQ(alarm.acknowledgedTime, yes ? kNow : 0);
    EXPECT_EQ(acknowledged,
              yes ? std::vector<std::string>{"Cold.vtd"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Rows, NowViewClickTest,
                         ::testing::Values(ClickCase{"YesOnRaised", true, 2, true,
                                                     kAlarmAcknowledged},
                                           ClickCase{"NoOnRaised", false, 2, true, kAlarmRaised},
                                           ClickCase{"OnPending", true, 1, false, kAlarmPending}),
                         [](const auto& param) { return std::string(param.param.name); });

// The timer's once-a-second work on the program's documents: the status text, the
// live recording's hints, and the alarm pass on the first tick of a new minute.
TEST(HeartbeatTimerTest, DrivesTheStatusHintsAndTheMinuteAlarmPass) {
    TimeZone utc("UTC");
    MemoryStore store;
    SilentUser user;
    FixedClock clock{kStart + 55};  // 10:00:55
    CMonitorApp app(store, ".", user, clock);
    Logdata recorded(clock, user);
    Logdata live(clock, user);
    for (Logdata* doc : {&recorded, &live}) {
        test::AddChannels(doc->unit, {1}, 0);
        test::FillRecords(*doc, {{1050}, {1050}}, kStart, 60);
        app.addDocument(doc);
    }
    live.unit.live = 1;
    Sensor& channel = live.unit.at(0);
    channel.latestCode = 1095;  // above the high limit
    std::vector<HintKind> recordedHints;
    std::vector<HintKind> liveHints;
    const int o1 = recorded.AddObserver([&](const Hint& h) { recordedHints.push_back(h.kind); });
    const int o2 = live.AddObserver([&](const Hint& h) { liveHints.push_back(h.kind); });
    QString status;
    HeartbeatTimer heartbeat(app, [&](const QString& s) { status = s; });
    EXPECT_TRUE(heartbeat.timer()->isActive());
    EXPECT_EQ(heartbeat.timer()->interval(), HeartbeatTimer::kPeriodMs);
    heartbeat.timer()->stop();

    heartbeat.OnTimer();
    EXPECT_EQ(status, QStringLiteral("Time Now:12 Dec  10:00:55   "));
    EXPECT_EQ(channel.alarmState(), kAlarmNormal);  // no pass in the middle of a minute
    clock.set(kStart + 60);
    heartbeat.OnTimer();
    EXPECT_EQ(channel.alarmState(), kAlarmPending);  // the pass ran on the new minute
    heartbeat.OnTimer();                             // the same second again: nothing
    clock.set(kStart + 61);
    heartbeat.OnTimer();
    EXPECT_EQ(channel.alarmState(), kAlarmPending);  // once a minute only

    EXPECT_TRUE(recordedHints.empty());
    EXPECT_EQ(liveHints, (std::vector<HintKind>{HintKind::RedrawValues, HintKind::AlarmScroll,
                                                HintKind::RedrawValues}));
    recorded.RemoveObserver(o1);
    live.RemoveObserver(o2);
}

}  // namespace
}  // namespace vantor
