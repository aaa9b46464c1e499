#pragma once

#include <QDialog>

#include "shell/AccessPassword.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vantor {

// "Password": the password, and after "&New" the new password twice. Every edit
// masks what is typed.
class PasswordDialog : public QDialog {
    Q_OBJECT

public:
    explicit PasswordDialog(QWidget* parent);

    // "&New": shows the two edits for the new password.
    void requestNew();
    PasswordEntry entry() const;

    QLineEdit* enteredEdit() const { return entered_; }
    QLineEdit* newEdit() const { return newPassword_; }
    QLineEdit* repeatedEdit() const { return repeated_; }
    QPushButton* newButton() const { return newButton_; }

private:
    QLineEdit* entered_;
    QLineEdit* newPassword_;
    QLineEdit* repeated_;
    QLabel* newLabel_;
    QLabel* againLabel_;
    QPushButton* newButton_;
    bool newRequested_ = false;
};

// The password rules' dialog, shown modal over `parent`.
class PasswordDialogPrompt final : public PasswordPrompt {
public:
    explicit PasswordDialogPrompt(QWidget* parent) : parent_(parent) {}
    std::optional<PasswordEntry> ask() override;

private:
    QWidget* parent_;
};

}  // namespace vantor
