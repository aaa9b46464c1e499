/*
 * An archiving dialog: it lists the data folder's "vtd" documents, offers writable mounted volumes
 * or a browsed folder as targets, and copies or moves the selection through FileArchive.
 * ArchiveProgressWindow is the FileArchive's ArchiveProgress. Its show names the destination,
 * cancelled pumps events so that a Cancel press is seen, and its reject only raises a flag,
 * leaving the window to close(). After each run the dialog redraws the last-archived date and
 * rereads the file list. ArchiveFiles builds a fresh dialog for each pass and sums the files
 * archived across passes.
 */
#include "setup/ArchiveDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <ctime>

#include "base/LocalTime.h"
#include "base/StringId.h"
#include "base/Text.h"
#include "model/TextExport.h"
#include "platform/FileSync.h"
#include "platform/QtText.h"
#include "shell/Settings.h"

namespace vantor {

namespace {

// The destination label shows at most this many characters of the path.
constexpr int kDestinationShown = 40;

}  // namespace

// The date becomes midnight local time. tm_isdst = -1 lets the conversion decide daylight saving
// for that day.
std::string ArchiveDateText(const CalendarDate& date, const std::string& shortDateFormat) {
    std::tm tm{};
    tm.tm_year = date.year - 1900;
    tm.tm_mon = date.month - 1;
    tm.tm_mday = date.day;
    tm.tm_isdst = -1;
    return formatLocalTime(DateFormat(false, shortDateFormat).c_str(), fromLocalCalendar(tm));
}

bool IsRemovableMount(const std::string& mountPoint) {
    for (const char* prefix : {"/media/", "/run/media/", "/mnt/"})
        if (mountPoint.rfind(prefix, 0) == 0) return true;
    return false;
}

ArchiveProgressWindow::ArchiveProgressWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(qtString(str::ArchiveCopyingTitle));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    destination_ = new QLabel(this);
    layout->addWidget(destination_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &ArchiveProgressWindow::reject);
    layout->addWidget(buttons);
}

void ArchiveProgressWindow::show(const std::filesystem::path& destination) {
    destination_->setText(QString::fromStdString(destination.string()).left(kDestinationShown));
    QDialog::show();
    // Events are pumped so the window paints before the copy blocks the event loop.
    QCoreApplication::processEvents();
}

bool ArchiveProgressWindow::cancelled() const {
    // A press of Cancel during the copy is seen here.
    QCoreApplication::processEvents();
    return cancelled_;
}

void ArchiveProgressWindow::close() { hide(); }

// Overriding reject keeps Cancel and Escape from hiding the window. They only set the flag that
// cancelled returns.
void ArchiveProgressWindow::reject() { cancelled_ = true; }

