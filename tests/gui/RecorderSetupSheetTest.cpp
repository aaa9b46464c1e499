// The recorder set-up sheet and its calibration dialogs, driven through their widgets.
// The sheet's modal runs are scripted: each run takes the next step of the script,
// which works the widgets and returns how the run ended.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/LocalTime.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/Logger.h"
#include "model/TextExport.h"
#include "recorders/RecorderSheet.h"
#include "recorders/RecorderSheetPeriods.h"
#include "sensors/Sensor.h"
#include "setup/BitCalibrationDialog.h"
#include "setup/Pt100OffsetsDialog.h"
#include "setup/Pt100PointsDialog.h"
#include "setup/SaveRestorePage.h"
#include "setup/TimeDialog.h"
#include "setup/recorder/RecorderAlarmsTab.h"
#include "setup/recorder/RecorderSetupSheetDialog.h"

namespace vantor {
namespace {

using T = SensorType;
using Sheet = RecorderSetupSheetDialog;

// Answers the questions in the order given (No once they run out) and keeps what it
// was told and asked.
class ScriptedUser final : public User {
public:
    // Every message is kept in order, so tests can compare the whole vector.
    void message(std::string_view text) override { messages.emplace_back(text); }
    // Answers are taken from the front; once the queue is empty, every further question gets No,
    // so tests list only the answers that matter.
    bool askYesNo(std::string_view q) override {
        questions.emplace_back(q);
        if (answers.empty()) return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    // Retry/Cancel questions take from the same queue, so true means Retry.
    bool askRetryCancel(std::string_view q) override { return askYesNo(q); }

    std::deque<bool> answers;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
};

struct Channel {
    SensorType type;
    int high = 80;
    int low = 0;
};

// A recorder as read, the sheet over it, and the script of its modal runs.
struct SheetHarness {
    // The tests pair serial prefix 50 with BitCalibrationDialog, 100 with Pt100OffsetsDialog and
    // 120 with Pt100PointsDialog; testFlag only reaches the sheet's Settings.
    explicit SheetHarness(UnitType type, std::vector<Channel> channels, int serialPrefix = 50,
                          bool testFlag = false) {
        unit.unitType = type;
        unit.serialPrefix = serialPrefix;
        unit.interval = 600;
        unit.printHours = 30;
        unit.showLimits = 1;
        unit.lastAlarmChannel = 0;
        unit.xbSetupBits = 0;
        unit.modeFlag = 0;
        int number = 0;
        // Channels are numbered from 0 in the order given, each built with serial 0.
        for (const Channel& c : channels) {
            unit.AddChannel(
                std::make_unique<Sensor>(&unit, number++, 0, c.type, c.high, c.low, 10));
        }
        // chosenStartTime is handed to the sheet, which keeps a Later start in it; the Later test
        // reads it back from this field.
        sheet = std::make_unique<Sheet>(
            nullptr,
            Sheet::Settings{user, clock, testFlag, "", "dd/MM/yyyy", chosenStartTime, {}, {}});
        // Every modal run, the sheet's own and each dialog it opens, comes here. The front step is
        // taken and its int becomes the run's result. A run with no step left fails the test and
        // counts as Rejected.
        sheet->setModalRunner([this](QDialog& dialog) {
            EXPECT_FALSE(steps.empty()) << "a dialog the test did not expect";
            if (steps.empty()) return static_cast<int>(QDialog::Rejected);
            auto step = std::move(steps.front());
            steps.pop_front();
            // Shown before the step acts, so isVisible checks in the step see the dialog as on
            // screen.
            dialog.show();
            return step(dialog);
        });
    }

