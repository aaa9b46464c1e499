/*
 * Asks which program goes into a collection unit, standard or high precision, as two exclusive
 * radios, and maps the checked one back to a CuModel. ChooseCodeType runs the dialog modally and
 * turns Cancel into an empty optional. CodeTypeChooser wraps that in a callable that can be stored
 * and called later with the unit's current model.
 */
#include "setup/SelectCodeTypeDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/StringId.h"
#include "platform/QtText.h"

namespace vantor {

SelectCodeTypeDialog::SelectCodeTypeDialog(QWidget* parent, CuModel preselected)
    : QDialog(parent),
      standard_(new QRadioButton(qtString(str::StandardCode), this)),
      highPrecision_(new QRadioButton(qtString(str::HighPrecisionCode), this)) {
    setObjectName(QStringLiteral("SelectCodeTypeDialog"));
    setWindowTitle(qtString(str::SelectCodeTypeTitle));
    standard_->setObjectName(QStringLiteral("standardCode"));
    highPrecision_->setObjectName(QStringLiteral("highPrecisionCode"));
    // The button group keeps the two radios exclusive. Series100 preselects the high-precision
    // code and every other model the standard code.
    auto* group = new QButtonGroup(this);
    group->addButton(standard_);
    group->addButton(highPrecision_);
    (preselected == CuModel::Series100 ? highPrecision_ : standard_)->setChecked(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(standard_);
    layout->addWidget(highPrecision_);
    layout->addWidget(buttons);
}

CuModel SelectCodeTypeDialog::model() const {
    return highPrecision_->isChecked() ? CuModel::Series100 : CuModel::Standard;
}

std::optional<CuModel> ChooseCodeType(QWidget* parent, CuModel preselected) {
    SelectCodeTypeDialog dialog(parent, preselected);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.model();
}

std::function<std::optional<CuModel>(CuModel)> CodeTypeChooser(QWidget* parent) {
    // QPointer becomes null if the parent widget is destroyed before the chooser runs, so the
    // dialog is then shown without a parent instead of over a deleted one.
    return [owner = QPointer<QWidget>(parent)](CuModel preselected) {
        return ChooseCodeType(owner.data(), preselected);
    };
}

}  // namespace vantor
