#pragma once

#include <QDialog>
#include <filesystem>
#include <string>

#include "model/FileArchive.h"

class QLabel;
class QListWidget;

namespace vantor {

class Clock;
struct CalendarDate;
struct Settings;
class User;

// A mount point where removable disks appear (/media, /run/media, /mnt).
bool IsRemovableMount(const std::string& mountPoint);

// "Last Archived on:" text of a date, in the long date format.
std::string ArchiveDateText(const CalendarDate& date, const std::string& shortDateFormat);

// "Copying file.........": names the destination while one file is copied; its Cancel
// stops the run after that file.
class ArchiveProgressWindow : public QDialog, public ArchiveProgress {
    Q_OBJECT

public:
    explicit ArchiveProgressWindow(QWidget* parent);
    // ArchiveProgress
    void show(const std::filesystem::path& destination) override;
    bool cancelled() const override;
    void close() override;
    void reject() override;
    using QDialog::show;

private:
    QLabel* destination_ = nullptr;
    bool cancelled_ = false;
};

// "Archive Files": copies or moves recordings of the data folder to another folder
// (a removable disk, say).
class ArchiveDialog : public QDialog {
    Q_OBJECT

public:
    ArchiveDialog(QWidget* parent, Settings& settings, User& user, const Clock& clock);

    QListWidget* fileList() const { return files_; }
    QListWidget* targetList() const { return targets_; }
    // Adds a folder to the targets and chooses it.
    void setTargetFolder(const std::string& folder);
    std::string targetFolder() const;
    std::string lastArchivedText() const;

    // "&Copy" (false) and "&Move (Copy then delete)" (true) on the selected files.
    ArchiveResult copySelected(bool move);
    void fillFileList();
    int archivedCount() const { return archivedCount_; }

private:
    void browse();
    // The data folder in the file system's bytes.
    std::string dataFolder() const;
    void showLastArchived();

    Settings& settings_;
    User& user_;
    const Clock& clock_;
    QListWidget* files_ = nullptr;
    QListWidget* targets_ = nullptr;
    QLabel* lastArchived_ = nullptr;
    int archivedCount_ = 0;
};

// The "&Archive" command: the dialog again and again until "&Done". True when any
// file was archived.
bool ArchiveFiles(QWidget* parent, Settings& settings, User& user, const Clock& clock);

}  // namespace vantor
