#pragma once

namespace vantor {

class CMainFrame;

// "&Summary": the summary window of the active document, shown or hidden.
void RunSummaryCommand(CMainFrame& frame);
// Whether a summary window is shown (the command's check mark).
bool SummaryShown(const CMainFrame& frame);
// Every shown summary fills itself again (the station's alarms changed).
void RefreshSummaryWindows(CMainFrame& frame);

}  // namespace vantor
