#pragma once

#include "comms/CommResult.h"
#include "recorders/RecorderRequest.h"

namespace vantor {

class Logdata;
class RecorderSetupSheet;

// "&Read XB": `doc` is prepared for an XB recorder, the recorder is reached on the XB
// port and read into it behind the window, and the port is closed (the window is
// then told the conversation has ended). outcome.result is 1, 0 or cancelled.
RecorderReadResult ReadXB(const RecorderRequest& request, Logdata& doc);

// "Set Up XB": the recorder's settings are read into `doc`'s unit (in demonstration
// mode the unit comes from "demosetup." + its serial text in the program folder,
// a set-up file as "Save set-up" writes it), the sheet edits them and they are sent.
// Ok when the recorder took them.
CommResult SetUpXB(const RecorderRequest& request, Logdata& doc, RecorderSetupSheet& sheet);

}  // namespace vantor
