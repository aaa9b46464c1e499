/*
 * A dialog that edits AutomaticReadingValues: the reading mode, the PC's start time and repeat
 * hours, partial reading, the setup and access options, and the paging service with its two
 * numbers. result() rebuilds the values from the widgets on every call, and updateEnabling and
 * chooseService read it too. keptMode_ and keptService_ are returned when no radio button is
 * checked, so an out-of-range stored value survives. start_ holds the chosen start time apart from
 * any widget. The hooks, when set, replace the start-time dialog and the service chooser, and stop
 * automatic connections when the mode changes.
 */
#include "setup/AutomaticReadingDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include "base/Clock.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "platform/QtText.h"
#include "setup/ServiceProvidersDialog.h"
#include "setup/TimeDialog.h"

namespace vantor {

namespace {

// Indexed by mode id 0 to 2, the same ids the radio buttons are given.
constexpr int kModeTitles[] = {str::AutoReadModeNone, str::AutoReadModeUnits, str::AutoReadModePc};
// Indexed by service minus kMessageServiceNone, so the five titles must follow the order of the
// service constants.
constexpr int kServiceTitles[] = {str::MessageServiceNone, str::MessageServiceAscii,
                                  str::MessageServiceTap, str::MessageServiceUcp,
                                  str::MessageServiceSpecial};

}  // namespace

AutomaticReadingDialog::AutomaticReadingDialog(QWidget* parent,
                                               const AutomaticReadingValues& values,
                                               const Clock& clock, User& user,
                                               const std::string& shortDateFormat, bool testMode,
                                               bool watchdogEnabled,
                                               AutomaticReadingDialogHooks hooks)
    : QDialog(parent),
      clock_(clock),
      user_(user),
      shortDateFormat_(shortDateFormat),
      hooks_(std::move(hooks)),
      keptMode_(values.mode),
      keptService_(values.messageService),
      start_(clock.now()) {
    setWindowTitle(qtString(str::AutoReadSetupTitle));
    auto* layout = new QVBoxLayout(this);

    auto* modeBox = new QGroupBox(this);
    auto* modeLayout = new QVBoxLayout(modeBox);
    mode_ = new QButtonGroup(this);
    for (int m = 0; m < 3; ++m) {
        auto* radio = new QRadioButton(qtString(kModeTitles[m]), modeBox);
        mode_->addButton(radio, m);
        modeLayout->addWidget(radio);
    }
    // A mode outside 0 to 2 leaves every button unchecked, and result() then returns keptMode_.
    if (QAbstractButton* b = mode_->button(values.mode)) b->setChecked(true);
    // idClicked fires only on clicks, so the setChecked calls here and in chooseService do not run
    // modeChosen.
    connect(mode_, &QButtonGroup::idClicked, this, &AutomaticReadingDialog::modeChosen);
    layout->addWidget(modeBox);

    // The schedule of the PC's readings.
    auto* startBox = new QGroupBox(qtString(str::AutoReadStartBox), this);
    auto* startLayout = new QHBoxLayout(startBox);
    now_ = new QRadioButton(qtString(str::AutoReadStartNow), startBox);
    later_ = new QRadioButton(qtString(str::Later), startBox);
    // start_ was set to the clock's time at construction, which matches Now being checked.
    now_->setChecked(true);
    startLayout->addWidget(now_);
    startLayout->addWidget(later_);
    connect(now_, &QRadioButton::clicked, this, &AutomaticReadingDialog::startNow);
    connect(later_, &QRadioButton::clicked, this, &AutomaticReadingDialog::startLater);
    layout->addWidget(startBox);

    auto* repeatRow = new QHBoxLayout;
    repeatRow->addWidget(new QLabel(qtString(str::AutoReadRepeatEvery), this));
    repeatText_ = new QLineEdit(this);
    repeatText_->setReadOnly(true);
    // Three characters hold the largest hours value the bar allows.
    repeatText_->setMaxLength(3);
    repeatText_->setFixedWidth(
        repeatText_->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    repeatBar_ = new QScrollBar(Qt::Vertical, this);
    // The lower limit depends on testMode.
    repeatBar_->setRange(RepeatHoursMinimum(testMode), kRepeatHoursMax);
    // The upper arrow counts up.
    repeatBar_->setInvertedAppearance(true);
    // Both flags are needed: appearance alone flips the drawing, and controls alone flips the
    // arrows and keys.
    repeatBar_->setInvertedControls(true);
    repeatBar_->setFixedHeight(repeatText_->sizeHint().height());
    // setValue clamps to the range, so a stored value outside it is brought inside.
    repeatBar_->setValue(values.repeatHours);
    connect(repeatBar_, &QScrollBar::valueChanged, this, &AutomaticReadingDialog::showRepeat);
    // The initial value was set before the connection, so the text is filled here by hand.
    showRepeat(repeatBar_->value());
    repeatRow->addWidget(repeatText_);
    repeatRow->addWidget(repeatBar_);
    repeatRow->addWidget(new QLabel(qtString(str::AutoReadHours), this));
    repeatRow->addStretch();
    layout->addLayout(repeatRow);

    auto* partRow = new QHBoxLayout;
    partOnly_ = new QCheckBox(qtString(str::AutoReadPartOnly), this);
    partOnly_->setChecked(values.readPartOnly);
    readLastLabel_ = new QLabel(qtString(str::AutoReadReadLast), this);
    readLast_ = new QSpinBox(this);
    readLast_->setRange(1, 999999);
    readLast_->setValue(values.readXReadings);
    recordsLabel_ = new QLabel(qtString(str::AutoReadRecords), this);
    partRow->addWidget(partOnly_);
    partRow->addWidget(readLastLabel_);
    partRow->addWidget(readLast_);
    partRow->addWidget(recordsLabel_);
    partRow->addStretch();
    connect(partOnly_, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget* w : {static_cast<QWidget*>(readLastLabel_), static_cast<QWidget*>(readLast_),
                           static_cast<QWidget*>(recordsLabel_)})
            w->setVisible(on);
    });
    // The visibility starts from the stored value, because the toggled lambda runs only on later
    // changes.
    for (QWidget* w : {static_cast<QWidget*>(readLastLabel_), static_cast<QWidget*>(readLast_),
                       static_cast<QWidget*>(recordsLabel_)})
        w->setVisible(values.readPartOnly);
    layout->addLayout(partRow);

