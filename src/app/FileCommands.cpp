#include "app/FileCommands.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "app/AppCommands.h"
#include "app/C3WaySplitterFrame.h"
#include "app/CMainFrame.h"
#include "app/CMonitorApp.h"
#include "app/FileDialogs.h"
#include "app/HelpWindow.h"
#include "base/FileMessages.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "comms/cu/CuProgramFile.h"
#include "model/DocumentFile.h"
#include "model/DocumentLifecycle.h"
#include "model/Hint.h"
#include "model/Logdata.h"
#include "model/RecorderImport.h"
#include "platform/AppPaths.h"
#include "platform/QtText.h"
#include "shell/HelpContext.h"

#ifndef VANTOR_VERSION_TEXT
#define VANTOR_VERSION_TEXT "4.40.04"
#endif

namespace vantor {

namespace {

// Paths travel as the file system's bytes, so that a name with letters outside ASCII
// opens the file it names.
std::string toPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}
QString fromPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string folderOf(const QString& path) {
    return toPath(QFileInfo(path).absolutePath());
}

// --- the default dialogs ------------------------------------------------------------

QString suffixOfFilter(const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

FileDialogChoice runFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(request.parent, request.title, request.directory);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilters(request.filters);
    if (request.selectedFilter >= 1 && request.selectedFilter <= request.filters.size())
        dialog.selectNameFilter(request.filters.at(request.selectedFilter - 1));
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    if (mode == QFileDialog::AcceptSave) {
        dialog.setDefaultSuffix(request.defaultSuffix);
        // A name typed without an extension takes the one of the file type shown.
        QObject::connect(
            &dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog](const QString& filter) { dialog.setDefaultSuffix(suffixOfFilter(filter)); });
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const auto chosen = request.filters.indexOf(dialog.selectedNameFilter());
    return {dialog.selectedFiles().constFirst(), chosen < 0 ? 1 : static_cast<int>(chosen) + 1};
}

// --- opening ----------------------------------------------------------------------------

// The unit type a file of the open dialog's filter is imported as; None: a recording.
UnitType unitTypeOfOpenFilter(int filter) {
    switch (filter) {
        case 2:
            return UnitType::CollectionUnit;
        case 3:
        case 4:
            return UnitType::XC;
        default:
            return UnitType::None;
    }
}

bool openAs(CMainFrame& frame, const std::string& path, UnitType unitType) {
    // A recording joins the recent-file list as the main window opens it.
    if (unitType == UnitType::None) return frame.OpenDocument(path);
    CMonitorApp& app = frame.app();
    auto doc = std::make_unique<Logdata>(app.clock(), app.user());
    std::string error;
    if (!importRecorderFile(*doc, path, unitType, error)) {
        // A file that cannot be read to its end is not shown in part: the user is told
        // where it failed, and the file itself is left as it is.
        app.user().message(formatString(str::CannotOpenFile, {fileNameForMessage(path)}) + "\n" +
                           error);
        return false;
    }
    if (doc->display.lastShownRecord < 1) {
        doc->display.firstShownRecord = 1;
        doc->display.lastShownRecord = doc->recordCount;
    }
    frame.ShowDocument(std::move(doc));
    return true;
}

// --- saving -----------------------------------------------------------------------------

// The environment of a save: the program's hooks, with the file commands' own ways
// where the main window has not set one.
DocumentEnvironment saveEnvironment(CMainFrame& frame) {
    CMonitorApp& app = frame.app();
    DocumentEnvironment env = app.environment();
    if (!env.saveSettings) env.saveSettings = [&app] { app.SaveChangedSettings(); };
    if (!env.addRecentFile)
        env.addRecentFile = [&frame](const std::string& path) { frame.AddRecentFile(path); };
    if (!env.showTextFile)
        env.showTextFile = [](const std::string& path) {
            fileDialogs().openUrl(QUrl::fromLocalFile(fromPath(path)));
        };
    return env;
}

// The save dialog and the writing of the chosen file, keeping what the scope says.
// False: cancelled or not written.
bool saveOrExport(CMainFrame& frame, C3WaySplitterFrame& docFrame, bool exportAllowed,
                  SaveScope scope) {
    CMonitorApp& app = frame.app();
    Logdata& doc = docFrame.document();
    const std::string name = PrepareSaveOrExport(doc, app.environment());

    FileDialogRequest request;
    request.parent = &frame;
    request.directory = fromPath(app.settings.dataDirectory);
    request.fileName = fromPath(name);
    request.filters = QtFilters(SaveFilterText(doc, exportAllowed));
    request.selectedFilter = static_cast<int>(PreselectedFilter(doc, exportAllowed));
    request.defaultSuffix = suffixOfFilter(request.filters.value(request.selectedFilter - 1));
    const FileDialogChoice choice = fileDialogs().save(request);
    if (choice.path.isEmpty()) return false;

    app.settings.dataDirectory = folderOf(choice.path);
    const int last =
        exportAllowed ? static_cast<int>(SaveFilter::Text) : static_cast<int>(SaveFilter::Document);
    const auto filter = static_cast<SaveFilter>(std::clamp(choice.filter, 1, last));
    const std::string written =
        SaveChosenFile(doc, toPath(choice.path), filter, saveEnvironment(frame), scope);
    docFrame.showTitle();
    return !written.empty();
}

bool saveCommand(CMainFrame& frame, C3WaySplitterFrame& docFrame, SaveCommand command) {
    CMonitorApp& app = frame.app();
    const SaveScope scope = AskSaveScope(docFrame.document(), command, app.anyDocumentLive());
    if (scope == SaveScope::Cancelled) return false;
    return saveOrExport(frame, docFrame, command == SaveCommand::SaveAsExport, scope);
}

// --- help -------------------------------------------------------------------------------

// The pages of the manual and the help topics each explains. Every topic of the help
// context table has its page here, and the page has an anchor "topic-N" for it.
struct HelpPageTopics {
    const char* file;
    std::vector<int> topics;
};

const std::array<HelpPageTopics, 17>& helpPages() {
    static const std::array<HelpPageTopics, 17> pages = {{
        {"index.html", {8}},
        {"reading.html", {40, 41, 52, 54, 56, 57}},
        {"window.html", {4, 5, 6}},
        {"zooming.html", {44, 49}},
        {"zones.html", {24}},
        {"annotations.html", {17}},
        {"alarms.html", {15, 45}},
        {"saving.html", {1, 2, 3, 18, 21, 27}},
        {"setup-cu.html", {14, 28, 43, 50}},
        {"transmitters.html", {13, 25, 42, 46, 47}},
        {"setup-recorder.html", {16, 22, 23, 29, 30, 32, 36}},
        {"communications.html", {26}},
        {"automatic-reading.html", {19, 20, 48}},
        {"live.html", {35, 37}},
        {"summary.html", {53}},
        {"printing.html", {7, 9}},
        {"settings.html", {12, 31, 33, 34, 38, 39, 55}},
    }};
    return pages;
}

// The main window a help request comes from: the widget itself, one of its owners (a
// dialog's parent chain), or else the program's main window.
CMainFrame* mainFrameOf(QWidget* widget) {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (auto* frame = dynamic_cast<CMainFrame*>(w)) return frame;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* frame = dynamic_cast<CMainFrame*>(top)) return frame;
    return nullptr;
}

