/*
 * Runs the recorder set-up sheet as a tabbed dialog for one unit. Edit rebuilds every page for the
 * unit, loads the sheet and runs the dialog modally in a loop. Cancel asks for confirmation, and
 * an answer of no writes the sheet back and shows it again. Any other end stores the alarm limits
 * and loops until the sheet's Finish accepts. After that the sheet is written back, saving the
 * setup is offered if it changed, and the start time and calibration flag are returned. Every
 * modal run, including the calibration dialogs, goes through context_.runModal, which
 * setModalRunner can replace.
 */
#include "setup/recorder/RecorderSetupSheetDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/Clock.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/Logger.h"
#include "platform/QtText.h"
#include "recorders/RecorderSheet.h"
#include "setup/BitCalibrationDialog.h"
#include "setup/Pt100OffsetsDialog.h"
#include "setup/Pt100PointsDialog.h"
#include "setup/SaveRestorePage.h"
#include "setup/recorder/RecorderAlarmsTab.h"
#include "sheets/RecorderCalibration.h"

namespace vantor {

// Unless replaced, dialogs run with exec().
RecorderSetupSheetDialog::RecorderSetupSheetDialog(QWidget* parent, Settings settings)
    : QDialog(parent), settings_(std::move(settings)), context_{settings_.clock,
                                                                settings_.user,
                                                                settings_.testFlag,
                                                                settings_.shortDateFormat,
                                                                settings_.chosenStartTime,
                                                                [](QDialog& dialog) { return dialog.exec(); }} {
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("recorderSheetTabs"));
    layout->addWidget(tabs_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

RecorderSetupSheetDialog::~RecorderSetupSheetDialog() = default;

void RecorderSetupSheetDialog::setModalRunner(std::function<int(QDialog&)> run) {
    context_.runModal = std::move(run);
}

SensorTypeTab* RecorderSetupSheetDialog::sensorTab(int channel) const {
    // Gives null outside 0..2 and for units without sensor tabs.
    return channel >= 0 && channel < 3 ? sensors_[channel] : nullptr;
}

void RecorderSetupSheetDialog::buildPages(Logger& unit) {
    // Each Edit deletes the old pages and builds new ones.
    while (tabs_->count() > 0) {
        QWidget* page = tabs_->widget(0);
        tabs_->removeTab(0);
        delete page;
    }
    // Non-XB units get no sensor tabs, so sensorTab and reload must see nulls.
    sensors_[0] = sensors_[1] = sensors_[2] = nullptr;
    // The new sheet exists before the pages that are given it.
    sheet_ = std::make_unique<RecorderSheet>(unit);

    general_ = new GeneralSettingsTab(*sheet_, context_, tabs_);
    tabs_->addTab(general_, qtString(str::GeneralSettingsPageTitle));
    if (unit.unitType == UnitType::XB) {
        const SensorPageKind kinds[3] = {SensorPageKind::Internal, SensorPageKind::External,
                                         SensorPageKind::Door};
        const int titles[3] = {str::InternalSensorPageTitle, str::ExternalSensorPageTitle,
                               str::DoorSensorPageTitle};
        for (int i = 0; i < 3; ++i) {
            sensors_[i] = new SensorTypeTab(*sheet_, kinds[i], settings_.testFlag, tabs_);
            tabs_->addTab(sensors_[i], qtString(titles[i]));
            connect(sensors_[i], &SensorTypeTab::done, this,
                    [this] { tabs_->setCurrentWidget(general_); });
        }
    }
    alarms_ = new RecorderAlarmsTab(*sheet_, settings_.testFlag, tabs_);
    tabs_->addTab(alarms_, qtString(str::AlarmsTitle));

    // Save and restore work on the sheet through writeBack and reload, so the alarm limits and the
    // pages stay in step with the file.
    SaveRestoreActions actions = SetupFileActions(
        unit, noTransmitters_, settings_.user, [this] { writeBack(); }, [this] { reload(); });
    actions.setPassword = settings_.setPassword;
    actions.done = [this] { tabs_->setCurrentWidget(general_); };
    savePage_ = new SaveRestorePage(unit, settings_.testFlag, settings_.appDirectory,
                                    std::move(actions), tabs_);
    tabs_->addTab(savePage_, qtString(str::SaveRestorePageTitle));

    connect(general_, &GeneralSettingsTab::sensorPageWanted, this, [this](int channel) {
        if (SensorTypeTab* tab = sensorTab(channel)) tabs_->setCurrentWidget(tab);
    });
    connect(general_, &GeneralSettingsTab::calibrationWanted, this,
            &RecorderSetupSheetDialog::calibrate);
    connect(general_, &GeneralSettingsTab::startRecordingWanted, this,
            [this] { done(kStartRecording); });
}

void RecorderSetupSheetDialog::writeBack() {
    // The thermometer's limits must reach the sheet before it is written back.
    alarms_->store();
    sheet_->WriteBack();
}

void RecorderSetupSheetDialog::reload() {
    // The sheet is loaded first, then every page re-reads it.
    sheet_->Load();
    alarms_->reload();
    general_->refresh();
    for (SensorTypeTab* tab : sensors_) {
        if (tab != nullptr) tab->refresh();
    }
}

std::optional<RecorderSetupChoice> RecorderSetupSheetDialog::Edit(std::string_view title,
                                                                  Logger& unit) {
    calibrationPending_ = false;
    setWindowTitle(qt(title));
    buildPages(unit);
    const Time now = settings_.clock.now();
    // The recording start is never earlier than now.
    sheet_->generalPage.recordingStart =
        settings_.chosenStartTime > now ? settings_.chosenStartTime : now;
    reload();
    tabs_->setCurrentWidget(general_);

    for (;;) {
        // Reset before each run, so a run ended without done() reads as Rejected.
        setResult(QDialog::Rejected);
        if (context_.runModal(*this) == QDialog::Rejected) {
            if (settings_.user.askYesNo(loadString(str::CancelSetup))) return std::nullopt;
            // Answering no keeps the edits written into the sheet and shows the dialog again.
            writeBack();
            continue;
        }
        alarms_->store();
        // If Finish refuses, the dialog is shown again with the same sheet.
        if (sheet_->Finish(settings_.user, settings_.passwordAccepted)) break;
    }
    writeBack();
    // Saving is offered only when the sheet reports a changed setup.
    if (sheet_->setupChanged && settings_.user.askYesNo(loadString(str::SaveSetupForLater))) {
        savePage_->saveSetup();
    }
    return RecorderSetupChoice{sheet_->generalPage.recordingStart, calibrationPending_};
}

void RecorderSetupSheetDialog::calibrate() {
    Logger& unit = sheet_->unit();
    // The serial prefix picks one of three calibration dialogs. Cancelling any of them returns
    // with nothing changed.
    switch (CalibrationKindFor(unit.serialPrefix)) {
        case RecorderCalibrationKind::Bits: {
            BitCalibrationDialog dialog(this, settings_.user, LoadBitCalibration(unit));
            if (context_.runModal(dialog) != QDialog::Accepted) return;
            // The sheet is reloaded from the unit before the calibration is stored into the unit.
            sheet_->Load();
            StoreBitCalibration(unit, dialog.calibration());
            break;
        }
        case RecorderCalibrationKind::Offsets: {
            Pt100OffsetsDialog dialog(this, LoadPt100Offsets(unit));
            if (context_.runModal(dialog) != QDialog::Accepted) return;
            sheet_->Load();
            StorePt100Offsets(unit, dialog.offsets());
            break;
        }
        case RecorderCalibrationKind::Points: {
            Pt100PointsDialog dialog(this, settings_.user, LoadPt100Points(unit));
            if (context_.runModal(dialog) != QDialog::Accepted) return;
            sheet_->Load();
            StorePt100Points(unit, dialog.points());
            break;
        }
    }
    // The edits since the last write-back are dropped with the reload.
    reload();
    // Ends Edit's modal run as accepted, so Edit runs Finish and returns with the calibration flag
    // set.
    calibrationPending_ = true;
    done(QDialog::Accepted);
}

}  // namespace vantor
