/*
 * Drives the collection-unit setup sheet and its pages through their widgets and checks both what
 * they display and what they write back to the Logger and SensorGroup. Each test builds its sheet
 * from a CuSheetConfig that points at the fixture's RecordingUser, FixedClock and temporary
 * folder, so answers, time and files are fixed. Widgets are found by object name through the child
 * helper. Modal showings are handled by SheetScript, whose QTimer polls the visible sheet and
 * plays one queued step per showing, while TestPage stands in for the pages built from config
 * callbacks and counts the calls it receives.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest/QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "gui/GuiFixture.h"
#include "model/Logger.h"
#include "model/SetupFile.h"
#include "sensors/Sensor.h"
#include "setup/SaveRestorePage.h"
#include "setup/ServiceProvidersDialog.h"
#include "setup/cu/AdvancedSettingsPage.h"
#include "setup/cu/CuSetupSheetDialog.h"
#include "setup/cu/GeneralSetupPage.h"
#include "setup/cu/ReplaceSensorsDialog.h"
#include "setup/cu/StepBar.h"
#include "sheets/CuSheet.h"

namespace vantor {
namespace {

// Plays one step each time the sheet is shown; once the steps are used up it cancels
// and gives up (answering Yes from then on), so that a sheet shown once too often
// cannot keep the test waiting.
class SheetScript {
public:
    // The steps are moved in and run in order, one per showing of the sheet; the timer and the
    // connections capture this, so the script must not outlive the sheet it watches.
    SheetScript(QDialog& sheet, RecordingUser& user, std::vector<std::function<void()>> steps)
        : steps_(std::move(steps)) {
        // A sheet shown again comes back within one turn of the event loop: it is its
        // ending that makes the next showing a new one.
        QObject::connect(&sheet, &QDialog::finished, [this] { armed_ = true; });
        // The timer polls every 5 ms instead of waiting for a show event, so a step runs from
        // inside the sheet's own modal event loop.
        QObject::connect(&timer_, &QTimer::timeout, [this, &sheet, &user] {
            // armed_ starts true, so the first showing plays step 0; after that only a finished
            // signal re-arms it, so one showing never plays two steps.
            if (!sheet.isVisible() || !armed_) return;
            armed_ = false;
            ++shown;
            if (next_ < steps_.size()) {
                steps_[next_++]();
                return;
            }
            // Out of steps: answering Yes lets any "cancel setup?" question end the loop, and the
            // showing still counts in shown.
            user.setAnswer(true);
            sheet.reject();
        });
        timer_.start(5);
    }
    // Number of showings seen, including one that ran out of steps; the tests compare it with the
    // number of steps they queued.
    int shown = 0;

private:
    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
    bool armed_ = true;
    QTimer timer_;
};

// A page that stands for the search and transmitter pages built elsewhere: it counts
// what it is told and can refuse to leave.
class TestPage : public QWidget, public CuSheetPage {
public:
    // Each override only counts its call, so a test can check how often the sheet activated, left
    // or closed the page.
    explicit TestPage(QWidget* parent) : QWidget(parent) {}
    void OnSetActive() override { ++activated; }
    bool OnKillActive() override {
        ++leaving;
        // Returning false makes the sheet keep this page current; see the showFirstPage checks in
        // the transmitter list test.
        return mayLeave;
    }
    void OnSheetClosing() override { ++closing; }
    int activated = 0;
    int leaving = 0;
    int closing = 0;
    bool mayLeave = true;
};

class CuSetupSheetTest : public ::testing::Test {
protected:
    // Every test starts from a radio collection unit, serial 4321, with a 600-second interval and
    // one non-critical transmitter, Freezer, on channel 0.
    CuSetupSheetTest() {
        unit.unitType = UnitType::CollectionUnit;
        unit.cuModel = CuModel::Standard;
        unit.serialNumber = 4321;
        unit.interval = 600;
        unit.projectName = "Cold store";
        unit.connection = ConnectionKind::Radio;
        addTransmitter(0x0E010207, 0, "Freezer", false);
        // The setup file chooser is replaced with one that returns an empty QString without
        // asking, and the destructor puts the default back so that no other test inherits the
        // stub.
        setupFileChooser() = [](QWidget*, const QString&, bool) { return QString(); };
    }
    ~CuSetupSheetTest() override { setupFileChooser() = defaultSetupFileChooser(); }

    // The group takes ownership of the sensor; the returned pointer is kept only for identity
    // checks against currentTransmitter and editedTransmitter.
    Sensor* addTransmitter(std::uint32_t serial, int channel, const char* name, bool critical) {
        auto s = std::make_unique<Sensor>();
        s->serialNumber = serial;
        s->channelNumber = channel;
        s->name = name;
        s->type = SensorType::Standard;
        s->criticalAlarm = critical ? 1 : 0;
        return list.Add(std::move(s));
    }

    CuSheetConfig config() {
        CuSheetConfig c;
        c.user = &user;
        c.clock = &clock;
        // Each test gets its own temporary folder as the application directory, so saved files
        // never mix between tests.
        c.appDirectory = dir.path().toStdString();
        return c;
    }

    template <typename T>
    static T* child(QWidget* parent, const char* name) {
        T* w = parent->findChild<T*>(name);
        // EXPECT_NE is non-fatal: a missing widget is reported with its name, and nullptr is still
        // returned to the caller.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QTemporaryDir dir;
    RecordingUser user;
    // A fixed time makes the start time returned by Edit and the report date predictable.
    FixedClock clock{1'797'249'600};
    Logger unit;
    SensorGroup list;
};

TEST_F(CuSetupSheetTest, IntervalBarStepsOnlyByLinesAndRecomputesThePrinterPeriod) {
    CuSetupSheetDialog sheet(config(), nullptr);
    sheet.Prepare("Set Up Collection Unit", unit, list, false);
    GeneralSetupPage* page = sheet.generalPage();
    EXPECT_EQ(page->intervalLabel()->text(), "10:00");
    // one channel at 10 minutes: 32768 x 600 / 60 minutes = 5461 hours
    EXPECT_EQ(page->totalPeriodLabel()->text(), "227 days 13 hrs");

    struct Step {
        QAbstractSlider::SliderAction action;
        const char* shown;
    };
    // The bar moves through a fixed list of intervals: 12:00 is its top, so the page step and the
    // jump to maximum stay there, and each single step down goes back one entry, to 10:00 and then
    // 6:00.
    const Step steps[] = {
        {QAbstractSlider::SliderSingleStepAdd, "12:00"},
        {QAbstractSlider::SliderPageStepAdd, "12:00"},
        {QAbstractSlider::SliderToMaximum, "12:00"},
        {QAbstractSlider::SliderSingleStepSub, "10:00"},
        {QAbstractSlider::SliderSingleStepSub, "6:00"},
    };
    for (const Step& s : steps) {
        page->intervalBar()->triggerAction(s.action);
        EXPECT_EQ(page->intervalLabel()->text(), s.shown) << s.action;
    }
    // At 360 s: 32768 x 360 / 3600 = 3276 hours, which is 136 days and 12 hours.
    EXPECT_EQ(page->totalPeriodLabel()->text(), "136 days 12 hrs");
    sheet.sheet()->WriteBack();
    // Only WriteBack copies the page back to the unit; until then the unit still holds 600.
    EXPECT_EQ(unit.interval, 360);
}

TEST_F(CuSetupSheetTest, ZeroMinutesTakeTheTestIntervalInTestMode) {
    unit.interval = 60;
    CuSheetConfig c = config();
    c.testMode = true;
    c.testIntervalSeconds = 20;
    CuSetupSheetDialog sheet(c, nullptr);
    sheet.Prepare("Set Up Collection Unit", unit, list, false);
    // Starting from 1:00, one step down reaches the zero entry, which test mode shows as
    // testIntervalSeconds, 0:20, rather than as a zero period.
    sheet.generalPage()->intervalBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(sheet.generalPage()->intervalLabel()->text(), "0:20");
}

TEST_F(CuSetupSheetTest, PrinterBarStaysWithinHalfTheTotalAndShowsItsShare) {
    addTransmitter(0x0E010307, 1, "Fridge", false);
    addTransmitter(0x0E010407, 2, "Chiller", false);
    addTransmitter(0x0E010507, 3, "Store", false);
    unit.printHours = 5000;
    CuSetupSheetDialog sheet(config(), nullptr);
    sheet.Prepare("Set Up Collection Unit", unit, list, false);
    GeneralSetupPage* page = sheet.generalPage();
    EXPECT_TRUE(page->printBar()->isHidden());
    page->printerCheck()->click();
    EXPECT_FALSE(page->printBar()->isHidden());
    // With four channels the 5461-hour total is shared: 1365 hours, which is 56 days and 21 hours.
    EXPECT_EQ(page->totalPeriodLabel()->text(), "56 days 21 hrs");
    EXPECT_EQ(page->printBar()->maximum(), 682);
    // The stored 5000 hours is clamped to the bar's maximum, half of 1365 rounded down to 682, so
    // the progress shows 100 percent.
    EXPECT_EQ(page->printBar()->value(), 682);
    EXPECT_EQ(page->printProgress()->value(), 100);
    page->printBar()->setValue(341);
    // 341 hours is 14 days and 5 hours, half of the bar's range, hence 50.
    EXPECT_EQ(page->printPeriodLabel()->text(), "14 days 5 hrs");
    EXPECT_EQ(page->printProgress()->value(), 50);
    sheet.sheet()->WriteBack();
    EXPECT_EQ(unit.printHours, 341);
}

TEST_F(CuSetupSheetTest, StoredCallHourAndModemStringShowAsTheUnitMeantThem) {
    struct Case {
        int storedHour;
        const char* hourShown;
        const char* storedInit;
        int plainModem;
        const char* initShown;
    };
    // The cases check how stored values are shown: 105 shows as 05:00, 200 as 00:00, and 17
    // unchanged; an init string is extended or replaced according to plainModem, while one already
    // starting with AT is kept as it is.
    const Case cases[] = {
        {105, "05:00", "X2V1", 0, "ATX2V1E0S0=2+IPR=19200"},
        {200, "00:00", "", 1, "ATX2V1E0S0=2&W0Z0"},
        {17, "17:00", "ATZ", 0, "ATZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hourShown);
        unit.callHour = c.storedHour;
        unit.modemInit = c.storedInit;
        unit.plainModem = c.plainModem;
        // A new sheet per case, because Prepare reads the unit only once.
        CuSetupSheetDialog sheet(config(), nullptr);
        sheet.Prepare("Set Up Collection Unit", unit, list, false);
        AdvancedSettingsPage* page = sheet.advancedPage();
        EXPECT_EQ(child<QLabel>(page, "callHourLabel")->text(), c.hourShown);
        EXPECT_EQ(child<QLineEdit>(page, "modemInitEdit")->text(), c.initShown);
    }
}

TEST_F(CuSetupSheetTest, AdvancedControlsFollowModemCallModeAndOversight) {
    // At hour 0, one step down wraps to 23:00, as checked after the call-daily click.
    unit.callHour = 0;
    CuSetupSheetDialog sheet(config(), nullptr);
    sheet.Prepare("Set Up Collection Unit", unit, list, false);
    AdvancedSettingsPage* page = sheet.advancedPage();
    auto* computer = child<QLineEdit>(page, "computerNumberEdit");
    auto* service = child<QLineEdit>(page, "serviceNumberEdit");
    auto* hourBar = child<StepBar>(page, "callHourBar");
    auto* oversight = child<QCheckBox>(page, "oversightCheck");
    auto* phone = child<QLineEdit>(page, "unitPhoneEdit");

    EXPECT_FALSE(phone->isEnabled());  // a radio unit has no modem settings
    // Button 2 of the connection group selects the modem, as WriteBack confirms at the end of this
    // test.
    page->connectionGroup()->button(2)->click();
    EXPECT_TRUE(phone->isEnabled());
    EXPECT_FALSE(computer->isEnabled());  // downloaded manually

    page->callModeGroup()->button(kCallDaily)->click();
    EXPECT_TRUE(computer->isEnabled());
    EXPECT_TRUE(hourBar->isEnabled());
    EXPECT_FALSE(service->isEnabled());
    hourBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(child<QLabel>(page, "callHourLabel")->text(), "23:00");

    oversight->click();
    // Ticking oversight fills the computer number with the oversight service number.
    EXPECT_EQ(computer->text().toStdString(), kOversightServiceNumber);

    page->callModeGroup()->button(kCallUcp)->click();
    EXPECT_FALSE(computer->isEnabled());
    EXPECT_FALSE(hourBar->isEnabled());
    EXPECT_TRUE(service->isEnabled());
    // Choosing UCP fills the service number with that mode's example number, and that value is
    // what gets written back.
    EXPECT_EQ(service->text().toStdString(), ExampleServiceNumber(kCallUcp));

    sheet.sheet()->WriteBack();
    EXPECT_EQ(unit.connection, ConnectionKind::Modem);
    EXPECT_EQ(unit.callMode, kCallUcp);
    EXPECT_EQ(unit.callHour, 23);
    EXPECT_EQ(unit.serviceNumber, ExampleServiceNumber(kCallUcp));
}

TEST_F(CuSetupSheetTest, MessageServiceChoiceFillsNumbersAndProtocol) {
    unit.connection = ConnectionKind::Modem;
    unit.callMode = kCallAscii;
    unit.callNumber = "07700900123";
    // The static chooser is replaced so the click does not open the real providers dialog; it is
    // restored right after the click so other tests see the real one.
    AdvancedSettingsPage::serviceChooser() = [](QWidget*) {
        return std::optional<ServiceChoice>(ServiceChoice{"555-0177", 5, "s"});
    };
    CuSetupSheetDialog sheet(config(), nullptr);
    sheet.Prepare("Set Up Collection Unit", unit, list, false);
    child<QPushButton>(sheet.advancedPage(), "messageServicesButton")->click();
    AdvancedSettingsPage::serviceChooser() = [](QWidget* parent) {
        return ServiceProvidersDialog::Choose(parent);
    };
    // The chosen prefix is put in front of the existing call number, and the call mode switches to
    // TAP.
    EXPECT_EQ(child<QLineEdit>(sheet.advancedPage(), "recipientEdit")->text(), "s07700900123");
    EXPECT_TRUE(sheet.advancedPage()->callModeGroup()->button(kCallTap)->isChecked());
    sheet.sheet()->WriteBack();
    EXPECT_EQ(unit.serviceNumber, "555-0177");
    EXPECT_EQ(unit.callNumber, "s07700900123");
    EXPECT_EQ(unit.callMode, kCallTap);
}

TEST_F(CuSetupSheetTest, MoreSettingsShowsTheModemStringWhichChangeAndDefaultEdit) {
    unit.modemInit = "ATZ";
    unit.plainModem = 1;
    CuSetupSheetDialog sheet(config(), nullptr);
    sheet.Prepare("Set Up Collection Unit", unit, list, false);
    AdvancedSettingsPage* page = sheet.advancedPage();
    auto* init = child<QLineEdit>(page, "modemInitEdit");
    // The modem string lives in a panel that starts hidden and is toggled by the more-settings
    // button.
    EXPECT_TRUE(init->parentWidget()->isHidden());
    child<QPushButton>(page, "moreSettingsButton")->click();
    EXPECT_FALSE(init->parentWidget()->isHidden());
    EXPECT_FALSE(init->isEnabled());
    child<QPushButton>(page, "changeModemInitButton")->click();
    EXPECT_TRUE(init->isEnabled());
    child<QPushButton>(page, "defaultModemInitButton")->click();
    // Default follows the modem kind: the plain string while plainModem is 1, and the GSM string
    // once the GSM box is ticked.
    EXPECT_EQ(init->text(), "ATX2V1E0S0=2&W0Z0");
    child<QCheckBox>(page, "gsmCheck")->click();
    child<QPushButton>(page, "defaultModemInitButton")->click();
    EXPECT_EQ(init->text(), "ATX2V1E0S0=2+IPR=19200");
    child<QPushButton>(page, "moreSettingsButton")->click();
    EXPECT_TRUE(init->parentWidget()->isHidden());
}

TEST_F(CuSetupSheetTest, FinishRefusalsKeepTheSheetOpen) {
    struct Case {
        const char* name;
        std::function<void(Logger&, SensorGroup&)> arrange;
        std::string message;
    };
    // Each case breaks exactly one rule that Finish checks and gives the single message expected
    // for it.
    const Case cases[] = {
        {"interval 0:00", [](Logger& u, SensorGroup&) { u.interval = 0; },
         loadString(str::PeriodZero)},
        {"no channel", [](Logger&, SensorGroup& l) { l.at(0).channelNumber = -1; },
         loadString(str::NoChannelsSet)},
        {"texts too long",
         [](Logger& u, SensorGroup&) {
             // texts 1+1+1+1+1+3+701, channels 32 + "Freezer": 748, 12 too many
             u.projectName = u.operatorName = u.callNumber = u.unitPhone = u.serviceNumber = "";
             u.modemInit = "AT";
             u.extraPort = std::string(700, 'x');
         },
         formatString(str::TextsTooLong, {12})},
        {"modem calls on alarms without a critical channel",
         [](Logger& u, SensorGroup&) {
             u.connection = ConnectionKind::Modem;
             u.callMode = kCallOnAlarms;
         },
         loadString(str::CriticalAlarmRequired)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's unit and list carry over between cases, so the fields the earlier cases
        // break are reset before each arrange.
        unit.interval = 600;
        list.at(0).channelNumber = 0;
        unit.extraPort.clear();
        c.arrange(unit, list);
        user.messages.clear();
        // Yes answers the cancel question that follows the rejecting second step, so Edit returns
        // without a third showing.
        user.setAnswer(true);
        CuSetupSheetDialog sheet(config(), nullptr);
        // First showing: accept is refused with the message and the sheet comes back; second
        // showing: reject ends the edit.
        SheetScript script(sheet, user, {[&] { sheet.accept(); }, [&] { sheet.reject(); }});
        // Edit returns an empty optional when the sheet ends without a start.
        EXPECT_FALSE(sheet.Edit("Set Up Collection Unit", unit, list));
        EXPECT_EQ(script.shown, 2);
        // Exactly one message per case shows that the refusal comes from the one rule broken, not
        // from the others.
        EXPECT_EQ(user.messages, std::vector<std::string>{c.message});
    }
}

TEST_F(CuSetupSheetTest, ModemUnitCallingDailyNeedsNoCriticalChannel) {
    unit.connection = ConnectionKind::Modem;
    unit.callMode = kCallDaily;
    user.setAnswer(true);
    int passwords = 0;
    CuSheetConfig c = config();
    // The first password check fails and every later one passes, so the first accept brings the
    // sheet back.
    c.passwordAccepted = [&] { return ++passwords > 1; };
    CuSetupSheetDialog sheet(c, nullptr);
    SheetScript script(
        sheet, user,
        {[&] { sheet.accept(); },
         [&] { sheet.generalPage()->findChild<QPushButton*>("startButton")->click(); }});
    const std::optional<Time> start = sheet.Edit("Set Up Collection Unit", unit, list);
    ASSERT_TRUE(start.has_value());
    // The start time comes from the injected clock.
    EXPECT_EQ(*start, clock.now());
    EXPECT_EQ(script.shown, 2);  // the first password was refused
    EXPECT_TRUE(user.messages.empty());
    // Yes is answered to both the send confirmation and the save-for-later question; no error
    // message appears, since calling daily needs no critical channel.
    EXPECT_EQ(user.questions, (std::vector<std::string>{loadString(str::ConfirmSendSettings),
                                                        loadString(str::SaveSetupForLater)}));
}

TEST_F(CuSetupSheetTest, LivePcCancelAnsweredNoWritesBackAndShowsTheSheetAgain) {
    CuSheetConfig c = config();
    // Outside the watchdog the sheet is the live PC collection variant: no advanced page, no
    // printer controls, and the live advice label is shown.
    c.underWatchdog = false;
    CuSetupSheetDialog sheet(c, nullptr);
    std::string projectAfterNo;
    SheetScript script(sheet, user,
                       {[&] {
                            EXPECT_EQ(sheet.windowTitle(), "Live PC Data Collection");
                            EXPECT_EQ(sheet.advancedPage(), nullptr);
                            EXPECT_TRUE(sheet.generalPage()->printBar()->isHidden());
                            EXPECT_TRUE(sheet.generalPage()->printerCheck()->isHidden());
                            EXPECT_FALSE(sheet.findChild<QLabel*>("liveAdvice")->isHidden());
                            auto* project = sheet.findChild<QLineEdit*>("projectEdit");
                            project->selectAll();
                            QTest::keyClicks(project, "Dairy");
                            // The user's answer is still the default here, which the test name
                            // gives as No; after that answer the edit is written back and the
                            // sheet is shown again.
                            sheet.reject();
                        },
                        [&] {
                            // Read from the unit at the second showing, which proves the No answer
                            // wrote the typed project back.
                            projectAfterNo = unit.projectName;
                            user.setAnswer(true);
                            sheet.reject();
                        }});
    EXPECT_FALSE(sheet.ChooseLiveStart(unit, list));
    EXPECT_EQ(script.shown, 2);
    EXPECT_EQ(projectAfterNo, "Dairy");
    // The cancel question was asked once for each reject.
    EXPECT_EQ(user.questions, (std::vector<std::string>(2, loadString(str::CancelSetup))));
}

TEST_F(CuSetupSheetTest, TransmitterListShowsChannelsAndOpensTheTransmitterPage) {
    // Channel -1 marks a transmitter without a channel; the list shows it as dashes.
    Sensor* spare = addTransmitter(0x0E010907, -1, "Spare", false);
    TestPage* transmitterPage = nullptr;
    CuSheetConfig c = config();
    c.searchPage = [](CuSheetHost&, QWidget* parent) { return new TestPage(parent); };
    c.transmitterPage = [&](CuSheetHost&, QWidget* parent) {
        return transmitterPage = new TestPage(parent);
    };
    CuSetupSheetDialog sheet(c, nullptr);
    sheet.Prepare("Set Up Collection Unit", unit, list, false);
    // the last transmitter has no channel: the page is there, none is chosen yet
    ASSERT_NE(sheet.transmitterPage(), nullptr);
    // Five tabs with both the search and transmitter pages present; without the transmitter page
    // there are four.
    EXPECT_EQ(sheet.tabs()->count(), 5);

    QListWidget* lines = sheet.generalPage()->transmitterList();
    ASSERT_EQ(lines->count(), 2);
    // The list shows the channel number plus one, so channel 0 appears as 1.
    EXPECT_EQ(lines->item(0)->text(), "  1  Freezer");
    EXPECT_EQ(lines->item(1)->text(), "---  Spare");
    EXPECT_EQ(sheet.currentTransmitter(), &list.at(0));
    EXPECT_EQ(lines->currentRow(), 0);

    // Passing nullptr removes the transmitter page and clears the current transmitter.
    sheet.ShowTransmitter(nullptr);
    EXPECT_EQ(sheet.tabs()->count(), 4);
    EXPECT_EQ(sheet.currentTransmitter(), nullptr);

    lines->setCurrentRow(1);
    EXPECT_EQ(sheet.currentTransmitter(), spare);
    // Editing re-adds the page for the selected row, makes it current and activates it once.
    child<QPushButton>(sheet.generalPage(), "editTransmitterButton")->click();
    ASSERT_NE(sheet.transmitterPage(), nullptr);
    EXPECT_EQ(sheet.tabs()->count(), 5);
    EXPECT_EQ(sheet.tabs()->currentWidget(), sheet.transmitterPage());
    EXPECT_EQ(sheet.editedTransmitter(), spare);
    EXPECT_EQ(transmitterPage->activated, 1);

    transmitterPage->mayLeave = false;
    // The refusal from OnKillActive keeps the transmitter page current; once it is allowed the
    // sheet moves to tab 0, and each attempt asked the page once.
    sheet.showFirstPage();
    EXPECT_EQ(sheet.tabs()->currentWidget(), sheet.transmitterPage());
    transmitterPage->mayLeave = true;
    sheet.showFirstPage();
    EXPECT_EQ(sheet.tabs()->currentIndex(), 0);
    EXPECT_EQ(transmitterPage->leaving, 2);
}

TEST_F(CuSetupSheetTest, LastAllocatedTransmitterIsChosenFirst) {
    Sensor* fridge = addTransmitter(0x0E010307, 1, "Fridge", false);
    CuSheetConfig c = config();
    c.transmitterPage = [](CuSheetHost&, QWidget* parent) { return new TestPage(parent); };
    CuSetupSheetDialog sheet(c, nullptr);
    sheet.Prepare("Set Up Collection Unit", unit, list, false);
    // Of the transmitters with a channel, the one added last is chosen, both in the list and for
    // editing.
    EXPECT_EQ(sheet.currentTransmitter(), fridge);
    EXPECT_EQ(sheet.editedTransmitter(), fridge);
    EXPECT_EQ(sheet.generalPage()->transmitterList()->currentRow(), 1);
    EXPECT_EQ(sheet.tabs()->count(), 4);  // no search page was given
}

TEST_F(CuSetupSheetTest, ContinueAsksWhetherToEraseOldData) {
    CuSetupSheetDialog sheet(config(), nullptr);
    sheet.Prepare("Set Up Collection Unit", unit, list, false);
    // The question is answered No and then Yes; keepOldData is 1 after No and 0 after Yes.
    for (const bool erase : {false, true}) {
        user.setAnswer(erase);
        child<QPushButton>(sheet.generalPage(), "continueButton")->click();
        EXPECT_EQ(unit.keepOldData, erase ? 0 : 1);
    }
    EXPECT_EQ(user.questions.back(), loadString(str::EraseOldDataQuestion));
}

TEST_F(CuSetupSheetTest, RestoreOntoAnotherUnitKeepsItsIdentityAndReloadsTheSheet) {
    const QString path = dir.filePath("cold.scu");
    {
        CuSetupSheetDialog sheet(config(), nullptr);
        sheet.Prepare("Set Up Collection Unit", unit, list, false);
        auto* project = child<QLineEdit>(sheet.generalPage(), "projectEdit");
        project->selectAll();
        QTest::keyClicks(project, "Dairy");
        // The chooser now returns the fixed path, so the save and the restore below both use the
        // same file.
        setupFileChooser() = [path](QWidget*, const QString&, bool) { return path; };
        ASSERT_TRUE(sheet.savePage()->saveSetup());
    }
    Logger other;
    other.unitType = UnitType::CollectionUnit;
    other.serialNumber = 9876;
    other.connection = ConnectionKind::Network;
    other.projectName = "Other";
    SensorGroup otherList;
    CuSetupSheetDialog sheet(config(), nullptr);
    sheet.Prepare("Set Up Collection Unit", other, otherList, false);
    // Restoring takes the project and transmitters from the file but keeps the target unit's
    // serial, connection and type.
    child<QPushButton>(sheet.savePage(), "restoreSetupButton")->click();
    EXPECT_EQ(child<QLineEdit>(sheet.generalPage(), "projectEdit")->text(), "Dairy");
    EXPECT_EQ(child<QLineEdit>(sheet.generalPage(), "serialEdit")->text(), "9876");
    EXPECT_EQ(other.serialNumber, 9876);
    EXPECT_EQ(other.connection, ConnectionKind::Network);
    EXPECT_EQ(other.unitType, UnitType::CollectionUnit);
    ASSERT_EQ(otherList.size(), 1u);
    // Restored transmitters belong to the unit being edited, not to the unit they were saved from.
    EXPECT_EQ(otherList.at(0).unit, &other);
    EXPECT_EQ(sheet.generalPage()->transmitterList()->item(0)->text(), "  1  Freezer");
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(CuSetupSheetTest, ZNumbersRefusesDuplicatesThenRenumbersAndStarts) {
    addTransmitter(0x65010307, 1, "Fridge", false);
    // No is the answer to the erase-old-data question asked before the start.
    user.setAnswer(false);
    CuSetupSheetDialog sheet(config(), nullptr);
    sheet.Prepare("Set Up Collection Unit", unit, list, false);
    int refused = 0;
    // The answerer handles the modal dialog that opens inside changeTransmitterNumbers, so the
    // call returns once the dialog closes.
    test::ModalAnswerer answerer([&](QWidget* modal) {
        auto* dialog = qobject_cast<ReplaceSensorsDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        for (int row = 0; row < 2; ++row) {
            dialog->partBox(row, 0)->setValue(12);
            dialog->partBox(row, 1)->setValue(34);
        }
        // Both rows get the same new number for the same type, so accept is refused with a message
        // and the dialog stays open.
        dialog->accept();  // both 12.34.07: refused
        refused = static_cast<int>(user.messages.size());
        EXPECT_TRUE(dialog->isVisible());
        // Changing one part on row 1 makes the numbers differ, so the second accept closes the
        // dialog.
        dialog->partBox(1, 1)->setValue(35);
        dialog->accept();
    });
    bool started = false;
    QObject::connect(&sheet, &QDialog::accepted, [&] { started = true; });
    sheet.generalPage()->changeTransmitterNumbers();
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(user.messages.front(), loadString(str::SameSerialAndType));
    EXPECT_EQ(list.at(0).serialNumber, 0x0E0C2207u);
    EXPECT_EQ(list.at(1).serialNumber, 0x670C2307u);
    EXPECT_EQ(unit.keepOldData, 1);  // "erase old data?" answered No
    // After the renumbering the sheet itself is accepted, which starts the unit.
    EXPECT_TRUE(started);
}

TEST_F(CuSetupSheetTest, PrintWritesTheReportAndOpensItWithoutAShell) {
    const QString old = QDir::currentPath();
    // The report is written to new-serials.txt in the current folder, so the test moves into the
    // temporary folder.
    QDir::setCurrent(dir.path());
    QUrl shown;
    // The viewer is replaced so that the opened URL is only recorded and nothing is launched.
    ReplaceSensorsDialog::reportViewer() = [&](const QUrl& url) {
        shown = url;
        return true;
    };
    std::vector<ReplaceSensorRow> rows = ReplaceSensorRows(list);
    ReplaceSensorsDialog dialog(rows, "4321", "Cold store", user, clock, nullptr);
    dialog.partBox(0, 0)->setValue(1);
    dialog.partBox(0, 1)->setValue(2);
    child<QPushButton>(&dialog, "printButton")->click();
    QFile file(dir.filePath("new-serials.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string text = file.readAll().toStdString();
    // The report text is one header line, the unit and project line, column headings, and one line
    // per row with its old number, name and new number.
    EXPECT_EQ(text,
              "VANTOR  Replace sensors Monday, December 14, 2026\n\n"
              "CU ser# 4321\tCold store\n\n"
              "Old #\t\tDescription\tNew #\n\n" +
                  rows[0].oldNumber + "\tFreezer\t01.02.07\n");
    EXPECT_EQ(shown, QUrl::fromLocalFile(dir.filePath("new-serials.txt")));

    // A folder in the way of the file: it cannot be replaced.
    ASSERT_TRUE(QDir(dir.path()).mkpath("blocked/new-serials.txt"));
    QDir::setCurrent(dir.filePath("blocked"));
    shown.clear();
    EXPECT_FALSE(dialog.printReport());
    // The folder and the viewer are restored before the final checks, so later tests get the
    // normal state back.
    QDir::setCurrent(old);
    ReplaceSensorsDialog::reportViewer() = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    // A failed write never reaches the viewer and is reported to the user with the file name.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(user.messages.back(), "Cannot save file new-serials.txt");
}

}  // namespace
}  // namespace vantor