// --- About ------------------------------------------------------------------------------

// The About box's sum leaves out the image's version and header bytes.
constexpr std::size_t kAboutSumFrom = 5;

// The line of a program file: its version and the sum of its image after the header.
std::string programLine(const std::string& appDirectory, CuModel model, int lineId) {
    const CuProgramFile file = LoadProgramFile(appDirectory, model);
    if (!file.ok()) return formatString(str::NoProgramFile, {CuProgramFileName(model)});
    const CuProgramImage& image = *file.image;
    return formatString(lineId, {static_cast<long long>(image.versionMajor()),
                                 static_cast<long long>(image.versionMinor()),
                                 static_cast<long long>(image.sum(kAboutSumFrom))});
}

}  // namespace

// --- the replaceable dialogs ------------------------------------------------------------

FileDialogs defaultFileDialogs() {
    FileDialogs dialogs;
    dialogs.open = [](const FileDialogRequest& r) {
        return runFileDialog(r, QFileDialog::AcceptOpen);
    };
    dialogs.save = [](const FileDialogRequest& r) {
        return runFileDialog(r, QFileDialog::AcceptSave);
    };
    dialogs.font = [](QWidget* parent, const QFont& initial) -> std::optional<QFont> {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
        if (!ok) return std::nullopt;
        return chosen;
    };
    dialogs.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return dialogs;
}