    // A step on the sheet: `act`, then the run ends as the sheet's result says.
    void onSheet(std::function<void(Sheet&)> act) {
        // The run ends with whatever result the sheet holds after act, as set by its buttons or
        // reject().
        steps.push_back([act = std::move(act)](QDialog& d) {
            // A reference cast throws std::bad_cast when another dialog came up, and that throw
            // fails the test.
            auto& shown = dynamic_cast<Sheet&>(d);
            act(shown);
            return shown.result();
        });
    }
    // A step on a dialog of the sheet, of type D.
    template <typename D>
    void onDialog(std::function<void(D&)> act) {
        steps.push_back([act = std::move(act)](QDialog& d) {
            // A pointer cast instead: a mismatch gives nullptr, which is reported and answered
            // Rejected rather than thrown.
            auto* dialog = dynamic_cast<D*>(&d);
            EXPECT_NE(dialog, nullptr) << "another dialog than the test expected";
            if (dialog == nullptr) return static_cast<int>(QDialog::Rejected);
            act(*dialog);
            return dialog->result();
        });
    }

    // Edit runs the whole script before it returns; steps left over mean the sheet ended before a
    // run the test expected.
    std::optional<RecorderSetupChoice> edit() {
        auto choice = sheet->Edit("XB 123", unit);
        EXPECT_TRUE(steps.empty()) << "steps left over";
        return choice;
    }

