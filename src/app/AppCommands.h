#pragma once

#include <cstdint>
#include <string>

class QWidget;

namespace vantor {

class CMainFrame;
class C3WaySplitterFrame;
class Logdata;
class Logger;
struct CommSettings;

// The commands of the menus and the tool bar. CMainFrame builds the menus and calls
// these; each group lives in its own file.

// Documents and files (FileCommands.cpp): open with the imports, save, save as /
// export, close, the name options, the font, help and About.
void RunOpenCommand(CMainFrame& frame);
// Opens a file by its kind: a recording, or an .xa / .xc / .vt1 recorder file imported
// into a new document. False (after telling the user) when it cannot be opened.
bool OpenFileByKind(CMainFrame& frame, const std::string& path);
void RunSaveCommand(CMainFrame& frame);
void RunSaveAsExportCommand(CMainFrame& frame);
// "&Save" for the recording of one frame (its questions and dialog); true when it was
// written.
bool SaveFrameDocument(CMainFrame& frame, C3WaySplitterFrame& docFrame);
void RunCloseCommand(CMainFrame& frame);
void RunNameOptionCommand(CMainFrame& frame, int fileNameType);
void RunChangeFontCommand(CMainFrame& frame);
// Help by context number (the dialog or command ids of the help table; 0: contents).
void RunHelpCommand(QWidget* parent, int helpContext);
void RunAboutCommand(CMainFrame& frame);

// Dialogs on a document or the program's settings (SetupCommands.cpp).
void RunMergeCommand(CMainFrame& frame);
void RunArchiveCommand(CMainFrame& frame);
void RunAverageReadingsCommand(CMainFrame& frame);
void RunAnnotateCommand(CMainFrame& frame);
void RunSelectChannelsCommand(CMainFrame& frame);
void RunDefinedZoomCommand(CMainFrame& frame);
// "&Recorder Types" and "&Com Ports"; true when OK was pressed (the settings are
// then saved).
bool RunRecorderTypesCommand(CMainFrame& frame);
bool RunComPortsCommand(CMainFrame& frame);

// Reading units (ReadCommands.cpp).
void RunReadCollectionUnitCommand(CMainFrame& frame);
void RunReadXbCommand(CMainFrame& frame);
void RunReadXcCommand(CMainFrame& frame);
// The tool bar's "Read": the one installed type, or the type the user chooses.
void RunReadToolbarCommand(CMainFrame& frame);
void RunDemonstrationModeCommand(CMainFrame& frame);
// An automatic reading of the collection unit with `serialNumber` (called by it),
// through `portOverride` when that is not 0: the new recording is saved by the
// automatic rules and shown in a new frame. Null when the reading failed or another
// one is running.
Logdata* ReadUnitAutomatically(CMainFrame& frame, std::uint32_t serialNumber, int portOverride);

// Setting units up (UnitSetupCommands.cpp): "Set &Up XC", "&Set Up XB", "&Set Up
// Collection Unit", the tool bar's "Setup" (the one installed type, or the type the
// user chooses), "&Upgrade", "Start Live &PC", and the demonstration set-up
// (Ctrl+Alt+S). Before the first set-up of a run the PC's clock is confirmed.
void RunSetUpXcCommand(CMainFrame& frame);
void RunSetUpXbCommand(CMainFrame& frame);
void RunSetUpCollectionUnitCommand(CMainFrame& frame);
void RunSetUpToolbarCommand(CMainFrame& frame);
void RunUpgradeCommand(CMainFrame& frame);
void RunStartLivePcCommand(CMainFrame& frame);
void RunDemoSetUpCommand(CMainFrame& frame);

// Unattended monitoring (MonitoringCommands.cpp): "&Automatic Reading" (behind the
// access password while automatic reading or a live recording runs), the "Alarms"
// window and "Start &Watchdog".
void RunAutomaticReadingCommand(CMainFrame& frame);
void RunAlarmsCommand(CMainFrame& frame);
void RunStartWatchdogCommand(CMainFrame& frame);

// The collection-unit list and the installer's tools (UnitListCommands.cpp).
// The "Collection Units" dialog before a collection unit is contacted from the
// window (what CommContext::editConnection asks), shown over `parent`: the unit takes
// the code and connection of this contact; with `settings`, the read-part choice
// goes to them and to the program's settings. False when cancelled. Automatic
// readings never ask it.
bool AskUnitConnection(CMainFrame& frame, QWidget* parent, Logger& unit,
                       CommSettings* settings = nullptr);
// "Modify &List": the list of collection units edited and saved.
void RunModifyListCommand(CMainFrame& frame);
// "Operational Mode" (Ctrl+Alt+T): the run's test mode, repeater filter and delays;
// "Test CU/Rep" in it runs RunTestUnitCommand over it.
void RunOperationalModeCommand(CMainFrame& frame);
// A temporary collection unit, its connection asked, then the "Test Recorder"
// window on it.
void RunTestUnitCommand(CMainFrame& frame, QWidget* parent);

}  // namespace vantor
