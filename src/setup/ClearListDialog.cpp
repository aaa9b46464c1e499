/*
 * Builds a modal dialog that asks how the list is to be cleared, with two radio buttons and OK /
 * Cancel, and AskClearList runs it and turns OK into the chosen option. The constructor preselects
 * clearing for clarity, and choice() reads the buttons only after the dialog has closed.
 */
#include "setup/ClearListDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/StringId.h"
#include "platform/QtText.h"

namespace vantor {

ClearListDialog::ClearListDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(qtString(str::ClearListTitle));
    auto* layout = new QVBoxLayout(this);
    clarity_ = new QRadioButton(qtString(str::ClearForClarity), this);
    clarity_->setObjectName("clearForClarity");
    permanently_ = new QRadioButton(qtString(str::ClearPermanently), this);
    permanently_->setObjectName("clearPermanently");
    layout->addWidget(clarity_);
    layout->addWidget(permanently_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(qtString(str::ClearCancelButton));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Both radio buttons share the dialog as parent, so Qt's auto-exclusive radio buttons uncheck
    // one when the other is checked.
    choose(ClearListChoice::ForClarity);
}

ClearListChoice ClearListDialog::choice() const {
    // Only the permanent button is tested, so any other state, including neither being checked,
    // reads as ForClarity.
    return permanently_->isChecked() ? ClearListChoice::Permanently : ClearListChoice::ForClarity;
}

void ClearListDialog::choose(ClearListChoice choice) {
    (choice == ClearListChoice::Permanently ? permanently_ : clarity_)->setChecked(true);
}

std::optional<ClearListChoice> AskClearList(QWidget* parent) {
    ClearListDialog dialog(parent);
    // Cancel, Escape or closing the window all give nothing; the buttons are read only after OK.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

}  // namespace vantor