FileDialogs& fileDialogs() {
    static FileDialogs dialogs = defaultFileDialogs();
    return dialogs;
}

// --- helpers ----------------------------------------------------------------------------

QStringList QtFilters(const std::string& filterText) {
    // Name and pattern alternate; the name already shows the pattern.
    const QStringList parts = qt(filterText).split(QLatin1Char('|'));
    QStringList names;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        if (!parts.at(i).isEmpty()) names << parts.at(i);
    return names;
}

HelpPage HelpPageOfTopic(int topic) {
    if (topic == kDefaultHelpTopic) return {"index.html", ""};
    const std::string anchor = "topic-" + std::to_string(topic);
    for (const HelpPageTopics& page : helpPages())
        if (std::find(page.topics.begin(), page.topics.end(), topic) != page.topics.end())
            return {page.file, anchor};
    return {"index.html", ""};
}

QString FindHelpIndex(const std::string& appDirectory) {
    const QString index = QStringLiteral("help/index.html");
    if (!appDirectory.empty()) {
        const std::string shipped = AppPaths(appDirectory).findShippedFile(toPath(index).c_str());
        if (!shipped.empty()) return fromPath(shipped);
    } else {
        const std::string shipped =
            AppPaths(AppPaths::installedShareDirectory()).findShippedFile(toPath(index).c_str());
        if (!shipped.empty()) return fromPath(shipped);
    }
    // Beside the program: an installation moved elsewhere, or the build tree (whose
    // share/vantor links to the sources' manual).
    const QString besideProgram = QDir(QCoreApplication::applicationDirPath())
                                      .filePath(QStringLiteral("../share/vantor/") + index);
    if (QFileInfo(besideProgram).isFile()) return QFileInfo(besideProgram).canonicalFilePath();
    return {};
}

std::optional<std::uint64_t> FreePhysicalMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kilobytes = 0;
    std::string unit;
    std::optional<std::uint64_t> free;
    while (meminfo >> key >> kilobytes >> unit) {
        if (key == "MemAvailable:") return kilobytes * 1024;
        if (key == "MemFree:") free = kilobytes * 1024;
    }
    return free;
}

std::string AboutText(const std::string& appDirectory, std::optional<std::uint64_t> freeMemory) {
    std::string text = formatString(str::AboutVersion, {std::string(VANTOR_VERSION_TEXT)});
    text += freeMemory ? formatString(str::AboutFreeMemory, {std::to_string(*freeMemory / 1024)})
                       : loadString(str::AboutFreeMemoryUnknown);
    text += "\n" + programLine(appDirectory, CuModel::Standard, str::CuCodeVersion);
    text += "\n" + programLine(appDirectory, CuModel::Series100, str::Cu100CodeVersion);
    return text;
}

// --- the commands -----------------------------------------------------------------------

void RunOpenCommand(CMainFrame& frame) {
    CMonitorApp& app = frame.app();
    FileDialogRequest request;
    request.parent = &frame;
    request.title = qtString(str::OpenDataFileTitle);
    request.directory = fromPath(app.settings.dataDirectory);
    // The filters are numbered 1..4 as unitTypeOfOpenFilter takes them.
    request.filters = QtFilters(loadString(str::OpenFileFilters));
    const FileDialogChoice choice = fileDialogs().open(request);
    if (choice.path.isEmpty()) return;
    app.settings.dataDirectory = folderOf(choice.path);
    openAs(frame, toPath(choice.path), unitTypeOfOpenFilter(choice.filter));
}

