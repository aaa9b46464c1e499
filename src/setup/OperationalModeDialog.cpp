/*
 * Edits an OperationalMode: standard or test mode, which radio repeats are accepted, and the
 * EEPROM and transmitter delays. The constructor loads the mode into two button groups, whose
 * button ids are the mode values, and into two line edits; mode() reads them back. accept() checks
 * each delay against its range before closing. EditOperationalMode runs the dialog modally, passes
 * in the "Test CU/Rep" callback and copies the result into the caller's mode only on OK.
 */
#include "setup/OperationalModeDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/User.h"
#include "platform/QtText.h"

namespace vantor {

namespace {

// In the order of RepeaterFilter.
constexpr int kRepeaterLabels[] = {str::AllRepeatsChoice, str::FirstRepeatChoice,
                                   str::RepeatsOnlyChoice, str::OriginalOnlyChoice};
// Object names, indexed like kRepeaterLabels; index i is also the button id and the RepeaterFilter
// value.
const char* const kRepeaterNames[] = {"allRepeats", "firstRepeat", "repeatsOnly", "originalOnly"};

// Registers the radio under `id`, so checkedId() maps back to the value, and adds it to the
// layout, which reparents it to the layout's widget.
QRadioButton* addRadio(QButtonGroup* group, QLayout* layout, int textId, const char* name, int id) {
    auto* radio = new QRadioButton(qtString(textId));
    radio->setObjectName(QString::fromLatin1(name));
    group->addButton(radio, id);
    layout->addWidget(radio);
    return radio;
}

}  // namespace

OperationalModeDialog::OperationalModeDialog(QWidget* parent, const OperationalMode& mode,
                                             User& user)
    : QDialog(parent),
      user_(user),
      testMode_(new QButtonGroup(this)),
      repeaters_(new QButtonGroup(this)),
      eeprom_(new QLineEdit(QString::number(mode.eepromDelay), this)),
      tx_(new QLineEdit(QString::number(mode.txDelay), this)) {
    setObjectName(QStringLiteral("OperationalModeDialog"));
    setWindowTitle(qtString(str::OperationalModeTitle));

    auto* modeBox = new QGroupBox(this);
    auto* modeLayout = new QVBoxLayout(modeBox);
    addRadio(testMode_, modeLayout, str::StandardModeChoice, "standardMode", 0);
    addRadio(testMode_, modeLayout, str::TestModeChoice, "testMode", 1);
    auto* repeatersBox = new QGroupBox(qtString(str::RepeatersLabel), this);
    auto* repeatersLayout = new QVBoxLayout(repeatersBox);
    // The ids 0..3 must match the RepeaterFilter values, because mode() casts checkedId() straight
    // to the enum.
    for (int i = 0; i < 4; ++i)
        addRadio(repeaters_, repeatersLayout, kRepeaterLabels[i], kRepeaterNames[i], i);
    // Any nonzero testMode shows as Test Mode; for example testMode 2 checks button 1 and is read
    // back as 1.
    testMode_->button(mode.testMode != 0 ? 1 : 0)->setChecked(true);
    // The filter's numeric value picks the button with the same id.
    repeaters_->button(static_cast<int>(mode.repeaterFilter))->setChecked(true);

    eeprom_->setObjectName(QStringLiteral("eepromDelay"));
    tx_->setObjectName(QStringLiteral("txDelay"));
    auto* eepromLabel = new QLabel(qtString(str::EepromDelayLabel), this);
    eepromLabel->setBuddy(eeprom_);
    auto* txLabel = new QLabel(qtString(str::TxDelayLabel), this);
    txLabel->setBuddy(tx_);
    auto* delays = new QFormLayout;
    delays->addRow(eepromLabel, eeprom_);
    delays->addRow(txLabel, tx_);

    auto* testUnit = new QPushButton(qtString(str::TestCuRepButton), this);
    testUnit->setObjectName(QStringLiteral("testCuRep"));
    // Not auto-default, so Enter in a delay edit triggers OK rather than the test.
    testUnit->setAutoDefault(false);
    // The callback is read at click time, so setTestUnit may come after construction; with none
    // set the button does nothing.
    connect(testUnit, &QPushButton::clicked, this, [this] {
        if (testUnit_) testUnit_();
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addButton(testUnit, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &OperationalModeDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &OperationalModeDialog::reject);

    // The choices before the delays, as they are laid out.
    QList<QWidget*> order;
    for (QAbstractButton* b : testMode_->buttons()) order.append(b);
    for (QAbstractButton* b : repeaters_->buttons()) order.append(b);
    order << eeprom_ << tx_;
    for (QAbstractButton* b : buttons->buttons()) order.append(b);
    // Chains each widget to the next one, so n widgets take n-1 setTabOrder calls.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    auto* choices = new QHBoxLayout;
    choices->addWidget(modeBox);
    choices->addWidget(repeatersBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(delays);
    layout->addWidget(buttons);
}

OperationalMode OperationalModeDialog::mode() const {
    // A checkedId of -1 (nothing checked) falls back to 0. Unparsable delay text gives 0, so only
    // accept() guarantees delays in range.
    return {testMode_->checkedId() == 1 ? 1 : 0,
            static_cast<RepeaterFilter>(std::max(0, repeaters_->checkedId())),
            eeprom_->text().trimmed().toInt(), tx_->text().trimmed().toInt()};
}

// Example: the text " 60 " with the range 5..50 parses to 60 and fails the upper bound. The user
// then gets the range message, and the edit is focused with its text selected. The text "abc"
// fails because isNumber stays false.
bool OperationalModeDialog::delayAccepted(QLineEdit* edit, int min, int max) {
    bool isNumber = false;
    const int value = edit->text().trimmed().toInt(&isNumber);
    if (isNumber && value >= min && value <= max) return true;
    user_.message(formatString(str::IntegerOutOfRange, {min, max}));
    edit->setFocus();
    edit->selectAll();
    return false;
}

void OperationalModeDialog::accept() {
    // The EEPROM delay is checked first. When it fails, the transmitter delay is not checked, so
    // only one message is shown.
    if (!delayAccepted(eeprom_, kEepromDelayMin, kEepromDelayMax)) return;
    if (!delayAccepted(tx_, kTxDelayMin, kTxDelayMax)) return;
    QDialog::accept();
}

bool EditOperationalMode(QWidget* parent, OperationalMode& mode, User& user,
                         std::function<void()> testUnit) {
    OperationalModeDialog dialog(parent, mode, user);
    dialog.setTestUnit(std::move(testUnit));
    // On cancel `mode` is left unchanged.
    if (dialog.exec() != QDialog::Accepted) return false;
    mode = dialog.mode();
    return true;
}

}  // namespace vantor
