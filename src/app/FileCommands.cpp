#include "app/AppCommands.h"
#include "app/CMainFrame.h"

namespace vantor {

void RunOpenCommand(CMainFrame&) {}
bool OpenFileByKind(CMainFrame& frame, const std::string& path) { return frame.OpenDocument(path); }
void RunSaveCommand(CMainFrame&) {}
void RunSaveAsExportCommand(CMainFrame&) {}
void RunCloseCommand(CMainFrame&) {}
void RunNameOptionCommand(CMainFrame&, int) {}
void RunChangeFontCommand(CMainFrame&) {}
void RunHelpCommand(QWidget*, int) {}
void RunAboutCommand(CMainFrame&) {}

}  // namespace vantor
