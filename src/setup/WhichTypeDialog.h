#pragma once

#include <QDialog>
#include <array>

#include "sensors/UnitType.h"

class QRadioButton;

namespace vantor {

// The type first offered: "Current Type" when it is installed, else the first
// installed type in the order XC, XB, collection unit, live PC; None when none is.
UnitType InitialRecorderType(int recorderTypes, UnitType currentType);

// "Which Type of Recorder?": one of the installed unit types.
class WhichTypeDialog : public QDialog {
    Q_OBJECT

public:
    WhichTypeDialog(QWidget* parent, int recorderTypes, UnitType currentType);

    // The unit type chosen (None when none is offered).
    UnitType chosenType() const;
    void choose(UnitType unitType);
    bool offered(UnitType unitType) const;

private:
    std::array<QRadioButton*, 4> radios_{};
};

// Runs the dialog; returns the chosen type (also stored in `currentType`), None when
// cancelled.
UnitType ChooseRecorderType(QWidget* parent, int recorderTypes, UnitType& currentType);

}  // namespace vantor
