#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace vantor {

class Logdata;
struct Settings;
class User;

// The filters of the merge file dialog: recordings of `fileKind` and XC recorder files.
QString MergeFilter(const std::string& fileKind);

// The folder of the files chosen (becomes the data folder).
std::string FolderOfChoice(const std::vector<std::string>& paths);

// What chooses the files: the platform's file dialog unless replaced (tests answer
// without a dialog). Arguments: parent, title, starting folder, filters.
using MergeFileChooser =
    std::function<QStringList(QWidget*, const QString&, const QString&, const QString&)>;
void SetMergeFileChooser(MergeFileChooser chooser);

// The "Merge Vantor Files" file dialog in the data folder, several files at once.
// The folder of the choice becomes the data folder. Empty when cancelled.
std::vector<std::string> ChooseMergeFiles(QWidget* parent, Settings& settings);

// Merges the files into `target` one after another and redraws it when any was
// merged. Returns the number merged.
int MergeChosenFiles(Logdata& target, const std::vector<std::string>& paths, User& user);

}  // namespace vantor
