#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class QWidget;

namespace vantor {

// What the file commands ask the user through the common dialogs, and what they hand
// to the desktop. Each is a replaceable function so that the commands can be driven
// without a person at the screen (tests set them and put the defaults back).

struct FileDialogRequest {
    QWidget* parent = nullptr;
    QString title;           // empty: the dialog's own title
    QString directory;       // starting folder
    QString fileName;        // preset file name (save dialog)
    QStringList filters;     // "Name (*.ext)", in the order of the filter numbers
    int selectedFilter = 1;  // 1-based
    QString defaultSuffix;   // appended to a name typed without one (save dialog)
};

// The file chosen; an empty path means the dialog was cancelled.
struct FileDialogChoice {
    QString path;
    int filter = 1;  // 1-based number of the filter chosen
};

struct FileDialogs {
    std::function<FileDialogChoice(const FileDialogRequest&)> open;
    // Asks before replacing a file that exists.
    std::function<FileDialogChoice(const FileDialogRequest&)> save;
    // Nothing when cancelled.
    std::function<std::optional<QFont>(QWidget* parent, const QFont& initial)> font;
    // Shows a page or file in the desktop's viewer for it; false when none could.
    std::function<bool(const QUrl&)> openUrl;
};

// The dialogs in use, initially the Qt ones and QDesktopServices.
FileDialogs& fileDialogs();
// The Qt dialogs and QDesktopServices, for putting back after a replacement.
FileDialogs defaultFileDialogs();

}  // namespace vantor