bool OpenFileByKind(CMainFrame& frame, const std::string& path) {
    return openAs(frame, path, recorderUnitType(path));
}

void RunSaveCommand(CMainFrame& frame) {
    if (C3WaySplitterFrame* docFrame = frame.activeFrame())
        saveCommand(frame, *docFrame, SaveCommand::Save);
}

void RunSaveAsExportCommand(CMainFrame& frame) {
    if (C3WaySplitterFrame* docFrame = frame.activeFrame())
        saveCommand(frame, *docFrame, SaveCommand::SaveAsExport);
}

bool SaveFrameDocument(CMainFrame& frame, C3WaySplitterFrame& docFrame) {
    return saveCommand(frame, docFrame, SaveCommand::Save);
}

void RunCloseCommand(CMainFrame& frame) {
    C3WaySplitterFrame* docFrame = frame.activeFrame();
    if (docFrame == nullptr) return;
    // The frame's close applies the closing rules (CanCloseWithoutAsking, then
    // CloseDocument), the same for this command as for the window's own close button;
    // a frame that refuses stays open.
    if (QWidget* sub = docFrame->parentWidget(); sub != nullptr)
        sub->close();
    else
        docFrame->close();
}

void RunNameOptionCommand(CMainFrame& frame, int fileNameType) {
    CMonitorApp& app = frame.app();
    // The naming rule of automatic readings is not changed under them.
    if (app.settings.autoReadEnabled > 0 || fileNameType < 0 || fileNameType > 6) return;
    app.settings.fileNameType = fileNameType;
    app.SaveChangedSettings();
}

void RunChangeFontCommand(CMainFrame& frame) {
    CMonitorApp& app = frame.app();
    const std::optional<QFont> chosen = fileDialogs().font(&frame, DataFont(app.settings.font));
    if (!chosen) return;
    app.settings.font = FontSettingOf(*chosen);
    app.viewContext.font = DataFont(app.settings.font);
    app.SaveChangedSettings();
    // Row heights follow the font: the views measure again, then redraw.
    for (Logdata* doc : app.documents()) {
        doc->UpdateAllViews(Hint{HintKind::ScrollRange});
        doc->UpdateAllViews(Hint{HintKind::Plain});
    }
}

void RunHelpCommand(QWidget* parent, int helpContext) {
    CMainFrame* frame = mainFrameOf(parent);
    const std::string appDirectory = frame != nullptr ? frame->app().appDirectory() : std::string();
    const int topic =
        helpContext == 0 ? kDefaultHelpTopic : HelpTopic(static_cast<unsigned>(helpContext));

    // The manual opens in the program's own help window: nothing outside the program
    // is needed to read it.
    const QString index = FindHelpIndex(appDirectory);
    if (!index.isEmpty()) {
        const HelpPage page = HelpPageOfTopic(topic);
        const QString file = QFileInfo(index).dir().filePath(QString::fromStdString(page.file));
        QUrl url = QUrl::fromLocalFile(QFileInfo(file).isFile() ? file : index);
        if (QFileInfo(file).isFile() && !page.anchor.empty())
            url.setFragment(QString::fromStdString(page.anchor));
        ShowHelpPage(parent != nullptr ? parent : frame, index, url);
        return;
    }
    const std::string& text = loadString(str::HelpManualMissing);
    if (frame != nullptr)
        frame->app().user().message(text);
    else
        QMessageBox::information(parent, qtString(str::ApplicationTitle), qt(text));
}

void RunAboutCommand(CMainFrame& frame) {
    const std::string text = AboutText(frame.app().appDirectory(), FreePhysicalMemory());
    QMessageBox::about(&frame, qtString(str::AboutTitle), qt(text));
}

}  // namespace vantor
