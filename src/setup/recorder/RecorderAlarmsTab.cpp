/*
 * Shows and edits the recorder sheet's alarmsPage on a thermometer with preset, channel, delay and
 * LED controls. showPage copies the sheet onto the thermometer and the controls and redraws. Each
 * redraw signals recognise, which copies the thermometer's limits back into the sheet and re-picks
 * the preset button. Delay and LED changes go straight into the sheet, while store copies the
 * limits before a write-back or a change of preset or channel. activated_ keeps store and reload
 * idle until the first activate has filled the thermometer from the sheet.
 */
#include "setup/recorder/RecorderAlarmsTab.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/StringId.h"
#include "model/Logger.h"
#include "platform/QtText.h"
#include "recorders/RecorderSheet.h"
#include "sensors/SensorTypes.h"
#include "sheets/AlarmPresets.h"

namespace vantor {

namespace {

constexpr int kLongestDelay = 240;

}  // namespace

RecorderAlarmsTab::RecorderAlarmsTab(RecorderSheet& sheet, bool testFlag, QWidget* parent)
    : QWidget(parent), sheet_(sheet), testFlag_(testFlag) {
    auto* layout = new QHBoxLayout(this);
    limits_ = new RecorderLimitsPage(this);
    limits_->setObjectName(QStringLiteral("alarmLimits"));
    layout->addWidget(limits_, 1);

    auto* side = new QVBoxLayout;
    auto* presetBox = new QGroupBox(this);
    auto* presetLayout = new QVBoxLayout(presetBox);
    presets_ = new QButtonGroup(this);
    // Button ids 0..3 are used as the RecorderAlarmsPage preset numbers and are cast to
    // AlarmPreset, so this order must match both.
    const int texts[4] = {str::FrozenButton, str::ChilledButton, str::OtherLimitsButton,
                          str::NoAlarmsButton};
    const char* names[4] = {"frozenPreset", "chilledPreset", "otherPreset", "noAlarmsPreset"};
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(qtString(texts[i]), presetBox);
        radio->setObjectName(QString::fromLatin1(names[i]));
        presets_->addButton(radio, i);
        presetLayout->addWidget(radio);
    }
    presets_->button(RecorderAlarmsPage::kFrozen)->setToolTip(qtString(str::FrozenPresetTip));
    presets_->button(RecorderAlarmsPage::kChilled)->setToolTip(qtString(str::ChilledPresetTip));
    side->addWidget(presetBox);

    channelBox_ = new QGroupBox(qtString(str::AlarmsWorkWith), this);
    auto* channelLayout = new QVBoxLayout(channelBox_);
    channels_ = new QButtonGroup(this);
    // Ids 0..2 are the channel numbers given to ChooseAlarmChannel and matched against
    // alarmChannel.
    const int channelTexts[3] = {str::InternalSensorPageTitle, str::ExternalSensorPageTitle,
                                 str::DoorEventChannel};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(qtString(channelTexts[i]), channelBox_);
        radio->setObjectName(QStringLiteral("alarmChannel%1").arg(i));
        channels_->addButton(radio, i);
        channelLayout->addWidget(radio);
    }
    side->addWidget(channelBox_);

    leds_ = new QCheckBox(qtString(str::ExternalLedsCheck), this);
    leds_->setObjectName(QStringLiteral("externalLeds"));
    // activate() sets this again, hiding the box on non-XB units.
    leds_->setVisible(testFlag_);
    side->addWidget(leds_);

    auto* delayForm = new QFormLayout;
    delay_ = new QSpinBox(this);
    delay_->setObjectName(QStringLiteral("alarmDelay"));
    delay_->setRange(0, kLongestDelay);
    delay_->setToolTip(qtString(str::AlarmDelayTip));
    delayLabel_ = new QLabel(qtString(str::ResponseTimeLabel), this);
    delayLabel_->setBuddy(delay_);
    delayForm->addRow(delayLabel_, delay_);
    side->addLayout(delayForm);
    side->addStretch();
    layout->addLayout(side);

    connect(presets_, &QButtonGroup::idClicked, this, [this](int id) { choosePreset(id); });
    connect(channels_, &QButtonGroup::idClicked, this, [this](int id) { chooseChannel(id); });
    connect(leds_, &QCheckBox::toggled, this,
            [this](bool on) { sheet_.alarmsPage.externalLeds = on; });
    // Also fires when showPage sets the spin, writing back the same value.
    connect(delay_, &QSpinBox::valueChanged, this,
            [this](int minutes) { sheet_.alarmsPage.delayMinutes = minutes; });
    // textEdited fires only for user typing, so loading values never sets the flag.
    connect(limits_->highEdit(), &QLineEdit::textEdited, this,
            [this] { limits_->highEdited = true; });
    connect(limits_, &RecorderLimitsPage::limitsRedrawn, this, [this] { recognise(); });
}

QRadioButton* RecorderAlarmsTab::presetButton(int preset) const {
    return qobject_cast<QRadioButton*>(presets_->button(preset));
}

QRadioButton* RecorderAlarmsTab::channelButton(int channel) const {
    return qobject_cast<QRadioButton*>(channels_->button(channel));
}

