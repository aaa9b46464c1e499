#include "app/SummaryCommands.h"

#include "app/CMainFrame.h"

namespace vantor {

void RunSummaryCommand(CMainFrame&) {}

bool SummaryShown(const CMainFrame&) {
    return false;
}

void RefreshSummaryWindows(CMainFrame&) {}

}  // namespace vantor
