/*
 * Builds the General Settings page and the three sensor pages of the recorder set-up sheet, each a
 * view over the shared RecorderSheet. Every control writes its change into the sheet's page
 * structs at once, then calls refresh(), which reads the sheet back and sets every label, radio,
 * check and enabled state from it. The sheet computes the interval, periods, printer figures and
 * start rules, so the widgets hold no copy of their own. Both pages refresh on every show, so
 * changes made on one page appear on the other. The sheet and the context are held by reference
 * and must outlive the pages.
 */
#include "setup/recorder/RecorderSheetPages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "base/Clock.h"
#include "base/LocalTime.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "model/Logger.h"
#include "model/TextExport.h"
#include "platform/QtText.h"
#include "recorders/RecorderSheet.h"
#include "recorders/RecorderSheetPeriods.h"
#include "sensors/SensorTypes.h"
#include "setup/TimeDialog.h"

namespace vantor {

namespace {

constexpr std::size_t kOperatorLength = 23;
constexpr std::size_t kDescriptionLength = 22;
constexpr int kPt100Version = 100;
// "&Later" opens with the clock running unless the start lies further ahead than this.
constexpr Time kLiveStartMargin = 60;

// A bar that only counts its line steps: it stays in the middle of its range so both
// arrows always work; `step` gets +1 for the up arrow and -1 for the down arrow.
QScrollBar* stepBar(QWidget* parent, const QString& name, std::function<void(int)> step) {
    // The range 0..2 with the value at 1 leaves room for one step each way; the handler below
    // keeps it there.
    auto* bar = new QScrollBar(Qt::Vertical, parent);
    bar->setObjectName(name);
    bar->setRange(0, 2);
    bar->setValue(1);
    bar->setPageStep(1);
    bar->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, step](int action) {
        // actionTriggered comes after the position has moved but before the value is taken from
        // it, so putting the position back to 1 keeps the value at 1 and neither arrow ever
        // reaches an end.
        bar->setSliderPosition(1);
        if (action == QAbstractSlider::SliderSingleStepSub) step(+1);
        if (action == QAbstractSlider::SliderSingleStepAdd) step(-1);
    });
    return bar;
}

QRadioButton* addRadio(QButtonGroup* group, int id, const QString& text, QLayout* layout,
                       QWidget* parent) {
    // The radio's id in the group is the value that is written to the sheet, so it must match the
    // numbering the sheet uses.
    auto* radio = new QRadioButton(text, parent);
    group->addButton(radio, id);
    layout->addWidget(radio);
    return radio;
}

// An XB with a PT100 probe has no portable printer.
bool noPrinter(const Logger& unit) {
    return unit.unitType == UnitType::XB && unit.serialPrefix > kPt100Version;
}

bool isXc(const RecorderSheet& sheet) {
    return sheet.unit().unitType == UnitType::XC;
}

}  // namespace

// --- General Settings ------------------------------------------------------------------

GeneralSettingsTab::GeneralSettingsTab(RecorderSheet& sheet, RecorderSheetContext& context,
                                       QWidget* parent)
    : QWidget(parent), sheet_(sheet), context_(context) {
    // The widgets must exist before the tooltips and enabled states below are set on them.
    build();
    const Logger& unit = sheet_.unit();
    start_->setToolTip(qtString(str::SettingsCorrectTip));
    printerBar_->setToolTip(qtString(str::PrinterPeriodTip));
    // Only an XC shows the description field; on other units it stays hidden.
    descriptionLabel_->setVisible(isXc(sheet_));
    description_->setVisible(isXc(sheet_));
    if (isXc(sheet_)) {
        for (QCheckBox* check : checks_) check->setEnabled(false);
    }
    // Set once here, but refresh() also forces the sheet's printout off for such units, so the
    // page cannot turn it on.
    printout_->setEnabled(!noPrinter(unit));
}

