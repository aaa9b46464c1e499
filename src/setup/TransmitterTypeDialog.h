#pragma once

#include <QDialog>
#include <array>

class QRadioButton;

namespace vantor {

// "Add new Transmitter: define type": one radio per type code 0..15, the position of
// the chosen radio being the code. "Internal (-40 to +50)" (1) is chosen at first.
class TransmitterTypeDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kTypeCount = 16;
    static constexpr int kDefaultType = 1;

    explicit TransmitterTypeDialog(QWidget* parent = nullptr);

    int chosenType() const;
    void choose(int type);
    QRadioButton* radio(int type) const { return radios_.at(static_cast<std::size_t>(type)); }

private:
    std::array<QRadioButton*, kTypeCount> radios_{};
};

// Asks the type of a transmitter that has none; Cancel leaves the first choice's type.
int AskTransmitterType(QWidget* parent);

}  // namespace vantor
