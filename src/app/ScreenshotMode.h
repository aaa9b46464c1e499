#pragma once

#include <QString>

class QAction;
class QWidget;

namespace vantor {

class CMainFrame;

// Pictures for the manual are taken by a script on a virtual screen, where nobody can
// click. When the environment variable VANTOR_SCREENSHOT_COMMAND names a command of the
// main window by its menu text ("Com Ports", "Select Channels", ...; the "&" of the
// keyboard letter left out, case ignored), the program runs that command once, shortly
// after start-up, as if it had been chosen from the menu. Without the variable nothing
// happens.
inline constexpr const char* kScreenshotCommandVariable = "VANTOR_SCREENSHOT_COMMAND";

// The command of `window` (or of its document windows) with that menu text; none when
// no command has it.
QAction* FindCommandByText(const QWidget& window, const QString& text);

// Arms the command named by the environment variable, if any.
void StartScreenshotMode(CMainFrame& frame);

}  // namespace vantor
