#include "app/ScreenshotMode.h"

#include <QAction>
#include <QTimer>
#include <iostream>

#include "app/CMainFrame.h"

namespace vantor {

namespace {

// The text as it reads in a menu: without the keyboard letter's "&", the trailing
// "..." of a command that opens a dialog, or the shortcut after a tab.
QString menuText(QString text) {
    text = text.section(QLatin1Char('\t'), 0, 0);
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QStringLiteral("..."))) text.chop(3);
    return text.trimmed();
}

// Long enough for the window, and a recording named on the command line, to be shown.
constexpr int kDelayMs = 800;

}  // namespace

QAction* FindCommandByText(const QWidget& window, const QString& text) {
    const QString wanted = menuText(text);
    if (wanted.isEmpty()) return nullptr;
    for (QAction* action : window.findChildren<QAction*>())
        if (!action->isSeparator() &&
            menuText(action->text()).compare(wanted, Qt::CaseInsensitive) == 0)
            return action;
    return nullptr;
}

void StartScreenshotMode(CMainFrame& frame) {
    const QString name = qEnvironmentVariable(kScreenshotCommandVariable);
    if (name.isEmpty()) return;
    QTimer::singleShot(kDelayMs, &frame, [&frame, name] {
        QAction* action = FindCommandByText(frame, name);
        if (action == nullptr || !action->isEnabled()) {
            std::cerr << "vantor: no command \"" << name.toStdString() << "\" to open\n";
            return;
        }
        action->trigger();
    });
}

}  // namespace vantor
