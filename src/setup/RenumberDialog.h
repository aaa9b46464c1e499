#pragma once

#include <QDialog>

class QSpinBox;

namespace vantor {

// "Renumber Sensors": the number up to which the listed transmitters are given channels
// (1..999).
class RenumberDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kLowest = 1;
    static constexpr int kHighest = 999;

    RenumberDialog(QWidget* parent, int preset);

    int upTo() const;
    void setUpTo(int number);

private:
    QSpinBox* number_ = nullptr;
};

// Runs the dialog; the number chosen, or 0 when cancelled.
int AskRenumberUpTo(QWidget* parent, int preset);

}  // namespace vantor
