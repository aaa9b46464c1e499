#pragma once

#include <QWidget>
#include <functional>

#include "setup/cu/CuSheetHost.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QScrollBar;

namespace vantor {

class Clock;
class CuSheet;
class StepBar;

// What the general page needs besides the sheet's values.
struct GeneralPageOptions {
    int testIntervalSeconds = 0;   // the interval 0 minutes stands for; 0 when none
    bool underWatchdog = false;    // the watchdog restarts the program if it stops
    const Clock* clock = nullptr;  // dates the report of new transmitter numbers
    // "&Start Recording Data": the sheet ends to be finished.
    std::function<void()> startRecording;
};

// "&General Setup" of the collection-unit sheet: the unit's texts and serial number,
// the recording interval, the unit's own printer and alarm beeper, and the list of its
// transmitters, from which one is chosen for the transmitter page.
class GeneralSetupPage : public QWidget, public CuSheetPage {
    Q_OBJECT

public:
    GeneralSetupPage(CuSheet& sheet, CuSheetHost& host, GeneralPageOptions options,
                     QWidget* parent);

    // Shows the sheet's values (again after a restore).
    void loadValues();
    void OnSetActive() override;

    // "&Continue": whether the unit's old data is erased.
    void askKeepOldData();
    // "&Z numbers": new numbers for transmitters being replaced, then the set-up goes on.
    void changeTransmitterNumbers();

    StepBar* intervalBar() const { return intervalBar_; }
    QLabel* intervalLabel() const { return intervalLabel_; }
    QLabel* totalPeriodLabel() const { return totalPeriod_; }
    QLabel* printPeriodLabel() const { return printPeriod_; }
    QScrollBar* printBar() const { return printBar_; }
    QProgressBar* printProgress() const { return printProgress_; }
    QCheckBox* printerCheck() const { return printerCheck_; }
    QListWidget* transmitterList() const { return list_; }

private:
    void refreshInterval();
    void showPrinter(bool shown);
    void fillTransmitterList();
    void editSelectedTransmitter();

    CuSheet& sheet_;
    CuSheetHost& host_;
    GeneralPageOptions options_;
    QLineEdit* project_;
    QLineEdit* operator_;
    QLineEdit* serial_;
    StepBar* intervalBar_;
    QLabel* intervalLabel_;
    QLabel* totalPeriod_;
    QLabel* printPeriodTitle_;
    QLabel* printPeriod_;
    QScrollBar* printBar_;
    QProgressBar* printProgress_;
    QCheckBox* beep_;
    QCheckBox* printerCheck_;
    QLabel* liveAdvice_;
    QListWidget* list_;
};

}  // namespace vantor
