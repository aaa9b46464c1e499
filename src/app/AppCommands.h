#pragma once

namespace vantor {

class CMainFrame;

// The commands of the menus and the tool bar. CMainFrame builds the menus and calls
// these; each group lives in its own file.

// Documents and files (FileCommands.cpp): open with the imports, save, save as /
// export, close, the name options, the font, help and About.
void RunOpenCommand(CMainFrame& frame);
void RunSaveCommand(CMainFrame& frame);
void RunSaveAsExportCommand(CMainFrame& frame);
void RunChangeFontCommand(CMainFrame& frame);
void RunHelpCommand(CMainFrame& frame, int helpContext);
void RunAboutCommand(CMainFrame& frame);

// Dialogs on a document or the program's settings (SetupCommands.cpp).
void RunMergeCommand(CMainFrame& frame);
void RunArchiveCommand(CMainFrame& frame);
void RunAverageReadingsCommand(CMainFrame& frame);
void RunAnnotateCommand(CMainFrame& frame);
void RunSelectChannelsCommand(CMainFrame& frame);
void RunDefinedZoomCommand(CMainFrame& frame);
void RunRecorderTypesCommand(CMainFrame& frame);
void RunComPortsCommand(CMainFrame& frame);

// Reading units (ReadCommands.cpp).
void RunReadCollectionUnitCommand(CMainFrame& frame);
void RunDemonstrationModeCommand(CMainFrame& frame);

}  // namespace vantor