ArchiveDialog::ArchiveDialog(QWidget* parent, Settings& settings, User& user, const Clock& clock)
    : QDialog(parent), settings_(settings), user_(user), clock_(clock) {
    setWindowTitle(qtString(str::ArchiveTitle));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(qtString(str::ArchiveFilesStored), this), 0, 0);
    files_ = new QListWidget(this);
    files_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->addWidget(files_, 1, 0);

    grid->addWidget(new QLabel(qtString(str::ArchiveFolderToCopyTo), this), 0, 1);
    targets_ = new QListWidget(this);
    // The mounted disks stand for the drives a recording may be archived to; the first
    // removable one is chosen at the start, never the system's own disk.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Invalid, unready and read-only volumes are never offered as targets.
        if (!volume.isValid() || !volume.isReady() || volume.isReadOnly()) continue;
        targets_->addItem(volume.rootPath());
        // Only the first removable mount is chosen. If there is none, no row is current,
        // targetFolder returns empty, and copySelected does nothing until a target is picked.
        if (targets_->currentRow() < 0 && IsRemovableMount(volume.rootPath().toStdString()))
            targets_->setCurrentRow(targets_->count() - 1);
    }
    grid->addWidget(targets_, 1, 1);

    auto* lastRow = new QHBoxLayout;
    lastRow->addWidget(new QLabel(qtString(str::ArchiveLastArchivedOn), this));
    lastArchived_ = new QLabel(this);
    lastRow->addWidget(lastArchived_);
    grid->addLayout(lastRow, 2, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    auto* copy = new QPushButton(qtString(str::ArchiveCopyButton), this);
    auto* move = new QPushButton(qtString(str::ArchiveMoveButton), this);
    auto* other = new QPushButton(qtString(str::ArchiveBrowseButton), this);
    auto* done = new QPushButton(qtString(str::ArchiveDoneButton), this);
    for (QPushButton* b : {copy, move, other, done}) {
        // No button is auto-default, so Enter does not press Copy or Move.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(copy, &QPushButton::clicked, this, [this] { copySelected(false); });
    connect(move, &QPushButton::clicked, this, [this] { copySelected(true); });
    connect(other, &QPushButton::clicked, this, [this] { browse(); });
    connect(done, &QPushButton::clicked, this, &ArchiveDialog::reject);

    fillFileList();
    showLastArchived();
}

std::string ArchiveDialog::dataFolder() const { return latin1ToUtf8(settings_.dataDirectory); }

void ArchiveDialog::fillFileList() {
    files_->clear();
    // The names are joined with dataFolder() again in copySelected to build full paths.
    for (const std::string& name : FileArchive::documentFileNames(dataFolder(), "vtd"))
        files_->addItem(QString::fromStdString(name));
}

void ArchiveDialog::showLastArchived() {
    lastArchived_->setText(
        qt(ArchiveDateText(settings_.lastArchiveDate, settings_.shortDateFormat)));
}

std::string ArchiveDialog::lastArchivedText() const {
    return lastArchived_->text().toLatin1().toStdString();
}

void ArchiveDialog::setTargetFolder(const std::string& folder) {
    const QString path = QString::fromStdString(folder);
    // An exact match means a folder already listed is chosen, not added a second time.
    const auto found = targets_->findItems(path, Qt::MatchExactly);
    if (found.isEmpty()) {
        targets_->addItem(path);
        targets_->setCurrentRow(targets_->count() - 1);
    } else {
        targets_->setCurrentItem(found.front());
    }
}

std::string ArchiveDialog::targetFolder() const {
    const QListWidgetItem* item = targets_->currentItem();
    return item != nullptr ? item->text().toStdString() : std::string();
}

void ArchiveDialog::browse() {
    const QString folder =
        QFileDialog::getExistingDirectory(this, qtString(str::ArchiveFolderToCopyTo));
    // An empty folder means the folder dialog was cancelled, so the targets stay as they were.
    if (!folder.isEmpty()) setTargetFolder(folder.toStdString());
}

ArchiveResult ArchiveDialog::copySelected(bool move) {
    std::vector<std::filesystem::path> selected;
    for (int row = 0; row < files_->count(); ++row)
        if (files_->item(row)->isSelected())
            selected.push_back(std::filesystem::path(dataFolder()) /
                               files_->item(row)->text().toStdString());
    const std::string target = targetFolder();
    // With nothing selected or no target, a default ArchiveResult comes back and the progress
    // window never appears.
    if (selected.empty() || target.empty()) return {};

    ArchiveProgressWindow progress(this);
    // The last-archive date in the settings is handed to the archive, and showLastArchived redraws
    // it from those settings after the run.
    FileArchive archive(user_, clock_, settings_.lastArchiveDate, &progress);
    archive.setFolderSync(&syncFileToDisk);
    ArchiveResult result = archive.CopySelected(selected, target, move);
    archivedCount_ += static_cast<int>(result.archived.size());
    showLastArchived();
    // The list is reread because a move removes files from the data folder.
    fillFileList();
    return result;
}

bool ArchiveFiles(QWidget* parent, Settings& settings, User& user, const Clock& clock) {
    int archived = 0;
    int ending;
    // A new dialog on each pass rereads the files and volumes, while archived keeps the running
    // total.
    do {
        ArchiveDialog dialog(parent, settings, user, clock);
        ending = dialog.exec();
        archived += dialog.archivedCount();
    } while (ending == QDialog::Accepted);  // ended by Enter: shown again
    // True when any pass archived at least one file.
    return archived > 0;
}

}  // namespace vantor