    Logger unit;
    ScriptedUser user;
    // The fixed clock moves only through set() or advance(), so comparisons with now() are exact.
    FixedClock clock{1'700'000'000};
    Time chosenStartTime = 0;
    std::unique_ptr<Sheet> sheet;
    std::deque<std::function<int(QDialog&)>> steps;
};

// A positive step triggers the bar's single-step Sub action, which the cases expect to raise the
// shown value: XB 58 s with +1 shows 60.
void stepBar(QScrollBar* bar, int step) {
    bar->triggerAction(step > 0 ? QAbstractSlider::SliderSingleStepSub
                                : QAbstractSlider::SliderSingleStepAdd);
}

// Internal, external and door channels, the door with limits 50 and 0.
const std::vector<Channel> kThreeChannels = {
    {T::InternalMinus40}, {T::ExternalMinus40}, {T::Door, 50, 0}};

TEST(RecorderSetupSheetTest, TheIntervalBarWrapsInSecondsOnBothRecorders) {
    struct Case {
        UnitType type;
        int interval;  // seconds, as loaded
        std::vector<int> steps;
        int shown;
    };
    // XB wraps 60 to 4 and 4 back to 60, and steps 5 to 8; XC wraps between 60 and 2 and steps 5
    // to 6.
    const Case cases[] = {
        {UnitType::XB, 58, {+1}, 60}, {UnitType::XB, 58, {+1, +1}, 4},
        {UnitType::XB, 4, {-1}, 60},  {UnitType::XB, 5, {+1}, 8},
        {UnitType::XC, 2, {-1}, 60},  {UnitType::XC, 58, {+1, +1}, 2},
        {UnitType::XC, 5, {+1}, 6},
    };
    for (const Case& c : cases) {
        // An XB gets the three channels, an XC only an internal one.
        SheetHarness h(c.type, c.type == UnitType::XB ? kThreeChannels
                                                      : std::vector<Channel>{{T::InternalMinus40}});
        h.unit.interval = c.interval;
        h.onSheet([&](Sheet& s) {
            GeneralSettingsTab* g = s.generalTab();
            EXPECT_TRUE(g->secondsRadio()->isChecked());
            EXPECT_EQ(g->intervalUnit()->text(),
                      QString::fromLatin1(loadString(str::Secs).c_str()));
            for (const int step : c.steps) stepBar(g->intervalBar(), step);
            EXPECT_EQ(g->intervalText()->text(), QString::number(c.shown))
                << (c.type == UnitType::XB ? "XB " : "XC ") << c.interval << " steps "
                << c.steps.size();
            s.reject();
        });
        // The reject asks whether to cancel; the single Yes ends the edit with no choice.
        h.user.answers = {true};
        EXPECT_FALSE(h.edit());
    }
}

TEST(RecorderSetupSheetTest, MoreThanAnHourStartsOnTheHourOnly) {
    SheetHarness h(UnitType::XB, kThreeChannels);
    h.unit.interval = 3600;
    h.onSheet([&](Sheet& s) {
        GeneralSettingsTab* g = s.generalTab();
        EXPECT_TRUE(g->startRadio(kStartNow)->isChecked());
        stepBar(g->intervalBar(), +1);
        // 3600 s shows as 60 minutes, so one step up gives 61.
        EXPECT_EQ(g->intervalText()->text(), QStringLiteral("61"));
        EXPECT_TRUE(g->startRadio(kStartOnTheHour)->isChecked());
        EXPECT_FALSE(g->startRadio(kStartNow)->isEnabled());
        EXPECT_FALSE(g->startRadio(kStartLater)->isEnabled());
        stepBar(g->intervalBar(), -1);
        EXPECT_TRUE(g->startRadio(kStartNow)->isEnabled());
        EXPECT_TRUE(g->startRadio(kStartLater)->isEnabled());
        EXPECT_TRUE(g->startRadio(kStartOnTheHour)->isChecked());
        g->startButton()->click();
    });
    // Yes confirms sending the settings; the question that may follow is answered No.
    h.user.answers = {true, false};
    const auto choice = h.edit();
    ASSERT_TRUE(choice);
    // An On-the-hour start is the fixed clock's now rounded by OnTheHour.
    EXPECT_EQ(choice->recordingStart, OnTheHour(h.clock.now()));
    // The bar was stepped back to 60 minutes, so the interval written is unchanged.
    EXPECT_EQ(h.unit.interval, 3600);
}

TEST(RecorderSetupSheetTest, SwitchingUnitsKeepsOrFitsTheValue) {
    SheetHarness h(UnitType::XB, kThreeChannels);
    h.unit.interval = 20;
    h.onSheet([&](Sheet& s) {
        GeneralSettingsTab* g = s.generalTab();
        // Switching to minutes keeps the number: 20 s shows as 20 minutes.
        g->minutesRadio()->click();
        EXPECT_EQ(g->intervalText()->text(), QStringLiteral("20"));
        EXPECT_EQ(g->intervalUnit()->text(), QString::fromLatin1(loadString(str::Mins).c_str()));
        // 20 + 45 steps gives 65 minutes.
        for (int i = 0; i < 45; ++i) stepBar(g->intervalBar(), +1);
        g->secondsRadio()->click();
        EXPECT_EQ(g->intervalText()->text(), QStringLiteral("20")) << "65 is no number of seconds";
        g->minutesRadio()->click();
        g->startButton()->click();
    });
    h.user.answers = {true, false};
    ASSERT_TRUE(h.edit());
    // The 20 shown in minutes is written back as 1200 seconds.
    EXPECT_EQ(h.unit.interval, 20 * 60);
}

TEST(RecorderSetupSheetTest, NoAlarmsWritesTheInternalRangeToEveryChannel) {
    SheetHarness h(UnitType::XB, kThreeChannels);
    h.onSheet([&](Sheet& s) {
        s.tabs()->setCurrentWidget(s.alarmsTab());
        s.alarmsTab()->presetButton(RecorderAlarmsPage::kNoAlarms)->click();
        EXPECT_FALSE(s.alarmsTab()->limits()->highEdit()->isEnabled());
        s.tabs()->setCurrentWidget(s.generalTab());
        s.generalTab()->startButton()->click();
    });
    h.user.answers = {true, false};
    ASSERT_TRUE(h.edit());
    const Sensor& internal = h.unit.at(0);
    EXPECT_EQ(h.unit.showLimits, 0);
    for (std::size_t i = 0; i < 3; ++i) {
        // Every channel, the door included, gets the internal sensor's bounds times its scale
        // times 10.
        EXPECT_EQ(h.unit.at(i).highLimit, internal.scale() * 10 * internal.upperBound()) << i;
        EXPECT_EQ(h.unit.at(i).lowLimit, internal.scale() * 10 * internal.lowerBound()) << i;
    }
}

TEST(RecorderSetupSheetTest, AnExternalPt100ChosenMovesTheAlarmChannel) {
    // The test flag is passed so that the PT100 choice (15) can be clicked.
    SheetHarness h(UnitType::XB, kThreeChannels, 50, true);
    h.onSheet([&](Sheet& s) {
        s.tabs()->setCurrentWidget(s.alarmsTab());
        EXPECT_TRUE(s.alarmsTab()->channelButton(0)->isChecked());
        SensorTypeTab* external = s.sensorTab(1);
        s.tabs()->setCurrentWidget(external);
        // Choice 15 is the PT100; the unit ends with channel 1 of type PT100.
        external->choice(15)->click();
        EXPECT_FALSE(external->choice(0)->isEnabled());
        EXPECT_FALSE(external->choice(3)->isEnabled());
        s.tabs()->setCurrentWidget(s.sensorTab(2));
        EXPECT_FALSE(s.sensorTab(2)->choice(14)->isEnabled());
        s.tabs()->setCurrentWidget(s.alarmsTab());
        EXPECT_TRUE(s.alarmsTab()->channelButton(1)->isChecked());
        EXPECT_FALSE(s.alarmsTab()->channelButton(0)->isEnabled());
        EXPECT_FALSE(s.alarmsTab()->channelButton(2)->isEnabled());
        EXPECT_TRUE(s.alarmsTab()->limits()->decimalMode);
        EXPECT_TRUE(s.alarmsTab()->ledsCheck()->isVisible()) << "the test flag shows the LEDs";
        s.generalTab()->startButton()->click();
    });
    // Sending is confirmed; the later question gets No.
    h.user.answers = {true, false};
    ASSERT_TRUE(h.edit());
    // With the PT100 on channel 1, the only alarm channel left enabled is 1.
    EXPECT_EQ(h.unit.lastAlarmChannel, 1);
    EXPECT_EQ(h.unit.at(1).type, T::PT100);
}

TEST(RecorderSetupSheetTest, CancelAnsweredNoWritesBackAndShowsTheSheetAgain) {
    SheetHarness h(UnitType::XB, kThreeChannels);
    h.onSheet([&](Sheet& s) {
        QLineEdit* edit = s.generalTab()->operatorEdit();
        edit->setText(QString());
        QTest::keyClicks(edit, QStringLiteral("Day shift"));
        // The sheet's Cancel: the first answer (No) makes the sheet write the edit back and run
        // again.
        s.reject();
    });
    h.onSheet([&](Sheet& s) {
        EXPECT_EQ(h.unit.operatorName, "Day shift") << "written back before showing again";
        EXPECT_EQ(s.generalTab()->operatorEdit()->text(), QStringLiteral("Day shift"));
        s.reject();
    });
    // No to the first Cancel question, Yes to the second.
    h.user.answers = {false, true};
    EXPECT_FALSE(h.edit());
    EXPECT_EQ(h.user.questions, (std::vector<std::string>{loadString(str::CancelSetup),
                                                          loadString(str::CancelSetup)}));
}

TEST(RecorderSetupSheetTest, FinishRefusedShowsTheSheetAgainAndNoChannelsIsTold) {
    SheetHarness h(UnitType::XB, kThreeChannels);
    // Two sheet steps: the first start is answered No (not correct yet), so the sheet runs a
    // second time.
    h.onSheet([](Sheet& s) { s.generalTab()->startButton()->click(); });
    h.onSheet([](Sheet& s) { s.generalTab()->startButton()->click(); });
    h.user.answers = {false, true, false};  // not correct yet; correct; nothing to save
    const auto choice = h.edit();
    ASSERT_TRUE(choice);
    // Start now with the fixed clock gives exactly now().
    EXPECT_EQ(choice->recordingStart, h.clock.now());
    EXPECT_FALSE(choice->calibrationPending);

    SheetHarness none(UnitType::XB, {});
    // With no channels, start only tells NoChannelsSet and runs the sheet again; that run is
    // rejected and the one Yes cancels.
    none.onSheet([](Sheet& s) { s.generalTab()->startButton()->click(); });
    none.onSheet([](Sheet& s) { s.reject(); });
    none.user.answers = {true};
    EXPECT_FALSE(none.edit());
    EXPECT_EQ(none.user.messages, (std::vector<std::string>{loadString(str::NoChannelsSet)}));
}

TEST(RecorderSetupSheetTest, AConfirmedCalibrationEndsTheSheetWithTheCalibrationPending) {
    // Prefix 50: the calibration button opens the BitCalibrationDialog.
    SheetHarness h(UnitType::XB, kThreeChannels, 50);
    h.onSheet([](Sheet& s) {
        // An edit not yet written back is dropped by the calibration.
        s.generalTab()->operatorEdit()->setText(QStringLiteral("dropped"));
        s.generalTab()->calButton()->click();
    });
    h.onDialog<BitCalibrationDialog>([&](BitCalibrationDialog& d) {
        EXPECT_FALSE(d.radio(3, 2)->isEnabled()) << "external values only when set by hand";
        d.radio(0, 0)->click();  // low +2 against a middle of 0
        // Values that are not successive: the accept is refused with a message, and the same step
        // goes on with the dialog still open.
        d.accept();
        EXPECT_EQ(h.user.messages,
                  (std::vector<std::string>{loadString(str::BitValuesNotSuccessive)}));
        EXPECT_FALSE(d.isHidden()) << "the dialog stays";
        d.radio(0, 1)->click();
        d.radio(2, 3)->click();
        // Setting by hand enables the radios of row 3.
        d.manualCheck()->click();
        EXPECT_TRUE(d.radio(3, 2)->isEnabled());
        d.radio(4, 3)->click();
        d.radio(3, 3)->click();
        d.accept();
    });
    h.user.answers = {true, false};
    const auto choice = h.edit();
    ASSERT_TRUE(choice);
    EXPECT_TRUE(choice->calibrationPending);
    EXPECT_TRUE(h.sheet->calibrationPending());
    const Sensor& internal = h.unit.at(0);
    EXPECT_EQ(internal.calOffsetC, -1);
    EXPECT_EQ(internal.calOffsetB, 0);
    EXPECT_EQ(internal.calOffsetA, 1);
    EXPECT_EQ(h.unit.at(1).calOffsetC, 1);
    EXPECT_EQ(h.unit.at(1).calOffsetB, 1);
    EXPECT_EQ(internal.calOffsetSpare, 1) << "set by hand";
    // The operator edit typed before the calibration is not written to the unit.
    EXPECT_NE(h.unit.operatorName, "dropped");
}

TEST(RecorderSetupSheetTest, ACancelledCalibrationLeavesTheSheetOpen) {
    SheetHarness h(UnitType::XB, kThreeChannels, 100);
    // The dialog's step runs nested inside this one: clicking the button takes the next step, and
    // control comes back here after the dialog rejects, with the sheet still visible.
    h.onSheet([](Sheet& s) {
        s.generalTab()->calButton()->click();
        EXPECT_TRUE(s.isVisible());
        s.generalTab()->startButton()->click();
    });
    h.onDialog<Pt100OffsetsDialog>([](Pt100OffsetsDialog& d) {
        d.offsetBox(0)->setValue(300);
        // The spin box holds at its maximum, so 300 reads back as 250.
        EXPECT_EQ(d.offsetBox(0)->value(), 250) << "at most 250";
        d.reject();
    });
    h.user.answers = {true, false};
    const auto choice = h.edit();
    ASSERT_TRUE(choice);
    EXPECT_FALSE(choice->calibrationPending);
    // The rejected dialog left the offsets as loaded.
    EXPECT_EQ(h.unit.at(0).calOffsetC, 0);
}

TEST(RecorderSetupSheetTest, PointsOfAPt100RecorderGoToTheExternalChannel) {
    SheetHarness h(UnitType::XB, {{T::InternalMinus40}, {T::PT100, 1250, -300}, {T::Door, 50, 0}},
                   120);
    // A printout is set on the unit, but a PT100 recorder leaves it off; the unit ends with
    // printoutOption 0.
    h.unit.printoutOption = 1;
    h.onSheet([](Sheet& s) {
        EXPECT_FALSE(s.generalTab()->printoutCheck()->isChecked()) << "no printer with a PT100";
        EXPECT_FALSE(s.generalTab()->printoutCheck()->isEnabled());
        s.generalTab()->calButton()->click();
    });
    h.onDialog<Pt100PointsDialog>([&](Pt100PointsDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("coarseCalibration"))->click();
        EXPECT_EQ(d.temperatureText(1)->text(), QStringLiteral("130.0"));
        d.offsetBox(0)->setValue(12);
        d.offsetBox(1)->setValue(-8);
        // Points 2 to 4 are marked unused; the asserts below expect points 1 to 4 all to carry
        // point 1's code for 130.0 and its offset of -8.
        for (int i = 2; i < 5; ++i) d.offsetBox(i)->setValue(kUnusedPointOffset);
        d.accept();
    });
    h.user.answers = {true, false};
    const auto choice = h.edit();
    ASSERT_TRUE(choice);
    EXPECT_TRUE(choice->calibrationPending);
    const Sensor& external = h.unit.at(1);
    // Point 0 sits at 0.0 after the coarse calibration.
    EXPECT_EQ(external.recorderCalCodes[0], Sensor::PT100Index(0.0));
    for (std::size_t k = 1; k < 5; ++k) {
        EXPECT_EQ(external.recorderCalCodes[k], Sensor::PT100Index(130.0)) << k;
        EXPECT_EQ(external.recorderCalValues[k], -8) << k;
    }
    EXPECT_EQ(h.unit.printoutOption, 0);
}

TEST(RecorderSetupSheetTest, LaterTakesTheChosenTimeAndKeepsIt) {
    SheetHarness h(UnitType::XB, kThreeChannels);
    // Two minutes ahead of the fixed clock.
    const Time later = h.clock.now() + 2 * 60;
    h.onSheet([&](Sheet& s) {
        // Choosing Later labels the radio with the start two minutes ahead, in the date-time
        // format for dd/MM/yyyy.
        s.generalTab()->startRadio(kStartLater)->click();
        const std::string format = DateTimeFormat(false, "dd/MM/yyyy");
        EXPECT_EQ(s.generalTab()->startRadio(kStartLater)->text().toStdString(),
                  formatLocalTime(format.c_str(), later));
        s.generalTab()->startButton()->click();
    });
    h.onDialog<TimeDialog>([&](TimeDialog& d) {
        EXPECT_TRUE(d.clockRunning()) << "a start not ahead opens on the running clock";
        // 22:13 two hours on wraps to 00:13 of the same day: in the past.
        d.stepPart(2, +2);
        d.accept();
        EXPECT_EQ(h.user.messages, (std::vector<std::string>{loadString(str::StartTimeInPast)}));
        // After the refusal the dialog goes back to now, and two steps of part 1 then give the
        // later time.
        EXPECT_EQ(d.time(), h.clock.now()) << "reset to now";
        d.stepPart(1, +2);
        d.accept();
    });
    h.user.answers = {true, false};
    const auto choice = h.edit();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->recordingStart, later);
    // The chosen start is also kept in the harness's chosenStartTime.
    EXPECT_EQ(h.chosenStartTime, later);

