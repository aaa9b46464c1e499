#pragma once

namespace vantor {

class CMainFrame;

// Pictures for the manual are taken by a script on a virtual screen, where nobody can
// click. When the environment variable VANTOR_SCREENSHOT_COMMAND names a command of the
// main window (its menu text without "&" and "...", such as "Com Ports" or "Select
// Channels", or the object name of a command with only a key, such as
// "printerSimulation"), the program runs that command once, shortly after start-up, as
// if it had been chosen. Without the variable nothing happens.
inline constexpr const char* kScreenshotCommandVariable = "VANTOR_SCREENSHOT_COMMAND";

// Arms the command named by the environment variable, if any.
void StartScreenshotMode(CMainFrame& frame);

}  // namespace vantor