    requestSetup_ = new QCheckBox(qtString(str::AutoReadRequestSetup), this);
    requestSetup_->setChecked(values.requestSetup);
    layout->addWidget(requestSetup_);
    allowAccess_ = new QCheckBox(qtString(str::AutoReadAllowAccess), this);
    allowAccess_->setChecked(values.allowAccess);
    layout->addWidget(allowAccess_);

    // Paging of alarms.
    auto* serviceBox = new QGroupBox(qtString(str::MessageServiceBox), this);
    auto* serviceLayout = new QVBoxLayout(serviceBox);
    service_ = new QButtonGroup(this);
    // The buttons' ids are the service constants themselves, not indices from zero.
    for (int s = kMessageServiceNone; s <= kMessageServiceSpecial; ++s) {
        auto* radio =
            new QRadioButton(qtString(kServiceTitles[s - kMessageServiceNone]), serviceBox);
        service_->addButton(radio, s);
        serviceLayout->addWidget(radio);
    }
    // As with the mode, an unmatched service leaves every button unchecked, so keptService_ is
    // what result() returns.
    if (QAbstractButton* b = service_->button(values.messageService)) b->setChecked(true);
    connect(service_, &QButtonGroup::idClicked, this, &AutomaticReadingDialog::serviceChosen);
    auto* numbers = new QFormLayout;
    serviceNumber_ = new QLineEdit(qt(values.serviceNumber), serviceBox);
    alarmNumber_ = new QLineEdit(qt(values.alarmNumber), serviceBox);
    for (QLineEdit* e : {serviceNumber_, alarmNumber_}) e->setMaxLength(kMessageNumberMax);
    numbers->addRow(qtString(str::MessageServiceNumberLabel), serviceNumber_);
    numbers->addRow(qtString(str::AlarmRecipientLabel), alarmNumber_);
    serviceLayout->addLayout(numbers);
    services_ = new QPushButton(qtString(str::MessageServicesButton), serviceBox);
    services_->setAutoDefault(false);
    connect(services_, &QPushButton::clicked, this, &AutomaticReadingDialog::chooseService);
    serviceLayout->addWidget(services_);
    layout->addWidget(serviceBox);

    watchdogNote_ = new QLabel(qtString(str::WatchdogNote), this);
    watchdogNote_->setWordWrap(true);
    // The note appears only when the watchdog is disabled.
    watchdogNote_->setVisible(!watchdogEnabled);
    layout->addWidget(watchdogNote_);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);

    // Runs once so the enabled state matches the starting mode and service.
    updateEnabling();
}

