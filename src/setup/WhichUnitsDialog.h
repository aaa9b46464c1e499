#pragma once

#include <QDialog>
#include <array>

#include "sensors/UnitType.h"

class QCheckBox;

namespace vantor {

class User;

// At least one unit type must be chosen.
bool UnitTypesAcceptable(int recorderTypes);
// "Current Type" after the types changed: cleared when its type is no longer chosen.
UnitType CurrentTypeAfter(UnitType currentType, int recorderTypes);

// "Which Vantor Units do you wish to use?": the installed unit types. On a first
// start (no type chosen yet) it welcomes the user.
class WhichUnitsDialog : public QDialog {
    Q_OBJECT

public:
    WhichUnitsDialog(QWidget* parent, int recorderTypes, User& user);

    int recorderTypes() const;
    void setRecorderTypes(int types);

    void accept() override;

private:
    User& user_;
    std::array<QCheckBox*, 4> checks_{};
};

// Runs the dialog; on OK stores the types and clears `currentType` when its type was
// cleared. True on OK.
bool ChooseUnitTypes(QWidget* parent, int& recorderTypes, UnitType& currentType, User& user);

}  // namespace vantor
