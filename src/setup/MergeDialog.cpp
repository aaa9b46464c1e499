/*
 * Lets the user pick data files and merges them into an open data set. ChooseMergeFiles uses an
 * installed chooser when one is set, else the standard open dialog, and remembers the folder of
 * the first chosen file in the settings. MergeChosenFiles runs the merge and refreshes the views
 * only when something merged.
 */
#include "setup/MergeDialog.h"

#include <QFileDialog>
#include <filesystem>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "model/Logdata.h"
#include "model/Merge.h"
#include "platform/QtText.h"
#include "shell/Settings.h"

namespace vantor {

namespace {

MergeFileChooser& chooser() {
    // Empty until SetMergeFileChooser installs one; the static lives for the whole program.
    static MergeFileChooser choose;
    return choose;
}

}  // namespace

void SetMergeFileChooser(MergeFileChooser choose) { chooser() = std::move(choose); }

QString MergeFilter(const std::string& fileKind) {
    return qtFormat(str::MergeFileFilters, {fileKind});
}

std::string FolderOfChoice(const std::vector<std::string>& paths) {
    if (paths.empty()) return {};
    return std::filesystem::path(paths.front()).parent_path().string();
}

std::vector<std::string> ChooseMergeFiles(QWidget* parent, Settings& settings) {
    const QString title = qtString(str::MergeFilesTitle);
    const QString folder = QString::fromStdString(latin1ToUtf8(settings.dataDirectory));
    const QStringList chosen =
        chooser() ? chooser()(parent, title, folder, MergeFilter("vtd"))
                  : QFileDialog::getOpenFileNames(parent, title, folder, MergeFilter("vtd"));
    std::vector<std::string> paths;
    // The paths stay in the file system's bytes so that every file can be opened; the
    // data folder is kept in Latin-1 like the other settings.
    for (const QString& p : chosen) paths.push_back(p.toStdString());
    // A cancelled dialog returns nothing, which leaves the remembered folder as it was.
    if (!paths.empty()) settings.dataDirectory = utf8ToLatin1(FolderOfChoice(paths));
    return paths;
}

int MergeChosenFiles(Logdata& target, const std::vector<std::string>& paths, User& user) {
    const int merged = MergeFiles(target, paths, user);
    if (merged > 0) target.UpdateAllViews();
    return merged;
}

}  // namespace vantor
