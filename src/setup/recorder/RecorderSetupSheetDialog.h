#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Time.h"
#include "recorders/RecorderSetupSheet.h"
#include "sensors/SensorGroup.h"
#include "setup/recorder/RecorderSheetPages.h"

class QTabWidget;

namespace vantor {

class RecorderAlarmsTab;
class SaveRestorePage;
class RecorderSheet;

// The recorder set-up sheet in the window: General Settings, for an XB the three sensor
// pages, Alarms, and Save and Restore Setups, over the values and rules of
// RecorderSheet. Edit() shows it until it is finished or abandoned:
// - Cancel asks "Cancel setting up of recorder?"; No writes the pages back to the unit
//   and shows the sheet again;
// - "Start Recording Data", or a confirmed calibration, runs the Finish checks (the
//   access password, then "All settings correct to send to recorder?"); refused, the
//   sheet shows again.
// Then the pages are written back, a changed set-up may be saved for later, and the
// start of recording and whether a calibration is to be sent are returned.
class RecorderSetupSheetDialog : public QDialog, public RecorderSetupSheet {
    Q_OBJECT

public:
    // What the sheet needs from the program. `chosenStartTime` is the program's start
    // time last chosen with "&Later": the sheet reads it and keeps a new one there.
    struct Settings {
        User& user;
        const Clock& clock;
        bool testFlag = false;
        std::string appDirectory;
        std::string shortDateFormat;
        Time& chosenStartTime;
        std::function<bool()> passwordAccepted;  // none: no password asked
        std::function<void()> setPassword;       // "Set &Password" of the Save page
    };

    RecorderSetupSheetDialog(QWidget* parent, Settings settings);
    ~RecorderSetupSheetDialog() override;

    std::optional<RecorderSetupChoice> Edit(std::string_view title, Logger& unit) override;

    // How the sheet and its dialogs are shown modally: exec() unless a test drives them.
    void setModalRunner(std::function<int(QDialog&)> run);

    // The pages of the sheet being edited (null outside Edit).
    QTabWidget* tabs() const { return tabs_; }
    GeneralSettingsTab* generalTab() const { return general_; }
    SensorTypeTab* sensorTab(int channel) const;
    RecorderAlarmsTab* alarmsTab() const { return alarms_; }
    SaveRestorePage* savePage() const { return savePage_; }
    RecorderSheet* sheet() const { return sheet_.get(); }
    bool calibrationPending() const { return calibrationPending_; }

    // "&Cal": the calibration dialog of the recorder's version; confirmed, the unit takes
    // its values and the sheet ends.
    void calibrate();

    // How the sheet ends besides Cancel (QDialog::Rejected).
    static constexpr int kStartRecording = 2;

private:
    void buildPages(Logger& unit);
    void writeBack();
    // The unit's values onto every page again (after a calibration or a restore).
    void reload();

    Settings settings_;
    RecorderSheetContext context_;
    SensorGroup noTransmitters_;  // a recorder's set-up file holds none
    std::unique_ptr<RecorderSheet> sheet_;
    bool calibrationPending_ = false;
    QTabWidget* tabs_ = nullptr;
    GeneralSettingsTab* general_ = nullptr;
    SensorTypeTab* sensors_[3] = {};
    RecorderAlarmsTab* alarms_ = nullptr;
    SaveRestorePage* savePage_ = nullptr;
};

}  // namespace vantor
