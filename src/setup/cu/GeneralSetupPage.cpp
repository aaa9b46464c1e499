/*
 * Builds the sheet's first page: project, operator and serial fields, the interval step bar, the
 * printer-period controls and the transmitter list with its buttons. Each user edit is written
 * straight into sheet_.values, while loadValues and refreshInterval push the values back into the
 * controls. After every interval or print-hours change, the printer bar's range, position and
 * texts are taken from sheet_.RefreshPrinterPeriod. The list mirrors host_.transmitters(), and
 * each item holds its Sensor's address so that selecting a row sets the host's current
 * transmitter. Renumbering and "Start Recording" both end in options_.startRecording, which the
 * dialog sets to its accept.
 */
#include "setup/cu/GeneralSetupPage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <climits>

#include "base/Clock.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/Logger.h"
#include "platform/QtText.h"
#include "sensors/Sensor.h"
#include "setup/cu/ReplaceSensorsDialog.h"
#include "setup/cu/StepBar.h"
#include "sheets/CuSheet.h"
#include "sheets/ReplaceSensors.h"

namespace vantor {

namespace {

// These buttons are not auto-default, so focusing one does not take the Enter key from the
// dialog's OK button.
QPushButton* pageButton(int text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(qtString(text), parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// With no clock in the options, one shared SystemClock is used.
const Clock& clockOrSystem(const Clock* clock) {
    static const SystemClock system;
    return clock != nullptr ? *clock : system;
}

}  // namespace

GeneralSetupPage::GeneralSetupPage(CuSheet& sheet, CuSheetHost& host, GeneralPageOptions options,
                                   QWidget* parent)
    : QWidget(parent), sheet_(sheet), host_(host), options_(std::move(options)) {
    setObjectName("generalSetupPage");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    project_ = new QLineEdit(this);
    project_->setObjectName("projectEdit");
    // Project and operator names are cut at kCuTextLength characters while typing.
    project_->setMaxLength(static_cast<int>(kCuTextLength));
    form->addRow(qtString(str::ProjectHeading), project_);
    operator_ = new QLineEdit(this);
    operator_->setObjectName("operatorEdit");
    operator_->setMaxLength(static_cast<int>(kCuTextLength));
    form->addRow(qtString(str::OperatorLabel), operator_);
    serial_ = new QLineEdit(this);
    serial_->setObjectName("serialEdit");
    // The validator admits only whole numbers from 0 to INT_MAX.
    serial_->setValidator(new QIntValidator(0, INT_MAX, serial_));
    form->addRow(qtString(str::CuSerialNumberLabel), serial_);

    auto* intervalRow = new QHBoxLayout;
    intervalBar_ = new StepBar(this);
    intervalBar_->setObjectName("intervalBar");
    intervalLabel_ = new QLabel(this);
    intervalLabel_->setObjectName("intervalLabel");
    intervalRow->addWidget(intervalBar_, 1);
    intervalRow->addWidget(intervalLabel_);
    form->addRow(qtString(str::IntervalLabel), intervalRow);
    totalPeriod_ = new QLabel(this);
    totalPeriod_->setObjectName("totalPeriodLabel");
    form->addRow(qtString(str::TotalPeriodLabel), totalPeriod_);

    beep_ = new QCheckBox(qtString(str::AudibleAlarmsCheck), this);
    beep_->setObjectName("beepCheck");
    beep_->setToolTip(qtString(str::AudibleAlarmsTip));
    form->addRow(beep_);
    printerCheck_ = new QCheckBox(qtString(str::PrinterAttachedCheck), this);
    printerCheck_->setObjectName("printerCheck");
    printerCheck_->setToolTip(qtString(str::PrinterAttachedTip));
    form->addRow(printerCheck_);

    auto* printRow = new QHBoxLayout;
    printBar_ = new QScrollBar(Qt::Horizontal, this);
    printBar_->setObjectName("printBar");
    printBar_->setFocusPolicy(Qt::StrongFocus);
    printBar_->setToolTip(qtString(str::PrinterBarTip));
    printPeriod_ = new QLabel(this);
    printPeriod_->setObjectName("printPeriodLabel");
    printProgress_ = new QProgressBar(this);
    printProgress_->setObjectName("printProgress");
    printProgress_->setRange(0, 100);
    printRow->addWidget(printBar_, 1);
    printRow->addWidget(printPeriod_);
    printRow->addWidget(printProgress_);
    printPeriodTitle_ = new QLabel(qtString(str::PrinterPeriodLabel), this);
    printPeriodTitle_->setBuddy(printBar_);
    form->addRow(printPeriodTitle_, printRow);

    liveAdvice_ = new QLabel(qtString(str::LiveRecordingAdvice), this);
    liveAdvice_->setObjectName("liveAdvice");
    liveAdvice_->setWordWrap(true);
    layout->addWidget(liveAdvice_);

    auto* listRow = new QHBoxLayout;
    list_ = new QListWidget(this);
    list_->setObjectName("transmitterList");
    list_->setToolTip(qtString(str::TransmitterListTip));
    listRow->addWidget(list_, 1);
    auto* buttons = new QVBoxLayout;
    auto* edit = pageButton(str::EditTransmitterButton, "editTransmitterButton", this);
    auto* keep = pageButton(str::ContinueButton, "continueButton", this);
    auto* zNumbers = pageButton(str::ZNumbersButton, "zNumbersButton", this);
    auto* start = pageButton(str::StartRecordingButton, "startButton", this);
    start->setToolTip(qtString(str::SettingsCorrectTip));
    for (QPushButton* b : {edit, keep, zNumbers, start}) buttons->addWidget(b);
    buttons->addStretch(1);
    listRow->addLayout(buttons);
    layout->addLayout(listRow, 1);

    // A live recording has no printer checkbox. The live advice shows only when the program is
    // live and not running under the watchdog. showPrinter(false) hides the period controls until
    // the printer box is ticked.
    const bool live = host_.liveRecording();
    liveAdvice_->setVisible(live && !options_.underWatchdog);
    printerCheck_->setVisible(!live);
    showPrinter(false);

    // textEdited fires only on user typing, not on setText, so loadValues does not write back
    // through these handlers. The names are stored as Latin-1 bytes.
    connect(project_, &QLineEdit::textEdited, this,
            [this](const QString& t) { sheet_.values.projectName = t.toLatin1().toStdString(); });
    connect(operator_, &QLineEdit::textEdited, this,
            [this](const QString& t) { sheet_.values.operatorName = t.toLatin1().toStdString(); });
    connect(serial_, &QLineEdit::textEdited, this,
            [this](const QString& t) { sheet_.values.serialNumber = t.toInt(); });
    // StepInterval moves the interval one step, using options_.testIntervalSeconds in test mode.
    // The labels and the printer range then follow the new interval.
    connect(intervalBar_, &StepBar::stepped, this, [this](int step) {
        sheet_.StepInterval(step, options_.testIntervalSeconds);
        refreshInterval();
    });
    connect(printBar_, &QScrollBar::valueChanged, this, [this](int hours) {
        sheet_.values.printHours = hours;
        refreshInterval();
    });
    connect(beep_, &QCheckBox::toggled, this, [this](bool on) { sheet_.values.beepOnAlarm = on; });
    connect(printerCheck_, &QCheckBox::toggled, this, [this](bool on) { showPrinter(on); });
    // A row of -1 comes from an empty or cleared list and leaves the current transmitter
    // unchanged.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        host_.setCurrentTransmitter(
            reinterpret_cast<Sensor*>(list_->item(row)->data(Qt::UserRole).value<quintptr>()));
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { editSelectedTransmitter(); });
    connect(edit, &QPushButton::clicked, this, [this] { editSelectedTransmitter(); });
    connect(keep, &QPushButton::clicked, this, [this] { askKeepOldData(); });
    connect(zNumbers, &QPushButton::clicked, this, [this] { changeTransmitterNumbers(); });
    connect(start, &QPushButton::clicked, this, [this] {
        if (options_.startRecording) options_.startRecording();
    });
    loadValues();
}

void GeneralSetupPage::loadValues() {
    const CuSheetValues& v = sheet_.values;
    project_->setText(qt(v.projectName));
    operator_->setText(qt(v.operatorName));
    serial_->setText(QString::number(v.serialNumber));
    {
        const QSignalBlocker blocker(beep_);
        beep_->setChecked(v.beepOnAlarm);
    }
    refreshInterval();
    fillTransmitterList();
}

void GeneralSetupPage::OnSetActive() {
    fillTransmitterList();
}

// Example: 5 minutes 3 seconds shows as "5:03".
void GeneralSetupPage::refreshInterval() {
    const CuSheetValues& v = sheet_.values;
    intervalLabel_->setText(QString::asprintf("%d:%02d", v.intervalMinutes, v.intervalSeconds));
    const CuPrinterPeriod period = sheet_.RefreshPrinterPeriod();
    totalPeriod_->setText(qt(CuDaysHoursText(period.totalHours)));
    {
        // The bar's signals are blocked so that setting its range and value does not fire
        // valueChanged, which would rewrite printHours and re-enter this method. The range starts
        // at 1, and setValue clamps printHours into 1..longestPrint.
        const QSignalBlocker blocker(printBar_);
        printBar_->setRange(1, period.longestPrint);
        printBar_->setValue(period.printHours);
    }
    printPeriod_->setText(qt(CuDaysHoursText(period.printHours)));
    printProgress_->setValue(period.percent);
}

void GeneralSetupPage::showPrinter(bool shown) {
    // The printer controls never show during a live recording, whatever the checkbox says.
    const bool visible = shown && !host_.liveRecording();
    for (QWidget* w : std::initializer_list<QWidget*>{printPeriodTitle_, printPeriod_, printBar_,
                                                      printProgress_})
        w->setVisible(visible);
}

// Signals are blocked so that clearing and refilling do not pass through the row handler. The
// host's current transmitter keeps its row when it is still in the list. Otherwise the first
// transmitter becomes current: with three transmitters and no current one, row 0 is selected and
// made current. An empty list returns early and leaves the current transmitter as it was.
void GeneralSetupPage::fillTransmitterList() {
    const QSignalBlocker blocker(list_);
    list_->clear();
    SensorGroup& transmitters = host_.transmitters();
    int selected = -1;
    for (std::size_t i = 0; i < transmitters.size(); ++i) {
        Sensor& s = transmitters.at(i);
        auto* item = new QListWidgetItem(qt(s.ChannelText() + "  " + s.name), list_);
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&s)));
        if (&s == host_.currentTransmitter()) selected = static_cast<int>(i);
    }
    if (list_->count() == 0) return;
    if (selected < 0) {
        selected = 0;
        host_.setCurrentTransmitter(&transmitters.at(0));
    }
    list_->setCurrentRow(selected);
}

