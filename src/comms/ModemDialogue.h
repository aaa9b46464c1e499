#pragma once

#include <string>
#include <string_view>

#include "comms/CommResult.h"
#include "comms/Link.h"

namespace vantor {

class PortSession;

// The Hayes modem on a session's port: text lines to and from it, answer mode for
// the automatic window, and dialling a unit.
class ModemDialogue {
public:
    explicit ModemDialogue(PortSession& session) : session_(session) {}

    // Sends `text` up to its first NUL (each character appended to `echo` when given).
    void SendText(std::string_view text, std::string* echo = nullptr);
    // Sends every character as "%2X" (two hexadecimal digits, a blank before a single
    // one).
    void SendHexText(std::string_view text, std::string* echo = nullptr);
    // Characters 1..127 up to a carriage return, within one wait; empty when cancelled.
    std::string ReadLine(int timeoutMs);
    // One wait of five seconds for a line that contains `text`: Ok, TimedOut or the
    // cancel code.
    CommResult WaitForText(std::string_view text);

    // Answer mode: Ok, or ModemNotInitialised (shown as the window's title).
    CommResult InitModem();
    // The automatic window's port, kept open for incoming calls; a modem on it is put
    // into answer mode when the port is opened.
    CommResult OpenLinkForCalls(bool forceSettings = false);
    // Ok when the modem connected; CallFailed (its answer told in interactive use),
    // ModemNotInitialised, NoResponse (no answer in 31 lines) or the cancel code.
    // The port stays open either way.
    CommResult Dial(const std::string& number, bool initFirst, bool wakeAfterConnect);

private:
    enum class LineEnd { Complete, TimedOut, Cancelled };
    LineEnd readLineUntil(Micros deadline, std::string& line);

    PortSession& session_;
};

}  // namespace vantor
