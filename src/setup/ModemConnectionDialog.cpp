/*
 * Asks whether to reach a unit through its modem or, this time, through the cable, plus a box for
 * always using the modem. The two radio buttons share an exclusive button group. choice() reads
 * them back into a ModemChoice and setChoice() writes one in. AskModemConnection runs the dialog
 * modally and returns the choice only on OK.
 */
#include "setup/ModemConnectionDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/StringId.h"
#include "platform/QtText.h"

namespace vantor {

ModemConnectionDialog::ModemConnectionDialog(QWidget* parent)
    : QDialog(parent),
      useModem_(new QRadioButton(qtString(str::UseModemChoice), this)),
      cable_(new QRadioButton(qtString(str::CableThisTimeChoice), this)),
      always_(new QCheckBox(qtString(str::AlwaysModemCheck), this)) {
    // The object names let findChild lookups find the dialog and its controls whatever the
    // translated texts are.
    setObjectName(QStringLiteral("ModemConnectionDialog"));
    setWindowTitle(qtString(str::ModemConnectionTitle));
    useModem_->setObjectName(QStringLiteral("useModem"));
    cable_->setObjectName(QStringLiteral("cableThisTime"));
    always_->setObjectName(QStringLiteral("alwaysModem"));
    auto* group = new QButtonGroup(this);
    group->addButton(useModem_);
    group->addButton(cable_);

    auto* question = new QLabel(qtString(str::ModemInstalledQuestion), this);
    question->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(useModem_);
    layout->addWidget(cable_);
    layout->addWidget(always_);
    layout->addWidget(buttons);
    // Applies a default-constructed ModemChoice, so one of the two radio buttons is checked from
    // the start.
    setChoice({});
}

ModemChoice ModemConnectionDialog::choice() const {
    // useModem is read from the modem button alone; with the group exclusive, unchecked means
    // cable.
    return {useModem_->isChecked(), always_->isChecked()};
}

void ModemConnectionDialog::setChoice(const ModemChoice& choice) {
    (choice.useModem ? useModem_ : cable_)->setChecked(true);
    always_->setChecked(choice.alwaysModem);
}

std::optional<ModemChoice> AskModemConnection(QWidget* parent) {
    ModemConnectionDialog dialog(parent);
    // Cancel, Escape or closing the window gives nullopt.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

}  // namespace vantor
