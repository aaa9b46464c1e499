#include <QApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CMainFrame.h"
#include "app/CMonitorApp.h"
#include "app/QtUser.h"
#include "base/Clock.h"
#include "base/Text.h"
#include "platform/AppPaths.h"
#include "platform/FileSync.h"
#include "platform/QSettingsStore.h"
#include "shell/CommandLine.h"

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    vantor::installFileSyncHook();

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    const vantor::CommandLine commandLine = vantor::ParseCommandLine(arguments);

    vantor::QSettingsStore store;
    const vantor::AppPaths paths(commandLine.appDirectory);
    const std::string appDirectory = paths.appDirectory();
    vantor::QtUser user;
    const vantor::SystemClock clock;
    vantor::CMonitorApp app(store, appDirectory, user, clock);
    app.commandLine = commandLine;
    app.LoadState();

    vantor::CMainFrame frame(app);
    user.setParent(&frame);
    frame.show();
    if (!commandLine.fileToOpen.empty() && !frame.OpenDocument(vantor::utf8ToLatin1(commandLine.fileToOpen))) {
        return 1;  // a file named on the command line that cannot be opened ends the program
    }
    const int result = qtApp.exec();
    app.SaveState();
    return result;
}
