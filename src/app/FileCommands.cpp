#include "app/AppCommands.h"
#include "app/CMainFrame.h"

namespace vantor {

void RunOpenCommand(CMainFrame&) {}
void RunSaveCommand(CMainFrame&) {}
void RunSaveAsExportCommand(CMainFrame&) {}
void RunChangeFontCommand(CMainFrame&) {}
void RunHelpCommand(CMainFrame&, int) {}
void RunAboutCommand(CMainFrame&) {}

}  // namespace vantor
