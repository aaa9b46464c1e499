// "Automatic Reading Setup", the service-provider list, and what taking the set-up
// does to the running program.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/User.h"
#include "gui/GuiFixture.h"
#include "monitoring/AutomaticReadingSetup.h"
#include "setup/AutomaticReadingDialog.h"
#include "setup/ServiceProvidersDialog.h"
#include "shell/Settings.h"

namespace vantor::test {
namespace {

// Tests of the automatic reading setup dialog, built from AutomaticReadingValues with a FixedClock
// and hooks answered from fixture fields. Stops are counted, and the start-time and service
// choices come from askedStart and chosenService. Tests click the dialog's controls and read the
// outcome through result(). Other tests exercise ServiceProvidersDialog on its own and, through
// ModalAnswerer, as opened from the setup. Further tests cover ApplyAutomaticReadingSetup and
// MayOpenAutomaticReadingSetup, which work on Settings and hooks without any dialog.
constexpr Time kNow = 1'700'000'000;  // 22:13:20, 14 Nov 2023 UTC

class AutomaticReadingSetup : public ::testing::Test {
protected:
    AutomaticReadingDialog& open(const AutomaticReadingValues& v, bool testMode = false,
                                 bool watchdog = false,
                                 const std::string& dateFormat = "dd/MM/yy") {
        // askStartTime ignores the time it is given and returns askedStart, where an empty value
        // stands for a cancelled time dialog. chooseService returns chosenService in the same way.
        AutomaticReadingDialogHooks hooks;
        hooks.stopAutomaticConnections = [this] { ++stops; };
        hooks.askStartTime = [this](Time) { return askedStart; };
        hooks.chooseService = [this] { return chosenService; };
        dialog = std::make_unique<AutomaticReadingDialog>(nullptr, v, clock, user, dateFormat,
                                                          testMode, watchdog, hooks);
        return *dialog;
    }