AutomaticReadingResult AutomaticReadingDialog::result() const {
    AutomaticReadingResult r;
    AutomaticReadingValues& v = r.values;
    // checkedId is -1 when no button is checked.
    v.mode = mode_->checkedId() >= 0 ? mode_->checkedId() : keptMode_;
    v.repeatHours = repeatBar_->value();
    v.readXReadings = readLast_->value();
    v.readPartOnly = partOnly_->isChecked();
    v.requestSetup = requestSetup_->isChecked();
    v.allowAccess = allowAccess_->isChecked();
    v.messageService = service_->checkedId() >= 0 ? service_->checkedId() : keptService_;
    // toLatin1 replaces characters outside Latin-1 with '?'.
    v.serviceNumber = serviceNumber_->text().toLatin1().toStdString();
    v.alarmNumber = alarmNumber_->text().toLatin1().toStdString();
    r.start = start_;
    return r;
}

void AutomaticReadingDialog::startNow() {
    now_->setChecked(true);
    // Each press of Now resets the start to the current time.
    start_ = clock_.now();
    later_->setText(qtString(str::Later));
}

void AutomaticReadingDialog::startLater() {
    std::optional<Time> chosen;
    // A hook, when set, replaces the modal TimeDialog.
    if (hooks_.askStartTime) {
        chosen = hooks_.askStartTime(start_);
    } else {
        TimeDialog dialog(this, loadString(str::SetStartingTimeTitle), start_, clock_, user_,
                          shortDateFormat_);
        if (dialog.exec() == QDialog::Accepted) chosen = dialog.time();
    }
    if (!chosen) {
        // Nothing chosen: the start stays as it was.
        if (later_->text() == qtString(str::Later)) now_->setChecked(true);
        return;
    }
    start_ = *chosen;
    later_->setChecked(true);
    // The button's text then shows the chosen start.
    later_->setText(qt(LaterButtonText(start_, shortDateFormat_)));
}

void AutomaticReadingDialog::chooseService() {
    const std::optional<ServiceChoice> choice =
        hooks_.chooseService ? hooks_.chooseService() : ServiceProvidersDialog::Choose(this);
    if (!choice) return;
    // The choice is applied on top of the values now shown, so only the fields ApplyServiceChoice
    // sets are changed.
    AutomaticReadingValues v = result().values;
    ApplyServiceChoice(*choice, v);
    serviceNumber_->setText(qt(v.serviceNumber));
    alarmNumber_->setText(qt(v.alarmNumber));
    // Checking the button does not emit idClicked, so updateEnabling is called directly.
    if (QAbstractButton* b = service_->button(v.messageService)) b->setChecked(true);
    updateEnabling();
}

QRadioButton* AutomaticReadingDialog::modeButton(int mode) const {
    return qobject_cast<QRadioButton*>(mode_->button(mode));
}

QRadioButton* AutomaticReadingDialog::serviceButton(int messageService) const {
    return qobject_cast<QRadioButton*>(service_->button(messageService));
}

void AutomaticReadingDialog::modeChosen(int mode) {
    // Units calling in keep their connections until OK restarts them.
    if (mode != kAutoReadUnitsCall && hooks_.stopAutomaticConnections)
        hooks_.stopAutomaticConnections();
    updateEnabling();
}

void AutomaticReadingDialog::serviceChosen(int service) {
    updateEnabling();
    if (!MessageNumbersEnabled(service)) return;
    // A default number is filled in only when the field is empty, so a typed number is kept.
    if (serviceNumber_->text().isEmpty())
        serviceNumber_->setText(qt(DefaultServiceNumber(service)));
    serviceNumber_->setFocus();
}

void AutomaticReadingDialog::updateEnabling() {
    // The enabled state follows what result() reads from the widgets, falling back to the kept
    // values when nothing is checked.
    const bool schedule = ScheduleControlsEnabled(result().values.mode);
    for (QWidget* w : std::initializer_list<QWidget*>{now_, later_, repeatText_, repeatBar_})
        w->setEnabled(schedule);
    const bool numbers = MessageNumbersEnabled(result().values.messageService);
    serviceNumber_->setEnabled(numbers);
    alarmNumber_->setEnabled(numbers);
}

void AutomaticReadingDialog::showRepeat(int hours) {
    // Two digits at least, so 5 shows as "05" and 120 as "120".
    repeatText_->setText(QString::asprintf("%02d", hours));
}

}  // namespace vantor
