#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "base/Time.h"
#include "sheets/RecorderSensorChoices.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace vantor {

class Clock;
class RecorderSheet;
class TimeDialog;
class User;
struct SensorTypePage;

// What the pages of the recorder set-up sheet share with their sheet: the program's
// clock and user, its test flag, the system's short-date format, the start time last
// chosen with "&Later" (kept between set-ups), and how a dialog of theirs is run
// modally (tests answer it there).
struct RecorderSheetContext {
    const Clock& clock;
    User& user;
    bool testFlag = false;
    std::string shortDateFormat;
    Time& chosenStartTime;
    std::function<int(QDialog&)> runModal;
};

// "General Settings": the interval, the value recorded, the behaviour when the memory is
// full, the start, the printer and which sensors are used. Every control writes to the
// sheet at once; refresh() shows the sheet again with the controls it allows.
class GeneralSettingsTab : public QWidget {
    Q_OBJECT

public:
    GeneralSettingsTab(RecorderSheet& sheet, RecorderSheetContext& context, QWidget* parent);

    void refresh();

    // One line of the interval bar or of the printer bar (+1 up, -1 down).
    void stepInterval(int step);
    void stepPrinter(int step);
    // "&Later": the time dialog for the start.
    void chooseLater();

    QScrollBar* intervalBar() const { return intervalBar_; }
    QScrollBar* printerBar() const { return printerBar_; }
    QLabel* intervalText() const { return intervalText_; }
    QLabel* intervalUnit() const { return intervalUnit_; }
    QLabel* totalPeriod() const { return totalPeriod_; }
    QLabel* printedPeriod() const { return printedPeriod_; }
    QProgressBar* printProgress() const { return printProgress_; }
    QRadioButton* startRadio(int choice) const;
    QRadioButton* secondsRadio() const { return seconds_; }
    QRadioButton* minutesRadio() const { return minutes_; }
    QCheckBox* channelCheck(int channel) const {
        return checks_[static_cast<std::size_t>(channel)];
    }
    QCheckBox* printoutCheck() const { return printout_; }
    QLineEdit* operatorEdit() const { return operator_; }
    QLineEdit* descriptionEdit() const { return description_; }
    QPushButton* calButton() const { return cal_; }
    QPushButton* startButton() const { return start_; }

signals:
    void sensorPageWanted(int channel);
    void calibrationWanted();
    void startRecordingWanted();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void chooseStart(int choice);
    void channelToggled(int channel, bool checked);
    void setChecked(QButtonGroup* group, int id);

    RecorderSheet& sheet_;
    RecorderSheetContext& context_;
    bool refreshing_ = false;
    QButtonGroup* valueRecorded_ = nullptr;
    QButtonGroup* whenFull_ = nullptr;
    QButtonGroup* startChoice_ = nullptr;
    QButtonGroup* secondsMode_ = nullptr;
    QRadioButton* minutes_ = nullptr;
    QRadioButton* seconds_ = nullptr;
    QScrollBar* intervalBar_ = nullptr;
    QLabel* intervalText_ = nullptr;
    QLabel* intervalUnit_ = nullptr;
    QLabel* totalPeriod_ = nullptr;
    std::array<QCheckBox*, 3> checks_{};
    QCheckBox* printout_ = nullptr;
    QScrollBar* printerBar_ = nullptr;
    QLabel* printerLabel_ = nullptr;
    QLabel* printedPeriod_ = nullptr;
    QProgressBar* printProgress_ = nullptr;
    QLineEdit* operator_ = nullptr;
    QLabel* descriptionLabel_ = nullptr;
    QLineEdit* description_ = nullptr;
    QPushButton* cal_ = nullptr;
    QPushButton* start_ = nullptr;
};

// "Internal Sensor", "External Sensor", "Door / Event Sensor": the channel's type and
// name. "&Done" goes back to the General Settings page.
class SensorTypeTab : public QWidget {
    Q_OBJECT

public:
    SensorTypeTab(RecorderSheet& sheet, SensorPageKind kind, bool testFlag, QWidget* parent);

    // The radios offered now (an external PT100 changes them on every page).
    void refresh();
    QRadioButton* choice(int type) const;
    QLineEdit* descriptionEdit() const { return description_; }
    QPushButton* doneButton() const { return done_; }

signals:
    void done();

protected:
    void showEvent(QShowEvent* event) override;

private:
    SensorTypePage& page() const;

    RecorderSheet& sheet_;
    SensorPageKind kind_;
    bool testFlag_;
    QButtonGroup* types_ = nullptr;
    QLineEdit* description_ = nullptr;
    QPushButton* done_ = nullptr;
};

}  // namespace vantor
