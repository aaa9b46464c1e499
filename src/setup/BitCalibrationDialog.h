#pragma once

#include <QDialog>
#include <array>

#include "sheets/RecorderCalibration.h"

class QButtonGroup;
class QCheckBox;
class QRadioButton;

namespace vantor {

class User;

// "Calibration of recorder: bit values": a correction of +2 .. -2 counts for the low,
// middle and top readings of the internal and the external sensor. The external
// sensor's values are set only when "External Sensors manually set" is ticked.
class BitCalibrationDialog : public QDialog {
    Q_OBJECT

public:
    BitCalibrationDialog(QWidget* parent, User& user, const BitCalibration& initial);

    BitCalibration calibration() const;
    // The radio of `value` (0 "+2" .. 4 "-2") in group `group` (0..5).
    QRadioButton* radio(int group, int value) const;
    QCheckBox* manualCheck() const { return manual_; }

    // Refuses values whose low or top lies more than one step from the middle.
    void accept() override;

private:
    void enableExternal();

    User& user_;
    std::array<QButtonGroup*, 6> groups_{};
    QCheckBox* manual_ = nullptr;
};

}  // namespace vantor
