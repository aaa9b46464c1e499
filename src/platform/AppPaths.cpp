#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <filesystem>
#include <system_error>

#ifndef VANTOR_SHARE_DIR
#define VANTOR_SHARE_DIR "/usr/local/share/vantor"
#endif

namespace vantor {

namespace {

std::string toPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString fromPath(std::string_view path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

}  // namespace

AppPaths::AppPaths(std::string appDirectoryOverride, std::string shareDirectory)
    : shareDirectory_(std::move(shareDirectory)) {
    if (!appDirectoryOverride.empty()) {
        // A folder named on the command line is used as it is, never created: a
        // mistyped name should not leave a new empty folder behind.
        appDirectory_ = std::move(appDirectoryOverride);
    } else {
        appDirectory_ = defaultAppDirectory();
        QDir().mkpath(fromPath(appDirectory_));
    }
}

std::string AppPaths::findShippedFile(std::string_view name) const {
    for (const std::string* folder : {&appDirectory_, &shareDirectory_}) {
        if (folder->empty()) continue;
        const QString path = QDir(fromPath(*folder)).filePath(fromPath(name));
        if (QFileInfo(path).isFile()) return toPath(path);
    }
    return {};
}

std::string AppPaths::defaultAppDirectory() {
    // The same folder as QStandardPaths::AppDataLocation gives for organisation
    // "Brackwater" and application "Vantor", without depending on the names a
    // QCoreApplication may or may not have been given.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return toPath(QDir(base).filePath(QStringLiteral("Brackwater/Vantor")));
}

std::string AppPaths::installedShareDirectory() {
    // The program's own folder decides first: "<prefix>/bin/vantor" ships its files in
    // "<prefix>/share/vantor", which is also how the build tree is laid out, so a
    // program run from the build or from a moved installation finds its manual and
    // demonstration documents.
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = exe.parent_path().parent_path() / "share" / "vantor";
        if (std::filesystem::is_directory(beside, error)) return beside.string();
    }
    return VANTOR_SHARE_DIR;
}

std::string AppPaths::dataDirectoryOf(std::string_view appDirectory) {
    return toPath(QDir(fromPath(appDirectory)).filePath(QStringLiteral("data")));
}

}  // namespace vantor
