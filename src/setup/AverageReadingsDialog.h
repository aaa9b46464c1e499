#pragma once

#include <QDialog>
#include <array>

class QButtonGroup;
class QLabel;
class QRadioButton;

namespace vantor {

class Logdata;

// A period is offered only when it is longer than the recording's interval.
bool AveragePeriodOffered(int interval, int period);

// "Average Readings": averages the document's readings to a chosen period (or not at
// all). OK with a period does the averaging, showing the record reached.
class AverageReadingsDialog : public QDialog {
    Q_OBJECT

public:
    AverageReadingsDialog(QWidget* parent, Logdata& doc);

    // Choice 0 "No Averaging", 1..9 the periods of kAveragePeriods.
    int choice() const;
    void setChoice(int choice);
    bool choiceEnabled(int choice) const;
    // The period chosen in seconds; 0 for no averaging.
    int chosenPeriod() const;

    void accept() override;

private:
    Logdata& doc_;
    QButtonGroup* group_ = nullptr;
    std::array<QRadioButton*, 10> radios_{};
    QLabel* record_ = nullptr;
};

}  // namespace vantor