void GeneralSettingsTab::build() {
    auto* layout = new QGridLayout(this);

    auto* recorded = new QGroupBox(this);
    auto* recordedLayout = new QVBoxLayout(recorded);
    valueRecorded_ = new QButtonGroup(this);
    // Ids 0, 1 and 2 go straight into generalPage.valueRecorded by the idClicked handler below.
    addRadio(valueRecorded_, 0, qtString(str::AtRegularTimes), recordedLayout, recorded);
    addRadio(valueRecorded_, 1, qtString(str::MaximumInPeriod), recordedLayout, recorded);
    addRadio(valueRecorded_, 2, qtString(str::MinimumInPeriod), recordedLayout, recorded);
    layout->addWidget(recorded, 0, 0);

    auto* interval = new QGroupBox(qtString(str::IntervalGroupLabel), this);
    auto* intervalLayout = new QGridLayout(interval);
    intervalText_ = new QLabel(interval);
    intervalText_->setObjectName(QStringLiteral("intervalText"));
    intervalUnit_ = new QLabel(interval);
    intervalUnit_->setObjectName(QStringLiteral("intervalUnit"));
    intervalBar_ =
        stepBar(interval, QStringLiteral("intervalBar"), [this](int step) { stepInterval(step); });
    // Id 0 is minutes and id 1 is seconds; the handler below maps the id to ChooseMinutes or
    // ChooseSeconds.
    secondsMode_ = new QButtonGroup(this);
    minutes_ = new QRadioButton(qtString(str::MinutesLabel), interval);
    minutes_->setObjectName(QStringLiteral("minutesRadio"));
    seconds_ = new QRadioButton(qtString(str::SecondsLabel), interval);
    seconds_->setObjectName(QStringLiteral("secondsRadio"));
    secondsMode_->addButton(minutes_, 0);
    secondsMode_->addButton(seconds_, 1);
    intervalLayout->addWidget(intervalText_, 0, 0);
    intervalLayout->addWidget(intervalBar_, 0, 1, 2, 1);
    intervalLayout->addWidget(intervalUnit_, 0, 2);
    intervalLayout->addWidget(minutes_, 1, 0);
    intervalLayout->addWidget(seconds_, 1, 2);
    totalPeriod_ = new QLabel(interval);
    totalPeriod_->setObjectName(QStringLiteral("totalPeriod"));
    auto* totalLabel = new QLabel(qtString(str::TotalPeriodLabel), interval);
    intervalLayout->addWidget(totalLabel, 2, 0);
    intervalLayout->addWidget(totalPeriod_, 2, 1, 1, 2);
    layout->addWidget(interval, 0, 1);

    auto* full = new QGroupBox(this);
    auto* fullLayout = new QVBoxLayout(full);
    whenFull_ = new QButtonGroup(this);
    // Ids 0 and 1 go straight into generalPage.whenFull.
    addRadio(whenFull_, 0, qtString(str::StopRecordingWhenFull), fullLayout, full);
    addRadio(whenFull_, 1, qtString(str::OverwriteOldestData), fullLayout, full);
    layout->addWidget(full, 1, 0);

    auto* start = new QGroupBox(this);
    auto* startLayout = new QVBoxLayout(start);
    startChoice_ = new QButtonGroup(this);
    // These ids are the sheet's start constants, so startRadio(kStart...) finds each radio by its
    // choice.
    addRadio(startChoice_, kStartNow, qtString(str::AutoReadStartNow), startLayout, start)
        ->setObjectName(QStringLiteral("startNow"));
    addRadio(startChoice_, kStartOnTheHour, qtString(str::StartOnTheHour), startLayout, start)
        ->setObjectName(QStringLiteral("startOnTheHour"));
    addRadio(startChoice_, kStartLater, qtString(str::StartLaterButton), startLayout, start)
        ->setObjectName(QStringLiteral("startLater"));
    layout->addWidget(start, 1, 1);

    auto* sensors = new QGroupBox(qtString(str::WhichSensorsUsed), this);
    auto* sensorsLayout = new QVBoxLayout(sensors);
    const char* checkNames[3] = {"internalCheck", "externalCheck", "doorCheck"};
    for (std::size_t i = 0; i < checks_.size(); ++i) {
        checks_[i] = new QCheckBox(sensors);
        checks_[i]->setObjectName(QString::fromLatin1(checkNames[i]));
        sensorsLayout->addWidget(checks_[i]);
        const int channel = static_cast<int>(i);
        // clicked fires only on a user's click, not on setChecked in refresh(), so refreshing
        // never starts a channel toggle.
        connect(checks_[i], &QCheckBox::clicked, this,
                [this, channel](bool checked) { channelToggled(channel, checked); });
    }
    layout->addWidget(sensors, 2, 0);

    auto* printer = new QGroupBox(this);
    auto* printerLayout = new QGridLayout(printer);
    printout_ = new QCheckBox(printer);
    printout_->setObjectName(QStringLiteral("printoutCheck"));
    printerLabel_ = new QLabel(qtString(str::PrinterReadingsLabel), printer);
    printerBar_ =
        stepBar(printer, QStringLiteral("printerBar"), [this](int step) { stepPrinter(step); });
    printedPeriod_ = new QLabel(printer);
    printedPeriod_->setObjectName(QStringLiteral("printedPeriod"));
    printProgress_ = new QProgressBar(printer);
    printProgress_->setObjectName(QStringLiteral("printProgress"));
    printProgress_->setRange(0, 100);
    printerLayout->addWidget(printout_, 0, 0, 1, 3);
    printerLayout->addWidget(printerLabel_, 1, 0);
    printerLayout->addWidget(printedPeriod_, 1, 1);
    printerLayout->addWidget(printerBar_, 1, 2, 2, 1);
    printerLayout->addWidget(printProgress_, 2, 0, 1, 2);
    layout->addWidget(printer, 2, 1);

    auto* texts = new QFormLayout;
    operator_ = new QLineEdit(this);
    operator_->setObjectName(QStringLiteral("operatorEdit"));
    // The line edit stops typing at the length the sheet keeps, 23 characters for the operator and
    // 22 for the description.
    operator_->setMaxLength(static_cast<int>(kOperatorLength));
    texts->addRow(qtString(str::OperatorLabel), operator_);
    description_ = new QLineEdit(this);
    description_->setObjectName(QStringLiteral("descriptionEdit"));
    description_->setMaxLength(static_cast<int>(kDescriptionLength));
    descriptionLabel_ = new QLabel(qtString(str::DescriptionHeading), this);
    descriptionLabel_->setBuddy(description_);
    texts->addRow(descriptionLabel_, description_);
    layout->addLayout(texts, 3, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    cal_ = new QPushButton(qtString(str::CalibrateButton), this);
    cal_->setObjectName(QStringLiteral("calButton"));
    start_ = new QPushButton(qtString(str::StartRecordingDataButton), this);
    start_->setObjectName(QStringLiteral("startButton"));
    buttons->addWidget(cal_);
    buttons->addStretch();
    buttons->addWidget(start_);
    layout->addLayout(buttons, 4, 0, 1, 2);

    // The lambdas below hold a reference into the sheet's page, so the sheet must live as long as
    // this tab.
    GeneralSettingsPage& g = sheet_.generalPage;
    connect(valueRecorded_, &QButtonGroup::idClicked, this, [&g](int id) { g.valueRecorded = id; });
    connect(whenFull_, &QButtonGroup::idClicked, this, [&g](int id) { g.whenFull = id; });
    connect(secondsMode_, &QButtonGroup::idClicked, this, [this](int id) {
        if (id == 1) {
            // The sheet, not the tab, changes the interval and its unit for the new mode;
            // refresh() then shows the result.
            sheet_.ChooseSeconds();
        } else {
            sheet_.ChooseMinutes();
        }
        refresh();
    });
    connect(startChoice_, &QButtonGroup::idClicked, this, [this](int id) { chooseStart(id); });
    connect(printout_, &QCheckBox::clicked, this, [this](bool checked) {
        sheet_.generalPage.printout = checked;
        refresh();
    });
    connect(operator_, &QLineEdit::textEdited, this,
            [&g](const QString& text) { g.operatorText = text.toLatin1().toStdString(); });
    connect(description_, &QLineEdit::textEdited, this,
            [&g](const QString& text) { g.description = text.toLatin1().toStdString(); });
    connect(cal_, &QPushButton::clicked, this, &GeneralSettingsTab::calibrationWanted);
    connect(start_, &QPushButton::clicked, this, [this] {
        // The channel checks are read with the page's values even where they are locked.
        if (sheet_.unit().serialPrefix >= kPt100Version) {
            for (QCheckBox* check : checks_) check->setEnabled(true);
        }
        emit startRecordingWanted();
    });

    setTabOrder(operator_, description_);
}

void GeneralSettingsTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

// Checks the radio whose id is the sheet's value; an id without a radio, such as an unset choice,
// clears the whole group instead.
void GeneralSettingsTab::setChecked(QButtonGroup* group, int id) {
    if (QAbstractButton* button = group->button(id)) {
        button->setChecked(true);
        return;
    }
    // No choice made: none of the radios shows one.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
}

QRadioButton* GeneralSettingsTab::startRadio(int choice) const {
    return qobject_cast<QRadioButton*>(startChoice_->button(choice));
}

void GeneralSettingsTab::refresh() {
    // Guards against a nested refresh while this one is still setting the controls.
    if (refreshing_) return;
    refreshing_ = true;
    GeneralSettingsPage& g = sheet_.generalPage;
    const Logger& unit = sheet_.unit();
    const bool xc = isXc(sheet_);

    intervalText_->setText(QString::number(g.intervalValue));
    // Writes to the sheet, not just the check box, so a unit with no printer never keeps printout
    // on.
    if (noPrinter(unit)) g.printout = false;
    printout_->setChecked(g.printout);
    printout_->setText(qtString(xc ? str::PrintListingInsteadOfGraph : str::PrintoutRequired));
    // An XC always offers the printer controls; other units only while printout is checked.
    const bool printer = xc || g.printout;
    for (QWidget* w : std::initializer_list<QWidget*>{printerBar_, printedPeriod_, printerLabel_,
                                                      printProgress_}) {
        w->setEnabled(printer);
    }
    // From this serial prefix on, the channel checks are locked and seconds are offered only with
    // the test flag; the start button unlocks the checks again before it signals.
    if (unit.serialPrefix >= kPt100Version) {
        for (QCheckBox* check : checks_) check->setEnabled(false);
        seconds_->setEnabled(context_.testFlag);
    }
    intervalUnit_->setText(qt(sheet_.IntervalUnitText()));

    const SensorTypePage* pages[3] = {&sheet_.internalPage, &sheet_.externalPage, &sheet_.doorPage};
    bool* used[3] = {&g.internalUsed, &g.externalUsed, &g.doorUsed};
    const int unusedTexts[3] = {str::InternalSensorSettings, str::ExternalSensorSettings,
                                str::DoorSensorSettings};
    for (std::size_t i = 0; i < 3; ++i) {
        *used[i] = pages[i]->sensorType > 0;
        checks_[i]->setChecked(*used[i]);
        checks_[i]->setText(
            *used[i] ? qt(sensorTypeInfo(fromStoredNumber<SensorType>(pages[i]->sensorType)).name)
                     : qtString(unusedTexts[i]));
    }

    // The printer period depends on the interval and the print readings, so it is recomputed
    // before the period texts and the percentage are read.
    sheet_.RecomputePrinterPeriod();
    totalPeriod_->setText(qt(sheet_.TotalPeriodText()));
    printedPeriod_->setText(qt(sheet_.PrintedPeriodText()));
    // With no percentage the bar keeps the value it last showed.
    if (const std::optional<int> percent = sheet_.PrintProgressPercent()) {
        printProgress_->setValue(*percent);
    }

    const bool nowOrLater = sheet_.StartNowOrLaterAllowed();
    startRadio(kStartNow)->setEnabled(nowOrLater);
    startRadio(kStartLater)->setEnabled(nowOrLater);
    // Re-checking from the sheet also undoes a radio click that the sheet did not take, such as a
    // cancelled "&Later".
    setChecked(startChoice_, g.startChoice);
    setChecked(valueRecorded_, g.valueRecorded);
    setChecked(whenFull_, g.whenFull);
    setChecked(secondsMode_, g.secondsMode);
    // setText only when the text differs, so an edit in progress keeps its cursor and undo
    // history.
    if (operator_->text() != qt(g.operatorText)) operator_->setText(qt(g.operatorText));
    if (description_->text() != qt(g.description)) description_->setText(qt(g.description));
    refreshing_ = false;
}

void GeneralSettingsTab::stepInterval(int step) {
    // The start choice is kept to see whether the sheet's interval step moved the start onto the
    // hour.
    const int before = sheet_.generalPage.startChoice;
    sheet_.StepInterval(step);
    // A start forced onto the hour takes the next hour as its time.
    if (before != kStartOnTheHour && sheet_.generalPage.startChoice == kStartOnTheHour) {
        // Sets the on-the-hour time from now, and the Later radio goes back to its plain text
        // because any chosen time no longer applies.
        sheet_.ChooseStart(kStartOnTheHour, context_.clock.now());
        startRadio(kStartLater)->setText(qtString(str::Later));
    }
    refresh();
}

void GeneralSettingsTab::stepPrinter(int step) {
    sheet_.StepPrintReadings(step);
    refresh();
}

void GeneralSettingsTab::chooseStart(int choice) {
    if (choice == kStartLater) {
        chooseLater();
        return;
    }
    // Now and on-the-hour take their time from the current clock; the Later radio drops any shown
    // time.
    sheet_.ChooseStart(choice, context_.clock.now());
    startRadio(kStartLater)->setText(qtString(str::Later));
    refresh();
}

void GeneralSettingsTab::chooseLater() {
    GeneralSettingsPage& g = sheet_.generalPage;
    const Time now = context_.clock.now();
    // The dialog opens with the clock running when the start is at most 60 ahead of now; for
    // example a start 30 ahead opens live, 90 ahead opens fixed.
    const bool live = g.recordingStart <= now + kLiveStartMargin;
    TimeDialog dialog(this, loadString(str::SetStartingTimeTitle), g.recordingStart, context_.clock,
                      context_.user, context_.shortDateFormat, live,
                      AllowedStartDelay(sheet_.unit().unitType));
    // Rejected, nothing changes and refresh() below puts the radio back on the sheet's previous
    // start.
    if (context_.runModal(dialog) == QDialog::Accepted) {
        g.recordingStart = dialog.time();
        g.startChoice = kStartLater;
        // Also kept in the shared context, so the next set-up offers the same start time.
        context_.chosenStartTime = g.recordingStart;
        const std::string format = DateTimeFormat(false, context_.shortDateFormat);
        // The Later radio shows the chosen time in the short-date format in place of its label.
        startRadio(kStartLater)->setText(qt(formatLocalTime(format.c_str(), g.recordingStart)));
    }
    refresh();
}

void GeneralSettingsTab::channelToggled(int channel, bool checked) {
    if (checked) {
        // Checking does not mark the channel used: the sensor page must give it a type, and
        // refresh() resets the check from that type.
        emit sensorPageWanted(channel);
        return;
    }
    GeneralSettingsPage& g = sheet_.generalPage;
    bool* used[3] = {&g.internalUsed, &g.externalUsed, &g.doorUsed};
    SensorTypePage* pages[3] = {&sheet_.internalPage, &sheet_.externalPage, &sheet_.doorPage};
    *used[channel] = false;
    // Unchecking clears the channel's type, which is what refresh() reads as unused.
    pages[channel]->sensorType = 0;
    refresh();
}

// --- the sensor pages ------------------------------------------------------------------

SensorTypeTab::SensorTypeTab(RecorderSheet& sheet, SensorPageKind kind, bool testFlag,
                             QWidget* parent)
    : QWidget(parent), sheet_(sheet), kind_(kind), testFlag_(testFlag) {
    auto* layout = new QVBoxLayout(this);
    types_ = new QButtonGroup(this);
    // Radios are built from the choices without an external PT100; refresh() enables or disables
    // them for the sheet's current state.
    for (const SensorChoice& c : SensorPageChoices(kind_, testFlag_, false)) {
        auto* radio = new QRadioButton(QString::fromLatin1(c.label), this);
        radio->setObjectName(QStringLiteral("type%1").arg(c.type));
        // The radio's id is the sensor type number written to the page.
        types_->addButton(radio, c.type);
        layout->addWidget(radio);
    }
    auto* form = new QFormLayout;
    description_ = new QLineEdit(this);
    description_->setObjectName(QStringLiteral("descriptionEdit"));
    description_->setMaxLength(static_cast<int>(kDescriptionLength));
    form->addRow(qtString(str::DescriptionHeading), description_);
    layout->addLayout(form);
    done_ = new QPushButton(qtString(str::ArchiveDoneButton), this);
    done_->setObjectName(QStringLiteral("doneButton"));
    done_->setToolTip(qtString(str::PageDoneTip));
    layout->addWidget(done_, 0, Qt::AlignRight);
    layout->addStretch();

    connect(types_, &QButtonGroup::idClicked, this, [this](int type) {
        page().sensorType = type;
        refresh();
    });
    connect(description_, &QLineEdit::textEdited, this,
            [this](const QString& text) { page().description = text.toLatin1().toStdString(); });
    connect(done_, &QPushButton::clicked, this, &SensorTypeTab::done);
}

SensorTypePage& SensorTypeTab::page() const {
    if (kind_ == SensorPageKind::External) return sheet_.externalPage;
    if (kind_ == SensorPageKind::Door) return sheet_.doorPage;
    // Any kind other than External or Door uses the internal page.
    return sheet_.internalPage;
}

QRadioButton* SensorTypeTab::choice(int type) const {
    return qobject_cast<QRadioButton*>(types_->button(type));
}

void SensorTypeTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

void SensorTypeTab::refresh() {
    // Only types that got a radio at construction can be enabled here; choices with no radio are
    // passed over.
    for (const SensorChoice& c : SensorPageChoices(kind_, testFlag_, sheet_.ExternalPt100())) {
        if (QAbstractButton* radio = types_->button(c.type)) radio->setEnabled(c.enabled);
    }
    // A type with no radio, such as 0 for unused, leaves whatever radio was checked.
    if (QAbstractButton* radio = types_->button(page().sensorType)) radio->setChecked(true);
    if (description_->text() != qt(page().description))
        description_->setText(qt(page().description));
}

}  // namespace vantor
