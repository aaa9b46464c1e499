#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "monitoring/AutomaticReadingSetup.h"

class QPushButton;

namespace vantor {

// "Service Providers for text messages and pagers": one button per service, labelled
// with its number and grouped by protocol. A button chooses that service and closes
// the list.
class ServiceProvidersDialog : public QDialog {
    Q_OBJECT

public:
    explicit ServiceProvidersDialog(QWidget* parent);

    // The service chosen; nothing until a button was pressed.
    const std::optional<ServiceChoice>& choice() const { return choice_; }
    // The buttons in list order (ASCII, TAP, UCP).
    const std::vector<QPushButton*>& buttons() const { return buttons_; }

    // Shows the list modal; the choice, or nothing when it was closed without one.
    static std::optional<ServiceChoice> Choose(QWidget* parent);

private:
    std::optional<ServiceChoice> choice_;
    std::vector<QPushButton*> buttons_;
};

}  // namespace vantor
