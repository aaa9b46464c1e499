// The commands that run a dialog on the active recording or on the program's settings.
#include <QDialog>
#include <memory>
#include <vector>

#include "app/AppCommands.h"
#include "app/C3WaySplitterFrame.h"
#include "app/CMainFrame.h"
#include "app/CMonitorApp.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "model/DocumentCommands.h"
#include "model/Logdata.h"
#include "sensors/Sensor.h"
#include "setup/AnnotateDialog.h"
#include "setup/ArchiveDialog.h"
#include "setup/AverageReadingsDialog.h"
#include "setup/ChannelSelectionDialog.h"
#include "setup/CommsDialog.h"
#include "setup/MergeDialog.h"
#include "setup/TimeDialog.h"
#include "setup/WhichUnitsDialog.h"
#include "shell/Settings.h"

namespace vantor {

namespace {

// Null when no recording frame is active.
Logdata* activeDocument(CMainFrame& frame) {
    C3WaySplitterFrame* active = frame.activeFrame();
    return active != nullptr ? &active->document() : nullptr;
}

// Copies of the unit's channels that keep their channel numbers, for the channel
// selection dialog to change freely.
std::vector<Sensor> channelCopies(const Logdata& doc) {
    std::vector<Sensor> copies;
    copies.reserve(doc.unit.size());
    for (std::size_t i = 0; i < doc.unit.size(); ++i) {
        copies.emplace_back(doc.unit.at(i));
        // Set explicitly after the copy, so each copy carries its source channel's number.
        copies.back().channelNumber = doc.unit.at(i).channelNumber;
    }
    return copies;
}

}  // namespace

void RunMergeCommand(CMainFrame& frame) {
    CMonitorApp& app = frame.app();
    const std::vector<std::string> paths = ChooseMergeFiles(&frame, app.settings);
    // An empty choice means the dialog was cancelled, and nothing changes.
    if (paths.empty()) return;
    if (Logdata* target = activeDocument(frame)) {
        // The active recording is marked changed only when at least one file was merged into it.
        if (MergeChosenFiles(*target, paths, app.user()) > 0) target->DataChanged();
        return;
    }
    // No recording open: the files are merged into a new one.
    auto doc = std::make_unique<Logdata>(app.clock(), app.user());
    doc->ResetData();
    // The empty recording gets a time base from its own start time and interval before any file is
    // merged into it.
    doc->RebuildTimeBase(doc->startTime, doc->unit.interval, doc->unit.interval);
    if (MergeChosenFiles(*doc, paths, app.user()) > 0) {
        // The merged recording is in no file yet.
        doc->DataChanged();
        // The whole merge is shown, records 1 to recordCount; when nothing was merged, the new
        // recording is discarded unshown.
        doc->display.firstShownRecord = 1;
        doc->display.lastShownRecord = doc->recordCount;
        frame.ShowDocument(std::move(doc));
    }
}

void RunArchiveCommand(CMainFrame& frame) {
    CMonitorApp& app = frame.app();
    ArchiveFiles(&frame, app.settings, app.user(), app.clock());
}

void RunAverageReadingsCommand(CMainFrame& frame) {
    Logdata* doc = activeDocument(frame);
    if (doc == nullptr) return;
    AverageReadingsDialog dialog(&frame, *doc);
    dialog.exec();
}

void RunAnnotateCommand(CMainFrame& frame) {
    if (Logdata* doc = activeDocument(frame))
        AnnotateDocument(&frame, *doc, frame.app().settings.shortDateFormat);
}

void RunSelectChannelsCommand(CMainFrame& frame) {
    Logdata* doc = activeDocument(frame);
    if (doc == nullptr) return;
    std::vector<Sensor> copies = channelCopies(*doc);
    ChannelSelectionDialog dialog(&frame, copies, frame.app().user());
    // The dialog edits only the copies; the recording takes them over on OK, and Cancel leaves it
    // untouched.
    if (dialog.exec() == QDialog::Accepted) TakeOverChannelSelection(*doc, copies);
}

void RunDefinedZoomCommand(CMainFrame& frame) {
    Logdata* doc = activeDocument(frame);
    // Without an active recording that allows a defined zoom, no dialog is shown.
    if (doc == nullptr || !CanDefineZoom(*doc)) return;
    CMonitorApp& app = frame.app();
    const std::string& dates = app.settings.shortDateFormat;

    TimeDialog startDialog(&frame, loadString(str::ZoomStartCaption), doc->startTime, app.clock(),
                           app.user(), dates);
    if (startDialog.exec() != QDialog::Accepted) return;
    const Time start = startDialog.time();
    const bool wholeDay = startDialog.oneDayChosen();
    if (wholeDay) {
        // A whole day needs only the start, so the end is passed as 0.
        DefinedZoom(*doc, start, 0, true);
        return;
    }
    // The start is refused before the end is asked for.
    if (start < doc->startTime || start > doc->endTime) {
        doc->user().message(loadString(str::StartTimeOutsideData));
        return;
    }
    TimeDialog endDialog(&frame, loadString(str::ZoomEndCaption), doc->endTime, app.clock(),
                         app.user(), dates);
    if (endDialog.exec() != QDialog::Accepted) return;
    // The end is passed on without a range check here.
    DefinedZoom(*doc, start, endDialog.time(), false);
}

bool RunRecorderTypesCommand(CMainFrame& frame) {
    CMonitorApp& app = frame.app();
    // False when the dialog is declined; the settings are saved only when the types were accepted.
    if (!ChooseUnitTypes(&frame, app.settings.recorderTypes, app.settings.currentType, app.user()))
        return false;
    app.SaveChangedSettings();
    return true;
}

bool RunComPortsCommand(CMainFrame& frame) {
    CMonitorApp& app = frame.app();
    CommsDialog dialog(&frame, CommsFromSettings(app.settings), app.settings.recorderTypes,
                       app.settings.autoReadEnabled > 0, app.user());
    if (dialog.exec() != QDialog::Accepted) return false;
    // The chosen values are stored and saved only when the dialog is accepted.
    StoreComms(dialog.values(), app.settings);
    app.SaveChangedSettings();
    return true;
}

}  // namespace vantor
