#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "monitoring/AutomaticReadingSetup.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;

namespace vantor {

class Clock;
class User;

// What the dialog asks of the program while it is open. Empty hooks: nothing is
// stopped, and the two choosers are the program's own dialogs.
struct AutomaticReadingDialogHooks {
    // A mode was chosen that ends the automatic connections at once.
    std::function<void()> stopAutomaticConnections;
    // The start time chosen after "Later"; nothing when the choice was cancelled.
    std::function<std::optional<Time>(Time initial)> askStartTime;
    // A service from the service-provider list; nothing when none was chosen.
    std::function<std::optional<ServiceChoice>()> chooseService;
};

// "Automatic Reading Setup": the mode, the schedule of the PC's readings, what a
// reading asks of the unit, access by modem, and how alarms are paged. It edits a
// copy; ApplyAutomaticReadingSetup takes the result.
class AutomaticReadingDialog : public QDialog {
    Q_OBJECT

public:
    AutomaticReadingDialog(QWidget* parent, const AutomaticReadingValues& values,
                           const Clock& clock, User& user, const std::string& shortDateFormat,
                           bool testMode, bool watchdogEnabled,
                           AutomaticReadingDialogHooks hooks = {});

    // The values and start as they stand.
    AutomaticReadingResult result() const;

    // "&Now": the schedule starts now. "&Later": a start time is asked for.
    void startNow();
    void startLater();
    // "? Message Services": the chosen service fills the numbers and the protocol.
    void chooseService();

    QRadioButton* modeButton(int mode) const;
    QRadioButton* serviceButton(int messageService) const;  // 3..7
    QRadioButton* nowButton() const { return now_; }
    QRadioButton* laterButton() const { return later_; }
    QLineEdit* repeatText() const { return repeatText_; }
    QScrollBar* repeatBar() const { return repeatBar_; }
    QCheckBox* partOnlyBox() const { return partOnly_; }
    QSpinBox* readLastBox() const { return readLast_; }
    QCheckBox* requestSetupBox() const { return requestSetup_; }
    QCheckBox* allowAccessBox() const { return allowAccess_; }
    QLineEdit* serviceNumberEdit() const { return serviceNumber_; }
    QLineEdit* alarmNumberEdit() const { return alarmNumber_; }
    QPushButton* servicesButton() const { return services_; }
    QLabel* watchdogNote() const { return watchdogNote_; }

private:
    void modeChosen(int mode);
    void serviceChosen(int service);
    void updateEnabling();
    void showRepeat(int hours);

    const Clock& clock_;
    User& user_;
    std::string shortDateFormat_;
    AutomaticReadingDialogHooks hooks_;
    int keptMode_;  // stored values that no radio stands for
    int keptService_;
    Time start_;

    QButtonGroup* mode_ = nullptr;
    QButtonGroup* service_ = nullptr;
    QRadioButton* now_ = nullptr;
    QRadioButton* later_ = nullptr;
    QLineEdit* repeatText_ = nullptr;
    QScrollBar* repeatBar_ = nullptr;
    QCheckBox* partOnly_ = nullptr;
    QLabel* readLastLabel_ = nullptr;
    QSpinBox* readLast_ = nullptr;
    QLabel* recordsLabel_ = nullptr;
    QCheckBox* requestSetup_ = nullptr;
    QCheckBox* allowAccess_ = nullptr;
    QLineEdit* serviceNumber_ = nullptr;
    QLineEdit* alarmNumber_ = nullptr;
    QPushButton* services_ = nullptr;
    QLabel* watchdogNote_ = nullptr;
};

}  // namespace vantor
