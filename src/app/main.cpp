#include <QApplication>
#include <iostream>
#include <string>
#include <vector>

#include "app/CMainFrame.h"
#include "app/CMonitorApp.h"
#include "app/QtUser.h"
#include "app/ScreenshotMode.h"
#include "base/Clock.h"
#include "platform/AppPaths.h"
#include "platform/FileSync.h"
#include "platform/QSettingsStore.h"
#include "shell/CommandLine.h"

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    vantor::installFileSyncHook();

    // Arguments stay file-system bytes: a file named here is opened as given.
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    const vantor::CommandLine commandLine = vantor::ParseCommandLine(arguments);
    if (!commandLine.error.empty()) std::cerr << "vantor: " << commandLine.error << '\n';

    vantor::QSettingsStore store;
    const vantor::AppPaths paths(commandLine.appDirectory);
    vantor::QtUser user;
    const vantor::SystemClock clock;
    vantor::CMonitorApp app(store, paths.appDirectory(), user, clock);
    app.commandLine = commandLine;
    app.InitInstance();

    vantor::CMainFrame frame(app);
    user.setParent(&frame);
    frame.showByStoredState();
    // A file named on the command line that cannot be opened ends the program.
    if (const auto exitCode = vantor::RunStartUp(app, frame)) return *exitCode;
    // Only for the manual's pictures: a dialog named in the environment opens by itself.
    vantor::StartScreenshotMode(frame);
    // Closing the main window saves the settings and ends the run.
    return qtApp.exec();
}
