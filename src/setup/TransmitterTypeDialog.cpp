/*
 * Offers the sixteen transmitter type codes as exclusive radios in two columns. A radio's index in
 * kChoices, its button-group id and its slot in radios_ are all the type code. The dialog opens
 * with kDefaultType checked, and AskTransmitterType returns that default on Cancel.
 */
#include "setup/TransmitterTypeDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/StringId.h"
#include "platform/QtText.h"

namespace vantor {

namespace {

// Two columns keep the dialog short at large fonts.
constexpr int kRowsPerColumn = 8;

// Indexed by type code: entry n is the label of code n.
constexpr std::array<int, TransmitterTypeDialog::kTypeCount> kChoices = {
    str::TypeChoiceNotUsed, str::TypeChoiceInternal,    str::TypeChoiceExtraLow,
    str::TypeChoiceLow,     str::TypeChoiceInternalMed, str::TypeChoiceMed,
    str::TypeChoiceHigh,    str::TypeChoiceExtraHigh,   str::TypeChoiceOldLow,
    str::TypeChoiceOldMed,  str::TypeChoiceHumidity,    str::TypeChoicePressure,
    str::TypeChoiceVoltage, str::TypeChoiceCount,       str::TypeChoiceDoor,
    str::TypeChoicePt100};

}  // namespace

TransmitterTypeDialog::TransmitterTypeDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(qtString(str::TransmitterTypeTitle));
    setObjectName(QStringLiteral("transmitterTypeDialog"));
    auto* group = new QButtonGroup(this);
    auto* grid = new QGridLayout;
    for (int type = 0; type < kTypeCount; ++type) {
        auto* radio = new QRadioButton(qtString(kChoices[static_cast<std::size_t>(type)]), this);
        radio->setObjectName(QStringLiteral("typeRadio%1").arg(type));
        group->addButton(radio, type);
        // The radios fill column by column: codes 0..7 go in column 0 and 8..15 in column 1, so
        // code 10 lands at row 2, column 1.
        grid->addWidget(radio, type % kRowsPerColumn, type / kRowsPerColumn);
        radios_[static_cast<std::size_t>(type)] = radio;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // The default is checked and focused once all radios exist. choose ignores codes outside
    // 0..15.
    choose(kDefaultType);
}

int TransmitterTypeDialog::chosenType() const {
    for (int type = 0; type < kTypeCount; ++type)
        if (radio(type)->isChecked()) return type;
    // Reached only when no radio is checked.
    return kDefaultType;
}

void TransmitterTypeDialog::choose(int type) {
    if (type >= 0 && type < kTypeCount) {
        radio(type)->setChecked(true);
        radio(type)->setFocus();
    }
}

int AskTransmitterType(QWidget* parent) {
    TransmitterTypeDialog dialog(parent);
    // Cancel yields code 1, the same code as choosing the default radio.
    if (dialog.exec() != QDialog::Accepted) return TransmitterTypeDialog::kDefaultType;
    return dialog.chosenType();
}

}  // namespace vantor
