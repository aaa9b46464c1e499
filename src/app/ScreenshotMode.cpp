#include "app/ScreenshotMode.h"

#include <QAction>
#include <QTimer>
#include <iostream>

#include "app/CMainFrame.h"

namespace vantor {

namespace {

// Long enough for the window, and a recording named on the command line, to be shown.
constexpr int kDelayMs = 800;

}  // namespace

void StartScreenshotMode(CMainFrame& frame) {
    const QString name = qEnvironmentVariable(kScreenshotCommandVariable);
    if (name.isEmpty()) return;
    QTimer::singleShot(kDelayMs, &frame, [&frame, name] {
        QAction* command = frame.action(name);
        if (command == nullptr || !command->isEnabled()) {
            std::cerr << "vantor: no command \"" << name.toStdString() << "\" to run\n";
            return;
        }
        command->trigger();
    });
}

}  // namespace vantor