// Every time the tab is shown, the sheet is re-activated and redrawn.
void RecorderAlarmsTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    activate();
}

void RecorderAlarmsTab::activate() {
    // Delay and channel choice exist only on XB units.
    const bool xb = sheet_.unit().unitType == UnitType::XB;
    for (QWidget* w : std::initializer_list<QWidget*>{delay_, delayLabel_, channelBox_}) {
        w->setVisible(xb);
    }
    leds_->setVisible(xb && testFlag_);
    const std::array<bool, 3> inUse = sheet_.AlarmChannelsInUse();
    for (int i = 0; i < 3; ++i)
        channels_->button(i)->setEnabled(inUse[static_cast<std::size_t>(i)]);
    // Saves the limits already on the thermometer before ActivateAlarms recomputes the sheet's
    // page. On the first show activated_ is false, so nothing is copied.
    store();
    sheet_.ActivateAlarms();
    activated_ = true;
    showPage();
}

void RecorderAlarmsTab::chooseChannel(int channel) {
    // The current channel's limits are saved before the sheet switches channel.
    store();
    activated_ = true;
    sheet_.ChooseAlarmChannel(channel);
    showPage();
}

void RecorderAlarmsTab::choosePreset(int preset) {
    store();
    RecorderAlarmsPage& a = sheet_.alarmsPage;
    const AlarmLimits limits = PresetLimits(static_cast<AlarmPreset>(preset), a.decimalMode,
                                            a.scaleTop, a.scaleBottom, {a.highValue, a.lowValue});
    a.highValue = limits.high;
    a.lowValue = limits.low;
    a.preset = preset;
    showPage();
    // Other keeps the limits and lets the user type the high limit.
    if (preset == RecorderAlarmsPage::kOther) limits_->highEdit()->setFocus();
}

void RecorderAlarmsTab::reload() {
    // Before the first activate the next showEvent will display the sheet anyway.
    if (activated_) showPage();
}

// The sheet's values onto the controls and the thermometer.
void RecorderAlarmsTab::showPage() {
    // While set, redraws caused by the setters below leave the sheet's limits alone, since the
    // thermometer holds a mix of old and new values.
    showing_ = true;
    const RecorderAlarmsPage& a = sheet_.alarmsPage;
    const SensorType type = fromStoredNumber<SensorType>(a.sensorType);
    const QString unitText = qt(sensorTypeInfo(type, sheet_.unit().interval).unit);
    limits_->setCaptions(unitText, unitText);
    limits_->scaleTop = a.scaleTop;
    limits_->scaleBottom = a.scaleBottom;
    limits_->highValue = a.highValue;
    limits_->lowValue = a.lowValue;
    limits_->decimalMode = a.decimalMode;
    // A channel with no radio checks nothing.
    if (QAbstractButton* b = channels_->button(a.alarmChannel)) b->setChecked(true);
    leds_->setChecked(a.externalLeds);
    delay_->setValue(a.delayMinutes);
    const bool food = FoodPresetsOffered(a.sensorType);
    presets_->button(RecorderAlarmsPage::kFrozen)->setEnabled(food);
    presets_->button(RecorderAlarmsPage::kChilled)->setEnabled(food);
    if (QAbstractButton* b = presets_->button(a.preset)) b->setChecked(true);
    showing_ = false;
    // Redrawn after showing_ is cleared, so the recognise it triggers copies the new values in
    // full.
    limits_->redraw();
}

// After every redraw: the preset the limits stand for, and the limit controls enabled
// unless no alarm is to occur.
void RecorderAlarmsTab::recognise() {
    RecorderAlarmsPage& a = sheet_.alarmsPage;
    if (!showing_) {
        a.highValue = limits_->highValue;
        a.lowValue = limits_->lowValue;
        // Once set, highEdited stays set in the sheet.
        a.highEdited = a.highEdited || limits_->highEdited;
    }
    const AlarmLimits limits{a.highValue, a.lowValue};
    a.preset = static_cast<int>(RecognisePreset(limits, a.decimalMode, a.scaleTop, a.scaleBottom));
    if (QAbstractButton* b = presets_->button(a.preset)) b->setChecked(true);
    // With No Alarms the limit edits and spins are locked.
    const bool editable = a.preset != RecorderAlarmsPage::kNoAlarms;
    for (QWidget* w : std::initializer_list<QWidget*>{limits_->highEdit(), limits_->lowEdit(),
                                                      limits_->highSpin(1), limits_->highSpin(-1),
                                                      limits_->lowSpin(1), limits_->lowSpin(-1)}) {
        w->setEnabled(editable);
    }
}

void RecorderAlarmsTab::store() {
    // Before activation the thermometer does not hold the sheet's values, so copying would
    // overwrite the sheet.
    if (!activated_) return;
    limits_->commitEdits();
    RecorderAlarmsPage& a = sheet_.alarmsPage;
    a.highValue = limits_->highValue;
    a.lowValue = limits_->lowValue;
    a.highEdited = a.highEdited || limits_->highEdited;
}

}  // namespace vantor