    // The next set-up starts from the time kept, as long as it lies ahead.
    h.onSheet([&](Sheet& s) { s.generalTab()->startButton()->click(); });
    h.user.answers = {true, false};
    // The kept time still lies ahead, so the next edit starts at it.
    EXPECT_EQ(h.edit()->recordingStart, later);
    // One second after the kept time it no longer lies ahead, and the start becomes now, later +
    // 1.
    h.clock.set(later + 1);
    h.onSheet([&](Sheet& s) { s.generalTab()->startButton()->click(); });
    h.user.answers = {true, false};
    EXPECT_EQ(h.edit()->recordingStart, later + 1);
}

TEST(RecorderSetupSheetTest, AnXcHasNoSensorPagesAndShowsItsDescription) {
    SheetHarness h(UnitType::XC, {{T::InternalMinus40}});
    h.onSheet([](Sheet& s) {
        // Three tabs and no sensor pages, so sensorTab(0) is null.
        EXPECT_EQ(s.tabs()->count(), 3);
        EXPECT_EQ(s.sensorTab(0), nullptr);
        GeneralSettingsTab* g = s.generalTab();
        EXPECT_TRUE(g->descriptionEdit()->isVisible());
        EXPECT_FALSE(g->channelCheck(0)->isEnabled());
        EXPECT_EQ(g->printoutCheck()->text().toStdString(),
                  loadString(str::PrintListingInsteadOfGraph));
        EXPECT_TRUE(g->printerBar()->isEnabled()) << "an XC always prints";
        s.tabs()->setCurrentWidget(s.alarmsTab());
        EXPECT_FALSE(s.alarmsTab()->delayBox()->isVisible());
        s.reject();
    });
    h.user.answers = {true};
    EXPECT_FALSE(h.edit());
}

TEST(RecorderSetupSheetTest, ClearingAChannelCheckLeavesTheChannelUnused) {
    SheetHarness h(UnitType::XB, kThreeChannels);
    h.onSheet([](Sheet& s) {
        GeneralSettingsTab* g = s.generalTab();
        const QString before = g->totalPeriod()->text();
        EXPECT_EQ(g->channelCheck(2)->text().toStdString(), sensorTypeInfo(T::Door).name);
        // Clearing the door's check relabels it DoorSensorSettings and changes the total period,
        // since two channels now share the memory.
        g->channelCheck(2)->click();
        EXPECT_EQ(g->channelCheck(2)->text().toStdString(), loadString(str::DoorSensorSettings));
        EXPECT_NE(g->totalPeriod()->text(), before) << "two channels share the memory now";
        // Checking it again moves to that channel's sensor page; Done returns to the general page.
        g->channelCheck(2)->click();
        EXPECT_EQ(s.tabs()->currentWidget(), s.sensorTab(2));
        s.sensorTab(2)->doneButton()->click();
        EXPECT_EQ(s.tabs()->currentWidget(), s.generalTab());
        g->startButton()->click();
    });
    h.user.answers = {true, false};
    ASSERT_TRUE(h.edit());
    // The run ends with the door channel NotUsed.
    EXPECT_EQ(h.unit.at(2).type, T::NotUsed);
}

TEST(RecorderSetupSheetTest, AChangedSetupMayBeSavedForLater) {
    SheetHarness h(UnitType::XB, kThreeChannels);
    h.onSheet([](Sheet& s) {
        QTest::keyClicks(s.generalTab()->operatorEdit(), QStringLiteral("!"));
        s.generalTab()->startButton()->click();
    });
    h.user.answers = {true, false};
    ASSERT_TRUE(h.edit());
    // A changed setup ends with the question whether to save it for later.
    EXPECT_EQ(h.user.questions.back(), loadString(str::SaveSetupForLater));

    SheetHarness same(UnitType::XB, kThreeChannels);
    same.onSheet([](Sheet& s) { s.generalTab()->startButton()->click(); });
    same.user.answers = {true};
    ASSERT_TRUE(same.edit());
    // Unchanged, only the send confirmation is asked.
    EXPECT_EQ(same.user.questions,
              (std::vector<std::string>{loadString(str::ConfirmSendSettings)}));
}

// The file dialogs of the Save page answer with one file while this lives.
struct ChosenSetupFile {
    explicit ChosenSetupFile(QString path) {
        // Replaces the shared chooser, so every file dialog on the Save page returns path.
        setupFileChooser() = [path](QWidget*, const QString&, bool) { return path; };
    }
    // Puts the default chooser back, so later tests get the real file dialogs.
    ~ChosenSetupFile() { setupFileChooser() = defaultSetupFileChooser(); }
};

TEST(RecorderSetupSheetTest, ASetupSavedForLaterRestoresOntoTheNextSheet) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cold.sxb"));
    ChosenSetupFile chosen(path);

