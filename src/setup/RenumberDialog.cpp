/*
 * Asks for the number up to which transmitters are renumbered, in a spin box limited to
 * kLowest..kHighest. AskRenumberUpTo runs the dialog modally and returns 0 on cancel, a value
 * outside the spin box's range, so it cannot be mistaken for a choice.
 */
#include "setup/RenumberDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "base/StringId.h"
#include "platform/QtText.h"

namespace vantor {

RenumberDialog::RenumberDialog(QWidget* parent, int preset) : QDialog(parent) {
    setWindowTitle(qtString(str::RenumberSensorsTitle));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    number_ = new QSpinBox(this);
    number_->setObjectName("renumberUpTo");
    // The range is set before the preset, so setUpTo clamps: a preset of 0 shows 1, and 1500 shows
    // 999.
    number_->setRange(kLowest, kHighest);
    auto* label = new QLabel(qtString(str::RenumberUpToLabel), this);
    label->setBuddy(number_);
    form->addRow(label, number_);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setUpTo(preset);
    // Focusing the box with its text selected lets the user type over the preset directly.
    number_->setFocus();
    number_->selectAll();
}

int RenumberDialog::upTo() const {
    return number_->value();
}

void RenumberDialog::setUpTo(int number) {
    number_->setValue(number);
}

int AskRenumberUpTo(QWidget* parent, int preset) {
    RenumberDialog dialog(parent, preset);
    return dialog.exec() == QDialog::Accepted ? dialog.upTo() : 0;
}

}  // namespace vantor
