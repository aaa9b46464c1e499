#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "comms/cu/SetupCollectionUnit.h"
#include "setup/cu/CuSheetHost.h"

class QTabWidget;

namespace vantor {

class AdvancedSettingsPage;
class Clock;
class CuSheet;
class GeneralSetupPage;
class LoggerGroup;
class SaveRestorePage;

// What the collection-unit set-up sheet needs of the program.
struct CuSheetConfig {
    User* user = nullptr;          // required: every message and question
    const Clock* clock = nullptr;  // the start time handed back; the system clock when null
    std::string appDirectory;      // "vt.sen" and the test set-up files
    bool testMode = false;
    int testIntervalSeconds = 0;  // the interval a 0-minute setting stands for in test mode
    bool underWatchdog = false;
    LoggerGroup* units = nullptr;  // learns how the unit is reached
    CommContext* comm = nullptr;
    // The access password check before a set-up is accepted (none when empty), and
    // "Set &Password" of the save page.
    std::function<bool()> passwordAccepted;
    std::function<void()> setPassword;
    // "Search for &Transmitters" and "Set &Up Transmitter"; a page without a factory is
    // left out.
    CuSheetPageFactory searchPage;
    CuSheetPageFactory transmitterPage;
};

// The collection-unit set-up sheet: its pages edit the unit and the station's
// transmitter list, and it checks them before the set-up is sent (or a live recording
// starts). The pages are made afresh for every unit shown.
class CuSetupSheetDialog : public QDialog, public CuSheetHost, public CuSetupSheet {
    Q_OBJECT

public:
    CuSetupSheetDialog(CuSheetConfig config, QWidget* parent);
    ~CuSetupSheetDialog() override;

    // The set-up command's sheet: shown until it is finished (the start time, now) or
    // cancelled (nothing, after the values were written back: the command asks whether
    // to give up and shows the sheet again when not).
    std::optional<Time> Edit(std::string_view title, Logger& unit,
                             SensorGroup& transmitters) override;

    // "Start Live PC": the sheet without its Advanced page and printer, asking on Cancel
    // whether to give up, and shown again when not. The start time, or nothing.
    std::optional<Time> ChooseLiveStart(Logger& unit, SensorGroup& transmitters);

    // Builds the pages for a unit without showing the sheet (Edit does it first).
    void Prepare(std::string_view title, Logger& unit, SensorGroup& transmitters, bool live);

    // --- CuSheetHost ----------------------------------------------------------------
    Logger& unit() override;
    SensorGroup& transmitters() override;
    User& user() override { return *config_.user; }
    bool testMode() const override { return config_.testMode; }
    bool liveRecording() const override { return live_; }
    const std::string& appDirectory() const override { return config_.appDirectory; }
    Sensor* currentTransmitter() override { return current_; }
    void setCurrentTransmitter(Sensor* sensor) override { current_ = sensor; }
    void ShowTransmitter(Sensor* sensor) override;
    void showTransmitterPage() override;
    void showFirstPage() override;
    CommContext* comm() override { return config_.comm; }

    Sensor* editedTransmitter() const { return edited_; }
    QTabWidget* tabs() const { return tabs_; }
    CuSheet* sheet() const { return sheet_.get(); }
    GeneralSetupPage* generalPage() const { return general_; }
    AdvancedSettingsPage* advancedPage() const { return advanced_; }
    SaveRestorePage* savePage() const { return save_; }
    QWidget* transmitterPage() const { return transmitterPage_; }

    // OK and "&Start Recording Data": the page in front must let go first.
    void accept() override;

private:
    std::optional<Time> run(std::string_view title, Logger& unit, SensorGroup& transmitters,
                            bool live, bool askOnCancel);
    void clearPages();
    void closePages();
    void pageChanged(int index);
    void reloadAfterRestore();
    QWidget* addFactoryPage(const CuSheetPageFactory& factory, int title, int index);
    static CuSheetPage* sheetPage(QWidget* widget);

    CuSheetConfig config_;
    QTabWidget* tabs_;
    Logger* unit_ = nullptr;
    SensorGroup* transmitters_ = nullptr;
    std::unique_ptr<CuSheet> sheet_;
    bool live_ = false;
    Sensor* current_ = nullptr;
    Sensor* edited_ = nullptr;
    GeneralSetupPage* general_ = nullptr;
    QWidget* searchPage_ = nullptr;
    QWidget* transmitterPage_ = nullptr;
    AdvancedSettingsPage* advanced_ = nullptr;
    SaveRestorePage* save_ = nullptr;
    int shownIndex_ = -1;
};

}  // namespace vantor
