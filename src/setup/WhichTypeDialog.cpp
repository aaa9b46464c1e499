/*
 * Lets the user pick one of the installed unit types. Each of the four types has a push button and
 * a radio, and both are hidden, with the radio disabled, unless the type's bit is in
 * recorderTypes. The three arrays below are parallel, so index i names the same type in each.
 * ChooseRecorderType runs the dialog and writes a real choice back into currentType.
 */
#include "setup/WhichTypeDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/StringId.h"
#include "platform/QtText.h"
#include "setup/WhichUnitsDialog.h"

namespace vantor {

namespace {

// In the dialog's order (radios 0..3).
constexpr UnitType kTypes[4] = {UnitType::XC, UnitType::XB, UnitType::CollectionUnit,
                                UnitType::LivePC};
// kNames and kButtons follow kTypes index for index; this order differs from the one in
// WhichUnitsDialog.
constexpr int kNames[4] = {str::XcRecorderChoice, str::XbRecorderChoice, str::CollectionUnitChoice,
                           str::LivePcChoice};
constexpr int kButtons[4] = {str::XcButton, str::XbButton, str::CuButton, str::PcButton};

}  // namespace

UnitType InitialRecorderType(int recorderTypes, UnitType currentType) {
    // The first pass keeps currentType if it is installed; the second takes the first installed
    // type in kTypes order. Example: with XB and collection unit installed and live PC current,
    // the first pass finds nothing and XB is returned.
    for (UnitType type : kTypes)
        if (type == currentType && hasUnitType(recorderTypes, type)) return type;
    for (UnitType type : kTypes)
        if (hasUnitType(recorderTypes, type)) return type;
    return UnitType::None;
}

WhichTypeDialog::WhichTypeDialog(QWidget* parent, int recorderTypes, UnitType currentType)
    : QDialog(parent) {
    setWindowTitle(qtString(str::WhichTypeTitle));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < radios_.size(); ++i) {
        // Only the installed types are offered.
        const bool present = hasUnitType(recorderTypes, kTypes[i]);
        auto* button = new QPushButton(qtString(kButtons[i]), this);
        button->setAutoDefault(false);
        radios_[i] = new QRadioButton(qtString(kNames[i]), this);
        button->setVisible(present);
        radios_[i]->setVisible(present);
        radios_[i]->setEnabled(present);
        // The radio is the connection's context, and clicking the button checks that radio. The
        // radios share the dialog as parent, so Qt's auto-exclusive radios uncheck the others.
        connect(button, &QPushButton::clicked, radios_[i],
                [r = radios_[i]] { r->setChecked(true); });
        grid->addWidget(button, static_cast<int>(i), 0);
        grid->addWidget(radios_[i], static_cast<int>(i), 1);
    }
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    choose(InitialRecorderType(recorderTypes, currentType));
}

UnitType WhichTypeDialog::chosenType() const {
    for (std::size_t i = 0; i < radios_.size(); ++i)
        if (radios_[i]->isChecked() && radios_[i]->isEnabled()) return kTypes[i];
    return UnitType::None;
}

void WhichTypeDialog::choose(UnitType unitType) {
    for (std::size_t i = 0; i < radios_.size(); ++i)
        if (kTypes[i] == unitType && radios_[i]->isEnabled()) radios_[i]->setChecked(true);
}

bool WhichTypeDialog::offered(UnitType unitType) const {
    for (std::size_t i = 0; i < radios_.size(); ++i)
        if (kTypes[i] == unitType) return radios_[i]->isEnabled();
    return false;
}

UnitType ChooseRecorderType(QWidget* parent, int recorderTypes, UnitType& currentType) {
    WhichTypeDialog dialog(parent, recorderTypes, currentType);
    if (dialog.exec() != QDialog::Accepted) return UnitType::None;
    const UnitType type = dialog.chosenType();
    // OK with nothing checked also returns None, and currentType then stays as it was.
    if (type != UnitType::None) currentType = type;
    return type;
}

}  // namespace vantor