    SheetHarness first(UnitType::XB, kThreeChannels);
    first.onSheet([](Sheet& s) {
        s.generalTab()->operatorEdit()->clear();
        QTest::keyClicks(s.generalTab()->operatorEdit(), QStringLiteral("Cold room"));
        s.generalTab()->startButton()->click();
    });
    // Yes to sending and Yes to saving for later, which writes the file through the chosen path.
    first.user.answers = {true, true};
    ASSERT_TRUE(first.edit());
    ASSERT_TRUE(QFileInfo::exists(path));

    SheetHarness next(UnitType::XB, kThreeChannels);
    next.onSheet([](Sheet& s) {
        s.tabs()->setCurrentWidget(s.savePage());
        s.savePage()->restoreButton()->click();
        // Restore reads the file into the sheet, operator name included.
        EXPECT_EQ(s.generalTab()->operatorEdit()->text(), QStringLiteral("Cold room"));
        s.tabs()->setCurrentWidget(s.generalTab());
        s.generalTab()->startButton()->click();
    });
    next.user.answers = {true, false};
    ASSERT_TRUE(next.edit());
    EXPECT_EQ(next.unit.operatorName, "Cold room");
}

TEST(RecorderSetupSheetTest, PT100AndInternalMedNeedTheTestFlag) {
    for (const bool testFlag : {false, true}) {
        SheetHarness h(UnitType::XB, kThreeChannels, 50, testFlag);
        h.onSheet([&](Sheet& s) {
            SensorTypeTab* external = s.sensorTab(1);
            s.tabs()->setCurrentWidget(external);
            // The external channel loaded as ExternalMinus40 shows choice 3 checked.
            EXPECT_TRUE(external->choice(3)->isChecked());
            // Choices 15 (PT100) and 4 are enabled only with the test flag; choice 2 never and
            // choice 0 always.
            EXPECT_EQ(external->choice(15)->isEnabled(), testFlag);
            EXPECT_EQ(external->choice(4)->isEnabled(), testFlag);
            EXPECT_FALSE(external->choice(2)->isEnabled());
            EXPECT_TRUE(external->choice(0)->isEnabled());
            s.reject();
        });
        h.user.answers = {true};
        EXPECT_FALSE(h.edit());
    }
}

TEST(RecorderSetupSheetTest, ThePrinterBarMovesWithinAQuarterOfTheMemory) {
    SheetHarness h(UnitType::XB, kThreeChannels);
    h.unit.printoutOption = 1;
    h.unit.printHours = 30;
    h.onSheet([](Sheet& s) {
        GeneralSettingsTab* g = s.generalTab();
        EXPECT_TRUE(g->printerBar()->isEnabled());
        // Two steps down from 30 stay at 30, the bottom of the bar.
        stepBar(g->printerBar(), -1);
        stepBar(g->printerBar(), -1);
        EXPECT_EQ(s.sheet()->generalPage.printReadings, 30) << "three channels: steps of 30";
        // 6656 readings: a quarter is 1664, reached in steps of 30 and kept there.
        for (int i = 0; i < 60; ++i) stepBar(g->printerBar(), +1);
        // 60 steps of 30 would reach 1830, so the bar stops at the quarter of 1664.
        EXPECT_EQ(s.sheet()->generalPage.printReadings, 1664);
        EXPECT_EQ(g->printProgress()->value(), 100);
        g->printoutCheck()->click();
        EXPECT_FALSE(g->printerBar()->isEnabled());
        g->startButton()->click();
    });
    h.user.answers = {true, false};
    ASSERT_TRUE(h.edit());
    // printHours takes the 1664 readings, and the cleared printout check writes option 0.
    EXPECT_EQ(h.unit.printHours, 1664);
    EXPECT_EQ(h.unit.printoutOption, 0);
}

TEST(TimeDialogTest, OkOnTheRunningClockTakesNow) {
    FixedClock clock(1'700'000'000);
    RecordingUser user;
    TimeDialog dialog(nullptr, loadString(str::SetStartingTimeTitle), 0, clock, user, "dd/MM/yy",
                      true, 31 * 86400);
    // The clock moves on after the dialog was built; an accept on the running clock takes now() as
    // it is then.
    clock.advance(1);  // the clock moved on since the dialog last ticked
    dialog.accept();
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.time(), clock.now());
}

}  // namespace
}  // namespace vantor
