#pragma once

#include <memory>
#include <optional>

#include "base/Time.h"

class QWidget;

namespace vantor {

class CMainFrame;
class CuSetupSheet;
class Logdata;
class RecorderSetupSheet;
struct CommContext;

// The set-up sheets of the window, shown over `parent` with the program's settings,
// lists, access password and test mode. The collection unit's search page talks
// through `comm`, the conversation of the set-up.
std::unique_ptr<CuSetupSheet> MakeCuSetupSheet(CMainFrame& frame, QWidget* parent,
                                               CommContext* comm);
std::unique_ptr<RecorderSetupSheet> MakeRecorderSetupSheet(CMainFrame& frame, QWidget* parent);

// "Start Live PC": the collection-unit sheet on the live recording's unit, asked again
// after Cancel answered No. The start chosen, or nothing when the user gave up.
std::optional<Time> ChooseLiveStart(CMainFrame& frame, Logdata& doc);

}  // namespace vantor
