/*
 * Builds a progress dialog that does not block while missing records are filled in. It shows a
 * fixed text, a label with the remaining count, a warning and a Cancel button. The caller updates
 * the count through setRemaining and polls cancelled().
 */
#include "setup/MissingRecordsDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/StringId.h"
#include "platform/QtText.h"

namespace vantor {

MissingRecordsDialog::MissingRecordsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(qtString(str::MissingRecordsTitle));
    // Not modal, so the caller's filling loop keeps running while the dialog is shown.
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(qtString(str::FillingInRecord), this));
    record_ = new QLabel(this);
    layout->addWidget(record_);
    layout->addWidget(new QLabel(qtString(str::MissingRecordsWarning), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &MissingRecordsDialog::reject);
    layout->addWidget(buttons);
}

void MissingRecordsDialog::setRemaining(int records) { record_->setText(QString::number(records)); }

// Cancel, and Escape through QDialog's own handling, arrive here; the flag stays set for later
// polls by the caller.
void MissingRecordsDialog::reject() {
    cancelled_ = true;
    QDialog::reject();
}

}  // namespace vantor
