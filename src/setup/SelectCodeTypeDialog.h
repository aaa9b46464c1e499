#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "model/CuModel.h"

class QRadioButton;

namespace vantor {

// "Select code type for CU": which program goes into a collection unit that is
// upgraded, the standard 32-channel one or the high-precision one.
class SelectCodeTypeDialog : public QDialog {
    Q_OBJECT

public:
    SelectCodeTypeDialog(QWidget* parent, CuModel preselected);

    CuModel model() const;

private:
    QRadioButton* standard_;
    QRadioButton* highPrecision_;
};

// Runs the dialog preselected with the unit's model: the model chosen, or nothing when
// cancelled.
std::optional<CuModel> ChooseCodeType(QWidget* parent, CuModel preselected);

// The choice an upgrade asks for (CuUpgradeChoices::chooseCodeType), shown over
// `parent`.
std::function<std::optional<CuModel>(CuModel)> CodeTypeChooser(QWidget* parent);

}  // namespace vantor
