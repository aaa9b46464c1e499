#pragma once

#include <QDialog>
#include <array>

#include "sheets/CalibrationRules.h"

class QLabel;
class QSpinBox;
class QToolButton;

namespace vantor {

class User;

// "Calibration of PT100 sensor" of a recorder with calibration points: five
// temperatures, each moved along the PT100 table by its spin buttons, each with an
// offset in hundredths of a degree (999: the point is not used).
class Pt100PointsDialog : public QDialog {
    Q_OBJECT

public:
    Pt100PointsDialog(QWidget* parent, User& user, const Pt100Points& initial);

    // The points as entered; after OK with the unused points filled in.
    Pt100Points points() const;

    void stepTemperature(int point, int step);
    // "Fine Calibration" and "Coarse Calibration".
    void setTemperatures(const std::array<double, 5>& temperatures);

    QLabel* temperatureText(int point) const { return rows_[static_cast<std::size_t>(point)].text; }
    QSpinBox* offsetBox(int point) const { return rows_[static_cast<std::size_t>(point)].offset; }
    QToolButton* spinButton(int point, int step) const;

    void accept() override;

private:
    struct Row {
        double temperature = 0.0;
        QLabel* text = nullptr;
        QToolButton* up = nullptr;
        QToolButton* down = nullptr;
        QSpinBox* offset = nullptr;
    };
    void showTemperature(std::size_t point);

    User& user_;
    std::array<Row, 5> rows_{};
};

}  // namespace vantor