    FixedClock clock{kNow};
    RecordingUser user;
    int stops = 0;
    std::optional<Time> askedStart;
    std::optional<ServiceChoice> chosenService;
    std::unique_ptr<AutomaticReadingDialog> dialog;
};

TEST_F(AutomaticReadingSetup, ModeAndServiceEnableTheirControls) {
    struct Case {
        int mode;
        int service;
        bool schedule;
        bool numbers;
        int stops;  // choosing the mode ends the automatic connections at once
    };
    // In these cases only mode 2 enables the scheduling controls, service 3 disables both number
    // fields while services 4 to 7 enable them, and choosing mode 0 or 2 stops the connections
    // while mode 1 does not.
    const Case cases[] = {
        {0, 3, false, false, 1}, {1, 4, false, true, 0}, {2, 5, true, true, 1},
        {2, 3, true, false, 1},  {1, 7, false, true, 0}, {0, 6, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " service " << c.service);
        stops = 0;
        // Start from the other end so that every click changes something.
        AutomaticReadingValues v;
        v.mode = c.mode == 2 ? 0 : 2;
        // Starts on service 3 when the target service enables the numbers and on service 4
        // otherwise, so clicking the target service always toggles the number fields.
        v.messageService = MessageNumbersEnabled(c.service) ? 3 : 4;
        AutomaticReadingDialog& d = open(v);
        d.modeButton(c.mode)->click();
        d.serviceButton(c.service)->click();
        EXPECT_EQ(d.nowButton()->isEnabled(), c.schedule);
        EXPECT_EQ(d.laterButton()->isEnabled(), c.schedule);
        EXPECT_EQ(d.repeatBar()->isEnabled(), c.schedule);
        EXPECT_EQ(d.serviceNumberEdit()->isEnabled(), c.numbers);
        EXPECT_EQ(d.alarmNumberEdit()->isEnabled(), c.numbers);
        EXPECT_EQ(stops, c.stops);
        EXPECT_EQ(d.result().values.mode, c.mode);
        EXPECT_EQ(d.result().values.messageService, c.service);
    }
}

TEST_F(AutomaticReadingSetup, AProtocolFillsItsDefaultServiceNumberOnlyIntoAnEmptyField) {
    struct Case {
        int service;
        const char* before;
        const char* after;
    };
    // Services 4, 5 and 6 fill their default number into an empty field, service 7 fills nothing,
    // and a field that already holds text keeps it. In every case focus moves to the number field.
    const Case cases[] = {
        {4, "", "0000 000 001"}, {5, "", "0000 000 011"}, {6, "", "0000 000 021"}, {7, "", ""},
        {5, "0123", "0123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "service " << c.service << " '" << c.before << "'");
        AutomaticReadingValues v;
        v.messageService = 3;
        v.serviceNumber = c.before;
        AutomaticReadingDialog& d = open(v);
        d.serviceButton(c.service)->click();
        EXPECT_EQ(d.serviceNumberEdit()->text().toStdString(), c.after);
        EXPECT_EQ(d.focusWidget(), d.serviceNumberEdit());
    }
}

TEST_F(AutomaticReadingSetup, RepeatIntervalStopsAtItsEndsWithoutWrapping) {
    struct Case {
        bool testMode;
        int stored;
        int lowest;
        const char* shown;  // the stored value as the dialog shows it
    };
    // Test mode lowers the bottom of the range from 1 to 0. A stored 0 outside test mode is raised
    // to 1 and shown as "01", since the text is padded to two digits.
    const Case cases[] = {{false, 1, 1, "01"}, {false, 0, 1, "01"}, {true, 0, 0, "00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "test mode " << c.testMode << " stored " << c.stored);
        AutomaticReadingValues v;
        v.mode = 2;
        v.repeatHours = c.stored;
        AutomaticReadingDialog& d = open(v, c.testMode);
        QScrollBar* bar = d.repeatBar();
        EXPECT_EQ(d.repeatText()->text().toStdString(), c.shown);
        // One step down from the lowest value stays there instead of wrapping to the top.
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        EXPECT_EQ(bar->value(), c.lowest);
        bar->setValue(kRepeatHoursMax - 1);
        // From kRepeatHoursMax - 1, two steps up stop at the maximum, which is shown as "168".
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(bar->value(), kRepeatHoursMax);
        EXPECT_EQ(d.repeatText()->text(), QStringLiteral("168"));
        bar->setValue(7);
        EXPECT_EQ(d.repeatText()->text(), QStringLiteral("07"));
        EXPECT_EQ(d.result().values.repeatHours, 7);
    }
}

TEST_F(AutomaticReadingSetup, RecordsToReadShowOnlyWhilePartReadingIsTicked) {
    AutomaticReadingValues v;
    v.mode = 2;
    AutomaticReadingDialog& d = open(v);
    // Shown so that isVisible reflects the check box rather than a hidden parent.
    d.show();
    EXPECT_FALSE(d.readLastBox()->isVisible());
    d.partOnlyBox()->click();
    EXPECT_TRUE(d.readLastBox()->isVisible());
    d.partOnlyBox()->click();
    EXPECT_FALSE(d.readLastBox()->isVisible());
}

TEST_F(AutomaticReadingSetup, WatchdogNoteShowsOnlyWithoutTheWatchdog) {
    for (bool watchdog : {false, true}) {
        // Built from default values; only the watchdog flag changes between the two passes.
        AutomaticReadingDialog& d = open({}, false, watchdog);
        d.show();
        EXPECT_EQ(d.watchdogNote()->isVisible(), !watchdog);
    }
}

TEST_F(AutomaticReadingSetup, LaterShowsTheChosenStartAndNowPutsItBack) {
    struct Case {
        const char* dateFormat;
        const char* text;
    };
    for (const Case& c :
         {Case{"dd/MM/yy", "23:00:05 14/11/23"}, Case{"yyyy-MM-dd", "23:00:05 2023-11-14"}}) {
        SCOPED_TRACE(c.dateFormat);
        AutomaticReadingValues v;
        v.mode = 2;
        AutomaticReadingDialog& d = open(v, false, false, c.dateFormat);
        // kNow is 22:13:20, so adding 46 min 45 s gives 23:00:05 on the same day; the button shows
        // that time followed by the date in the dialog's format.
        const Time later = kNow + 46 * 60 + 45;

        askedStart.reset();  // the time dialog cancelled: still now
        d.laterButton()->click();
        EXPECT_TRUE(d.nowButton()->isChecked());
        EXPECT_EQ(d.laterButton()->text(), QStringLiteral("Later"));
        EXPECT_EQ(d.result().start, kNow);

        askedStart = later;
        d.laterButton()->click();
        EXPECT_EQ(d.laterButton()->text().toStdString(), c.text);
        EXPECT_TRUE(d.laterButton()->isChecked());
        EXPECT_EQ(d.result().start, later);

        // Now takes the clock at the moment of the click, kNow + 10, not the time the dialog
        // opened; the clock is reset afterwards so the next pass starts at kNow.
        clock.set(kNow + 10);
        d.nowButton()->click();
        EXPECT_EQ(d.laterButton()->text(), QStringLiteral("Later"));
        EXPECT_EQ(d.result().start, kNow + 10);
        clock.set(kNow);
    }
}

TEST_F(AutomaticReadingSetup, ResultHoldsEveryEditedValue) {
    AutomaticReadingValues v;
    v.mode = 0;
    v.repeatHours = 3;
    v.readXReadings = 100;
    v.messageService = 3;
    AutomaticReadingDialog& d = open(v);
    d.modeButton(2)->click();
    d.repeatBar()->setValue(12);
    d.partOnlyBox()->click();
    d.readLastBox()->setValue(250);
    d.requestSetupBox()->click();
    d.allowAccessBox()->click();
    d.serviceButton(6)->click();
    d.serviceNumberEdit()->setText(QStringLiteral("0800 1"));
    // 25 digits are typed; the result keeps the first 22.
    QTest::keyClicks(d.alarmNumberEdit(), QStringLiteral("0123456789012345678901234"));
    const AutomaticReadingValues want{
        2, 12, 250, true, true, true, 6, "0800 1", "0123456789012345678901"};
    EXPECT_EQ(d.result().values, want) << "the recipient is cut at 22 characters";
}

TEST_F(AutomaticReadingSetup, AChosenServiceFillsTheNumbersAndItsProtocol) {
    // The real list, answered by its second ASCII button (the one with a prefix).
    ServiceProvidersDialog list(nullptr);
    ASSERT_GE(list.buttons().size(), 6u);
    // The second button carries the number "0000 000 002"; clicking it accepts the list and sets
    // its choice.
    EXPECT_EQ(list.buttons()[1]->text(), QStringLiteral("0000 000 002"));
    list.buttons()[1]->click();
    ASSERT_TRUE(list.choice());
    EXPECT_EQ(list.result(), QDialog::Accepted);

    AutomaticReadingValues v;
    v.messageService = 6;
    v.serviceNumber = "999";
    v.alarmNumber = "07700";
    chosenService = list.choice();
    AutomaticReadingDialog& d = open(v);
    d.servicesButton()->click();
    EXPECT_EQ(d.serviceNumberEdit()->text(), QStringLiteral("0000 000 002"));
    // The chosen service replaces the number, prefixes "s" to the existing recipient 07700, and
    // checks its protocol, 4, in place of 6.
    EXPECT_EQ(d.alarmNumberEdit()->text(), QStringLiteral("s07700"));
    EXPECT_TRUE(d.serviceButton(4)->isChecked());
    EXPECT_FALSE(d.serviceButton(6)->isChecked());

    // A choice without number or prefix changes only the protocol.
    chosenService = ServiceChoice{"", 5, ""};
    d.servicesButton()->click();
    EXPECT_EQ(d.serviceNumberEdit()->text(), QStringLiteral("0000 000 002"));
    EXPECT_EQ(d.alarmNumberEdit()->text(), QStringLiteral("s07700"));
    EXPECT_TRUE(d.serviceButton(5)->isChecked());
}

TEST(ServiceProvidersList, OpenedFromTheSetupItsButtonChoosesTheService) {
    FixedClock clock{kNow};
    RecordingUser user;
    AutomaticReadingValues v;
    v.messageService = 3;
    // Built without hooks, so the services button opens the real provider list as a modal, which
    // the answerer below handles.
    AutomaticReadingDialog d(nullptr, v, clock, user, "dd/MM/yy", false, false);
    d.show();
    ModalAnswerer answer([](QWidget* w) {
        auto* list = qobject_cast<ServiceProvidersDialog*>(w);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->windowTitle(),
                  QStringLiteral("Service Providers for text messages and pagers"));
        list->buttons().back()->click();  // the last UCP service
    });
    d.servicesButton()->click();
    EXPECT_EQ(answer.answered, 1);
    // The last button fills in its number and selects service 6, which also enables the number
    // field.
    EXPECT_EQ(d.serviceNumberEdit()->text(), QStringLiteral("0000 000 022"));
    EXPECT_TRUE(d.serviceButton(6)->isChecked());
    EXPECT_TRUE(d.serviceNumberEdit()->isEnabled());
}

TEST(AutomaticReadingTaken, SetsTheNextDueTimeStoresAndRestartsWhatTheModeNeeds) {
    struct Case {
        const char* name;
        Time start;
        int mode;
        bool allowAccess;
        int service;
        Time nextDue;
        std::vector<std::string> calls;
    };
    // Starts at or before kNow + 1 come out as kNow + 3, and kNow + 2 is kept. The calls always
    // begin with stop and end with save; mode 1 adds start, and allowed access or service 5 adds
    // alarms.
    const Case cases[] = {
        {"start past", kNow - 600, 2, false, 3, kNow + 3, {"stop", "save"}},
        {"start now", kNow + 1, 2, false, 0, kNow + 3, {"stop", "save"}},
        {"start later", kNow + 2, 2, false, 7, kNow + 2, {"stop", "save"}},
        {"units call", kNow, 1, false, 3, kNow + 3, {"stop", "start", "save"}},
        {"access", kNow, 0, true, 3, kNow + 3, {"stop", "alarms", "save"}},
        {"paging", kNow, 1, false, 5, kNow + 3, {"stop", "start", "alarms", "save"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        std::vector<std::string> calls;
        AutomaticReadingHooks hooks;
        hooks.stopAutomaticConnections = [&] { calls.push_back("stop"); };
        hooks.startAutomaticReading = [&] {
            EXPECT_EQ(settings.autoReadEnabled, 1) << "stored before the start";
            calls.push_back("start");
        };
        hooks.openAlarmList = [&] { calls.push_back("alarms"); };
        hooks.saveSettings = [&] { calls.push_back("save"); };
        AutomaticReadingResult r;
        r.values = {c.mode, 4, 80, true, true, c.allowAccess, c.service, "0800", "0777"};
        r.start = c.start;
        ApplyAutomaticReadingSetup(r, kNow, settings, hooks);
        EXPECT_EQ(settings.nextAutoReadTime, c.nextDue);
        EXPECT_EQ(calls, c.calls);
        // Reading the settings back must give the same values that were applied.
        EXPECT_EQ(AutomaticReadingFromSettings(settings), r.values);
    }
}

TEST(AutomaticReadingTaken, OpeningAsksThePasswordEveryTimeWhileAnythingRuns) {
    struct Case {
        int mode;
        bool live;
        bool passwordOk;
        bool asked;
        bool opens;
    };
    // Mode 0 with nothing running opens without asking. Any other mode, or anything live, asks
    // once with alwaysAsk true and opens only if the password is accepted.
    const Case cases[] = {
        {0, false, false, false, true},
        {1, false, false, true, false},
        {2, false, true, true, true},
        {0, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " live " << c.live);
        std::vector<bool> asked;
        const bool opens = MayOpenAutomaticReadingSetup(c.mode, c.live, [&](bool alwaysAsk) {
            asked.push_back(alwaysAsk);
            return c.passwordOk;
        });
        EXPECT_EQ(opens, c.opens);
        EXPECT_EQ(asked, c.asked ? std::vector<bool>{true} : std::vector<bool>{});
    }
}

}  // namespace
}  // namespace vantor::test
