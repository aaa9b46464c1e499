#include "app/PrintCommands.h"

#include "app/CMainFrame.h"

namespace vantor {

void RunPrintCommand(CMainFrame&, PrintCommand) {}

}  // namespace vantor
