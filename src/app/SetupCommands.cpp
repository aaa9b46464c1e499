#include "app/AppCommands.h"
#include "app/CMainFrame.h"

namespace vantor {

void RunMergeCommand(CMainFrame&) {}
void RunArchiveCommand(CMainFrame&) {}
void RunAverageReadingsCommand(CMainFrame&) {}
void RunAnnotateCommand(CMainFrame&) {}
void RunSelectChannelsCommand(CMainFrame&) {}
void RunDefinedZoomCommand(CMainFrame&) {}
bool RunRecorderTypesCommand(CMainFrame&) { return false; }
bool RunComPortsCommand(CMainFrame&) { return false; }

}  // namespace vantor
