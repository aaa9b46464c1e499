/*
 * Edits the set of installed unit types as four check boxes, converting between them and a
 * recorderTypes bit set through hasUnitType and unitTypeSet. OK is refused while no box is ticked.
 * ChooseUnitTypes then stores the new set and clears currentType if its type was removed.
 */
#include "setup/WhichUnitsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>
#include <algorithm>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "platform/QtText.h"

namespace vantor {

namespace {

constexpr UnitType kTypes[4] = {UnitType::XB, UnitType::XC, UnitType::CollectionUnit,
                                UnitType::LivePC};
constexpr int kLabels[4] = {str::XbRecordersCheck, str::XcRecordersCheck, str::CollectionUnitCheck,
                            str::LivePcCheck};

}  // namespace

bool UnitTypesAcceptable(int recorderTypes) {
    // True when any of the four types' bits is set; bits of other types do not count.
    return std::ranges::any_of(kTypes,
                               [&](UnitType type) { return hasUnitType(recorderTypes, type); });
}

UnitType CurrentTypeAfter(UnitType currentType, int recorderTypes) {
    return hasUnitType(recorderTypes, currentType) ? currentType : UnitType::None;
}

WhichUnitsDialog::WhichUnitsDialog(QWidget* parent, int recorderTypes, User& user)
    : QDialog(parent), user_(user) {
    // A set of 0 means nothing has been chosen yet, so the welcome title is shown.
    setWindowTitle(qtString(recorderTypes == 0 ? str::WelcomeTitle : str::WhichUnitsTitle));
    auto* layout = new QVBoxLayout(this);
    for (std::size_t i = 0; i < checks_.size(); ++i) {
        checks_[i] = new QCheckBox(qtString(kLabels[i]), this);
        layout->addWidget(checks_[i]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &WhichUnitsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &WhichUnitsDialog::reject);
    layout->addWidget(buttons);
    setRecorderTypes(recorderTypes);
}

int WhichUnitsDialog::recorderTypes() const {
    // Only the four boxes contribute, so bits of any other type in the starting set are not
    // carried into the result.
    int types = 0;
    for (std::size_t i = 0; i < checks_.size(); ++i)
        if (checks_[i]->isChecked()) types |= unitTypeSet({kTypes[i]});
    return types;
}

void WhichUnitsDialog::setRecorderTypes(int types) {
    for (std::size_t i = 0; i < checks_.size(); ++i)
        checks_[i]->setChecked(hasUnitType(types, kTypes[i]));
}

void WhichUnitsDialog::accept() {
    // After the message the dialog stays open until a type is ticked or the dialog is cancelled.
    if (!UnitTypesAcceptable(recorderTypes())) {
        user_.message(loadString(str::ChooseOneUnitType));
        return;
    }
    QDialog::accept();
}

bool ChooseUnitTypes(QWidget* parent, int& recorderTypes, UnitType& currentType, User& user) {
    WhichUnitsDialog dialog(parent, recorderTypes, user);
    if (dialog.exec() != QDialog::Accepted) return false;
    recorderTypes = dialog.recorderTypes();
    // Example: if the types change to XB and collection unit while currentType is XC, XC is no
    // longer set and currentType becomes None.
    currentType = CurrentTypeAfter(currentType, recorderTypes);
    return true;
}

}  // namespace vantor
