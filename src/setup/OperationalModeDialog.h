#pragma once

#include <QDialog>
#include <functional>

#include "sensors/SensorContext.h"

class QButtonGroup;
class QLineEdit;

namespace vantor {

class User;

// The installer's values of a run: test mode, which repeats of a radio message are
// accepted, and the unit's EEPROM and transmitter delays.
struct OperationalMode {
    int testMode = 0;
    RepeaterFilter repeaterFilter = RepeaterFilter::AllRepeatsAndOriginal;
    int eepromDelay = 15;  // "EEprom Delay"
    int txDelay = 2;       // "TXprom Delay"

    friend bool operator==(const OperationalMode&, const OperationalMode&) = default;
};

inline constexpr int kEepromDelayMin = 5;
inline constexpr int kEepromDelayMax = 50;
inline constexpr int kTxDelayMin = 1;
inline constexpr int kTxDelayMax = 6;

// "Operational Mode": "&Standard Mode" / "&Test Mode", the four "Repeaters" choices
// and the two delays. A delay outside its range is refused on OK and the dialog
// stays. "Test CU/Rep" runs `testUnit` (the radio tests on a unit of the user's
// choice) while the dialog stays open.
class OperationalModeDialog : public QDialog {
    Q_OBJECT

public:
    OperationalModeDialog(QWidget* parent, const OperationalMode& mode, User& user);

    // What the dialog shows (after OK: what it accepted).
    OperationalMode mode() const;
    void setTestUnit(std::function<void()> testUnit) { testUnit_ = std::move(testUnit); }

    void accept() override;

private:
    bool delayAccepted(QLineEdit* edit, int min, int max);

    User& user_;
    QButtonGroup* testMode_;
    QButtonGroup* repeaters_;
    QLineEdit* eeprom_;
    QLineEdit* tx_;
    std::function<void()> testUnit_;
};

// Runs the dialog; on OK `mode` takes its values. True on OK.
bool EditOperationalMode(QWidget* parent, OperationalMode& mode, User& user,
                         std::function<void()> testUnit);

}  // namespace vantor