void GeneralSetupPage::editSelectedTransmitter() {
    Sensor* sensor = host_.currentTransmitter();
    if (sensor == nullptr) return;
    // ShowTransmitter adds the transmitter page when it is missing, so it exists before
    // showTransmitterPage brings it to the front.
    host_.ShowTransmitter(sensor);
    host_.showTransmitterPage();
}

void GeneralSetupPage::askKeepOldData() {
    const bool erase = host_.user().askYesNo(loadString(str::EraseOldDataQuestion));
    // Answering yes (erase) stores 0 and no stores 1.
    host_.unit().keepOldData = erase ? 0 : 1;
}

// A cancelled dialog changes nothing. When it is accepted, the new serial numbers are applied, the
// list is refilled with them, the keep-data question is asked, and recording starts as "Start
// Recording" would.
void GeneralSetupPage::changeTransmitterNumbers() {
    ReplaceSensorsDialog dialog(ReplaceSensorRows(host_.transmitters()), host_.unit().SerialText(),
                                sheet_.values.projectName, host_.user(),
                                clockOrSystem(options_.clock), this);
    if (dialog.exec() != QDialog::Accepted) return;
    ApplyNewSerialNumbers(dialog.rows());
    fillTransmitterList();
    askKeepOldData();
    if (options_.startRecording) options_.startRecording();
}

}  // namespace vantor
