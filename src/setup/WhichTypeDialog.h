#pragma once

#include <QDialog>
#include <array>

class QRadioButton;

namespace vantor {

// The type first offered: "Current Type" when it is installed, else the first
// installed type in the order XC, XB, collection unit, live PC; 0 when none is.
int InitialRecorderType(int recorderTypes, int currentType);

// "Which Type of Recorder?": one of the installed unit types.
class WhichTypeDialog : public QDialog {
    Q_OBJECT

public:
    WhichTypeDialog(QWidget* parent, int recorderTypes, int currentType);

    // The unit type chosen: 1, 2, 32 or 64 (0 when none is offered).
    int chosenType() const;
    void choose(int unitType);
    bool offered(int unitType) const;

private:
    std::array<QRadioButton*, 4> radios_{};
};

// Runs the dialog; returns the chosen type (also stored in `currentType`), 0 when
// cancelled.
int ChooseRecorderType(QWidget* parent, int recorderTypes, int& currentType);

}  // namespace vantor
