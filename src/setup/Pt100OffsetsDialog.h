#pragma once

#include <QDialog>
#include <array>

#include "sheets/RecorderCalibration.h"

class QSpinBox;

namespace vantor {

// "Calibration of PT100 sensor" of a version-100 recorder: six corrections in
// hundredths of a degree C, within +-250, at -30, +45, +148, +251, +350 and +450 C.
class Pt100OffsetsDialog : public QDialog {
    Q_OBJECT

public:
    Pt100OffsetsDialog(QWidget* parent, const Pt100Offsets& initial);

    Pt100Offsets offsets() const;
    QSpinBox* offsetBox(int i) const { return boxes_[static_cast<std::size_t>(i)]; }

private:
    std::array<QSpinBox*, 6> boxes_{};
};

}  // namespace vantor
