#include "NewRecordingSave.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "CliCommand.h"
#include "CliDocument.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/DocumentEnvironment.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"
#include "model/SaveFile.h"
#include "shell/DefaultFileName.h"
#include "shell/Settings.h"

namespace vantor::cli {

namespace {

namespace fs = std::filesystem;

// The stale-data warning of a new reading: the last record is long before the read.
void warnIfDataMissing(Logdata& doc, Time readStarted, bool automaticReading) {
    const Time behind = readStarted - doc.endTime;
    const Time recordSpan = static_cast<Time>(doc.channelCount()) * doc.unit.interval;
    if (recordSpan <= 0) return;
    if (behind / recordSpan > 2 && behind > 1000 && automaticReading && doc.unit.statusBit0 == 0) {
        doc.user().message(loadString(str::DataAppearsMissing));
    }
}

// FILE, replaced when it is there; or, when FILE is a folder, the default name in it,
// which never replaces a recording (" #n" is added to it as for the automatic
// saves): the name is taken by an empty file until the save. Nothing when the name
// the unit's texts give is not a file name (told).
std::optional<OutputFile> outputFileOf(Logdata& doc, const std::string& out,
                                       const std::string& name, bool& claimed) {
    claimed = false;
    std::error_code error;
    if (!fs::is_directory(out, error)) return outputFile(out, out);
    const std::string stem = (fs::path(out) / name).string();
    if (name.empty() || name.find('/') != std::string::npos) {
        doc.user().message(formatString(str::IncorrectFileName, {stem + "." + kDocumentExtension}));
        return std::nullopt;
    }
    const std::string path = ClaimFreeFileName(stem, kDocumentExtension, claimed);
    return OutputFile{path, path, false};
}

// Saves the recording; a name taken for it is given up when the save fails.
bool saveRecording(const Logdata& doc, const OutputFile& output, bool claimed) {
    if (saveDocumentFile(doc, output.path)) return true;
    std::error_code error;
    if (claimed && fs::file_size(output.path, error) == 0 && !error) fs::remove(output.path, error);
    return false;
}

}  // namespace

int saveNewRecording(Logdata& doc, ReadOutcome outcome, const Settings& settings, Store& store,
                     const std::string& out, int lastContactedUnit) {
    DocumentEnvironment env;
    env.dataDirectory = settings.dataDirectory;
    env.appDirectory = settings.appDirectory;
    env.store = &store;
    env.fileNameType = settings.fileNameType;
    env.lastContactedUnit = lastContactedUnit;
    // Nobody clicks Cancel here: a read that ended on a question answered No is an
    // invalid reading like any other that failed.
    if (outcome.result != 1) outcome.result = 0;
    const NewDocumentResult finished = FinishNewDocument(doc, outcome, env);
    if (finished.step != NewDocumentStep::AskForName) return kExitFailure;

    warnIfDataMissing(doc, outcome.started, settings.autoReadEnabled > 0);
    doc.RebuildAlarms();
    bool claimed = false;
    const std::optional<OutputFile> output = outputFileOf(doc, out, doc.title, claimed);
    if (!output) return reportSaved(OutputFile{out, out}, false);
    return reportSaved(*output, saveRecording(doc, *output, claimed));
}

}  // namespace vantor::cli
