/*
 * Edits the sheet's current transmitter on a thermometer page inherited from LimitsPage.
 * OnSetActive fetches the transmitter, loads its values into values_ and pushes them onto the
 * controls and the thermometer's limit fields. readControls later starts from values_, so fields
 * with no control of their own carry over, and overlays what the user set. store writes that back
 * through StoreTransmitterPage and reloads from the entry it returns. Leaving the page stores,
 * unless "&Done" has just done so. Over the alarm bands the page shows its own tooltips, and it
 * refuses band drags while the None preset locks the limits.
 */
#include "setup/cu/TransmitterPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "base/StoredNumber.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "platform/QtText.h"
#include "sensors/Sensor.h"
#include "sensors/SensorGroup.h"
#include "setup/TransmitterTypeDialog.h"

namespace vantor {

namespace {

constexpr int kMaxDelayMinutes = 240;
// Maximum characters for the description; readControls stores the text as Latin-1 bytes.
constexpr int kDescriptionLength = 23;
constexpr int kLastChannelShown = 999;
// Ten zones plus the "don't use" choice at id 0 gives the 11 zone radios.
constexpr int kZoneCount = 10;

struct SerialRange {
    int lowest;
    int highest;
};
// Typing range of each of the three serial-number parts, in the order of serial_.
constexpr std::array<SerialRange, 3> kSerialRanges = {{{1, 199}, {1, 99}, {0, 99}}};

// These three arrays are indexed by AlarmPreset value, as presetRadio is, so their order must
// follow the enum.
constexpr std::array<int, 4> kPresetNames = {str::FrozenPreset, str::ChilledPreset,
                                             str::SpecialPreset, str::NonePreset};
constexpr std::array<int, 4> kPresetTips = {str::FrozenPresetTip, str::ChilledPresetTip,
                                            str::SpecialPresetTip, str::NoAlarmsPresetTip};
constexpr std::array<const char*, 4> kPresetObjects = {"frozenRadio", "chilledRadio",
                                                       "specialRadio", "noneRadio"};

std::string latin1(const QString& text) {
    return text.toLatin1().toStdString();
}

// The label's mnemonic moves focus to the buddy control.
QLabel* buddyLabel(int id, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(qtString(id), parent);
    label->setBuddy(buddy);
    return label;
}

// A part loaded outside the range the user may type is kept as it is.
void showSerialPart(QSpinBox* spin, SerialRange range, int value) {
    // Example: a first part loaded as 250 gets the range 1..250, and one loaded as 0 gets 0..199,
    // so setValue never clamps it.
    spin->setRange(std::min(range.lowest, value), std::max(range.highest, value));
    spin->setValue(value);
}

}  // namespace

// askType starts out as AskTransmitterType and, being public, can be replaced after construction.
TransmitterPage::TransmitterPage(CuSheetHost& sheet, QWidget* parent)
    : LimitsPage(parent), askType(AskTransmitterType), sheet_(sheet) {
    setObjectName(QStringLiteral("transmitterPage"));
    buildControls();
    // OnSetActive enables the page only when the sheet has a transmitter.
    setEnabled(false);  // until a transmitter is loaded
}

void TransmitterPage::buildControls() {
    presetGroup_ = new QButtonGroup(this);
    auto* presetRow = new QHBoxLayout;
    // Each radio's group id is its index, so idClicked can cast the id straight to AlarmPreset.
    for (std::size_t i = 0; i < presets_.size(); ++i) {
        auto* radio = new QRadioButton(qtString(kPresetNames[i]), this);
        radio->setObjectName(QString::fromLatin1(kPresetObjects[i]));
        radio->setToolTip(qtString(kPresetTips[i]));
        presetGroup_->addButton(radio, static_cast<int>(i));
        presetRow->addWidget(radio);
        presets_[i] = radio;
    }
    connect(presetGroup_, &QButtonGroup::idClicked, this,
            [this](int id) { choosePreset(static_cast<AlarmPreset>(id)); });

    delay_ = new QSpinBox(this);
    delay_->setObjectName(QStringLiteral("delaySpin"));
    delay_->setRange(0, kMaxDelayMinutes);
    delay_->setToolTip(qtString(str::AlarmDelayTip));
    auto* delayRow = new QHBoxLayout;
    delayRow->addWidget(delay_);
    delayRow->addWidget(new QLabel(qtString(str::MinutesLabel), this));
    delayRow->addStretch();

    description_ = new QLineEdit(this);
    description_->setObjectName(QStringLiteral("descriptionEdit"));
    description_->setMaxLength(kDescriptionLength);

    typeText_ = new QLabel(this);
    typeText_->setObjectName(QStringLiteral("typeText"));

    auto* serialRow = new QHBoxLayout;
    for (std::size_t i = 0; i < serial_.size(); ++i) {
        auto* spin = new QSpinBox(this);
        spin->setObjectName(QStringLiteral("serialSpin%1").arg(i));
        spin->setRange(kSerialRanges[i].lowest, kSerialRanges[i].highest);
        // No arrow buttons, so the parts look like plain fields while they are locked.
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        serialRow->addWidget(spin);
        serial_[i] = spin;
    }
    change_ = new QPushButton(qtString(str::ChangeSerialButton), this);
    change_->setObjectName(QStringLiteral("changeSerialButton"));
    connect(change_, &QPushButton::clicked, this, &TransmitterPage::pressChange);
    serialRow->addWidget(change_);
    serialRow->addStretch();

    channel_ = new QSpinBox(this);
    channel_->setObjectName(QStringLiteral("channelSpin"));
    channel_->setRange(1, kLastChannelShown);

    critical_ = new QCheckBox(qtString(str::CriticalAlarmCheck), this);
    critical_->setObjectName(QStringLiteral("criticalCheck"));
    critical_->setToolTip(qtString(str::CriticalAlarmTip));

    auto* form = new QFormLayout;
    form->addRow(buddyLabel(str::AlarmDelayEditLabel, delay_, this), delayRow);
    form->addRow(buddyLabel(str::DescriptionLabel, description_, this), description_);
    form->addRow(typeText_);
    form->addRow(buddyLabel(str::SerialNumberLabel, serial_[0], this), serialRow);
    form->addRow(buddyLabel(str::ChannelLabel, channel_, this), channel_);
    form->addRow(critical_);

    auto* zoneBox = new QGroupBox(qtString(str::ZoneHeading), this);
    zoneGroup_ = new QButtonGroup(this);
    auto* zoneGrid = new QGridLayout(zoneBox);
    // Uses <= so that id 0 (don't use) and zones 1..10 get radios. Example: zone 7 goes to row 1 +
    // 6 % 5 = 2, column 6 / 5 = 1, so zones 1..5 fill the left column and 6..10 the right.
    for (int zone = 0; zone <= kZoneCount; ++zone) {
        auto* radio = new QRadioButton(
            zone == 0 ? qtString(str::DontUseSensor) : qtFormat(str::ZoneChoice, {zone}), zoneBox);
        radio->setObjectName(QStringLiteral("zoneRadio%1").arg(zone));
        zoneGroup_->addButton(radio, zone);
        // "Don't use this sensor" across the top, the zones in two columns below it.
        if (zone == 0)
            zoneGrid->addWidget(radio, 0, 0, 1, 2);
        else
            zoneGrid->addWidget(radio, 1 + (zone - 1) % 5, (zone - 1) / 5);
        zones_[static_cast<std::size_t>(zone)] = radio;
    }

    done_ = new QPushButton(qtString(str::TransmitterDoneButton), this);
    done_->setObjectName(QStringLiteral("doneButton"));
    done_->setToolTip(qtString(str::TransmitterDoneTip));
    // Keeps the button from becoming the default button when it takes focus.
    done_->setAutoDefault(false);
    connect(done_, &QPushButton::clicked, this, &TransmitterPage::pressDone);
    auto* doneRow = new QHBoxLayout;
    doneRow->addStretch();
    doneRow->addWidget(done_);

    auto* controls = new QVBoxLayout;
    controls->addLayout(presetRow);
    controls->addLayout(form);
    controls->addWidget(zoneBox);
    controls->addStretch();
    controls->addLayout(doneRow);

    // The thermometer draws itself in the strip on the left.
    auto* layout = new QHBoxLayout(this);
    // Blank strip where the inherited thermometer paints itself.
    layout->addSpacing(thermometerWidth());
    layout->addLayout(controls, 1);

    // Tab order: the two limit edits, the first preset, then the listed controls in turn. Only the
    // first zone radio is in the chain.
    setTabOrder(highEdit(), lowEdit());
    setTabOrder(lowEdit(), presets_[0]);
    QWidget* previous = presets_[0];
    for (QWidget* next :
         std::initializer_list<QWidget*>{delay_, description_, serial_[0], serial_[1], serial_[2],
                                         change_, channel_, critical_, zones_[0], done_}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

// Takes the larger width and height of this layout and the thermometer page.
QSize TransmitterPage::sizeHint() const {
    return QWidget::sizeHint().expandedTo(LimitsPage::sizeHint());
}

void TransmitterPage::OnSetActive() {
    transmitter_ = sheet_.currentTransmitter();
    // A fresh visit may ask the type again and must not inherit a pending "&Done".
    askedType_.reset();
    storedByDone_ = false;
    setEnabled(transmitter_ != nullptr);
    // With no transmitter the controls keep what they showed before, disabled.
    if (transmitter_ == nullptr) return;
    // values_ holds the fields no control shows; readControls copies it and overlays the controls.
    values_ = LoadTransmitterPage(*transmitter_, sheet_.transmitters());
    showTransmitter();
}

void TransmitterPage::showTransmitter() {
    const TransmitterPageValues& v = values_;
    // The inherited thermometer fields are set before activate() draws them.
    highValue = v.limits.high;
    lowValue = v.limits.low;
    decimalMode = v.decimalMode;
    scaleTop = v.scaleTop;
    scaleBottom = v.scaleBottom;
    setCaptions(qt(v.unitText), qt(v.unitText));

    delay_->setValue(v.delayMinutes);
    description_->setText(qt(v.description));
    typeText_->setText(qt(v.typeText));
    for (std::size_t i = 0; i < serial_.size(); ++i) {
        showSerialPart(serial_[i], kSerialRanges[i], v.serialParts[i]);
        // Serial parts stay locked until pressChange unlocks them.
        serial_[i]->setEnabled(false);
    }
    change_->setVisible(v.serialChangeOffered);
    // Re-enabled on each load, since pressChange disables it once used.
    change_->setEnabled(true);
    // button() gives null for an id with no radio, in which case nothing is checked here.
    if (QAbstractButton* zone = zoneGroup_->button(v.zoneChoice)) zone->setChecked(true);
    critical_->setChecked(v.critical);
    channel_->setValue(v.channelShown);

    // Frozen and Chilled are offered only for sensor types that FoodPresetsOffered accepts.
    const bool food = FoodPresetsOffered(storedNumber(v.sensorType));
    presetRadio(AlarmPreset::Frozen)->setEnabled(food);
    presetRadio(AlarmPreset::Chilled)->setEnabled(food);
    // Limits and delay are locked exactly when the loaded limits are recognised as the None
    // preset.
    enableLimits(RecognisePreset(v.limits, v.decimalMode, v.scaleTop, v.scaleBottom) !=
                 AlarmPreset::None);
    activate();
}

void TransmitterPage::enableLimits(bool enabled) {
    limitsEnabled_ = enabled;
    // The delay is locked with the limits, as no alarm can occur.
    for (QWidget* w : std::initializer_list<QWidget*>{
             highEdit(), lowEdit(), highSpin(1), highSpin(-1), lowSpin(1), lowSpin(-1), delay_})
        w->setEnabled(enabled);
}

void TransmitterPage::choosePreset(AlarmPreset preset) {
    // Turns text still in the limit edits into highValue/lowValue first, so Special keeps what was
    // typed and the other presets start from it.
    commitEdits();
    preset_ = preset;
    presetRadio(preset)->setChecked(true);
    enableLimits(preset != AlarmPreset::None);
    // Special keeps the current limits and only moves focus; nothing is redrawn.
    if (preset == AlarmPreset::Special) {
        highEdit()->setFocus();
        return;
    }
    const AlarmLimits limits =
        PresetLimits(preset, decimalMode, scaleTop, scaleBottom, {highValue, lowValue});
    highValue = limits.high;
    lowValue = limits.low;
    redraw();
}

// Runs after every redraw, including drags and typed limits. The radio then shows what
// RecognisePreset makes of the limits, which can differ from the button last clicked.
void TransmitterPage::OnLimitsRedrawn() {
    preset_ = RecognisePreset({highValue, lowValue}, decimalMode, scaleTop, scaleBottom);
    presetRadio(preset_)->setChecked(true);
}

void TransmitterPage::pressChange() {
    // Answering no leaves the serial number locked and the button usable.
    if (!sheet_.user().askYesNo(loadString(str::ChangeSerialWarning))) return;
    for (QSpinBox* spin : serial_) spin->setEnabled(true);
    change_->setEnabled(false);
    serial_[0]->setFocus();
}

TransmitterPageValues TransmitterPage::readControls() {
    // The typed limits must reach highValue/lowValue before they are copied.
    commitEdits();
    TransmitterPageValues v = values_;
    v.limits = {highValue, lowValue};
    v.delayMinutes = delay_->value();
    v.description = latin1(description_->text());
    for (std::size_t i = 0; i < serial_.size(); ++i) v.serialParts[i] = serial_[i]->value();
    // A zone the radios do not offer stays as it was.
    if (zoneGroup_->checkedId() >= 0) v.zoneChoice = zoneGroup_->checkedId();
    v.critical = critical_->isChecked();
    v.channelShown = channel_->value();
    // A type the serial parts name wins. Otherwise, when TypeQuestionNeeded says so, the user is
    // asked, at most once per visit because askedType_ keeps the answer. Else the loaded type
    // stays.
    if (const std::optional<SensorType> named = TypeFromSerialParts(v.newStyle, v.serialParts)) {
        v.sensorType = *named;
    } else if (TypeQuestionNeeded(v, *transmitter_)) {
        if (!askedType_) askedType_ = fromStoredNumber<SensorType>(askType(this));
        v.sensorType = *askedType_;
    }
    return v;
}

bool TransmitterPage::store() {
    // Nothing loaded, so leaving needs no check.
    if (transmitter_ == nullptr) return true;
    const TransmitterPageValues v = readControls();
    // Checked after readControls, so the type question may come first; a retry reuses the cached
    // answer.
    if (v.description.empty()) {
        sheet_.user().message(loadString(str::DescriptionRequired));
        description_->setFocus();
        return false;
    }
    // The returned entry may be another object than transmitter_, so the page and the sheet are
    // re-pointed at it and values_ is reloaded from it.
    Sensor& entry = StoreTransmitterPage(v, *transmitter_, sheet_.transmitters());
    transmitter_ = &entry;
    values_ = LoadTransmitterPage(entry, sheet_.transmitters());
    sheet_.setCurrentTransmitter(&entry);
    return true;
}

bool TransmitterPage::OnKillActive() {
    // The flag is used once: the next leave stores normally.
    if (storedByDone_) {  // "&Done" has stored it and chosen the next transmitter
        storedByDone_ = false;
        return true;
    }
    return store();
}

void TransmitterPage::pressDone() {
    if (!store()) return;
    // Uses transmitter_ as re-pointed by store, so the list moves on from the stored entry.
    sheet_.setCurrentTransmitter(NextTransmitter(sheet_.transmitters(), transmitter_));
    // Set before the page change, so OnKillActive, if that change calls it, does not store again.
    storedByDone_ = true;
    sheet_.showFirstPage();
}

bool TransmitterPage::event(QEvent* event) {
    // Band rectangles are passed to showText so the tip hides once the pointer leaves that band;
    // elsewhere the base class handles the tip.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QRect above = aboveBand();
        const QRect below = belowBand();
        if (above.contains(help->pos())) {
            QToolTip::showText(help->globalPos(), qtString(str::AboveHighBandTip), this, above);
            return true;
        }
        if (below.contains(help->pos())) {
            QToolTip::showText(help->globalPos(), qtString(str::BelowLowBandTip), this, below);
            return true;
        }
    }
    return LimitsPage::event(event);
}

void TransmitterPage::mousePressEvent(QMouseEvent* event) {
    // Ignored presses pass on to the parent widget.
    if (!limitsEnabled_) {  // "&None": the bands cannot be dragged
        event->ignore();
        return;
    }
    LimitsPage::mousePressEvent(event);
}

QWidget* MakeTransmitterPage(CuSheetHost& sheet, QWidget* parent) {
    return new TransmitterPage(sheet, parent);
}

}  // namespace vantor
