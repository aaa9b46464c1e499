#include "app/AppCommands.h"
#include "app/CMainFrame.h"

namespace vantor {

void RunReadCollectionUnitCommand(CMainFrame&) {}
void RunReadToolbarCommand(CMainFrame&) {}
void RunDemonstrationModeCommand(CMainFrame&) {}

}  // namespace vantor
