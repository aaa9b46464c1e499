#include "model/DocumentLifecycle.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/AtomicFile.h"
#include "base/FileMessages.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "base/User.h"
#include "model/DocumentFile.h"
#include "model/LiveRecording.h"
#include "model/Logdata.h"
#include "model/TextExport.h"
#include "shell/DefaultFileName.h"
#include "shell/LiveDocuments.h"

namespace vantor {

namespace fs = std::filesystem;

namespace {

constexpr int kDateNames = 3;          // "FileName Type" 3: names by date
constexpr int kMessageServiceCsv = 7;  // "message service" 7 takes a .csv copy
constexpr std::uintmax_t kSpareBytes = 2048;

std::string fileNameOf(const std::string& path) {
    return fs::path(path).filename().string();
}

// The bytes a document needs on the disk, with room to spare.
std::uintmax_t bytesNeeded(const Logdata& doc) {
    const auto records = static_cast<std::uintmax_t>(std::max(doc.recordCount, 0));
    const auto channels = static_cast<std::uintmax_t>(std::max(doc.channelCount(), 0));
    return records * 2 * channels + kSpareBytes;
}

// Writes a text export of the document (header, data and events), telling the user
// by cause when it cannot be written.
bool writeTextExport(Logdata& doc, const std::string& path, char separator,
                     const DocumentEnvironment& env) {
    return saveFileTellingUser(
        path, doc.user(), bytesNeeded(doc),
        [&](std::ostream& out) { return WriteTextExport(doc, out, separator, env.exportOptions); },
        [&env](const std::string& folder) { return env.availableSpace(folder); });
}

// While the data folder has too little room for the document, the user is told and
// the archive command runs. When the user gives up, the save is tried all the same:
// a reading is worth the attempt, and a save that fails says so itself.
void waitForDiskSpace(Logdata& doc, const DocumentEnvironment& env) {
    const std::uintmax_t needed = bytesNeeded(doc);
    for (;;) {
        const auto space = env.availableSpace();
        if (!space || *space >= needed) return;
        doc.user().message(loadString(str::DiskFullUseArchive));
        if (!env.runArchive || !env.runArchive()) return;
    }
}

void warnIfDataMissing(Logdata& doc, Time readStarted, const DocumentEnvironment& env) {
    const Time behind = readStarted - doc.endTime;
    const Time recordSpan = static_cast<Time>(doc.channelCount()) * doc.unit.interval;
    if (recordSpan <= 0) return;
    if (behind / recordSpan > 2 && behind > 1000 && env.automaticReading &&
        doc.unit.statusBit0 == 0) {
        doc.user().message(loadString(str::DataAppearsMissing));
    }
}

}  // namespace

// --- a new document that reads a unit ------------------------------------------------------

Time PrepareUnitRead(Logdata& doc, UnitType unitType) {
    doc.unit.unitType = unitType;
    const Time started = doc.clock().now();
    doc.AppendCode(kEndOfData);
    doc.RebuildTimeBase(started, 60, 10);
    return started;
}

NewDocumentResult FinishNewDocument(Logdata& doc, const ReadOutcome& read,
                                    const DocumentEnvironment& env) {
    NewDocumentResult result;
    if (!read.demonstration && (read.result == 0 || read.result == ReadOutcome::kCancelled)) {
        if (read.manual && read.result != ReadOutcome::kCancelled) {
            doc.user().message(loadString(str::InvalidRecorderReading));
        }
        doc.unit.live = 0;
        return result;
    }

    doc.RebuildTimeBase(doc.startTime, doc.unit.interval, 0);
    doc.display.firstListedRecord = 1;
    doc.display.lastListedRecord = doc.recordCount;
    doc.ComputeStatistics();

    if (read.demonstration) {
        env.notify(doc, DocumentUpdate::Redraw);
        result.step = NewDocumentStep::Shown;
        return result;
    }
    if (doc.recordCount == 0) {
        if (read.manual) doc.user().message(loadString(str::InsufficientDataToDisplay));
        return result;
    }
    warnIfDataMissing(doc, read.started, env);

    const std::string name = DefaultDocumentName(doc, env);
    doc.title = name;
    if (!env.automaticReading) {
        // The reading is in no file until the user names one.
        doc.DataChanged();
        result.step = NewDocumentStep::AskForName;
        return result;
    }
    result.path = SaveAutomaticReading(doc, name, env);
    result.step = result.path.empty() ? NewDocumentStep::NotSaved : NewDocumentStep::Saved;
    if (result.path.empty()) doc.DataChanged();
    return result;
}

std::string DemonstrationFileName(UnitType unitType) {
    const char* name = unitType == UnitType::XB   ? "demosen."
                       : unitType == UnitType::XC ? "demo-xc."
                                                  : "democdu.";
    return std::string(name) + kDocumentExtension;
}

bool LoadDemonstrationDocument(Logdata& doc, UnitType unitType, const DocumentEnvironment& env) {
    const std::string path =
        (fs::path(env.appDirectory) / DemonstrationFileName(unitType)).string();
    std::string error;
    if (loadDocumentFile(doc, path, error)) return true;
    doc.user().message(formatString(str::CannotOpenFile, {fileNameForMessage(path)}));
    return false;
}

std::string DefaultDocumentName(const Logdata& doc, const DocumentEnvironment& env) {
    const FileNameSource source{doc.unit.SerialText(), doc.unit.projectName, doc.unit.operatorName,
                                doc.unit.unitType};
    std::string name;
    DefaultFileName(name, source, env.fileNameType, doc.clock().now());
    return name;
}

std::string SaveAutomaticReading(Logdata& doc, const std::string& name,
                                 const DocumentEnvironment& env) {
    doc.RebuildAlarms();
    waitForDiskSpace(doc, env);

    // The name comes from the unit's texts: it must stay one file in the data folder.
    const std::string stem = (fs::path(env.dataDirectory) / name).string();
    if (name.find('/') != std::string::npos) {
        doc.user().message(
            formatString(str::IncorrectFileName, {fileNameForMessage(stem + "." + doc.fileKind)}));
        return {};
    }
    bool claimed = false;
    const std::string path = env.fileNameType == kDateNames
                                 ? ClaimFreeFileName(stem, doc.fileKind, claimed)
                                 : stem + "." + doc.fileKind;

    if (env.messageService == kMessageServiceCsv) {
        writeTextExport(doc, pathWithFileKind(path, "csv"), ',', env);
    }
    if (!saveDocumentFile(doc, path)) {
        std::error_code error;
        if (claimed && fs::file_size(path, error) == 0 && !error) fs::remove(path, error);
        return {};
    }
    doc.title = fileNameOf(path);
    return path;
}

// --- "&Save" and "Save as / &Export" --------------------------------------------------------

SaveScope AskSaveScope(Logdata& doc, SaveCommand command, bool anyDocumentLive) {
    if (command == SaveCommand::Save && anyDocumentLive) return SaveScope::AllRecords;
    // A window the views never narrowed (still 0) shows everything.
    const bool narrowed =
        doc.display.lastShownRecord >= 1 &&
        (doc.display.firstShownRecord > 1 || doc.display.lastShownRecord < doc.recordCount - 1);
    if (!narrowed) return SaveScope::AllRecords;
    if (!doc.user().askYesNo(loadString(str::SaveShownDataQuestion))) return SaveScope::Cancelled;
    return SaveScope::ShownRecords;
}

void KeepRecords(Logdata& doc, int first, int last) {
    const auto channels = static_cast<Logdata::Position>(std::max(doc.channelCount(), 0));
    const auto from = static_cast<Logdata::Position>(std::max(first - 1, 0)) * channels;
    const auto to = static_cast<Logdata::Position>(std::max(last, 0)) * channels;
    doc.RewindFill();
    // The codes only move towards the front, so each is read before it is overwritten.
    for (Logdata::Position p = from; p < to && p < doc.allocatedCodes(); ++p)
        doc.AppendCode(doc.codeAt(p));
    doc.AppendCode(kEndOfData);
}

void CutToShownWindow(Logdata& doc, const DocumentEnvironment& env) {
    if (doc.unit.live != 0 || doc.recordCount == 0) return;
    const int first = std::clamp(doc.display.firstShownRecord, 1, doc.recordCount);
    const int last = std::clamp(doc.display.lastShownRecord, first, doc.recordCount);

    // A note outside the window goes with its reading: left on its old number it would
    // name another reading of the cut recording, or one past its end.
    doc.notes.RenumberNotes(
        [first, last](std::int32_t n) { return n >= first && n <= last ? n - first + 1 : 0; });

    const Time firstTime = doc.startTime + doc.SpanBetween(1, first);
    KeepRecords(doc, first, last);
    doc.RebuildTimeBase(firstTime, doc.unit.interval, doc.unit.interval);
    doc.ComputeStatistics();
    doc.display.firstShownRecord = 1;
    doc.display.lastShownRecord = doc.recordCount;
    doc.DataChanged();
    env.notify(doc, DocumentUpdate::Redraw);
}

std::string PrepareSaveOrExport(Logdata& doc, const DocumentEnvironment& env) {
    doc.RebuildAlarms();
    return DefaultDocumentName(doc, env);
}

std::string SaveFilterText(const Logdata&, bool exportAllowed) {
    std::string filter = loadString(str::SaveFilterDocument);
    if (exportAllowed) filter += loadString(str::SaveFilterExports);
    return filter;
}

SaveFilter PreselectedFilter(const Logdata& doc, bool exportAllowed) {
    if (!exportAllowed) return SaveFilter::Document;
    if (doc.fileKind == "csv") return SaveFilter::Csv;
    if (doc.fileKind == "txt") return SaveFilter::Text;
    return SaveFilter::Document;
}

std::string SaveChosenFile(Logdata& doc, const std::string& chosenPath, SaveFilter filter,
                           const DocumentEnvironment& env, SaveScope scope) {
    if (scope == SaveScope::Cancelled) return {};
    if (scope == SaveScope::ShownRecords && doc.unit.live == 0) {
        CutToShownWindow(doc, env);
        // The alarms were rebuilt before the dialog from all the records.
        doc.RebuildAlarms();
    }
    if (env.saveSettings) env.saveSettings();
    switch (filter) {
        case SaveFilter::Csv:
            doc.fileKind = "csv";
            break;
        case SaveFilter::Text:
            doc.fileKind = "txt";
            break;
        case SaveFilter::Document:
            doc.fileKind = kDocumentExtension;
            break;
    }
    const std::string path = pathWithFileKind(chosenPath, doc.fileKind);
    doc.title = fileNameOf(path);

    switch (filter) {
        case SaveFilter::Document:
            if (!saveDocumentFile(doc, path)) return {};
            doc.DataSaved();
            if (env.addRecentFile) env.addRecentFile(path);
            break;
        case SaveFilter::Csv:
            if (!writeTextExport(doc, path, ',', env)) return {};
            break;
        case SaveFilter::Text:
            if (!writeTextExport(doc, path, '\t', env)) return {};
            if (env.showTextFile) env.showTextFile(path);
            break;
    }
    return path;
}

// --- closing ------------------------------------------------------------------------------

bool CanCloseWithoutAsking(const Logdata& doc) {
    return doc.unit.live == 0 && !doc.HasUnsavedData();
}

bool CloseDocument(Logdata& doc, const DocumentEnvironment& env) {
    if (doc.unit.live == 0) return true;
    if (env.mayStopLive && !env.mayStopLive(doc)) return false;

    if (env.store != nullptr) UnregisterLiveDocument(*env.store, doc.title);
    if (doc.fileKind != kDocumentExtension) {
        // Removed through the file system: the folder is named after the title, which
        // never becomes part of a command.
        const std::string folder = LiveTextFolder(doc, env);
        std::error_code error;
        if (!folder.empty()) fs::remove_all(folder, error);
    }
    doc.unit.live = 0;
    if (env.liveStopped) env.liveStopped(doc);
    return true;
}

}  // namespace vantor
