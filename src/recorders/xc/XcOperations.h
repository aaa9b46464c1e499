#pragma once

#include <string>

#include "comms/CommResult.h"
#include "recorders/RecorderRequest.h"

namespace vantor {

class Logdata;
class Logger;
class RecorderSetupSheet;
class User;

// "Rea&d XC": `doc` is prepared for an XC recorder, the recorder is reached on the XC
// port and read whole into it, the port is closed and the window told the
// conversation has ended. outcome.result: 1 read, 0 nothing read, or cancelled.
RecorderReadResult ReadXC(const RecorderRequest& request, Logdata& doc);

// "Set Up XC": the recorder's settings are read into `doc.unit` (in demonstration mode
// the unit comes from "demo.su1" in the program folder instead), the sheet edits them
// under "Setup Vantor XC No: " and the serial text, and the set-up is sent. Ok when
// the recorder acknowledged it; Cancelled when the user cancelled or abandoned the
// sheet; otherwise why it failed (told where it arose).
CommResult SetUpXC(const RecorderRequest& request, Logdata& doc, RecorderSetupSheet& sheet);

// "demo.su1" in the program folder.
std::string XcDemonstrationSetupPath(const std::string& appDirectory);

}  // namespace vantor
