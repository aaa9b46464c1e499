/*
 * Shows the password dialog: a masked edit for the current password, plus two for a new one that
 * stay hidden until "&New" is pressed. requestNew() reveals the two edits and records the request,
 * which entry() returns with the three texts. PasswordDialogPrompt builds a fresh dialog for each
 * ask() and returns the entry only on OK.
 */
#include "setup/PasswordDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/StringId.h"
#include "platform/QtText.h"

namespace vantor {

namespace {

QLineEdit* maskedEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// toLatin1 turns characters that have no Latin-1 code into '?'.
std::string latin1(const QLineEdit* edit) {
    return edit->text().toLatin1().toStdString();
}

}  // namespace

PasswordDialog::PasswordDialog(QWidget* parent)
    : QDialog(parent),
      entered_(maskedEdit(this, "enteredPassword")),
      newPassword_(maskedEdit(this, "newPassword")),
      repeated_(maskedEdit(this, "repeatedPassword")),
      newLabel_(new QLabel(qtString(str::NewPasswordLabel), this)),
      againLabel_(new QLabel(qtString(str::PasswordAgainLabel), this)),
      newButton_(new QPushButton(qtString(str::PasswordNewButton), this)) {
    setWindowTitle(qtString(str::PasswordTitle));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(qtString(str::PasswordNote), this);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* form = new QFormLayout;
    auto* enteredLabel = new QLabel(qtString(str::PasswordLabel), this);
    enteredLabel->setBuddy(entered_);
    form->addRow(enteredLabel, entered_);
    form->addRow(newLabel_, newPassword_);
    form->addRow(againLabel_, repeated_);
    layout->addLayout(form);
    // The new-password rows start hidden; their edits still feed entry(), which gives empty texts
    // unless they were filled.
    for (QWidget* w : {static_cast<QWidget*>(newLabel_), static_cast<QWidget*>(newPassword_),
                       static_cast<QWidget*>(againLabel_), static_cast<QWidget*>(repeated_)})
        w->setVisible(false);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    newButton_->setObjectName(QStringLiteral("newPasswordButton"));
    // Not auto-default, so Enter in an edit accepts the dialog instead of revealing the new
    // fields.
    newButton_->setAutoDefault(false);
    buttons->addButton(newButton_, QDialogButtonBox::ActionRole);
    connect(newButton_, &QPushButton::clicked, this, &PasswordDialog::requestNew);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    entered_->setFocus();
}

void PasswordDialog::requestNew() {
    // The flag only ever turns on; pressing New again just repeats the reveal.
    newRequested_ = true;
    for (QWidget* w : {static_cast<QWidget*>(newLabel_), static_cast<QWidget*>(newPassword_),
                       static_cast<QWidget*>(againLabel_), static_cast<QWidget*>(repeated_)})
        w->setVisible(true);
    newPassword_->setFocus();
}

PasswordEntry PasswordDialog::entry() const {
    return {latin1(entered_), latin1(newPassword_), latin1(repeated_), newRequested_};
}

std::optional<PasswordEntry> PasswordDialogPrompt::ask() {
    // A new dialog for each ask(), so no text or New state carries over between prompts.
    PasswordDialog dialog(parent_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.entry();
}

}  // namespace vantor
