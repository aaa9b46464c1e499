#pragma once

#include <QIcon>

namespace vantor {

// The program's icon (a thermometer on a blue tile), built into the program so that
// its windows show it wherever the program runs from. The same picture is installed
// for the desktop entry (share/icons).
QIcon ProgramIcon();

}  // namespace vantor
