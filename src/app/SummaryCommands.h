#pragma once

namespace vantor {

class CMainFrame;

// "&Summary": the summary window of the active document, shown or hidden.
void RunSummaryCommand(CMainFrame& frame);
// Whether a summary window is shown (the command's check mark).
bool SummaryShown(const CMainFrame& frame);
// While the summary is wanted, a document that opens or becomes active shows its own;
// the window calls this once, when it is built.
void WatchSummaryDocuments(CMainFrame& frame);
// Every shown summary fills itself again (the station's alarms changed).
void RefreshSummaryWindows(CMainFrame& frame);

}  // namespace vantor
