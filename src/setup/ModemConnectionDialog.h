#pragma once

#include <QDialog>
#include <optional>

#include "sheets/CollectionUnitsRules.h"

class QCheckBox;
class QRadioButton;

namespace vantor {

// "Modem connection": asked before a unit with a modem is contacted whether to use
// the modem or, this time, the cable; the box stops the question for the rest of the
// run.
class ModemConnectionDialog : public QDialog {
    Q_OBJECT

public:
    explicit ModemConnectionDialog(QWidget* parent = nullptr);

    ModemChoice choice() const;
    void setChoice(const ModemChoice& choice);

private:
    QRadioButton* useModem_;
    QRadioButton* cable_;
    QCheckBox* always_;
};

// Runs the dialog; nothing when cancelled.
std::optional<ModemChoice> AskModemConnection(QWidget* parent);

}  // namespace vantor
