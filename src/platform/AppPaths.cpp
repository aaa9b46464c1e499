#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef VANTOR_SHARE_DIR
#define VANTOR_SHARE_DIR "/usr/local/share/vantor"
#endif

namespace vantor {

namespace {

std::string toPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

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

std::string AppPaths::installedShareDirectory() { return VANTOR_SHARE_DIR; }

std::string AppPaths::currentDirectory() { return toPath(QDir::currentPath()); }

}  // namespace vantor
