#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>

#include "reports/DataFont.h"
#include "shell/Settings.h"

namespace vantor {

// The parts of the file, font, help and About commands that can be looked at without
// running a dialog.

// A filter list of the form "Name (*.ext)|*.ext|..." as the names a Qt file dialog
// shows, in the same order.
QStringList QtFilters(const std::string& filterText);

// --- help ---------------------------------------------------------------------------

// The page of the manual that explains a help topic (HelpTopic of the context), and
// the anchor of the topic on it ("" for the page as a whole). Topic 0 and any topic
// the manual does not name give the contents page.
struct HelpPage {
    std::string file;    // relative to the manual's folder, e.g. "saving.html"
    std::string anchor;  // e.g. "topic-3"
};
HelpPage HelpPageOfTopic(int topic);

// The contents page of the manual shipped with the program, looked for in the App
// Directory, the installed share folder and the share folder beside the program
// (bin/../share/vantor, also in a build tree); empty when none has it.
QString FindHelpIndex(const std::string& appDirectory);

// --- About --------------------------------------------------------------------------

// Bytes of physical memory not in use; nothing when it cannot be told.
std::optional<std::uint64_t> FreePhysicalMemory();

// The About box's text: version, build date, free memory and the program files held
// in the App Directory (or that none are installed).
std::string AboutText(const std::string& appDirectory, std::optional<std::uint64_t> freeMemory);

}  // namespace vantor
