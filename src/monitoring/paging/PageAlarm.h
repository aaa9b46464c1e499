#pragma once

#include <optional>
#include <string>

#include "comms/CommResult.h"

namespace vantor {

class PortSession;

// How the message service is spoken to ("message service" of the settings).
enum class MessageService { Ascii = 4, Tap = 5, Ucp = 6 };

// The service for a "message service" setting; none for the values that disable
// paging (none, special, unset).
std::optional<MessageService> MessageServiceOf(int setting);

// One page through the modem on the session's open port: dials `serviceNumber` (the
// modem initialised first), hands `text` for `recipient` to the service and hangs up.
// Ok when the service acknowledged it; ModemNotInitialised, CallFailed (the modem's
// answer told by the dial) or NoResponse (the dial got no answer) when no call was
// made; NoGood when the service did not acknowledge; the cancel code when cancelled.
// Each step and every line received are shown in the window's status line.
CommResult PageAlarm(PortSession& session, MessageService service, const std::string& serviceNumber,
                     const std::string& recipient, const std::string& text);

}  // namespace vantor
